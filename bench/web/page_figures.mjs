// The page's figures in Debian's Chromium, headless, printed as JSON: the time from loading the
// page to its first frame (the median of five loads, each on a fresh profile); the main thread's
// busy share while racing at real speed in each gear, as Chromium counts its tasks (the DevTools
// protocol's Performance.getMetrics TaskDuration: the game, the canvas, the browser's own work
// on that thread) over the wall time, beside the game's own time between its yields; and the
// time composing one race frame took on the page.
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
  const devtools = await page.context().newCDPSession(page);
  await devtools.send("Performance.enable");
  const taskSeconds = async () => {
    const { metrics } = await devtools.send("Performance.getMetrics");
    return metrics.find((metric) => metric.name === "TaskDuration").value;
  };
  const shares = {};
  const gameShares = {};
  let composeMillis = 0;
  let presents = 0;
  for (const gear of ["s", "d", "f", "g"]) {
    await page.keyboard.press(gear);
    await page.waitForTimeout(500);
    const before = await figures(page);
    const tasksBefore = await taskSeconds();
    const started = await page.evaluate(() => performance.now());
    await page.waitForTimeout((seconds * 1000) / 4);
    const after = await figures(page);
    const tasksAfter = await taskSeconds();
    const ended = await page.evaluate(() => performance.now());
    shares[gear] = ((tasksAfter - tasksBefore) * 1000) / (ended - started);
    gameShares[gear] = (after.busyMillis - before.busyMillis) / (ended - started);
    composeMillis += after.composeMillis - before.composeMillis;
    presents += after.presents - before.presents;
  }
  return { shares, gameShares, composeMillis: composeMillis / presents };
});
server.close();
fs.rmSync(work, { recursive: true, force: true });
console.log(JSON.stringify({
  firstFrameMillis: firsts[2],
  firstFrameAll: firsts,
  busyShareByGear: phases.shares,
  busyShare: Math.max(...Object.values(phases.shares)),
  gameShareByGear: phases.gameShares,
  gameShare: Math.max(...Object.values(phases.gameShares)),
  composeRaceFrameMillis: phases.composeMillis,
}));
