// Speed of the web build in Debian's headless chromium (WebGL on SwiftShader, so on the CPU) at
// 1280 x 720, on this machine's processor and with chromium's CPU throttling at 4x and 6x (a mid-range
// and a low-end phone): for each scene, frames per second and the game's own milliseconds per frame
// (its frame function, drawing included); the time from opening the page to the game's first frame,
// here and on an emulated "Fast 4G" network from an empty cache (and when the second content package,
// downloaded after the first frame, is in); and the download size.
// A report, not a test: nothing here passes or fails. The targets: 60 frames per second at 4x, at least
// 30 at 6x, the first frame on Fast 4G under 3 s.
//
// Scenes: a scene name, or "main-late": the main scene restored from a save at chapter 10 with every
// character at level 200 (the save is written by the desktop save tool, holdline-save, from a build
// folder or HOLDLINE_SAVE_TOOL). While measuring, zombies are tapped twice a second, as a player would.
//
//   tools/web.sh build && node bench/web/speed.mjs [--seconds N] [--scenes combat,main,main-late]
//       [--throttle 1,4,6] [--loads N] [--network-throttle 1,4]   ("none" for no scenes or no Fast 4G loads)
import { existsSync, readFileSync, statSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";

import { dist, lateSave, launch, probe, serve, storeSave, waitForFirstFrame } from "../../tests/web/browser.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const seconds = Number(option("--seconds", "10"));
const scenes = option("--scenes", "combat,main,main-late").split(",").filter((s) => s && s !== "none");
const rates = option("--throttle", "1,4,6").split(",").map(Number);
const loads = Number(option("--loads", "3"));
const networkRates = option("--network-throttle", "1,4").split(",").filter((s) => s && s !== "none").map(Number);
// DevTools' "Fast 4G": about 9 Mbit/s down, 1.5 up, 165 ms round trip (bytes per second here).
const fast4g = { download: (9e6 / 8) * 0.9, upload: (1.5e6 / 8) * 0.9, latency: 165 };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const hasLater = existsSync(join(dist, "holdline-later.data"));
const site = await serve();
const chromium = await launch({ width: 1280, height: 720 });
const late = scenes.includes("main-late") ? lateSave() : null;
if (scenes.includes("main-late") && !late) console.log("main-late skipped: no holdline-save (build the desktop game first)");

// A context of its own: an empty cache, no offline copy, no save.
async function freshPage({ rate = 1, network = null } = {}) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  if (network) await page.emulateNetworkConditions(network);
  return { context, page };
}

async function openScene(scene, options = {}) {
  const { context, page } = await freshPage(options);
  if (scene === "main-late") await storeSave(page, site, late);
  site.sent.bytes = 0;
  site.sent.files = {};
  await page.goto(site.url + "index.html?scene=" + (scene === "main-late" ? "main" : scene));
  await waitForFirstFrame(page, 120000);
  const firstFrameMs = await page.evaluate(() => window.holdlineFirstFrameAt);
  // The server sends at once and the browser throttles: the later package is what came after.
  const laterPackage = () => site.sent.files["/holdline-later.data"] || 0;
  // The rest of the game, where the build has a second package: when it is in.
  let laterMs = null;
  if (hasLater) {
    await page.waitForFunction(() => window.holdlineLaterArrivedAt !== undefined, { timeout: 120000, polling: 50 });
    laterMs = await page.evaluate(() => window.holdlineLaterArrivedAt);
  }
  return { context, page, firstFrameMs, laterMs, firstBytes: site.sent.bytes - laterPackage(), bytes: site.sent.bytes };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

// Taps the zombie nearest the line twice a second until `until`.
async function tapUntil(page, until) {
  while (Date.now() < until) {
    const state = await probe(page);
    const target = state.zombies.sort((a, b) => a[0] - b[0])[0];
    if (target) await page.mouse.click(target[0], target[1]);
    await sleep(500);
  }
}

// Frames per second and the game's milliseconds per frame, read each second: the median second, and the
// best one (on a machine shared with other work, the best second is the closest to the game's own cost).
async function measure(scene, rate) {
  const { context, page } = await openScene(scene, { rate });
  // Past start-up: the restore of a late save takes a while, and the field fills.
  await tapUntil(page, Date.now() + (scene === "main-late" ? 15000 : 3000));
  const sample = () => page.evaluate(() => ({ t: performance.now(), frames: Module._holdline_frames(),
                                              busy: Module._holdline_frame_busy_ms() }));
  const seconds_ = [];
  let last = await sample();
  const end = Date.now() + seconds * 1000;
  let nextTap = 0;
  while (Date.now() < end) {
    if (Date.now() >= nextTap) {
      const state = await probe(page);
      const target = state.zombies.sort((a, b) => a[0] - b[0])[0];
      if (target) await page.mouse.click(target[0], target[1]);
      nextTap = Date.now() + 500;
    }
    await sleep(100);
    const now = await sample();
    if (now.t - last.t >= 1000 && now.frames > last.frames) {
      seconds_.push({ fps: ((now.frames - last.frames) * 1000) / (now.t - last.t),
                      ms: (now.busy - last.busy) / (now.frames - last.frames) });
      last = now;
    }
  }
  const state = await probe(page);
  await context.close();
  return { fps: median(seconds_.map((x) => x.fps)), bestFps: Math.max(...seconds_.map((x) => x.fps)),
           msPerFrame: median(seconds_.map((x) => x.ms)), bestMs: Math.min(...seconds_.map((x) => x.ms)),
           zombies: state.zombies.length };
}

const speedRows = [];
const playable = scenes.filter((s) => s !== "main-late" || late);
for (const scene of playable)
  for (const rate of rates) speedRows.push({ scene, rate, ...(await measure(scene, rate)) });

const loadRows = [];
for (const rate of [0, ...networkRates]) {
  // rate 0: this machine, the local network; otherwise Fast 4G at that CPU throttling.
  const firsts = [], laters = [];
  let bytes = 0, firstBytes = 0;
  for (let i = 0; i < loads; i++) {
    const opened = await openScene("main", rate === 0 ? {} : { rate, network: fast4g });
    firsts.push(opened.firstFrameMs);
    if (opened.laterMs !== null) laters.push(opened.laterMs);
    bytes = opened.bytes;
    firstBytes = opened.firstBytes;
    await opened.context.close();
  }
  loadRows.push({ rate, first: median(firsts), firsts, later: laters.length ? median(laters) : null, bytes, firstBytes });
}
await chromium.close();
await site.close();

const size = (f) => statSync(join(dist, f)).size;
const files = ["holdline.wasm", "holdline.js", "holdline.data", "holdline.data.js", "index.html",
               ...(hasLater ? ["holdline-later.data"] : [])];
const kb = (n) => (n / 1024).toFixed(0) + " KiB";
console.log("Download (as built, and with gzip -9 as a host would send it):");
let raw = 0, packed = 0;
for (const f of files) {
  const n = size(f), z = gzipSync(readFileSync(join(dist, f)), { level: 9 }).length;
  raw += n;
  packed += z;
  console.log(`  ${f.padEnd(18)} ${kb(n).padStart(10)} ${kb(z).padStart(10)}`);
}
console.log(`  ${"in all".padEnd(18)} ${kb(raw).padStart(10)} ${kb(packed).padStart(10)}`);
console.log(`Sent to the browser for one visit (gzip where it helps): ${kb(loadRows[0].bytes)}` +
            (hasLater ? `, ${kb(loadRows[0].firstBytes)} of it before the first frame` : ""));

console.log(`\nFirst frame of the main scene from an empty cache (median of ${loads} loads):`);
for (const r of loadRows) {
  const where = r.rate === 0 ? "local, no throttling" : `Fast 4G, CPU ${r.rate}x`;
  console.log(`  ${where.padEnd(22)} ${(r.first.toFixed(0) + " ms").padStart(9)}   (${r.firsts.map((v) => v.toFixed(0)).join(", ")})` +
              (r.later !== null ? `   the rest of the game in at ${r.later.toFixed(0)} ms` : ""));
}

console.log(`\nHeadless chromium, 1280 x 720, ${seconds} s per scene and throttling, tapping twice a second`);
console.log("(each second read alone: the median second, and the best)");
console.log("  scene       CPU   frames/s (best)   game ms/frame (best)   zombies");
for (const r of speedRows) {
  console.log(`  ${r.scene.padEnd(10)} ${(r.rate + "x").padStart(4)} ${r.fps.toFixed(1).padStart(10)} ${("(" + r.bestFps.toFixed(1) + ")").padStart(7)}` +
              ` ${r.msPerFrame.toFixed(2).padStart(14)} ${("(" + r.bestMs.toFixed(2) + ")").padStart(7)} ${String(r.zombies).padStart(9)}`);
}
