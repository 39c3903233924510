// scripts/web.sh's server (scripts/web_serve.py) under Node: the module goes out gzipped to a
// client that takes gzip and whole to one that does not, with the page's policy as a header;
// and licence.html carries the page's Content-Security-Policy as index.html does.
//   LAPO_PAGE_DIR=build-web/page node --test web_serve_test.mjs
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { pageDir } from "./page_driver.mjs";

const script =
    path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../scripts/web_serve.py");

// Starts the server on a free port; resolves with the process and its address once it names it.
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
        resolve({ child, port: Number(address[1]) });
      }
    });
    child.on("exit", (code) => reject(new Error(`the server ended (${code}): "${said}"`)));
  });
}

function get(port, name, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get({ host: "127.0.0.1", port, path: name, headers }, (response) => {
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => resolve({ response, body: Buffer.concat(chunks) }));
    }).on("error", reject);
  });
}

const policyOf = (html) =>
  /http-equiv="Content-Security-Policy"\s+content="([^"]+)"/.exec(html)?.[1] ?? null;

test("the server gives the module gzipped to whom takes gzip, whole to others", async (t) => {
  const whole = fs.readFileSync(path.join(pageDir, "lapo.wasm"));
  const policy = policyOf(fs.readFileSync(path.join(pageDir, "index.html"), "utf8"));
  const { child, port } = await startServer();
  try {
    const cases = [
      ["gzip", { "Accept-Encoding": "gzip, deflate, br" }, true],
      ["gzip alone", { "Accept-Encoding": "gzip" }, true],
      ["no Accept-Encoding", {}, false],
      ["only br", { "Accept-Encoding": "br" }, false],
      ["gzip refused", { "Accept-Encoding": "gzip;q=0, br" }, false],
    ];
    for (const [what, headers, zipped] of cases) {
      await t.test(what, async () => {
        const { response, body } = await get(port, "/lapo.wasm", headers);
        assert.equal(response.statusCode, 200);
        assert.equal(response.headers["content-type"], "application/wasm");
        assert.equal(response.headers["content-security-policy"],
                     `${policy}; frame-ancestors 'none'`);
        assert.equal(Number(response.headers["content-length"]), body.length);
        assert.equal(response.headers["vary"], "Accept-Encoding");
        if (zipped) {
          assert.equal(response.headers["content-encoding"], "gzip");
          assert.ok(body.length < whole.length / 2, `gzipped it is ${body.length} bytes`);
          assert.ok(zlib.gunzipSync(body).equals(whole), "the module gunzipped is not the module");
          t.diagnostic(`lapo.wasm: ${whole.length} bytes, ${body.length} gzipped`);
        } else {
          assert.equal(response.headers["content-encoding"], undefined);
          assert.ok(body.equals(whole), "the module sent whole is not the module");
        }
      });
    }
    await t.test("the page itself and a missing file", async () => {
      const page = await get(port, "/", { "Accept-Encoding": "gzip" });
      assert.equal(page.response.headers["content-encoding"], "gzip");
      const index = fs.readFileSync(path.join(pageDir, "index.html"));
      assert.ok(zlib.gunzipSync(page.body).equals(index), "the page gunzipped is not the page");
      const missing = await get(port, "/no-such.wasm", { "Accept-Encoding": "gzip" });
      assert.equal(missing.response.statusCode, 404);
    });
  } finally {
    child.kill();
  }
});

test("licence.html carries the page's Content-Security-Policy", () => {
  const policy = policyOf(fs.readFileSync(path.join(pageDir, "index.html"), "utf8"));
  assert.ok(policy, "index.html has no policy");
  assert.equal(policyOf(fs.readFileSync(path.join(pageDir, "licence.html"), "utf8")), policy);
});
