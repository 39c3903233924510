// What the page knows of the game before the game reads a thing, taken from the game itself: a
// ghost file one byte longer than the game takes is refused by its size on the page as the game
// refuses it, one as long as the game takes goes on to the game's own check; and the page's beep
// plays at the beep's one level.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_facts_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, nativeChecks, nativePicture, openPage, pressForChange, register, waitFor, waitForPicture
} from "./page_driver.mjs";

// Gives a ghost file to "Race a ghost file" and waits for what the panel tells of it.
async function raceFile(page, file) {
  await page.evaluate(() => { document.getElementById("ghost-told").textContent = ""; });
  await page.setInputFiles("#race-ghost", file);
  await waitFor(page, () => document.getElementById("ghost-told").textContent !== "",
                "the panel's word on the file");
  return page.textContent("#ghost-told");
}

test("the page's facts of the game are the game's", { timeout: 240000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-page-facts-"));
  const { server, url, context, profile, page, errors } = await openPage();
  // Every gain the page's audio makes, to read the beep's level off it.
  await page.addInitScript(() => {
    window.lapoGains = [];
    const make = AudioContext.prototype.createGain;
    AudioContext.prototype.createGain = function () {
      const gain = make.call(this);
      window.lapoGains.push(gain);
      return gain;
    };
  });
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    await page.goto(url);
    await waitForPicture(page, select, "the select screen");

    await t.test("a crash beeps at the beep's level", async () => {
      await register(page, "5", "BOB");
      for (const key of ["5", "1", "s"]) await pressForChange(page, key, `the key ${key}`);
      await waitFor(page, () => lapoPage.tones > 0, "a tone");
      const { gains, level } = await page.evaluate(() => ({
        gains: window.lapoGains.map((gain) => gain.gain.value), level: lapoFacts.beepLevel }));
      assert.equal(typeof level, "number");
      assert.ok(level > 0 && level <= 1, `the level ${level}`);
      assert.ok(gains.length > 0, "no gain made for the tone");
      for (const gain of gains) assert.equal(gain, Math.fround(level));
    });

    await t.test("a ghost file is too long on the page where it is too long for the game",
                 async () => {
      const largest = await page.evaluate(() => lapoFacts.largestGhostFile);
      assert.equal(typeof largest, "number");
      const longest = path.join(work, "longest.ghost");
      const over = path.join(work, "over.ghost");
      fs.writeFileSync(longest, Buffer.alloc(largest));
      fs.writeFileSync(over, Buffer.alloc(largest + 1));
      const [atLimit, beyond] = nativeChecks([longest, over]);
      assert.equal(beyond.why, "too long");
      assert.notEqual(atLimit.why, "too long");
      assert.equal(await raceFile(page, over), `That is no ghost file: it is ${largest + 1} bytes.`);
      // Within the limit the page hands the file to the game: the page starts again on its link,
      // and the game's own check refuses it as the native one does.
      const loaded = page.waitForEvent("load");
      await page.setInputFiles("#race-ghost", longest);
      await loaded;
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the page's line on its rival");
      assert.match(await page.evaluate(() => lapoPage.rivalLine),
                   new RegExp(`^Rival refused: .*\\(${atLimit.why}\\)$`));
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
