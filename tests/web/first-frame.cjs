// The figures of docs/web/README.md: what the site weighs (each file as it is, gzip and brotli) and how long the
// first frame takes on a phone's link (9 Mbit/s down and up, 150 ms round trips, through the DevTools
// protocol's Network.emulateNetworkConditions), cold (a fresh browser context: no HTTP cache, no service
// worker) and warm (the same context reloaded: the worker's copy), each the median of RUNS loads. The site is
// served by scripts/serve-web.
//
//   node tests/web/first-frame.cjs SITE_DIR [RUNS]      (make web-figures; puppeteer-core as for web-test)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const { startServer, workerReady } = require('./installable.cjs');

const site = path.resolve(process.argv[2] || 'build/web');
const runs = Number(process.argv[3] || 5);
const link = { offline: false, latency: 150, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function sizes() {
  const build = JSON.parse(fs.readFileSync(path.join(site, 'build.json'), 'utf8'));
  const rows = ['index.html', 'manifest.webmanifest', 'sw.js', ...Object.values(build.files)].map((name) => {
    const size = (ext) => (fs.existsSync(path.join(site, name + ext)) ? fs.statSync(path.join(site, name + ext)).size : null);
    const raw = size('');
    return { name, raw, gzip: size('.gz') || raw, brotli: size('.br') || raw };
  });
  const total = { name: 'total', raw: 0, gzip: 0, brotli: 0 };
  for (const r of rows) for (const k of ['raw', 'gzip', 'brotli']) total[k] += r[k];
  return rows.concat([total]);
}

const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];

async function main() {
  for (const r of sizes()) console.log(`${r.name.padEnd(32)} ${String(r.raw).padStart(9)} ${String(r.gzip).padStart(9)} ${String(r.brotli).padStart(9)}`);
  const server = await startServer(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'botyard-first-frame-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run', '--mute-audio',
                '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile, args });
  const cold = [], warm = [], bytesIn = [], encodings = new Set();
  try {
    for (let i = 0; i < runs; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({ viewport: phone });
      page.on('response', (r) => { if (!r.fromServiceWorker()) encodings.add(r.headers()['content-encoding'] || 'none'); });
      const client = await page.target().createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.emulateNetworkConditions', link);
      const firstFrame = async () => {
        const t = await page.waitForFunction(() => window.botyard && (window.botyard.firstFrameMs || window.botyard.failed),
                                             { timeout: 120000, polling: 50 });
        const v = await t.jsonValue();
        if (typeof v === 'string') throw new Error(v);
        return v;
      };
      await page.goto(server.base + '/', { waitUntil: 'domcontentloaded' });
      cold.push(await firstFrame());
      // When the last byte of the program's files was in: the rest of the first frame is compiling and starting.
      bytesIn.push(await page.evaluate(() => Math.max(...performance.getEntriesByType('resource')
        .filter((e) => /botyard\.[0-9a-f]+\./.test(e.name)).map((e) => e.responseEnd))));
      await workerReady(page);
      await page.reload({ waitUntil: 'domcontentloaded' });
      warm.push(await firstFrame());
      await context.close();
    }
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const round = (a) => a.map((v) => Math.round(v));
  console.log(`first frame at 9 Mbit/s, 150 ms round trips (ms): cold ${round(cold).join(' ')} (median ${Math.round(median(cold))}), ` +
              `warm ${round(warm).join(' ')} (median ${Math.round(median(warm))}); served as ${[...encodings].join(', ')}`);
  console.log(`cold: the files all in at ${round(bytesIn).join(' ')} (median ${Math.round(median(bytesIn))})`);
}

main().catch((e) => {
  console.error(`first-frame: ${e.stack || e}`);
  process.exit(1);
});
