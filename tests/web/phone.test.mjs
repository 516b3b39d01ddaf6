// The web build on an emulated phone held sideways, in Debian's chromium: the page opens and draws,
// touch plays the combat scene (taps kill a zombie, its gold raises the gem counter), nothing scrolls
// or zooms, held upright it asks to be turned, the gems outlive hiding the page and reloading it, and
// taps press UI buttons and a finger drags a piece onto the grid board.
// Screenshots of each step go to build-web/test-shots/ for a look.
//
//   node --test tests/web/        (tools/test.sh runs it after tools/web.sh build)
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

import { decodePng, dist, distinctColours, launch, probe, serve, waitForFirstFrame } from "./browser.mjs";

const shots = resolve(process.env.HOLDLINE_WEB_SHOTS || join(dist, "..", "test-shots"));
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/130.0 Mobile Safari/537.36";

let site, chromium, page;
const pageErrors = [];
const gameWarnings = [];  // the game's own "[warning] ..." and "[error] ..." lines

async function shot(name) {
  mkdirSync(shots, { recursive: true });
  const png = await page.screenshot({ type: "png" });
  writeFileSync(join(shots, name + ".png"), png);
  return decodePng(png);
}

async function canvasBox() {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixelWidth: c.width, pixelHeight: c.height };
  });
}

// A point of the game's view (720 high, as wide as the canvas's shape) on the page, in CSS pixels.
async function onPage([x, y]) {
  const box = await canvasBox();
  const scale = box.height / 720;
  return { x: box.left + x * scale, y: box.top + y * scale };
}

async function openCombat() {
  await page.goto(site.url + "index.html?scene=combat");
  return waitForFirstFrame(page);
}

function gems(state) {
  return Number(state.gems.replace(",", "."));
}

describe("the game on a phone", () => {
  before(async () => {
    site = await serve();
    chromium = await launch();
    page = await chromium.browser.newPage();
    page.on("pageerror", (e) => pageErrors.push(e.message));
    page.on("console", (m) => { if (/^\[(warning|error)\]/.test(m.text())) gameWarnings.push(m.text()); });
    await page.emulate({ viewport: phone, userAgent });
  });

  after(async () => {
    if (chromium) await chromium.close();
    if (site) await site.close();
  });

  test("the page opens the scene from its address and draws it over the whole screen, no bars", async () => {
    await openCombat();
    const loadingShown = await page.$eval("#loading", (e) => getComputedStyle(e).display);
    assert.equal(loadingShown, "none", "the loading screen is gone once the game draws");
    const turnShown = await page.$eval("#turn", (e) => getComputedStyle(e).display);
    assert.equal(turnShown, "none", "held sideways, no hint to turn the phone");

    // 19.5:9 is inside 4:3..21:9: the view takes the phone's shape, 720 high.
    const box = await canvasBox();
    assert.ok(Math.abs(box.height - phone.height) < 1, `the view fills the height (${box.height})`);
    assert.ok(Math.abs(box.width - phone.width) < 1, `and the width (${box.width})`);
    const state = await probe(page);
    assert.deepEqual(state.screen.view, [Math.round((720 * phone.width) / phone.height), 720]);
    // CSS pixels times the device pixel ratio, but no more than the game's own view.
    assert.ok(box.pixelWidth <= state.screen.view[0] && box.pixelHeight <= 720,
              `capped (${box.pixelWidth} x ${box.pixelHeight})`);
    assert.ok(box.pixelWidth > box.width * 1.5, `sharper than one pixel per CSS pixel (${box.pixelWidth})`);
    assert.ok(Math.abs(box.pixelWidth / box.pixelHeight - box.width / box.height) < 0.01);

    const image = await shot("1-combat-first-frame");
    assert.ok(distinctColours(image, 0, 0, image.width, image.height) > 200, "the view shows the drawn scene");
    // The edges are the scene's own: no bar at either side.
    assert.ok(distinctColours(image, 0, 0, 6, image.height) > 4, "the left edge is drawn");
    assert.ok(distinctColours(image, image.width - 6, 0, image.width, image.height) > 4, "the right edge is drawn");

    const manifest = await page.evaluate(async () => {
      const m = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
      const icons = await Promise.all(m.icons.map(async (i) => (await fetch(i.src)).status));
      return { m, icons, title: document.title };
    });
    assert.equal(manifest.title, "Hold the Line");
    assert.equal(manifest.m.orientation, "landscape");
    assert.deepEqual(manifest.icons, manifest.m.icons.map(() => 200));
  });

  test("taps kill a zombie and its gold raises the gem counter", async () => {
    const start = gems(await probe(page));
    const deadline = Date.now() + 45000;
    let state = await probe(page);
    let taps = 0;
    while (gems(state) <= start && Date.now() < deadline) {
      // Tap the zombie nearest the line, where it stands now.
      const target = state.zombies.sort((a, b) => a[0] - b[0])[0];
      if (target) {
        const p = await onPage(target);
        await page.touchscreen.tap(p.x, p.y);
        taps++;
        if (taps === 2) await shot("2-combat-tapping");
      }
      await new Promise((r) => setTimeout(r, 60));
      state = await probe(page);
    }
    assert.ok(taps > 0, "a zombie came to tap");
    assert.ok(gems(state) > start, `the gem counter rose (${start} -> ${state.gems} after ${taps} taps)`);
    await shot("3-combat-gems-rose");
  });

  test("touch neither scrolls, zooms nor selects the page", async () => {
    const p = await onPage([700, 300]);
    await page.touchscreen.touchStart(p.x, p.y);
    for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(p.x - i * 20, p.y - i * 15);
    await page.touchscreen.touchEnd();
    const after = await page.evaluate(() => ({
      x: window.scrollX, y: window.scrollY, scale: window.visualViewport.scale,
      selected: String(window.getSelection()), touchAction: getComputedStyle(document.getElementById("canvas")).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
    }));
    assert.deepEqual({ x: after.x, y: after.y, scale: after.scale, selected: after.selected },
                     { x: 0, y: 0, scale: 1, selected: "" });
    assert.equal(after.touchAction, "none");
    assert.equal(after.userSelect, "none");
  });

  test("held upright, the page asks to turn the phone", async () => {
    await page.emulate({ viewport: { ...phone, width: phone.height, height: phone.width, isLandscape: false }, userAgent });
    const turnShown = await page.$eval("#turn", (e) => getComputedStyle(e).display);
    assert.equal(turnShown, "flex");
    const text = await page.$eval("#turn", (e) => e.innerText);
    assert.match(text, /Turn your phone/);
    await shot("4-portrait-hint");
    await page.emulate({ viewport: phone, userAgent });
  });

  test("the gems are kept in the browser: hidden, then reloaded, the page shows them again", async () => {
    const before = await probe(page);
    assert.ok(gems(before) > 0, "gems to keep");
    const writes = await page.evaluate(() => window.holdlineStorageWrites || 0);
    // Switching to another tab hides the page: the game loses focus, saves, and the save is written
    // to the browser's storage.
    const other = await chromium.browser.newPage();
    await other.bringToFront();
    // Polled on a timer: a hidden page runs no animation frames.
    await page.waitForFunction((n) => (window.holdlineStorageWrites || 0) > n, { timeout: 10000, polling: 50 }, writes);
    const persisted = await page.evaluate(() => Module.FS.readdir("/data"));
    assert.ok(persisted.includes("gamesave.data"), `the save file is in the data folder (${persisted})`);
    await other.close();
    await page.bringToFront();
    const kept = (await probe(page)).gems;

    await openCombat();  // a fresh start of the page, as a player coming back
    const again = await probe(page);
    assert.equal(again.gems, kept, "the reloaded page shows the saved gems");
    await shot("5-reloaded-keeps-gems");
    // The page asks the browser to keep its storage (the answer is the browser's).
    await page.waitForFunction(() => typeof window.holdlineStoragePersisted === "boolean", { timeout: 5000, polling: 50 });
  });

  test("a change to the data folder reaches the browser's storage after the frame that made it", async () => {
    // As the game's own writes do (new file, then new contents), without the page being hidden.
    for (const text of ["a", "longer"]) {
      const writes = await page.evaluate(() => window.holdlineStorageWrites || 0);
      await page.evaluate((t) => Module.FS.writeFile("/data/check.txt", t), text);
      await page.waitForFunction((n) => (window.holdlineStorageWrites || 0) > n, { timeout: 10000, polling: 50 }, writes);
    }
    await page.evaluate(() => Module.FS.unlink("/data/check.txt"));
  });

  test("no script errors on the page, and the game warned of nothing (every image, sound and text loads)", () => {
    assert.deepEqual(pageErrors, []);
    assert.deepEqual(gameWarnings, []);
  });

  test("a tap presses a button of the UI", async () => {
    await page.goto(site.url + "index.html?scene=ui-gallery");
    await waitForFirstFrame(page);
    let state = await probe(page);
    assert.equal(state.ui.Text_Clicks.text, "Clicks: 0");
    const [x, y, w, h] = state.ui.Button_Count.box;
    for (let i = 0; i < 2; i++) {
      const p = await onPage([x + w / 2, y + h / 2]);
      await page.touchscreen.tap(p.x, p.y);
      await new Promise((r) => setTimeout(r, 100));
    }
    state = await probe(page);
    assert.equal(state.ui.Text_Clicks.text, "Clicks: 2");
    await shot("6-ui-gallery-two-taps");
  });

  test("a finger drags a piece onto the board, where it snaps to its cell", async () => {
    await page.goto(site.url + "index.html?scene=grid-board");
    await waitForFirstFrame(page);
    const before = await probe(page, "Bar");
    const [cx, cy, size] = before.camera;
    const middle = before.screen.view[0] / 2;
    const view = (wx, wy) => [middle + ((wx - cx) * 360) / size, 360 - ((wy - cy) * 360) / size];
    // The board's top-left cell is centred on (-5.25, 2.25); the finger lets go a little off centre.
    const cell = view(-5.25, 2.25), drop = view(-5.25 + 0.3, 2.25 - 0.2);
    const from = await onPage(before.objects.Bar), to = await onPage(drop);
    await page.touchscreen.touchStart(from.x, from.y);
    for (let i = 1; i <= 12; i++) {
      await page.touchscreen.touchMove(from.x + ((to.x - from.x) * i) / 12, from.y + ((to.y - from.y) * i) / 12);
      await new Promise((r) => setTimeout(r, 20));
    }
    await page.touchscreen.touchEnd();
    await new Promise((r) => setTimeout(r, 100));
    const after = await probe(page, "Bar");
    assert.ok(Math.hypot(after.objects.Bar[0] - cell[0], after.objects.Bar[1] - cell[1]) < 1,
              `the piece sits on the cell's centre (${after.objects.Bar} for ${cell}, from ${before.objects.Bar})`);
    await shot("7-grid-board-dragged");
  });

  test("a scene that is not there is said so on the page, not in a blank one", async () => {
    await page.goto(site.url + "index.html?scene=no_such_scene");
    await page.waitForFunction(() => window.holdlineError !== undefined, { timeout: 30000, polling: 50 });
    const text = await page.$eval("#error", (e) => getComputedStyle(e).display === "flex" && e.innerText);
    assert.match(text, /no scene "no_such_scene"/);
    // A name that is not a plain scene name opens the main scene instead of reaching for other files.
    await page.goto(site.url + "index.html?scene=" + encodeURIComponent("../scenes/combat"));
    await waitForFirstFrame(page);
    assert.deepEqual(await page.evaluate(() => Module.arguments), ["--scene", "main"]);
  });
});
