// The records on the page in Debian's Chromium: a full quota on a write leaves the records
// as the store held them and ends the game on the disk-full message, as on the desktop (a
// browser that keeps nothing at all plays on: records_kept_test.mjs); lapo.dat goes up to the
// page and down again as the desktop game writes it; and an upload is taken only when it is
// records and the player says yes, the records it replaces kept.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test store_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, nativePicture, pageDir, putStoreFiles, register, serve, storeFiles, waitFor,
  waitForPicture
} from "./page_driver.mjs";

async function openPage(t, use) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-store-"));
  const server = await serve(pageDir);
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const said = [];
    page.on("console", (message) => said.push(message.text()));
    await use(page, `http://127.0.0.1:${server.address().port}/`, work, said);
  } finally {
    await closeAll({ context, server, profile, work });
  }
}

const endedOnError = (page) =>
  waitFor(page, () => getComputedStyle(document.getElementById("ended")).display === "flex" &&
                      lapoPage.endStatus === 1, "the game's end on an error");

test("a full quota loses nothing the store held", { timeout: 120000 }, (t) =>
  openPage(t, async (page, url, work, said) => {
    const fresh = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const records = path.join(work, "records");
    const kept = nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const after = nativePicture(records, "dump:select\nkey:q\n", "select");
    await page.goto(url);
    await waitForPicture(page, fresh, "the select screen");
    assert.equal(await page.evaluate(() => lapoPage.storeReady), true);
    await register(page, "5", "BOB");
    await waitForPicture(page, kept, "the table after the first registration");
    await page.evaluate(() => {
      IDBObjectStore.prototype.put = function () {
        throw new DOMException("the quota is full", "QuotaExceededError");
      };
    });
    await register(page, "6", "CAROL");
    await endedOnError(page);
    assert.ok(said.some((text) => text.includes("ディスクに書き込むスペースがありません")),
              `no disk-full message among: ${said.join(" | ")}`);
    await page.reload();
    await waitForPicture(page, after, "the select screen with only the first player");
  }));

async function replaceOnUpload(page, file, holding) {
  await page.setInputFiles("#upload", file);
  await waitFor(page, () => getComputedStyle(document.getElementById("asking")).display === "flex",
                "the page asking before it replaces the records");
  const told = await page.textContent("#asking-players");
  assert.ok(told.includes(holding), `the page says the upload holds "${told}"`);
  await Promise.all([page.waitForEvent("load"), page.click("#asking-yes")]);
}

// The records move between the desktop and the page as they are: a file of the native game
// uploaded, once the player has said yes, shows its players, and what the page downloads is
// byte for byte what the native game writes for the same registrations.
test("lapo.dat goes up to the page and comes down the same", { timeout: 120000 }, (t) =>
  openPage(t, async (page, url, work) => {
    const desktop = path.join(work, "desktop");
    nativePicture(desktop, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const file = path.join(work, "uploaded.dat");
    fs.copyFileSync(path.join(desktop, "lapo.dat"), file);
    const listed = nativePicture(desktop, "dump:select\nkey:q\n", "select");
    const both = nativePicture(desktop, "key:0\nkey:6\nline:CAROL\ndump:table\nkey:q\n", "table");

    await page.goto(url);
    await waitFor(page, () => lapoPage.storeReady, "the store");
    await replaceOnUpload(page, file, "5  BOB  1000.00  1000.00  1000.00");
    await waitForPicture(page, listed, "the select screen of the uploaded records");
    await register(page, "6", "CAROL");
    await waitForPicture(page, both, "the table after registering on the uploaded records");

    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    const saved = path.join(work, "downloaded.dat");
    await download.saveAs(saved);
    assert.ok(fs.readFileSync(saved).equals(fs.readFileSync(path.join(desktop, "lapo.dat"))),
              "the downloaded lapo.dat differs from the desktop game's");
  }));

// What an upload must not be taken for, each refused with its reason, the records untouched.
function badUploads(desktopFile) {
  const garbage = Buffer.alloc(384);
  for (let i = 0; i < garbage.length; ++i) garbage[i] = (i * 151 + 17) % 256;
  const text = Buffer.from("These are the minutes of the meeting of the racing club. ".repeat(9)
                               .slice(0, 512));
  return [
    ["an empty file", Buffer.alloc(0), /the file is empty/],
    ["a file cut short", desktopFile.subarray(0, 600), /600 bytes are no whole number/],
    ["garbage", garbage, /is no race time/],
    ["a text file", text, /is no race time/],
    ["ten records", Buffer.alloc(1280), /10 records/],
    ["a large file", Buffer.alloc(100000), /100000 bytes/],
  ];
}

test("a bad upload is refused, and a good one asks first and keeps the old records",
  { timeout: 180000 }, (t) => openPage(t, async (page, url, work) => {
    const desktop = path.join(work, "desktop");
    nativePicture(desktop, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const desktopFile = fs.readFileSync(path.join(desktop, "lapo.dat"));
    const listed = nativePicture(desktop, "dump:select\nkey:q\n", "select");
    const ours = path.join(work, "ours");
    const fresh = nativePicture(ours, "dump:select\nkey:q\n", "select");
    const carol = nativePicture(ours, "key:0\nkey:6\nline:CAROL\ndump:table\nkey:q\n", "table");

    await page.goto(url);
    await waitForPicture(page, fresh, "the select screen");
    await register(page, "6", "CAROL");
    await waitForPicture(page, carol, "the table with the page's own player");
    const ghost = (slot) => `/records/lapo.ghosts/slot${slot}-course1.ghost`;
    await putStoreFiles(page, { [ghost(6)]: Buffer.from("CAROL's race"),
                                [ghost(1)]: Buffer.from("a race of slot 1") });
    const before = await storeFiles(page);

    for (const [what, bytes, reason] of badUploads(desktopFile)) {
      await t.test(what, async () => {
        const file = path.join(work, "bad.dat");
        fs.writeFileSync(file, bytes);
        await page.setInputFiles("#upload", file);
        await waitFor(page, () => /That is no lapo.dat/.test(document.getElementById("notice").textContent),
                      "the refusal");
        assert.match(await page.textContent("#notice"), reason);
        assert.equal(await page.evaluate(() =>
          getComputedStyle(document.getElementById("asking")).display), "none");
        assert.deepEqual(await storeFiles(page), before, `${what} changed the store`);
        await page.evaluate(() => { document.getElementById("notice").textContent = ""; });
      });
    }

    const file = path.join(work, "good.dat");
    fs.writeFileSync(file, desktopFile);
    await t.test("saying no keeps the records", async () => {
      await page.setInputFiles("#upload", file);
      await waitFor(page, () =>
        getComputedStyle(document.getElementById("asking")).display === "flex", "the question");
      await page.click("#asking-no");
      await waitFor(page, () => /as they were/.test(document.getElementById("notice").textContent), "the answer");
      assert.deepEqual(await storeFiles(page), before, "saying no changed the store");
    });

    await t.test("saying yes keeps the old records to download", async () => {
      await replaceOnUpload(page, file, "5  BOB  1000.00  1000.00  1000.00");
      await waitForPicture(page, listed, "the select screen of the uploaded records");
      const after = await storeFiles(page);
      assert.equal(after["/records/lapo.dat"], desktopFile.toString("base64"));
      const kept = Object.keys(after).filter((key) => key.includes("before the upload of"));
      assert.equal(kept.length, 1, `kept: ${kept.join(", ")}`);
      assert.match(kept[0], /^\/records\/lapo\.dat before the upload of \d{4}-\d\d-\d\d /);
      assert.equal(after[kept[0]], before["/records/lapo.dat"]);
      assert.equal(after[ghost(6)], undefined, "the ghost of the slot the upload changed stays");
      assert.equal(after[ghost(1)], before[ghost(1)], "the ghost of an unchanged slot is gone");

      await page.selectOption("#download-which", kept[0].slice("/records/".length));
      const [download] = await Promise.all([page.waitForEvent("download"),
                                            page.click("#download")]);
      const saved = path.join(work, "kept.dat");
      await download.saveAs(saved);
      assert.equal(fs.readFileSync(saved).toString("base64"), before["/records/lapo.dat"]);
    });
  }));
