// Who paints the page's screen, in Debian's Chromium: where the browser can hand a canvas to a
// worker, the page's painter (paint.js) takes it and paints the game's pictures, each as the
// native runner draws it, counted as presents; where it cannot, the page's own thread paints
// them, the same.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test paint_worker_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, figures, nativePicture, openPage, pressForChange, waitFor, waitForPicture,
} from "./page_driver.mjs";

// Whether the page's own thread can still draw on its canvas: not once it has handed it over.
const drawnHere = (page) => page.evaluate(() => {
  try {
    return document.getElementById("screen").getContext("2d") !== null;
  } catch (error) {
    return false;
  }
});

// The select screen, then the slot screen after a key, each as the native runner shows it.
async function playsAsNative(page, url, work) {
  const script = "dump:select\nkey:0\ndump:slot\nkey:q\n";
  const select = nativePicture(path.join(work, "select"), script, "select");
  const slot = nativePicture(path.join(work, "slot"), script, "slot");
  await page.goto(url);
  await waitForPicture(page, select, "the select screen");
  const before = await figures(page);
  assert.ok(before.presents > 0 && before.firstFrameMillis > 0);
  await waitFor(page, () => document.getElementById("loading").style.display === "none",
                "the loading line gone");
  await page.keyboard.press("0");
  await waitForPicture(page, slot, "the slot screen");
  assert.ok((await figures(page)).presents > before.presents);
}

const cases = [
  { name: "the page's painter paints the screen", hide: null, handedOver: true },
  { name: "with no canvas to hand over, the page's thread paints it",
    hide: "transferControlToOffscreen", handedOver: false },
  { name: "with no asynchronous wait, the page's thread paints it", hide: "waitAsync",
    handedOver: false },
];

for (const { name, hide, handedOver } of cases) {
  test(name, { timeout: 120000 }, async () => {
    const opened = await openPage();
    opened.work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-paint-"));
    try {
      const { page, url, errors } = opened;
      if (hide) {
        await page.addInitScript((what) => {
          if (what === "waitAsync") delete Atomics.waitAsync;
          else delete HTMLCanvasElement.prototype.transferControlToOffscreen;
        }, hide);
      }
      await playsAsNative(page, url, opened.work);
      assert.equal(await drawnHere(page), !handedOver);
      // The picture shown follows the game on: a key's change reaches the screen.
      await pressForChange(page, "5", "the name entry");
      assert.deepEqual(errors, []);
    } finally {
      await closeAll(opened);
    }
  });
}
