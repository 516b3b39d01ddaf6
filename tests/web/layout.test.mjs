// The main scene's HUD on two phones held sideways, 844 x 390 (a notch at the left, the home bar at the
// bottom) and 740 x 360 CSS pixels, read through the page's probe as the game draws it (each text also at
// the size the renderer draws it in the game's font): every text at least 11 CSS pixels high, every
// button at least 40 x 40, nothing overlapping, everything on the screen and out of the safe-area insets;
// at 20:9 and 21:9 no bars either, beyond 21:9 bars. Screenshots of both go to build-web/test-shots/
// (and, with HOLDLINE_DOC_SHOTS=DIR, to DIR as phone-WxH.png).
//
//   node --test tests/web/layout.test.mjs
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { after, before, describe, test } from "node:test";

import { dist, launch, probe, serve, waitForFirstFrame } from "./browser.mjs";

const shots = resolve(process.env.HOLDLINE_WEB_SHOTS || join(dist, "..", "test-shots"));
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/130.0 Mobile Safari/537.36";
const phones = [
  { width: 844, height: 390, insets: { top: 0, right: 0, bottom: 21, left: 47 } },
  { width: 740, height: 360, insets: { top: 0, right: 0, bottom: 0, left: 0 } },
];

const overlap = (a, b) =>
  Math.min(a[0] + a[2], b[0] + b[2]) - Math.max(a[0], b[0]) > 0.5 &&
  Math.min(a[1] + a[3], b[1] + b[3]) - Math.max(a[1], b[1]) > 0.5;
const contains = (a, b) => a[0] <= b[0] + 0.5 && a[1] <= b[1] + 0.5 && a[0] + a[2] >= b[0] + b[2] - 0.5 &&
  a[1] + a[3] >= b[1] + b[3] - 0.5;

// Every bound on the items the probe lists; the failures as lines.
function problems(state) {
  const css = state.screen.cssPerViewPixel;
  const [vw, vh] = state.screen.view;
  const [top, right, bottom, left] = state.screen.insets;
  const out = [];
  const hud = state.items.filter((i) => i.document !== "bonus_menu.xml");
  for (const item of state.items) {
    const [x, y, w, h] = item.box;
    const what = `${item.document} ${item.name || item.text}`;
    if (item.font > 0 && item.font * css < 11 - 1e-3) out.push(`${what}: text ${(item.font * css).toFixed(1)} CSS px high`);
    if (item.button && (w * css < 40 - 1e-3 || h * css < 40 - 1e-3))
      out.push(`${what}: button ${(w * css).toFixed(1)} x ${(h * css).toFixed(1)} CSS px`);
    const keep = item.safeArea ? [top, right, bottom, left] : [0, 0, 0, 0];
    if (x < keep[3] - 0.5 || y < keep[0] - 0.5 || x + w > vw - keep[1] + 0.5 || y + h > vh - keep[2] + 0.5)
      out.push(`${what}: [${item.box.map(Math.round)}] is not inside the screen's safe area`);
  }
  // As drawn in the game's font: a line too wide for its box is drawn smaller, and must still be readable.
  for (const t of state.drawnTexts) {
    if (t.size * css < 11 - 1e-3) out.push(`"${t.text}" drawn at ${t.size} view px (${(t.size * css).toFixed(1)} CSS px)`);
    if (t.width > t.box[2] + 1) out.push(`"${t.text}" spills out of its box (${t.width} of ${t.box[2].toFixed(0)})`);
  }
  for (let i = 0; i < hud.length; i++)
    for (let j = i + 1; j < hud.length; j++) {
      const a = hud[i].box, b = hud[j].box;
      if (overlap(a, b) && !contains(a, b) && !contains(b, a))
        out.push(`${hud[i].document} ${hud[i].name || hud[i].text} overlaps ${hud[j].document} ${hud[j].name || hud[j].text}`);
    }
  return out;
}

for (const phone of phones) {
  const size = `${phone.width}x${phone.height}`;
  describe(`the HUD on a phone of ${size} CSS pixels`, () => {
    let site, chromium, page;
    before(async () => {
      site = await serve();
      chromium = await launch();
      page = await chromium.browser.newPage();
      await page.emulate({
        viewport: { width: phone.width, height: phone.height, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                    isLandscape: true },
        userAgent,
      });
      // Headless chromium has no notch: the page is told of one as a phone's browser would tell it.
      await page.evaluateOnNewDocument((insets) => { window.holdlineTestInsets = insets; }, phone.insets);
      await page.goto(site.url + "index.html");
      await waitForFirstFrame(page);
    });
    after(async () => {
      if (chromium) await chromium.close();
      if (site) await site.close();
    });

    test("the game knows the phone's shape, size and insets and shows its phone layout", async () => {
      await page.waitForFunction(() => {
        const s = JSON.parse(Module.ccall("holdline_probe", "string", ["string"], [""]));
        return s.shown.includes("play_screen.xml");
      }, { timeout: 30000, polling: 100 });
      const state = await probe(page);
      assert.deepEqual(state.screen.view, [Math.round((720 * phone.width) / phone.height), 720]);
      assert.ok(Math.abs(state.screen.cssPerViewPixel - phone.height / 720) < 0.002, `${state.screen.cssPerViewPixel}`);
      assert.equal(state.screen.layout, "phone");
      const scale = 720 / phone.height;
      assert.ok(Math.abs(state.screen.insets[3] - phone.insets.left * scale) < 1, `left inset ${state.screen.insets}`);
      assert.ok(Math.abs(state.screen.insets[2] - phone.insets.bottom * scale) < 1, `bottom inset ${state.screen.insets}`);
    });

    // Once, on the first phone: other shapes of the same height.
    if (phone === phones[0]) test("at 20:9 and 21:9 the game fills the screen too; only beyond 21:9 are there bars", async () => {
      const shapes = [{ width: 800, height: 360, bars: false }, { width: 840, height: 360, bars: false },
                      { width: 960, height: 360, bars: true }];
      for (const shape of shapes) {
        await page.setViewport({ width: shape.width, height: shape.height, deviceScaleFactor: 3, isMobile: true,
                                 hasTouch: true, isLandscape: true });
        await new Promise((r) => setTimeout(r, 400));  // a few frames: the canvas follows its box
        const box = await page.evaluate(() => {
          const r = document.getElementById("canvas").getBoundingClientRect();
          return { left: r.left, width: r.width, height: r.height };
        });
        const state = await probe(page);
        const aspect = Math.min(shape.width / shape.height, 21 / 9);
        assert.deepEqual(state.screen.view, [Math.round(720 * aspect), 720], `${shape.width}x${shape.height}`);
        assert.ok(Math.abs(box.height - shape.height) < 1, `${shape.width}x${shape.height}: full height`);
        if (shape.bars) assert.ok(box.left > 10, `${shape.width}x${shape.height}: bars at the sides (${box.left})`);
        else assert.ok(Math.abs(box.width - shape.width) < 1, `${shape.width}x${shape.height}: full width (${box.width})`);
      }
      await page.setViewport({ width: phone.width, height: phone.height, deviceScaleFactor: 3, isMobile: true,
                               hasTouch: true, isLandscape: true });
      await new Promise((r) => setTimeout(r, 400));
    });

    test("every text is at least 11 CSS pixels high, every button 40 x 40, none overlaps another", async () => {
      // The first purchase, as a new player makes it: a card, the buy buttons and a status entry show.
      let state = await probe(page);
      const buy = () => state.items.find((i) => i.name === "ButtonCharacter");
      const deadline = Date.now() + 30000;
      while (!buy() && Date.now() < deadline) {
        await new Promise((r) => setTimeout(r, 200));
        state = await probe(page);
      }
      assert.ok(buy(), "the characters panel shows a buy button");
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, height: r.height };
      });
      const [x, y, w, h] = buy().box;
      const s = box.height / 720;
      await new Promise((r) => setTimeout(r, 2500));  // gems for it
      await page.touchscreen.tap(box.left + (x + w / 2) * s, box.top + (y + h / 2) * s);
      await new Promise((r) => setTimeout(r, 1500));
      state = await probe(page);
      const texts = state.items.filter((i) => i.font > 0), buttons = state.items.filter((i) => i.button);
      assert.ok(texts.length >= 10, `texts to check (${texts.length})`);
      assert.ok(state.drawnTexts.length >= texts.length, `texts drawn in the game's font (${state.drawnTexts.length})`);
      for (const name of ["Button_Sound", "Button_Music", "Button_EnablrCharacters", "ButtonCharacter"])
        assert.ok(buttons.some((b) => b.name === name), `the button ${name} is among those checked`);
      assert.ok(state.items.some((i) => i.name === "DP"), "the status strip shows the bought character");
      mkdirSync(shots, { recursive: true });
      const png = await page.screenshot({ type: "png" });
      writeFileSync(join(shots, `phone-${size}.png`), png);
      if (process.env.HOLDLINE_DOC_SHOTS) {
        // At the canvas's own resolution, as the phone's screen shows the game.
        const doc = await page.screenshot({ type: "png", clip: { x: 0, y: 0, width: phone.width, height: phone.height,
                                                                   scale: 720 / phone.height / 3 } });
        writeFileSync(join(process.env.HOLDLINE_DOC_SHOTS, `phone-${size}.png`), doc);
      }
      assert.deepEqual(problems(state), []);
    });
  });
}
