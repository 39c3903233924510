// The page's two figures in Debian's Chromium, headless, printed as JSON: the time from
// loading the page to its first frame (the median of five loads, each on a fresh profile), and
// the main thread's busy share while racing at real speed (the time the game ran between its
// yields, timed with performance.now(), over the wall time of the busiest 10 s phase).
//   node bench/web/page_figures.mjs [SECONDS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {
  figures, launch, nativePicture, pageDir, serve, waitFor, waitForPicture,
} from "../../tests/web/page_driver.mjs";

const seconds = Number(process.argv[2] || 10);
const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-web-bench-"));
const server = await serve(pageDir);
const url = `http://127.0.0.1:${server.address().port}/`;

async function withPage(use) {
  const { context, profile } = await launch();
  try {
    return await use(context.pages()[0] || (await context.newPage()));
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

const firsts = [];
for (let load = 0; load < 5; ++load) {
  firsts.push(await withPage(async (page) => {
    await page.goto(url);
    await waitFor(page, () => lapoPage.figures.firstFrameMillis !== null, "the first frame");
    return (await figures(page)).firstFrameMillis;
  }));
}
firsts.sort((a, b) => a - b);

// Each gear in turn, seconds / 4 each (course 1, straight on into the walls and round again).
const phases = await withPage(async (page) => {
  const select = nativePicture(path.join(work, "fresh"), "dump:select\nkey:q\n", "select");
  await page.goto(url);
  await waitForPicture(page, select, "the select screen");
  await page.keyboard.press("0");
  await page.waitForTimeout(300);
  await page.keyboard.press("5");
  await waitFor(page, () => document.activeElement.id === "typing", "the name entry");
  await page.keyboard.type("BENCH");
  await page.keyboard.press("Enter");
  for (const key of ["5", "1", "s"]) {
    await page.waitForTimeout(500);
    await page.keyboard.press(key);
  }
  await page.waitForTimeout(1000);
  const shares = {};
  for (const gear of ["s", "d", "f", "g"]) {
    await page.keyboard.press(gear);
    await page.waitForTimeout(500);
    const before = await figures(page);
    const started = await page.evaluate(() => performance.now());
    await page.waitForTimeout((seconds * 1000) / 4);
    const after = await figures(page);
    const ended = await page.evaluate(() => performance.now());
    shares[gear] = (after.busyMillis - before.busyMillis) / (ended - started);
  }
  return shares;
});
server.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(JSON.stringify({
  firstFrameMillis: firsts[2],
  firstFrameAll: firsts,
  busyShareByGear: phases,
  busyShare: Math.max(...Object.values(phases)),
}));
