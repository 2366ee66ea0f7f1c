// What the browser tests and the page benchmark share: the page served from a local server, the
// machine's chromium driven headless on software WebGL, a phone's viewport and the console of each page.
import assert from 'node:assert/strict';
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

export const sourceDir = resolve(fileURLToPath(new URL('../../..', import.meta.url)));

// Where `make web` puts the page, unless ROOM_RUNNER_WEB_DIR says otherwise.
export const pageDir = resolve(process.env.ROOM_RUNNER_WEB_DIR ?? join(sourceDir, 'build-web', 'web'));

// A phone held upright: 390 x 844 CSS pixels at three device pixels each, touch on.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const contentTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.png': 'image/png',
    '.css': 'text/css; charset=utf-8',
    '.ico': 'image/x-icon',
    '.webmanifest': 'application/manifest+json',
};

// Serves `folder` on 127.0.0.1 at a free port (or `port`), nothing cached. Resolves to { url, port,
// serve(folder) (what is served from now on), close() (the server gone, open connections cut) }.
export async function servePage(folder = pageDir, { port = 0 } = {}) {
    const check = (candidate) => {
        if (!existsSync(join(candidate, 'index.html'))) {
            throw new Error(`no page in ${candidate}: build it with 'make web'`);
        }
        return candidate;
    };
    let root = check(folder);
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(root + sep) || !existsSync(file) || !statSync(file).isFile()) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
            return;
        }
        response.writeHead(200, {
            'Content-Type': contentTypes[extname(file)] ?? 'application/octet-stream',
            'Content-Length': statSync(file).size,
            'Cache-Control': 'no-store',
        });
        createReadStream(file).pipe(response);
    });
    await new Promise((done, fail) => server.once('error', fail).listen(port, '127.0.0.1', done));
    const bound = server.address().port;
    return {
        url: `http://127.0.0.1:${bound}/`,
        port: bound,
        serve: (next) => {
            root = check(next);
        },
        close: () => new Promise((done) => {
            server.close(done);
            server.closeAllConnections();
        }),
    };
}

// The chromium of this machine: $CHROMIUM, else the first chromium on PATH. Nothing is downloaded.
export function findChromium() {
    if (process.env.CHROMIUM) {
        return process.env.CHROMIUM;
    }
    for (const folder of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const candidate = join(folder, name);
            if (folder && existsSync(candidate)) {
                return candidate;
            }
        }
    }
    throw new Error('no chromium on PATH; install it (scripts/setup does) or set CHROMIUM to its path');
}

const browserArgs = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
];

// Headless chromium with WebGL2 on SwiftShader, kept off the network it would otherwise reach for.
export function launchBrowser() {
    return chromium.launch({ executablePath: findChromium(), headless: true, args: browserArgs });
}

// For a test file: the browser launched before its tests and, unless `serve` is false, the page served;
// both gone after them. The returned object holds them as `browser` and `server` while the tests run.
export function browserForTests({ serve = true } = {}) {
    const shared = { browser: undefined, server: undefined };
    before(async () => {
        if (serve) {
            shared.server = await servePage();
        }
        shared.browser = await launchBrowser();
    });
    after(async () => {
        await shared.browser?.close();
        await shared.server?.close();
    });
    return shared;
}

// The same browser as a phone with a profile in `profileDir`: not a private window, so that it can
// install the page as an app. Resolves to { context, page, console }; closing the context ends it.
export async function launchPhoneProfile(profileDir) {
    const context = await chromium.launchPersistentContext(profileDir, {
        ...phone,
        executablePath: findChromium(),
        headless: true,
        args: browserArgs,
    });
    const page = context.pages()[0] ?? (await context.newPage());
    return { context, page, console: watchConsole(page) };
}

// Every console message and uncaught error of `page`, in order.
export function watchConsole(page) {
    const messages = [];
    page.on('console', (message) =>
        messages.push({ type: message.type(), text: message.text(), where: message.location()?.url ?? '' }));
    page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: String(error.stack ?? error) }));
    return {
        messages,
        errors: () => messages.filter((m) => m.type === 'error' || m.type === 'pageerror'),
        // All of it, for a failure message.
        text: () => messages.map((m) => `  ${m.type}: ${m.text}${m.where ? ` (${m.where})` : ''}`).join('\n'),
    };
}

// Runs `body`; at the end the consoles must hold no error. A failure carries each console's text.
export async function withoutConsoleErrors(consoles, body) {
    try {
        await body();
        for (const console of consoles) {
            assert.deepEqual(console.errors(), [], `console errors:\n${console.text()}`);
        }
    } catch (error) {
        error.message += consoles.map((console) => `\nthe page's console:\n${console.text()}`).join('');
        throw error;
    }
}

// A page in a fresh phone context (its own storage), with its console watched.
export async function openPhonePage(browser) {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    return { context, page, console: watchConsole(page) };
}

// Waits until the game has run at least `frames` frames.
export async function waitForFrames(page, frames = 1, timeout = 30_000) {
    try {
        await page.waitForFunction((count) => (window.roomRunner?.frames ?? 0) >= count, frames, { timeout });
    } catch (error) {
        const ran = await page.evaluate(() => (window.roomRunner ? window.roomRunner.frames : 'no window.roomRunner'));
        throw new Error(`the page did not reach frame ${frames} in ${timeout / 1000} s (frames: ${ran}; ${error.message.split('\n')[0]})`);
    }
}

export const gameState = (page) => page.evaluate(() => window.roomRunner.state());

// Waits until `state()` satisfies `predicate`, calling `observe` with every state read on the way.
export async function waitForState(page, predicate, { timeout = 60_000, observe = () => {} } = {}) {
    const deadline = Date.now() + timeout;
    let state;
    while (Date.now() < deadline) {
        state = await gameState(page);
        observe(state);
        if (predicate(state)) {
            return state;
        }
        await page.waitForTimeout(100);
    }
    throw new Error(`the game did not get there in ${timeout / 1000} s; last state: ${JSON.stringify(state)}`);
}
