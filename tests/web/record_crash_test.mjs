// A new best and its ghost are kept together, in Debian's Chromium: the browser is killed at a
// few moments just after the race's record reaches the store, opened again on its profile, and
// the store holds the new best and its ghost both, or neither (the player as registered).
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test record_crash_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { chromium } from "playwright-core";
import {
  closeAll, nativePicture, pageDir, pressForChange, register, serve, storeFiles, waitFor,
  waitForPicture
} from "./page_driver.mjs";
import { driveRace, raceSchedule } from "./race_replay.mjs";

const golden = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../data/golden");
const kRecords = "/records/lapo.dat";
const kGhost = "/records/lapo.ghosts/slot4-course2.ghost";
const kBestAt = 3 * 128 + 28;  // slot 4's best time on course 2
// When the browser is killed: as the race's record or its ghost is put into the store (the page
// held until the kill), or some milliseconds after the ghost is put.
const kKills = [
  { what: "the record", wait: true, after: 0 },
  { what: "the ghost", wait: true, after: 0 },
  { what: "the ghost", wait: false, after: 0 },
  { what: "the ghost", wait: false, after: 400 },
];
const kArgs = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync"];

const open = (profile) => chromium.launchPersistentContext(profile, {
  executablePath: "/usr/bin/chromium", headless: true, chromiumSandbox: process.getuid() !== 0,
  args: kArgs });

// The process group of the browser on `profile`: it and every process it started.
function browserGroup(profile) {
  const lines = execFileSync("ps", ["-eo", "pid=,pgid=,args="]).toString().split("\n");
  const main = lines.find((line) => line.includes(`--user-data-dir=${profile}`) &&
                                    !line.includes("--type="));
  assert.ok(main, "no browser on the profile");
  return Number(main.trim().split(/\s+/)[1]);
}

// The built page, and "/kill?after=MS", which kills the browser `killing.group` that long after
// it is asked (the page that asks waits for no answer, or for none ever when it asks at once).
async function pageAndKiller() {
  const server = await serve(pageDir);
  const [files] = server.listeners("request");
  server.removeAllListeners("request");
  const killing = { group: null, done: null };
  server.on("request", (request, response) => {
    const asked = new URL(request.url, "http://127.0.0.1");
    if (asked.pathname !== "/kill") {
      files(request, response);
      return;
    }
    setTimeout(() => {
      process.kill(-killing.group, "SIGKILL");
      killing.done();
    }, Number(asked.searchParams.get("after")));
  });
  return { server, killing };
}

// The race on a fresh profile, the browser killed at `kill` after the race; then the store as
// the browser, opened again on the profile, holds it.
async function raceAndKill(url, killing, schedule, pictures, kill) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-crash-"));
  let context = await open(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    killing.group = browserGroup(profile);
    const gone = new Promise((resolve) => { killing.done = resolve; });
    await page.addInitScript(({ key, wait, after }) => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (value, putKey) {
        if (window.lapoRaceEnds && putKey === key && !window.lapoKilling) {
          window.lapoKilling = true;
          const asking = new XMLHttpRequest();
          asking.open("GET", "/kill?after=" + after, !wait);
          try { asking.send(); } catch (error) { /* the browser is going */ }
        }
        return put.call(this, value, putKey);
      };
    }, { key: kill.what === "the record" ? kRecords : kGhost, wait: kill.wait, after: kill.after });
    await page.goto(url);
    await waitForPicture(page, pictures.fresh, "the select screen");
    await register(page, "4", "BOB");
    await waitForPicture(page, pictures.table, "the table after the registration");
    for (const key of ["4", "2"]) await pressForChange(page, key, `the key ${key}`);
    await driveRace(page, schedule);
    await page.evaluate(() => { window.lapoRaceEnds = true; });
    await gone;
    await context.close().catch(() => {});
    context = await open(profile);
    const again = context.pages()[0] || (await context.newPage());
    await again.goto(url);
    await waitFor(again, () => lapoPage.storeReady, "the store, opened again");
    return await storeFiles(again);
  } finally {
    await closeAll({ context, profile });
  }
}

test("a crash after a new best keeps its record and ghost both or neither", { timeout: 600000 },
  async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-crash-work-"));
    const { server, killing } = await pageAndKiller();
    const url = `http://127.0.0.1:${server.address().port}/`;
    try {
      const script = fs.readFileSync(path.join(golden, "course2.script"), "utf8");
      const schedule = raceSchedule(script, path.join(work, "race"), "slot4-course2.ghost");
      const registered = path.join(work, "registered");
      const pictures = {
        fresh: nativePicture(registered, "dump:select\nkey:q\n", "select"),
        table: nativePicture(registered, "key:0\nkey:4\nline:BOB\ndump:table\nkey:q\n", "table"),
      };
      const kept = [];
      for (const kill of kKills) {
        const when = `killed ${kill.after} ms after ${kill.what} is put` +
                     (kill.wait ? ", the page held" : "");
        const stored = await raceAndKill(url, killing, schedule, pictures, kill);
        assert.ok(stored[kRecords], `${when}: the registration is lost`);
        const best = Buffer.from(stored[kRecords], "base64").readDoubleLE(kBestAt);
        const ghost = stored[kGhost] ? Buffer.from(stored[kGhost], "base64") : null;
        t.diagnostic(`${when}: best ${best}, ghost ${ghost !== null}`);
        assert.equal(ghost !== null, best < 1000, `${when}: best ${best}, ghost ${ghost !== null}`);
        if (ghost) assert.ok(ghost.equals(schedule.ghost), "the stored ghost is another race's");
        kept.push(ghost !== null);
      }
      // Killed before the race's record, it is not kept; long after, both are.
      assert.equal(kept[0], false, "a record put as the browser was killed is kept");
      assert.equal(kept[kept.length - 1], true, "neither is kept long after the race");
    } finally {
      await closeAll({ server, work });
    }
  });
