// The page kept for playing offline, in Debian's Chromium: after one visit the game starts with
// the server stopped, and a new version of the page replaces the old one on the next visit,
// the records kept through both; and a network that never answers does not keep it from
// starting.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test offline_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  launch, nativePicture, pageDir, register, serve, waitFor, waitForPicture,
} from "./page_driver.mjs";
import { launchPhone } from "./phone_driver.mjs";

const keptNames = (page) => page.evaluate(async () => (await caches.keys()).sort());
const build = (page) =>
  page.evaluate(() => document.querySelector('meta[name="lapo-build"]')?.content || "first");

// A new build of the page: a changed page and a worker of another version.
function rebuild(site) {
  const index = path.join(site, "index.html");
  const marked = '<head>\n<meta name="lapo-build" content="next">';
  fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", marked));
  const worker = path.join(site, "sw.js");
  fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
                               .replace(/const kVersion = "[^"]*";/, 'const kVersion = "next";'));
}

function stop(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

test("after one visit the page plays with no network", { timeout: 180000 }, async (t) => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-offline-"));
  const site = path.join(work, "site");
  fs.cpSync(pageDir, site, { recursive: true });
  let server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const { context, page, profile } = await launchPhone();
  try {
    const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
    const records = path.join(work, "records");
    const table = nativePicture(records, "key:0\nkey:5\nline:BOB\ndump:table\nkey:q\n", "table");
    const listed = nativePicture(records, "dump:select\nkey:q\n", "select");

    await t.test("the first visit keeps the page", async () => {
      await page.goto(url);
      await waitForPicture(page, select, "the select screen");
      await waitFor(page, () => navigator.serviceWorker.controller !== null, "the worker");
      const [name] = await keptNames(page);
      assert.match(name, /^lapo-page-[0-9a-f]{16}$/);
      const kept = await page.evaluate(async (name) =>
        (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname)
            .sort(), name);
      for (const file of ["/", "/index.html", "/lapo.js", "/lapo.wasm", "/touch.js",
                          "/manifest.webmanifest", "/icons/lapo-192.png"]) {
        assert.ok(kept.includes(file), `${file} is not kept`);
      }
      const manifest =
          await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
      assert.equal(manifest.display, "fullscreen");
      assert.equal(manifest.orientation, "landscape");
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ["192x192", "512x512"]);
      await register(page, "5", "BOB");
      await waitForPicture(page, table, "the table after the registration");
    });

    await t.test("a new version replaces the old one on the next visit", async () => {
      rebuild(site);
      await page.reload();
      await waitForPicture(page, listed, "the select screen with the player");
      assert.equal(await build(page), "next");
      // The page looks at what is kept until only the new version is (a predicate of
      // waitForFunction cannot wait on the cache itself).
      await page.evaluate(() => new Promise((resolve) => {
        const look = async () => {
          if ((await caches.keys()).join() === "lapo-page-next") resolve();
          else setTimeout(look, 100);
        };
        look();
      }));
      assert.deepEqual(await keptNames(page), ["lapo-page-next"], "the old version stays kept");
    });

    await t.test("with the server stopped the game starts, records included", async () => {
      await stop(server);
      server = null;
      await page.reload();
      await waitForPicture(page, listed, "the select screen offline");
      assert.equal(await build(page), "next");
    });
  } finally {
    await context.close();
    if (server) await stop(server);
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
});

// A network that takes the connection and never answers: after one visit the page starts from
// the kept files within 3 s of the navigation.
test("with a network that never answers the kept page starts at once", { timeout: 120000 },
  async (t) => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-hung-"));
    const server = await serve(pageDir);
    const answer = server.listeners("request")[0];
    let answering = true;
    server.removeAllListeners("request");
    server.on("request", (request, response) => { if (answering) answer(request, response); });
    const { context, profile } = await launch();
    try {
      const page = context.pages()[0] || (await context.newPage());
      const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await waitForPicture(page, select, "the select screen");
      await waitFor(page, () => navigator.serviceWorker.controller !== null, "the worker");
      answering = false;
      await page.reload({ waitUntil: "commit" });
      await waitFor(page, () => window.lapoPage && lapoPage.figures.firstFrameMillis !== null,
                    "the first frame with the network hung", 10000);
      const millis = await page.evaluate(() => lapoPage.figures.firstFrameMillis);
      t.diagnostic(`first frame with the network hung: ${Math.round(millis)} ms`);
      assert.ok(millis < 3000, `the first frame came ${Math.round(millis)} ms after the start`);
      assert.equal(await page.evaluate(() =>
        getComputedStyle(document.getElementById("loading")).display), "none");
      await waitForPicture(page, select, "the select screen from the kept files");
    } finally {
      await context.close();
      await stop(server);
      fs.rmSync(profile, { recursive: true, force: true });
      fs.rmSync(work, { recursive: true, force: true });
    }
  });
