// The page opened with ?watch=1 from `make serve-web`'s server follows the assets folder it serves: a
// door's price changed in a copy of the assets shows on the door without a reload.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { browserForTests, gameState, openPhonePage, pageDir, sourceDir, waitForFrames } from './support/harness.mjs';

let server;
let assets;
let scratch;

// scripts/serve-web on a free port; resolves to the address it prints.
function serveWeb(liveAssets) {
    const child = spawn('/usr/bin/python3', [join(sourceDir, 'scripts', 'serve-web'), pageDir, '--port', '0',
        '--live-assets', liveAssets], { stdio: ['ignore', 'pipe', 'inherit'] });
    return new Promise((done, fail) => {
        let printed = '';
        child.stdout.on('data', (chunk) => {
            printed += chunk;
            const address = /http:\/\/127\.0\.0\.1:\d+\//.exec(printed);
            if (address) {
                done({ url: address[0], close: () => child.kill() });
            }
        });
        child.once('exit', (code) => fail(new Error(`serve-web ended with ${code}: ${printed}`)));
    });
}

const shared = browserForTests({ serve: false });

before(async () => {
    scratch = mkdtempSync(join(tmpdir(), 'room-runner-watch-'));
    assets = join(scratch, 'assets');
    cpSync(join(sourceDir, 'assets'), assets, { recursive: true });
    server = await serveWeb(assets);
});

after(() => {
    server?.close();
    rmSync(scratch, { recursive: true, force: true });
});

test('a price saved in the served assets shows on the door of the running page', async () => {
    const { context, page, console } = await openPhonePage(shared.browser);
    await page.goto(`${server.url}?watch=1`);
    await waitForFrames(page, 30);
    const first = (await gameState(page)).doors[0];
    assert.ok(first, 'the level has doors');

    // The first price of the room's template is its first door's.
    const room = join(assets, 'templates', 'Room1.json');
    const text = readFileSync(room, 'utf8');
    writeFileSync(room, text.replace(/("price":\s*)\d+/, (price, key) => `${key}7`));
    await page.waitForFunction(() => window.roomRunner.state().doors.some((door) => door.price === 7 && door.label === '$7'),
        null, { timeout: 15_000 });
    assert.deepEqual(console.errors(), [], console.text());
    await context.close();
});
