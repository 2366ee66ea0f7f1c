// The page as an installed phone app: it installs, starts and plays with the server gone, takes a new
// build only at the next start or between levels and keeps the progress through it, vibrates only while
// vibration is on, plays in one tab at a time, and reads the progress earlier builds saved. The console
// shows no error in any of it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { appendFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, test } from 'node:test';

import {
    browserForTests, gameState, launchPhoneProfile, openPhonePage, pageDir, phone, servePage, sourceDir, waitForFrames,
    waitForState, withoutConsoleErrors,
} from './support/harness.mjs';

// The README's picture of the installed game goes beside the phone screenshot (scripts/test-web --screenshot).
const installPicture = join(dirname(process.env.ROOM_RUNNER_WEB_SCREENSHOT ?? join(pageDir, '..', 'web-tests', 'phone.png')),
                            'install.png');

const scratch = mkdtempSync(join(tmpdir(), 'room-runner-app-test-'));
const shared = browserForTests({ serve: false });

after(() => rmSync(scratch, { recursive: true, force: true }));

// A copy of the page built again with one byte more in its page: another build with another hash.
function anotherBuild(name) {
    const folder = join(scratch, name);
    cpSync(pageDir, folder, { recursive: true });
    appendFileSync(join(folder, 'index.html'), `<!-- ${name} -->\n`);
    execFileSync('python3', [join(sourceDir, 'apps/room-runner/web/stamp.py'), 'stamp', folder], { stdio: 'ignore' });
    return folder;
}

const versionOf = (page) => page.evaluate(() => window.roomRunner.version);
const storedPrefs = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('room-runner:prefs') ?? '{}'));

// The picture for the README: the icon on a phone's home screen beside the game it opens, drawn by the
// browser from the build's own icon and a screenshot of its first frames.
async function drawInstallPicture(context, page) {
    await waitForFrames(page, 60);
    const game = (await page.locator('#canvas').screenshot({ scale: 'css' })).toString('base64');
    const icon = readFileSync(join(pageDir, 'icons/icon-maskable-512.png')).toString('base64');
    const sketch = await context.newPage();
    await sketch.setViewportSize({ width: 840, height: 880 });
    await sketch.setContent(`<meta name="viewport" content="width=840"><body style="margin:0;background:#eef0f4;font:600 22px system-ui,sans-serif">
      <div style="display:flex;gap:40px;padding:28px 20px">
        <div style="width:380px;height:822px;border-radius:44px;background:linear-gradient(#3c6e9f,#8fb8d8);
                    box-shadow:0 0 0 10px #1b1d22;position:relative">
          <div style="position:absolute;left:150px;top:300px;text-align:center;color:#fff;width:80px">
            <img src="data:image/png;base64,${icon}" style="width:80px;height:80px;border-radius:50%">
            <div style="font-size:15px;margin-top:6px;white-space:nowrap;margin-left:-20px;width:120px">Room Runner</div>
          </div>
        </div>
        <img src="data:image/png;base64,${game}" style="width:380px;height:822px;border-radius:44px;
             box-shadow:0 0 0 10px #1b1d22">
      </div></body>`);
    mkdirSync(dirname(installPicture), { recursive: true });
    writeFileSync(installPicture, await sketch.screenshot({ scale: 'css' }));
    await sketch.close();
}

// The worker drops the caches of other builds as it takes over.
async function cachesAre(page, names) {
    try {
        await page.waitForFunction(async (expected) => JSON.stringify(await caches.keys()) === JSON.stringify(expected),
                                   names, { timeout: 10_000, polling: 100 });
    } catch {
        assert.deepEqual(await page.evaluate(() => caches.keys()), names);
    }
}

// A finger's tap through the DevTools protocol: real touch events, which count as the player's gesture.
async function tap(context, page, x = phone.viewport.width / 2, y = phone.viewport.height * 0.7) {
    const session = await context.newCDPSession(page);
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await session.detach();
}

// The autoplayed level running now, played to its end: resolves to the level shown after it.
async function finishLevel(page, { observe } = {}) {
    const { number } = (await gameState(page)).level;
    await waitForState(page, (state) => state.level.number === number + 1, { timeout: 240_000, observe });
    return number + 1;
}

test('installed once, the page starts and plays with the server gone, and a new build takes over only between levels or at the next start, keeping the progress', { timeout: 600_000 }, async () => {
    const buildA = pageDir;
    const buildB = anotherBuild('build-b');
    const buildC = anotherBuild('build-c');
    const worker = (folder) => readFileSync(join(folder, 'sw.js'), 'utf8');
    const [versionA, versionB, versionC] = [buildA, buildB, buildC].map((folder) => /"version": "([0-9a-f]{16})"/.exec(worker(folder))[1]);
    assert.equal(new Set([versionA, versionB, versionC]).size, 3, 'the three builds share a hash');

    let server = await servePage(buildA);
    const { port, url } = server;
    const { context, page, console } = await launchPhoneProfile(join(scratch, 'profile'));
    const cdp = await context.newCDPSession(page);
    try {
        await withoutConsoleErrors([console], async () => {
            // Installable: the manifest and its icons load, Chromium has nothing against installing it.
            await page.goto(url);
            await waitForFrames(page, 1);
            assert.equal(await versionOf(page), versionA);
            const { errors: manifestErrors, data } = await cdp.send('Page.getAppManifest');
            assert.deepEqual(manifestErrors, []);
            const manifest = JSON.parse(data);
            assert.equal(manifest.name, 'Room Runner');
            assert.equal(manifest.display, 'fullscreen');
            assert.equal(manifest.orientation, 'portrait');
            const icons = await page.evaluate(async (list) => Promise.all(list.map(async (icon) => {
                const picture = await createImageBitmap(await (await fetch(icon.src)).blob());
                return `${icon.purpose} ${picture.width}x${picture.height}`;
            })), manifest.icons);
            assert.deepEqual(icons.sort(), ['any 192x192', 'any 512x512', 'maskable 512x512']);
            await page.evaluate(() => navigator.serviceWorker.ready);
            await page.reload();
            await waitForFrames(page, 1);
            assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'no worker controls the page after a reload');
            assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
            await drawInstallPicture(context, page);

            // Offline: no server, no HTTP cache; a level is played through and kept.
            await server.close();
            await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
            await page.goto(`${url}?autoplay=1&levels=1`);
            await waitForFrames(page, 1);
            assert.equal(await finishLevel(page), 2);
            await page.reload();
            await waitForFrames(page, 1);
            assert.equal((await gameState(page)).level.number, 2, 'the level played offline was not kept');

            // Build B on the server: it installs while A plays the level, and takes over once it is over.
            await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
            server = await servePage(buildB, { port });
            await page.goto(`${url}?autoplay=1&levels=1`);
            await waitForFrames(page, 1);
            assert.equal(await versionOf(page), versionA);
            await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting, null, { timeout: 60_000, polling: 250 });
            // The page starts again on B as the next level is shown, which ends the wait for it.
            await finishLevel(page).catch(() => {});
            await page.waitForFunction((version) => window.roomRunner?.version === version && window.roomRunner.frames > 0,
                                       versionB, { timeout: 30_000, polling: 100 });
            const afterB = await gameState(page);
            // Taken over mid-level, B would play level 2 again.
            assert.equal(afterB.level.number, 3, 'build B did not start at the level after the one build A played');
            assert.equal((await storedPrefs(page)).Level, 3);
            await cachesAre(page, [`room-runner-${versionB}`]);

            // Build C: found by a start, it takes over at the next start, before its level is touched.
            server.serve(buildC);
            await page.goto(url);
            await waitForFrames(page, 1);
            assert.equal(await versionOf(page), versionB);
            await page.waitForFunction(async () => !!(await navigator.serviceWorker.getRegistration())?.waiting, null, { timeout: 60_000, polling: 250 });
            await page.reload();
            await page.waitForFunction((version) => window.roomRunner?.version === version && window.roomRunner.frames > 0,
                                       versionC, { timeout: 30_000, polling: 100 });
            assert.equal((await gameState(page)).level.number, 3, 'the progress of build A and B was lost in the update');
            await cachesAre(page, [`room-runner-${versionC}`]);
        });
    } finally {
        await context.close();
        await server.close();
    }
});

test('vibration: navigator.vibrate plays during a level while vibration is on, never while it is off, and its absence is no error; the screen stays awake only while a level runs', { timeout: 300_000 }, async () => {
    const server = await servePage();
    // The page's calls of vibrate and of the wake lock, kept in the page.
    const recorder = ([stored, vibrate]) => {
        window.calls = { vibrate: [], wake: [] };
        if (stored !== null && !sessionStorage.getItem('stored')) {
            sessionStorage.setItem('stored', '1');
            localStorage.setItem('room-runner:prefs', stored);
        }
        if (vibrate) {
            Navigator.prototype.vibrate = function (pattern) {
                window.calls.vibrate.push(pattern);
                return true;
            };
        } else {
            delete Navigator.prototype.vibrate;
        }
        WakeLock.prototype.request = function () {
            const sentinel = new EventTarget();
            sentinel.release = () => {
                window.calls.wake.push('release');
                return Promise.resolve();
            };
            window.calls.wake.push('request');
            return Promise.resolve(sentinel);
        };
    };
    const cases = [
        { name: 'on', stored: null, vibrate: true },
        { name: 'off', stored: '{"VibratorEnable":0}', vibrate: true },
        { name: 'without vibrate, as on iOS', stored: null, vibrate: false },
    ];
    try {
        for (const { name, stored, vibrate } of cases) {
            const { context, page, console } = await openPhonePage(shared.browser);
            try {
                await withoutConsoleErrors([console], async () => {
                    await context.addInitScript(recorder, [stored, vibrate]);
                    await page.goto(`${server.url}?autoplay=1&levels=1`);
                    await waitForFrames(page, 1);
                    await tap(context, page);
                    await waitForState(page, (state) => state.money.counter > 0, { timeout: 60_000 });
                    await page.waitForTimeout(1000);
                    const calls = await page.evaluate(() => window.calls);
                    assert.ok(!vibrate || (name === 'on') === calls.vibrate.length > 0, `${name}: vibrate called ${calls.vibrate.length} times`);
                    assert.ok(calls.vibrate.every((pattern) => Array.isArray(pattern) && pattern.every((ms) => ms > 0)),
                              `${name}: ${JSON.stringify(calls.vibrate)}`);
                    assert.deepEqual(calls.wake, ['request'], `${name}: the wake lock while the level runs`);
                    assert.ok(await page.evaluate(() => document.fullscreenElement !== null), `${name}: the first touch did not ask for fullscreen`);
                    if (name === 'on') {
                        await finishLevel(page);
                        assert.deepEqual((await page.evaluate(() => window.calls)).wake, ['request', 'release'],
                                         'the wake lock after the level');
                    }
                });
            } finally {
                await context.close();
            }
        }
    } finally {
        await server.close();
    }
});

test('one tab plays: a second tab says the game is open elsewhere and can take over, and the tab opened earlier cannot write over its progress', { timeout: 300_000 }, async () => {
    const server = await servePage();
    const { context, page: earlier, console: earlierConsole } = await openPhonePage(shared.browser);
    try {
        const later = await context.newPage();
        const { watchConsole } = await import('./support/harness.mjs');
        const laterConsole = watchConsole(later);
        await withoutConsoleErrors([earlierConsole, laterConsole], async () => {
            await earlier.goto(server.url);
            await waitForFrames(earlier, 1);
            assert.equal((await gameState(earlier)).level.number, 1);

            // Each tab is brought to the front before it is used, as a player switches tabs.
            await later.bringToFront();
            await later.goto(`${server.url}?autoplay=1&levels=1`);
            await later.getByText('open in another tab').waitFor({ timeout: 10_000 });
            await later.waitForTimeout(1000);
            assert.ok(!(await later.evaluate(() => window.roomRunner.frames)), 'the second tab runs the game too');

            // Taking over: the earlier tab saves, steps back and says so; the later one plays a level.
            await later.getByRole('button', { name: 'Play here' }).click();
            await earlier.getByText('open in another tab').waitFor({ timeout: 10_000 });
            await waitForFrames(later, 1);
            assert.ok(await later.locator('#canvas').isVisible(), 'the tab that took over does not show the game');
            assert.equal(await finishLevel(later), 2);
            await later.waitForTimeout(500);
            assert.equal((await storedPrefs(later)).Level, 2);

            // The earlier tab, reloaded, writes nothing over it; taking over, it plays level 2. From this load
            // on it cannot hear other tabs, as a tab frozen in the background cannot.
            await earlier.bringToFront();
            await earlier.addInitScript(() => {
                Object.defineProperty(BroadcastChannel.prototype, 'onmessage', { set() {}, get: () => null });
            });
            await earlier.reload();
            await earlier.getByText('open in another tab').waitFor({ timeout: 10_000 });
            assert.equal((await storedPrefs(later)).Level, 2, 'the earlier tab wrote over the progress');
            await earlier.getByRole('button', { name: 'Play here' }).click();
            await later.getByText('open in another tab').waitFor({ timeout: 10_000 });
            await waitForFrames(earlier, 1);
            assert.ok(await earlier.locator('#canvas').isVisible(), 'the tab that took over does not show the game');
            assert.equal((await gameState(earlier)).level.number, 2);
            assert.equal((await storedPrefs(earlier)).Level, 2);

            // A playing tab that does not answer has the game taken from it after a while; it stops and says so.
            await later.bringToFront();
            await later.getByRole('button', { name: 'Play here' }).click();
            await waitForFrames(later, 1, 30_000);
            await earlier.bringToFront();
            await earlier.getByText('now playing in another tab').waitFor({ timeout: 10_000 });
            const stoppedAt = await earlier.evaluate(() => window.roomRunner.frames);
            await earlier.waitForTimeout(500);
            assert.equal(await earlier.evaluate(() => window.roomRunner.frames), stoppedAt, 'the tab that lost the game plays on');
            assert.equal((await storedPrefs(later)).Level, 2);
        });
    } finally {
        await context.close();
        await server.close();
    }
});

test('progress saved by earlier builds loads, and progress of a newer format is left alone', { timeout: 120_000 }, async () => {
    const server = await servePage();
    const fixtures = JSON.parse(readFileSync(new URL('./fixtures/saved-progress.json', import.meta.url), 'utf8'));
    try {
        for (const { name, storage, level, newer } of fixtures) {
            const { context, page, console } = await openPhonePage(shared.browser);
            try {
                await withoutConsoleErrors([console], async () => {
                    await context.addInitScript((entries) => {
                        if (!sessionStorage.getItem('stored')) {
                            sessionStorage.setItem('stored', '1');
                            for (const [key, value] of Object.entries(entries)) {
                                localStorage.setItem(key, value);
                            }
                        }
                    }, storage);
                    await page.goto(server.url);
                    if (newer) {
                        await page.getByText('saved by a newer version').waitFor({ timeout: 10_000 });
                        await page.waitForTimeout(500);
                        assert.ok(!(await page.evaluate(() => window.roomRunner.frames)), `${name}: the game started`);
                        assert.deepEqual(await page.evaluate(() => ({ ...localStorage })), storage, `${name}: the storage changed`);
                        return;
                    }
                    await waitForFrames(page, 1);
                    const state = await gameState(page);
                    assert.equal(state.level.number, level, name);
                    const saved = JSON.parse(storage['room-runner:prefs']);
                    for (const [key, value] of Object.entries(saved)) {
                        assert.equal(state.prefs[key], value, `${name}: ${key}`);
                    }
                    assert.equal(await page.evaluate(() => localStorage.getItem('room-runner:prefs-format')), '1', name);
                });
            } finally {
                await context.close();
            }
        }
    } finally {
        await server.close();
    }
});
