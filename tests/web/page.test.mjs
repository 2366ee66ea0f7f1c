// The game's page in headless chromium on a phone: it draws, it answers a finger, it plays a level
// through to the next and keeps the progress over a reload, and it starts over from defaults when the
// saved preferences are unreadable, and says so when the browser has no WebGL 2; the console shows no
// error on the way.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';

import { browserForTests, gameState, openPhonePage, pageDir, phone, sourceDir, waitForFrames, waitForState, withoutConsoleErrors } from './support/harness.mjs';
import { decodePng } from './support/png.mjs';

// Where the phone screenshot goes: the README's picture when ROOM_RUNNER_WEB_SCREENSHOT names it.
const screenshotFile =
    process.env.ROOM_RUNNER_WEB_SCREENSHOT ?? join(pageDir, '..', 'web-tests', 'phone.png');

const prefsKey = 'room-runner:prefs';
const unreadablePrefsWarning = 'Saved preferences could not be read';

const shared = browserForTests();

// A page of its own (fresh storage) for one test; at the end the console must hold no error.
async function withPhonePage(run) {
    const { context, page, console } = await openPhonePage(shared.browser);
    try {
        await withoutConsoleErrors([console], () => run(page, console, context));
    } finally {
        await context.close();
    }
}

// The first room's sky, as its workbook sets it.
// The sky's backdrop picture is 0.87 of white along its top edge, where no cloud is: the top of the
// screen shows the room's sky colour shaded by that much.
const skyTopShade = 0.87;

function firstRoomSky() {
    const room = JSON.parse(readFileSync(join(sourceDir, 'assets/text/Data/Rooms_Room1.json'), 'utf8').replace(/^\uFEFF/, ''));
    const hex = room.find((item) => item.sky).sky;
    return [1, 3, 5].map((at) => Math.round(parseInt(hex.slice(at, at + 2), 16) * skyTopShade));
}

const near = (a, b, tolerance) => a.every((value, i) => Math.abs(value - b[i]) <= tolerance);

test('the first frame shows the level under the sky at the phone\'s full density', { timeout: 60_000 }, async () => {
    await withPhonePage(async (page) => {
        await page.goto(shared.server.url);
        await waitForFrames(page, 1);
        // A second for the interface to settle, so the picture is the one a player sees.
        await waitForFrames(page, 60);

        const canvas = await page.evaluate(() => {
            const element = document.getElementById('canvas');
            const box = element.getBoundingClientRect();
            return { width: element.width, height: element.height, cssWidth: box.width, cssHeight: box.height,
                     touchAction: getComputedStyle(element).touchAction, screen: window.roomRunner.state().screen };
        });
        assert.deepEqual([canvas.cssWidth, canvas.cssHeight], [phone.viewport.width, phone.viewport.height]);
        assert.equal(canvas.touchAction, 'none');
        // Three device pixels per CSS pixel, 1170 x 2532, unless slow frames lowered the scale the state
        // reports; the game draws at the canvas's size.
        assert.ok([1, 0.75, 0.5].includes(canvas.screen.drawScale), `draw scale ${canvas.screen.drawScale}`);
        assert.deepEqual([canvas.screen.width, canvas.screen.height], [canvas.width, canvas.height]);
        const ratio = phone.deviceScaleFactor * canvas.screen.drawScale;
        assert.ok(Math.abs(canvas.width - phone.viewport.width * ratio) <= 1, `canvas ${canvas.width} x ${canvas.height}`);
        assert.ok(Math.abs(canvas.height - phone.viewport.height * ratio) <= 1, `canvas ${canvas.width} x ${canvas.height}`);

        const shot = await page.locator('#canvas').screenshot({ scale: 'css' });
        mkdirSync(dirname(screenshotFile), { recursive: true });
        writeFileSync(screenshotFile, shot);

        const picture = decodePng(shot);
        const sky = firstRoomSky();
        let skyAtTop = 0;
        let topPixels = 0;
        for (let y = 0; y < Math.ceil(picture.height * 0.02); ++y) {
            for (let x = 0; x < picture.width; ++x, ++topPixels) {
                skyAtTop += near(picture.pixel(x, y), sky, 8) ? 1 : 0;
            }
        }
        assert.ok(skyAtTop >= topPixels * 0.8, `only ${skyAtTop} of the ${topPixels} top pixels are the sky ${sky} (${screenshotFile})`);
        const colours = new Set();
        let unlikeSky = 0;
        for (let y = 0; y < picture.height; y += 4) {
            for (let x = 0; x < picture.width; x += 4) {
                const pixel = picture.pixel(x, y);
                colours.add(pixel.join());
                unlikeSky += near(pixel, sky, 40) ? 0 : 1;
            }
        }
        assert.ok(colours.size > 50 && unlikeSky > colours.size, `a blank picture: ${colours.size} colours (${screenshotFile})`);
    });
});

// One finger through the DevTools protocol, so that the page gets real touch events.
async function finger(context, page) {
    const session = await context.newCDPSession(page);
    const send = (type, x, y) =>
        session.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    return {
        down: (x, y) => send('touchStart', x, y),
        // A drag in small steps, a few frames each, as a finger moves.
        drag: async (from, to, y) => {
            for (let step = 1; step <= 10; ++step) {
                await send('touchMove', from + ((to - from) * step) / 10, y);
                const frames = await page.evaluate(() => window.roomRunner.frames);
                await waitForFrames(page, frames + 2);
            }
        },
        up: () => send('touchEnd'),
    };
}

test('a touch below the interface starts the run and a drag steers the character', { timeout: 60_000 }, async () => {
    await withPhonePage(async (page, _console, context) => {
        await page.goto(shared.server.url);
        await waitForFrames(page, 30);
        assert.equal((await gameState(page)).level.playing, false, 'playing before any touch');

        const y = Math.round(phone.viewport.height * 0.7);
        const hand = await finger(context, page);
        await hand.down(phone.viewport.width / 2, y);
        const started = await waitForState(page, (state) => state.level.playing, { timeout: 10_000 });

        await hand.drag(phone.viewport.width / 2, phone.viewport.width * 0.8, y);
        const right = await gameState(page);
        await hand.drag(phone.viewport.width * 0.8, phone.viewport.width * 0.25, y);
        const left = await gameState(page);
        await hand.up();

        const there = right.character.x - started.character.x;
        const back = left.character.x - right.character.x;
        assert.ok(Math.abs(there) > 0.3, `a drag across a third of the screen moved the character by ${there}`);
        assert.ok(Math.sign(back) === -Math.sign(there) && Math.abs(back) > 0.3,
                  `dragging back moved the character by ${back} after ${there}`);
    });
});

test('autoplay finishes a level through the victory panel, the next level survives a reload, and unreadable preferences start over', { timeout: 300_000 }, async () => {
    await withPhonePage(async (page, console, context) => {
        await page.goto(`${shared.server.url}?autoplay=1&levels=1`);
        await waitForFrames(page, 1);
        assert.equal((await gameState(page)).level.number, 1);

        let victoryShown = false;
        await waitForState(page, (state) => state.level.number === 2, {
            timeout: 240_000,
            observe: (state) => { victoryShown ||= state.panels.VictoryPanel?.showing === true; },
        });
        assert.ok(victoryShown, 'the next level began without the victory panel');

        await page.reload();
        await waitForFrames(page, 1);
        const reloaded = await gameState(page);
        assert.equal(reloaded.prefs.Level, 2, `stored after the reload: ${JSON.stringify(reloaded.prefs)}`);
        assert.equal(reloaded.level.number, 2);

        // The page writes its preferences as it goes away, so the bad value is put in before the next
        // load's scripts run, once.
        const unreadable = '{"Level": 2, not json';
        await context.addInitScript(([key, value]) => {
            if (!sessionStorage.getItem('prefs-spoiled')) {
                sessionStorage.setItem('prefs-spoiled', '1');
                localStorage.setItem(key, value);
            }
        }, [prefsKey, unreadable]);
        const mark = console.messages.length;
        await page.reload();
        await waitForFrames(page, 1);

        const fresh = await gameState(page);
        assert.equal(fresh.level.number, 1, 'the level after unreadable preferences');
        assert.equal(fresh.prefs.Level ?? 1, 1);
        const warnings = console.messages
            .slice(mark)
            .filter((m) => m.type === 'warning' && m.text.startsWith(unreadablePrefsWarning));
        assert.equal(warnings.length, 1, `warnings:\n${console.text()}`);
        const setAside = await page.evaluate((key) => {
            const found = {};
            for (let i = 0; i < localStorage.length; ++i) {
                const name = localStorage.key(i);
                if (name.startsWith(`${key}.corrupt-`)) {
                    found[name] = localStorage.getItem(name);
                }
            }
            return found;
        }, prefsKey);
        assert.deepEqual(Object.values(setAside), [unreadable], `set aside: ${JSON.stringify(setAside)}`);
    });
});

test('without WebGL 2 the page says so in place of the canvas', { timeout: 30_000 }, async () => {
    await withPhonePage(async (page, _console, context) => {
        await context.addInitScript(() => {
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
                return kind === 'webgl2' ? null : getContext.call(this, kind, ...rest);
            };
        });
        await page.goto(shared.server.url);
        await page.getByText(/WebGL 2/).first().waitFor({ state: 'visible', timeout: 10_000 });
        assert.equal(await page.locator('#canvas').isVisible(), false, 'the canvas is still shown');
        await page.waitForTimeout(500);
        assert.ok(!(await page.evaluate(() => window.roomRunner?.frames)), 'the game ran frames without WebGL 2');
    });
});
