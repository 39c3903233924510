// Names typed on the page right after the slot's digit while every core of the machine is kept
// busy (stress-ng, for a bounded time): each character is kept, the letters typed at once, the
// Japanese through the input method as soon as the name entry has the focus, and the records
// hold every name as the native runner registers it.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test typing_load_test.mjs
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, nativePicture, openPage, waitFor, waitForPicture
} from "./page_driver.mjs";
import { readPngRgb } from "./png.mjs";

// The slot, the letters typed right after its digit, then what the input method commits.
const kNames = [
  { slot: "2", letters: "Alice", committed: "" },
  { slot: "3", letters: "Bob ", committed: "花子" },
  { slot: "4", letters: "Carol", committed: "" },
  { slot: "5", letters: "D", committed: "山ｷｬﾛﾙ" },
];
const kKeyMillis = 10;
const hasStress = spawnSync("stress-ng", ["--version"]).status === 0;

function nativeRun(dir) {
  const lines = ["dump:select"];
  for (const { slot, letters, committed } of kNames) {
    lines.push("key:0", `dump:register_${slot}`, `key:${slot}`, `line:${letters}${committed}`,
               `dump:listed_${slot}`);
  }
  lines.push("key:q", "");
  nativePicture(dir, lines.join("\n"), "select");
  const picture = (name) => readPngRgb(fs.readFileSync(path.join(dir, name + ".png"))).rgb;
  return { picture, records: fs.readFileSync(path.join(dir, "lapo.dat")) };
}

test("every character of names typed right after the slot's digit under load is kept",
     { timeout: 240000, skip: hasStress ? false : "stress-ng is not installed" }, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-typing-load-"));
  const native = nativeRun(work);
  const opened = await openPage();
  const load = spawn("stress-ng", ["--cpu", String(os.cpus().length), "--timeout", "120s",
                                   "--quiet"], { stdio: "ignore" });
  try {
    const { page, url } = opened;
    const ime = await page.context().newCDPSession(page);
    await page.goto(url);
    await waitForPicture(page, native.picture("select"), "the select screen", 90000);
    const started = Date.now();
    for (const { slot, letters, committed } of kNames) {
      // Typed once the screen asks for the slot, so that the letters come as the entry begins.
      await page.keyboard.press("0");
      await waitForPicture(page, native.picture(`register_${slot}`),
                           `the registration screen for slot ${slot}`, 60000);
      await page.keyboard.type(slot + letters, { delay: kKeyMillis });
      if (committed) {
        await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
        await ime.send("Input.imeSetComposition",
                       { text: committed, selectionStart: committed.length,
                         selectionEnd: committed.length });
        await ime.send("Input.insertText", { text: committed });
      }
      await page.keyboard.press("Enter");
      await waitForPicture(page, native.picture(`listed_${slot}`),
                           `"${letters}${committed}" listed in slot ${slot}`, 60000);
    }
    console.log(`typed ${kNames.length} names under load in ${Date.now() - started} ms`);
    const records = Buffer.from(
        await page.evaluate(() => btoa(String.fromCharCode(...FS.readFile("lapo.dat")))),
        "base64");
    for (const { slot, letters, committed } of kNames) {
      const at = (Number(slot) - 1) * 128;
      const kept = new TextDecoder("shift_jis").decode(records.subarray(at, at + 20)).trimEnd();
      assert.equal(kept, letters + committed, `the name in slot ${slot}`);
    }
    assert.ok(records.equals(native.records), "the page's records differ from the native runner's");
  } finally {
    load.kill();
    await closeAll({ ...opened, work });
  }
});
