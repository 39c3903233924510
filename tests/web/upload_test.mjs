// The records upload on the page, in Debian's Chromium: the game itself reads the upload (the
// page restates no layout of lapo.dat), and uploads close together keep every set of records
// they replaced, each under a name of its own.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test upload_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, nativePicture, pageDir, register, serve, storeFiles, waitFor, waitForPicture,
} from "./page_driver.mjs";

async function openPage(use) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-upload-"));
  const server = await serve(pageDir);
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");
    await use(page, work);
  } finally {
    await closeAll({ context, server, profile, work });
  }
}

// Counts the page's calls of the game's check of an upload, and what each was given.
const spyOnTheGame = (page) => page.evaluate(() => {
  // The module's first call of a function puts the function itself in its name's place; after
  // one call the name stays what is put there.
  window._lapo_check_records(0, 0);
  const real = window._lapo_check_records;
  window.lapoAsked = [];
  window._lapo_check_records = (at, size) => {
    window.lapoAsked.push(size);
    return real(at, size);
  };
});

test("the game reads the upload, and the page shows what it read", { timeout: 120000 }, () =>
  openPage(async (page, work) => {
    const desktop = path.join(work, "desktop");
    nativePicture(desktop, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const good = fs.readFileSync(path.join(desktop, "lapo.dat"));
    // The same records with BOB's course 2 time a double the game never writes (12.3), which
    // only a reading that knows where the time lies and how it is kept refuses.
    const badTime = Buffer.from(good);
    badTime.writeDoubleLE(12.3, 4 * 128 + 28);
    await spyOnTheGame(page);
    const cases = [
      ["a time the game never writes", badTime, /player 5's time on course 2 is no race time/],
      ["a file cut short", good.subarray(0, 300), /300 bytes are no whole number/],
    ];
    for (const [what, bytes, reason] of cases) {
      const file = path.join(work, "bad.dat");
      fs.writeFileSync(file, bytes);
      await page.evaluate(() => { document.getElementById("notice").textContent = ""; });
      await page.setInputFiles("#upload", file);
      await waitFor(page, () => /That is no lapo.dat/.test(
                                  document.getElementById("notice").textContent),
                    `the refusal of ${what}`);
      assert.match(await page.textContent("#notice"), reason, what);
    }
    const file = path.join(work, "good.dat");
    fs.writeFileSync(file, good);
    await page.setInputFiles("#upload", file);
    await waitFor(page, () =>
      getComputedStyle(document.getElementById("asking")).display === "flex", "the question");
    assert.equal(await page.textContent("#asking-players"), "5  BOB  1000.00  1000.00  1000.00");
    assert.deepEqual(await page.evaluate(() => window.lapoAsked),
                     [badTime.length, 300, good.length], "the game was not asked of each upload");
    await page.click("#asking-no");
  }));

test("uploads within one second keep every set of records they replace", { timeout: 120000 },
  () => openPage(async (page, work) => {
    const desktop = path.join(work, "desktop");
    nativePicture(desktop, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const bob = fs.readFileSync(path.join(desktop, "lapo.dat"));
    const ours = nativePicture(path.join(work, "ours"),
                               "key:0\nkey:6\nline:CAROL\ndump:table\nkey:q\n", "table");
    await register(page, "6", "CAROL");
    await waitForPicture(page, ours, "the table with the page's own player");
    const carol = (await storeFiles(page))["/records/lapo.dat"];
    assert.ok(carol, "the page's own records are not stored");
    // Three uploads in the same second: CAROL's records, then BOB's twice over.
    const kept = await page.evaluate(async (encoded) => {
      const bytes = Uint8Array.from(atob(encoded), (c) => c.charCodeAt(0));
      const when = new Date(2026, 11, 21, 15, 30, 5, 100);
      const names = [];
      for (let i = 0; i < 3; ++i) {
        names.push(await lapoStore.replaceRecords(bytes, new Date(when.getTime() + 200 * i)));
      }
      return names;
    }, bob.toString("base64"));
    assert.equal(new Set(kept).size, 3, `the names kept: ${kept.join(", ")}`);
    for (const name of kept) {
      assert.match(name, /^lapo\.dat before the upload of 2026-12-21 15\.30\.05/);
    }
    const after = await storeFiles(page);
    assert.equal(after[`/records/${kept[0]}`], carol, "the first records kept are not CAROL's");
    for (const name of kept.slice(1)) {
      assert.equal(after[`/records/${name}`], bob.toString("base64"), `${name} is not BOB's`);
    }
    assert.deepEqual(await page.evaluate(() => lapoStore.downloadable()),
                     ["lapo.dat", ...kept].sort());
  }));
