// A ghost kept by the native game, opened on the page through its link: the page checks it with
// the same total the native check gives and races it beside the player on its course; a link
// whose ghost has one key changed is refused with the reason, and the game runs without it.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test ghost_link_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  canvasRgb, closeAll, native, nativeChecks, nativePicture, openPage, pressForChange, register,
  waitFor, waitForPicture
} from "./page_driver.mjs";

const golden = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../data/golden");

// Waits for `count` more pictures on the canvas.
async function waitForPictures(page, count) {
  const before = await page.evaluate(() => lapoPage.figures.presents);
  await waitFor(page, (until) => lapoPage.figures.presents >= until, `${count} pictures`, 30000,
                before + count);
}

// Each picture the page puts up until the first rival's name shows on one; false when none did
// within `pictures` of them.
async function rivalShows(page, pictures) {
  for (let seen = 0; seen < pictures; ++seen) {
    if ((await rivalPixels(page)) > 0) return true;
    await waitForPictures(page, 1);
  }
  return false;
}

// The pixels of the canvas in the first rival's red, the colour of its name.
async function rivalPixels(page) {
  const rgb = await canvasRgb(page);
  let count = 0;
  for (let i = 0; i < rgb.length; i += 3) {
    if (rgb[i] === 255 && rgb[i + 1] === 64 && rgb[i + 2] === 64) ++count;
  }
  return count;
}

test("a native ghost's link is checked and raced on the page", { timeout: 240000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-ghost-link-"));
  execFileSync(native, ["--headless", "--script", path.join(golden, "course1.script"),
                        "--dump-dir", "."], { cwd: work });
  const kept = path.join(work, "lapo.ghosts", "slot3-course1.ghost");
  // The same ghost with its first Top gear key (g) made third gear (f), its check sum made good
  // again.
  const bytes = fs.readFileSync(kept);
  const polls = 53 + bytes[52];
  const at = bytes.indexOf("g".charCodeAt(0), polls);
  bytes[at] = "f".charCodeAt(0);
  let hash = 2166136261;
  for (let i = 0; i < bytes.length - 4; ++i) hash = Math.imul(hash ^ bytes[i], 16777619) >>> 0;
  bytes.writeUInt32LE(hash, bytes.length - 4);
  const changed = path.join(work, "changed.ghost");
  fs.writeFileSync(changed, bytes);
  const [good, bad] = nativeChecks([kept, changed]);
  assert.equal(good.checked, true);
  assert.equal(bad.why, "its keys give another total than it claims");

  const { server, url, context, profile, page, errors } = await openPage();
  try {
    await t.test("the link's ghost checks with the native total", async () => {
      await page.goto(url + good.link);
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
      assert.equal(await page.evaluate(() => lapoPage.rivalLine),
                   `Rival: ALICE, course 1, ${good.total} sec, checked`);
    });

    await t.test("the rival races beside another player on its course", async () => {
      assert.equal(await rivalPixels(page), 0);
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await waitForPicture(page, select, "the select screen");
      await register(page, "5", "BOB");
      for (const key of ["5", "1", "s"]) await pressForChange(page, key, `the key ${key}`);
      assert.ok(await rivalShows(page, 600), "the rival's name never showed over the race");
    });

    await t.test("a link whose keys were changed is refused and raced nowhere", async () => {
      await page.goto("about:blank");  // a new fragment alone would not load the page again
      await page.goto(url + bad.link);
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
      assert.equal(await page.evaluate(() => lapoPage.rivalLine),
                   "Rival ALICE, course 1, refused: its keys give another total than it claims");
    });
    await t.test("the panel lists a kept ghost with its link", async () => {
      const ghost = [...fs.readFileSync(kept)];
      await page.evaluate((bytes) => {
        FS.mkdirTree("/records/lapo.ghosts");
        FS.writeFile("/records/lapo.ghosts/slot3-course1.ghost", new Uint8Array(bytes));
        document.getElementById("ghosts").open = true;
      }, ghost);
      await waitFor(page, () => document.querySelectorAll("#ghost-list li").length === 1,
                    "the kept ghost listed");
      assert.match(await page.textContent("#ghost-list li"),
                   new RegExp(`^course 1, ALICE, ${good.total} sec`));
      await page.click("#ghost-list li button:nth-of-type(2)");
      await waitFor(page, () => lapoGhosts.lastLink !== null, "the link");
      assert.equal(await page.evaluate(() => lapoGhosts.lastLink), url + good.link);
    });

    await t.test("a ghost file to race becomes the rival", async () => {
      const loaded = page.waitForEvent("load");
      await page.setInputFiles("#race-ghost", kept);
      await loaded;
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the page's line on its rival");
      assert.equal(await page.evaluate(() => lapoPage.rivalLine),
                   `Rival: ALICE, course 1, ${good.total} sec, checked`);
      assert.equal(await page.textContent("#rival"), await page.evaluate(() => lapoPage.rivalLine));
    });
    await t.test("on another course the rival is told and not raced", async () => {
      const select = nativePicture(path.join(work, "bob"),
                                   "key:0\nkey:5\nline:BOB\ndump:select\nkey:q\n", "select");
      await waitForPicture(page, select, "the select screen with BOB");
      for (const key of ["5", "2", "s"]) await pressForChange(page, key, `the key ${key}`);
      await waitFor(page, () => lapoPage.rivalLine.startsWith("The rival"), "the line");
      assert.equal(await page.evaluate(() => lapoPage.rivalLine),
                   "The rival of the link drove course 1: it does not race on course 2");
      assert.equal(await rivalShows(page, 120), false);
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
