// The browser test: the built page (build-web/) in Debian's Chromium, headless, driven by
// playwright-core (which never downloads a browser of its own). Run by scripts/test after
// scripts/web; `node web/test.mjs [--screenshot FILE]` runs it alone.
//   1. the title is drawn (the canvas is not one colour) and nothing reaches the console as an error;
//   2. a phone (touch, 844 x 390, device pixel ratio 3): taps choose a new game, the first area
//      loads, and a held touch on the joystick moves the hero;
//   3. the slot that new game saved is there after a reload, and after the tab was closed;
//   4. on the title, taps export that slot (a download the desktop's --check-save reads) and
//      import it into another slot (the file picker); a broken file is refused and leaves the
//      slots as they were; there is no Quit button.
// `node web/test.mjs --story [--shots DIR]` plays the story's first part instead, on the phone
// with touch alone, as the whole-story run's first part does on the desktop (see storyRun).
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename } from 'node:path';
import { serve, chromiumPath, chromiumArgs } from './serve.mjs';

const args = process.argv.slice(2);
const screenshotAt = args.includes('--screenshot') ? args[args.indexOf('--screenshot') + 1] : '';
const shotsDir = args.includes('--shots') ? args[args.indexOf('--shots') + 1] : '';
let passed = 0, failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}${detail ? `: ${detail}` : ''}`);
  }
}

const server = await serve('build-web', 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs(), headless: true });

// Waits until some line of the page's log holds `text`; the log so far on a timeout.
async function waitForLog(page, text, seconds = 60) {
  try {
    await page.waitForFunction((t) => window.halvik && window.halvik.log.some((l) => l.includes(t)), text,
      { timeout: seconds * 1000, polling: 100 });
    return true;
  } catch {
    const log = await page.evaluate(() => (window.halvik ? window.halvik.log.slice(-15).join('\n') : '(no log)'));
    console.log(`  no log line with "${text}" within ${seconds} s; the last lines:\n${log}`);
    return false;
  }
}

// Distinct colours in a screenshot of the canvas (decoded by the page itself).
async function colours(page) {
  const png = (await page.locator('#canvas').screenshot()).toString('base64');
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length && seen.size < 64; i += 4 * 97) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png);
}

// A finger on the page, through DevTools as a phone's touch screen sends it.
async function fingerOf(page) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
  // A finger's tap lasts a few frames; a dialogue line waits for the touch to be down at a frame.
  const tap = async (p) => {
    await touch('touchStart', p.x, p.y);
    await page.waitForTimeout(120);
    await touch('touchEnd');
  };
  return { touch, tap };
}

// The middle of the shown UI element `name` in the page's CSS pixels, or null when none is shown.
async function uiPoint(page, name) {
  const r = await page.evaluate((n) => Module.ccall('halvik_ui_rect', 'string', ['string'], [n]), name);
  if (!r) return null;
  const [x, y, w, h] = r.split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x + w / 2) * box.width, y: box.y + (y + h / 2) * box.height, w: w * box.width, h: h * box.height };
}

// Fingers on the page, any number at once: put(id, point) presses or moves one, lift(id)
// raises it, tap(point) is a short touch of a finger of its own.
async function fingersOf(page) {
  const cdp = await page.context().newCDPSession(page);
  const down = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: [...down].map(([id, p]) => ({ x: p.x, y: p.y, id, radiusX: 4, radiusY: 4, force: 1 })) });
  const put = (id, p) => {
    const moved = down.has(id);
    down.set(id, { x: p.x, y: p.y });
    return send(moved ? 'touchMove' : 'touchStart');
  };
  const lift = async (id) => { if (down.delete(id)) await send('touchEnd'); };
  const tap = async (p) => {
    await put(9, p);
    await page.waitForTimeout(120);
    await lift(9);
  };
  return { put, lift, tap, held: (id) => down.has(id) };
}

const slotText = (page, n) => page.evaluate((f) => FS.analyzePath(f).exists ? FS.readFile(f, { encoding: 'utf8' }) : null,
  `/save/file${n}.dat`);

function watchConsole(page, errors) {
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
}

// A point of the game's 1280 x 720 screen (y down), in the page's CSS pixels.
async function gamePoint(page, x, y) {
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + (x / 1280) * box.width, y: box.y + (y / 720) * box.height };
}

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// The story's first part on a phone, touch alone: a tap on the first slot starts a new game;
// taps read Oren's wake-up call; the joystick walks Nessa out through the door, whose Enter
// button she taps; in Halvik a running jump onto Mira's counter opens the shop, where taps buy the
// first ware (a Health Potion) and close it; the joystick takes her east past the villagers
// (whose words taps read) to the woods' door, and the burning woods' opening saves the game.
async function storyRun() {
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const errors = [];
  watchConsole(page, errors);
  await page.goto(url);
  check(await waitForLog(page, 'Scene loaded: Title'), 'the phone gets the title');
  await page.waitForTimeout(800);
  const f = await fingersOf(page);
  const shot = async (name) => {
    if (!shotsDir) return;
    const file = `${shotsDir}/story-${name}.png`;
    writeFileSync(file, await page.screenshot());
    console.log(`  screenshot: ${file}`);
  };
  const running = () => page.evaluate(() => Module.ccall('halvik_event_running', 'number', [], []));
  const logSize = () => page.evaluate(() => window.halvik.log.length);
  const loggedSince = (from, text) => page.evaluate(([n, t]) => window.halvik.log.slice(n).some((l) => l.includes(t)), [from, text]);
  const talk = await gamePoint(page, 640, 300);  // a tap on the dialogue reads its line
  // Holds the joystick toward `dx` (-1 left, 1 right, 0 let go).
  const stick = async (dx) => {
    if (!dx) return f.lift(1);
    const c = await uiPoint(page, 'ControlJoystick');
    if (!f.held(1)) {
      await f.put(1, c);
      await page.waitForTimeout(50);
    }
    await f.put(1, { x: c.x + dx * c.w * 0.45, y: c.y });
  };
  // Walks toward `dx` until a log line holds `text`, reading whatever dialogue comes up.
  const walkUntil = async (dx, text, seconds) => {
    const from = await logSize(), end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      if (await loggedSince(from, text)) {
        await stick(0);
        return true;
      }
      if (await running()) {
        await stick(0);
        await f.tap(talk);
        await page.waitForTimeout(250);
      } else {
        await stick(dx);
        await page.waitForTimeout(100);
      }
    }
    await stick(0);
    return loggedSince(from, text);
  };
  const tapButton = async (name) => {
    const p = await uiPoint(page, name);
    if (p) await f.tap(p);
    return p !== null;
  };

  check(await tapButton('Play1') && await waitForLog(page, 'Scene loaded: Halvik_House1', 30), 'a tap on File 1 starts a new game');
  await page.waitForTimeout(1000);
  await shot('1-house');
  check(await walkUntil(1, 'Exit "ExitDoor": Halvik', 60), 'taps read the opening and the joystick walks Nessa to the door');
  await shot('2-door');
  check(await tapButton('Enter') && await waitForLog(page, 'Scene loaded: Halvik', 20), 'a tap on the door\'s Enter button goes out into Halvik');
  await page.waitForTimeout(800);

  // Mira's counter is a few steps east: a running jump lands on it (a miss walks back and tries again).
  const shop = await logSize();
  let opened = false;
  for (let attempt = 0; attempt < 4 && !opened; attempt++) {
    if (attempt) await walkUntil(-1, 'Shop opened', 1.0);
    await stick(1);
    await page.waitForTimeout(600);
    await f.put(2, await uiPoint(page, 'ControlJump'));
    for (let i = 0; i < 15 && !opened; i++) {
      await page.waitForTimeout(100);
      opened = await loggedSince(shop, 'Shop opened');
    }
    await stick(0);
    await page.waitForTimeout(300);
    await f.lift(2);
  }
  check(opened, 'a jump on the arrow button onto Mira\'s counter opens her shop');
  await page.waitForTimeout(600);
  await shot('3-shop');
  const gold = await page.evaluate(() => Module.ccall('halvik_gold', 'number', [], []));
  check(await tapButton('Ware1'), 'the first ware can be tapped');
  await page.waitForTimeout(500);
  check(await tapButton('Confirm'), 'the Buy button can be tapped');
  await page.waitForTimeout(500);
  await shot('4-bought');
  const paid = gold - await page.evaluate(() => Module.ccall('halvik_gold', 'number', [], []));
  check(paid > 0, 'the Health Potion is bought', `gold ${gold}, paid ${paid}`);
  const closed = await tapButton('Close');
  await page.waitForTimeout(500);
  check(closed && !(await uiPoint(page, 'Ware1')), 'a tap on Close closes the shop');

  check(await walkUntil(1, 'Exit "ExitDoor": Halvik woods', 120), 'the joystick takes Nessa east past the villagers to the woods\' door');
  await shot('5-woods-door');
  const woods = await logSize();
  check(await tapButton('Enter') && await waitForLog(page, 'Scene loaded: HalvikForest', 20), 'a tap on Enter goes into the burning woods');
  let saved = false;
  for (const end = Date.now() + 60000; Date.now() < end && !saved;) {
    saved = await loggedSince(woods, 'Saved file0.dat');
    if (!saved && await running()) await f.tap(talk);
    await page.waitForTimeout(250);
  }
  await shot('6-woods');
  check(saved, 'the woods\' opening saves the game');
  await page.waitForFunction(() => !Module.savesPending(), null, { timeout: 10000 });
  const slot = JSON.parse(await slotText(page, 0));
  check(slot.nessaStats.currentScene === 'HalvikForest' && slot.nessaStats.gold === gold - paid,
    'the saved slot is in the woods, with the gold the potion cost paid', `${slot.nessaStats.currentScene}, gold ${slot.nessaStats.gold}`);
  check(errors.length === 0, 'nothing reaches the console as an error', errors.join(' | '));
  await context.close();
}

if (args.includes('--story')) {
  try {
    await storyRun();
  } catch (e) {
    check(false, 'the story run ran to its end', e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

try {
  // 1. A desktop browser: the title.
  {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    const errors = [];
    watchConsole(page, errors);
    await page.goto(url);
    const titled = await waitForLog(page, 'Scene loaded: Title');
    check(titled, 'the title scene loads');
    await page.waitForTimeout(1500);
    const n = await colours(page);
    check(n > 8, 'the title is drawn', `${n} colours`);
    check(errors.length === 0, 'nothing reaches the console as an error', errors.join(' | '));
    await context.close();
  }

  // 2. A phone in landscape: touch alone.
  const context = await browser.newContext(phone);
  let page = await context.newPage();
  const errors = [];
  watchConsole(page, errors);
  await page.goto(url);
  check(await waitForLog(page, 'Scene loaded: Title'), 'the phone gets the title');
  check(await page.evaluate(() => window.halvik.log.some((l) => l.includes('Halvik started'))) &&
        (await page.evaluate(() => document.body.classList.contains('playing'))), 'the game starts on the phone');
  await page.waitForTimeout(800);
  const play1 = await gamePoint(page, 550, 345);  // the first slot's row
  await page.touchscreen.tap(play1.x, play1.y);
  check(await waitForLog(page, 'Scene loaded: Halvik_House1', 30), 'a tap on the first slot starts a new game in the first area');
  check(await waitForLog(page, 'Saved file0.dat', 5), 'the new game saves its slot');
  // Through the opening's dialogue with taps, then hold the joystick to the right.
  const { touch, tap: fingerTap } = await fingerOf(page);
  const heroX = () => page.evaluate(() => Module.ccall('halvik_tagged_x', 'number', ['string'], ['Player']));
  await page.waitForTimeout(1000);
  for (let i = 0; i < 40 && await page.evaluate(() => Module.ccall('halvik_event_running', 'number', [], [])); i++) {
    await fingerTap(await gamePoint(page, 640, 300));
    await page.waitForTimeout(300);
  }
  check(!(await page.evaluate(() => Module.ccall('halvik_event_running', 'number', [], []))), 'taps take the opening dialogue to its end');
  const before = await heroX();
  const stick = await gamePoint(page, 150, 590);
  await touch('touchStart', stick.x, stick.y);
  for (let i = 1; i <= 10; i++) {
    await touch('touchMove', stick.x + i * 6, stick.y);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(1200);
  await touch('touchEnd');
  const after = await heroX();
  check(after > before + 0.5, 'a held touch on the joystick walks the hero to the right', `x ${before} -> ${after}`);
  if (screenshotAt) {
    writeFileSync(screenshotAt, await page.screenshot());
    console.log(`phone screenshot: ${screenshotAt}`);
  }
  check(errors.length === 0, 'nothing reaches the console as an error on the phone', errors.join(' | '));

  // 3. The slot is in the browser's storage: after a reload, and in a new tab once this one is closed.
  await page.waitForFunction(() => !Module.savesPending(), null, { timeout: 10000 });
  const saved = await page.evaluate(() => FS.readFile('/save/file0.dat', { encoding: 'utf8' }));
  await page.reload();
  check(await waitForLog(page, 'Scene loaded: Title'), 'the title comes back after a reload');
  const reloaded = await page.evaluate(() => FS.readFile('/save/file0.dat', { encoding: 'utf8' }));
  check(reloaded === saved && JSON.parse(reloaded).nessaStats.currentScene === 'Halvik_House1',
    'the saved slot is there after a reload', reloaded.slice(0, 80));
  await page.close();
  page = await context.newPage();
  watchConsole(page, errors);
  await page.goto(url);
  check(await waitForLog(page, 'Scene loaded: Title'), 'the title comes in a new tab');
  const again = await page.evaluate(() => FS.analyzePath('/save/file0.dat').exists ? FS.readFile('/save/file0.dat', { encoding: 'utf8' }) : FS.readdir('/save').join(' '));
  check(again === saved, 'the saved slot is there in a new tab after the old one was closed');

  // 4. Export and import on the title, by taps.
  await page.waitForTimeout(800);
  const finger = await fingerOf(page);
  check(await uiPoint(page, 'Quit') === null && await uiPoint(page, 'Options') !== null, 'the title shows no Quit button in a browser');
  const exportAt = await uiPoint(page, 'Export1');
  check(exportAt !== null && await uiPoint(page, 'Import2') !== null, 'the title shows Export and Import');
  const downloaded = page.waitForEvent('download', { timeout: 10000 });
  await finger.tap(exportAt);
  const download = await downloaded;
  const exported = `${tmpdir()}/halvik-exported-${process.pid}.dat`;
  await download.saveAs(exported);
  check(download.suggestedFilename() === 'file0.dat' && readFileSync(exported, 'utf8') === saved,
    'a tap on Export downloads the slot as it is saved', download.suggestedFilename());
  const desktop = process.env.HALVIK_BIN || 'build/halvik';
  if (existsSync(desktop)) {
    let out = '';
    try {
      out = execFileSync(desktop, ['--check-save', exported], { encoding: 'utf8' });
    } catch (e) {
      out = `exit ${e.status}: ${e.stdout}`;
    }
    check(/^save file /.test(out) && out.includes('area "Halvik_House1"'), 'the desktop game reads the exported slot', out.slice(0, 120));
  }
  // Chooses `file` in the picker that a tap on `button` opens; then waits for `logText`.
  const importBy = async (button, file, logText) => {
    const chooser = page.waitForEvent('filechooser', { timeout: 10000 });
    await finger.tap(await uiPoint(page, button));
    await (await chooser).setFiles(file);
    return waitForLog(page, logText, 10);
  };
  check(await importBy('Import2', exported, `Imported ${basename(exported)} into File 2`) && await slotText(page, 1) === saved,
    'a tap on Import reads the exported file into the second slot');
  const broken = { name: 'broken.dat', mimeType: 'application/octet-stream', buffer: Buffer.from(saved.slice(0, 40)) };
  for (const slot of [2, 3]) {
    check(await importBy(`Import${slot}`, broken, `broken.dat is not imported: broken.dat:1:`) &&
          await slotText(page, slot - 1) === (slot === 2 ? saved : null) && await slotText(page, 0) === saved,
      `a broken file is refused and File ${slot} is as it was`);
  }
  await page.waitForFunction(() => !Module.savesPending(), null, { timeout: 10000 });
  await page.reload();
  check(await waitForLog(page, 'Scene loaded: Title') && await slotText(page, 1) === saved && await slotText(page, 2) === null,
    'the imported slot is there after a reload');
  check(errors.length === 0, 'nothing reaches the console as an error on the title', errors.join(' | '));
  await context.close();
} catch (e) {
  check(false, 'the browser test ran to its end', e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
