// The page's preference store in headless chromium, against what a browser's storage may hold: texts
// nested far too deep to parse, a text too large to be copied aside within the storage's quota, and
// progress a fresh start sets aside. Each load gets back to a store that saves, and nothing is lost.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { browserForTests, gameState, openPhonePage, waitForFrames } from './support/harness.mjs';

const prefsKey = 'room-runner:prefs';

const shared = browserForTests();

// Loads the page at `query` with `text` stored under the preferences' key, then reports the game's
// state, the warnings and every stored key with its text's length and head.
async function loadWith(text, query = '') {
    const { context, page, console } = await openPhonePage(shared.browser);
    try {
        await context.addInitScript(([key, value]) => {
            if (!sessionStorage.getItem('stored')) {
                sessionStorage.setItem('stored', '1');
                localStorage.setItem(key, value);
            }
        }, [prefsKey, text]);
        await page.goto(`${shared.server.url}${query}`);
        await waitForFrames(page, 2);
        const state = await gameState(page);
        const stored = await page.evaluate(() => {
            const found = {};
            for (let i = 0; i < localStorage.length; ++i) {
                const name = localStorage.key(i);
                const value = localStorage.getItem(name);
                found[name] = { length: value.length, head: value.slice(0, 64) };
            }
            return found;
        });
        const warnings = console.messages.filter((m) => m.type === 'warning').map((m) => m.text);
        assert.deepEqual(console.errors(), [], `console errors:\n${console.text()}`);
        return { state, stored, warnings };
    } finally {
        await context.close();
    }
}

const deep = (depth) => '['.repeat(depth) + ']'.repeat(depth);

test('texts nested too deep or too large to copy are set aside and the store saves again', { timeout: 120_000 }, async () => {
    const cases = [
        { name: '10,000 deep in a value', text: `{"Level": ${deep(10_000)}}`, copy: 'whole' },
        { name: '100,000 deep', text: deep(100_000), copy: 'whole' },
        // Never closed: unreadable, and 4.5 MiB, too much for a second copy in one origin's quota.
        { name: '4.5 MiB', text: `{"Level": 3, "x": "${'x'.repeat(4.5 * 1024 * 1024)}`, copy: 'head' },
    ];
    for (const c of cases) {
        const { state, stored, warnings } = await loadWith(c.text);
        assert.equal(state.level.number, 1, c.name);
        assert.equal(warnings.filter((w) => w.startsWith('Saved preferences could not be read')).length, 1,
            `${c.name}: ${warnings.join('\n')}`);
        const aside = Object.entries(stored).filter(([key]) => key.startsWith(`${prefsKey}.corrupt-`));
        assert.equal(aside.length, 1, `${c.name}: ${JSON.stringify(Object.keys(stored))}`);
        assert.equal(aside[0][1].head, c.text.slice(0, 64), c.name);
        assert.equal(aside[0][1].length, c.copy === 'whole' ? c.text.length : 65536, c.name);
        if (c.copy === 'head') {
            assert.ok(warnings.some((w) => w.includes(`at ${c.text.length} bytes`)), warnings.join('\n'));
        }
        // A store that saves, rather than memory for good: the level's start has been written.
        assert.ok(stored[prefsKey], `${c.name}: nothing saved`);
        assert.ok(!warnings.some((w) => w.includes('kept in memory only')), `${c.name}: ${warnings.join('\n')}`);
    }
});

test('a fresh start sets the saved progress aside', { timeout: 60_000 }, async () => {
    const saved = '{"Level": 7, "RoomNumber": 3, "Lamp": 1}';
    const { state, stored } = await loadWith(saved, '?fresh=1');
    assert.equal(state.level.number, 1);
    assert.equal(state.room.number, 1);
    const aside = Object.entries(stored).filter(([key]) => key.startsWith(`${prefsKey}.before-fresh-`));
    assert.deepEqual(aside.map(([, value]) => value.head), [saved], JSON.stringify(stored));
});
