// The game's screen in the window of a desktop browser, in Debian's Chromium: at the sizes of
// common laptops the screen takes more than 1x, the bar of controls folds or goes beside it so
// that 2x fits 1280 x 800, "Fill" takes the largest size that fits and is remembered, whole
// scales are counted in display pixels (every pixel of the game as wide as the next at a device
// pixel ratio of 1.25), and the bar's controls are never broken, cut or over the screen.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_fit_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, nativePicture, openPage, pageDir, serve, waitFor, waitForPicture
} from "./page_driver.mjs";
import { readPngRgb } from "./png.mjs";

// Where the screen and the bar's controls are, and whether any control's text runs over a line.
const shown = (page) => page.evaluate(() => {
  const box = (element) => {
    const rect = element.getBoundingClientRect();
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
             width: rect.width, height: rect.height };
  };
  const bar = document.getElementById("bar");
  const canvas = document.getElementById("screen");
  // The lines the element's text takes.
  const lines = (element) => {
    const tops = new Set();
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let text = walker.nextNode(); text; text = walker.nextNode()) {
      if (text.textContent.trim() === "") continue;
      const range = document.createRange();
      range.selectNodeContents(text);
      for (const rect of range.getClientRects()) tops.add(Math.round(rect.top));
    }
    return tops.size;
  };
  const controls = [...bar.children].filter((element) => element.getClientRects().length > 0 &&
                                                         element.textContent.trim() !== "");
  return {
    screen: box(canvas),
    stage: box(document.getElementById("stage")),
    rendering: getComputedStyle(canvas).imageRendering,
    place: lapoFit.place,
    bar: { ...box(bar), opacity: getComputedStyle(bar).opacity,
           overflows: bar.scrollWidth > bar.clientWidth || bar.scrollHeight > bar.clientHeight },
    controls: controls.map((element) => ({ name: element.id || element.textContent.trim(),
                                           lines: lines(element), help: element.tagName === "SPAN"
                                             && element.id === "", ...box(element) })),
    viewport: { width: innerWidth, height: innerHeight },
  };
});

const overlaps = (a, b) =>
  a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
                         a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;

async function setFill(page, filling) {
  await page.evaluate((value) => {
    const fill = document.getElementById("fill");
    if (fill.checked !== value) fill.click();
  }, filling);
  await page.evaluate(() => new Promise((done) => {
    requestAnimationFrame(() => requestAnimationFrame(done));
  }));
}

// [width, height, with Fill: the place of the bar, without: the whole scale]
const kWindows = [
  [1280, 800, "folded", 2],
  [1366, 768, "under", 1],
  [1024, 768, "under", 1],
  [1500, 800, "beside", 2],
];

test("the screen fills the window and the bar fits beside it", { timeout: 120000 }, async (t) => {
  const { server, url, context, profile, page } = await openPage();
  try {
    await page.goto(url);
    await waitFor(page, () => lapoPage.figures.presents > 0, "the first picture");
    for (const [width, height, place, whole] of kWindows) {
      for (const filling of [true, false]) {
        await t.test(`${width} x ${height}, ${filling ? "Fill" : "whole scales"}`, async () => {
          await page.setViewportSize({ width, height });
          await setFill(page, filling);
          const at = await shown(page);
          const window = { left: 0, top: 0, right: width, bottom: height };
          const { screen } = at;
          assert.ok(inside(screen, window), "the screen is cut off");
          if (filling) {
            assert.equal(at.place, place);
            assert.ok(screen.width > 640, `the screen is ${screen.width} wide, 1x or less`);
            const whole = screen.width % 640 === 0 && screen.height % 400 === 0;
            assert.equal(at.rendering === "auto", !whole, `drawn ${at.rendering}`);
            assert.ok(screen.width >= at.stage.width - 1 || screen.height >= at.stage.height - 1,
                      `${screen.width} x ${screen.height} leaves room in the stage`);
          } else {
            assert.equal(screen.width, 640 * whole);
            assert.equal(screen.height, 400 * whole);
            assert.notEqual(at.rendering, "auto", "the pixels are smoothed");
          }
          assert.equal(at.bar.overflows, false, "the bar overflows its box");
          assert.ok(at.controls.length >= 7, `${at.controls.length} controls shown`);
          for (const control of at.controls) {
            assert.ok(inside(control, at.bar) && inside(control, window),
                      `${control.name} is cut off`);
            if (!control.help) assert.equal(control.lines, 1, `${control.name} breaks`);
            if (at.place !== "folded") {
              assert.ok(!overlaps(control, screen), `${control.name} covers the screen`);
            }
          }
        });
      }
    }

    await t.test("the folded bar shows for a control with the focus", async () => {
      await page.setViewportSize({ width: 1280, height: 800 });
      await setFill(page, false);
      assert.equal((await shown(page)).place, "folded");
      assert.equal((await shown(page)).bar.opacity, "0");
      await page.focus("#download");
      assert.equal((await shown(page)).bar.opacity, "1");
      await page.focus("#screen");
      assert.equal((await shown(page)).bar.opacity, "0");
      await page.mouse.move(640, 790);
      assert.equal((await shown(page)).bar.opacity, "1", "the pointer does not show the bar");
    });

    await t.test("Fill is remembered", async () => {
      for (const filling of [false, true]) {
        await setFill(page, filling);
        await page.reload();
        await waitFor(page, () => lapoPage.figures.presents > 0, "the first picture");
        assert.equal(await page.isChecked("#fill"), filling);
      }
    });
  } finally {
    await closeAll({ context, server, profile });
  }
});

// A display of 1.25 device pixels to a CSS pixel: the whole scale is counted in device pixels,
// so the screen on the display is the game's picture with every pixel n x n.
test("whole scales are whole on the display", { timeout: 120000 }, async () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-fit-"));
  const server = await serve(pageDir);
  const ratio = 1.25;
  const { context, profile } = await launch({ viewport: { width: 1280, height: 800 },
                                              deviceScaleFactor: ratio });
  const page = context.pages()[0] || (await context.newPage());
  try {
    const select = nativePicture(work, "dump:select\nkey:q\n", "select");
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");
    await setFill(page, false);
    const { screen } = await shown(page);
    const scale = (screen.width * ratio) / 640;
    assert.equal(scale, 2, `${scale} display pixels a pixel`);
    for (const edge of [screen.left, screen.top, screen.height]) {
      assert.ok(Number.isInteger(edge * ratio), `${edge} is not on a display pixel`);
    }
    const shot = readPngRgb(await page.screenshot());
    assert.equal(shot.width, 1280 * ratio);
    const left = screen.left * ratio;
    const top = screen.top * ratio;
    let differing = 0;
    for (let y = 0; y < 400 * scale; ++y) {
      for (let x = 0; x < 640 * scale; ++x) {
        const at = ((top + y) * shot.width + left + x) * 3;
        const from = (Math.floor(y / scale) * 640 + Math.floor(x / scale)) * 3;
        if (shot.rgb[at] !== select[from] || shot.rgb[at + 1] !== select[from + 1] ||
            shot.rgb[at + 2] !== select[from + 2]) {
          ++differing;
        }
      }
    }
    assert.equal(differing, 0, "display pixels differ from the picture at 2x");
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
