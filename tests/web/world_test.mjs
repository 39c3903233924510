// The page's "World" panel against a real world board, lapo-board serving the page at /play/:
// each course's table with the names the board gives put in as text, "Race" making a board's
// ghost the rival, a race driven on the page to a new best that goes to the board only when
// the player sends it, the player's place after it with "Race the one above me", a race sent
// first by another player refused with who sent it; and without a board the panel says so and
// the game plays on.
//   LAPO_BOARD=build/lapo-board LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page \
//     node --test world_test.mjs
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, native, nativePicture, openPage, pageDir, pressForChange, register,
  storeFiles, waitFor, waitForPicture
} from "./page_driver.mjs";
import { driveRace, raceSchedule } from "./race_replay.mjs";

const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const golden = path.join(sourceRoot, "tests/data/golden");
const boardBinary =
  path.resolve(process.env.LAPO_BOARD || path.join(sourceRoot, "build/lapo-board"));
const noBoard = fs.existsSync(boardBinary) ? false
    : `no world board at ${boardBinary}: build the target lapo-board or set LAPO_BOARD`;

// The ghost the native game keeps of a golden script, run in a folder of its own.
function goldenGhost(work, script, ghostName) {
  const dir = path.join(work, script);
  fs.mkdirSync(dir);
  execFileSync(native, ["--headless", "--script", path.join(golden, script), "--dump-dir", "."],
               { cwd: dir, stdio: "ignore" });
  return fs.readFileSync(path.join(dir, "lapo.ghosts", ghostName));
}

// The ghost with another driver's name (20 bytes at 20, filled with spaces) and its check sum
// (FNV-1a of every byte before it) made good again.
function renamed(ghost, name) {
  const bytes = Buffer.from(ghost);
  bytes.fill(" ", 20, 40);
  bytes.write(name, 20, "latin1");
  let hash = 2166136261;
  for (let i = 0; i < bytes.length - 4; ++i) hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  bytes.writeUInt32LE(hash, bytes.length - 4);
  return bytes;
}

// DORA in slot 5 drives ALICE's golden route, with lap 2 as slow as lap 3 (third gear down
// the right lane): 52.22 sec, behind ALICE's 51.43.
function slowerRace() {
  const script = fs.readFileSync(path.join(golden, "course1.script"), "utf8");
  const changes = [["key:0\nkey:3\nline:ALICE\nkey:3\n", "key:0\nkey:5\nline:DORA\nkey:5\n"],
                   ["idle:78\nkey:1\nidle:280\n",
                    "idle:9\nkey:f\nidle:68\nkey:1\nidle:9\nkey:g\nidle:270\n"]];
  return changes.reduce((text, [from, to]) => {
    assert.equal(text.split(from).length, 2, `the golden route has no one ${JSON.stringify(from)}`);
    return text.replace(from, to);
  }, script);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// lapo-board on a fresh SQLite file in `work`, serving the built page at /play/; resolves once
// its API answers.
async function startBoard(work) {
  const port = await freePort();
  const url = `http://127.0.0.1:${port}`;
  const board = spawn(boardBinary, ["serve", "--db", `sqlite:${path.join(work, "b.db")}`,
                                    "--listen", `127.0.0.1:${port}`, "--page", pageDir],
                      { cwd: work, stdio: ["ignore", "ignore", "pipe"] });
  let said = "";
  board.stderr.on("data", (chunk) => { said += chunk; });
  for (let attempt = 0; attempt < 100; ++attempt) {
    if (board.exitCode !== null) assert.fail(`lapo-board ended (${board.exitCode}): ${said}`);
    try {
      if ((await fetch(`${url}/api/courses/1/top`)).ok) return { board, url };
    } catch (error) {
      // not listening yet
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  await stopBoard(board);
  assert.fail(`lapo-board did not answer on ${url} within 10 s: ${said}`);
}

async function stopBoard(board) {
  if (board.exitCode !== null || board.signalCode !== null) return;
  const ended = new Promise((resolve) => board.once("exit", resolve));
  board.kill();
  await ended;
}

async function sendGhost(url, bytes) {
  const response = await fetch(`${url}/api/ghosts`, { method: "POST", body: bytes });
  const answer = await response.json();
  assert.equal(response.status, 201, JSON.stringify(answer));
  return answer;
}

async function openWorld(page) {
  await page.click("#world-toggle");
  await waitFor(page, () => lapoWorld.state === "shown" || lapoWorld.state === "silent",
                "the board's tables");
}

// The text of each entry of course `course`'s table, as the panel shows it.
const tableLines = (page, course) => page.$$eval(
  `#world-tables .world-course:nth-of-type(${course}) li > span`,
  (lines) => lines.map((line) => line.textContent));

test("the World panel shows, races and sends the board's ghosts", { skip: noBoard,
                                                                   timeout: 300000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-world-"));
  const alice = goldenGhost(work, "course1.script", "slot3-course1.ghost");
  const marked = renamed(alice, "<b>x</b>");
  const bob = goldenGhost(work, "course2.script", "slot4-course2.ghost");
  const schedule = raceSchedule(slowerRace(), path.join(work, "dora"), "slot5-course1.ghost");
  let board = null;
  let browser = {};
  try {
    let url;
    ({ board, url } = await startBoard(work));
    browser = await launch();
    const page = browser.context.pages()[0] || (await browser.context.newPage());
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    const sent = [];  // the headers of each send
    const asked = [];  // the address of each table asked for
    page.on("request", (request) => {
      if (request.method() === "POST") sent.push(request.headers());
      if (request.url().includes("/top?")) asked.push(request.url());
    });
    const play = `${url}/play/`;
    const markedEntry = await sendGhost(url, marked);
    const bobEntry = await sendGhost(url, bob);

    await t.test("each course's table, the names put in as text", async () => {
      await page.goto(play);
      await openWorld(page);
      assert.equal(await page.evaluate(() => lapoWorld.state), "shown");
      assert.deepEqual(await tableLines(page, 1), [`1. <b>x</b> #${markedEntry.player} 51.43`]);
      assert.deepEqual(await tableLines(page, 2), [`1. BOB #${bobEntry.player} 31.98`]);
      assert.equal(await page.textContent("#world-tables .world-course:nth-of-type(3) ol"),
                   "No races yet.");
      assert.equal(await page.$$eval("#world-panel b", (found) => found.length), 0,
                   "a name became markup");
      for (const anyLaps of [true, false]) {
        asked.length = 0;
        await page.setChecked("#world-any", anyLaps);
        await waitFor(page, () => lapoWorld.state === "shown", "the tables again");
        assert.deepEqual(await tableLines(page, 1), [`1. <b>x</b> #${markedEntry.player} 51.43`]);
        const table = anyLaps ? "any" : "full";
        assert.deepEqual(asked.map((address) => new URL(address).search).sort(),
                         Array(3).fill(`?category=${table}&n=10`));
        assert.deepEqual(asked.map((address) => new URL(address).pathname).sort(),
                         [1, 2, 3].map((course) => `/api/courses/${course}/top`));
      }
    });

    await t.test("Race makes the board's ghost the rival", async () => {
      const loaded = page.waitForEvent("load");
      await page.click("#world-tables .world-course:nth-of-type(2) li button");
      await loaded;
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
      assert.equal(await page.evaluate(() => lapoPage.rivalLine),
                   "Rival: BOB, course 2, 31.98 sec, checked");
    });

    await t.test("a new best race goes to the board at the player's word", async () => {
      await page.goto("about:blank");  // the page again, with no rival
      await page.goto(play);
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await waitForPicture(page, select, "the select screen");
      await register(page, "5", "DORA");
      for (const key of ["5", "1"]) await pressForChange(page, key, `the key ${key}`);
      await driveRace(page, schedule);
      await waitFor(page, () => window.lapoReplay.done, "the race's last key", 120000);
      assert.deepEqual(await page.evaluate(() => window.lapoReplay.late), []);
      const kept = "/records/lapo.ghosts/slot5-course1.ghost";
      await waitFor(page, (file) => FS.analyzePath(file).exists, "the new best's ghost", 30000,
                    kept);
      const ghost = await page.evaluate((file) => Array.from(FS.readFile(file)), kept);
      assert.ok(Buffer.from(ghost).equals(schedule.ghost), "the page kept another race");

      await openWorld(page);
      const row = "#world-sends li:has-text('DORA')";
      await page.waitForSelector(`${row} button`);
      assert.equal(await page.textContent(`${row} span`), "course 1, DORA, 52.22 sec");
      assert.deepEqual(sent, [], "a ghost went to the board unasked");
      await page.click(`${row} button`);
      await waitFor(page, () => document.getElementById("world-told").textContent
                                    .startsWith("The board took it"), "the board's answer");
      assert.match(await page.textContent("#world-told"), new RegExp(
        "^The board took it: course 1, 52\\.22 sec \\(full laps\\), place 2 as DORA #\\w+\\.$"));
      assert.equal(sent.length, 1);
      assert.equal(sent[0].authorization, undefined, "a key sent before the board gave one");
      assert.ok((await storeFiles(page))["/board/key"], "the board's key is not kept");
      await waitFor(page, () => lapoWorld.state === "shown" &&
                                document.querySelector(".world-mine") !== null, "the own place");
      const tag = (await page.textContent("#world-told")).match(/#(\w+)\.$/)[1];
      const mine = "#world-tables .world-course:nth-of-type(1) .world-mine";
      assert.equal(await page.textContent(`${mine} span`), `2. DORA #${tag} 52.22`);
      assert.equal(await page.textContent(`${mine} button`), "Race the one above me");
      assert.deepEqual(await tableLines(page, 1), [`1. <b>x</b> #${markedEntry.player} 51.43`,
                                                   `2. DORA #${tag} 52.22`]);
      assert.match(await page.textContent(`${row}`), /on the board \(#\d+\)$/);
    });

    await t.test("Race the one above me races the entry just above", async () => {
      const loaded = page.waitForEvent("load");
      await page.click("#world-tables .world-course:nth-of-type(1) .world-mine button");
      await loaded;
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
      assert.equal(await page.textContent("#rival"),
                   "Rival: <b>x</b>, course 1, 51.43 sec, checked");
    });

    await t.test("a race sent first by another is refused with who sent it", async () => {
      const files = await storeFiles(page);
      const key = Buffer.from(files["/board/key"], "base64").toString();
      await waitFor(page, () => lapoPage.storeReady, "the records read in");
      await page.evaluate((bytes) => {
        FS.writeFile("/records/lapo.ghosts/slot3-course1.ghost", new Uint8Array(bytes));
      }, Array.from(alice));
      await openWorld(page);
      const row = "#world-sends li:has-text('ALICE')";
      await page.click(`${row} button`);
      await waitFor(page, () => /^The board did not take/.test(
        document.getElementById("world-told").textContent), "the board's refusal");
      const [first] = (await (await fetch(`${url}/api/courses/1/top`)).json()).entries;
      assert.equal(await page.textContent("#world-told"),
                   "The board did not take the ghost: already on the board, sent first by " +
                   `<b>x</b> #${markedEntry.player} on ${first.date}.`);
      assert.equal(sent.at(-1).authorization, `Bearer ${JSON.parse(key)}`);
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context: browser.context, profile: browser.profile });
    if (board) await stopBoard(board);
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test("without a board the panel says so and the game plays on", { timeout: 120000 },
  async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-world-none-"));
    const { server, url, context, profile, page, errors } = await openPage();
    try {
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await page.goto(url);
      await openWorld(page);
      assert.equal(await page.textContent("#world-tables"), "The world board does not answer.");
      await waitForPicture(page, select, "the select screen");
      await pressForChange(page, "0", "the registration screen");
      assert.deepEqual(errors, []);
    } finally {
      await closeAll({ context, server, profile, work });
    }
  });
