// Figures of the web build in headless Chromium, for scripts/figures, each against its goal:
//   transfer     bytes on the wire (gzip, as a static host sends them) to load the page: <= 6 MB
//   first frame  navigation start to the first frame the game presented, on 127.0.0.1: <= 1.5 s
//   frames       each frame's work in the busiest area with the CPU throttled 4 times (DevTools,
//                as phone benchmarks do): >= 99 % under 16.7 ms. The hero plays as in the
//                desktop's figures: typed keys read the opening dialogue, then he walks back and
//                forth with both hands busy; screenshots at 3, 6 and 9 s show it.
// Usage: node web/figures.mjs SCENE [SECONDS] [SCREENSHOT-PREFIX]; prints one "web NAME: ..." line
// each and exits 1 when a goal is not met.
import { chromium } from 'playwright-core';
import { serve, chromiumPath, chromiumArgs } from './serve.mjs';

const scene = process.argv[2] || 'Title';
const seconds = Number(process.argv[3] || 10);
const shots = process.argv[4] || '';
const sent = { bytes: 0 };
const server = await serve('build-web', 0, sent);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs(), headless: true });
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
let metAll = true;
function figure(name, shown, met, goal) {
  metAll &&= met;
  console.log(`web ${name}: ${shown}   goal ${goal}: ${met ? 'met' : 'NOT met'}`);
}

async function waitForLog(page, text, timeout = 60000) {
  await page.waitForFunction((t) => window.halvik && window.halvik.log.some((l) => l.includes(t)), text, { timeout, polling: 20 });
}

try {
  // Transfer and first frame, three times: the median.
  const firsts = [];
  let bytes = 0;
  for (let run = 0; run < 3; run++) {
    const page = await context.newPage();
    sent.bytes = 0;
    await page.goto(url);
    await waitForLog(page, 'First frame presented');
    firsts.push(await page.evaluate(() => window.halvik.firstFrame));  // since navigation started
    bytes = sent.bytes;
    await page.close();
  }
  firsts.sort((a, b) => a - b);
  figure('transfer', `${(bytes / 1e6).toFixed(2)} MB`, bytes <= 6e6, '<= 6 MB');
  figure('first frame', `${firsts[1].toFixed(0)} ms (runs ${firsts.map((v) => v.toFixed(0)).join(', ')})`, firsts[1] <= 1500, '<= 1500 ms');

  const page = await context.newPage();
  await page.goto(`${url}?scene=${encodeURIComponent(scene)}`);
  await waitForLog(page, `Scene loaded: ${scene}`);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.waitForTimeout(1500);
  await page.evaluate(() => { window.halvik.frameMs = []; });
  const start = Date.now(), end = start + seconds * 1000;
  const pictures = shots ? [3, 6, 9].filter((t) => t <= seconds) : [];
  for (let n = 0; Date.now() < end; n++) {
    if (n % 12 === 0) {
      await page.keyboard.up(n % 24 === 0 ? 'ArrowLeft' : 'ArrowRight');
      await page.keyboard.down(n % 24 === 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    await page.keyboard.press(n % 2 === 0 ? 'x' : 'c');  // the hands; a typed letter also reads a dialogue line
    if (pictures.length && Date.now() - start >= pictures[0] * 1000) {
      const file = `${shots}${pictures.shift()}s.png`;
      await page.screenshot({ path: file });
      console.log(`web screenshot: ${file}`);
    }
    await page.waitForTimeout(125);
  }
  const ms = (await page.evaluate(() => window.halvik.frameMs)).sort((a, b) => a - b);
  const played = (Date.now() - start) / 1000;
  const left = await page.evaluate(() => window.halvik.log.filter((l) => l.includes('Scene loaded: ')).pop() || '');
  const under = 100 * ms.filter((v) => v < 1000 / 60).length / ms.length;
  const p99 = ms[Math.min(ms.length - 1, Math.floor(ms.length * 0.99))];
  // The browser calls a frame only when its (here software) GL has drawn the last one, so the
  // frames shown per second are printed too: a few slow frames weigh more among fewer.
  figure('frames', `${under.toFixed(2)} % under 16.7 ms of ${ms.length} (99th percentile ${p99.toFixed(2)} ms, median ` +
    `${ms[ms.length >> 1].toFixed(2)} ms, ${(ms.length / played).toFixed(1)} frames a second, ${scene}, CPU 4x throttled)`,
    under >= 99, '>= 99 %');
  if (!left.endsWith(`Scene loaded: ${scene}`)) figure('area', `the hero left ${scene}: ${left}`, false, `play stays in ${scene}`);
} finally {
  await browser.close();
  server.close();
}
process.exit(metAll ? 0 : 1);
