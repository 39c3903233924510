// The page on a phone in Debian's Chromium (a phone-sized viewport, touch on): a player
// registered through the name field with the touch controls, a race started, steered and
// changed gear, each screen the native runner's picture of the same keys; a held control
// repeating; the crash's buzz; the screen fitted beside the controls in portrait and landscape
// (screenshots to LAPO_WEB_SHOTS when set), asking for no zoom; where the controls show.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test touch_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  canvasRgb, closeAll, launch, nativePicture, pageDir, serve, waitFor, waitForChange,
  waitForPicture
} from "./page_driver.mjs";
import { kLandscape, kPortrait, launchPhone, layout, overlaps, tapKey } from "./phone_driver.mjs";
import { readPngRgb } from "./png.mjs";

// What the game took from the page's queue, in order.
const takenKeys = (page) => page.evaluate(() => window.lapoTaken.slice());

// Taps KEY on the pad and waits until the game has drawn what it does to the screen.
async function tapForChange(page, key, what) {
  const before = await canvasRgb(page);
  await tapKey(page, key);
  await waitForChange(page, before, what);
}

// Waits for two display frames of the page: the resize has been handled and laid out.
const afterLayout = (page) => page.evaluate(() => new Promise((done) => {
  requestAnimationFrame(() => requestAnimationFrame(done));
}));

test("a phone plays the game with the touch controls", { timeout: 240000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-touch-"));
  const server = await serve(pageDir);
  const { context, page, profile } = await launchPhone(kPortrait);
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const records = path.join(work, "records");
    const drive = nativePicture(
        records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:5\nkey:1\ndump:drive\nkey:q\n", "drive");
    const table = readPngRgb(fs.readFileSync(path.join(records, "table.png"))).rgb;

    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitForPicture(page, select, "the select screen");
    assert.equal(await page.evaluate(() => document.body.classList.contains("touch")), true,
                 "a touch screen shows the touch controls");
    await page.evaluate(() => {
      window.lapoTaken = [];
      window.lapoBuzzes = [];
      const next = lapoPage.nextEvent;
      lapoPage.nextEvent = () => {
        const event = next();
        if (event) window.lapoTaken.push(event.key);
        return event;
      };
      navigator.vibrate = (pattern) => { window.lapoBuzzes.push(pattern); return true; };
    });

    await t.test("the name field registers a player", async () => {
      assert.equal((await layout(page)).controls.some((c) => c.key === "typing"), false,
                   "the name field shows outside the name entry");
      await tapForChange(page, "0", "the registration screen");
      await tapKey(page, "5");
      await waitFor(page, () => document.body.classList.contains("naming"), "the name entry");
      const shown = await layout(page);
      const field = shown.controls.find((c) => c.key === "typing");
      assert.ok(field, "the name field is not shown");
      assert.ok(!overlaps(field, shown.screen), "the name field covers the screen");
      await page.locator("#typing").tap();
      await page.keyboard.type("BOBX");
      // A phone's keyboard may send Backspace as an edit of the field.
      await page.evaluate(() => document.getElementById("typing").dispatchEvent(new InputEvent(
          "beforeinput", { inputType: "deleteContentBackward", cancelable: true })));
      await page.keyboard.press("Enter");
      await waitForPicture(page, table, "the table after the registration");
      await waitFor(page, () => !document.body.classList.contains("naming"), "the field hidden");
    });

    await t.test("the pad chooses the player and the course", async () => {
      await tapForChange(page, "5", "the course select");
      await tapKey(page, "1");
      await waitForPicture(page, drive, "the drive screen");
    });

    await t.test("the race starts, steers and changes gear, and a crash buzzes", async () => {
      await page.evaluate(() => { window.lapoTaken.length = 0; });
      await tapKey(page, "s", "touch-gears");
      await waitFor(page, () => window.lapoTaken.includes("s"), "the race's start");
      for (const [key, group] of [["3", "touch-steering"], ["g", "touch-gears"],
                                  ["1", "touch-steering"], ["f", "touch-gears"]]) {
        const taken = (await takenKeys(page)).length;
        await tapKey(page, key, group);
        await waitFor(page, (count) => window.lapoTaken.length > count, `the key ${key}`, 30000,
                      taken);
      }
      await waitFor(page, () => window.lapoTaken.length >= 5, "the steering and the gears");
      assert.deepEqual(await takenKeys(page), ["s", "3", "g", "1", "f"]);
      assert.ok(!(await canvasRgb(page)).equals(drive), "the race does not show");
      await waitFor(page, () => lapoPage.tones > 0, "a crash's beep", 60000);
      assert.ok((await page.evaluate(() => window.lapoBuzzes.length)) >= 1, "no buzz");
    });

    await t.test("a held control repeats as a held key does", async () => {
      // The page's clock for the repeats is stood in for, so each wait is seen exactly.
      await page.evaluate(() => {
        window.lapoWaits = [];
        window.lapoCancelled = [];
        lapoTouch.schedule = (callback, millis) => window.lapoWaits.push({ callback, millis });
        lapoTouch.cancel = (handle) => window.lapoCancelled.push(handle);
        window.lapoTaken.length = 0;
      });
      const button = await page.locator('#touch-steering [data-key="3"]').boundingBox();
      const at = { x: button.x + button.width / 2, y: button.y + button.height / 2 };
      const touch = await context.newCDPSession(page);
      await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
      const waits = () => page.evaluate(() => window.lapoWaits.map((wait) => wait.millis));
      await waitFor(page, () => window.lapoWaits.length === 1, "the first repeat's wait");
      assert.deepEqual(await waits(), [500]);
      for (let repeat = 0; repeat < 3; ++repeat) {
        await page.evaluate(() => window.lapoWaits.at(-1).callback());
      }
      assert.deepEqual(await waits(), [500, 33, 33, 33]);
      await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await waitFor(page, () => window.lapoCancelled.length === 1, "the end of the hold");
      assert.deepEqual(await page.evaluate(() => window.lapoCancelled), [4]);
      await waitFor(page, () => window.lapoTaken.length >= 4, "the held key's presses");
      assert.deepEqual(await takenKeys(page), ["3", "3", "3", "3"]);
    });
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});

// Phones and tablets, each way up.
const kSizes = [
  { name: "phone portrait", ...kPortrait },
  { name: "phone landscape", ...kLandscape },
  { name: "small phone portrait", width: 320, height: 568 },
  { name: "small phone landscape", width: 568, height: 320 },
  { name: "tablet portrait", width: 768, height: 1024 },
  { name: "tablet landscape", width: 1366, height: 1024 },
];

test("the screen fits beside the controls", { timeout: 120000 }, async (t) => {
  const server = await serve(pageDir);
  const { context, page, profile } = await launchPhone(kPortrait);
  const shots = process.env.LAPO_WEB_SHOTS;
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitFor(page, () => lapoPage.figures.presents > 0, "the first picture");
    for (const size of kSizes) {
      await t.test(`${size.name}, ${size.width} x ${size.height}`, async () => {
        await page.setViewportSize({ width: size.width, height: size.height });
        await afterLayout(page);
        const shown = await layout(page);
        const { screen, stage } = shown;
        assert.deepEqual(shown.viewport, { width: size.width, height: size.height });
        // The largest whole scale, or with Fill (or below 1x) the largest size that fits.
        const filling = await page.isChecked("#fill");
        const fits = Math.min(stage.width / 640, stage.height / 400);
        const scale = fits >= 1 && !filling ? Math.floor(fits) : fits;
        assert.equal(screen.width, Math.floor(640 * scale), `${scale}x`);
        assert.equal(screen.height, Math.floor(400 * scale), `${scale}x`);
        assert.equal(shown.rendering === "auto", !Number.isInteger(scale),
                     `drawn ${shown.rendering} at ${scale}x`);
        assert.ok(screen.width >= size.width * 0.45, `the screen is small: ${screen.width}`);
        assert.ok(screen.left >= 0 && screen.top >= 0 && screen.right <= size.width &&
                  screen.bottom <= size.height, "the screen is cut off");
        assert.equal(shown.cornersShown, true, "something covers the screen's corners");
        const keys = shown.controls.map((control) => control.key).sort();
        assert.deepEqual(keys, ["0", "1", "1", "2", "3", "3", "4", "5", "6", "7", "8", "9",
                                "Backspace", "Enter", "d", "f", "g", "q", "s"]);
        for (const control of shown.controls) {
          assert.ok(!overlaps(control, screen), `the control ${control.key} covers the screen`);
          assert.ok(control.left >= 0 && control.right <= size.width && control.top >= 0 &&
                    control.bottom <= size.height, `the control ${control.key} is cut off`);
        }
        assert.equal(shown.scrolls, false, "the page scrolls");
        const shot = await page.screenshot();
        if (shots) {
          fs.mkdirSync(shots, { recursive: true });
          fs.writeFileSync(path.join(shots, `${size.name.replaceAll(" ", "-")}.png`), shot);
        }
      });
    }
    // Headless Chromium zooms on no synthetic pinch or double tap, so what is checked is what
    // the page asks of the browser: no zoom by the viewport, no panning or zooming by touch
    // anywhere over the game (a touch action is the narrowest of the element's and its
    // ancestors'), and a touch that moves taken by the page.
    await t.test("the page asks for no zoom and no scroll over the game", async () => {
      const asked = await page.evaluate(() => {
        const actions = [];
        for (let at = document.getElementById("screen"); at; at = at.parentElement) {
          actions.push(getComputedStyle(at).touchAction);
        }
        const move = new TouchEvent("touchmove", { bubbles: true, cancelable: true });
        document.getElementById("screen").dispatchEvent(move);
        return { viewport: document.querySelector('meta[name="viewport"]').content, actions,
                 moveTaken: move.defaultPrevented };
      });
      assert.match(asked.viewport, /user-scalable=no/);
      assert.match(asked.viewport, /maximum-scale=1(\D|$)/);
      assert.ok(asked.actions.includes("none"), `touch actions ${asked.actions}`);
      assert.equal(asked.moveTaken, true, "a touch that moves may scroll the page");
    });
  } finally {
    await closeAll({ context, server, profile });
  }
});

// q gives up the race: a small button away from the gears, sending its key only when held.
test("q is small, away from the gears, and needs a hold", { timeout: 120000 }, async (t) => {
  const server = await serve(pageDir);
  const { context, page, profile } = await launchPhone(kPortrait);
  try {
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitFor(page, () => lapoPage.figures.presents > 0, "the first picture");
    for (const size of [kPortrait, kLandscape]) {
      await t.test(`${size.width} x ${size.height}`, async () => {
        await page.setViewportSize(size);
        await afterLayout(page);
        const shown = await layout(page);
        const quit = shown.controls.find((control) => control.key === "q");
        assert.ok(quit, "no q shown");
        const gearKeys = ["s", "d", "f", "g"];
        const gears = shown.controls.filter((control) => gearKeys.includes(control.key));
        assert.equal(gears.length, 4);
        for (const gear of gears) {
          assert.ok(quit.width * quit.height * 4 <= gear.width * gear.height,
                    `q (${quit.width} x ${quit.height}) is not small beside ${gear.key} ` +
                    `(${gear.width} x ${gear.height})`);
          const apart = Math.max(gear.left - quit.right, quit.left - gear.right,
                                 gear.top - quit.bottom, quit.top - gear.bottom);
          assert.ok(apart >= 48, `q is ${apart} px from the gear ${gear.key}`);
        }
      });
    }
    await t.test("a tap sends nothing, a hold sends one q", async () => {
      await page.evaluate(() => {
        window.lapoWaits = [];
        window.lapoCancelled = [];
        lapoTouch.schedule = (callback, millis) => window.lapoWaits.push({ callback, millis });
        lapoTouch.cancel = (handle) => window.lapoCancelled.push(handle);
        window.lapoSent = [];
        const press = lapoPage.pressKey;
        lapoPage.pressKey = (key, code) => { window.lapoSent.push(key); press(key, code); };
      });
      await page.locator("#touch-quit").tap();
      await waitFor(page, () => window.lapoCancelled.length === 1, "the end of the tap");
      assert.deepEqual(await page.evaluate(() => window.lapoSent), [], "a tap sent q");
      const button = await page.locator("#touch-quit").boundingBox();
      const at = { x: button.x + button.width / 2, y: button.y + button.height / 2 };
      const touch = await context.newCDPSession(page);
      await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [at] });
      await waitFor(page, () => window.lapoWaits.length === 2, "the hold's wait");
      assert.ok((await page.evaluate(() => window.lapoWaits[1].millis)) >= 500, "a short hold");
      await page.evaluate(() => window.lapoWaits[1].callback());
      await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      assert.deepEqual(await page.evaluate(() => window.lapoSent), ["q"]);
      assert.equal(await page.evaluate(() => window.lapoWaits.length), 2, "the hold repeats");
    });
  } finally {
    await closeAll({ context, server, profile });
  }
});

// Where the controls show: [the browser, the page's address, shown]
const kShowing = [
  ["a desktop", desktop, "", false],
  ["a desktop asking for them", desktop, "?touch", true],
  ["a phone", phone, "", true],
];
async function desktop() { return launch(); }
async function phone() { return launchPhone(); }

test("the touch controls show on a touch screen or on request", { timeout: 120000 }, async (t) => {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const shown = (page) => page.evaluate(() => document.body.classList.contains("touch") &&
                                         document.getElementById("touch-keys").checked);
  try {
    for (const [name, browser, query, expected] of kShowing) {
      await t.test(name, async () => {
        const { context, profile } = await browser();
        try {
          const page = context.pages()[0] || (await context.newPage());
          await page.goto(url + query);
          assert.equal(await shown(page), expected);
          assert.equal(await page.locator('[data-key="s"]').isVisible(), expected);
          // The box under the screen turns them the other way, and the page remembers it.
          await page.locator("#touch-keys").click();
          assert.equal(await shown(page), !expected);
          await page.goto(url);
          assert.equal(await shown(page), !expected);
        } finally {
          await context.close();
          fs.rmSync(profile, { recursive: true, force: true });
        }
      });
    }
  } finally {
    server.close();
  }
});
