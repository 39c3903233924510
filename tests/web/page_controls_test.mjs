// The page from the keyboard alone, in Debian's Chromium: Tab goes through every control of the
// page and then to the game's screen; the game takes Tab only while its screen has the focus;
// a control keeps Enter and Space for itself, and Escape takes it back to the screen.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_controls_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, nativePicture, openPage, pressForChange, waitFor, waitForPicture
} from "./page_driver.mjs";

// Every control a keyboard player must reach, by its id.
const kControls = ["aspect", "fill", "ghost", "touch-keys", "download", "upload-button",
                   "ghosts-toggle", "world-toggle", "keys-toggle", "licence", "screen"];

const focused = (page) => page.evaluate(() => document.activeElement.id || "");
const takenKeys = (page) => page.evaluate(() => window.lapoTaken.slice());

test("a keyboard reaches every control of the page", { timeout: 120000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-controls-"));
  const { server, context, profile, page, errors } = await openPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");
    await page.evaluate(() => {
      window.lapoTaken = [];
      const next = lapoPage.nextEvent;
      lapoPage.nextEvent = () => {
        const event = next();
        if (event && event.key) window.lapoTaken.push(event.key);
        return event;
      };
    });

    await t.test("Tab goes through the controls, then to the screen", async () => {
      const reached = [];
      for (let i = 0; i < kControls.length; ++i) {
        await page.keyboard.press("Tab");
        reached.push(await focused(page));
      }
      assert.deepEqual(reached, kControls);
      assert.deepEqual(await takenKeys(page), [], "the game took a key meant for the page");
      await page.keyboard.press("Shift+Tab");
      assert.equal(await focused(page), "licence", "Shift+Tab leaves the screen");
      await waitForPicture(page, select, "the select screen, untouched");
    });

    await t.test("a control keeps Enter and Space; Escape goes back to the screen", async () => {
      await page.focus("#ghost");
      const ghost = await page.isChecked("#ghost");
      await page.keyboard.press("Space");
      assert.equal(await page.isChecked("#ghost"), !ghost, "Space did not tick the box");
      await page.keyboard.press("Space");
      // Enter on "Upload lapo.dat" opens the file field (its dialog is kept shut here).
      await page.evaluate(() => {
        window.lapoUploads = 0;
        document.getElementById("upload").addEventListener("click", (event) => {
          ++window.lapoUploads;
          event.preventDefault();
        });
      });
      await page.focus("#upload-button");
      await page.keyboard.press("Enter");
      await waitFor(page, () => window.lapoUploads === 1, "the file field opened");
      assert.deepEqual(await takenKeys(page), [], "the game took a control's key");
      // Clicked with the mouse, a box gives the keys back to the screen.
      await page.click("#ghost");
      await waitFor(page, () => document.activeElement.id === "screen", "the screen's focus");
      await page.click("#ghost");
      await waitFor(page, () => document.activeElement.id === "screen", "the screen's focus");
      await page.focus("#download");
      await page.keyboard.press("Escape");
      assert.equal(await focused(page), "screen");
      assert.deepEqual(await takenKeys(page), []);
      await waitForPicture(page, select, "the select screen, untouched");
    });

    await t.test("on the screen Tab is the game's", async () => {
      await page.focus("#screen");
      await pressForChange(page, "Tab", "the registration screen after Tab");
      assert.deepEqual(await takenKeys(page), ["Tab"]);
      assert.equal(await focused(page), "screen");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
