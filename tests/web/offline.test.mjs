// The web build as an installed app on an emulated phone: chromium finds it installable, the first visit
// keeps an offline copy (the rest of the game, downloaded after the first frame, included), a start with the network gone plays from it, and a newly published build takes
// over whole at the start after the one that found it, never mixed with the old one; a build whose files
// on the server are not the ones it names is not taken.
//
//   node --test tests/web/        (tools/test.sh runs it after tools/web.sh build)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { appendFileSync, cpSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { dist, launch, probe, serve, waitForFirstFrame } from "./browser.mjs";

const root = resolve(fileURLToPath(new URL(".", import.meta.url)), "..", "..");
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const userAgent = "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
  "Chrome/130.0 Mobile Safari/537.36";

let folder, site, chromium, page;
const pageErrors = [];

// A build published into the served folder: a changed file, then its new name and worker.
function publish(change) {
  change();
  return execFileSync("python3", [join(root, "tools", "web", "offline_copy.py"), folder]).toString().trim();
}

const build = () => page.evaluate(() => document.documentElement.getAttribute("data-build"));

// The builds named by the game's files the page asked for (holdline.js?v=NAME and the others).
const buildsAskedFor = () => page.evaluate(() => [...new Set(performance.getEntriesByType("resource")
  .map((e) => new URL(e.name).searchParams.get("v")).filter((v) => v !== null))]);

async function reload() {
  await page.goto(site.url + "index.html?scene=combat");
  await waitForFirstFrame(page);
}

// Waits until the worker of `name` is the one in charge and has dropped every other build's copy.
async function servedBy(name) {
  await page.waitForFunction(async (n) => {
    const active = (await navigator.serviceWorker.getRegistration())?.active;
    const keys = await caches.keys();
    return navigator.serviceWorker.controller && active?.state === "activated" &&
      keys.length === 1 && keys[0] === "holdline-" + n;
  }, { timeout: 30000, polling: 100 }, name);
}

async function gemsRiseByTapping() {
  const start = Number((await probe(page)).gems.replace(",", "."));
  const deadline = Date.now() + 45000;
  while (Date.now() < deadline) {
    const state = await probe(page);
    if (Number(state.gems.replace(",", ".")) > start) return true;
    const target = state.zombies.sort((a, b) => a[0] - b[0])[0];
    if (target) {
      const box = await page.evaluate(() => {
        const r = document.getElementById("canvas").getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      // The view is 720 pixels high and as wide as the screen's shape makes it.
      const scale = box.height / 720;
      await page.touchscreen.tap(box.left + target[0] * scale, box.top + target[1] * scale);
    }
    await new Promise((r) => setTimeout(r, 60));
  }
  return false;
}

describe("the game offline and installed", () => {
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), "holdline-site-"));
    cpSync(dist, folder, { recursive: true });
    site = await serve(folder);
    chromium = await launch();
    page = await chromium.browser.newPage();
    page.on("pageerror", (e) => pageErrors.push(e.message));
    await page.emulate({ viewport: phone, userAgent });
  });

  after(async () => {
    if (chromium) await chromium.close();
    if (site) await site.close();
    if (folder) rmSync(folder, { recursive: true, force: true });
  });

  test("the first visit keeps an offline copy, and chromium finds the page installable", async () => {
    await reload();
    const first = await build();
    assert.match(first, /^[0-9a-f]{16}$/, "the page carries its build's name");
    await servedBy(first);
    assert.deepEqual(await buildsAskedFor(), [first]);
    // The copy came from what the page had downloaded: each large file crossed the network once.
    for (const name of ["/holdline.wasm", "/holdline.data", "/holdline.js", "/holdline-later.data"])
      assert.equal(site.sent.bodies[name], 1, `${name} downloaded ${site.sent.bodies[name]} times`);
    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepEqual(installabilityErrors, []);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepEqual(manifest.errors, []);
    await cdp.detach();
  });

  test("with the network gone, the page starts from its copy and plays", async () => {
    const name = await build();
    await page.setOfflineMode(true);
    site.down = true;  // nothing reaches the server either
    try {
      await reload();
      assert.equal(await build(), name);
      // The rest of the game too comes from the copy.
      await page.waitForFunction(() => window.holdlineLaterArrivedAt !== undefined, { timeout: 30000, polling: 100 });
      assert.ok(await gemsRiseByTapping(), "taps kill a zombie and its gold raises the gem counter");
      // A scene of the same build under another address, still offline.
      await page.goto(site.url + "index.html?scene=ui-gallery");
      await waitForFirstFrame(page);
    } finally {
      await page.setOfflineMode(false);
      site.down = false;
    }
    // The browser's own look for a newer worker aside, nothing was asked of the network.
    assert.deepEqual(site.sent.refused.filter((path) => path !== "/sw.js"), []);
  });

  test("a new build takes over whole: the start that finds it is all old, the next all new", async () => {
    const old = await build();
    const next = publish(() => appendFileSync(join(folder, "holdline.data.js"), "\nwindow.holdlineTestBuild = 2;\n"));
    assert.notEqual(next, old);

    await reload();  // the old copy starts; the new build installs beside it
    assert.equal(await build(), old);
    assert.equal(await page.evaluate(() => window.holdlineTestBuild), undefined);
    assert.deepEqual(await buildsAskedFor(), [old]);
    await servedBy(next);  // the page, having all it needs, lets the new build take over

    await reload();
    assert.equal(await build(), next);
    assert.equal(await page.evaluate(() => window.holdlineTestBuild), 2, "the new game's files, not the old");
    assert.deepEqual(await buildsAskedFor(), [next]);
    // An old build's file is not served in its place: a start still on the old page fails and says so.
    const status = await page.evaluate(async (o) => (await fetch(`holdline.js?v=${o}`)).status, old);
    assert.equal(status, 503);

    // The new copy is whole: offline, it starts.
    await page.setOfflineMode(true);
    site.down = true;
    try {
      await reload();
      assert.equal(await build(), next);
    } finally {
      await page.setOfflineMode(false);
      site.down = false;
    }
  });

  test("a build whose files on the server are not the ones it names is not taken", async () => {
    const kept = await build();
    // Published half-way: the worker names a page and a script, and the script changes after.
    publish(() => appendFileSync(join(folder, "holdline.data.js"), "\nwindow.holdlineTestBuild = 3;\n"));
    appendFileSync(join(folder, "holdline.data.js"), "\nwindow.holdlineTestBuild = 4;\n");
    await reload();
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
    });
    // The failed install leaves nothing behind: the old copy still serves, whole.
    await page.waitForFunction(async () => !(await navigator.serviceWorker.getRegistration()).installing,
                               { timeout: 30000, polling: 100 });
    await reload();
    assert.equal(await build(), kept);
    assert.equal(await page.evaluate(() => window.holdlineTestBuild), 2);
    assert.deepEqual(await page.evaluate(() => caches.keys()), ["holdline-" + kept]);
  });

  test("no script errors on the page", () => {
    assert.deepEqual(pageErrors, []);
  });
});
