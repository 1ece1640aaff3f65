// Plays the web build in a real headless Chromium by touch events alone, from a fresh
// profile: into level 1 and through it (the first chapter of the shipped play-through script),
// then reloads the page. Checks
//  - the console carries the trace, and its scenes, stored keys and host calls are the ones the
//    headless front end traces for the same touches;
//  - the canvas at the level selection equals the headless front end's screenshot there (within
//    a small tolerance), both fresh and after the reload, when level 2 shows open;
//  - the progress survived the reload.
// Prints the time from page load to the first frame.
//
// node browser-test.mjs --site DIR --tarnwick BIN --assets DIR --script FILE [--chromium BIN]
// Chromium is --chromium, else $TARNWICK_CHROMIUM, else chromium on PATH.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

import { chapterOne, parseScript, scriptText, toLevelSelection, wholePixels } from './script-steps.mjs';

const FRAME_RATE = 60;
// Taller than the game: the canvas is letterboxed at its own size, so touch points land on whole
// pixels as the script's do.
const VIEWPORT = { width: 1024, height: 868, hasTouch: true };
const TRACE_LINE = /^(\d+\.\d{3}) ([a-z]+): (.*)$/;
// Screenshot tolerance: the mean difference per channel, and the share of pixels that differ
// by more than a rounding step.
const MAX_MEAN_DIFFERENCE = 1.5;
const MAX_DIFFERENT_PIXELS = 0.005;

function options() {
  const args = process.argv.slice(2);
  const out = {};
  for (let i = 0; i + 1 < args.length; i += 2) out[args[i].replace(/^--/, '')] = args[i + 1];
  for (const needed of ['site', 'tarnwick', 'assets', 'script'])
    if (!out[needed]) throw new Error(`--${needed} is needed`);
  out.chromium = out.chromium || process.env.TARNWICK_CHROMIUM || findOnPath(['chromium', 'chromium-browser']);
  if (!out.chromium) throw new Error('no chromium on PATH; name one with --chromium or TARNWICK_CHROMIUM');
  return out;
}

function findOnPath(names) {
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  return null;
}

// The headless front end's run of `steps` on `dataDir`: its trace events and, when asked, the
// PNG of its last frame.
const scratch = [];  // folders made for the run, removed at its end
function scratchDir(prefix) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), prefix));
  scratch.push(dir);
  return dir;
}

function playHeadless(opts, steps, dataDir, screenshot) {
  const dir = scratchDir('tarnwick-headless-');
  const scriptFile = path.join(dir, 'run.script');
  const traceFile = path.join(dir, 'trace.txt');
  const png = path.join(dir, 'shot.png');
  fs.writeFileSync(scriptFile, scriptText(steps) + (screenshot ? `screenshot ${png}\n` : ''));
  const run = spawnSync(opts.tarnwick, ['--headless', '--assets', opts.assets, '--data', dataDir,
                                        '--trace', traceFile, '--script', scriptFile], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(`the headless front end failed (${run.status}): ${run.stderr}`);
  const events = traceEvents(fs.readFileSync(traceFile, 'utf8').split('\n'));
  return { events, png: screenshot ? fs.readFileSync(png) : null };
}

function traceEvents(lines) {
  const events = [];
  for (const line of lines) {
    const m = TRACE_LINE.exec(line);
    if (m) events.push({ time: m[1], channel: m[2], text: m[3] });
  }
  return events;
}

function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    server.on('error', reject);
    server.stdout.on('data', data => {
      const m = /port (\d+)/.exec(String(data));
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
  });
}

async function launch(opts, profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  // --headless is passed as it stands rather than in the driver's own spelling.
  return puppeteer.launch({ executablePath: opts.chromium, headless: false, args,
                            defaultViewport: VIEWPORT });
}

// Drives the page by the script's steps on its manual clock, each touch phase a touch event of
// its own followed by one frame, as the headless front end plays them.
class TouchPlayer {
  constructor(page, session) {
    this.page = page;
    this.session = session;
  }

  frames(count) { return this.page.evaluate(n => window.tarnwick.advanceFrames(n), count); }

  // A game point (origin bottom-left) as a position in the page.
  async clientPoint(x, y) {
    return this.page.evaluate((x, y) => {
      const canvas = document.getElementById('game');
      const box = canvas.getBoundingClientRect();
      return { x: box.left + x * box.width / canvas.width, y: box.top + (canvas.height - y) * box.height / canvas.height };
    }, x, y);
  }

  async touch(type, x, y) {
    const point = await this.clientPoint(x, y);
    const touchPoints = [{ x: point.x, y: point.y, id: 1 }];
    await this.session.send('Input.dispatchTouchEvent', { type, touchPoints });
    await this.frames(1);
  }

  async play(steps) {
    for (const step of steps) {
      if (step.kind === 'wait') await this.frames(Math.round(step.seconds * FRAME_RATE));
      else if (step.kind === 'down') await this.touch('touchStart', step.x, step.y);
      else if (step.kind === 'move') await this.touch('touchMove', step.x, step.y);
      else if (step.kind === 'up') await this.touch('touchEnd', step.x, step.y);
      else throw new Error(`the browser test does not play '${step.kind}'`);
    }
  }
}

// How far the canvas is from a PNG of the same size, compared in the page.
async function compareCanvas(page, png) {
  return page.evaluate(async dataUrl => {
    const canvas = document.getElementById('game');
    const shown = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const image = new Image();
    image.src = dataUrl;
    await image.decode();
    if (image.width !== canvas.width || image.height !== canvas.height)
      return { error: `sizes differ: canvas ${canvas.width}x${canvas.height}, screenshot ${image.width}x${image.height}` };
    const scratch = document.createElement('canvas');
    scratch.width = image.width;
    scratch.height = image.height;
    const context = scratch.getContext('2d');
    context.drawImage(image, 0, 0);
    const wanted = context.getImageData(0, 0, image.width, image.height).data;
    let total = 0, different = 0;
    const box = { left: image.width, top: image.height, right: -1, bottom: -1 };
    for (let i = 0; i < wanted.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(shown[i + c] - wanted[i + c]);
        total += d;
        worst = Math.max(worst, d);
      }
      if (worst > 2) {
        ++different;
        const x = (i / 4) % image.width, y = Math.floor(i / 4 / image.width);
        box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
        box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
      }
    }
    const pixels = wanted.length / 4;
    return { mean: total / (pixels * 3), differentShare: different / pixels, box };
  }, 'data:image/png;base64,' + png.toString('base64'));
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// On the manual clock the browser's trace is the headless one, time stamps and all.
function checkSameTrace(browserEvents, headlessEvents, what) {
  const line = e => `${e.time} ${e.channel}: ${e.text}`;
  const got = browserEvents.map(line), wanted = headlessEvents.map(line);
  let at = wanted.findIndex((l, i) => got[i] !== l);
  if (at < 0 && got.length !== wanted.length) at = wanted.length;
  check(at < 0, `${what}: the browser's trace differs from the headless one at line ${at + 1}:\n` +
                `  browser:  ${got.slice(Math.max(0, at - 1), at + 2).join(' | ')}\n` +
                `  headless: ${wanted.slice(Math.max(0, at - 1), at + 2).join(' | ')}`);
  console.log(`${what}: the browser's trace is the headless one (${got.length} lines)`);
}

function checkScreenshot(result, what) {
  check(!result.error, `${what}: ${result.error}`);
  const box = result.box.right < 0 ? 'none' :
    `within x ${result.box.left}-${result.box.right}, y ${result.box.top}-${result.box.bottom} (from the top)`;
  console.log(`${what}: mean difference ${result.mean.toFixed(3)}, pixels differing ` +
              `${(result.differentShare * 100).toFixed(3)} % ${box}`);
  check(result.mean <= MAX_MEAN_DIFFERENCE && result.differentShare <= MAX_DIFFERENT_PIXELS,
        `${what}: the canvas is not the headless front end's screenshot`);
}

async function main() {
  const opts = options();
  const steps = wholePixels(parseScript(fs.readFileSync(opts.script, 'utf8')));
  const toSelection = toLevelSelection(steps);
  const chapter = chapterOne(steps);

  // The headless references: a fresh start to the level selection; level 1 played; and a second
  // launch on that data to the level selection.
  const fresh = playHeadless(opts, toSelection, scratchDir('tarnwick-data-'), true);
  const playedData = scratchDir('tarnwick-data-');
  const played = playHeadless(opts, chapter, playedData, false);
  const again = playHeadless(opts, toSelection, playedData, true);

  const { server, url } = await serve(opts.site);
  const profile = scratchDir('tarnwick-chromium-');
  const browser = await launch(opts, profile);
  try {
    await timeToFirstFrame(browser, url);

    const page = await browser.newPage();
    let lines = [];
    page.on('console', message => lines.push(message.text()));
    page.on('pageerror', error => lines.push(`page error: ${error.message}`));
    const player = new TouchPlayer(page, await page.createCDPSession());
    const open = async () => {
      await page.waitForFunction(() => window.tarnwick && window.tarnwick.ready, { timeout: 60000 });
    };

    await page.goto(url + 'index.html?clock=manual');
    await open();
    await player.play(toSelection);
    checkScreenshot(await compareCanvas(page, fresh.png), 'level selection, fresh');
    await player.play(chapter.slice(toSelection.length));
    await page.waitForFunction(() => !window.tarnwick.saving(), { timeout: 10000 });
    checkNoPageErrors(lines);
    checkSameTrace(traceEvents(lines), played.events, 'level 1');

    lines = [];
    await page.reload();
    await open();
    await player.play(toSelection);
    checkNoPageErrors(lines);
    checkSameTrace(traceEvents(lines), again.events, 'after the reload');
    check(traceEvents(lines).some(e => e.channel === 'log' && /^Get_Level=+1$/.test(e.text)),
          'after the reload the game does not read level 1 as done');
    checkScreenshot(await compareCanvas(page, again.png), 'level selection after the reload, level 2 open');
    console.log('the browser played level 1 by touch and kept the progress across a reload');
  } finally {
    await browser.close();
    server.kill();
    for (const dir of scratch) fs.rmSync(dir, { recursive: true, force: true });
  }
}

function checkNoPageErrors(lines) {
  const errors = lines.filter(line => line.startsWith('page error'));
  check(errors.length === 0, errors.join('\n'));
}

// The page on its own clock in a separate context (its storage apart from the fresh profile's
// main one): how long from loading to the first frame, and whether the game then runs.
async function timeToFirstFrame(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', message => lines.push(message.text()));
    await page.goto(url + 'index.html?seed=7');
    await page.waitForFunction(() => window.tarnwick && window.tarnwick.firstFrameMs !== null, { timeout: 60000 });
    console.log(`first frame ${Math.round(await page.evaluate(() => window.tarnwick.firstFrameMs))} ms after page load`);
    await page.waitForFunction(() => window.tarnwick.frameCount() >= 30, { timeout: 30000 });
    check(traceEvents(lines).some(e => e.channel === 'scene' && e.text === 'LoadingScreen'),
          'the page on its own clock never showed the loading screen');
  } finally {
    await context.close();
  }
}

main().catch(error => {
  console.error(`FAILED: ${error.message}`);
  process.exit(1);
});
