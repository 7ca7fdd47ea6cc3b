// The browser build in headless chromium on a phone's screen (390x844 CSS pixels at 3x, touch): the page
// loads with no console error (also from a shared link's unknown parameters), the loading scene gives way to
// the home panel, a tap on PLAY starts the level, a finger's drag and release throws the hook, what the game
// stores is there after a reload, hostile links (a trace over the settings, a headless run on the stored
// progress, the autoplayer) leave the stored progress alone, and a stale second tab rolls nothing back. On a
// desktop's screen: the loading bar counts every file, a click gives the canvas the keys, a lost WebGL context
// comes back. Prints the page's figures (first frame, frame work, frame interval) and writes screenshots.
//
//   node tests/web/web-test.cjs SITE_DIR OUT_DIR     (puppeteer-core from build/web-test/node_modules)
//
// Exits 0 with "web-test: skipped: ..." only when chromium cannot start at all.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const png = require('./png.cjs');
const installable = require('./installable.cjs');

const site = path.resolve(process.argv[2] || 'build/web');
const out = path.resolve(process.argv[3] || 'build/web-test/shots');
const chromium = process.env.BOTYARD_CHROMIUM || '/usr/bin/chromium';
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const watches = 'GameManager.gameState,H_hook.isthrow';
const phoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/120.0 Mobile Safari/537.36';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png' };
// The site's files under their hashed names: built('botyard.wasm') is botyard.HASH.wasm.
const build = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
const built = (name) => build.files[name];

// What the server did, for the cases that look at the download: the files it finished sending, and a file to
// hold after its first half ({ name: '/botyard.data', release: Promise }, `held` once it is waiting).
const served = { finished: new Set(), stall: null };

function serve() {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store', 'Content-Length': fs.statSync(file).size });
    res.on('finish', () => served.finished.add(name));
    const stall = served.stall && served.stall.name === name ? served.stall : null;
    if (!stall) {
      fs.createReadStream(file).pipe(res);
      return;
    }
    const bytes = fs.readFileSync(file);
    res.write(bytes.subarray(0, bytes.length >> 1), () => { stall.held = true; });
    stall.release.then(() => res.end(bytes.subarray(bytes.length >> 1)));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

let failures = 0, passes = 0;
function check(ok, what, detail) {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${!ok && detail ? ': ' + detail : ''}`);
  return ok;
}

// The game's trace (JSON lines in the page's memory file system), parsed.
async function trace(page) {
  const text = await page.evaluate(() => {
    try { return new TextDecoder().decode(Module.FS.readFile('/tmp/trace.jsonl')); } catch (e) { return ''; }
  });
  return text.split('\n').filter((l) => l).map((l) => JSON.parse(l));
}

async function waitFor(what, test, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const watched = (lines, field, value) =>
  lines.find((l) => l.kind === 'watch' && l.field === field && (value === undefined || l.value === value));

async function open(page, base, query) {
  await page.goto(`${base}/?trace&watch=${watches}${query}`, { waitUntil: 'load' });
  const shown = await waitFor('the first frame', () => page.evaluate(() =>
    window.botyard && (window.botyard.firstFrameMs || window.botyard.failed)), 60);
  if (typeof shown === 'string') throw new Error(`the page failed: ${shown}`);
}

// The player's stored settings as the page's file system holds them, or null.
const storedSettings = (page) => page.evaluate(() => {
  try { return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/settings.json'))); } catch (e) { return null; }
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// A page of its own, in a browser context of its own (its own stored progress), on a desktop's screen.
async function desktopPage(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1280, height: 800 });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} (${r.failure() ? r.failure().errorText : ''})`));
  return { context, page, errors };
}

// The loading bar counts every file by its bytes: with the content held at its half, the program and its
// JavaScript (all sent) and that half make the bar.
async function loadingBarCountsEveryFile(browser, base) {
  const { context, page, errors } = await desktopPage(browser);
  let release;
  served.stall = { name: '/' + built('botyard.data'), release: new Promise((r) => { release = r; }), held: false };
  served.finished.clear();
  try {
    await page.goto(`${base}/`, { waitUntil: 'domcontentloaded' });
    await waitFor('the program sent and the content held at its half', () =>
      served.stall.held && served.finished.has('/' + built('botyard.wasm')) &&
      served.finished.has('/' + built('botyard.js')), 60);
    const size = (name) => fs.statSync(path.join(site, built(name))).size;
    const all = size('botyard.wasm') + size('botyard.js') + size('botyard.data');
    const expected = 100 * (size('botyard.wasm') + size('botyard.js') + (size('botyard.data') >> 1)) / all;
    const bar = () => page.evaluate(() => parseFloat(document.getElementById('download-bar').style.width) || 0);
    const width = await waitFor('the bar to reach the sent share', async () => {
      const w = await bar();
      return w >= expected - 2 && w;
    }, 5).catch(() => null);
    await page.screenshot({ path: path.join(out, 'loading-bar.png') });
    check(width !== null && width <= expected + 2,
          'the loading bar counts botyard.wasm, botyard.js and botyard.data by their bytes',
          `${width === null ? await bar() : width}% with the content half sent, ${expected.toFixed(1)}% expected`);
    release();
    await waitFor('the first frame', () => page.evaluate(() => window.botyard.firstFrameMs), 60);
    const hidden = await page.evaluate(() => getComputedStyle(document.getElementById('download')).display);
    check(hidden === 'none' && errors.length === 0, 'the bar goes with the first frame, with no console error',
          `${hidden}; ${errors.slice(0, 3).join(' | ')}`);
  } catch (e) {
    check(false, 'the loading bar counts every file', e.message);
  } finally {
    if (release) release();
    served.stall = null;
    await context.close();
  }
}

// On a desktop the keys reach the game once the canvas is clicked: N (next level) moves the stored level on.
async function aClickGivesTheCanvasTheKeys(browser, base) {
  const { context, page, errors } = await desktopPage(browser);
  try {
    await open(page, base, '');
    await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
    await sleep(1500);  // the home panel's entrance
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.x, y: r.y, width: r.width, height: r.height };
    });
    // High on the field, away from the panel's controls.
    await page.mouse.click(box.x + box.width * 0.5, box.y + box.height * 0.3);
    const focus = await page.evaluate(() => ({
      canvas: document.activeElement === document.getElementById('canvas'), scrolled: window.scrollX + window.scrollY }));
    check(focus.canvas && focus.scrolled === 0, 'a click gives the canvas the keyboard, the page unscrolled',
          JSON.stringify(focus));
    const levelKey = (lines) => lines.filter((l) => l.kind === 'settings' && l.key === 'Level');
    const before = levelKey(await trace(page)).length;
    await page.keyboard.press('KeyN');
    const moved = await waitFor('the next level', async () => levelKey(await trace(page)).length > before, 5)
      .catch(() => false);
    check(moved && errors.length === 0, 'a key pressed after the click reaches the game (N: the next level)',
          errors.slice(0, 3).join(' | '));
  } catch (e) {
    check(false, 'a click gives the canvas the keyboard', e.message);
  } finally {
    await context.close();
  }
}

// The game speaks the browser's language: the page hands navigator.languages over, and the first one the game
// has wins (de-AT is served by German; the made-up language before it is passed over).
async function theLanguageFollowsTheBrowser(browser, base, out) {
  const { context, page, errors } = await desktopPage(browser);
  try {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['xx-YY', 'de-AT', 'en-US'] });
    });
    await open(page, base, '');
    const language = await waitFor('the game\'s language', () => page.evaluate(() => window.botyard.language), 30);
    check(language === 'de' && errors.length === 0, 'the game speaks the first of navigator.languages it has (de-AT: de)',
          `${language} ${errors.slice(0, 3).join(' | ')}`);
    await sleep(1500);  // the home panel's entrance
    await page.screenshot({ path: path.join(out, 'home-de.png') });
  } catch (e) {
    check(false, 'the game speaks the browser\'s language', e.message);
  } finally {
    await context.close();
  }
}

// How much the brightness varies over a rectangle (fractions of the image): 0 for a canvas that shows only
// its clear colour.
function contrast(image, box) {
  const x0 = Math.floor(box[0] * image.width), x1 = Math.ceil(box[2] * image.width);
  const y0 = Math.floor(box[1] * image.height), y1 = Math.ceil(box[3] * image.height);
  let sum = 0, squares = 0, n = 0;
  for (let y = y0; y < y1; y += 2) {
    for (let x = x0; x < x1; x += 2) {
      const i = (y * image.width + x) * 4;
      const v = 0.299 * image.pixels[i] + 0.587 * image.pixels[i + 1] + 0.114 * image.pixels[i + 2];
      sum += v;
      squares += v * v;
      n++;
    }
  }
  return Math.sqrt(Math.max(0, squares / n - (sum / n) ** 2));
}

// The browser takes the WebGL context away and gives it back (WEBGL_lose_context): the game pauses and draws
// nothing meanwhile, then makes its renderer again and draws on, with no failure shown.
async function aLostContextComesBack(browser, base) {
  const { context, page, errors } = await desktopPage(browser);
  try {
    await open(page, base, '');
    await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
    await sleep(1500);
    const field = [0.35, 0, 0.65, 1];  // the middle of the canvas, in its portrait column
    const before = contrast(png.decode(await page.screenshot()), field);
    await page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await waitFor('the loss to be seen', () => page.evaluate(() => document.getElementById('canvas')
      .getContext('webgl2').isContextLost()), 5);
    await sleep(500);
    const lost = await page.evaluate(() => ({ failed: window.botyard.failed || null,
                                              losses: window.botyard.contextLosses || 0 }));
    check(!lost.failed && lost.losses === 1, 'a lost WebGL context shows no failure and is waited for',
          JSON.stringify(lost));
    await page.evaluate(() => window.loseContext.restoreContext());
    const frames = await waitFor('the restore', () => page.evaluate(() =>
      window.botyard.contextRestores === 1 && window.botyard.frames), 10).catch(() => 0);
    await waitFor('frames after the restore', () => page.evaluate((n) => window.botyard.frames > n + 30, frames), 10)
      .catch(() => null);
    await sleep(500);
    const shot = path.join(out, 'context-restored.png');
    await page.screenshot({ path: shot });
    const after = contrast(png.decode(fs.readFileSync(shot)), field);
    const state = await page.evaluate(() => ({ failed: window.botyard.failed || null,
                                               restores: window.botyard.contextRestores || 0 }));
    // The home panel, as it was: not a canvas of its clear colour alone (a renderer of the lost context's
    // objects draws nothing of them).
    check(frames > 0 && !state.failed && after > before * 0.7 && errors.length === 0,
          'a restored WebGL context is drawn into again (the renderer made anew)',
          `${JSON.stringify(state)}, contrast ${before.toFixed(1)} then ${after.toFixed(1)}; ` +
          errors.slice(0, 3).join(' | '));
  } catch (e) {
    check(false, 'a lost WebGL context comes back', e.message);
  } finally {
    await context.close();
  }
}

// Two tabs of one player (one browser context, one stored folder). B opens at level 1; A opens next, plays
// (where the game is kept by B, A says so and takes it over with PLAY HERE) and wins a level (N: the next
// level, stored); then B, left open on its stale level 1, changes a setting, which writes its whole settings.
// The next visit finds A's progress: a second tab never rolls it back. With Web Locks the tab opened first
// keeps the game until PLAY HERE; in a browser without them the tab opened last takes it (a claim in
// localStorage).
const playHere = () => [phone.width * 0.5, phone.height * 0.5 + 180 * phone.width / 1080];
const tabCases = [
  { what: 'with Web Locks', locks: true, opened: 'elsewhere' },
  { what: 'without Web Locks', locks: false, opened: 'held' },
];
async function aStaleTabRollsNothingBack(browser, base, tabCase) {
  const context = await browser.createBrowserContext();
  const errors = [];
  const tab = async () => {
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: phoneAgent });
    if (!tabCase.locks) await page.evaluateOnNewDocument(() => { delete Navigator.prototype.locks; });
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    return page;
  };
  const home = async (page) => {
    await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
    await sleep(1500);  // the home panel's entrance
  };
  const writer = (page) => page.evaluate(() => window.botyard.writer || 'none');
  try {
    const b = await tab();
    await open(b, base, '');
    await home(b);
    const a = await tab();
    await open(a, base, '');
    await home(a);
    const asked = await writer(a);
    if (asked === 'elsewhere') {
      await a.screenshot({ path: path.join(out, tabCase.locks ? 'other-tab.png' : 'other-tab-no-locks.png') });
      const scenes = (await trace(a)).filter((l) => l.kind === 'scene').length;
      await a.touchscreen.tap(...playHere());
      await waitFor('A to take the game over', async () => (await writer(a)) === 'held' &&
        (await trace(a)).filter((l) => l.kind === 'scene').length > scenes, 15);
      await sleep(1500);
    }
    await a.focus('#canvas');
    await a.keyboard.press('KeyN');
    await waitFor('A\'s next level stored', async () =>
      (await trace(a)).some((l) => l.kind === 'settings' && l.key === 'Level' && l.value === 2), 10);
    await waitFor('A\'s progress stored', () => a.evaluate(() => window.botyard.stored()), 10);
    // B: SETTINGS on its home panel, then the vibration's toggle (clear of where PLAY HERE comes up).
    await b.bringToFront();
    await b.touchscreen.tap(phone.width * 0.5 + 170 * phone.width / 1080, phone.height - 330 * phone.width / 1080);
    await sleep(1200);
    await b.touchscreen.tap(phone.width * 0.5 - 215 * phone.width / 1080, phone.height * 0.5 + 290 * phone.width / 1080);
    await sleep(1000);
    await waitFor('B done storing', () => b.evaluate(() => window.botyard.stored()), 10);
    const left = await writer(b);
    await b.screenshot({ path: path.join(out, tabCase.locks ? 'other-tab-after.png' : 'other-tab-after-no-locks.png') });
    await a.close();
    await b.close();
    const next = await tab();
    await open(next, base, '');
    const stored = await storedSettings(next);
    check(stored && stored.Level === 2,
          `${tabCase.what}, a stale second tab rolls nothing back: the next visit finds the level won in the other tab`,
          `${JSON.stringify(stored)}; A was asked: ${asked}; B after: ${left}`);
    check(asked === tabCase.opened && left === 'elsewhere',
          `${tabCase.what}, the tab left without the game says it is open in another tab`, `A ${asked}, B ${left}`);
    check(errors.length === 0, `${tabCase.what}, no console error in the two tabs`, errors.slice(0, 3).join(' | '));
  } catch (e) {
    check(false, `${tabCase.what}, a stale second tab rolls nothing back`, e.message);
  } finally {
    await context.close();
  }
}

// A comfort choice of the settings panel (REDUCE MOTION, a wide row below the sound switches) is stored at
// once and is there after a reload, in a browser context of its own.
async function aComfortChoiceSurvivesAReload(browser, base) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.emulate({ viewport: phone, userAgent: phoneAgent });
    const home = async () => {
      await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
      await sleep(1500);  // the home panel's entrance
    };
    await open(page, base, '');
    await home();
    await page.touchscreen.tap(phone.width * 0.5 + 170 * phone.width / 1080, phone.height - 330 * phone.width / 1080);
    await sleep(1200);
    await page.touchscreen.tap(phone.width * 0.5, phone.height * 0.5 + 390 * phone.width / 1080);
    await waitFor('the choice traced', async () =>
      (await trace(page)).some((l) => l.kind === 'settings' && l.key === 'ReduceMotion' && l.value === 1), 10);
    await waitFor('the choice stored', () => page.evaluate(() => window.botyard.stored()), 10);
    await page.screenshot({ path: path.join(out, 'settings-reduce-motion.png') });
    await open(page, base, '');
    await home();
    const stored = await storedSettings(page);
    check(stored && stored.ReduceMotion === 1, 'a comfort choice (reduce motion) is there after a reload',
          JSON.stringify(stored));
  } catch (e) {
    check(false, 'a comfort choice (reduce motion) is there after a reload', e.message);
  } finally {
    await context.close();
  }
}

// The sound under the browser's own autoplay policy: a page may play only once it has had a user activation
// (the end of a tap, a click, a key), and a touch's start is none. Each case opens the page in a browser
// context of its own (an activation on an earlier page of the origin would carry over) and reads it through
// the DevTools protocol without a user gesture: puppeteer's page.evaluate counts as one.
const soundStarters = [
  // A touch-only phone: a finger held down on PLAY is no activation yet; lifting it is.
  { what: 'a tap', phone: true, hold: true },
  { what: 'a click', act: (page, x, y) => page.mouse.click(x, y) },
  { what: 'a key', act: (page) => page.keyboard.press('KeyA') },
];

async function soundCase(browser, base, starter) {
  const context = await browser.createBrowserContext();
  const errors = [];
  const states = [];
  try {
    const page = await context.newPage();
    if (starter.phone) await page.emulate({ viewport: phone, userAgent: phoneAgent });
    else await page.setViewport({ width: 900, height: 700 });
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const client = await page.target().createCDPSession();
    const read = async (expression) => {
      const r = await client.send('Runtime.evaluate', { expression, userGesture: false, returnByValue: true });
      if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
      return r.result.value;
    };
    const state = () => read('(window.Module && Module.SDL2 && Module.SDL2.audioContext || {}).state || "none"');
    // The state once it is `want` (waiting a while for it), or whatever it is then.
    const settle = async (want, seconds) => {
      const seen = await waitFor(want, async () => ((await state()) === want ? want : null), seconds).catch(() => null);
      const now = seen || (await state());
      states.push(now);
      return now;
    };
    const [ax, ay] = [(starter.phone ? phone.width : 900) * 0.5, (starter.phone ? phone.height : 700) * 0.76];
    await page.goto(`${base}/?trace&watch=GameManager.gameState`, { waitUntil: 'load' });
    await waitFor('the home panel', () => read(`(() => { try { return new TextDecoder().decode(
      Module.FS.readFile('/tmp/trace.jsonl')).includes('"value":"Start"'); } catch (e) { return false; } })()`), 60);
    await new Promise((r) => setTimeout(r, 1500));  // the home panel's entrance
    const untouched = !(await read('navigator.userActivation.hasBeenActive'));
    check(untouched && (await settle('suspended', 0)) === 'suspended',
          `the sound waits for the player: suspended before ${starter.what}`,
          `${states.at(-1)}${untouched ? '' : ' (the page had an activation already)'}`);
    if (starter.hold) {
      await page.touchscreen.touchStart(ax, ay);
      await new Promise((r) => setTimeout(r, 500));
      check((await settle('suspended', 0)) === 'suspended', 'a finger held down is no activation: still suspended',
            states.at(-1));
      await page.touchscreen.touchEnd();
    } else {
      await starter.act(page, ax, ay);
    }
    const started = (await settle('running', 3)) === 'running';
    check(started, `${starter.what} starts the sound`, `${states.join(' then ')}`);
    // Then the page hidden (its window minimized) silences the sound, and shown again it plays on with no new
    // gesture.
    const { windowId } = await client.send('Browser.getWindowForTarget');
    const show = async (windowState) => {
      await client.send('Browser.setWindowBounds', { windowId, bounds: { windowState } });
      await waitFor(`the page ${windowState}`, async () =>
        (await read('document.visibilityState')) === (windowState === 'minimized' ? 'hidden' : 'visible'), 5);
    };
    await show('minimized');
    const hidden = await settle('suspended', 3);
    check(started && hidden === 'suspended', `the page hidden silences the sound started by ${starter.what}`,
          states.join(' then '));
    await show('normal');
    const shown = await settle('running', 3);
    check(started && shown === 'running', `the page shown again plays the sound of ${starter.what} on`,
          states.join(' then '));
  } catch (e) {
    check(false, `the sound case of ${starter.what} runs through`, e.message);
  }
  check(errors.length === 0, `no console error on the page of ${starter.what}`, errors.slice(0, 5).join(' | '));
  await context.close();
  return states;
}

async function main() {
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (e) {
    throw new Error('puppeteer-core is not installed (scripts/web-test installs it into build/web-test)');
  }
  fs.mkdirSync(out, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `botyard-web-test-${process.pid}-`));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  } catch (e) {
    console.log(`web-test: skipped: chromium cannot start (${String(e.message).split('\n')[0]})`);
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
    return 0;
  }
  const page = await browser.newPage();
  await page.emulate({
    viewport: phone,
    userAgent: phoneAgent,
  });
  // The vibrations the game asks for, kept (chromium has navigator.vibrate; it shakes nothing here).
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()} (${r.failure() ? r.failure().errorText : ''})`));

  const figures = {};
  try {
    // First visit, from a shared link: loading scene, home panel, play, a throw.
    const loadStart = Date.now();
    await open(page, base, '&utm_source=x&fbclid=y&gclid=z&v=2');
    figures.firstFrameMs = await page.evaluate(() => window.botyard.firstFrameMs);
    await page.screenshot({ path: path.join(out, 'loading.png') });
    const home = await waitFor('the home panel', async () => {
      const lines = await trace(page);
      return watched(lines, 'GameManager.gameState', 'Start') && lines;
    }, 60);
    figures.homeMs = Date.now() - loadStart;
    const scenes = home.filter((l) => l.kind === 'scene').map((l) => l.name);
    check(scenes[0] === 'loading' && scenes[1] === 'game', 'the loading scene gives way to the game scene',
          scenes.join(', '));
    check(!(await page.evaluate(() => window.botyard.failed)),
          'a link with unknown parameters (utm_source, fbclid, gclid, v) reaches the home panel');
    await new Promise((r) => setTimeout(r, 1500));  // the home panel's entrance
    await page.screenshot({ path: path.join(out, 'home.png') });

    // PLAY sits in the middle of the screen, three quarters of the way down.
    await page.touchscreen.tap(phone.width * 0.5, phone.height * 0.76);
    const play = await waitFor('play to start', async () => watched(await trace(page), 'GameManager.gameState', 'Play'),
                               10).catch((e) => null);
    check(play, 'a tap on PLAY starts the level');
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(out, 'play.png') });

    // The finger: down on the field, a drag to aim, then off the glass.
    const x0 = phone.width * 0.5, y0 = phone.height * 0.6;
    await page.touchscreen.touchStart(x0, y0);
    for (let i = 1; i <= 12; i++) {
      await page.touchscreen.touchMove(x0 + 5 * i, y0 - 4 * i);
      await new Promise((r) => setTimeout(r, 30));
    }
    await page.touchscreen.touchEnd();
    const thrown = await waitFor('the hook to fly', async () => watched(await trace(page), 'H_hook.isthrow', true), 10)
      .catch(() => null);
    check(thrown, 'a drag and release throws the hook');
    await new Promise((r) => setTimeout(r, 250));
    await page.screenshot({ path: path.join(out, 'throw.png') });

    // Frame figures while the level plays: the work of each frame in the page, and the browser's pace.
    await new Promise((r) => setTimeout(r, 2000));
    Object.assign(figures, await page.evaluate(() => new Promise((resolve) => {
      const work = window.botyard.workMs.slice(-120);
      const times = [];
      const tick = (t) => {
        times.push(t);
        if (times.length < 121) requestAnimationFrame(tick);
        else {
          const gaps = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
          const sorted = work.slice().sort((a, b) => a - b);
          const mean = (a) => a.reduce((s, v) => s + v, 0) / a.length;
          resolve({ workMeanMs: mean(work), workP95Ms: sorted[Math.floor(sorted.length * 0.95)],
                    intervalMeanMs: mean(gaps), intervalP95Ms: gaps[Math.floor(gaps.length * 0.95)],
                    canvas: [document.getElementById('canvas').width, document.getElementById('canvas').height] });
        }
      };
      requestAnimationFrame(tick);
    })));
    check(figures.canvas[0] === 780 && figures.canvas[1] === 1688,
          'the canvas fills the phone\'s screen at the capped pixel ratio (2x)', figures.canvas.join('x'));

    // The page out of sight pauses the game: the pause panel dims the field.
    const before = png.brightness(png.decode(await page.screenshot()));
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await new Promise((r) => setTimeout(r, 1500));
    const shot = path.join(out, 'paused.png');
    await page.screenshot({ path: shot });
    const after = png.brightness(png.decode(fs.readFileSync(shot)));
    check(after < before * 0.85, 'a hidden page pauses the game', `brightness ${before.toFixed(1)} then ${after.toFixed(1)}`);

    // Second visit: the autoplayer wins the first level (a finger through the same input). It plays on a
    // throwaway store: the next level and the coins it wins are not the player's.
    await waitFor('the data folder to be stored', () => page.evaluate(() => window.botyard.stored()), 10);
    await open(page, base, '&autoplay=expert&record');
    const firstVisit = await storedSettings(page);
    check(firstVisit && 'SkinIndex' in firstVisit, 'what the game stored in one visit is there after a reload',
          JSON.stringify(firstVisit));
    const won = await waitFor('level 1 to be won', async () => {
      const lines = await trace(page);
      return lines.find((l) => l.kind === 'settings' && l.key === 'Level' && l.value === 2) && lines;
    }, 180).catch(() => null);
    check(won, 'the first level is won in the page');
    const kept = await page.evaluate(() => ({ told: window.botyard.progressStored, asked: !!window.botyard.persistAsked }));
    check(kept.told > 0 && !kept.asked, 'a win on throwaway progress asks for no persistent storage', JSON.stringify(kept));
    const hapticLines = won ? won.filter((l) => l.kind === 'haptic').length : 0;
    const vibrations = await page.evaluate(() => window.vibrations.length);
    check(hapticLines > 0 && vibrations === hapticLines, 'every haptic impulse of the game vibrates',
          `${hapticLines} impulses, ${vibrations} vibrations`);
    const coinsWon = won ? [...won].reverse().find((l) => l.kind === 'settings' && l.key === 'Coin') : null;
    const afterAutoplay = await storedSettings(page);
    check(coinsWon && JSON.stringify(afterAutoplay) === JSON.stringify(firstVisit),
          'the autoplayer\'s coins and level are not kept', `${JSON.stringify(afterAutoplay)} after winning ` +
          `${JSON.stringify(coinsWon)}; before ${JSON.stringify(firstVisit)}`);

    // The win, shared: its link (logged as the level is won) opens the page and plays the same level to the
    // same end, in a folder of its own; the stored progress is what it was.
    const shareLine = await waitFor('the win\'s link', async () =>
      (await trace(page)).find((l) => l.kind === 'log' && /^share this win: /.test(l.text)), 10).catch(() => null);
    check(shareLine, 'a win in the page gives its link');
    if (shareLine) {
      const link = shareLine.text.slice(shareLine.text.indexOf('#replay='));
      figures.replayLinkBytes = link.length;
      await waitFor('the data folder to be stored', () => page.evaluate(() => window.botyard.stored()), 10);
      await open(page, base, link);
      const replayed = await waitFor('the shared win to be played', async () => {
        const lines = await trace(page);
        return lines.find((l) => l.kind === 'settings' && l.key === 'Level' && l.value === 2) && lines;
      }, 180).catch(() => null);
      check(replayed && replayed.some((l) => l.kind === 'log' && /^replay link: level \w+, won/.test(l.text)),
            'a shared link plays its win again in the page', replayed ? '' : 'level 1 was not won');
      // Where the win came, played and replayed (frame, game time), and where the progress was stored.
      const at = (line) => line && [line.frame, line.t];
      const winOf = (lines) => lines.find((l) => l.kind === 'watch' && l.field === 'GameManager.gameState' &&
                                                 l.value === 'Completed');
      const storedOf = (lines) => lines.find((l) => l.kind === 'settings' && l.key === 'Level' && l.value === 2);
      const again = replayed ? winOf(replayed) : null, first = won ? winOf(won) : null;
      figures.replayedWin = { played: at(first), replayed: at(again) };
      figures.replayedSave = { played: at(won && storedOf(won)), replayed: at(replayed && storedOf(replayed)) };
      fs.writeFileSync(path.join(out, 'win-link.txt'), link + '\n');
      // The progress is stored on the end panel a second past the win: the frames up to it are the attempt's
      // too, not the pace of the page that replays it.
      const same = (a) => a.played && a.replayed && a.played[0] === a.replayed[0] && a.played[1] === a.replayed[1];
      check(same(figures.replayedWin) && same(figures.replayedSave),
            'the shared win, and its panel storing the progress, land on the frames and at the game times they ' +
            'came when played', JSON.stringify([figures.replayedWin, figures.replayedSave]));
      const afterLink = await storedSettings(page);
      check(JSON.stringify(afterLink) === JSON.stringify(firstVisit) &&
            await page.evaluate(() => window.botyard.writer === 'throwaway'),
            'a shared link stores nothing and changes no stored setting', JSON.stringify(afterLink));
      // Links cut, changed or made up: the reason over the page, and the game goes on to its home panel.
      for (const bad of ['#replay=' + link.slice(8, 8 + 4 * Math.floor((link.length - 8) / 8)), '#replay=<script>',
                         '#replay=AAAAAAAA', '#replay=']) {
        // A query of its own each time: a fragment alone would not load the page again.
        await open(page, base, `&v=${bad.length}` + bad);
        const said = await waitFor('the notice', () => page.evaluate(() => window.botyard.notice), 20).catch(() => null);
        const home = await waitFor('the home panel', async () =>
          watched(await trace(page), 'GameManager.gameState', 'Start'), 30).catch(() => null);
        check(said && /^This link cannot be played: /.test(said) && home,
              `a bad link (${bad.slice(0, 24)}) is refused and the game goes on to its home panel`, `${said}`);
      }
      await page.screenshot({ path: path.join(out, 'link-refused.png') });
    }

    // A player's progress, stored as the game stores it; then a visit from a hostile link: a trace over the
    // settings, a headless run on the stored folder for 3000 s.
    const progress = { Coin: 777, Level: 9, LevelIndex: 8, Session: 9, SkinIndex: 0 };
    await page.evaluate((text) => new Promise((resolve, reject) => {
      Module.FS.writeFile('/data/settings.json', text);
      Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }), JSON.stringify(progress));
    await waitFor('the data folder to be stored', () => page.evaluate(() => window.botyard.stored()), 10);
    await open(page, base, '&trace=/data/settings.json&headless&data-dir=/data&seconds=3000');
    await new Promise((r) => setTimeout(r, 1000));
    const drawn = await page.evaluate(() => window.botyard.frames);
    check(drawn > 10, '?headless&data-dir=/data is ignored: the page draws its frames', `${drawn} frames`);
    const stored = await storedSettings(page);
    check(stored && stored.Coin === 777 && stored.Level === 9, '?trace=/data/settings.json leaves the progress intact',
          JSON.stringify(stored));
    const files = await page.evaluate(() => Module.FS.readdir('/data').filter((n) => n !== '.' && n !== '..'));
    check(!files.some((n) => /trace|\.bad/.test(n)), 'nothing of the link is written among the stored files',
          files.join(', '));
    // The game picks up where it was left: the next level, from the home panel or (after a win) at once.
    const first = await waitFor('the game scene', async () => watched(await trace(page), 'GameManager.gameState'), 30);
    if (first.value === 'Start') {
      await new Promise((r) => setTimeout(r, 1500));
      await page.touchscreen.tap(phone.width * 0.5, phone.height * 0.76);
    }
    const started = await waitFor('a level to start', async () =>
      (await trace(page)).find((l) => l.kind === 'sdk' && l.call === 'levelStarted'), 10);
    check(started.level === 9, 'the game goes on at the stored level', JSON.stringify(started));
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(out, 'after-reload.png') });
  } catch (e) {
    check(false, 'the page runs through', e.message);
    console.log('web-test: the end of the trace:\n' + (await trace(page)).slice(-15).map((l) => JSON.stringify(l)).join('\n'));
  }
  check(errors.length === 0, 'no console error', errors.slice(0, 5).join(' | '));

  // The sound, each way a player starts it, under the browser's own autoplay policy.
  figures.sound = {};
  for (const starter of soundStarters) figures.sound[starter.what] = await soundCase(browser, base, starter);

  // A link the game cannot start from says why on the page instead of leaving the loading bar up.
  try {
    await page.goto(`${base}/?level=NoSuchLevel`, { waitUntil: 'load' });
    const failed = await waitFor('the page to give up', () => page.evaluate(() => window.botyard.failed), 60);
    const shown = await page.evaluate(() => ({
      box: getComputedStyle(document.getElementById('failed')).display,
      bar: getComputedStyle(document.getElementById('download')).display,
      text: document.getElementById('failed').textContent }));
    check(shown.box === 'block' && shown.bar === 'none' && /NoSuchLevel/.test(shown.text),
          'a start-up error shows its reason in place of the loading bar', JSON.stringify(shown));
    await page.screenshot({ path: path.join(out, 'failed.png') });
  } catch (e) {
    check(false, 'a start-up error shows its reason in place of the loading bar', e.message);
  }
  for (const tabCase of tabCases) await aStaleTabRollsNothingBack(browser, base, tabCase);
  await aComfortChoiceSurvivesAReload(browser, base);
  // Offline and installable, on the site as scripts/serve-web serves it.
  // A browser of its own, for the cases that need other switches (--app).
  const launch = (extra) => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), `botyard-web-test-${process.pid}-`));
    profiles.push(dir);
    return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: dir, args: args.concat(extra) });
  };
  const profiles = [];
  await installable.run(browser, site, { check, waitFor, trace, watched, sleep, out, phone, phoneAgent, built, site,
                                         launch });
  await loadingBarCountsEveryFile(browser, base);
  await aClickGivesTheCanvasTheKeys(browser, base);
  await theLanguageFollowsTheBrowser(browser, base, out);
  await aLostContextComesBack(browser, base);
  console.log('web-test: figures ' + JSON.stringify(figures));
  fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 1) + '\n');
  await browser.close();
  server.close();
  for (const dir of [profile, ...profiles]) fs.rmSync(dir, { recursive: true, force: true });
  console.log(`web-test: ${passes} passed, ${failures} failed`);
  return failures === 0 ? 0 : 1;
}

main().then((code) => process.exit(code), (e) => {
  console.error(`web-test: ${e.stack || e}`);
  process.exit(1);
});
