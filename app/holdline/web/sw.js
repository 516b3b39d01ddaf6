// The game's offline copy. Every file of one build is kept in a cache named after that build, so a
// start is served from one build only: never an older page with a newer game, or the other way round.
// tools/web/offline_copy.py writes the build's name and each file's SHA-256 below; a new build is a new
// worker, which the browser installs beside the running one.
"use strict";

const build = "@BUILD@";
const digests = /* @DIGESTS@ */ {};
const cacheName = "holdline-" + build;
const scope = self.registration.scope;

// The game's own files carry the build in their address (the page asks for holdline.js?v=BUILD).
const versioned = new Set(["holdline.data.js", "holdline.js", "holdline.wasm", "holdline.data", "holdline-later.data"]);
const keyOf = (name) => new URL(versioned.has(name) ? `${name}?v=${build}` : name, scope).href;

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, "0")).join("");
}

// Takes every file the page already has from the browser's HTTP cache where that is still valid (no
// second download on the first visit), and keeps it only if it is the one this build names; a file that
// is not is downloaded afresh once. A server half-way through publishing a build fails the install, and
// the browser tries again at a later visit, while the copy it has goes on serving.
async function fetchChecked(name, digest) {
  for (const cache of ["default", "reload"]) {
    // Under the address the page asked for, so that the HTTP cache has it.
    const response = await fetch(keyOf(name), { cache });
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) === digest)
      return { body, type: response.headers.get("Content-Type") || "application/octet-stream" };
  }
  throw new Error(`${name} on the server is not of build ${build}`);
}

async function fillCache() {
  const cache = await caches.open(cacheName);
  await Promise.all(Object.entries(digests).map(async ([name, digest]) => {
    const { body, type } = await fetchChecked(name, digest);
    await cache.put(keyOf(name), new Response(body, { status: 200, headers: { "Content-Type": type } }));
  }));
}

// A failed install keeps nothing of its build.
self.addEventListener("install", (event) => event.waitUntil(fillCache().catch(async (e) => {
  await caches.delete(cacheName);
  throw e;
})));

// A newer build takes over when a page that has everything it needs asks for it (the page does so
// after its first frame), or once no page of the old build is open.
self.addEventListener("message", (event) => {
  if (event.data === "activate") self.skipWaiting();
});

self.addEventListener("activate", (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name.startsWith("holdline-") && name !== cacheName) await caches.delete(name);
  await self.clients.claim();
})()));

async function answer(request) {
  const url = new URL(request.url);
  const cache = await caches.open(cacheName);
  if (request.mode === "navigate") {
    // The page under any query (?scene=combat); other pages of the site go to the network.
    const path = url.pathname.slice(new URL(scope).pathname.length);
    if (path === "" || path === "index.html") return (await cache.match(keyOf("index.html"))) || fetch(request);
    return fetch(request);
  }
  const v = url.searchParams.get("v");
  if (v !== null && v !== build) {
    // A file of another build (a page that started before this build took over): that build's copy
    // if it is still kept, else a failure the page reports, never this build's file in its place.
    const kept = await caches.match(request);
    return kept || new Response("", { status: 503, statusText: "Another build of the game" });
  }
  return (await cache.match(request)) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});
