// The web build in a real browser: Debian's chromium, headless, as a phone in portrait with touch (and
// turned, and as desktop windows).
// Serves build/web/site through scripts/serve-web and plays the page as a player would: the board
// appears, a finger drags the current cell over a lane and lets go, the mouse does the same, the page
// keeps still under the drag, a screenshot shows the board, and a reload keeps the progress.
//
//   node --test web_test.mjs      (scripts/test-web builds the page and runs this)
//
// TENSTACK_SITE: the folder to serve (default build/web/site); CHROMIUM: the browser (default
// /usr/bin/chromium); TENSTACK_WEB_OUT: where the screenshots go (default build/web/test-output).
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = process.env.TENSTACK_SITE || path.join(root, 'build', 'web', 'site');
const outputDir = process.env.TENSTACK_WEB_OUT || path.join(root, 'build', 'web', 'test-output');
const browserPath = process.env.CHROMIUM || '/usr/bin/chromium';

// A phone in portrait.
// A pixel ratio of 2 rather than 3 keeps the software GL of a machine without a GPU at a usable pace.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The software GL of a machine without a GPU is slow: waits are generous, and every wait polls the
// page's own state, so a fast machine does not wait for them.
const kStartSeconds = 60;
const kTurnSeconds = 60;

let server;
let siteUrl;
let browser;

// `bytesLog`: a file where the server writes a line for each request answered, with the bytes it sent.
function startServer(folder = site, port = 0, bytesLog = null) {
  return new Promise((resolve, reject) => {
    const logging = bytesLog ? ['--log-bytes', bytesLog] : [];
    const child = spawn('python3', [path.join(root, 'scripts', 'serve-web'), '--no-build', '--quiet',
                                    '--port', String(port), '--site', folder, ...logging],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = seen.match(/serve-web: (http:\/\/\S+)/);
      if (match) resolve({ child, url: match[1] });
    });
    child.on('exit', (code) => reject(new Error(`serve-web exited with ${code} before serving`)));
  });
}

async function openGame(context, query = '', base = siteUrl) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`${message.text()} (${message.location().url})`);
  });
  page.problems = problems;
  page.logged = [];
  page.on('console', (message) => page.logged.push(message.text()));
  await page.goto(base + query);
  await waitForGame(page);
  return page;
}

// Waits until the page's origin holds exactly the caches named. (Polled from here: waitForFunction takes
// the promise an async function returns for a true answer at once.)
async function waitForCaches(page, names) {
  const deadline = Date.now() + kStartSeconds * 1000;
  let held;
  do {
    held = await page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('tenstack-')));
    if (held.join() === names.join()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  } while (Date.now() < deadline);
  assert.deepEqual(held, names, 'the caches of the page');
}

// A host that lets every file be cached for a day, as many static hosts do: each answer, index.html and
// the worker included, carries Cache-Control: max-age=86400. On 127.0.0.1 only.
function startCachingServer(folder) {
  const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                  '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(folder, path.normalize(name));
    let body;
    try {
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                              'Cache-Control': 'max-age=86400' });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

async function waitForGame(page) {
  await page.waitForFunction(() => window.tenstack || window.tenstackError, null, { timeout: kStartSeconds * 1000 });
  const error = await page.evaluate(() => window.tenstackError);
  assert.equal(error, undefined, `the game did not start: ${error}`);
}

const state = (page) => page.evaluate(() => window.tenstack.state());
const points = (page) => page.evaluate(() => window.tenstack.screenPoints());
const nextFrame = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));

// Waits until the game takes a throw: the board built, a current cell waiting.
async function waitForInput(page) {
  await page.waitForFunction(() => window.tenstack.screenPoints().inputOpen, null,
                             { timeout: kTurnSeconds * 1000, polling: 100 });
  return points(page);
}

// The lane to aim at: the one the onboarding asks for while it does, else the leftmost.
function targetLane(where) {
  const wanted = where.acceptedLanes.length > 0 ? where.acceptedLanes[0] : where.lanes[0].lane;
  return where.lanes.find((lane) => lane.lane === wanted);
}

// A drag as a finger or the mouse makes it: down on the current cell, quickly across to the lane, held
// still there for a moment, then up. The release throws into the lane under the finger, wherever the
// following cell has got to.
async function dragCurrentCellToLane(page, pointer) {
  const where = await waitForInput(page);
  const lane = targetLane(where);
  const start = where.cell;
  await pointer.down(start.x, start.y);
  const glide = 8;
  for (let i = 1; i <= glide; ++i) {
    await pointer.move(start.x + ((lane.x - start.x) * i) / glide, start.y);
    await nextFrame(page);
  }
  for (let frame = 0; frame < 3; ++frame) await nextFrame(page);
  await pointer.up(lane.x, start.y);
  return lane;
}

// Touches through the browser's own input pipeline (the DevTools protocol), as a touch screen sends them.
async function touchPointer(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                        { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  return {
    down: (x, y) => send('touchStart', x, y),
    move: (x, y) => send('touchMove', x, y),
    up: (x, y) => send('touchEnd', x, y),
  };
}

function mousePointer(page) {
  return {
    down: async (x, y) => { await page.mouse.move(x, y); await page.mouse.down(); },
    move: (x, y) => page.mouse.move(x, y),
    up: async (x, y) => { await page.mouse.move(x, y); await page.mouse.up(); },
  };
}

async function waitForMoves(page, moves) {
  await page.waitForFunction((wanted) => window.tenstack.state().moves === wanted, moves,
                             { timeout: kTurnSeconds * 1000, polling: 100 });
}

// Colours of a PNG, decoded by the page itself: how many distinct ones, and the share of the commonest.
async function colourSpread(page, png) {
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = `data:image/png;base64,${base64}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const commonest = Math.max(...counts.values());
    return { colours: counts.size, commonestShare: commonest / (pixels.length / 4) };
  }, png.toString('base64'));
}

before(async () => {
  mkdirSync(outputDir, { recursive: true });
  ({ child: server, url: siteUrl } = await startServer());
  browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    // WebGL 2 on the CPU where there is no GPU.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
});

describe('the web page on a phone', () => {
  let context;
  let page;

  before(async () => {
    context = await browser.newContext(phone);
    page = await openGame(context);
  });

  after(async () => {
    if (context) await context.close();
  });

  test('loads and shows the board at the phone\'s pixel ratio', async () => {
    await waitForInput(page);
    const now = await state(page);
    assert.equal(now.scene, 1, 'the game scene is loaded');
    assert.ok(now.grid.cells.some((cell) => cell.present && cell.stacks.length > 0), 'the board has stacks');
    assert.ok(now.currentCell && now.currentCell.length > 0, 'a current cell waits');
    assert.ok(now.moves > 0, 'moves are left');
    const stats = await page.evaluate(() => window.tenstack.stats());
    assert.equal(stats.width, phone.viewport.width * phone.deviceScaleFactor);
    assert.equal(stats.height, phone.viewport.height * phone.deviceScaleFactor);
    assert.equal(stats.pixelRatio, phone.deviceScaleFactor);
    assert.ok(stats.framesDrawn > 0 && stats.drawCalls > 0, JSON.stringify(stats));
  });

  test('a screenshot shows the board, not one flat colour', async () => {
    await nextFrame(page);
    const png = await page.screenshot();
    writeFileSync(path.join(outputDir, 'board.png'), png);
    const spread = await colourSpread(page, png);
    assert.ok(spread.colours > 50, `only ${spread.colours} colours`);
    assert.ok(spread.commonestShare < 0.8, `one colour covers ${Math.round(spread.commonestShare * 100)}%`);
  });

  test('a touch drag throws the current cell: one move spent', async () => {
    // Every touch on the canvas is the game's: the page must neither scroll nor zoom nor reload.
    await page.evaluate(() => {
      window.pageMarker = 'still here';
      window.touchDefaults = [];
      for (const type of ['touchstart', 'touchmove', 'touchend']) {
        window.addEventListener(type, (event) => window.touchDefaults.push([type, event.defaultPrevented]));
      }
    });
    const before = (await state(page)).moves;
    await dragCurrentCellToLane(page, await touchPointer(page));
    await waitForMoves(page, before - 1);
    writeFileSync(path.join(outputDir, 'after-throw.png'), await page.screenshot());

    const page_ = await page.evaluate(() => ({
      marker: window.pageMarker, scrollX: window.scrollX, scrollY: window.scrollY,
      scale: window.visualViewport.scale, defaults: window.touchDefaults,
    }));
    assert.equal(page_.marker, 'still here', 'the page was not reloaded');
    assert.deepEqual([page_.scrollX, page_.scrollY, page_.scale], [0, 0, 1]);
    assert.ok(page_.defaults.length >= 3, JSON.stringify(page_.defaults));
    for (const [type, prevented] of page_.defaults) assert.ok(prevented, `${type} reached the page`);
  });

  test('a tap on the undo control takes the throw back to the same board, for its price', async () => {
    await waitForInput(page);
    const before = await state(page);
    await dragCurrentCellToLane(page, await touchPointer(page));
    await waitForMoves(page, before.moves - 1);
    const where = await waitForInput(page);
    const undo = where.layout.hud.undo;
    assert.ok(undo, 'the undo control shows');
    const touch = await touchPointer(page);
    await touch.down(undo.x + undo.width / 2, undo.y + undo.height / 2);
    await nextFrame(page);
    await touch.up(undo.x + undo.width / 2, undo.y + undo.height / 2);
    await waitForMoves(page, before.moves);
    await waitForInput(page);
    const after = await state(page);
    writeFileSync(path.join(outputDir, 'undone.png'), await page.screenshot());
    assert.deepEqual([after.grid, after.currentCell, after.goals], [before.grid, before.currentCell, before.goals]);
    assert.equal(after.currency, before.currency - 100);
  });

  test('a pull down from the top neither scrolls nor reloads the page', async () => {
    const touch = await touchPointer(page);
    await touch.down(195, 40);
    for (let y = 40; y <= 700; y += 60) await touch.move(195, y);
    await touch.up(195, 700);
    await nextFrame(page);
    const after_ = await page.evaluate(() => ({ marker: window.pageMarker, scrollY: window.scrollY,
                                                scale: window.visualViewport.scale }));
    assert.deepEqual(after_, { marker: 'still here', scrollY: 0, scale: 1 });
  });

  test('the onboarding\'s first step, done by that throw, stays done after a reload', async () => {
    await waitForInput(page);
    assert.equal((await state(page)).store.TUTORIAL1, 1);
    assert.equal(await page.evaluate(() => window.localStorage.getItem('tenstack/TUTORIAL1')), 'i:1');
    await page.reload();
    await waitForGame(page);
    const where = await waitForInput(page);
    assert.deepEqual(where.acceptedLanes, [], 'every lane takes the throw again');
    assert.equal((await state(page)).store.TUTORIAL1, 1);
  });

  test('a mouse drag throws too', async () => {
    const before = (await state(page)).moves;
    await dragCurrentCellToLane(page, mousePointer(page));
    await waitForMoves(page, before - 1);
  });

  test('reports its frame times', async () => {
    // A few seconds of play at the display's pace.
    await page.waitForTimeout(3000);
    const stats = await page.evaluate(() => window.tenstack.stats());
    assert.ok(stats.samples > 0 && stats.workMs.mean > 0 && stats.intervalMs.mean > 0, JSON.stringify(stats));
    assert.ok(stats.workMs.median <= stats.workMs.p95 && stats.workMs.p95 <= stats.workMs.max);
    writeFileSync(path.join(outputDir, 'stats.json'), `${JSON.stringify(stats, null, 2)}\n`);
    console.log(`frame work ${stats.workMs.mean.toFixed(2)} ms mean, ${stats.workMs.p95.toFixed(2)} ms p95; ` +
                `frame interval ${stats.intervalMs.mean.toFixed(1)} ms mean; ${stats.drawCalls} draw calls; ` +
                `${stats.width}x${stats.height}`);
    assert.deepEqual(page.problems, []);
  });

  test('follows the phone turned to landscape', async () => {
    await page.setViewportSize({ width: phone.viewport.height, height: phone.viewport.width });
    await page.waitForFunction((wanted) => window.tenstack.stats().width === wanted,
                               phone.viewport.height * phone.deviceScaleFactor, { timeout: kTurnSeconds * 1000 });
    await nextFrame(page);
    await nextFrame(page);
    const png = await page.screenshot();
    writeFileSync(path.join(outputDir, 'landscape.png'), png);
    const spread = await colourSpread(page, png);
    assert.ok(spread.colours > 50 && spread.commonestShare < 0.8, JSON.stringify(spread));
    const where = await waitForInput(page);
    assert.ok(where.cell.x > 0 && where.cell.x < phone.viewport.height && where.cell.y < phone.viewport.width,
              `the current cell is on the screen: ${JSON.stringify(where.cell)}`);
  });

  test('starts afresh when the browser gives back a lost GL context', async () => {
    await page.evaluate(() => { window.pageMarker = 'before the loss'; });
    const reloaded = page.waitForEvent('load', { timeout: kStartSeconds * 1000 });
    await page.evaluate(() => {
      const lose = window.Module.ctx.getExtension('WEBGL_lose_context');
      lose.loseContext();
      setTimeout(() => lose.restoreContext(), 200);
    });
    await reloaded;
    await waitForGame(page);
    await waitForInput(page);
    assert.equal(await page.evaluate(() => window.pageMarker), undefined);
    assert.equal((await state(page)).store.TUTORIAL1, 1, 'the progress came through');
  });
});

// The layout on the shapes players bring: the lanes span half the screen's short side at least, every
// control of the HUD is on the screen and none covers the board; a phone turned mid-level, even in the
// middle of a drag, plays on in both orientations.
describe('the layout on every screen', () => {
  const shapes = [
    { name: 'phone-landscape', options: { ...phone, viewport: { width: 844, height: 390 } } },
    { name: 'desktop-1280x800', options: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 } },
    { name: 'desktop-1920x1080', options: { viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1 } },
  ];

  const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

  // Checks the layout as the page reports it, for a viewport of `width` x `height` CSS pixels.
  function checkLayout(where, width, height, label) {
    const xs = where.lanes.map((lane) => lane.x);
    const span = Math.max(...xs) - Math.min(...xs);
    const shortSide = Math.min(width, height);
    console.log(`${label}: the lanes span ${span.toFixed(0)} of ${shortSide} CSS pixels (${Math.round((100 * span) / shortSide)}%)`);
    assert.ok(span >= 0.5 * shortSide, `${label}: the lanes span ${span.toFixed(0)} of ${shortSide}`);
    const { hud, board } = where.layout;
    assert.ok(board, `${label}: the board is on the page`);
    assert.deepEqual(Object.keys(hud).sort(), ['coins', 'goals', 'level', 'restart', 'settings', 'tip', 'undo'], label);
    for (const [name, rect] of Object.entries(hud)) {
      assert.ok(rect.x >= 0 && rect.y >= 0 && rect.x + rect.width <= width + 0.5 && rect.y + rect.height <= height + 0.5,
                `${label}: ${name} is on the screen: ${JSON.stringify(rect)}`);
      assert.ok(!overlap(rect, board), `${label}: ${name} ${JSON.stringify(rect)} covers the board ${JSON.stringify(board)}`);
    }
  }

  async function turn(page, context, width, height) {
    await page.setViewportSize({ width, height });
    const ratio = await page.evaluate(() => window.tenstack.stats().pixelRatio);
    await page.waitForFunction((wanted) => window.tenstack.stats().width === wanted, width * ratio,
                               { timeout: kTurnSeconds * 1000 });
    await nextFrame(page);
    await nextFrame(page);
  }

  for (const shape of shapes) {
    test(`gives the board room on ${shape.name}`, async () => {
      const context = await browser.newContext(shape.options);
      try {
        const page = await openGame(context, '?save=:memory:&set=TUTORIAL1=1');
        const where = await waitForInput(page);
        writeFileSync(path.join(outputDir, `layout-${shape.name}.png`), await page.screenshot());
        checkLayout(where, shape.options.viewport.width, shape.options.viewport.height, shape.name);
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
      }
    });
  }

  test('a phone turned mid-level throws in both orientations, and a drag goes on through the turn', async () => {
    const context = await browser.newContext(phone);
    try {
      const page = await openGame(context, '?save=:memory:&set=TUTORIAL1=1');
      const { width, height } = phone.viewport;
      const throwOnce = async (label) => {
        checkLayout(await waitForInput(page), page.viewportSize().width, page.viewportSize().height, label);
        const before = (await state(page)).moves;
        await dragCurrentCellToLane(page, await touchPointer(page));
        await waitForMoves(page, before - 1);
      };
      await throwOnce('portrait');
      await turn(page, context, height, width);
      await throwOnce('landscape');
      await turn(page, context, width, height);
      await throwOnce('portrait again');

      // A finger on the current cell while the phone turns: the drag is not lost, and the release on the
      // turned screen throws.
      const where = await waitForInput(page);
      const before = (await state(page)).moves;
      const touch = await touchPointer(page);
      await touch.down(where.cell.x, where.cell.y);
      for (let i = 1; i <= 4; ++i) {
        await touch.move(where.cell.x + i * 5, where.cell.y);
        await nextFrame(page);
      }
      await turn(page, context, height, width);
      const turned = await points(page);
      assert.equal(turned.inputOpen, true, 'the cell is still held');
      const lane = turned.lanes[turned.lanes.length - 1];
      for (let i = 1; i <= 6; ++i) {
        await touch.move(turned.cell.x + ((lane.x - turned.cell.x) * i) / 6, turned.cell.y);
        await nextFrame(page);
      }
      for (let frame = 0; frame < 3; ++frame) await nextFrame(page);
      await touch.up(lane.x, turned.cell.y);
      await waitForMoves(page, before - 1);
      writeFileSync(path.join(outputDir, 'turned-mid-drag.png'), await page.screenshot());
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
});

// What a phone pays for a frame: the first level waiting for a throw, on a processor throttled six times
// (the DevTools protocol's CPU throttling). The figure is recorded and printed; the test asserts what does
// not depend on the machine's speed: a still board is not drawn, a finger on it is.
describe('frames on a slow phone', () => {
  let context;
  let page;
  let cdp;

  before(async () => {
    context = await browser.newContext(phone);
    page = await openGame(context, '?save=:memory:&set=TUTORIAL1=1');
    await waitForInput(page);
    cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 6 });
  });

  after(async () => {
    if (cdp) await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    if (context) await context.close();
  });

  const stats = () => page.evaluate(() => window.tenstack.stats());

  test('records the frame work with the input open', async () => {
    await page.evaluate(() => window.tenstack.forgetFrameSamples());
    await page.waitForTimeout(4000);
    const now = await stats();
    assert.ok(now.samples > 0 && now.workMs.p95 >= now.workMs.median, JSON.stringify(now));
    writeFileSync(path.join(outputDir, 'stats-throttled.json'), `${JSON.stringify(now, null, 2)}\n`);
    const drawn = now.drawnWorkMs ? `${now.drawnWorkMs.p95.toFixed(2)} ms p95 of the frames drawn` : 'no frame drawn';
    console.log(`throttled 6x, input open: frame work ${now.workMs.mean.toFixed(2)} ms mean, ` +
                `${now.workMs.p95.toFixed(2)} ms p95 over ${now.samples} frames; ${drawn}`);
  });

  // The fixed throw: the first level's first throw, by touch into the leftmost lane, from the finger going
  // down until input opens again. Its frame work is printed (95th and 99th percentiles, the worst frame);
  // bench/throw_frame_bench holds the same frames' ratios.
  test('records the frame work of a throw', async () => {
    await waitForInput(page);
    const before = (await state(page)).moves;
    await page.evaluate(() => window.tenstack.forgetFrameSamples());
    await dragCurrentCellToLane(page, await touchPointer(page));
    await waitForMoves(page, before - 1);
    await waitForInput(page);
    const now = await stats();
    assert.ok(now.samples > 0 && now.workMs.p99 >= now.workMs.p95, JSON.stringify(now));
    writeFileSync(path.join(outputDir, 'stats-throw-throttled.json'), `${JSON.stringify(now, null, 2)}\n`);
    console.log(`throttled 6x, a throw: frame work ${now.workMs.mean.toFixed(2)} ms mean, ` +
                `${now.workMs.p95.toFixed(2)} ms p95, ${now.workMs.p99.toFixed(2)} ms p99, ` +
                `${now.workMs.max.toFixed(2)} ms worst over ${now.samples} frames (${now.steps} steps in all)`);
  });

  test('a still board is not drawn again, while its steps go on', async () => {
    const start = await stats();
    await page.waitForTimeout(1500);
    const later = await stats();
    assert.ok(later.steps > start.steps, 'the game steps on');
    assert.equal(later.framesDrawn, start.framesDrawn, JSON.stringify({ start, later }));
  });

  test('a finger on the current cell is drawn as it moves', async () => {
    const where = await waitForInput(page);
    const touch = await touchPointer(page);
    const start = await stats();
    await touch.down(where.cell.x, where.cell.y);
    for (let i = 1; i <= 10; ++i) {
      await touch.move(where.cell.x + i * 4, where.cell.y);
      await nextFrame(page);
      await nextFrame(page);
    }
    const during = await stats();
    await touch.up(where.cell.x + 40, where.cell.y);
    assert.ok(during.framesDrawn >= start.framesDrawn + 5, JSON.stringify({ start, during }));
    assert.deepEqual(page.problems, []);
  });
});

// The first visit on a slow phone: a fresh browser (nothing cached, no worker) on a 1.6 Mbit/s link with
// 150 ms of latency and a processor throttled four times. Printed: the bytes the server sent until the
// worker has filled its cache (the worker's own requests included), the time from the page's start to the
// game's start and to input open. Asserted is what does not depend on the machine: the big files come
// compressed and are sent once, the worker asking at most whether they changed.
describe('a first visit on a slow phone', () => {
  const kKilobit = 1000 / 8;
  const slowLink = { offline: false, latency: 150, downloadThroughput: 1600 * kKilobit, uploadThroughput: 750 * kKilobit };
  let own;
  let ownUrl;
  let bytesLog;
  let logFolder;
  let context;

  before(async () => {
    logFolder = mkdtempSync(path.join(os.tmpdir(), 'tenstack-bytes-'));
    bytesLog = path.join(logFolder, 'bytes.jsonl');
    ({ child: own, url: ownUrl } = await startServer(site, 0, bytesLog));
    context = await browser.newContext(phone);
  });

  after(async () => {
    if (context) await context.close();
    if (own) own.kill();
    if (logFolder) rmSync(logFolder, { recursive: true, force: true });
  });

  test('downloads the page once, compressed, and opens input', async () => {
    const page = await context.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', slowLink);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    try {
      await page.goto(ownUrl);
      await waitForGame(page);
      await waitForInput(page);
      const times = await page.evaluate(() => window.tenstack.stats());
      // The worker in charge has filled its cache.
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartSeconds * 1000 });
      const sent = readFileSync(bytesLog, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
      const total = sent.reduce((sum, line) => sum + line.bytes, 0);
      writeFileSync(path.join(outputDir, 'first-visit.json'), `${JSON.stringify({ times, sent }, null, 2)}\n`);
      console.log(`first visit at 1.6 Mbit/s + 150 ms, CPU 4x: ${(total / 1024).toFixed(1)} KiB sent ` +
                  `(${total} bytes, ${sent.length} requests); the game started at ${(times.startedMs / 1000).toFixed(2)} s, ` +
                  `input opened at ${(times.inputOpenedMs / 1000).toFixed(2)} s`);
      for (const kind of ['wasm', 'data', 'js']) {
        const named = new RegExp(`^/tenstack\\.[0-9a-f]{16}\\.${kind}$`);
        const full = sent.filter((line) => named.test(line.path) && line.status === 200);
        assert.equal(full.length, 1, `the ${kind} file sent ${full.length} times: ${JSON.stringify(sent)}`);
        assert.equal(full[0].encoding, 'br', `the ${kind} file is sent compressed`);
      }
      assert.ok(times.inputOpenedMs >= times.startedMs, JSON.stringify(times));
      assert.deepEqual(problems, []);
    } finally {
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await page.close();
    }
  });
});

// The progress the game shows, and the items of the page's local storage.
const progress = (now) => ({ level: now.levelIndex, number: now.levelNumber, currency: now.currency });
const storedItems = (page) => page.evaluate(() => Object.fromEntries(
    Object.keys(window.localStorage).filter((key) => key.startsWith('tenstack/')).map((key) => [key, window.localStorage.getItem(key)])));

// Progress as the game writes it: the page's parameters write it into the store (as --set does), the
// store writes it to the browser's local storage, and a later visit, a reload after a throw, reads it back.
describe('progress in the browser\'s storage', () => {
  let context;

  before(async () => {
    context = await browser.newContext(phone);
  });

  after(async () => {
    if (context) await context.close();
  });

  const expected = { level: 1, number: 2, currency: 250.5 };

  test('is written to local storage as each value is set', async () => {
    const page = await openGame(context, '?set=level=1&set=currentLevel=1&set=Currency=250.5');
    await waitForInput(page);
    assert.deepEqual(progress(await state(page)), expected);
    const items = await storedItems(page);
    // The level in play is kept too, from its first current cell on.
    assert.match(items['tenstack/keptLevel'] || '', /^t:\{"cells":/);
    delete items['tenstack/keptLevel'];
    assert.deepEqual(items, { 'tenstack/level': 'i:1', 'tenstack/currentLevel': 'i:1', 'tenstack/Currency': 'f:437a8000' });
    await page.close();
  });

  // What a reload must give back of the level in play.
  const inPlay = (now) => ({ grid: now.grid, currentCell: now.currentCell, moves: now.moves, goals: now.goals });

  test('survives a closed tab, and a reload after a throw finds the level as it was', async () => {
    const page = await openGame(context);
    await waitForInput(page);
    assert.deepEqual(progress(await state(page)), expected);
    const before = (await state(page)).moves;
    await dragCurrentCellToLane(page, await touchPointer(page));
    await waitForMoves(page, before - 1);
    await waitForInput(page);
    const left = await state(page);
    await page.reload();
    await waitForGame(page);
    await waitForInput(page);
    const reloaded = await state(page);
    assert.deepEqual(progress(reloaded), expected);
    assert.equal(reloaded.moves, before - 1, 'the spent move stays spent');
    assert.deepEqual(inPlay(reloaded), inPlay(left));
    assert.deepEqual(reloaded.store, left.store);
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('is left alone by a page that keeps nothing', async () => {
    const page = await openGame(context, '?save=:memory:&set=level=3');
    await waitForInput(page);
    assert.equal((await state(page)).levelIndex, 3);
    assert.equal(await page.evaluate(() => window.localStorage.getItem('tenstack/level')), 'i:1');
    await page.close();
  });

  test('refuses page parameters the game does not take', async () => {
    const page = await context.newPage();
    await page.goto(`${siteUrl}?frames=10`);
    await page.waitForFunction(() => window.tenstackError, null, { timeout: kStartSeconds * 1000 });
    assert.match(await page.evaluate(() => window.tenstackError), /frames: not a parameter/);
    assert.match(await page.textContent('#message'), /cannot start/);
    await page.close();
  });
});

// Two tabs at once and a full storage, each in a context of its own (its own storage).
describe('the browser\'s storage shared or full', () => {
  let context;

  beforeEach(async () => {
    context = await browser.newContext(phone);
  });

  afterEach(async () => {
    if (context) await context.close();
  });

  // Two tabs of the game: the one opened last saves, and the older one, told so once, plays on without
  // writing over it (it used to write its own, older progress over the newer tab's).
  test('is written by the tab opened last, never over it by an older tab', async () => {
    const older = await openGame(context, '?set=level=2&set=currentLevel=2');
    await waitForInput(older);
    const newer = await openGame(context);
    await waitForInput(newer);
    const kept = await storedItems(newer);
    const movesBefore = (await state(older)).moves;
    await dragCurrentCellToLane(older, await touchPointer(older));
    await waitForMoves(older, movesBefore - 1);
    // The turn's end, where the level in play is kept.
    await waitForInput(older);
    assert.deepEqual(await storedItems(older), kept, 'the older tab wrote nothing');
    assert.equal(await older.evaluate(() => window.tenstackNotice),
                 'Tenstack is open in another tab, which keeps your progress: what you play here is not saved.');
    const said = (await state(older)).log.filter((line) => line.includes('opened in another tab'));
    assert.equal(said.length, 1, JSON.stringify(said));
    assert.match(said[0], /^KeyValueStore: could not save .* \(the game was opened in another tab since, which saves the progress from now on\); keeping changes in memory/);
    // The newer tab goes on saving.
    const newerMoves = (await state(newer)).moves;
    await dragCurrentCellToLane(newer, await touchPointer(newer));
    await waitForMoves(newer, newerMoves - 1);
    await waitForInput(newer);
    assert.notEqual((await storedItems(newer))['tenstack/keptLevel'], kept['tenstack/keptLevel']);
    assert.equal(await newer.evaluate(() => window.tenstackNotice), undefined);
    assert.deepEqual(newer.problems, []);
    await older.close();
    await newer.close();
  });

  // A storage filled to its quota before the game starts still reads: the game plays on from what it holds,
  // says so once and saves nothing (it used to start afresh at level 1 with 500 coins and the onboarding).
  test('loads the stored progress from a full storage and plays on', async () => {
    const first = await openGame(context, '?set=level=3&set=currentLevel=3&set=Currency=720&set=TUTORIAL1=1');
    await waitForInput(first);
    await first.close();
    const page = await context.newPage();
    page.problems = [];
    const logged = [];
    page.on('console', (message) => logged.push(message.text()));
    await page.addInitScript(() => {
      // Fill the origin's storage up, before the game opens it, without the mark of the tab that saves:
      // no item can be added. The test's own filler is removed after.
      if (window.localStorage.getItem('filler-0') !== null) return;
      window.localStorage.removeItem('tenstack.owner');
      const chunk = 'x'.repeat(1 << 20);
      let size = chunk.length;
      for (let i = 0; size > 0; ++i) {
        try {
          window.localStorage.setItem(`filler-${i}`, chunk.slice(0, size));
        } catch {
          size >>= 1;
        }
      }
    });
    try {
      await page.goto(siteUrl);
      await waitForGame(page);
      await waitForInput(page);
      const now = await state(page);
      assert.deepEqual(progress(now), { level: 3, number: 4, currency: 720 });
      const said = now.log.filter((line) => line.includes('local storage'));
      assert.equal(said.length, 1, JSON.stringify(now.log));
      assert.match(said[0], /^KeyValueStore: cannot write to the browser's local storage \(QuotaExceededError.*\); loaded its \d+ entries into a memory store: changes this session will not be saved$/);
    } finally {
      await page.evaluate(() => Object.keys(window.localStorage).filter((key) => key.startsWith('filler-'))
                                    .forEach((key) => window.localStorage.removeItem(key)));
      await page.close();
    }
  });

});

// The page installed as a web app: the manifest and its icons, and the service worker that keeps the page
// for a visit without the network. These run on a copy of the site with a server of their own, which is
// stopped for the offline visit, and whose worker is changed to stand for a new build.
describe('the page as an installable web app', () => {
  let copy;
  let own;
  let ownUrl;
  let context;

  before(async () => {
    copy = mkdtempSync(path.join(os.tmpdir(), 'tenstack-site-'));
    cpSync(site, copy, { recursive: true });
    ({ child: own, url: ownUrl } = await startServer(copy));
    context = await browser.newContext(phone);
  });

  after(async () => {
    if (context) await context.close();
    if (own) own.kill();
    if (copy) rmSync(copy, { recursive: true, force: true });
  });

  const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('tenstack-')));

  test('has a manifest that parses, with icons that load at their sizes', async () => {
    const page = await context.newPage();
    await page.goto(ownUrl);
    const href = await page.getAttribute('link[rel=manifest]', 'href');
    const response = await page.request.get(new URL(href, ownUrl).href);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /manifest\+json/);
    const manifest = JSON.parse(await response.text());
    assert.equal(manifest.name, 'Tenstack');
    assert.ok(manifest.short_name && manifest.short_name.length <= 12, manifest.short_name);
    assert.equal(manifest.display, 'standalone');
    assert.equal(manifest.orientation, 'any');
    for (const colour of [manifest.theme_color, manifest.background_color]) assert.match(colour, /^#[0-9a-f]{6}$/i);
    const sizes = manifest.icons.map((icon) => icon.sizes);
    assert.ok(sizes.includes('192x192') && sizes.includes('512x512'), JSON.stringify(sizes));
    assert.ok(manifest.icons.some((icon) => icon.purpose.split(' ').includes('maskable')), 'a maskable icon');
    // A picture named by the manifest, loaded by the page: its size as "WxH".
    const loadedSize = (src) => page.evaluate(async (url) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, new URL(src, new URL(href, ownUrl)).href);
    for (const icon of manifest.icons) assert.equal(await loadedSize(icon.src), icon.sizes, icon.src);
    // Pictures of the game for the install dialogue, narrow and wide, at the sizes named.
    assert.deepEqual(manifest.screenshots.map((shot) => shot.form_factor).sort(), ['narrow', 'wide']);
    for (const shot of manifest.screenshots) {
      assert.equal(await loadedSize(shot.src), shot.sizes, shot.src);
      assert.ok(shot.label, `${shot.src} has a label`);
    }
    // The tab's icon, a description for search results and link previews, and zooming left to the browser.
    const head = await page.evaluate(async () => {
      const icon = document.querySelector('link[rel=icon]');
      const response = await fetch(icon.href);
      return { iconStatus: response.status, iconType: response.headers.get('content-type'),
               description: document.querySelector('meta[name=description]')?.content || '',
               viewport: document.querySelector('meta[name=viewport]').content };
    });
    assert.equal(head.iconStatus, 200);
    assert.match(head.iconType, /^image\//);
    assert.ok(head.description.length > 50, head.description);
    assert.doesNotMatch(head.viewport, /user-scalable=no|maximum-scale/);
    await page.close();
  });

  test('is controlled by its service worker, which caches every file the page loads', async () => {
    const page = await openGame(context, '', ownUrl);
    assert.equal(await page.evaluate(() => window.tenstackWorker), 'registered');
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartSeconds * 1000 });
    const names = await cacheNames(page);
    assert.equal(names.length, 1, JSON.stringify(names));
    assert.match(names[0], /^tenstack-[0-9a-f]{16}$/);
    const cached = await page.evaluate(async (name) => {
      const cache = await caches.open(name);
      return (await cache.keys()).map((request) => new URL(request.url).pathname);
    }, names[0]);
    // The page and what it loads (to play, and the tab's icons), each under its hashed name.
    const files = readdirSync(copy).filter((name) => /^(tenstack|manifest|icon|icon-32)\.[0-9a-f]{16}\.(js|wasm|data|webmanifest|svg|png)$/.test(name));
    assert.equal(files.length, 6, JSON.stringify(files));
    for (const file of ['/', '/index.html', ...files.map((name) => `/${name}`)]) {
      assert.ok(cached.includes(file), `${file} is not cached: ${JSON.stringify(cached)}`);
    }
    // The install dialogue's pictures are fetched by the browser when it shows them.
    for (const file of cached) assert.doesNotMatch(file, /screenshot/, `${file} is cached`);
    await page.close();
  });

  // Every file but the page and the worker carries its content's hash in its name, and the page loads
  // only such names: no cache can hand it a file of another build.
  test('names every file the page loads by its content\'s hash', async () => {
    const hashed = /^[a-z0-9-]+\.([0-9a-f]{16})\.[a-z]+$/;
    // The compressed copies (FILE.br, FILE.gz) go by their file's name.
    const plain = (name) => name.replace(/\.(br|gz)$/, '');
    for (const file of readdirSync(copy).filter((name) => !['index.html', 'sw.js'].includes(plain(name)))) {
      if (plain(file) !== file) {
        assert.ok(readdirSync(copy).includes(plain(file)), `${file} is a copy of no file`);
        continue;
      }
      const match = file.match(hashed);
      assert.ok(match, `${file} is not named by its hash`);
      assert.equal(createHash('sha256').update(readFileSync(path.join(copy, file))).digest('hex').slice(0, 16), match[1], file);
    }
    const page = await context.newPage();
    const asked = [];
    page.on('request', (request) => asked.push(new URL(request.url()).pathname.slice(1)));
    await page.goto(ownUrl + '?save=:memory:');
    await waitForGame(page);
    const loaded = asked.filter((name) => name !== '' && !name.startsWith('?') && name !== 'sw.js');
    for (const ending of ['.js', '.wasm', '.data']) {
      assert.ok(loaded.some((file) => file.startsWith('tenstack.') && file.endsWith(ending)), JSON.stringify(loaded));
    }
    for (const name of loaded) assert.match(name, hashed, `the page asked for ${name}`);
    await page.close();
  });

  test('plays a reload with the network gone: a throw lowers the moves', async () => {
    // With a query string, which the worker serves from the page's cached copy too.
    const page = await openGame(context, '?seed=3', ownUrl);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartSeconds * 1000 });
    own.kill();
    await new Promise((resolve) => own.once('exit', resolve));
    await context.setOffline(true);
    try {
      await page.reload();
      await waitForGame(page);
      assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker serves the page');
      await waitForInput(page);
      const before = (await state(page)).moves;
      await dragCurrentCellToLane(page, await touchPointer(page));
      await waitForMoves(page, before - 1);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.setOffline(false);
      // Back on the same port: the same origin, whose worker and cache these tests follow.
      ({ child: own, url: ownUrl } = await startServer(copy, new URL(ownUrl).port));
    }
    await page.close();
  });

  test('takes a new build\'s files into a new cache and deletes the old one', async () => {
    const page = await openGame(context, '', ownUrl);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartSeconds * 1000 });
    const [old] = await cacheNames(page);
    const worker = path.join(copy, 'sw.js');
    const rebuilt = readFileSync(worker, 'utf8').replace(/tenstack-[0-9a-f]{16}/, 'tenstack-0123456789abcdef');
    writeFileSync(worker, rebuilt);
    // Its compressed copies, which the server would send in its place, go with the old build.
    for (const copyOf of [`${worker}.br`, `${worker}.gz`]) rmSync(copyOf, { force: true });
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await waitForCaches(page, ['tenstack-0123456789abcdef']);
    assert.notEqual(old, 'tenstack-0123456789abcdef');
    await page.close();
  });
});

// A new build on a host that lets every file be cached (Cache-Control: max-age): the new worker takes the
// new page into its cache, not the old one the browser's HTTP cache still holds, and the next visit plays
// the new build. The new build stands as the same files with a page that differs and a worker of its own.
describe('a new build behind a caching host', () => {
  let copy;
  let host;
  let context;

  before(async () => {
    copy = mkdtempSync(path.join(os.tmpdir(), 'tenstack-cached-site-'));
    cpSync(site, copy, { recursive: true });
    host = await startCachingServer(copy);
    context = await browser.newContext(phone);
  });

  after(async () => {
    if (context) await context.close();
    if (host) host.server.close();
    if (copy) rmSync(copy, { recursive: true, force: true });
  });

  test('is played on the next visit, its page never taken from the HTTP cache', async () => {
    const page = await openGame(context, '', host.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: kStartSeconds * 1000 });
    const indexFile = path.join(copy, 'index.html');
    writeFileSync(indexFile, readFileSync(indexFile, 'utf8').replace('<title>Tenstack</title>', '<title>Tenstack</title><meta name="build" content="new">'));
    const worker = path.join(copy, 'sw.js');
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/tenstack-[0-9a-f]{16}/, 'tenstack-fedcba9876543210'));
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await waitForCaches(page, ['tenstack-fedcba9876543210']);
    const cachedPage = await page.evaluate(async () => {
      const cache = await caches.open('tenstack-fedcba9876543210');
      const pages = {};
      for (const request of await cache.keys()) {
        const name = new URL(request.url).pathname;
        if (name === '/' || name === '/index.html') pages[name] = await (await cache.match(request)).text();
      }
      return pages;
    });
    assert.deepEqual(Object.keys(cachedPage).sort(), ['/', '/index.html']);
    for (const text of Object.values(cachedPage)) assert.match(text, /<meta name="build" content="new">/, 'the new cache holds the new page');
    await page.reload();
    await waitForGame(page);
    assert.equal(await page.evaluate(() => document.querySelector('meta[name=build]')?.content), 'new');
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

// The settings panel by touch: the sound switched off there is kept in local storage and is still off
// after a reload. The pause panel of the back key, opened while the level opens, answers a touch.
describe('the settings panel', () => {
  let context;

  before(async () => {
    context = await browser.newContext(phone);
  });

  after(async () => {
    if (context) await context.close();
  });

  const controls = async (page) => (await points(page)).controls;
  async function tap(page, name) {
    const at = (await controls(page))[name];
    assert.ok(at, `the ${name} control shows`);
    const touch = await touchPointer(page);
    await touch.down(at.x, at.y);
    for (let i = 0; i < 3; ++i) await nextFrame(page);
    await touch.up(at.x, at.y);
    for (let i = 0; i < 3; ++i) await nextFrame(page);
  }

  test('turns the sound off by touch and keeps it after a reload', async () => {
    const page = await openGame(context);
    await waitForInput(page);
    assert.equal((await state(page)).store.Sound, undefined, 'on by default, nothing stored');
    assert.equal((await controls(page)).sound, null, 'the panel starts closed');

    await tap(page, 'settings');
    await page.waitForFunction(() => window.tenstack.screenPoints().controls.sound !== null, null,
                               { timeout: kTurnSeconds * 1000, polling: 100 });
    assert.equal((await points(page)).inputOpen, false, 'no throw while the panel is open');
    await tap(page, 'sound');
    await page.waitForFunction(() => window.tenstack.state().store.Sound === 0, null,
                               { timeout: kTurnSeconds * 1000, polling: 100 });
    assert.equal(await page.evaluate(() => window.localStorage.getItem('tenstack/Sound')), 'i:0');
    writeFileSync(path.join(outputDir, 'settings.png'), await page.screenshot());
    await tap(page, 'close');
    await waitForInput(page);

    await page.reload();
    await waitForGame(page);
    await waitForInput(page);
    assert.equal((await state(page)).store.Sound, 0, 'still off');
    assert.deepEqual(page.problems, []);
    await page.close();
  });

  test('pauses with Esc while the level opens, and Resume answers a touch', async () => {
    const page = await openGame(context, '?save=:memory:');
    // The game scene is there (its panels are), input not open yet.
    await page.waitForFunction(() => (window.tenstack.state().panels || {})['Canvas/GamePanel'], null,
                               { timeout: kStartSeconds * 1000, polling: 20 });
    assert.equal((await points(page)).inputOpen, false);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => (window.tenstack.state().panels || {})['Canvas/PausePanel'], null,
                               { timeout: kStartSeconds * 1000, polling: 50 });
    writeFileSync(path.join(outputDir, 'paused.png'), await page.screenshot());
    await tap(page, 'resume');
    await page.waitForFunction(() => !(window.tenstack.state().panels || {})['Canvas/PausePanel'], null,
                               { timeout: kTurnSeconds * 1000, polling: 100 });
    await waitForInput(page);
    assert.deepEqual(page.problems, []);
    await page.close();
  });
});

// The level map: opened by touch from the header's level pill, its stops follow a finger's drag and the
// wheel, and its back control returns to the level, which plays on.
describe('the level map', () => {
  const shownLevels = async (page) => (await state(page)).labels
    .filter((label) => label.path.includes('LevelMapPanel/View/Stop/Number') && label.text !== '')
    .map((label) => Number(label.text));
  const tapAt = async (page, point) => {
    const touch = await touchPointer(page);
    await touch.down(point.x, point.y);
    await nextFrame(page);
    await touch.up(point.x, point.y);
    for (let i = 0; i < 3; ++i) await nextFrame(page);
  };
  const mapOpen = (page) => page.waitForFunction(() => window.tenstack.state().panels['Canvas/LevelMapPanel'] === true,
                                                 null, { timeout: kTurnSeconds * 1000, polling: 100 });

  for (const shape of [{ name: 'phone', options: phone },
                       { name: 'phone-landscape', options: { ...phone, viewport: { width: 844, height: 390 } } }]) {
    test(`opens at the current level and scrolls with a finger on ${shape.name}`, async () => {
      const context = await browser.newContext(shape.options);
      try {
        // At level index 40 the levels before it show their numbers, those after it are locked.
        const page = await openGame(context, '?save=:memory:&set=TUTORIAL1=1&set=level=40');
        const where = await waitForInput(page);
        const pill = where.layout.hud.level;
        await tapAt(page, { x: pill.x + pill.width / 2, y: pill.y + pill.height / 2 });
        await mapOpen(page);
        const opened = await shownLevels(page);
        assert.ok(opened.includes(41), `the current level shows: ${opened}`);
        writeFileSync(path.join(outputDir, `map-${shape.name}.png`), await page.screenshot());

        // Dragging the path back (down a tall screen, right across a wide one) brings earlier levels.
        const { width, height } = shape.options.viewport;
        const wide = width > height;
        const touch = await touchPointer(page);
        await touch.down(width / 2, height / 2);
        for (let i = 1; i <= 10; ++i) {
          await touch.move(width / 2 + (wide ? i * 20 : 0), height / 2 - (wide ? 0 : i * 20));
          await nextFrame(page);
        }
        await touch.up(width / 2 + (wide ? 200 : 0), height / 2 - (wide ? 0 : 200));
        for (let i = 0; i < 3; ++i) await nextFrame(page);
        const dragged = await shownLevels(page);
        assert.ok(Math.min(...dragged) < Math.min(...opened), `earlier levels after the drag: ${opened} then ${dragged}`);
        assert.equal((await state(page)).replayLevel, null, 'a drag plays no level');

        await tapAt(page, (await points(page)).map.back);
        await page.waitForFunction(() => window.tenstack.state().panels['Canvas/LevelMapPanel'] === false, null,
                                   { timeout: kTurnSeconds * 1000, polling: 100 });
        await waitForInput(page);
        assert.deepEqual(page.problems, []);
      } finally {
        await context.close();
      }
    });
  }

  test('scrolls with the mouse wheel on a desktop', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 });
    try {
      const page = await openGame(context, '?save=:memory:&set=TUTORIAL1=1&set=level=40');
      const where = await waitForInput(page);
      const pill = where.layout.hud.level;
      await page.mouse.click(pill.x + pill.width / 2, pill.y + pill.height / 2);
      await mapOpen(page);
      const opened = await shownLevels(page);
      await page.mouse.move(640, 400);
      await page.mouse.wheel(0, 300);
      for (let i = 0; i < 3; ++i) await nextFrame(page);
      const wheeled = await shownLevels(page);
      assert.ok(Math.min(...wheeled) < Math.min(...opened), `earlier levels after the wheel: ${opened} then ${wheeled}`);
      writeFileSync(path.join(outputDir, 'map-desktop-1280x800.png'), await page.screenshot());
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  });
});
