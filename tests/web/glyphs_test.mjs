// Names of the IBM extension kanji and the NEC row 13 typed on the page, in Debian's Chromium,
// headless: the table shows them as the native runner draws them (whose test finds ink in
// every cell), and the page's licence note names both fonts the glyphs come from.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test glyphs_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, nativePicture, openPage, pageDir, register, waitForPicture
} from "./page_driver.mjs";

const names = ["髙橋", "山﨑", "①②③"];

test("names beyond JIS X 0208 show on the page's table", { timeout: 180000 }, async () => {
  assert.ok(fs.existsSync(path.join(pageDir, "lapo.wasm")), `no page built in ${pageDir}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-web-glyphs-"));
  const { server, url, context, profile, page } = await openPage();
  try {
    const script = names.map((name, i) => `key:0\nkey:${i + 1}\nline:${name}\n`).join("");
    const table = nativePicture(work, script + "dump:select\nkey:q\n", "select");
    await page.goto(url);
    await waitForPicture(page, nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n",
                                             "select"), "the select screen");
    for (const [i, name] of names.entries()) await register(page, String(i + 1), name);
    await waitForPicture(page, table, "the table after the three registrations");

    const licence = await page.evaluate(async () => (await fetch("licence.html")).text());
    assert.match(licence, /MIT License/);
    assert.match(licence, /xfonts-shinonome/);
    assert.match(licence, /GNU Unifont[\s\S]*SIL OPEN FONT LICENSE/);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
