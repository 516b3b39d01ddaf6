// Shared by the browser test and the speed report: a static server for build-web/dist on 127.0.0.1
// and Debian's chromium driven by puppeteer-core, drawing WebGL in software (SwiftShader).
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { homedir, tmpdir } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";

const here = fileURLToPath(new URL(".", import.meta.url));
const root = resolve(here, "..", "..");
export const dist = resolve(process.env.HOLDLINE_WEB_DIST || join(here, "..", "..", "build-web", "dist"));
export const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// puppeteer-core lives in the web build's cache folder (tools/web/test.sh installs it there), not in
// the clone.
export function loadPuppeteer() {
  const cache = process.env.HOLDLINE_WEB_CACHE || join(homedir(), ".cache", "holdline-web");
  return createRequire(join(cache, "node", "package.json"))("puppeteer-core");
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
};

// Serves the folder as a static host would, gzip included where the browser asks for it; counts the
// bytes sent, so the speed report can tell the download size. `site.down = true` makes it answer every
// request with 503, as a network that is gone (it still counts the requests).
//
// `site.gate(path)` stands for a slow or failing network for one file: the next `refuse` requests for it
// get 503, and while `held` the others wait until `release()`; `asked` counts its requests.
export function serve(folder = dist) {
  const sent = { bytes: 0, files: {}, bodies: {}, refused: [] };  // bodies: full answers per path
  const gates = {};
  const site = {
    down: false,
    gate(path, { refuse = 0, held = false } = {}) {
      const gate = { refuse, held, asked: 0, waiting: [],
                     release() { gate.held = false; gate.waiting.splice(0).forEach((go) => go()); } };
      gates[path] = gate;
      return gate;
    },
    ungate(path) {
      gates[path]?.release();
      delete gates[path];
    },
  };
  const compressed = new Map();  // path -> [mtime, gzip body]: compressed once, as a host's cache would
  const gzipped = (file, body) => {
    const mtime = statSync(file).mtimeMs;
    const hit = compressed.get(file);
    if (hit && hit[0] === mtime) return hit[1];
    const out = gzipSync(body, { level: 9 });
    compressed.set(file, [mtime, out]);
    return out;
  };
  const server = createServer((req, res) => {
    if (site.down) {
      sent.refused.push(new URL(req.url, "http://x").pathname);
      res.writeHead(503).end();
      return;
    }
    const path = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const gate = gates[path];
    if (gate) {
      gate.asked++;
      if (gate.refuse > 0) {
        gate.refuse--;
        res.writeHead(503).end();
        return;
      }
      if (gate.held) {
        gate.waiting.push(() => answer(req, res, path));
        return;
      }
    }
    answer(req, res, path);
  });
  const answer = (req, res, path) => {
    const file = normalize(join(folder, path === "/" ? "index.html" : path));
    if (!file.startsWith(folder + sep) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    // As a static host: the browser keeps a copy and asks whether it is still current.
    const stat = statSync(file);
    const tag = `"${stat.size}-${stat.mtimeMs}"`;
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache",
                      ETag: tag };
    if (req.headers["if-none-match"] === tag) {
      sent.files[path] = 0;
      res.writeHead(304, headers).end();
      return;
    }
    let body = readFileSync(file);
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && !/\.png$/.test(file)) {
      body = gzipped(file, body);
      headers["Content-Encoding"] = "gzip";
    }
    sent.bytes += body.length;
    sent.files[path] = body.length;
    sent.bodies[path] = (sent.bodies[path] || 0) + 1;
    res.writeHead(200, headers).end(body);
  };
  return new Promise((ok) => server.listen(0, "127.0.0.1", () => ok(Object.assign(site, {
    server, sent, url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
  }))));
}

// The late save: every character of the main scene bought, each at level 200, chapter 10, saved a
// minute ago (no bonus menu).
// `changes` replace fields of the record (a chapter, a level).
export function lateSave(changes = {}) {
  const tool = process.env.HOLDLINE_SAVE_TOOL ||
    ["build-release", "build-ci", "build"].map((b) => join(root, b, "bin", "holdline-save")).find(existsSync);
  if (!tool) return null;
  const numbers = new Set();
  const walk = (v) => {
    if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === "object")
      for (const [k, x] of Object.entries(v)) k === "_buttonNumber" && typeof x === "number" ? numbers.add(x) : walk(x);
  };
  walk(JSON.parse(readFileSync(join(root, "content", "scenes", "main.json"), "utf8")));
  const characters = [...numbers].sort((a, b) => a - b);
  // 100 ns ticks since 0001-01-01, local time (kind 2): the page's clock is this machine's.
  const minuteAgo = new Date(Date.now() - 60000);
  const localMs = minuteAgo.getTime() - minuteAgo.getTimezoneOffset() * 60000;
  const ticks = (BigInt(localMs) + 62135596800000n) * 10000n;
  const record = {
    CharacterNumber: characters, CharacterLevelNumber: characters.map(() => 200),
    Coins: [123, 456, 789, 12, 345, 678, 901, 234, 567, 89], LevelNumber: 3, ChapterNumber: 10,
    oldTime: { ticks: Number(ticks), kind: 2 },
    ...changes,
  };
  const folder = mkdtempSync(join(tmpdir(), "holdline-late-"));
  try {
    const file = join(folder, "gamesave.data");
    execFileSync(tool, ["write", file], { input: JSON.stringify(record) });
    return readFileSync(file);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Puts a save into the page's browser storage: a page whose game stops at once (no such scene) lets
// the test write it; the next start restores it.
export async function storeSave(page, site, bytes) {
  await page.goto(site.url + "index.html?scene=no_such_scene");
  await page.waitForFunction(() => window.holdlineError !== undefined, { timeout: 60000, polling: 100 });
  await page.evaluate((data) => new Promise((done, fail) => {
    Module.FS.writeFile("/data/gamesave.data", new Uint8Array(data));
    Module.FS.syncfs(false, (err) => (err ? fail(err) : done()));
  }), [...bytes]);
}

export async function launch({ width = 1280, height = 720 } = {}) {
  const puppeteer = loadPuppeteer();
  const profile = mkdtempSync(join(tmpdir(), "holdline-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    userDataDir: profile,
    args: ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--disable-gpu-sandbox",
           "--disable-dev-shm-usage",
           `--window-size=${width},${height}`],
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// Waits for the page's first frame or its error message; the page notes both on window.
export async function waitForFirstFrame(page, timeoutMs = 60000) {
  await page.waitForFunction(() => window.holdlineFirstFrameMs !== undefined || window.holdlineError !== undefined,
                             { timeout: timeoutMs, polling: 50 });
  const error = await page.evaluate(() => window.holdlineError);
  if (error) throw new Error("the page shows an error: " + error);
  return page.evaluate(() => window.holdlineFirstFrameMs);
}

// The game's state as app/holdline/web_probe.h describes it; `names`: objects to place, comma-separated.
export async function probe(page, names = "") {
  return JSON.parse(await page.evaluate((n) => Module.ccall("holdline_probe", "string", ["string"], [n]), names));
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, as chromium writes them) as RGBA rows.
export function decodePng(buffer) {
  const { inflateSync } = createRequire(import.meta.url)("node:zlib");
  let pos = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString("latin1", pos + 4, pos + 8);
    const data = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || (data[9] !== 2 && data[9] !== 6)) throw new Error("unexpected PNG format");
      channels = data[9] === 6 ? 4 : 3;
    } else if (kind === "IDAT") {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const e = a + b - c, pa = Math.abs(e - a), pb = Math.abs(e - b), pc = Math.abs(e - c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = (row[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      out[(y * width + x) * 4] = row[x * channels];
      out[(y * width + x) * 4 + 1] = row[x * channels + 1];
      out[(y * width + x) * 4 + 2] = row[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? row[x * channels + 3] : 255;
    }
    prev = row;
  }
  return { width, height, pixels: out };
}

// How many distinct colours a rectangle of the image holds (a drawn frame has hundreds; a blank one, one).
export function distinctColours(image, x0, y0, x1, y1) {
  const seen = new Set();
  for (let y = Math.max(0, y0); y < Math.min(image.height, y1); y++)
    for (let x = Math.max(0, x0); x < Math.min(image.width, x1); x++)
      seen.add(image.pixels.readUInt32BE((y * image.width + x) * 4));
  return seen.size;
}
