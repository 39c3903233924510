// The game on a thread of its own, in Debian's Chromium: the page is cross-origin isolated when
// scripts/web.sh's server (scripts/web_serve.py) serves it, at once; a host that sends no such
// headers gets them from the page's service worker, after one reload; a browser that gives the
// page no service worker is told plainly that the game cannot run there; and a key typed while
// the game's thread sleeps wakes it.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_thread_test.mjs
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import {
  closeAll, launch, nativePicture, openPage, pageDir, waitFor, waitForPicture,
} from "./page_driver.mjs";

const script =
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/web_serve.py");

// scripts/web_serve.py on a free port: the process and the page's address once it names it.
function startServer() {
  const child = spawn("python3", [script, "0", pageDir], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let said = "";
    const timer = setTimeout(() => reject(new Error(`no address within 10 s: "${said}"`)), 10000);
    child.stdout.on("data", (chunk) => {
      said += chunk;
      const address = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (address) {
        clearTimeout(timer);
        resolve({ child, url: address[0] });
      }
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code}): "${said}"`)));
  });
}

// A host that sends the page's files with no headers of isolation.
function serveUnisolated(root) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                  ".css": "text/css", ".png": "image/png" };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://127.0.0.1").pathname;
    const file = path.join(root, name === "/" ? "index.html" : path.normalize(name));
    fs.readFile(file, (error, bytes) => {
      if (!file.startsWith(root + path.sep) || error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "text/plain" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => resolve(server));
  });
}

// Each load of the page, in the tab's session: whether it was isolated, and what its loading
// line said once the page's scripts had run.
function noteLoads() {
  document.addEventListener("DOMContentLoaded", () => {
    const loads = JSON.parse(sessionStorage.getItem("lapo-test-loads") || "[]");
    const loading = document.getElementById("loading");
    loads.push({ isolated: self.crossOriginIsolated, said: loading ? loading.textContent : "" });
    sessionStorage.setItem("lapo-test-loads", JSON.stringify(loads));
  });
}
const loads = (page) =>
  page.evaluate(() => JSON.parse(sessionStorage.getItem("lapo-test-loads") || "[]"));

const firstFrame = (page) =>
  waitFor(page, () => lapoPage.figures.firstFrameMillis !== null, "the game's first frame");

test("the page's own server isolates it at once", { timeout: 120000 }, async () => {
  const { child, url } = await startServer();
  const { context, profile } = await launch();
  try {
    await context.addInitScript(noteLoads);
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(url);
    await firstFrame(page);
    await waitFor(page, () => sessionStorage.getItem("lapo-test-loads") !== null, "the load");
    assert.equal(await page.evaluate(() => self.crossOriginIsolated), true);
    assert.deepEqual((await loads(page)).map((load) => load.isolated), [true],
                     "the page was loaded more than once");
    assert.deepEqual(errors, []);
  } finally {
    child.kill();
    await closeAll({ context, profile });
  }
});

test("a host that sends no isolation gets it from the service worker, after one reload",
     { timeout: 120000 }, async () => {
  const server = await serveUnisolated(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, profile } = await launch();
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await context.addInitScript(noteLoads);
    await page.goto(url);
    await firstFrame(page);
    assert.equal(await page.evaluate(() => self.crossOriginIsolated), true);
    assert.notEqual(await page.evaluate(() => navigator.serviceWorker.controller), null);
    const seen = await loads(page);
    assert.deepEqual(seen.map((load) => load.isolated), [false, true],
                     `the loads: ${JSON.stringify(seen)}`);
    assert.match(seen[0].said, /Reloading once to run the game in its own thread/);
    // Once the worker serves the page, a reload is isolated at once.
    await page.reload();
    await firstFrame(page);
    assert.deepEqual((await loads(page)).map((load) => load.isolated), [false, true, true]);
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile });
  }
});

test("a browser that gives the page no service worker says it cannot run the game there",
     { timeout: 120000 }, async () => {
  const server = await serveUnisolated(pageDir);
  const { context, profile } = await launch({ serviceWorkers: "block" });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await waitFor(page, () => /This browser cannot run LAPO here/.test(
        document.getElementById("loading").textContent), "the page saying why");
    assert.match(await page.textContent("#loading"), /isolated from other sites/);
    assert.equal(await page.evaluate(() => lapoPage.figures.presents), 0);
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile });
  }
});

test("a key typed while the game's thread waits wakes it", { timeout: 120000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-thread-"));
  const { server, url, context, profile, page, errors } = await openPage();
  try {
    const select = nativePicture(path.join(work, "select"), "dump:select\nkey:q\n", "select");
    await page.goto(url);
    await waitForPicture(page, select, "the select screen");
    await page.focus("#screen");
    // The name entry: the game waits for the next key there, a long wait each time.
    await page.keyboard.press("0");
    await page.keyboard.press("5");
    await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
    const kLetters = "ABCDEFGH";
    const taken = [];
    for (const letter of kLetters) {
      // Long enough that the game is back in its wait, and well past a frame of the page.
      await page.waitForTimeout(150);
      const before = await page.evaluate(() => ({ ...lapoPage.figures }));
      await page.keyboard.type(letter);
      await waitFor(page, (count) => lapoPage.figures.presents > count,
                    `the letter ${letter} shown`, 10000, before.presents);
      const after = await page.evaluate(() => ({ ...lapoPage.figures }));
      assert.ok(after.wakes > before.wakes, `the letter ${letter} ended no wait of the game`);
      taken.push(after.lastEventMillis);
    }
    taken.sort((a, b) => a - b);
    const median = taken[taken.length >> 1];
    t.diagnostic(`from the key to the game taking it: median ${median.toFixed(1)} ms, ` +
                 `at most ${taken[taken.length - 1].toFixed(1)} ms`);
    // Within a display frame or so, however busy the machine is with other browsers.
    assert.ok(median < 25, `the game took a key ${median} ms after it came (median)`);
    await page.keyboard.press("Enter");
    await waitFor(page, () => document.activeElement.id !== "typing", "the name entry's end");
    assert.deepEqual(errors, []);
  } finally {
    await closeAll({ context, server, profile, work });
  }
});
