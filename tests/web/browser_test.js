#!/usr/bin/env node
// The page in a real browser: Debian's Chromium, headless, as a touch phone (390 x 844 CSS
// pixels, pixel ratio 3), over 127.0.0.1 only. It closes the launch advertisement with a
// tap, drags a finger and sees the cook walk, lets the bot play until a station is bought,
// reloads and finds the same progress (IndexedDB), hides the page and sees the game stop,
// takes a picture that shows the restaurant, and loads the page again with the network off.
// Fails with the page's console errors.
//   node tests/web/browser_test.js [SITE_DIR] [SCREENSHOT.png]
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const { start } = require('../../scripts/web-serve.js');

const root = path.resolve(__dirname, '..', '..');
const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web'));
const shotPath = path.resolve(process.argv[3] || path.join(root, 'build', 'web-test', 'phone.png'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: false };
const UA = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36';

const problems = [];  // the page's console errors and uncaught exceptions
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fail(message) {
  const err = new Error(message);
  err.pageProblems = true;
  throw err;
}

async function status(page) { return page.evaluate(() => window.snackyardStatus()); }

// Polls the page's status until `test` holds; `what` names it in the failure.
async function waitFor(page, what, test, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < until) {
    last = await status(page);
    if (test(last)) return last;
    await sleep(250);
  }
  fail(`${what}: not within ${seconds} s (last status: ${JSON.stringify(last).slice(0, 600)})`);
}

function watch(page) {
  page.on('console', (m) => {
    // Chromium's note on the test's own touches: the DevTools protocol sends touchStart and
    // touchMove as events that cannot be cancelled (a finger's can, with touch-action none).
    if (m.type() === 'error' && !/^Ignored attempt to cancel a touch\w+ event with cancelable=false/.test(m.text()))
      problems.push(`console: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`uncaught: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure() && r.failure().errorText})`));
}

async function open(browser, url) {
  const page = await browser.newPage();
  watch(page);
  await page.emulate({ viewport: PHONE, userAgent: UA });
  await page.goto(url, { waitUntil: 'load' });
  await waitFor(page, 'the game running', (s) => s.time > 0, 60);
  return page;
}

async function closeLaunchAd(page) {
  const s = await waitFor(page, 'the launch advertisement', (st) => st.ad !== undefined || st.time > 20, 30);
  if (!s.ad) return false;
  const ready = await waitFor(page, 'the advertisement closable', (st) => !st.ad || st.ad.secondsLeft <= 0, 60);
  if (!ready.ad) fail('the advertisement went away without a tap');
  await page.touchscreen.tap(ready.ad.close.x, ready.ad.close.y);
  await waitFor(page, 'the advertisement closed by the tap', (st) => !st.ad, 10);
  return true;
}

// A finger pressed in the lower half and pulled up: the joystick under the thumb. The
// restaurant's first moments (the camera's tour) take no input, so a drag that moved
// nothing is tried again a little later, as a player would.
async function drag(page) {
  await waitFor(page, 'the cook in the restaurant', (st) => st.player !== undefined, 30);
  let before = {}, during = {};
  for (let attempt = 0; attempt < 4; ++attempt) {
    await sleep(2000);
    before = await status(page);
    const x = PHONE.width / 2, y = PHONE.height * 0.75;
    await page.touchscreen.touchStart(x, y);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(x + i * 3, y - i * 8);
      await sleep(100);
    }
    await sleep(1200);
    during = await status(page);
    await page.touchscreen.touchEnd();
    const moved = Math.hypot(during.player.x - before.player.x, during.player.z - before.player.z);
    if (moved > 0.5) return moved;
  }
  fail(`the cook did not walk on a drag (before ${JSON.stringify(before.player)} at ${before.time} s, ` +
       `after ${JSON.stringify(during.player)} at ${during.time} s)`);
}

async function hide(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

// A PNG of 8-bit RGB or RGBA without interlacing (what Chromium writes), as pixels.
function decodePng(buf) {
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), type = buf.toString('ascii', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('unexpected PNG kind');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[y * stride + i - channels] : 0, b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
      let p = line[i];
      if (f === 1) p += a; else if (f === 2) p += b; else if (f === 3) p += (a + b) >> 1;
      else if (f === 4) { const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c); p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      out[y * stride + i] = p & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

// The restaurant, not an empty or one-coloured page: many colours, spread out.
function checkPicture(png) {
  const { width, height, channels, pixels } = decodePng(png);
  const colours = new Set();
  let sum = 0, sum2 = 0, n = 0;
  for (let y = 0; y < height; y += 4)
    for (let x = 0; x < width; x += 4) {
      const i = (y * width + x) * channels;
      const r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      colours.add((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
      const l = 0.3 * r + 0.59 * g + 0.11 * b;
      sum += l; sum2 += l * l; ++n;
    }
  const spread = Math.sqrt(Math.max(0, sum2 / n - (sum / n) ** 2));
  if (colours.size < 200 || spread < 12)
    fail(`the picture looks blank (${colours.size} colours, brightness spread ${spread.toFixed(1)})`);
  return { width, height, colours: colours.size, spread };
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site}: build it first (bash scripts/web.sh build)`);
  const server = await start({ root: site });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'snackyard-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=user-gesture-required', '--no-first-run', '--no-default-browser-check',
           // Nothing leaves this machine: every name but 127.0.0.1 fails to resolve.
           '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  const stopAll = async () => {
    await browser.close().catch(() => {});
    await server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  // The whole test stops by itself, server and browser included.
  const guard = setTimeout(() => { console.error('browser test: over its time, stopped'); stopAll().then(() => process.exit(1)); }, 300000);
  try {
    let page = await open(browser, server.url);
    const closed = await closeLaunchAd(page);
    console.log(`launch advertisement ${closed ? 'closed by a tap' : 'not shown'}`);
    const moved = await drag(page);
    console.log(`the cook walked ${moved.toFixed(2)} m on a drag`);

    // The bot plays (the page's ?autoplay) until a station is bought; its saves go to IndexedDB.
    await page.goto(server.url + '?autoplay', { waitUntil: 'load' });
    const first = await waitFor(page, 'the game running with the bot', (s) => s.time > 0, 60);
    // The bot closes the advertisements itself.
    const bought = await waitFor(page, 'a station bought', (s) => s.unlocked > first.unlocked, 180);
    console.log(`a station bought: ${first.unlocked} -> ${bought.unlocked} unlocked`);
    await hide(page, true);  // the page hidden: the game pauses and its save goes to IndexedDB
    await sleep(2500);
    const kept = await status(page);

    await page.goto(server.url, { waitUntil: 'load' });
    await waitFor(page, 'the game running after a reload', (s) => s.time > 0, 60);
    await closeLaunchAd(page);
    await waitFor(page, 'the restaurant after a reload', (s) => s.player !== undefined, 30);
    // The stations take their stored levels in their first frames.
    const until = Date.now() + 10000;
    let again = await status(page);
    while (Date.now() < until && (again.scene !== kept.scene || again.unlocked < kept.unlocked)) {
      await sleep(250);
      again = await status(page);
    }
    if (again.scene !== kept.scene || again.unlocked < kept.unlocked)
      fail(`progress lost on reload: ${kept.unlocked} stations in ${kept.scene} before, ${again.unlocked} in ${again.scene} after`);
    console.log(`after a reload: ${again.unlocked} stations unlocked in ${again.scene}, money ${again.money}`);

    await hide(page, true);
    await sleep(300);
    const t0 = (await status(page)).time;
    await sleep(1500);
    const t1 = (await status(page)).time;
    if (t1 !== t0) fail(`the game went on while the page was hidden (${t0} -> ${t1} s)`);
    await hide(page, false);
    await sleep(1500);
    const t2 = (await status(page)).time;
    if (!(t2 > t1)) fail('the game did not go on when the page was shown again');
    console.log('hidden: the game paused; shown: it went on');

    // Coming back shows the welcome-back advertisement: closed, so the picture is the restaurant.
    if ((await status(page)).ad) await closeLaunchAd(page);
    await sleep(1000);
    fs.mkdirSync(path.dirname(shotPath), { recursive: true });
    const png = await page.screenshot({ path: shotPath, type: 'png' });
    const pic = checkPicture(png);
    console.log(`picture ${shotPath}: ${pic.width}x${pic.height}, ${pic.colours} colours`);

    // Offline: the service worker's copy serves the page, its code and data.
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the game running with the network off', (s) => s.time > 0, 60);
    await page.setOfflineMode(false);
    console.log('offline: the page loads and plays from its offline copy');

    if (problems.length) fail('the page reported problems');
    console.log('browser test passed');
  } catch (err) {
    console.error(`browser test failed: ${err.message}`);
    if (!err.pageProblems) console.error(err.stack);
    if (problems.length) console.error('the page said:\n  ' + problems.join('\n  '));
    process.exitCode = 1;
  } finally {
    clearTimeout(guard);
    await stopAll();
  }
}

main().catch((err) => { console.error(err); process.exit(1); });
