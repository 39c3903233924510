// A reload of the playing tab keeps the game there, in Debian's Chromium: the tab reloaded gets
// its game back with its records, again and again, while a second tab keeps waiting; once the
// playing tab is closed for good, the waiting tab plays.
//   LAPO_NATIVE=build/lapo LAPO_PAGE_DIR=build-web/page node --test tab_reload_test.mjs
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import {
  closeAll, launch, nativePicture, pageDir, register, serve, waitFor, waitForPicture
} from "./page_driver.mjs";

// Waiting, not holding the lock to start a game of its own a moment later.
const waiting = (page, what) => waitFor(page, () =>
  !["settling", "playing"].includes(lapoOneGame.state) && lapoPage.figures.presents === 0 &&
  getComputedStyle(document.getElementById("elsewhere")).display === "flex", what);

test("the playing tab, reloaded, keeps its game and the waiting tab waits", { timeout: 180000 },
  async () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-reload-"));
    const server = await serve(pageDir);
    const { context, profile } = await launch();
    try {
      const url = `http://127.0.0.1:${server.address().port}/`;
      const records = path.join(work, "records");
      const fresh = nativePicture(records, "dump:select\nkey:q\n", "select");
      const alice = nativePicture(records, "key:0\nkey:1\nline:ALICE\ndump:table\nkey:q\n",
                                  "table");
      const listed = nativePicture(records, "dump:select\nkey:q\n", "select");
      const first = context.pages()[0] || (await context.newPage());
      const second = await context.newPage();
      const errors = [];
      for (const page of [first, second]) {
        page.on("pageerror", (error) => errors.push(error.message));
      }

      await first.goto(url);
      await waitForPicture(first, fresh, "the first tab's select screen");
      await second.goto(url);
      await waiting(second, "the second tab waiting");
      await first.bringToFront();
      await register(first, "1", "ALICE");
      await waitForPicture(first, alice, "the first tab's table");
      for (let reload = 1; reload <= 3; ++reload) {
        await first.reload();
        await waitForPicture(first, listed, `the first tab's game after reload ${reload}`);
        assert.equal(await first.evaluate(() => lapoOneGame.state), "playing");
        await waiting(second, `the second tab waiting after reload ${reload}`);
      }
      // Closed for good, the playing tab leaves the game to the tab that waited.
      await first.close({ runBeforeUnload: true });
      await waitForPicture(second, listed, "the waiting tab's game once the first is closed");
      assert.equal(await second.evaluate(() => lapoOneGame.state), "playing");
      assert.deepEqual(errors, []);
    } finally {
      await closeAll({ context, server, profile, work });
    }
  });
