// Driving the page as a phone: a headless Chromium with a phone-sized viewport and touch on,
// and where the page puts the screen and its touch controls.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export const kPortrait = { width: 390, height: 844 };
export const kLandscape = { width: 844, height: 390 };

export async function launchPhone(viewport = kPortrait) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-phone-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    chromiumSandbox: process.getuid() !== 0,  // Chromium's sandbox does not run as root
    viewport,
    isMobile: true,
    hasTouch: true,
    deviceScaleFactor: 1,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
  });
  const page = context.pages()[0] || (await context.newPage());
  return { context, page, profile };
}

// Taps the touch control sending `key`, in the group `group` (the pad's digits are also the
// steering's "1" and "3").
export async function tapKey(page, key, group = "touch-pad") {
  await page.locator(`#${group} [data-key="${key}"]`).tap();
}

// The screen's rectangle, the stage it is fitted into, every shown control's rectangle, and
// whether the page can scroll.
export const layout = (page) => page.evaluate(() => {
  const box = (element) => {
    const rect = element.getBoundingClientRect();
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
             width: rect.width, height: rect.height };
  };
  const shown = [...document.querySelectorAll("[data-key], #typing")].filter((element) =>
    getComputedStyle(element).visibility !== "hidden" && element.getClientRects().length > 0 &&
    getComputedStyle(element).opacity !== "0");
  const canvas = document.getElementById("screen");
  const screen = box(canvas);
  const inset = 1;
  const corners = [[screen.left + inset, screen.top + inset],
                   [screen.right - inset, screen.top + inset],
                   [screen.left + inset, screen.bottom - inset],
                   [screen.right - inset, screen.bottom - inset]];
  return {
    screen,
    stage: box(document.getElementById("stage")),
    rendering: getComputedStyle(canvas).imageRendering,
    controls: shown.map((element) => ({ key: element.dataset.key || element.id, ...box(element) })),
    cornersShown: corners.every(([x, y]) => document.elementFromPoint(x, y) === canvas),
    scrolls: document.documentElement.scrollWidth > innerWidth ||
             document.documentElement.scrollHeight > innerHeight,
    viewport: { width: innerWidth, height: innerHeight },
  };
});

export function overlaps(a, b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
