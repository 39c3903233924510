// A race of a native script driven again on the page, key for key at the polls the native
// runner took them at. The page's game runs on its modelled clock and takes in the page's keys
// once a display frame (60 a modelled second), however the browser's own time goes; each key is
// put into the page's events at the end of the display frame before the one that comes ahead of
// its poll, so the page's race is the native one and keeps the same ghost.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { native, waitForPicture } from "./page_driver.mjs";
import { readPngRgb } from "./png.mjs";

// The race's polls in the script's lines after the start (`start` is the line of its "key:s")
// up to the results: a key, or null for a poll that takes none.
function racePolls(lines, start) {
  const polls = [];
  for (const line of lines.slice(start + 1)) {
    if (line === "dump:results") break;
    if (line.startsWith("key:")) polls.push(line.slice(4));
    if (line.startsWith("idle:")) polls.push(...Array(Number(line.slice(5))).fill(null));
  }
  return polls;
}

// Runs `script` natively in `dir` with a dump at the poll that starts the race, at each key's
// poll and at the poll before it. Gives each key with the modelled microseconds from the start
// to the poll before it (`after`) and to its own (`by`), the screen the start was polled on,
// and the ghost the run kept at lapo.ghosts/`ghostName`.
export function raceSchedule(script, dir, ghostName) {
  const lines = script.split("\n").map((line) => line.trim())
    .filter((line) => line !== "" && !line.startsWith("#"));
  const start = lines.indexOf("key:s");
  if (start < 0) throw new Error("the script starts no race (no key:s)");
  const polls = racePolls(lines, start);
  const dumped = new Set();
  polls.forEach((key, at) => {
    if (key !== null) dumped.add(at - 1).add(at);
  });
  const race = polls.flatMap((key, at) => [...(dumped.has(at) ? [`dump:p${at}`] : []),
                                           key === null ? "idle:1" : `key:${key}`]);
  const results = lines.indexOf("dump:results", start);
  const marked = [...lines.slice(0, start), "dump:start", "key:s", ...race,
                  ...(results < 0 ? [] : lines.slice(results))];
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "race.script"), marked.join("\n") + "\n");
  try {
    execFileSync(native, ["--headless", "--script", "race.script", "--dump-dir", "."],
                 { cwd: dir, stdio: "ignore" });
  } catch (failed) {
    // A script that runs out after the results still leaves its dumps and its ghost.
  }
  const dump = (name) => JSON.parse(fs.readFileSync(path.join(dir, name + ".json"), "utf8"));
  const started = dump("start").modelMicros;
  const keys = [];
  polls.forEach((key, at) => {
    if (key === null) return;
    keys.push({ key, after: dump(`p${at - 1}`).modelMicros - started,
                by: dump(`p${at}`).modelMicros - started });
  });
  return { keys, startPicture: readPngRgb(fs.readFileSync(path.join(dir, "start.png"))).rgb,
           ghost: fs.readFileSync(path.join(dir, "lapo.ghosts", ghostName)) };
}

const kCodes = { "1": "Digit1", "3": "Digit3", s: "KeyS", d: "KeyD", f: "KeyF", g: "KeyG" };

// Starts the race with "s" once the page shows the screen the native run started it on, then
// puts in each key of the schedule for its poll. Resolves at once; window.lapoReplay says when
// the last key is in (`done`) and names each key no display frame could bring in time (`late`).
export async function driveRace(page, { keys, startPicture }) {
  await waitForPicture(page, startPicture, "the screen the race starts on");
  await page.evaluate(({ keys, codes }) => {
    const kNanosPerSecond = 1e9;
    const kFramesPerSecond = 60;
    // The modelled clock's display deadlines, as the game counts them.
    const deadline = (frame) => Math.floor(frame * kNanosPerSecond / kFramesPerSecond);
    const framesBy = (nanos) => Math.ceil(kFramesPerSecond * (nanos + 1) / kNanosPerSecond) - 1;
    const nanos = (micros) => Math.round(micros * 1000);
    const replay = { done: false, late: [], started: null };
    window.lapoReplay = replay;
    const press = (key) => lapoPage.pressKey(key, codes[key]);
    let startTaken = false;
    let lastMicros = null;
    let frame = 0;
    let next = 0;
    const nextEvent = lapoPage.nextEvent;
    lapoPage.nextEvent = () => {
      const event = nextEvent();
      if (event && event.key === "s") startTaken = true;
      return event;
    };
    const countBusy = lapoPage.countBusy;
    // Every display frame ends here, with the modelled time it was shown at: the first one at a
    // new time follows the last one due by the time before (all of those were shown then), and
    // several due at once come one after another at the same time.
    lapoPage.countBusy = (millis, micros, composeMillis) => {
      countBusy(millis, micros, composeMillis);
      frame = micros === lastMicros ? frame + 1 : framesBy(nanos(lastMicros ?? micros)) + 1;
      lastMicros = micros;
      // The poll that takes "s" is the one in whose time the frame that brought it came.
      if (startTaken && replay.started === null) replay.started = micros;
      if (replay.started === null || next >= keys.length) return;
      // A key put in now comes in with the next frame and is taken at the first poll after it.
      const comes = deadline(frame + 1);
      const { key, after, by } = keys[next];
      if (comes <= nanos(replay.started + after)) return;
      if (comes > nanos(replay.started + by)) replay.late.push(`${key} at ${by} us`);
      press(key);
      if (++next === keys.length) replay.done = true;
    };
    press("s");
  }, { keys, codes: kCodes });
}
