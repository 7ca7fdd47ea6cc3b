// The site as a host serves it (scripts/serve-web, started here on a free port) in headless chromium: the files
// go brotli-compressed with their cache rules, the web app manifest is found with its icons, the service worker
// takes the build and the page reloads offline to its home panel, a new build replaces the old one whole, and
// a stored win asks for persistent storage. Screenshots: offline.png, standalone.png.
'use strict';
const { spawn, spawnSync } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const serveWeb = process.env.BOTYARD_SERVE_WEB || path.join(__dirname, '..', '..', 'scripts', 'serve-web');

// scripts/serve-web on DIR and a free port of localhost (a secure context: a worker may register on it).
function startServer(dir) {
  return new Promise((resolve, reject) => {
    const child = spawn('python3', [serveWeb, '--port', '0', '--dir', dir],
                        { env: { ...process.env, BOTYARD_SERVE_QUIET: '1' }, stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const timer = setTimeout(() => reject(new Error(`serve-web said nothing useful: ${said}`)), 10000);
    const read = (chunk) => {
      said += chunk;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(said);
      if (!m) return;
      clearTimeout(timer);
      resolve({ base: `http://127.0.0.1:${m[1]}`, stop: () => child.kill() });
    };
    child.stdout.on('data', read);
    child.stderr.on('data', (c) => { said += c; });
    child.on('exit', (code) => { clearTimeout(timer); reject(new Error(`serve-web ended (${code}): ${said}`)); });
  });
}

// The page's service worker once it is active (its state), or 'none' after 30 s.
const workerReady = (page) => page.evaluate(() => Promise.race([
  navigator.serviceWorker.ready.then((r) => (r.active ? r.active.state : 'none')),
  new Promise((resolve) => setTimeout(() => resolve('none'), 30000))]));

// What the page's worker holds: the caches of the origin, with the files of each.
const caches = (page) => page.evaluate(async () => {
  const out = {};
  for (const key of await self.caches.keys()) {
    out[key] = (await (await self.caches.open(key)).keys()).map((r) => new URL(r.url).pathname.slice(1));
  }
  return out;
});

// The served files' headers as chromium received them, by name, from a fresh load of the page.
function recordResponses(page) {
  const seen = {};
  page.on('response', (r) => {
    const name = new URL(r.url()).pathname.slice(1) || 'index.html';
    if (!r.fromServiceWorker() && r.status() === 200) seen[name] = r.headers();
  });
  return seen;
}

async function run(browser, site, t) {
  const { check, waitFor, trace, watched, sleep, out, phone, built } = t;
  let server;
  try {
    server = await startServer(site);
  } catch (e) {
    check(false, 'scripts/serve-web serves the site', e.message);
    return;
  }
  const build = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
  // In the browser's own context: chromium judges no page of a private (incognito) context installable. The
  // server's port is this run's own, so nothing of it was stored there before.
  const page = await browser.defaultBrowserContext().newPage();
  const errors = [];
  try {
    await page.emulate({ viewport: phone, userAgent: t.phoneAgent });
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('pageerror', (e) => errors.push(String(e)));
    const headers = recordResponses(page);
    const client = await page.target().createCDPSession();
    const url = `${server.base}/?trace&watch=GameManager.gameState`;
    await page.goto(url, { waitUntil: 'load' });
    await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);

    // Served as a host should: the hashed files brotli-compressed and immutable, the rest asked for again.
    const rules = [
      { name: built('botyard.wasm'), type: 'application/wasm', cache: /immutable/, encoding: 'br' },
      { name: built('botyard.js'), type: /javascript/, cache: /immutable/, encoding: 'br' },
      { name: built('botyard.data'), cache: /immutable/, encoding: 'br' },
      { name: 'index.html', type: /text\/html/, cache: /^no-cache$/, encoding: 'br' },
      { name: built('icon-192.png'), type: 'image/png', cache: /immutable/ },
    ];
    await waitFor('the icon', () => headers[built('icon-192.png')], 10).catch(() => null);
    const wrong = rules.map((r) => {
      const h = headers[r.name];
      if (!h) return `${r.name}: not seen`;
      const bad = [];
      if (r.type && !(r.type instanceof RegExp ? r.type.test(h['content-type']) : h['content-type'] === r.type))
        bad.push(`type ${h['content-type']}`);
      if (!r.cache.test(h['cache-control'] || '')) bad.push(`cache ${h['cache-control']}`);
      if ((h['content-encoding'] || null) !== (r.encoding || null)) bad.push(`encoding ${h['content-encoding']}`);
      return bad.length ? `${r.name}: ${bad.join(', ')}` : null;
    }).filter((w) => w);
    check(wrong.length === 0, 'served brotli-compressed, as application/wasm, immutable when hashed, else no-cache',
          wrong.join('; '));

    // Installable: chromium finds the manifest, reads it without error, and every icon loads at its size.
    const manifest = await client.send('Page.getAppManifest');
    const data = manifest.data ? JSON.parse(manifest.data) : {};
    const icons = await page.evaluate(async (list) => Promise.all((list || []).map(async (icon) => {
      const image = await createImageBitmap(await (await fetch(icon.src)).blob()).catch(() => null);
      return { sizes: icon.sizes, purpose: icon.purpose, size: image ? `${image.width}x${image.height}` : 'none' };
    })), data.icons);
    const sizes = (purpose) => icons.filter((i) => i.purpose === purpose && i.size === i.sizes).map((i) => i.sizes).sort();
    check(manifest.url.endsWith('/manifest.webmanifest') && manifest.errors.length === 0 && data.name === 'Botyard' &&
          data.display === 'standalone' && data.orientation === 'portrait' &&
          String(sizes('any')) === '192x192,512x512' && String(sizes('maskable')) === '192x192,512x512',
          'the manifest is found and its icons (192 and 512, plain and maskable) load at their sizes',
          JSON.stringify({ url: manifest.url, errors: manifest.errors, icons }));
    const favicon = await page.evaluate(() => document.querySelector('link[rel=icon]').getAttribute('href'));
    check(favicon === built('icon-192.png'), 'the page\'s icon is the drawn one', favicon);

    // The worker: active, with this build whole in the cache named after it.
    const active = await workerReady(page);
    await page.reload({ waitUntil: 'load' });  // from here on the page is the worker's
    const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
    const held = await caches(page);
    const cache = held[`botyard-${build.build}`] || [];
    const missing = Object.values(build.files).concat(['', 'manifest.webmanifest']).filter((f) => !cache.includes(f));
    check(active === 'activated' && controlled && Object.keys(held).length === 1 && missing.length === 0,
          'the service worker is active and holds this build whole in the cache of its hash',
          JSON.stringify({ active, controlled, caches: Object.keys(held), missing }));
    const installable = await client.send('Page.getInstallabilityErrors').catch((e) => ({ failed: e.message }));
    check(installable.installabilityErrors && installable.installabilityErrors.length === 0,
          'chromium finds the page installable', JSON.stringify(installable));

    // Offline: the reload reaches the home panel with no network at all.
    await page.setOfflineMode(true);
    const offline = await page.reload({ waitUntil: 'load' }).then(() => waitFor('the home panel offline',
      async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60)).catch((e) => e.message);
    await sleep(1500);
    await page.screenshot({ path: path.join(out, 'offline.png') });
    check(offline && typeof offline !== 'string' && !(await page.evaluate(() => window.botyard && window.botyard.failed)),
          'an offline reload reaches the home panel (offline.png)', String(offline));
    await page.setOfflineMode(false);
  } catch (e) {
    check(false, 'the served site runs through', e.message);
  }
  check(errors.length === 0, 'no console error on the served site', errors.slice(0, 5).join(' | '));
  await page.close();
  await negotiation(server.base, build, t);
  await aNewBuildReplacesTheOldWhole(browser, site, t);
  await theInstalledWindow(server.base, t);
  await aStoredWinAsksToKeepTheProgress(browser, server.base, t);
  server.stop();
}

// A new build deployed over the one a player has: made by the site's own packager from this build with a
// changed botyard.js. Deployed with that file missing, the new worker never takes over (the old build stays
// whole and plays); deployed whole, it takes over, the old cache goes, and the next load is all new.
async function aNewBuildReplacesTheOldWhole(browser, site, t) {
  const { check, waitFor, trace, watched } = t;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'botyard-web-update-'));
  const deployed = path.join(work, 'site');
  fs.cpSync(site, deployed, { recursive: true });
  const old = JSON.parse(fs.readFileSync(path.join(deployed, 'build.json'), 'utf8'));
  let server;
  const context = await browser.createBrowserContext();
  try {
    server = await startServer(deployed);
    const page = await context.newPage();
    await page.setViewport({ width: 900, height: 700 });
    const url = `${server.base}/?trace&watch=GameManager.gameState`;
    const home = async () => {
      await page.reload({ waitUntil: 'load' });
      await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
      return page.evaluate(() => [...document.scripts].map((s) => s.textContent).join('').match(/botyard\.[0-9a-f]+\.js/)[0]);
    };
    await page.goto(url, { waitUntil: 'load' });
    if ((await workerReady(page)) === 'none') throw new Error('no service worker');
    await home();
    // The next build: the same files but for botyard.js, packed as make web packs them.
    const link = path.join(work, 'linked'), icons = path.join(work, 'icons');
    fs.mkdirSync(link);
    fs.mkdirSync(icons);
    for (const [plain, hashed] of Object.entries(old.files))
      fs.copyFileSync(path.join(site, hashed), path.join(plain.endsWith('.png') ? icons : link, plain));
    fs.appendFileSync(path.join(link, 'botyard.js'), '\n// the next build\n');
    const web = path.join(__dirname, '..', '..', 'platform', 'web');
    const pack = spawnSync('python3', [path.join(web, 'package.py'), '--link', link, '--page', path.join(web, 'index.html'),
      '--worker', path.join(web, 'sw.js'), '--icons', icons, '--out', deployed], { encoding: 'utf8' });
    if (pack.status !== 0) throw new Error(`package.py: ${pack.stderr}`);
    const next = JSON.parse(fs.readFileSync(path.join(deployed, 'build.json'), 'utf8'));
    const js = path.join(deployed, next.files['botyard.js']);
    const update = () => page.evaluate(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      await r.update().catch(() => {});
      const settled = () => !r.installing && !r.waiting && r.active && r.active.state === 'activated';
      for (let i = 0; i < 600 && !settled(); i++) await new Promise((ok) => setTimeout(ok, 100));
      return r.active && r.active.scriptURL;
    });

    // Deployed without its botyard.js: the old worker, its cache and its page stay.
    const aside = fs.readdirSync(deployed).filter((n) => n.startsWith(next.files['botyard.js']));
    for (const n of aside) fs.renameSync(path.join(deployed, n), path.join(work, n));
    await update();
    const halfway = { caches: Object.keys(await caches(page)), script: await home() };
    check(String(halfway.caches) === `botyard-${old.build}` && halfway.script === old.files['botyard.js'],
          'a build deployed with a file missing never takes over: the old one stays whole and plays',
          JSON.stringify(halfway));

    for (const n of aside) fs.renameSync(path.join(work, n), path.join(deployed, n));
    await update();
    const held = await caches(page);
    const after = { caches: Object.keys(held), script: await home() };
    check(fs.existsSync(js) && next.build !== old.build && String(after.caches) === `botyard-${next.build}` &&
          after.script === next.files['botyard.js'] && held[`botyard-${next.build}`].includes(next.files['botyard.js']),
          'a new build deployed whole takes over: its own cache alone, and the page and files all of it',
          JSON.stringify({ old: old.build, next: next.build, ...after }));
  } catch (e) {
    check(false, 'a new build replaces the old one', e.message);
  }
  await context.close();
  if (server) server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}

// What the server sends for each way a client may ask (the browser's own asking is seen above): the
// compressed form it takes, its type and cache rule; the worker and the manifest too, which chromium fetches
// on its own.
async function negotiation(base, build, t) {
  const ask = (name, accept) => new Promise((resolve, reject) => {
    http.get(`${base}/${name}`, { headers: accept ? { 'Accept-Encoding': accept } : {} }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (b) => b };
  const cases = [
    ['sw.js', 'gzip, deflate, br', 'br', /^no-cache$/],
    ['manifest.webmanifest', 'gzip, deflate, br', 'br', /^no-cache$/],
    [build.files['botyard.wasm'], 'gzip', 'gzip', /immutable/],
    [build.files['botyard.wasm'], 'br;q=0, gzip', 'gzip', /immutable/],
    [build.files['botyard.data'], '', 'none', /immutable/],
    ['', 'identity', 'none', /^no-cache$/],
  ];
  const wrong = [];
  for (const [name, accept, coding, cache] of cases) {
    try {
      const { headers, body } = await ask(name, accept);
      const raw = fs.readFileSync(path.join(t.site, name || 'index.html'));
      const got = headers['content-encoding'] || 'none';
      if (got !== coding || !cache.test(headers['cache-control'] || '') || !/Accept-Encoding/.test(headers.vary || '') ||
          !decode[got](body).equals(raw))
        wrong.push(`/${name} (${accept || 'no Accept-Encoding'}): ${got}, ${headers['cache-control']}, vary ${headers.vary}`);
    } catch (e) {
      wrong.push(`/${name}: ${e.message}`);
    }
  }
  // Only the site's own files: not a plain name of an earlier site, a compressed form asked by name, or a way
  // out of the folder.
  for (const name of ['botyard.wasm', `${build.files['botyard.js']}.br`, '../index.html', '%2e%2e/index.html']) {
    // The path as it stands, not made plain by a URL parser.
    const { hostname, port } = new URL(base);
    const status = await new Promise((resolve) => http.get({ hostname, port, path: `/${name}` },
      (r) => { r.resume(); resolve(r.statusCode); }).on('error', (e) => resolve(e.message)));
    if (status !== 404) wrong.push(`/${name}: ${status}, not 404`);
  }
  t.check(wrong.length === 0, 'each client gets the coding it takes, the same bytes, the cache rule; no other file',
          wrong.join('; '));
}

// The installed window, as far as headless chromium has one, for the docs' screenshot: an app window (--app),
// whose page is in the standalone display mode, as an installed web app's is.
async function theInstalledWindow(base, t) {
  let app;
  try {
    app = await t.launch([`--app=${base}/?trace&watch=GameManager.gameState`, '--window-size=390,844']);
    const page = (await app.pages())[0];
    await page.emulate({ viewport: t.phone, userAgent: t.phoneAgent });
    await page.reload({ waitUntil: 'load' });
    await t.waitFor('the home panel', async () => t.watched(await t.trace(page), 'GameManager.gameState', 'Start'), 60);
    await t.sleep(1500);
    if (!(await page.evaluate(() => matchMedia('(display-mode: standalone)').matches)))
      throw new Error('the app window is not in the standalone display mode');
    await page.screenshot({ path: path.join(t.out, 'standalone.png') });
  } catch (e) {
    // A screenshot for the docs, not a check of the game's own (chromium makes the window standalone).
    console.log(`web-test: no standalone.png: ${e.message}`);
  }
  if (app) await app.close();
}

// A won level stored (N, the next-level key, stores one as a win does) makes the page ask the browser, once,
// to keep the stored progress; a page that only shows the home panel never asks.
async function aStoredWinAsksToKeepTheProgress(browser, base, t) {
  const { check, waitFor, trace, watched, sleep } = t;
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    await page.evaluateOnNewDocument(() => {
      window.persistCalls = 0;
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.persistCalls++; return persist(); };
    });
    await page.goto(`${base}/?trace&watch=GameManager.gameState`, { waitUntil: 'load' });
    await waitFor('the home panel', async () => watched(await trace(page), 'GameManager.gameState', 'Start'), 60);
    await sleep(1500);
    const before = await page.evaluate(() => window.persistCalls);
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.x + r.width * 0.5, y: r.y + r.height * 0.3 };
    });
    await page.mouse.click(box.x, box.y);  // the canvas takes the keys
    const levels = async () => (await trace(page)).filter((l) => l.kind === 'settings' && l.key === 'Level').length;
    for (let i = 1; i <= 2; i++) {
      const n = await levels();
      await page.keyboard.press('KeyN');
      await waitFor('the next level stored', async () => (await levels()) > n, 5);
    }
    const after = await waitFor('the answer', () => page.evaluate(() =>
      window.botyard.persisted !== undefined && { calls: window.persistCalls, told: window.botyard.progressStored }), 5)
      .catch(() => page.evaluate(() => ({ calls: window.persistCalls, told: window.botyard.progressStored })));
    check(before === 0 && after.calls === 1 && after.told === 2,
          'a stored win asks the browser once to keep the progress (navigator.storage.persist)',
          JSON.stringify({ before, after }));
  } catch (e) {
    check(false, 'a stored win asks to keep the progress', e.message);
  }
  await context.close();
}

module.exports = { run, startServer, workerReady };
