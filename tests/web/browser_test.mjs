// The game's page in Debian's Chromium, headless: what it shows against the native runner's
// pictures, the name entry, the records kept over a reload, the beep, a hidden tab, the end of
// the game, and the page's two figures (written to LAPO_WEB_FIGURES when set).
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test browser_test.mjs
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { chromium } from "playwright-core";
import { readPngRgb } from "./png.mjs";

const native = path.resolve(process.env.LAPO_NATIVE || "../../build/lapo");
const pageDir = path.resolve(process.env.LAPO_PAGE_DIR || "../../build-web/page");
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

function serve(root) {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname;
    const file = path.join(root, name === "/" ? "index.html" : path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "text/plain" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // Chromium's sandbox does not run as root
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  return { context, profile };
}

// The native runner's picture at the script's dump NAME, run in DIR (where lapo.dat lives).
function nativePicture(dir, script, name) {
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "input.script"), script);
  execFileSync(native, ["--headless", "--script", "input.script", "--dump-dir", "."],
               { cwd: dir });
  return readPngRgb(fs.readFileSync(path.join(dir, name + ".png"))).rgb;
}

async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const rgba = canvas.getContext("2d").getImageData(0, 0, 640, 400).data;
    const rgb = new Uint8Array(640 * 400 * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4) {
      rgb[j++] = rgba[i];
      rgb[j++] = rgba[i + 1];
      rgb[j++] = rgba[i + 2];
    }
    let text = "";
    for (let i = 0; i < rgb.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

function differingPixels(a, b) {
  let count = 0;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
  }
  return count;
}

// Waits until the canvas shows exactly `expected`; fails with how far off it was.
async function waitForPicture(page, expected, what, millis = 30000) {
  const until = Date.now() + millis;
  let shown;
  do {
    shown = await canvasRgb(page);
    if (shown.equals(expected)) return;
    await page.waitForTimeout(100);
  } while (Date.now() < until);
  assert.fail(`${what}: ${differingPixels(shown, expected)} pixels differ from the native picture`);
}

async function waitFor(page, predicate, what, millis = 30000) {
  try {
    await page.waitForFunction(predicate, null, { timeout: millis, polling: 100 });
  } catch (error) {
    assert.fail(`${what}: not within ${millis} ms`);
  }
}

const figures = (page) => page.evaluate(() => ({ ...lapoPage.figures }));

async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", {
      configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

test("the page plays the game as the native runner does", { timeout: 240000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(pageDir, "lapo.wasm")), `no page built in ${pageDir}`);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-web-"));
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, profile } = await launch();
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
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
      await page.keyboard.press("0");
      await page.waitForTimeout(300);
      await page.keyboard.press("5");
      await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
      await page.keyboard.type("BOB");
      await page.keyboard.press("Enter");
      await waitForPicture(page, table, "the table after the registration");
    });

    await t.test("after a reload the player is still listed", async () => {
      const select = nativePicture(records, "dump:select\nkey:q\n", "select");
      await page.reload();
      await waitForPicture(page, select, "the select screen after the reload");
    });

    await t.test("a crash beeps", async () => {
      for (const key of ["5", "1", "s"]) {
        await page.keyboard.press(key);
        await page.waitForTimeout(300);
      }
      await waitFor(page, () => lapoPage.tones > 0, "a tone");
      assert.equal(await page.evaluate(() => lapoPage.audio.state), "running");
    });

    await t.test("the race at real speed keeps the main thread mostly idle", async () => {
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
      await page.waitForTimeout(500);
      assert.ok((await figures(page)).modelMicros > stillHidden.modelMicros, "the race goes on");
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
    await context.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (process.env.LAPO_WEB_FIGURES) {
    fs.writeFileSync(process.env.LAPO_WEB_FIGURES, JSON.stringify(measured) + "\n");
  }
  console.log("page figures:", JSON.stringify(measured));
});
