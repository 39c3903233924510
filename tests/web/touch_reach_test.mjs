// What a finger and the console meet on the page, in Debian's Chromium, headless: every touch
// key a finger takes (the pad's digits, its Backspace and Enter, "hold q") is at least 44 CSS
// pixels each way; the screen shows no focus ring after taps; a driver's first race on a course
// tells the console nothing of a ghost it has not got; and a link with one character changed
// is refused as damaged, not as cut short.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test touch_reach_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, native, nativePicture, openPage, pageDir, pressForChange, serve, waitFor,
  waitForPicture
} from "./page_driver.mjs";
import { kLandscape, kPortrait, launchPhone, layout, tapKey } from "./phone_driver.mjs";

const golden = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../data/golden");
const kFinger = 44;
const kSizes = [kPortrait, kLandscape, { width: 320, height: 568 }, { width: 568, height: 320 }];
const kFingerKeys = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Backspace", "Enter"];

const afterLayout = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(done));
}));

test("a phone's keys are a finger wide and leave no ring", { timeout: 120000 }, async (t) => {
  const server = await serve(pageDir);
  const { context, page, profile } = await launchPhone(kPortrait);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitFor(page, () => lapoPage.figures.presents > 0, "the first picture");
    for (const size of kSizes) {
      await t.test(`${size.width} x ${size.height}`, async () => {
        await page.setViewportSize(size);
        await afterLayout(page);
        const pad = (await layout(page)).controls.filter((control) =>
          (kFingerKeys.includes(control.key) && control.top > 0) || control.key === "q");
        const narrow = pad.filter((control) => control.width < kFinger || control.height < kFinger)
                          .map((control) => `${control.key} ${control.width} x ${control.height}`);
        assert.ok(pad.length >= kFingerKeys.length + 1, `only ${pad.length} keys shown`);
        assert.deepEqual(narrow, [], "keys smaller than a finger");
      });
    }
    await t.test("the screen shows no focus ring after taps", async () => {
      await page.setViewportSize(kPortrait);
      // The page gives the screen the focus back itself once a control has done its part.
      await page.evaluate(() => document.getElementById("screen").focus());
      for (const key of ["5", "Backspace"]) await tapKey(page, key);
      await page.locator("#touch-steering [data-key='1']").tap();
      const shown = await page.evaluate(() => ({
        focused: document.activeElement.id,
        outline: getComputedStyle(document.getElementById("screen")).outlineStyle,
      }));
      assert.deepEqual(shown, { focused: "screen", outline: "none" });
    });
  } finally {
    await closeAll({ context, server, profile });
  }
});

// The link's text with one character changed: the one carrying the lowest bit of the packed
// byte at `packedAt`, whose bit is flipped.
function changedAt(link, packedAt) {
  const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  const text = link.slice("#ghost=".length);
  const bit = packedAt * 8 + 7;
  const at = Math.floor(bit / 6);
  const value = alphabet.indexOf(text[at]) ^ (1 << (5 - (bit % 6)));
  return "#ghost=" + text.slice(0, at) + alphabet[value] + text.slice(at + 1);
}

// Where the ghost's byte `wanted` lies in the link's packed bytes, where each run of zero bytes
// is a zero and the run's length.
function packedOffset(link, wanted) {
  const packed = Buffer.from(link.slice("#ghost=".length), "base64url");
  for (let at = 0, unpacked = 0; at < packed.length; ++at) {
    if (unpacked === wanted) return at;
    unpacked += packed[at] === 0 ? packed[++at] : 1;
  }
  throw new Error(`no byte ${wanted} in the link`);
}

test("the console and the rival's line say what is so", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-reach-"));
  execFileSync(native, ["--headless", "--script", path.join(golden, "course1.script"),
                        "--dump-dir", "."], { cwd: work });
  const kept = path.join(work, "lapo.ghosts", "slot3-course1.ghost");
  const good = JSON.parse(execFileSync(native, ["--check-ghost", "--json", kept]).toString())[0];
  const { server, url, context, profile, page, errors } = await openPage();
  const told = [];
  page.on("console", (message) => told.push(message.text()));
  try {
    await t.test("a first race on a course tells nothing of a missing ghost", async () => {
      const drive = nativePicture(path.join(work, "drive"), "key:1\nkey:1\ndump:drive\nkey:q\n",
                                  "drive");
      await page.goto(url);
      await waitForPicture(page, nativePicture(path.join(work, "select"), "dump:select\nkey:q\n",
                                               "select"), "the select screen");
      await page.focus("#screen");
      for (const key of ["1", "1"]) await pressForChange(page, key, `the key ${key}`);
      await waitForPicture(page, drive, "the drive screen");
      await pressForChange(page, "s", "the race's start");
      // Well into the race, past where its ghost was looked for.
      await waitFor(page, (until) => lapoPage.figures.presents > until, "the race's pictures",
                    30000, (await page.evaluate(() => lapoPage.figures.presents)) + 30);
      assert.deepEqual(told.filter((line) => /ghost/i.test(line)), []);
    });

    // [what was changed, the ghost's byte whose character is changed]
    const changes = [["the race's count of polls", 16], ["its check sum", null]];
    for (const [what, byte] of changes) {
      await t.test(`a link with ${what} changed is refused as damaged`, async () => {
        const packed = Buffer.from(good.link.slice("#ghost=".length), "base64url");
        const at = byte === null ? packed.length - 1 : packedOffset(good.link, byte);
        await page.goto("about:blank");
        await page.goto(url + changedAt(good.link, at));
        await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
        assert.match(await page.evaluate(() => lapoPage.rivalLine),
                     /^Rival refused: the link is damaged/);
      });
    }
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
