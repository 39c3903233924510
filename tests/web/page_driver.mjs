// Driving the game's page in Debian's Chromium: a server for the built page on 127.0.0.1, a
// headless Chromium on a fresh profile, the native runner's pictures, and the canvas.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";
import { readPngRgb } from "./png.mjs";

// The native runner and the built page: from the environment, or where the builds put them.
const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
export const native = path.resolve(process.env.LAPO_NATIVE || path.join(sourceRoot, "build/lapo"));
export const pageDir =
  path.resolve(process.env.LAPO_PAGE_DIR || path.join(sourceRoot, "build-web/page"));
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".css": "text/css", ".png": "image/png",
                 ".webmanifest": "application/manifest+json" };

export function serve(root) {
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

// `options` adds to the browser context's (a viewport, a device pixel ratio...).
export async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    ...options,
    executablePath: "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // Chromium's sandbox does not run as root
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  return { context, profile };
}

// Serves the built page and opens a fresh browser on it (`options` as for launch): the server,
// the page's address, the browser, its profile folder, its first tab, and the errors the page
// throws.
export async function openPage(options = {}) {
  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, profile } = await launch(options);
  const page = context.pages()[0] || (await context.newPage());
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return { server, url, context, profile, page, errors };
}

// Closes what a test opened: the browser, the server, and the scratch folders (each may be
// missing).
export async function closeAll({ context, server, profile, work }) {
  if (context) await context.close();
  if (server) server.close();
  for (const folder of [profile, work]) {
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  }
}

// The native runner's picture at the script's dump NAME, run in DIR (where lapo.dat lives).
export function nativePicture(dir, script, name) {
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, "input.script"), script);
  execFileSync(native, ["--headless", "--script", "input.script", "--dump-dir", "."],
               { cwd: dir });
  return readPngRgb(fs.readFileSync(path.join(dir, name + ".png"))).rgb;
}

// The native check of each file, as `lapo --check-ghost --json` gives it.
export function nativeChecks(files) {
  let out;
  try {
    out = execFileSync(native, ["--check-ghost", "--json", ...files]);
  } catch (failed) {
    out = failed.stdout;  // a file that does not check gives status 1
  }
  return JSON.parse(out.toString());
}

export async function canvasRgb(page) {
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

export async function waitFor(page, predicate, what, millis = 30000, arg = null) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: millis, polling: 100 });
  } catch (error) {
    assert.fail(`${what}: not within ${millis} ms`);
  }
}

// How many pictures the page has put on its canvas so far.
const presents = (page) => page.evaluate(() => lapoPage.figures.presents);

// Looks at the canvas after every picture the page puts up until `seen` says it shows what is
// waited for; false when no such picture came within `millis`.
async function watchCanvas(page, seen, millis) {
  const until = Date.now() + millis;
  for (;;) {
    const before = await presents(page);
    if (seen(await canvasRgb(page))) return true;
    const left = until - Date.now();
    if (left <= 0) return false;
    try {
      await page.waitForFunction((count) => lapoPage.figures.presents > count, before,
                                 { timeout: left });
    } catch (error) {
      return seen(await canvasRgb(page));
    }
  }
}

// Waits until the canvas shows exactly `expected`; fails with how far off it was.
export async function waitForPicture(page, expected, what, millis = 30000) {
  if (await watchCanvas(page, (shown) => shown.equals(expected), millis)) return;
  const shown = await canvasRgb(page);
  assert.fail(`${what}: ${differingPixels(shown, expected)} pixels differ from the native picture`);
}

// Waits until the canvas shows anything but `before`.
export async function waitForChange(page, before, what, millis = 30000) {
  if (!(await watchCanvas(page, (shown) => !shown.equals(before), millis))) {
    assert.fail(`${what}: the picture did not change within ${millis} ms`);
  }
}

// Presses KEY and waits until the game has drawn what it does to the screen.
export async function pressForChange(page, key, what) {
  const before = await canvasRgb(page);
  await page.keyboard.press(key);
  await waitForChange(page, before, what);
}

// Registers NAME in SLOT from the keyboard: "0", the slot, then the name typed into the page's
// text field once the name entry has taken the focus.
export async function register(page, slot, name) {
  await pressForChange(page, "0", "the registration screen");
  await page.keyboard.press(slot);
  await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
  await page.keyboard.type(name);
  await page.keyboard.press("Enter");
  // Until the game polls again, keys would still go to the text field.
  await waitFor(page, () => document.activeElement.id !== "typing", "the name entry's end");
}

export const figures = (page) => page.evaluate(() => ({ ...lapoPage.figures }));

export async function setHidden(page, hidden) {
  await page.evaluate((value) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
    Object.defineProperty(document, "visibilityState", {
      configurable: true, get: () => (value ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

// The browser's store of the page's origin as { path: base64 of the file }, folders left out.
export const storeFiles = (page) => page.evaluate(() => new Promise((resolve, reject) => {
  const opening = indexedDB.open("/records");
  opening.onerror = () => reject(opening.error);
  opening.onsuccess = () => {
    const database = opening.result;
    if (!database.objectStoreNames.contains("FILE_DATA")) {
      database.close();
      resolve({});
      return;
    }
    // A write: it waits for every write the page started before it.
    const files = database.transaction(["FILE_DATA"], "readwrite").objectStore("FILE_DATA");
    const keys = files.getAllKeys();
    const values = files.getAll();
    values.onsuccess = () => {
      const found = {};
      keys.result.forEach((key, at) => {
        const contents = values.result[at].contents;
        if (!(contents instanceof Uint8Array)) return;
        let text = "";
        for (const byte of contents) text += String.fromCharCode(byte);
        found[key] = btoa(text);
      });
      database.close();
      resolve(found);
    };
    values.onerror = () => reject(values.error);
  };
}));

// Puts { path: Buffer } into the browser's store as the page keeps its files.
export const putStoreFiles = (page, files) => page.evaluate((encoded) => new Promise(
  (resolve, reject) => {
    const opening = indexedDB.open("/records");
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const database = opening.result;
      const transaction = database.transaction(["FILE_DATA"], "readwrite");
      for (const [path, base64] of Object.entries(encoded)) {
        const contents = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        transaction.objectStore("FILE_DATA")
            .put({ timestamp: new Date(), mode: 0o100644, contents }, path);
      }
      transaction.oncomplete = () => { database.close(); resolve(); };
      transaction.onerror = () => reject(transaction.error);
    };
  }), Object.fromEntries(Object.entries(files).map(([key, bytes]) => [key, bytes.toString("base64")])));
