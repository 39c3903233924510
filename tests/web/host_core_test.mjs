// What the page shows and takes as the window does: the blinking cursor in the name entry, an
// arrow key on player select leading to registration, PAUSE while the page is hidden, F1's
// help until any key, and the Caps Lock notice.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test host_core_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  canvasRgb, closeAll, figures, nativePicture, openPage, setHidden, waitFor, waitForPicture
} from "./page_driver.mjs";
import { readPngRgb } from "./png.mjs";

const kCell = { width: 8, height: 16 };

// Which pixels differ, as the box around them.
function changedBox(a, b) {
  let box = null;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) continue;
    const x = (i / 3) % 640;
    const y = Math.floor(i / 3 / 640);
    box = box ? { left: Math.min(box.left, x), top: Math.min(box.top, y),
                  right: Math.max(box.right, x), bottom: Math.max(box.bottom, y) }
              : { left: x, top: y, right: x, bottom: y };
  }
  return box;
}

// Does `action` (if any), waits for the page to present after it, and gives its picture.
async function nextPicture(page, action = async () => {}) {
  const { presents } = await figures(page);
  await action();
  await waitFor(page, (seen) => lapoPage.figures.presents > seen, "a picture", 5000, presents);
  return canvasRgb(page);
}

// The notices' box (the pause, the help) has a light edge and dark paper inside it.
const kEdge = [0xa0, 0xa0, 0xc0];
const kPaper = [0x10, 0x10, 0x40];
function pixel(rgb, x, y) {
  const at = (y * 640 + x) * 3;
  return [rgb[at], rgb[at + 1], rgb[at + 2]];
}
// The box around text cells from (row, column) to (lastRow, lastColumn), counted from 1.
function assertNoticeBox(rgb, row, column, what) {
  const left = (column - 1) * kCell.width - kCell.width / 2;
  const top = (row - 1) * kCell.height - kCell.height / 2;
  assert.deepEqual(pixel(rgb, left, top), kEdge, `${what}: no edge`);
  assert.deepEqual(pixel(rgb, left + 2, top + 3), kPaper, `${what}: no paper`);
}

test("the page's cursor, keys and notices are the window's", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-core-"));
  const { server, context, profile, page, errors } = await openPage();
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const asked = nativePicture(path.join(work, "asked"), "key:{right}\ndump:asked\nkey:q\n",
                                "asked");
    const named = nativePicture(path.join(work, "named"),
                                "key:{right}\nkey:5\ndump:name\nline:Y\ndump:table\nkey:q\n",
                                "name");
    const table = readPngRgb(fs.readFileSync(path.join(work, "named", "table.png"))).rgb;
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");

    await t.test("an arrow on player select asks for the slot to register", async () => {
      await page.keyboard.press("ArrowRight");
      await waitForPicture(page, asked, "the registration's question");
    });

    await t.test("the cursor blinks in the name entry, one cell at the text cursor", async () => {
      await page.keyboard.press("5");
      await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
      await waitForPicture(page, named, "the name entry with the cursor off");
      const on = await nextPicture(page);
      const box = changedBox(on, named);
      assert.ok(box, "the cursor did not show");
      assert.equal(box.right - box.left + 1, kCell.width);
      assert.equal(box.bottom - box.top + 1, kCell.height);
      assert.equal(box.left % kCell.width, 0);
      assert.equal(box.top % kCell.height, 0);
      assert.ok((await nextPicture(page)).equals(named), "the cursor did not go off again");
    });

    await t.test("the page hidden shows PAUSE, and the game goes on when shown", async () => {
      const paused = await nextPicture(page, () => setHidden(page, true));
      assertNoticeBox(paused, 13, 38, "PAUSE");  // in the middle of the screen
      await page.keyboard.type("Z");  // a paused game takes no keys
      await setHidden(page, false);
      await waitForPicture(page, named, "the name entry again, nothing typed");
      await page.keyboard.type("Y");
      await page.keyboard.press("Enter");
      await waitForPicture(page, table, "the table with the new player");
    });

    await t.test("F1 shows the help over the picture until any key", async () => {
      assertNoticeBox(await nextPicture(page, () => page.keyboard.press("F1")), 5, 8, "the help");
      await page.keyboard.press("x");  // closes the help, and does nothing else
      await waitForPicture(page, table, "the table again");
    });

    await t.test("Caps Lock is told over the bottom row for a letter the screen reads", async () => {
      // "Q" with Caps Lock on player select, which quits on "q": the key asks for registration,
      // as any key but "q" and the digits does, and the notice tells why.
      await page.evaluate(() => document.dispatchEvent(new KeyboardEvent("keydown", {
        key: "Q", code: "KeyQ", modifierCapsLock: true, bubbles: true })));
      const noticeAt = (rgb) => pixel(rgb, 252, 376).every((level, i) => level === kEdge[i]);
      let shown = await nextPicture(page);
      for (let i = 0; i < 30 && !noticeAt(shown); ++i) shown = await nextPicture(page);
      assertNoticeBox(shown, 25, 33, "Caps Lock is on");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
