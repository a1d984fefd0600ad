// The browser build's smoke test: Debian's Chromium, headless with software WebGL2, driven through
// playwright-core. Serves build/web on localhost itself. Prints "N passed, N failed" at the end.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');

const root = path.resolve(process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web'));
const shots = path.resolve(process.argv[3] || path.join(root, '..', 'web-test'));
const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
const width = 390;
const height = 844;
fs.mkdirSync(shots, { recursive: true });

// -- A static server for build/web, on a free loopback port.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// -- PNG pixels (8-bit RGB or RGBA, not interlaced: what Chromium writes).
function decodePng(buffer) {
  let offset = 8;
  let w = 0, h = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      w = body.readUInt32BE(0);
      h = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = w * channels;
  const pixels = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = (value + predicted) & 255;
    }
  }
  return { width: w, height: h, channels, pixels };
}

// How much of a picture is not one flat colour: distinct colours on a grid, and the spread of brightness.
function pictureVariety(png) {
  const image = decodePng(png);
  const colours = new Set();
  let sum = 0, sumSquares = 0, count = 0;
  for (let y = 0; y < image.height; y += 7)
    for (let x = 0; x < image.width; x += 7) {
      const i = (y * image.width + x) * image.channels;
      const r = image.pixels[i], g = image.pixels[i + 1], b = image.pixels[i + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      const luma = 0.3 * r + 0.59 * g + 0.11 * b;
      sum += luma;
      sumSquares += luma * luma;
      count++;
    }
  const mean = sum / count;
  return { colours: colours.size, spread: Math.sqrt(Math.max(0, sumSquares / count - mean * mean)) };
}

// -- The browser.
async function openPage(browser, base, options = {}) {
  const context = options.context || (await browser.newContext({ viewport: { width, height }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 }));
  const page = await context.newPage();
  const problems = [];
  page.on('console', (m) => {
    if (m.type() === 'error') problems.push('console error: ' + m.text());
  });
  page.on('pageerror', (e) => problems.push('page error: ' + e.message));
  if (options.init) await page.addInitScript(options.init);
  const started = Date.now();
  await page.goto(base + '/index.html');
  await page.waitForFunction(() => window.Module && Module.calledRun && Module.brainsqueezeState && (Module.brainsqueezeState() || {}).frames > 0, null, { timeout: 60000 });
  const firstFrameMs = Date.now() - started;
  // The level loads in the frames after the first.
  await page.waitForFunction(() => Module.brainsqueezeState().scenes.some((scene) => scene.name === 'Level1'), null, { timeout: 60000 });
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp, problems, firstFrameMs };
}

const state = (page) => page.evaluate(() => Module.brainsqueezeState());
function findObject(objects, name) {
  for (const object of objects) {
    if (object.name === name) return object;
    const found = findObject(object.children || [], name);
    if (found) return found;
  }
  return null;
}
// Searched inside the page: the whole dump is large (the pools hold many objects), and sending it
// over on every step of a walk made the steering lag behind the character.
async function playerPosition(page) {
  const at = await page.evaluate(() => {
    const find = (objects) => {
      for (const object of objects) {
        if (object.name === 'Player') return object;
        const found = find(object.children || []);
        if (found) return found;
      }
      return null;
    };
    for (const scene of Module.brainsqueezeState().scenes) {
      const player = find(scene.objects);
      if (player) return { x: player.position[0], z: player.position[2] };
    }
    return null;
  });
  if (!at) throw new Error('no Player object in the state dump');
  return at;
}
async function objectPosition(page, name) {
  const s = await state(page);
  for (const scene of s.scenes) {
    const object = findObject(scene.objects, name);
    if (object) return { x: object.position[0], z: object.position[2] };
  }
  throw new Error(`no ${name} object in the state dump`);
}
// Steers with the stick, as a player would, until the character stands on the named object.
async function walkTo(page, touch, name, timeoutMs = 40000) {
  const target = await objectPosition(page, name);
  const started = Date.now();
  await touch.down(1, stick.x, stick.y);
  for (;;) {
    const at = await playerPosition(page);
    const dx = target.x - at.x, dz = target.z - at.z;
    const distance = Math.hypot(dx, dz);
    if (distance < 0.75) break;  // well inside any pad
    if (Date.now() - started > timeoutMs) throw new Error(`could not walk to ${name} at (${target.x.toFixed(2)}, ${target.z.toFixed(2)}): stuck at (${at.x.toFixed(2)}, ${at.z.toFixed(2)})`);
    // World x is the stick's x, world z its up (screen up); slower when close.
    const scale = (reach * Math.min(1, Math.max(0.35, distance / 2))) / distance;
    touch.fingers.set(1, { x: stick.x + dx * scale, y: stick.y - dz * scale });
    await touch.send('touchMove');
    await page.waitForTimeout(30);
  }
  await touch.up(1);
}
async function waitGameSeconds(page, seconds) {
  const start = (await state(page)).time;
  await page.waitForFunction((t) => Module.brainsqueezeState().time >= t, start + seconds, { timeout: 120000, polling: 100 });
}

// Fingers through the browser's own touch input (CDP), as a phone's screen sends them.
class Touch {
  constructor(cdp) {
    this.cdp = cdp;
    this.fingers = new Map();
  }
  async send(type) {
    const touchPoints = [...this.fingers.entries()].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 }));
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async down(id, x, y) {
    this.fingers.set(id, { x, y });
    await this.send('touchStart');
  }
  async move(id, x, y, steps = 6) {
    const from = this.fingers.get(id);
    for (let i = 1; i <= steps; i++) {
      this.fingers.set(id, { x: from.x + ((x - from.x) * i) / steps, y: from.y + ((y - from.y) * i) / steps });
      await this.send('touchMove');
    }
  }
  async up(id) {
    const lifted = this.fingers.get(id);
    this.fingers.delete(id);
    // touchEnd lists the fingers still down; CDP takes the lifted one from what is missing.
    if (this.fingers.size === 0) await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    else await this.send('touchEnd');
    return lifted;
  }
}

// The joystick is drawn at the bottom middle of the screen.
const stick = { x: width / 2, y: height * 0.853 };
const reach = 100;  // past the rim: full speed

const results = [];
const only = process.env.WEB_TEST_ONLY || '';
async function check(name, fn) {
  if (only && !name.includes(only)) return;
  const began = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - began) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'];
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  const measured = {};
  try {
    let session;
    await check('the page loads without errors and the first frame shows the level', async () => {
      session = await openPage(browser, base);
      measured.firstFrameMs = session.firstFrameMs;
      await waitGameSeconds(session.page, 1.5);
      const png = await session.page.screenshot({ path: path.join(shots, 'start.png') });
      const variety = pictureVariety(png);
      expect(variety.colours > 40 && variety.spread > 12, `the canvas looks blank (${variety.colours} colours, brightness spread ${variety.spread.toFixed(1)})`);
      expect(session.problems.length === 0, session.problems.join('; '));
      const s = await state(session.page);
      expect(s.scenes.some((scene) => scene.name === 'Level1'), 'the level scene is not loaded');
    });
    if (!session) session = await openPage(browser, base);
    const { page, cdp } = session;
    const touch = new Touch(cdp);

    await check('a touch drag on the joystick moves the character, and letting go stops it', async () => {
      const before = await playerPosition(page);
      await touch.down(1, stick.x, stick.y);
      await touch.move(1, stick.x, stick.y - reach);
      await waitGameSeconds(page, 1.0);
      const moving = await playerPosition(page);
      await touch.up(1);
      await waitGameSeconds(page, 0.5);
      const stopped = await playerPosition(page);
      await waitGameSeconds(page, 0.5);
      const later = await playerPosition(page);
      const moved = Math.hypot(moving.x - before.x, moving.z - before.z);
      expect(moved > 1, `the character moved ${moved.toFixed(2)} m in a second of dragging`);
      expect(Math.hypot(later.x - stopped.x, later.z - stopped.z) < 0.2, 'the character goes on walking after the finger left');
      await page.screenshot({ path: path.join(shots, 'drag.png') });
    });

    // A second finger during a joystick drag: the stick stays with the first one.
    const secondFingerCases = [
      { name: 'a tap elsewhere', act: async () => { await touch.down(2, 320, 200); await touch.up(2); } },
      { name: 'a drag elsewhere the other way', act: async () => { await touch.down(2, 300, 300); await touch.move(2, 200, 500); await touch.up(2); } },
      { name: 'a second finger on the joystick itself', act: async () => { await touch.down(2, stick.x + 30, stick.y + 20); await touch.move(2, stick.x + 90, stick.y + 20); await touch.up(2); } },
    ];
    for (const c of secondFingerCases) {
      await check(`second finger during a drag: ${c.name}`, async () => {
        // Back and forth along x, so the walk stays clear of walls.
        await touch.down(1, stick.x, stick.y);
        await touch.move(1, stick.x - reach, stick.y);
        await waitGameSeconds(page, 0.3);
        const a = await playerPosition(page);
        await c.act();
        await waitGameSeconds(page, 0.5);
        const b = await playerPosition(page);
        await touch.up(1);
        await waitGameSeconds(page, 0.3);
        const dx = b.x - a.x, dz = b.z - a.z;
        // A stolen or dropped stick leaves the character standing, near 0; walking on covers half a metre or so.
        expect(Math.hypot(dx, dz) > 0.25, `the character stopped (moved ${Math.hypot(dx, dz).toFixed(2)} m)`);
        expect(dx < 0 && Math.abs(dx) > Math.abs(dz), `the character turned away from the first finger's direction (dx ${dx.toFixed(2)}, dz ${dz.toFixed(2)})`);
        // Walk back so the next case starts from the same place.
        await touch.down(1, stick.x, stick.y);
        await touch.move(1, stick.x + reach, stick.y);
        await waitGameSeconds(page, 0.8);
        await touch.up(1);
      });
    }

    await check('60 s of play: frames keep coming, no errors', async () => {
      // The CPU time of the game's own frame (WebGL draws run on in the GPU process), apart from
      // waiting for the browser's next frame.
      await page.evaluate(() => {
        window.frameWork = { total: 0, count: 0 };
        let began = 0;
        Module.preMainLoop = () => { began = performance.now(); };
        Module.postMainLoop = () => { frameWork.total += performance.now() - began; frameWork.count++; };
      });
      const before = await state(page);
      const started = Date.now();
      const moves = [[0, -1], [1, 0], [0, 1], [-1, 0]];
      for (let i = 0; Date.now() - started < 60000; i++) {
        const [dx, dy] = moves[i % moves.length];
        await touch.down(1, stick.x, stick.y);
        await touch.move(1, stick.x + dx * reach, stick.y + dy * reach);
        await page.waitForTimeout(2500);
        await touch.up(1);
        await page.waitForTimeout(500);
      }
      const after = await state(page);
      const frames = after.frames - before.frames;
      const seconds = after.realTime - before.realTime;
      measured.frameMs = (seconds * 1000) / frames;
      measured.frameCpuMs = await page.evaluate(() => frameWork.total / Math.max(frameWork.count, 1));
      expect(frames > 60, `only ${frames} frames in a minute`);
      expect(session.problems.length === 0, session.problems.join('; '));
    });
    await session.context.close();

    // A fresh context: an empty browser storage, a new game.
    await check('a purchase survives a reload right after it', async () => {
      const s = await openPage(browser, base);
      const t = new Touch(s.cdp);
      await waitGameSeconds(s.page, 1.0);
      // From the start to the first machine's pay pad, then stand still on it.
      await walkTo(s.page, t, 'ExtractorPayPad');
      await s.page.waitForFunction(() => Module.brainsqueezeState().save.UpgradeData.ExtractorsData.Extractors.length === 1, null, { timeout: 60000, polling: 50 });
      const bought = (await state(s.page)).save;
      await s.page.screenshot({ path: path.join(shots, 'purchase.png') });
      await s.page.reload();
      await s.page.waitForFunction(() => window.Module && Module.calledRun && (Module.brainsqueezeState() || {}).frames > 0, null, { timeout: 60000 });
      const after = (await state(s.page)).save;
      expect(after.UpgradeData.ExtractorsData.Extractors.length === 1, 'the machine bought before the reload is gone');
      expect(after.Game.Coins.Value === bought.Game.Coins.Value, `coins ${after.Game.Coins.Value} after the reload, ${bought.Game.Coins.Value} before`);
      expect(s.problems.length === 0, s.problems.join('; '));
      await s.context.close();
    });

    await check('the page hidden mid-payment pauses, saves, and a reload restores what was saved', async () => {
      const s = await openPage(browser, base);
      const t = new Touch(s.cdp);
      await waitGameSeconds(s.page, 1.0);
      await walkTo(s.page, t, 'ExtractorPayPad');
      // Coins flow onto the pad a little at a time: hide the page while some but not all are paid.
      await s.page.waitForFunction(() => {
        const save = Module.brainsqueezeState().save;
        return save.Game.Coins.Value < 100 || save.UpgradeData.ExtractorsData.Extractors.length > 0;
      }, null, { timeout: 60000, polling: 16 }).catch(async () => {
        throw new Error(`no coin went onto the pad: ${JSON.stringify((await state(s.page)).save.Game.Coins)} coins, the player at ${JSON.stringify(await playerPosition(s.page))}`);
      });
      await s.page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const atHide = await state(s.page);
      await s.page.waitForFunction(() => !Module.brainsqueezeFlushPending(), null, { timeout: 10000 });
      expect(await s.page.evaluate(() => Module.brainsqueezeFlushes > 0), 'nothing was written to the browser storage');
      // Paused while hidden: game time stands still; back on screen it runs again.
      await s.page.waitForTimeout(700);
      const stillHidden = await state(s.page);
      expect(stillHidden.time - atHide.time < 0.05, `game time ran on for ${(stillHidden.time - atHide.time).toFixed(2)} s while the page was hidden`);
      await s.page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      await s.page.waitForFunction((t) => Module.brainsqueezeState().time > t + 0.3, stillHidden.time, { timeout: 10000 })
        .catch(() => { throw new Error('the game did not carry on once the page was shown again'); });
      // Back on screen the pad went on taking coins: hide the page again, so that what the reload
      // must bring back is exactly what the game held when it was last put away.
      await s.page.evaluate(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
        document.dispatchEvent(new Event('visibilitychange'));
      });
      const atSecondHide = await state(s.page);
      await s.page.waitForFunction(() => !Module.brainsqueezeFlushPending(), null, { timeout: 10000 });
      await s.page.reload();
      await s.page.waitForFunction(() => window.Module && Module.calledRun && (Module.brainsqueezeState() || {}).frames > 0, null, { timeout: 60000 });
      const after = (await state(s.page)).save;
      const hidden = atSecondHide.save;
      expect(JSON.stringify(after.Game.Coins) === JSON.stringify(hidden.Game.Coins) &&
             after.UpgradeData.ExtractorsData.Extractors.length === hidden.UpgradeData.ExtractorsData.Extractors.length,
             `saved at hiding: ${JSON.stringify(hidden.Game.Coins)}, ${hidden.UpgradeData.ExtractorsData.Extractors.length} machines; after the reload: ${JSON.stringify(after.Game.Coins)}, ${after.UpgradeData.ExtractorsData.Extractors.length}`);
      await s.context.close();
    });

    // No persistent storage (a private window, a blocked site): the game plays and says so.
    const storageCases = [
      { name: 'no IndexedDB at all', init: () => { Object.defineProperty(window, 'indexedDB', { configurable: true, get: () => undefined }); } },
      { name: 'IndexedDB refuses to open', init: () => { IDBFactory.prototype.open = function () { throw new DOMException('The user denied permission', 'SecurityError'); }; } },
      { name: 'IndexedDB fails asynchronously', init: () => {
          IDBFactory.prototype.open = function () {
            const request = { error: new DOMException('Quota exceeded', 'QuotaExceededError') };
            setTimeout(() => request.onerror && request.onerror({ preventDefault() {}, target: request }), 0);
            return request;
          };
        } },
    ];
    for (const c of storageCases) {
      await check(`storage unavailable: ${c.name}`, async () => {
        const s = await openPage(browser, base, { init: c.init });
        const t = new Touch(s.cdp);
        await waitGameSeconds(s.page, 1.0);
        const before = await playerPosition(s.page);
        await t.down(1, stick.x, stick.y);
        await t.move(1, stick.x, stick.y - reach);
        await waitGameSeconds(s.page, 1.0);
        await t.up(1);
        const after = await playerPosition(s.page);
        expect(Math.hypot(after.x - before.x, after.z - before.z) > 1, 'the game does not play');
        const notice = await s.page.evaluate(() => { const n = document.getElementById('notice'); return n.style.display !== 'none' ? n.textContent : ''; });
        expect(notice.includes('不会被保存'), `the page does not say that progress will not be kept (notice: "${notice}")`);
        expect(s.problems.length === 0, s.problems.join('; '));
        if (c === storageCases[0]) await s.page.screenshot({ path: path.join(shots, 'no-storage.png') });
        await s.context.close();
      });
    }
  } finally {
    await browser.close();
    server.close();
  }
  for (const [file, label] of [['brainsqueeze.wasm', 'wasm'], ['brainsqueeze.data', 'data'], ['brainsqueeze.js', 'js']])
    measured[label + 'GzipKB'] = Math.round(zlib.gzipSync(fs.readFileSync(path.join(root, file)), { level: 9 }).length / 1024);
  console.log('measured: ' + JSON.stringify(measured));
  fs.writeFileSync(path.join(shots, 'measured.json'), JSON.stringify(measured, null, 2) + '\n');
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log('FAIL ' + (e.stack || e));
  console.log('0 passed, 1 failed');
  process.exit(1);
});
