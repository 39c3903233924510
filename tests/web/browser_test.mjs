// The game's page in Debian's Chromium, headless: what it shows against the native runner's
// pictures, the name entry, the records kept over a reload, the beep, a hidden tab, the page's
// Content-Security-Policy, the end of the game, and the page's two figures (written to
// LAPO_WEB_FIGURES when set).
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test browser_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, figures, nativePicture, openPage, pageDir, pressForChange, register, setHidden,
  waitFor, waitForPicture
} from "./page_driver.mjs";

test("the page plays the game as the native runner does", { timeout: 240000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, "lapo.wasm")), `no page built in ${pageDir}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-web-"));
  const { server, url, context, profile, page, errors } = await openPage();
  const violations = [];  // of the page's Content-Security-Policy, over every load
  await page.exposeFunction("lapoViolation", (text) => violations.push(text));
  await page.addInitScript(() => {
    window.lapoViolations = [];
    document.addEventListener("securitypolicyviolation", (event) => {
      const text = `${event.violatedDirective} ${event.blockedURI}`;
      window.lapoViolations.push(text);
      window.lapoViolation(text);
    });
  });
  const measured = {};
  try {
    await t.test("the first select screen is the native picture", async () => {
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await page.goto(url);
      await waitForPicture(page, select, "the select screen");
      measured.firstFrameMillis = (await figures(page)).firstFrameMillis;
      assert.ok(measured.firstFrameMillis > 0);
    });

    const records = path.join(work, "records");
    await t.test("typing registers a player whose name shows in the table", async () => {
      const table = nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
      await register(page, "5", "BOB");
      await waitForPicture(page, table, "the table after the registration");
    });

    await t.test("after a reload the player is still listed", async () => {
      const select = nativePicture(records, "dump:select\nkey:q\n", "select");
      await page.reload();
      await waitForPicture(page, select, "the select screen after the reload");
    });

    await t.test("a crash beeps", async () => {
      for (const key of ["5", "1", "s"]) await pressForChange(page, key, `the key ${key}`);
      await waitFor(page, () => lapoPage.tones > 0, "a tone");
      assert.equal(await page.evaluate(() => lapoPage.audio.state), "running");
    });

    await t.test("the race goes on at real speed while the page is shown", async () => {
      const before = await figures(page);
      const started = await page.evaluate(() => performance.now());
      await page.waitForTimeout(5000);
      const after = await figures(page);
      const ended = await page.evaluate(() => performance.now());
      assert.ok(after.modelMicros > before.modelMicros, "the race went on");
      measured.busyShare = (after.busyMillis - before.busyMillis) / (ended - started);
      assert.ok(measured.busyShare > 0 && measured.busyShare < 1);
    });

    await t.test("a hidden tab stops the race clock", async () => {
      await setHidden(page, true);
      await page.waitForTimeout(300);
      const hidden = await figures(page);
      await page.waitForTimeout(1500);
      const stillHidden = await figures(page);
      assert.equal(stillHidden.modelMicros, hidden.modelMicros);
      assert.equal(stillHidden.presents, hidden.presents);
      await setHidden(page, false);
      await waitFor(page, (micros) => lapoPage.figures.modelMicros > micros, "the race going on",
                    30000, stillHidden.modelMicros);
    });

    await t.test("the page keeps to its Content-Security-Policy, which is in force", async () => {
      assert.deepEqual(violations, [], "the page broke its own policy");
      // An inline script, as an injected one would come, is refused and reported.
      const ran = await page.evaluate(() => {
        const script = document.createElement("script");
        script.textContent = "window.lapoInline = true;";
        document.body.append(script);
        return window.lapoInline === true;
      });
      assert.equal(ran, false, "an inline script ran");
      await waitFor(page, () => window.lapoViolations.length > 0, "the report of the violation");
      assert.deepEqual(await page.evaluate(() => window.lapoViolations),
                       ["script-src-elem inline"]);
    });

    await t.test("q on a menu ends the game and the page offers to start again", async () => {
      const select = nativePicture(records, "dump:select\nkey:q\n", "select");
      await page.keyboard.press("q");  // gives the race up: the title, then player select
      await waitForPicture(page, select, "the select screen after giving up", 60000);
      await page.keyboard.press("q");
      await waitFor(page, () => getComputedStyle(document.getElementById("ended")).display ===
                               "flex", "the page's end");
      assert.equal(await page.evaluate(() => lapoPage.endStatus), 0);
      await page.keyboard.press("Enter");
      await waitFor(page, () => lapoPage.figures.presents > 0 &&
                               getComputedStyle(document.getElementById("ended")).display ===
                               "none", "a new game");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
  if (process.env.LAPO_WEB_FIGURES) {
    fs.writeFileSync(process.env.LAPO_WEB_FIGURES, JSON.stringify(measured) + "\n");
  }
  console.log("page figures:", JSON.stringify(measured));
});
