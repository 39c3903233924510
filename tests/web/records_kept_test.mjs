// What the browser keeps of the records, in Debian's Chromium: where it refuses the store or the
// lock (site data blocked in the profile, no IndexedDB, no Web Locks, a SecurityError from
// either, no room at all) the game still starts and plays, keeps nothing and says so once,
// and "Download lapo.dat" still gives what was played; elsewhere the bar says how long the
// records last (for good, until the browser clears them, only for this window), and the page
// asks to keep them for good only where the browser grants it without asking the player.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test records_kept_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { chromium } from "playwright-core";
import {
  closeAll, nativePicture, pageDir, register, serve, waitFor, waitForPicture
} from "./page_driver.mjs";

const kArgs = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync"];
const kRefused = /^This browser keeps nothing here \(.+\): the records go when the page closes/;

// A browser on a profile of its own (`preferences` written into it first), or a private window
// (`private`); `init` runs in the page before its own scripts.
async function openBrowser({ preferences = null, private: windowOnly = false, init = null } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-kept-"));
  const options = { executablePath: "/usr/bin/chromium", headless: true,
                    chromiumSandbox: process.getuid() !== 0, args: kArgs };
  let browser = null;
  let context;
  if (windowOnly) {
    browser = await chromium.launch(options);
    context = await browser.newContext({ acceptDownloads: true });
  } else {
    if (preferences) {
      fs.mkdirSync(path.join(profile, "Default"), { recursive: true });
      fs.writeFileSync(path.join(profile, "Default", "Preferences"), JSON.stringify(preferences));
    }
    context = await chromium.launchPersistentContext(profile,
                                                     { ...options, acceptDownloads: true });
  }
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  // Every text the notice was given, and each call of persist().
  await page.addInitScript(() => {
    window.lapoSeen = { notices: [], persists: 0 };
    const persist = StorageManager.prototype.persist;
    StorageManager.prototype.persist = function () {
      ++window.lapoSeen.persists;
      return persist.call(this);
    };
    let last = "";
    new MutationObserver(() => {
      const notice = document.getElementById("notice");
      const text = notice ? notice.textContent : "";
      if (text !== last && text !== "") window.lapoSeen.notices.push(text);
      last = text;
    }).observe(document, { childList: true, characterData: true, subtree: true });
  });
  if (init) await page.addInitScript(init);
  return { browser, context, profile, page, errors };
}

const keptLine = (page) => page.textContent("#bar .kept");

// Each way the browser refuses: how, and whether records are still kept (the lock alone
// refused: each write is merged into the store, as in a browser with no Web Locks).
const kRefusals = [
  ["site data blocked in the profile",
   { preferences: { profile: { default_content_setting_values: { cookies: 2 } } } }, false],
  ["no IndexedDB",
   { init: () => Object.defineProperty(window, "indexedDB", { get: () => undefined }) }, false],
  ["IndexedDB refused with a SecurityError", { init: () => {
    IDBFactory.prototype.open = () => { throw new DOMException("refused", "SecurityError"); };
  } }, false],
  ["neither IndexedDB nor Web Locks", { init: () => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
    Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
  } }, false],
  ["a quota of zero", { init: () => {
    StorageManager.prototype.estimate = () => Promise.resolve({ quota: 0, usage: 0 });
  } }, false],
  ["no Web Locks",
   { init: () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined }) },
   true],
  ["Web Locks refused with a SecurityError", { init: () => {
    LockManager.prototype.request = () =>
      Promise.reject(new DOMException("The request was denied.", "SecurityError"));
  } }, true],
];

test("a browser that refuses the store or the lock still plays, and says what it keeps",
  { timeout: 300000 }, async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-kept-work-"));
    const server = await serve(pageDir);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const records = path.join(work, "records");
    const fresh = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const table = nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const listed = nativePicture(records, "dump:select\nkey:q\n", "select");
    const played = fs.readFileSync(path.join(records, "lapo.dat"));
    try {
      for (const [how, options, keeps] of kRefusals) {
        await t.test(how, async () => {
          const opened = await openBrowser(options);
          const { page, errors } = opened;
          try {
            await page.goto(url);
            await waitForPicture(page, fresh, "the select screen");
            await register(page, "5", "BOB");
            await waitForPicture(page, table, "the table after the registration");
            await waitFor(page, () => lapoKept.state !== null, "what the browser keeps");
            const seen = await page.evaluate(() => window.lapoSeen);
            const refusals = seen.notices.filter((text) => kRefused.test(text));
            assert.equal(await page.evaluate(() =>
              getComputedStyle(document.getElementById("elsewhere")).display), "none");
            if (keeps) {
              assert.deepEqual(refusals, [], "the page said it keeps nothing");
              assert.equal(await keptLine(page),
                           "Records kept until the browser clears site data.");
              await page.reload();
              await waitForPicture(page, listed, "the player after a reload");
            } else {
              assert.equal(refusals.length, 1, `told: ${JSON.stringify(seen.notices)}`);
              assert.equal(await keptLine(page), "Records not kept.");
              const [download] = await Promise.all([page.waitForEvent("download"),
                                                    page.click("#download")]);
              const saved = path.join(work, "downloaded.dat");
              await download.saveAs(saved);
              assert.ok(fs.readFileSync(saved).equals(played),
                        "the download is not the records just played");
              await page.reload();
              await waitForPicture(page, fresh, "the select screen with no player after a reload");
            }
            assert.deepEqual(errors, []);
          } finally {
            await closeAll(opened);
            if (opened.browser) await opened.browser.close();
          }
        });
      }
    } finally {
      await closeAll({ server, work });
    }
  });

// How long the records are kept where the store is given: the browser's own word (Chromium
// tells no private window by its store; one that gives a store of memory does).
const kLasting = [
  ["a profile on the disk", {}, null, "Records kept until the browser clears site data.", 0],
  ["a page the browser keeps for good", {},
   async (context, url) => {
     const cdp = await context.newCDPSession(context.pages()[0]);
     await cdp.send("Browser.grantPermissions",
                    { permissions: ["durableStorage"], origin: new URL(url).origin });
   }, "Records kept for good.", 0],
  ["an installed page", { init: () => {
    const matchMedia = window.matchMedia;
    window.matchMedia = (query) => (query === "(display-mode: standalone)"
      ? { matches: true, media: query } : matchMedia.call(window, query));
  } }, null, "Records kept until the browser clears site data.", 1],
  ["a private window", { private: true }, null,
   "Records kept until the browser clears site data.", 0],
  ["a private window whose store is of memory", { private: true, init: () => {
    StorageManager.prototype.estimate = () =>
      Promise.resolve({ quota: 50 * 1024 * 1024, usage: 0 });
  } }, null, "Records kept only while this window is open.", 0],
];

test("the bar says how long the records are kept", { timeout: 240000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-kept-work-"));
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const records = path.join(work, "records");
  const fresh = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
  nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
  const listed = nativePicture(records, "dump:select\nkey:q\n", "select");
  try {
    for (const [where, options, grant, line, persists] of kLasting) {
      await t.test(where, async () => {
        const opened = await openBrowser(options);
        const { page, context, errors } = opened;
        try {
          if (grant) await grant(context, url);
          await page.goto(url);
          await waitForPicture(page, fresh, "the select screen");
          await waitFor(page, () => lapoKept.state !== null, "what the browser keeps");
          assert.equal(await keptLine(page), line);
          const seen = await page.evaluate(() => window.lapoSeen);
          assert.equal(seen.persists, persists, "the times the page asked to keep its data");
          assert.deepEqual(seen.notices, [], "a notice for records that are kept");
          assert.equal(await page.evaluate(() => navigator.storage.persisted()),
                       line === "Records kept for good.");
          await register(page, "5", "BOB");
          await page.reload();
          await waitForPicture(page, listed, "the player after a reload");
          assert.deepEqual(errors, []);
        } finally {
          await closeAll(opened);
          if (opened.browser) await opened.browser.close();
        }
      });
    }
  } finally {
    await closeAll({ server, work });
  }
});
