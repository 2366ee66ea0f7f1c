// What the browser tests and the page benchmark share: the page served from a local server, the
// machine's chromium driven headless on software WebGL, a phone's viewport and the console of each page.
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { delimiter, extname, join, normalize, resolve, sep } from 'node:path';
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
};

// Serves `folder` on 127.0.0.1 at a free port, nothing cached. Resolves to { url, close() }.
export async function servePage(folder = pageDir) {
    if (!existsSync(join(folder, 'index.html'))) {
        throw new Error(`no page in ${folder}: build it with 'make web'`);
    }
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
        const file = normalize(join(folder, path.endsWith('/') ? `${path}index.html` : path));
        if (!file.startsWith(folder + sep) || !existsSync(file) || !statSync(file).isFile()) {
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
    await new Promise((done, fail) => server.once('error', fail).listen(0, '127.0.0.1', done));
    const { port } = server.address();
    return {
        url: `http://127.0.0.1:${port}/`,
        close: () => new Promise((done) => server.close(done)),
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

// Headless chromium with WebGL2 on SwiftShader, kept off the network it would otherwise reach for.
export function launchBrowser() {
    return chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            '--use-angle=swiftshader',
            '--enable-unsafe-swiftshader',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--no-first-run',
        ],
    });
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
