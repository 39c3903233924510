// The page's Keys panel in Debian's Chromium: a key bound there gives the game's key at once
// (the native runner's picture of the game's own key), one that clashes is refused with its
// reason, the browser keeps the bindings for the next visit and forgets kept ones the game
// refuses, the key a control had gives nothing once it is bound to another, and the touch keys
// send the game's own key whatever the keyboard is bound to.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test keys_panel_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { closeAll, nativePicture, openPage, waitFor, waitForPicture } from "./page_driver.mjs";

const told = (page) => page.evaluate(() => document.getElementById("keys-told").textContent);
const kept = (page) => page.evaluate(() => localStorage.getItem("lapo-keys"));
const shownKey = (page, control) => page.evaluate(
    (name) => document.querySelector(`#keys-list button[data-control="${name}"]`).textContent,
    control);

// Binds KEY to CONTROL in the panel: a click on the control, then the key.
async function bind(page, control, key) {
  await page.click(`#keys-list button[data-control="${control}"]`);
  await waitFor(page, () => lapoKeysPanel.waiting !== null, "the panel waiting for a key");
  await page.keyboard.press(key);
  await waitFor(page, () => lapoKeysPanel.waiting === null, "the panel taking the key");
}

test("the Keys panel binds the page's keys", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-keys-"));
  const { server, url, context, profile, page, errors } = await openPage();
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const course = nativePicture(path.join(work, "course"), "key:1\ndump:course\nkey:q\n",
                                 "course");
    await page.goto(url);
    await waitForPicture(page, select, "the select screen");
    await page.click("#keys-toggle");

    await t.test("a bound key gives the game's key, a clash is refused", async () => {
      await bind(page, "steer-left", "j");
      assert.equal(await told(page), "steer left: j now.");
      assert.equal(await shownKey(page, "steer-left"), "steer left: j");
      assert.equal(await kept(page), "key.steer-left=j\n");
      await bind(page, "steer-right", "s");
      assert.equal(await told(page),
                   "Refused: the key s would give both steer right and gear 1 (Low)");
      assert.equal(await kept(page), "key.steer-left=j\n", "a refused binding is not kept");
      await page.focus("#screen");
      await page.keyboard.press("j");  // the first player's digit, as "1" is
      await waitForPicture(page, course, "the course select after j");
    });

    await t.test("the browser keeps the bindings for the next visit", async () => {
      await page.reload();
      await waitForPicture(page, select, "the select screen again");
      await page.click("#keys-toggle");
      assert.equal(await shownKey(page, "steer-left"), "steer left: j");
      await bind(page, "quit", "x");
      assert.equal(await kept(page), "key.steer-left=j\nkey.quit=x\n");
      await page.focus("#screen");
      // The quit's own key gives nothing now: neither the quit nor the registration it would be
      // as any other key; the j after it chooses the first player.
      await page.keyboard.press("q");
      await page.keyboard.press("j");
      await waitForPicture(page, course, "the course select after q and j");
      // A touch key is the game's own: its q quits.
      await page.evaluate(() => lapoPage.pressKey("q", "KeyQ"));
      await waitFor(page, () => lapoPage.endStatus === 0, "the game's end after the touch q");
    });

    await t.test("kept bindings the game refuses are told and forgotten", async () => {
      await page.evaluate(() => localStorage.setItem("lapo-keys", "key.steer-left=s\n"));
      await page.reload();
      await waitForPicture(page, select, "the select screen on the game's own keys");
      assert.equal(await told(page), "The kept keys are not used (the key s would give both " +
                                     "steer left and gear 1 (Low)); the game's own are.");
      assert.equal(await kept(page), null);
      assert.equal(await shownKey(page, "steer-left"), "steer left: 1");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
