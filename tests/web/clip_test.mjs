// A kept ghost's race on the page: "Save clip" hands over a GIF that Chromium's own decoder reads
// to the same first and last picture, and as many, as the native `lapo --clip` of the same
// ghost; "Watch" plays the race on the page to that same last picture, and the page then starts
// again on the game.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test clip_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { canvasRgb, closeAll, native, openPage, waitFor, waitForPicture } from "./page_driver.mjs";

const golden = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../data/golden");

// The GIF in `bytes` as Chromium's ImageDecoder reads it: how many frames, and the whole picture
// of the first and of the last, as RGB.
async function decodedEnds(page, bytes) {
  const ends = await page.evaluate(async (data) => {
    const decoder = new ImageDecoder({ data: new Uint8Array(data), type: "image/gif" });
    await decoder.tracks.ready;
    const count = decoder.tracks.selectedTrack.frameCount;
    const pictureOf = async (frameIndex) => {
      const { image } = await decoder.decode({ frameIndex });
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      image.close();
      const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = new Uint8Array((rgba.length / 4) * 3);
      for (let i = 0, j = 0; i < rgba.length; i += 4) {
        rgb[j++] = rgba[i];
        rgb[j++] = rgba[i + 1];
        rgb[j++] = rgba[i + 2];
      }
      let text = "";
      for (let i = 0; i < rgb.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
      }
      return { width: canvas.width, height: canvas.height, rgb: btoa(text) };
    };
    return { count, first: await pictureOf(0), last: await pictureOf(count - 1) };
  }, [...bytes]);
  for (const end of [ends.first, ends.last]) end.rgb = Buffer.from(end.rgb, "base64");
  return ends;
}

function differing(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  }
  return count;
}

test("a kept ghost's clip and its race watched on the page", { timeout: 300000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-clip-"));
  execFileSync(native, ["--headless", "--script", path.join(golden, "course1.script"),
                        "--dump-dir", "."], { cwd: work });
  const kept = path.join(work, "lapo.ghosts", "slot3-course1.ghost");
  const nativeClip = path.join(work, "native.gif");
  execFileSync(native, ["--clip", nativeClip, "--from-ghost", kept]);

  const { server, url, context, profile, page, errors } = await openPage();
  try {
    let nativeEnds;
    await t.test("Save clip hands over the native clip's pictures", async () => {
      await page.goto(url);
      await waitFor(page, () => typeof _lapo_ghost_clip === "function", "the game");
      await page.evaluate((bytes) => {
        FS.mkdirTree("/records/lapo.ghosts");
        FS.writeFile("/records/lapo.ghosts/slot3-course1.ghost", new Uint8Array(bytes));
        document.getElementById("ghosts").open = true;
      }, [...fs.readFileSync(kept)]);
      await waitFor(page, () => document.querySelectorAll("#ghost-list li").length === 1,
                    "the kept ghost listed");
      const downloaded = page.waitForEvent("download");
      await page.click("#ghost-list li button:has-text('Save clip')");
      const download = await downloaded;
      assert.equal(download.suggestedFilename(), "slot3-course1.gif");
      const saved = path.join(work, "page.gif");
      await download.saveAs(saved);
      assert.equal(await page.textContent("#ghost-told"), "The clip is saved as slot3-course1.gif.");

      nativeEnds = await decodedEnds(page, fs.readFileSync(nativeClip));
      const pageEnds = await decodedEnds(page, fs.readFileSync(saved));
      assert.ok(nativeEnds.count > 100, `${nativeEnds.count} frames`);
      assert.equal(pageEnds.count, nativeEnds.count);
      for (const end of ["first", "last"]) {
        assert.equal(pageEnds[end].width, 640);
        assert.equal(pageEnds[end].height, 400);
        assert.equal(differing(pageEnds[end].rgb, nativeEnds[end].rgb), 0, `the ${end} frame`);
      }
      assert.notEqual(differing(nativeEnds.first.rgb, nativeEnds.last.rgb), 0);
    });

    await t.test("Watch plays the race on the page to the clip's last picture", async () => {
      const loaded = page.waitForEvent("load");
      await page.click("#ghost-list li button:has-text('Watch')");
      await loaded;
      await waitFor(page, () => lapoPage.rivalLine !== undefined, "the page's line");
      assert.match(await page.evaluate(() => lapoPage.rivalLine), /^Watching the ghost: course 1,/);
      // The race runs at the game's pace: some 52 seconds.
      await waitForPicture(page, nativeEnds.last.rgb, "the race's end", 120000);
    });

    await t.test("after the race a key ends it and the page starts again on the game", async () => {
      await page.keyboard.press("x");
      await waitFor(page, () => document.getElementById("ended").style.display === "flex",
                    "the page's end");
      const loaded = page.waitForEvent("load");
      await page.click("#again");
      await loaded;
      assert.equal(await page.evaluate(() => location.hash), "");
      await waitFor(page, () => lapoPage.figures.presents > 0, "the game's first picture");
      assert.equal(differing(await canvasRgb(page), nativeEnds.last.rgb) > 0, true);
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
