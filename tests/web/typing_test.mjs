// A Japanese name typed on the page through the browser's input method: the composition shows
// over the screen while it is worked on, and the committed name registers as the native runner
// registers the same line.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test typing_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  canvasRgb, closeAll, launch, nativePicture, pageDir, pressForChange, serve, waitFor,
  waitForChange, waitForPicture
} from "./page_driver.mjs";

test("a name typed through the input method registers", { timeout: 120000 }, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-typing-"));
  const server = await serve(pageDir);
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const records = path.join(work, "records");
    const asked = nativePicture(records, "key:0\nkey:5\ndump:name\nline:X\nkey:q\n", "name");
    fs.rmSync(records, { recursive: true });
    const table = nativePicture(records, "key:0\nkey:5\nline:ｷｬﾛﾙ 花子\ndump:table\nkey:q\n",
                                "table");
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");
    await pressForChange(page, "0", "the registration screen");
    await page.keyboard.press("5");
    await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
    await waitForPicture(page, asked, "the name entry's question");

    const ime = await context.newCDPSession(page);
    await page.keyboard.insertText("ｷｬﾛﾙ ");
    await waitForChange(page, asked, "the typed text");
    const typed = await canvasRgb(page);
    await ime.send("Input.imeSetComposition", { text: "はなこ", selectionStart: 3, selectionEnd: 3 });
    await waitForChange(page, typed, "the composition");
    const composing = await canvasRgb(page);
    await ime.send("Input.insertText", { text: "花子" });
    await waitForChange(page, composing, "the composition's end");
    await page.keyboard.press("Enter");
    await waitForPicture(page, table, "the table after the registration");
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
