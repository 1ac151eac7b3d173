// The web page in Debian's headless chromium, at a phone's viewport (360 x 640 CSS pixels, pixel
// ratio 2, touch), driven through the DevTools protocol (puppeteer-core, no browser of its own):
//   1. the splash, then the begin panel; a touch on the begin panel starts the run (trace); a
//      hidden page stores the saves;
//   2. with ?autoplay the built-in player clears level 1 in the page (trace: level 2 entered);
//   3. opened again, the page starts at level 2 (the progress kept in IndexedDB);
//   4. screenshots are neither blank nor of one colour;
//   5. a bad option in the address is shown on the page, and a browser without WebGL 2 gets a
//      plain message instead of the game.
// Usage: node page_test.mjs <build-web/web> <temp dir> <tests/e2e/png_probe.py>. Exit 0 when every
// check holds.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [site, temp, pngProbe] = process.argv.slice(2);
if (!site || !temp || !pngProbe) {
  console.error('usage: node page_test.mjs <site dir> <temp dir> <png_probe.py>');
  process.exit(2);
}
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
  return ok;
}

// The site as static files, on the loopback only, with the types a host must send.
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream'};
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
  const file = path.join(site, path.normalize(name === '/' ? '/index.html' : name));
  if (!file.startsWith(path.resolve(site) + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    response.writeHead(404);
    response.end();
    return;
  }
  response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(response);
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

function findChromium() {
  for (const dir of ['/usr/bin', ...(process.env.PATH || '').split(':')]) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  return null;
}
const chromium = findChromium();
if (!chromium) {
  console.error('no chromium on this machine (apt-get install chromium)');
  process.exit(1);
}
const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic',
              '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
              '--disable-default-apps', '--mute-audio'];
if (process.getuid?.() === 0) args.push('--no-sandbox');  // chromium refuses its sandbox as root
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args,
                                        userDataDir: fs.mkdtempSync(path.join(temp, 'profile-'))});

// A page at the phone's viewport; its console lines (the trace among them) are kept.
async function openPage(query) {
  const page = await browser.newPage();
  await page.setViewport({width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
  const lines = [];
  page.on('console', message => lines.push(message.text()));
  page.on('pageerror', error => lines.push('pageerror: ' + error.message));
  const started = Date.now();
  await page.goto(`${origin}/${query}`);
  return {page, lines, started};
}
const traced = lines => lines.filter(l => l.startsWith('{')).map(l => JSON.parse(l));
async function waitFor(lines, test, seconds, onTick) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = traced(lines).find(test);
    if (found) return found;
    if (onTick) await onTick();
    await new Promise(resolve => setTimeout(resolve, 500));
  }
  return null;
}
function colours(file) {
  const out = execFileSync('python3', [pngProbe, file]).toString().trim();
  const [width, height, count] = out.split(/\s+/).map(Number);
  return {width, height, count};
}
async function shot(page, name) {
  const file = path.join(temp, name);
  await page.screenshot({path: file});
  const {width, height, count} = colours(file);
  check(width === 720 && height === 1280 && count > 50, `${name}: 720x1280 with many colours (${width}x${height}, ${count})`);
  return file;
}

try {
  // 1. The splash, the begin panel, a touch.
  const first = await openPage('?trace&seed=7');
  const scene = await waitFor(first.lines, l => l.kind === 'scene', 60);
  check(scene && scene.index === 0, 'the page opens at level 1 on a fresh profile');
  console.log(`first frame ${scene ? Date.now() - first.started : '-'} ms after the page was asked for`);
  await shot(first.page, 'splash.png');
  // The splash gives way to the course under the begin panel: the screenshots gain the course's
  // colours. Then a touch in the middle of the screen, as a thumb would, starts the run.
  const beginFile = path.join(temp, 'begin.png');
  let begin = null;
  for (const end = Date.now() + 60000; Date.now() < end && !begin;) {
    await first.page.screenshot({path: beginFile});
    const seen = colours(beginFile);
    if (seen.count > 200) begin = seen;
    else await new Promise(resolve => setTimeout(resolve, 300));
  }
  check(begin !== null, `begin.png: the begin panel over the course (${begin?.count} colours)`);
  let taps = 0;
  const run = await waitFor(first.lines, l => l.kind === 'runner' && l.event === 'run', 60, async () => {
    await first.page.touchscreen.tap(180, 400);
    taps++;
    await new Promise(resolve => setTimeout(resolve, 2000));
  });
  // (A touch while the splash still fades out does nothing; software frames are slow.)
  check(run !== null && taps <= 3, `a touch on the begin panel starts the run (${taps} touches)`);
  // Escape (the desktop window's way out) does not end the game on a page.
  await first.page.keyboard.press('Escape');
  await new Promise(resolve => setTimeout(resolve, 2000));
  const overlay = await first.page.$eval('#overlay', element => element.className);
  check(overlay === 'hidden', 'Escape leaves the game running on the page');
  // Hidden (another tab, the home screen): the page stores the saves in IndexedDB at once.
  const stored = await first.page.evaluate(() => new Promise(resolve => {
    window.Module.dashSaved = resolve;
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
    setTimeout(() => resolve(false), 5000);
  }));
  check(stored === true, 'a hidden page stores the saves in IndexedDB');
  await first.page.close();

  // 2. The built-in player clears level 1 in the page.
  const auto = await openPage('?autoplay&trace&seed=7');
  const next = await waitFor(auto.lines, l => l.kind === 'scene' && l.index === 1, 420);
  check(next !== null, `with ?autoplay level 1 is cleared and level 2 entered (${((Date.now() - auto.started) / 1000).toFixed(0)} s)`);
  if (!next) console.log('the page\'s last lines:\n  ' + auto.lines.slice(-15).join('\n  '));
  const saved = traced(auto.lines).find(l => l.kind === 'settings' && l.key === 'lastLevel');
  check(saved && saved.value === 1, 'the next level is saved (lastLevel 1)');
  await new Promise(resolve => setTimeout(resolve, 1500));  // IndexedDB is written after the save
  await shot(auto.page, 'level2.png');
  await auto.page.close();

  // 3. Opened again: level 2, from IndexedDB.
  // The first scene restores the saved level at once (its level controller loads it).
  const again = await openPage('?trace&seed=7');
  const reopened = await waitFor(again.lines, l => l.kind === 'scene' && l.index === 1, 60);
  check(reopened && reopened.frame <= 3, `opened again, the page starts at level 2 (frame ${reopened?.frame})`);
  const number = await waitFor(again.lines, l => l.kind === 'level' && l.number === 2, 30);
  check(number !== null, 'and shows the level number 2');
  await again.page.close();
  // A bad option in the address: the page says what the program said.
  const bad = await openPage('?seed=seven');
  await new Promise(resolve => setTimeout(resolve, 3000));
  const said = await bad.page.$eval('#message', element => element.textContent);
  check(/stopped.*--seed/.test(said), `a bad option in the address is shown ("${said.slice(0, 60)}")`);
  await bad.page.close();
  const errors = [...first.lines, ...auto.lines, ...again.lines].filter(l => /pageerror|\[error\]/.test(l));
  check(errors.length === 0, `no page errors or game errors${errors.length ? ': ' + errors.slice(0, 5).join(' | ') : ''}`);

  // 5. A browser without WebGL 2 gets a plain message, and the game is not even downloaded.
  const plain = await puppeteer.launch({executablePath: chromium, headless: true, args: [...args, '--disable-webgl2'],
                                        userDataDir: fs.mkdtempSync(path.join(temp, 'profile-'))});
  try {
    const page = await plain.newPage();
    const asked = [];
    page.on('request', request => asked.push(new URL(request.url()).pathname));
    await page.goto(`${origin}/`);
    await new Promise(resolve => setTimeout(resolve, 1500));
    const text = await page.$eval('#message', element => element.textContent);
    check(/needs WebGL 2/.test(text) && !asked.includes('/dashcourse.wasm'),
          `without WebGL 2 the page says so ("${text.slice(0, 40)}...") and loads nothing more`);
  } finally {
    await plain.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} checks failed` : 'every check held');
process.exit(failures ? 1 : 0);
