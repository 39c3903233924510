// The records on the page in Debian's Chromium: a full quota on a write leaves the records
// as the store held them, and a browser that keeps nothing stops the game with the file
// fault's message, as on the desktop (both end the game on an error the page shows); and
// lapo.dat goes up to the page and down again as the desktop game writes it.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test store_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  launch, nativePicture, pageDir, register, serve, waitFor, waitForPicture,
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
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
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

test("a browser that keeps nothing stops the game with the file fault", { timeout: 60000 },
  (t) => openPage(t, async (page, url, work, said) => {
    await page.addInitScript(() => {
      Object.defineProperty(window, "indexedDB", { get: () => undefined });
    });
    await page.goto(url);
    await endedOnError(page);
    assert.equal(await page.evaluate(() => lapoPage.storeReady), false);
    assert.ok(said.some((text) => text.includes("lapo.dat: cannot open the records file")),
              `no file fault among: ${said.join(" | ")}`);
  }));

// The records move between the desktop and the page as they are: a file of the native game
// uploaded shows its players, and what the page downloads is byte for byte what the native
// game writes for the same registrations.
test("lapo.dat goes up to the page and comes down the same", { timeout: 120000 }, (t) =>
  openPage(t, async (page, url, work) => {
    const desktop = path.join(work, "desktop");
    nativePicture(desktop, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const uploaded = path.join(work, "uploaded.dat");
    fs.copyFileSync(path.join(desktop, "lapo.dat"), uploaded);
    const listed = nativePicture(desktop, "dump:select\nkey:q\n", "select");
    const both = nativePicture(desktop, "key:0\nkey:6\nline:CAROL\ndump:table\nkey:q\n", "table");

    await page.goto(url);
    await waitFor(page, () => lapoPage.storeReady, "the store");
    await Promise.all([page.waitForEvent("load"), page.setInputFiles("#upload", uploaded)]);
    await waitForPicture(page, listed, "the select screen of the uploaded records");
    await register(page, "6", "CAROL");
    await waitForPicture(page, both, "the table after registering on the uploaded records");

    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    const saved = path.join(work, "downloaded.dat");
    await download.saveAs(saved);
    assert.ok(fs.readFileSync(saved).equals(fs.readFileSync(path.join(desktop, "lapo.dat"))),
              "the downloaded lapo.dat differs from the desktop game's");
  }));
