// The page's service worker. It keeps the files of one build in a cache named by the build's hash and
// answers the page's requests for them from there, so that after one visit the game starts and plays
// without a network. A new build installs beside the running one and waits: the page lets it take over
// at its next start or between two levels, and a start is served by one worker only, so the files of
// two builds never meet in one start. Caches of other builds go once a new one is active.
'use strict';

// The build's hash and its files with their SHA-256, written in when the page is built.
const BUILD = /* build */ null;
const CACHE_PREFIX = 'room-runner-';
const CACHE = CACHE_PREFIX + BUILD.version;

const hex = (bytes) => Array.from(new Uint8Array(bytes), (byte) => byte.toString(16).padStart(2, '0')).join('');

// Every file of the build, each checked against its hash: a server half way through replacing one build
// by another fails the install (the browser tries again later) rather than leave a mix in the cache.
// `no-cache` asks the server each time, which answers "not modified" for a file the page just loaded.
async function precache() {
    const cache = await caches.open(CACHE);
    try {
        await Promise.all(Object.entries(BUILD.files).map(async ([path, sha256]) => {
            const response = await fetch(path, { cache: 'no-cache' });
            if (!response.ok) {
                throw new Error(`${path}: ${response.status} ${response.statusText}`);
            }
            const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
            if (digest !== sha256) {
                throw new Error(`${path} is not the one of build ${BUILD.version}`);
            }
            await cache.put(path, response);
        }));
    } catch (error) {
        await caches.delete(CACHE);
        throw error;
    }
}

self.addEventListener('install', (event) => {
    event.waitUntil(precache());
});

self.addEventListener('activate', (event) => {
    event.waitUntil(caches.keys().then((names) => Promise.all(
        names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE).map((name) => caches.delete(name)))));
});

// The page asks a waiting build to take over when nothing of the running one is still needed.
self.addEventListener('message', (event) => {
    if (event.data && event.data.type === 'take-over') {
        self.skipWaiting();
    }
});

// The file of the build a request names: the page itself for a navigation to the folder (whatever the
// address's options), else the file by its path inside the worker's folder; none for anything else.
function buildFile(request) {
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) {
        return null;
    }
    const path = url.pathname.slice(scope.pathname.length);
    if (request.mode === 'navigate' && (path === '' || path === 'index.html')) {
        return 'index.html';
    }
    return Object.prototype.hasOwnProperty.call(BUILD.files, path) ? path : null;
}

self.addEventListener('fetch', (event) => {
    const path = buildFile(event.request);
    if (path === null) {
        return;
    }
    // A file the cache lost (the browser may evict it) comes from the network as without a worker.
    event.respondWith(caches.open(CACHE).then((cache) => cache.match(path)).then((hit) => hit || fetch(event.request)));
});
