// Two tabs of one browser on one store, in Debian's Chromium: the second tab waits while the
// first plays and "Play here" moves the game, both players' records and ghosts kept; a tab
// that no longer plays, hidden and closed, leaves the store as it is.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test tabs_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, native, nativePicture, pageDir, putStoreFiles, register, serve, setHidden,
  storeFiles, waitFor, waitForPicture
} from "./page_driver.mjs";

const kCourse1 = new URL("../data/golden/course1.script", import.meta.url).pathname;
const kRecords = "/records/lapo.dat";
const kGhost = "/records/lapo.ghosts/slot3-course1.ghost";

async function twoTabs(use) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-tabs-"));
  const server = await serve(pageDir);
  const { context, profile } = await launch();
  try {
    const first = context.pages()[0] || (await context.newPage());
    const second = await context.newPage();
    await use(first, second, `http://127.0.0.1:${server.address().port}/`, work);
  } finally {
    await closeAll({ context, server, profile, work });
  }
}

const waiting = (page) => waitFor(page, () => {
  const box = document.getElementById("elsewhere");
  return getComputedStyle(box).display === "flex" &&
         box.textContent.includes("LAPO is open in another tab");
}, "the notice that the game is open in another tab");

const movedAway = (page) => waitFor(page, () =>
  getComputedStyle(document.getElementById("ended")).display === "flex" &&
  document.getElementById("ended-text").textContent.includes("The game moved to another tab"),
  "the notice that the game moved");

async function playHere(from, to) {
  await to.bringToFront();
  await to.click("#play-here");
  await movedAway(from);
}

test("a second tab waits, and Play here moves the game with every record", { timeout: 180000 },
  () => twoTabs(async (first, second, url, work) => {
    const records = path.join(work, "records");
    const fresh = nativePicture(records, "dump:select\nkey:q\n", "select");
    const alice = nativePicture(records, "key:0\nkey:1\nline:ALICE\ndump:table\nkey:q\n", "table");
    const listed = nativePicture(records, "dump:select\nkey:q\n", "select");
    const both = nativePicture(records, "key:0\nkey:2\nline:BOB\ndump:table\nkey:q\n", "table");
    const bothListed = nativePicture(records, "dump:select\nkey:q\n", "select");

    await first.goto(url);
    await waitForPicture(first, fresh, "the first tab's select screen");
    await second.goto(url);
    await waiting(second);
    await first.bringToFront();
    await register(first, "1", "ALICE");
    await waitForPicture(first, alice, "the first tab's table");
    assert.equal(await second.evaluate(() => lapoPage.figures.presents), 0,
                 "the waiting tab started a game");

    await playHere(first, second);
    await waitForPicture(second, listed, "the second tab's select screen with the first player");
    await register(second, "2", "BOB");
    await waitForPicture(second, both, "the second tab's table with both players");
    await second.reload();
    await waitForPicture(second, bothListed, "both players after a reload");
    assert.ok((await storeFiles(second))[kRecords], "no lapo.dat in the store");
  }));

// A browser without Web Locks (a page over plain HTTP) plays in both tabs: each write is still
// merged into what the store holds, and each tab reads what the other wrote.
test("with no Web Locks both tabs play and keep both players", { timeout: 180000 },
  () => twoTabs(async (first, second, url, work) => {
    const records = path.join(work, "records");
    const fresh = nativePicture(records, "dump:select\nkey:q\n", "select");
    const alice = nativePicture(records, "key:0\nkey:1\nline:ALICE\ndump:table\nkey:q\n", "table");
    const both = nativePicture(records, "key:0\nkey:2\nline:BOB\ndump:table\nkey:q\n", "table");
    const bothListed = nativePicture(records, "dump:select\nkey:q\n", "select");
    for (const page of [first, second]) {
      await page.addInitScript(() => {
        Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
      });
      await page.goto(url);
      await waitForPicture(page, fresh, "a tab's select screen");
    }
    await first.bringToFront();
    await register(first, "1", "ALICE");
    await waitForPicture(first, alice, "the first tab's table");
    await second.bringToFront();
    await register(second, "2", "BOB");
    await waitForPicture(second, both, "the second tab's table with both players");
    await first.reload();
    await waitForPicture(first, bothListed, "both players after a reload");
  }));

// A best time and its ghost stored while the second tab was open stay through its write.
test("a time and a ghost stored while another tab was open stay", { timeout: 180000 },
  () => twoTabs(async (first, second, url, work) => {
    const raced = path.join(work, "raced");
    fs.mkdirSync(raced);
    execFileSync(native, ["--headless", "--ghost", "--script",
                          kCourse1, "--dump-dir", "."],
                 { cwd: raced });
    const stored = {
      [kRecords]: fs.readFileSync(path.join(raced, "lapo.dat")),
      [kGhost]: fs.readFileSync(path.join(raced, "lapo.ghosts/slot3-course1.ghost")),
      // the ghost of the player slot 2 had before it is registered anew
      [kGhost.replace("slot3", "slot2")]: Buffer.from("an old race of slot 2"),
    };
    const racer = nativePicture(raced, "dump:select\nkey:q\n", "select");
    const both = nativePicture(raced, "key:0\nkey:2\nline:BOB\ndump:table\nkey:q\n", "table");
    const listed = nativePicture(raced, "dump:select\nkey:q\n", "select");

    await first.goto(url);
    await waitFor(first, () => lapoPage.storeReady, "the first tab's store");
    await second.goto(url);
    await waiting(second);
    await putStoreFiles(first, stored);  // the first tab's race, as its game stores it
    await playHere(first, second);
    await waitForPicture(second, racer, "the select screen with the racer");
    await register(second, "2", "BOB");
    await waitForPicture(second, both, "the table with the racer and the new player");
    const after = await storeFiles(second);
    assert.ok(Buffer.from(after[kRecords], "base64").subarray(256, 384)
                  .equals(stored[kRecords].subarray(256, 384)), "the racer's record changed");
    assert.ok(after[kGhost] && Buffer.from(after[kGhost], "base64").equals(stored[kGhost]),
              "the racer's ghost is gone or changed");
    assert.equal(after[kGhost.replace("slot3", "slot2")], undefined,
                 "the ghost of the slot registered anew stays");
    // A ghost kept as the game keeps it, a new file renamed into place, is stored as it lands.
    await second.evaluate(() => {
      FS.writeFile("lapo.ghosts/slot2-course2.ghost.new", new Uint8Array([1, 2, 3]));
      FS.rename("lapo.ghosts/slot2-course2.ghost.new", "lapo.ghosts/slot2-course2.ghost");
    });
    const kept = await storeFiles(second);
    assert.equal(kept["/records/lapo.ghosts/slot2-course2.ghost"], "AQID");
    assert.equal(kept["/records/lapo.ghosts/slot2-course2.ghost.new"], undefined);
    await second.reload();
    await waitForPicture(second, listed, "the select screen after a reload");
  }));

// The tab that no longer plays is put away and closed after the other tab's registration:
// the one the game moved from, and one that only ever waited.
for (const stale of ["the tab the game moved from", "a tab that only waited"]) {
  test(`${stale}, hidden and closed, changes nothing in the store`, { timeout: 180000 },
    () => twoTabs(async (first, second, url, work) => {
      const records = path.join(work, "records");
      const fresh = nativePicture(records, "dump:select\nkey:q\n", "select");
      const bob = nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
      await first.goto(url);
      await waitForPicture(first, fresh, "the first tab's select screen");
      await second.goto(url);
      await waiting(second);
      let [player, idle] = [first, second];
      if (stale === "the tab the game moved from") {
        await playHere(first, second);
        await waitForPicture(second, fresh, "the select screen in the tab the game moved to");
        [player, idle] = [second, first];
      }
      await player.bringToFront();
      await register(player, "5", "BOB");
      await waitForPicture(player, bob, "the table after the registration");
      const before = await storeFiles(player);
      assert.ok(before[kRecords], "the registration is not in the store");
      await setHidden(idle, true);
      await storeFiles(idle);  // waits for any write the hidden tab started
      assert.deepEqual(await storeFiles(player), before, "hiding the stale tab changed the store");
      await idle.close({ runBeforeUnload: true });
      assert.deepEqual(await storeFiles(player), before, "closing the stale tab changed the store");
    }));
}
