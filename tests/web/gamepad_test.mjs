// A gamepad on the page, in Debian's Chromium, headless: navigator.getGamepads gives a scripted
// pad of the standard mapping, and the game takes its buttons as the window takes a real pad's:
// the d-pad opens the digit chooser over the menus, A sends its digit, Start starts the race,
// any button closes the help; and the help's gamepad column names those buttons.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test gamepad_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  canvasRgb, closeAll, nativePicture, openPage, waitFor, waitForChange, waitForPicture
} from "./page_driver.mjs";

// The standard mapping's buttons by number.
const kButton = { A: 0, B: 1, Start: 9, DpadUp: 12, DpadDown: 13, DpadLeft: 14, DpadRight: 15 };

// One pad of 17 buttons and 4 axes, all let go; the page's script sees it and nothing else.
function scriptedPad() {
  const pad = { id: "scripted pad", index: 0, connected: true, mapping: "standard",
                timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.lapoPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

// Holds the button down until the page has looked at the pad again, then lets it go, and waits
// until the page has seen that too.
async function press(page, button) {
  for (const down of [true, false]) {
    await page.evaluate(([at, pressed]) => {
      window.lapoPad.buttons[at] = { pressed, value: pressed ? 1 : 0 };
      window.lapoLooked = lapoGamepad.looks;
    }, [button, down]);
    await waitFor(page, () => lapoGamepad.looks > window.lapoLooked + 1, "the page's look");
  }
}

// Presses the button and waits until the game has drawn what it did.
async function pressForChange(page, button, what) {
  const before = await canvasRgb(page);
  await press(page, button);
  await waitForChange(page, before, what);
}

const helpText = (page) => page.evaluate(() => UTF8ToString(_lapo_help_text()));

test("a gamepad plays the game on the page", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-gamepad-"));
  const { server, url, context, profile, page, errors } = await openPage();
  try {
    const picture = (name, script) => nativePicture(path.join(work, name), script, name);
    const select = picture("select", "dump:select\nkey:q\n");
    const course = picture("course", "key:1\ndump:course\nkey:q\n");
    const drive = picture("drive", "key:1\nkey:1\ndump:drive\nkey:q\n");
    await context.addInitScript(scriptedPad);
    await page.goto(url);
    await waitForPicture(page, select, "the select screen");

    await t.test("the help names the pad's buttons, and a button closes it", async () => {
      await page.focus("#screen");
      const before = await canvasRgb(page);
      await page.keyboard.press("F1");
      await waitForChange(page, before, "the help");
      const help = await helpText(page);
      assert.match(help, /KEYBOARD +GAMEPAD/);
      assert.match(help, /start the race +s +A or Start/);
      assert.match(help, /quit, or restart +q +Back/);
      assert.match(help, /choose in menus +0 to 9 +d-pad up or down opens the chooser/);
      await press(page, kButton.A);  // closes the help and gives no key
      await waitForPicture(page, select, "the select screen again, untouched");
    });

    await t.test("the d-pad's chooser picks a player and a course", async () => {
      await pressForChange(page, kButton.DpadDown, "the chooser over the select screen");
      // The mark starts on 1; right and left move it back to where it was.
      await pressForChange(page, kButton.DpadRight, "the mark on 2");
      await pressForChange(page, kButton.DpadLeft, "the mark on 1");
      await press(page, kButton.A);
      await waitForPicture(page, course, "the course screen");
      await pressForChange(page, kButton.DpadUp, "the chooser over the course screen");
      await press(page, kButton.A);
      await waitForPicture(page, drive, "the drive screen");
    });

    await t.test("Start starts the race, which runs without a key", async () => {
      await pressForChange(page, kButton.Start, "the race's start");
      const racing = await canvasRgb(page);
      await waitForChange(page, racing, "the car moving");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
