// The page's files kept in the browser, so a visit with no network still
// plays. publish.mjs puts this build's `version`, the files every visit needs
// (`kept`) and the packages' files (`optional`, kept once the page that
// fetched them hands them over) above this text.
"use strict";
const cacheName = `brindlewick-${version}`;
const ours = new Set([...kept, ...optional].map((name) => new URL(name, self.registration.scope).href));
const pageAddress = new URL("./", self.registration.scope).href;
const pagePaths = new Set([new URL(pageAddress).pathname, new URL("index.html", pageAddress).pathname]);

self.addEventListener("install", (event) => {
  // Every file, or this build is not installed at all (the old one stays).
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(kept)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  // A new build's files replace the old ones whole.
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("brindlewick-") && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page hands over a package it fetched, bytes and all: kept as it is,
// never fetched again (the browser's own cache may hold no copy of it).
self.addEventListener("message", (event) => {
  const data = event.data || {};
  if (typeof data.keep !== "string" || !(data.bytes instanceof ArrayBuffer)) return;
  const address = new URL(data.keep, self.registration.scope).href;
  if (!optional.some((name) => new URL(name, self.registration.scope).href === address)) return;
  const type = address.endsWith(".js") ? "text/javascript" : "application/octet-stream";
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.put(address, new Response(data.bytes, { headers: { "content-type": type } })))
    .catch((e) => console.warn(`service worker: ${data.keep} is not kept (${e})`)));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (request.mode === "navigate" && url.origin === self.location.origin && pagePaths.has(url.pathname)) {
    // The page itself: the network's newest, or this build's when offline.
    event.respondWith(fetch(request).catch(() => caches.open(cacheName)
      .then((cache) => cache.match(pageAddress))
      .then((kept) => kept || Response.error())));
    return;
  }
  url.search = "";
  if (!ours.has(url.href)) return;  // replays and anything else: the network's
  // A hashed name never changes its content: the kept copy is the file.
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(url.href))
    .then((found) => found || fetch(request)));
});
