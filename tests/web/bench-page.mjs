// Measures the page for bench_web and writes the figures as JSON to the file named by --out:
//   node tests/web/bench-page.mjs --out FILE [--moment FRAMES] [--loads N]
// - frames: the work of each frame of the built-in player's first level over the ten seconds before
//   --moment (default frame 900 of exact 1/60 s frames, 15 s into the level), on a phone (390 x 844 at
//   three device pixels per CSS pixel), with the size of the canvas drawn and the pace at which the
//   browser ran the frames;
// - uncapped: with the browser's frame pacing off, the animation frames a second the game's page runs
//   over the same stretch, and the floor page's at the same canvas size (see support/uncapped.mjs);
// - worst: the longest frame of the game's work while the built-in player plays three levels at the
//   display's pace, with the frame and level it came in;
// - loads: page load to the first frame in a fresh context (nothing cached), --loads times (default 3);
// - worker loads: the same once the page's worker has the build in its cache (a start after the first
//   visit, as an installed app starts), --loads times in one context;
// - transfer: every file of the build (those the worker precaches, and the worker) gzipped where a
//   server compresses them (scripts/serve-web: not the pictures), as a first visit downloads them. The
//   worker's own fetches of them right after are answered "not modified" by a server like serve-web.
import { readFileSync, writeFileSync } from 'node:fs';
import { extname, join } from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { launchBrowser, openPhonePage, pageDir, servePage } from './support/harness.mjs';
import { floorFramesPerSecond, launchUncappedBrowser } from './support/uncapped.mjs';

const { values } = parseArgs({
    options: { out: { type: 'string' }, moment: { type: 'string', default: '900' }, loads: { type: 'string', default: '3' } },
});
if (!values.out) {
    console.error('usage: bench-page.mjs --out FILE [--moment FRAMES] [--loads N]');
    process.exit(2);
}
const moment = Number(values.moment);
const span = 600;

function transferSizes() {
    const worker = readFileSync(join(pageDir, 'sw.js'), 'utf8');
    const build = JSON.parse(/const BUILD = (\{[\s\S]*?\n\});/.exec(worker)[1]);
    const files = {};
    for (const name of [...Object.keys(build.files), 'sw.js']) {
        const bytes = readFileSync(join(pageDir, name));
        files[name] = extname(name) === '.png' ? bytes.length : gzipSync(bytes).length;
    }
    return { files, total: Object.values(files).reduce((sum, size) => sum + size, 0) };
}

// Milliseconds from the start of the navigation to the first frame the game ran.
async function loadToFirstFrame(browser, url) {
    const { context, page } = await openPhonePage(browser);
    try {
        await page.goto(url);
        return await page.evaluate(
            () => new Promise((done) => {
                const look = () => ((window.roomRunner?.frames ?? 0) > 0 ? done(performance.now()) : requestAnimationFrame(look));
                look();
            }),
        );
    } finally {
        await context.close();
    }
}

// The same, `count` times, for starts served by the page's worker: one visit installs it, then each
// reload is a start from its cache.
async function loadsFromWorkerCache(browser, url, count) {
    const { context, page } = await openPhonePage(browser);
    const firstFrame = () => page.evaluate(
        () => new Promise((done) => {
            const look = () => ((window.roomRunner?.frames ?? 0) > 0 ? done(performance.now()) : requestAnimationFrame(look));
            look();
        }),
    );
    try {
        await page.goto(url);
        await firstFrame();
        await page.evaluate(() => navigator.serviceWorker.ready);
        const loads = [];
        for (let i = 0; i < count; ++i) {
            await page.reload();
            if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null))) {
                throw new Error('the reload was not served by the worker');
            }
            loads.push(await firstFrame());
        }
        return loads;
    } finally {
        await context.close();
    }
}

// The frames the game ran while its clock went from `from` to `to` seconds of the level, read in the
// browser's own frame callbacks. The game runs on the page's clock, so a slow page runs fewer frames
// over the same stretch of the level.
async function framesOfStretch(browser, url, from, to) {
    const { context, page } = await openPhonePage(browser);
    try {
        await page.goto(`${url}?autoplay=1&seed=0`);
        const measured = await page.evaluate(
            ([from, to, most]) => new Promise((done) => {
                const intervals = [];
                let first = null;
                let last = 0;
                let callbacks = 0;
                const look = (now) => {
                    const runner = globalThis.roomRunner;
                    // The state is read a few times a second: reading it is work the frames would feel.
                    const time = runner && runner.frames > 0 && ++callbacks % 6 === 0 ? runner.state().gameTime : null;
                    if (first !== null) {
                        intervals.push(now - last);
                    } else if (time !== null && time >= from) {
                        first = runner.frames;
                    }
                    last = now;
                    if (first !== null && time !== null && time >= to) {
                        const canvas = document.getElementById('canvas');
                        done({ frameMs: runner.frameMs().slice(-Math.min(most, runner.frames - first)), intervals,
                               canvas: { width: canvas.width, height: canvas.height } });
                    } else {
                        requestAnimationFrame(look);
                    }
                };
                requestAnimationFrame(look);
            }),
            [from, to, span],
        );
        const sorted = [...measured.intervals].sort((a, b) => a - b);
        return { ...measured, intervals: undefined, medianIntervalMs: sorted[Math.floor(sorted.length / 2)] ?? 0 };
    } finally {
        await context.close();
    }
}

// Animation frames a second of the game's page while its clock goes from `from` to `to` seconds of the
// level, in a browser whose frames are not paced; with the canvas's size.
async function uncappedFramesPerSecond(browser, url, from, to) {
    const { context, page } = await openPhonePage(browser);
    try {
        await page.goto(`${url}?autoplay=1&seed=0`);
        return await page.evaluate(
            ([from, to]) => new Promise((done) => {
                let first = null;
                let frames = 0;
                let callbacks = 0;
                const look = (now) => {
                    const runner = globalThis.roomRunner;
                    const time = runner && runner.frames > 0 && ++callbacks % 6 === 0 ? runner.state().gameTime : null;
                    if (first === null && time !== null && time >= from) {
                        first = now;
                    } else if (first !== null) {
                        ++frames;
                    }
                    if (first !== null && time !== null && time >= to) {
                        const canvas = document.getElementById('canvas');
                        done({ fps: frames / ((now - first) / 1000), canvas: { width: canvas.width, height: canvas.height },
                               drawScale: runner.state().screen.drawScale });
                    } else {
                        requestAnimationFrame(look);
                    }
                };
                requestAnimationFrame(look);
            }),
            [from, to],
        );
    } finally {
        await context.close();
    }
}

// The longest frame of the game's work while the built-in player plays three levels, victory panels
// and level starts included, at the display's pace.
async function worstFrameOfLevels(browser, url, levels) {
    const { context, page } = await openPhonePage(browser);
    try {
        await page.goto(`${url}?autoplay=1&seed=0&levels=${levels}`);
        let frames = -1;
        // The session stops stepping once the levels are done; a level is about half a minute.
        for (let still = 0; still < 3; ) {
            await page.waitForTimeout(1000);
            const now = await page.evaluate(() => globalThis.roomRunner?.frames ?? 0);
            still = now > 0 && now === frames ? still + 1 : 0;
            frames = now;
        }
        const worst = await page.evaluate(() => globalThis.roomRunner.worstFrame());
        const state = await page.evaluate(() => globalThis.roomRunner.state());
        return { ...worst, frames, levelReached: state.level?.number ?? 0 };
    } finally {
        await context.close();
    }
}

const server = await servePage();
const browser = await launchBrowser();
try {
    const loads = [];
    for (let i = 0; i < Number(values.loads); ++i) {
        loads.push(await loadToFirstFrame(browser, server.url));
    }
    const workerLoads = await loadsFromWorkerCache(browser, server.url, Number(values.loads));
    const frames = await framesOfStretch(browser, server.url, (moment - span) / 60, moment / 60);
    const worst = await worstFrameOfLevels(browser, server.url, 3);
    await browser.close();

    const uncappedBrowser = await launchUncappedBrowser();
    let uncapped;
    try {
        const game = await uncappedFramesPerSecond(uncappedBrowser, server.url, (moment - span) / 60, moment / 60);
        const floorFps = await floorFramesPerSecond(uncappedBrowser, game.canvas.width, game.canvas.height);
        uncapped = { ...game, floorFps };
    } finally {
        await uncappedBrowser.close();
    }
    writeFileSync(values.out, JSON.stringify({
        moment, ...frames, worst, uncapped, loadToFirstFrameMs: loads, workerLoadToFirstFrameMs: workerLoads,
        transfer: transferSizes(),
    }));
} finally {
    await browser.close();
    await server.close();
}
