// What the page says is seen, in Debian's Chromium, headless, at 1280 x 800 where the bar folds
// over the screen: the rival's verdict unfolds it as a notice does, the open Ghosts panel stands
// clear of the bar's rows and says when it has no ghost yet, and F1's help lists the page's own
// keys, not the window's.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_bar_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { canvasRgb, closeAll, native, openPage, waitFor, waitForChange } from "./page_driver.mjs";

const golden = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../data/golden");
const kFolded = { width: 1280, height: 800 };

// The link of the ghost a native race on course 1 keeps.
function nativeLink(work) {
  execFileSync(native, ["--headless", "--script", path.join(golden, "course1.script"),
                        "--dump-dir", "."], { cwd: work });
  const kept = path.join(work, "lapo.ghosts", "slot3-course1.ghost");
  return JSON.parse(execFileSync(native, ["--check-ghost", "--json", kept]).toString())[0];
}

// Whether the element shows: laid out, inside the window, and neither it nor a parent see-through.
const seen = (page, selector) => page.evaluate((chosen) => {
  const element = document.querySelector(chosen);
  const box = element.getBoundingClientRect();
  if (box.width === 0 || box.height === 0 || box.top < 0 || box.bottom > innerHeight) return false;
  for (let at = element; at; at = at.parentElement) {
    const style = getComputedStyle(at);
    if (style.opacity === "0" || style.visibility === "hidden") return false;
  }
  return true;
}, selector);

test("the page's bar shows what it says", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-bar-"));
  const { server, url, context, profile, page, errors } = await openPage({ viewport: kFolded });
  try {
    const good = nativeLink(work);
    const verdicts = [
      ["a checked rival", good.link, `Rival: ALICE, course 1, ${good.total} sec, checked`],
      ["a refused rival", "#ghost=TEFQT", "Rival refused: the link is cut short"],
    ];
    for (const [name, link, line] of verdicts) {
      await t.test(`${name}'s verdict unfolds the folded bar`, async () => {
        await page.goto("about:blank");
        await page.goto(url + link);
        await waitFor(page, () => lapoPage.rivalLine !== undefined, "the rival's line");
        assert.equal(await page.evaluate(() => document.body.dataset.bar), "folded");
        await page.mouse.move(640, 10);  // the pointer away from the bar
        await page.focus("#screen");
        assert.equal(await page.textContent("#rival"), line);
        assert.equal(await seen(page, "#rival"), true, "the verdict is not seen");
      });
    }

    await t.test("the open Ghosts panel covers none of the bar and says it has none", async () => {
      await page.click("#ghosts-toggle");
      await waitFor(page, () => document.getElementById("ghost-list").textContent !== "",
                    "the ghosts' list");
      assert.match(await page.textContent("#ghost-list"), /^No ghosts yet/);
      assert.equal(await seen(page, "#ghosts-panel"), true, "the panel is not seen");
      const covered = await page.evaluate(() => {
        const panel = document.getElementById("ghosts-panel").getBoundingClientRect();
        const controls = [...document.querySelectorAll("#bar > *, #ghosts > summary")]
            .filter((element) => element.getClientRects().length > 0);
        return controls.filter((element) => {
          const box = element.getBoundingClientRect();
          return box.width > 0 && box.top < panel.bottom && box.bottom > panel.top &&
                 box.left < panel.right && box.right > panel.left &&
                 !element.contains(document.getElementById("ghosts-panel"));
        }).map((element) => element.id || element.tagName + " " + element.textContent.trim());
      });
      assert.deepEqual(covered, [], "the panel covers these");
      await page.click("#ghosts-toggle");
    });

    await t.test("F1's help lists the page's own keys", async () => {
      await page.focus("#screen");
      const before = await canvasRgb(page);
      await page.keyboard.press("F1");
      await waitForChange(page, before, "the help");
      const help = await page.evaluate(() => UTF8ToString(_lapo_help_text()));
      for (const window of ["F11", "--ghost", "--rival", "F3", "leave the window"]) {
        assert.ok(!help.includes(window), `the page's help offers ${window}:\n${help}`);
      }
      assert.match(help, /pause +Pause \(or leave the tab\)/);
      assert.match(help, /show the ghost +F2 or the ghost box/);
      assert.match(help, /change the keys +the Keys panel/);
      assert.match(help, /this help +F1/);
      await page.keyboard.press("x");
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
