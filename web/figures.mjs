// Figures of the web build in headless Chromium, for scripts/figures:
//   transfer     bytes on the wire (gzip, as a static host sends them) to load the page
//   first frame  navigation start to the first frame the game presented, on 127.0.0.1
//   frames       frame work in the busiest area with the CPU throttled 4 times (DevTools),
//                the hero fighting (keys held and pressed as in the desktop's figures)
// Usage: node web/figures.mjs SCENE [SECONDS]; prints one "web NAME: VALUE" line each.
import { chromium } from 'playwright-core';
import { serve, chromiumPath, chromiumArgs } from './serve.mjs';

const scene = process.argv[2] || 'Title';
const seconds = Number(process.argv[3] || 10);
const sent = { bytes: 0 };
const server = await serve('build-web', 0, sent);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs(), headless: true });
const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });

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
  console.log(`web transfer: ${(bytes / 1048576).toFixed(2)} MB`);
  console.log(`web first frame: ${firsts[1].toFixed(0)} ms`);

  const page = await context.newPage();
  await page.goto(`${url}?scene=${encodeURIComponent(scene)}`);
  await waitForLog(page, `Scene loaded: ${scene}`);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await page.waitForTimeout(1500);
  await page.evaluate(() => { window.halvik.frameMs = []; });
  const end = Date.now() + seconds * 1000;
  for (let n = 0; Date.now() < end; n++) {
    if (n % 12 === 0) {
      await page.keyboard.up(n % 24 === 0 ? 'ArrowLeft' : 'ArrowRight');
      await page.keyboard.down(n % 24 === 0 ? 'ArrowRight' : 'ArrowLeft');
    }
    if (n % 16 === 8) await page.keyboard.press('Enter');
    await page.keyboard.press(n % 2 === 0 ? 'x' : 'c');
    await page.waitForTimeout(125);
  }
  const ms = (await page.evaluate(() => window.halvik.frameMs)).sort((a, b) => a - b);
  const under = ms.filter((v) => v < 1000 / 60).length;
  const p99 = ms[Math.min(ms.length - 1, Math.floor(ms.length * 0.99))];
  console.log(`web frames: ${(100 * under / ms.length).toFixed(2)} % under 16.7 ms of ${ms.length} (99th percentile ${p99.toFixed(2)} ms, median ${ms[ms.length >> 1].toFixed(2)} ms, ${scene}, CPU 4x throttled)`);
} finally {
  await browser.close();
  server.close();
}
