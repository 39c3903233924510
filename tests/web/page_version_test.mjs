// One version of the page at a time, in Debian's Chromium: after one visit, a new version on a
// server that is slow with the module (3 s, past the service worker's 2 s) plays whole, the
// program and its module of one version, either the new one or the kept one; and once the new
// version is kept, a visit plays it whole.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test page_version_test.mjs
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import { launch, nativePicture, pageDir, serve, waitFor, waitForPicture } from "./page_driver.mjs";

const kSlowModuleMillis = 3000;
// A message of the game's that only a broken ghost file shows, changed in the new module so
// that the module a page runs can be told from its memory.
const kOldWords = "an unknown ghost format";
const kNewWords = "an unknown ghost FORMAT";

const sum = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

// The new version, made from the old as a build makes one: another module, the program that
// was linked with it (its sum of the module, and a mark of its own), a marked page and a worker
// of another version.
function newVersion(site) {
  const module = path.join(site, "lapo.wasm");
  const old = fs.readFileSync(module);
  const at = old.indexOf(kOldWords);
  assert.ok(at >= 0 && old.indexOf(kOldWords, at + 1) < 0, "the module's words are not there once");
  const next = Buffer.from(old);
  next.write(kNewWords, at, "latin1");
  fs.writeFileSync(module, next);
  const program = path.join(site, "lapo.js");
  fs.writeFileSync(program, fs.readFileSync(program, "utf8").split(sum(old)).join(sum(next)) +
                                "\nvar lapoTestBuild = \"next\";\n");
  const index = path.join(site, "index.html");
  const marked = '<head>\n<meta name="lapo-build" content="next">';
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", marked));
  const worker = path.join(site, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
                               .replace(/const kVersion = "[^"]*";/, 'const kVersion = "next";'));
}

// Which version each part of the page came from: the page, the program and the module.
const versions = (page) => page.evaluate(([oldWords, newWords]) => {
  const heap = new Uint8Array(wasmMemory.buffer);
  const holds = (text) => {
    const bytes = new TextEncoder().encode(text);
    for (let at = heap.indexOf(bytes[0]); at >= 0; at = heap.indexOf(bytes[0], at + 1)) {
      if (bytes.every((byte, i) => heap[at + i] === byte)) return true;
    }
    return false;
  };
  const module = holds(newWords) ? "next" : holds(oldWords) ? "first" : "neither";
  return {
    page: document.querySelector('meta[name="lapo-build"]')?.content || "first",
    program: typeof lapoTestBuild === "string" ? lapoTestBuild : "first",
    module,
  };
}, [kOldWords, kNewWords]);

// The first frame of the game, through the loads the page may do on its own on the way.
async function firstFrame(page, what, millis = 30000) {
  const until = Date.now() + millis;
  while (Date.now() < until) {
    try {
      if (await page.evaluate(() => window.lapoPage?.figures.firstFrameMillis != null)) return;
    } catch (error) {
      // the page was loading again
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const loading = await page.textContent("#loading").catch(() => "?");
  assert.fail(`${what}: no first frame within ${millis} ms (the page says "${loading}")`);
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

test("a new version on a server slow with the module plays whole", { timeout: 180000 },
  async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-version-"));
    const site = path.join(work, "site");
    fs.cpSync(pageDir, site, { recursive: true });
    const server = await serve(site);
    const answer = server.listeners("request")[0];
    let slow = false;
    server.removeAllListeners("request");
    server.on("request", (request, response) => {
      const late = slow && new URL(request.url, "http://127.0.0.1").pathname === "/lapo.wasm";
      if (late) setTimeout(() => answer(request, response), kSlowModuleMillis);
      else answer(request, response);
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    const { context, profile } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await page.goto(url);
      await waitForPicture(page, select, "the select screen of the first version");
      await waitFor(page, () => navigator.serviceWorker.controller !== null, "the worker");
      assert.deepEqual(await versions(page), { page: "first", program: "first", module: "first" });

      await t.test("the visit after the new version came plays one version", async () => {
        newVersion(site);
        slow = true;
        await page.reload({ waitUntil: "commit" });
        await firstFrame(page, "the game on the slow server");
        await waitForPicture(page, select, "the select screen on the slow server");
        const seen = await versions(page);
        t.diagnostic(`played: page ${seen.page}, program ${seen.program}, module ${seen.module}`);
        assert.ok(seen.page === seen.program && seen.program === seen.module,
                  `one visit played ${JSON.stringify(seen)}`);
      });

      await t.test("once the new version is kept, a visit plays it whole", async () => {
        // The page looks at what is kept (a predicate of waitForFunction cannot wait on the
        // cache itself), for 30 s at most.
        const kept = await page.evaluate(() => new Promise((resolve) => {
          const until = Date.now() + 30000;
          const look = async () => {
            const names = (await caches.keys()).join();
            if (names === "lapo-page-next" || Date.now() > until) resolve(names);
            else setTimeout(look, 100);
          };
          look();
        }));
        assert.equal(kept, "lapo-page-next", "the new version is not the only one kept");
        await page.reload({ waitUntil: "commit" });
        await firstFrame(page, "the game of the new version");
        await waitForPicture(page, select, "the select screen of the new version");
        assert.deepEqual(await versions(page), { page: "next", program: "next", module: "next" });
      });
    } finally {
      await context.close();
      await stop(server);
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(work, { recursive: true, force: true });
    }
  });

// A program whose module is never its own (a server that mixes two builds) is loaded again a
// few times at most, then the page says why it does not play, instead of loading for ever.
test("a module that is never the program's own is said so after a few loads", { timeout: 120000 },
  async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-mixed-"));
    const site = path.join(work, "site");
    fs.cpSync(pageDir, site, { recursive: true });
    const program = path.join(site, "lapo.js");
    const own = sum(fs.readFileSync(path.join(site, "lapo.wasm")));
    const text = fs.readFileSync(program, "utf8");
    assert.ok(text.includes(own), "the program does not carry its module's sum");
    fs.writeFileSync(program, text.split(own).join("0".repeat(64)));
    const server = await serve(site);
    let loads = 0;  // the navigations to the page (not the worker keeping its files)
    server.prependListener("request", (request) => {
      if (request.headers["sec-fetch-mode"] === "navigate") ++loads;
    });
    const { context, profile } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      const until = Date.now() + 30000;
      let said = "";
      while (Date.now() < until && !/two versions/.test(said)) {
        said = await page.textContent("#loading").catch(() => "");
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.match(said, /This page and its program are of two versions: reload the page to play/);
      assert.equal(loads, 4, "the page was not loaded again three times");
      assert.equal(await page.evaluate(() => lapoPage.figures.firstFrameMillis), null);
      assert.equal(await page.evaluate(() => sessionStorage.getItem("lapo-module-tries")), null,
                   "the tries are still counted, so a reload would not try again");
    } finally {
      await context.close();
      await stop(server);
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(work, { recursive: true, force: true });
    }
  });
