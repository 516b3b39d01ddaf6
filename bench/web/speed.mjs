// Speed of the web build in Debian's headless chromium (WebGL on SwiftShader, so on the CPU) at
// 1280 x 720: the time from opening the page to the game's first frame, frames per second and the
// game's own milliseconds per frame (its frame function, drawing included) for each scene, and the
// download size. A report, not a test: nothing here passes or fails.
//
//   tools/web.sh build && node bench/web/speed.mjs [--seconds N] [--scenes combat,main]
import { statSync } from "node:fs";
import { join } from "node:path";

import { dist, launch, serve, waitForFirstFrame } from "../../tests/web/browser.mjs";

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && args[i + 1] ? args[i + 1] : fallback;
};
const seconds = Number(option("--seconds", "10"));
const scenes = option("--scenes", "combat,main").split(",");
const loads = Number(option("--loads", "3"));

const site = await serve();
const chromium = await launch({ width: 1280, height: 720 });

async function openScene(scene) {
  // A context of its own: nothing cached from the run before.
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 1 });
  site.sent.bytes = 0;
  await page.goto(site.url + "index.html?scene=" + scene);
  await waitForFirstFrame(page);
  const firstFrameMs = await page.evaluate(() => window.holdlineFirstFrameAt);
  return { context, page, firstFrameMs, bytes: site.sent.bytes };
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor(v.length / 2)];
}

const rows = [];
for (const scene of scenes) {
  const firsts = [];
  let bytes = 0;
  for (let i = 0; i < loads; i++) {
    const { context, firstFrameMs, bytes: b } = await openScene(scene);
    firsts.push(firstFrameMs);
    bytes = b;
    await context.close();
  }
  const { context, page } = await openScene(scene);
  await new Promise((r) => setTimeout(r, 2000));  // past start-up
  const sample = () => page.evaluate(() => ({ t: performance.now(), frames: Module._holdline_frames(),
                                              busy: Module._holdline_frame_busy_ms() }));
  const a = await sample();
  await new Promise((r) => setTimeout(r, seconds * 1000));
  const b = await sample();
  await context.close();
  rows.push({
    scene, firstFrameMs: median(firsts), firstFrames: firsts, fps: ((b.frames - a.frames) * 1000) / (b.t - a.t),
    msPerFrame: (b.busy - a.busy) / (b.frames - a.frames), bytes,
  });
}
await chromium.close();
await site.close();

const size = (f) => statSync(join(dist, f)).size;
const raw = ["holdline.wasm", "holdline.js", "holdline.data", "holdline.data.js"].map((f) => [f, size(f)]);
const kb = (n) => (n / 1024).toFixed(0) + " KiB";
console.log("Download (as built, before the server compresses):");
for (const [f, n] of raw) console.log(`  ${f.padEnd(18)} ${kb(n).padStart(10)}`);
console.log(`  ${"wasm+js+data".padEnd(18)} ${kb(raw.reduce((s, [, n]) => s + n, 0)).padStart(10)}`);
console.log(`Sent to the browser for one visit, gzip where it helps: ${kb(rows[0].bytes)}`);
console.log(`\nHeadless chromium, 1280 x 720, ${seconds} s per scene (first frame: median of ${loads} fresh loads):`);
console.log("  scene      first frame   frames/s   game ms/frame");
for (const r of rows) {
  console.log(`  ${r.scene.padEnd(10)} ${(r.firstFrameMs.toFixed(0) + " ms").padStart(11)} ${r.fps.toFixed(1).padStart(10)}` +
              ` ${r.msPerFrame.toFixed(2).padStart(15)}`);
}
