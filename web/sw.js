// The page's service worker: it keeps the page's files so that the game loads and plays with
// no network.
//
// The build writes two constants above this text: kBuild, a hash of all the page's files, and
// kFiles, each file's SHA-256 by its name in the page's folder. So every new build is a new
// worker, and the browser installs it on the first visit that finds it. Its cache is filled
// from the network at install and every file is checked against its hash, so a cache holds
// exactly one build, never an old zemmat.wasm beside a new page; the old build's cache goes once
// the new one is whole.
//
// A visit asks the network for the page first. The page of this build: its files come from the
// cache. Another page (the server has a newer build): the page and its files come from the
// network, all of one build, while the browser installs the newer worker. No network: the
// cached build.
/* global kBuild, kFiles */
'use strict';

const kCache = 'zemmat-' + kBuild;
const kPage = 'index.html';
const scope = new URL(self.registration.scope);
// Page (client) ids whose page is this build's, and so may take its files from the cache.
const cachedPages = new Map();

self.addEventListener('install', (event) => {
  event.waitUntil(fill().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then(
      (names) => Promise.all(names.filter((name) => name.startsWith('zemmat-') && name !== kCache)
                                 .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return;
  }
  const name = url.pathname.slice(scope.pathname.length) || kPage;
  if (request.mode === 'navigate') {
    if (name === kPage) event.respondWith(visit(event));
  } else if (Object.hasOwn(kFiles, name)) {
    event.respondWith(file(event, name));
  }
});

async function fill() {
  const cache = await caches.open(kCache);
  try {
    await Promise.all(Object.entries(kFiles).map(async ([name, digest]) => {
      const response = await fetch(new URL(name, scope), {cache: 'no-cache'});
      if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
      // The server may be halfway through putting up another build.
      if (await sha256(await response.clone().arrayBuffer()) !== digest) {
        throw new Error(`${name} is not the file of this build`);
      }
      await cache.put(new URL(name, scope), response);
    }));
  } catch (error) {
    await caches.delete(kCache);  // the worker of the build before stays, with its whole cache
    throw error;
  }
}

async function visit(event) {
  let response = null;
  try {
    // Asked of the server every time, whatever a static host says about caching; an unchanged
    // page comes back as "not modified", from the browser's own cache.
    response = await fetch(event.request, {cache: 'no-cache'});
  } catch (error) {
    // No network: the cached page.
  }
  if (response && response.type === 'opaqueredirect') return response;
  let fromCache = !response || !response.ok;
  if (!fromCache) {
    fromCache = await sha256(await response.clone().arrayBuffer()) === kFiles[kPage];
  }
  cachedPages.set(event.resultingClientId, fromCache);
  if (fromCache) {
    const cached = await caches.match(new URL(kPage, scope), {cacheName: kCache});
    if (cached) return cached;
  }
  return response || Response.error();
}

async function file(event, name) {
  if (cachedPages.get(event.clientId) !== false) {
    const cached = await caches.match(new URL(name, scope), {cacheName: kCache});
    if (cached) return cached;
  }
  return fetch(event.request);
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}
