// The time away paid on return, on an emulated phone in chromium: a page hidden while its clock moves on
// forty minutes pays them through the bonus menu when it shows again; hidden and shown many times
// quickly, it pays nothing more, and a new start pays nothing again. The page's wall clock (Date.now,
// which the game reads) is moved by the test; it keeps its place across reloads of the tab.
//
//   node --test tests/web/        (tools/test.sh runs it after tools/web.sh build)
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

import { dist, launch, probe, serve, waitForFirstFrame } from "./browser.mjs";

const shots = resolve(process.env.HOLDLINE_WEB_SHOTS || join(dist, "..", "test-shots"));

const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/130.0 Mobile Safari/537.36";
const minute = 60000;

let site, chromium, page;
const pageErrors = [];

// Another tab in front hides the page (no frames), closing it shows the page again.
async function hide() {
  const other = await chromium.browser.newPage();
  await other.bringToFront();
  await page.waitForFunction(() => document.hidden, { timeout: 10000, polling: 20 });
  return other;
}
async function show(other) {
  await other.close();
  await page.bringToFront();
  await page.waitForFunction(() => !document.hidden, { timeout: 10000, polling: 20 });
}
const moveClock = (ms) => page.evaluate((by) => window.holdlineMoveClock(by), ms);
const menuShown = async () => (await probe(page)).shown.includes("bonus_menu.xml");
const gems = async () => (await probe(page)).gems;

// Frames run: the game has looked at the clock since.
async function framesPass(count = 10) {
  const start = await page.evaluate(() => Module._holdline_frames());
  await page.waitForFunction((n) => Module._holdline_frames() >= n, { timeout: 10000, polling: 20 }, start + count);
}

async function tapElement(name) {
  const state = await probe(page);
  const [x, y, w, h] = state.ui[name].box;
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  // The view is 720 pixels high and as wide as the screen's shape makes it.
  const scale = box.height / 720;
  await page.touchscreen.tap(box.left + (x + w / 2) * scale, box.top + (y + h / 2) * scale);
}

// The main scene until the loading screen has closed; on a new game, `buy` buys the first character,
// and play has started once the first zombie walks in.
async function openMain({ buy = false } = {}) {
  await page.goto(site.url + "index.html");
  await waitForFirstFrame(page);
  const probeNow = () => JSON.parse(Module.ccall("holdline_probe", "string", ["string"], [""]));
  await page.waitForFunction(`(${probeNow})().shown.includes("play_screen.xml")`, { timeout: 30000, polling: 50 });
  if (!buy) return;
  await tapElement("ButtonCharacter");
  await page.waitForFunction(`(${probeNow})().zombies.length > 0`, { timeout: 30000, polling: 100 });
}

describe("the time away paid on return", () => {
  before(async () => {
    site = await serve();
    chromium = await launch();
    page = await chromium.browser.newPage();
    page.on("pageerror", (e) => pageErrors.push(e.message));
    await page.emulate({ viewport: phone, userAgent });
    await page.evaluateOnNewDocument(() => {
      const realNow = Date.now.bind(Date);
      Date.now = () => realNow() + Number(sessionStorage.getItem("holdlineClockOffset") || 0);
      window.holdlineMoveClock = (by) => {
        sessionStorage.setItem("holdlineClockOffset", String(Number(sessionStorage.getItem("holdlineClockOffset") || 0) + by));
      };
    });
  });

  after(async () => {
    if (chromium) await chromium.close();
    if (site) await site.close();
  });

  test("hidden for forty minutes, the page pays them through the bonus menu when it shows again", async () => {
    await openMain({ buy: true });
    assert.equal(await menuShown(), false, "a new game has no bonus at its start");
    const before = await gems();

    const other = await hide();
    await moveClock(40.5 * minute);  // half a minute to spare: whole minutes are paid
    await show(other);
    await page.waitForFunction(() => JSON.parse(Module.ccall("holdline_probe", "string", ["string"], [""]))
      .shown.includes("bonus_menu.xml"), { timeout: 10000, polling: 50 });
    const state = await probe(page);
    assert.match(state.ui.Text_TimeAway.text, /held for 40 min/);
    assert.match(state.ui.BonusGems.text, /^\+/);
    assert.notEqual(state.ui.BonusGems.text, "+0");
    mkdirSync(shots, { recursive: true });
    writeFileSync(join(shots, "8-return-bonus.png"), await page.screenshot({ type: "png" }));

    await tapElement("CloseButton");
    await page.waitForFunction(() => !JSON.parse(Module.ccall("holdline_probe", "string", ["string"], [""]))
      .shown.includes("bonus_menu.xml"), { timeout: 10000, polling: 50 });
    assert.notEqual(await gems(), before, "the bonus went into the wallet");
  });

  test("hidden and shown many times quickly, the page pays nothing more", async () => {
    for (let i = 0; i < 15; i++) {
      const other = await hide();
      await moveClock(minute);  // a quarter of an hour in all, each time less than the unpaid minutes
      await show(other);
      await framesPass(1);
    }
    await framesPass(30);
    assert.equal(await menuShown(), false);
  });

  test("a new start after the bonus pays nothing again", async () => {
    await openMain();
    await framesPass(30);
    assert.equal(await menuShown(), false, "the minutes paid were saved as paid");
  });

  test("no script errors on the page", () => {
    assert.deepEqual(pageErrors, []);
  });
});
