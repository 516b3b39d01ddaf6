// The rest of the game (holdline-later.data: later scenery and zombie kinds, the boss, the figures bought
// later) downloads after the first frame, on an emulated phone: a failed download is tried again, and a
// game that would show any of it before it is here waits for it, never showing a hole.
// Screenshots go to build-web/test-shots/.
//
//   node --test tests/web/        (tools/test.sh runs it after tools/web.sh build)
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

import { decodePng, dist, distinctColours, lateSave, launch, serve, storeSave, waitForFirstFrame } from "./browser.mjs";

const shots = resolve(process.env.HOLDLINE_WEB_SHOTS || join(dist, "..", "test-shots"));
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const later = "/holdline-later.data";

let site, chromium;
const pageErrors = [];
const gameWarnings = [];  // the game's own "[warning] ..." lines: a picture missing for good says so

// A page of its own: an empty cache, no offline copy, no save.
async function freshPage() {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  page.on("pageerror", (e) => pageErrors.push(e.message));
  page.on("console", (m) => { if (/^\[(warning|error)\]/.test(m.text())) gameWarnings.push(m.text()); });
  await page.emulate({ viewport: phone, userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 8) Mobile" });
  return { context, page };
}

async function shot(page, name) {
  mkdirSync(shots, { recursive: true });
  const png = await page.screenshot({ type: "png" });
  writeFileSync(join(shots, name + ".png"), png);
  return decodePng(png);
}

describe("the rest of the game after the first frame", () => {
  before(async () => {
    site = await serve();
    chromium = await launch();
  });

  after(async () => {
    if (chromium) await chromium.close();
    if (site) await site.close();
  });

  test("a new game starts without it; it follows, tried again when it fails", async () => {
    const gate = site.gate(later, { refuse: 1 });
    const { context, page } = await freshPage();
    try {
      await page.goto(site.url + "index.html");
      await waitForFirstFrame(page);
      await page.waitForFunction(() => window.holdlineLaterArrivedAt !== undefined, { timeout: 60000, polling: 100 });
      assert.equal(gate.refuse, 0, "refused once");
      assert.equal(site.sent.bodies[later], 1, "then downloaded once: the offline copy takes it from the HTTP cache");
      const timing = await page.evaluate((name) => ({
        firstFrame: window.holdlineFirstFrameAt,
        asked: performance.getEntriesByType("resource").filter((e) => new URL(e.name).pathname === name)
          .map((e) => e.startTime),
      }), later);
      assert.ok(timing.asked.length >= 1 && timing.asked.every((t) => t >= timing.firstFrame),
                `asked for at ${timing.asked} ms, the first frame at ${timing.firstFrame} ms`);
      // Unpacked where the game looks, and the game plays on.
      const unpacked = await page.evaluate(() => Module.FS.analyzePath("/content/assets/sprites/boss/walk_0.png").exists);
      assert.ok(unpacked);
      assert.equal(await page.evaluate(() => window.holdlineWaiting), undefined, "a new game never waited");
      const frames = await page.evaluate(() => Module._holdline_frames());
      await page.waitForFunction((n) => Module._holdline_frames() > n + 30, { timeout: 30000, polling: 100 }, frames);
    } finally {
      await context.close();
      site.ungate(later);
    }
  });

  test("a late game that would show it first waits with a note until it is here, then shows it whole", async () => {
    const save = lateSave();
    if (!save) return;  // no desktop build with holdline-save: tools/test.sh always has one
    const { context, page } = await freshPage();
    try {
      await storeSave(page, site, save);
      const gate = site.gate(later, { held: true });
      await page.goto(site.url + "index.html");
      // The restored field shows figures and zombies of the later package: the game waits and asks for it.
      await page.waitForFunction(() => window.holdlineWaiting === true, { timeout: 60000, polling: 50 });
      await new Promise((ok) => { const look = () => (gate.waiting.length ? ok() : setTimeout(look, 20)); look(); });
      // The game's own loading picture was the last frame shown; it stays, with a note over it, and
      // the game stands still.
      const held = await page.evaluate(() => ({
        note: getComputedStyle(document.getElementById("waiting")).display,
        text: document.getElementById("waiting").textContent,
        frames: Module._holdline_frames(),
      }));
      assert.deepEqual({ note: held.note, text: held.text }, { note: "block", text: "Loading…" });
      await shot(page, "later-1-late-game-waits");
      assert.equal(await page.evaluate(() => Module._holdline_frames()), held.frames, "no frame shown while it waits");

      gate.release();
      await page.waitForFunction(() => window.holdlineWaiting === false, { timeout: 60000, polling: 50 });
      assert.ok(await page.evaluate(() => window.holdlineLaterArrivedAt !== undefined));
      const image = await shot(page, "later-2-late-game-whole");
      assert.ok(distinctColours(image, 0, 0, image.width, image.height) > 500, "a drawn field");
      assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("waiting")).display), "none");
    } finally {
      await context.close();
      site.ungate(later);
    }
  });

  test("a return to a later chapter's land shows its loading picture at once, in the first land until its own is here", async () => {
    const save = lateSave({ ChapterNumber: 2, LevelNumber: 1 });  // the dusk set, in the later package
    if (!save) return;
    const { context, page } = await freshPage();
    try {
      await storeSave(page, site, save);
      const gate = site.gate(later, { held: true });
      await page.goto(site.url + "index.html");
      await waitForFirstFrame(page);
      await new Promise((ok) => { const look = () => (gate.waiting.length ? ok() : setTimeout(look, 20)); look(); });
      // The loading screen goes on showing frames: its picture does not wait for the dusk set.
      const before = await page.evaluate(() => Module._holdline_frames());
      await new Promise((ok) => setTimeout(ok, 600));
      const state = await page.evaluate(() => ({ frames: Module._holdline_frames(), waiting: window.holdlineWaiting }));
      assert.ok(state.frames > before + 5, `frames went on: ${before} then ${state.frames}`);
      assert.notEqual(state.waiting, true, "no wait on the loading screen");
      await shot(page, "later-3-dusk-return-loading");
      gate.release();
      await page.waitForFunction(() => window.holdlineLaterArrivedAt !== undefined, { timeout: 60000, polling: 50 });
    } finally {
      await context.close();
      site.ungate(later);
    }
  });

  test("no script errors and no missing pictures", () => {
    assert.deepEqual(pageErrors, []);
    assert.deepEqual(gameWarnings, []);
  });
});
