// Frame rates with the browser's frame pacing off: the game's page against the floor page, the cheapest
// frame a page can show (a clear and one triangle over the whole canvas) at the same backing size.
import { chromium } from 'playwright-core';

import { findChromium, phone } from './harness.mjs';

// Headless chromium on SwiftShader, drawing frames as fast as it can rather than at the display's pace.
export function launchUncappedBrowser() {
    return chromium.launch({
        executablePath: findChromium(),
        headless: true,
        args: [
            '--use-angle=swiftshader',
            '--enable-unsafe-swiftshader',
            '--disable-gpu-vsync',
            '--disable-frame-rate-limit',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--no-first-run',
        ],
    });
}

const floorPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}canvas{display:block;width:100vw;height:100vh}</style>
</head><body><canvas id="canvas"></canvas></body></html>`;

// Animation frames a second of a page that clears and draws one full-screen triangle each frame, with
// its canvas's backing store at `width` x `height` and the game's context attributes.
export async function floorFramesPerSecond(browser, width, height, seconds = 4) {
    const context = await browser.newContext(phone);
    try {
        const page = await context.newPage();
        await page.setContent(floorPage);
        return await page.evaluate(([width, height, seconds]) => new Promise((done) => {
            const canvas = document.getElementById('canvas');
            canvas.width = width;
            canvas.height = height;
            const gl = canvas.getContext('webgl2', { alpha: false, depth: false, stencil: false, antialias: false });
            const shader = (type, text) => {
                const made = gl.createShader(type);
                gl.shaderSource(made, text);
                gl.compileShader(made);
                return made;
            };
            const program = gl.createProgram();
            gl.attachShader(program, shader(gl.VERTEX_SHADER, `#version 300 es
                void main() { vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
                              gl_Position = vec4(p, 0.0, 1.0); }`));
            gl.attachShader(program, shader(gl.FRAGMENT_SHADER, `#version 300 es
                precision highp float; out vec4 color; void main() { color = vec4(0.55, 0.75, 0.95, 1.0); }`));
            gl.linkProgram(program);
            gl.useProgram(program);
            let frames = 0;
            let start = null;
            const frame = (now) => {
                gl.viewport(0, 0, width, height);
                gl.clearColor(0.5, 0.7, 0.9, 1);
                gl.clear(gl.COLOR_BUFFER_BIT);
                gl.drawArrays(gl.TRIANGLES, 0, 3);
                if (start === null) {
                    start = now;
                } else {
                    ++frames;
                }
                if (start !== null && now - start >= seconds * 1000) {
                    done(frames / ((now - start) / 1000));
                } else {
                    requestAnimationFrame(frame);
                }
            };
            requestAnimationFrame(frame);
        }), [width, height, seconds]);
    } finally {
        await context.close();
    }
}
