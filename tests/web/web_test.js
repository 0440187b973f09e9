// The web build as a phone's browser runs it: headless Chromium with touch emulation opens the
// page, takes the language screen, taps English and its way through the menu into a new campaign,
// plays the sector with a touch drag and a pinch, saves, reloads and continues from the menu, then
// loads a save the desktop build wrote. The page's state is read through the game's command
// language (a section of the headless dump), which the page exports.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

function options(argv) {
  const out = {};
  for (let i = 2; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of ['url', 'chromium', 'shots', 'desktop-save', 'web-dir'])
    if (!out[name]) throw new Error(`web_test.js: --${name} is missing`);
  return out;
}

const opts = options(process.argv);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// Runs `fn(...args)` in the page and returns its value. Through the DevTools protocol without a
// user gesture: puppeteer's own evaluate counts as one, and the sound must wait for a real touch.
const sessions = new WeakMap();
async function run(page, fn, ...args) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const reply = await sessions.get(page).send('Runtime.evaluate', {
    expression: `(${fn})(...${JSON.stringify(args)})`,
    returnByValue: true,
    awaitPromise: true,
    userGesture: false,
  });
  if (reply.exceptionDetails) throw new Error(reply.exceptionDetails.exception?.description || reply.exceptionDetails.text);
  return reply.result.value;
}

async function call(page, name, types, args) {
  return JSON.parse(await run(page, (n, t, a) => Module.ccall(n, 'string', t, a), name, types, args));
}

// A line of the game's command language: {ok, out, err}.
const command = (page, line) => call(page, 'karvell_console', ['string'], [line]);

// A section of the world dump, or null when the game has none (yet).
async function query(page, section) {
  const reply = await command(page, `dump ${section}`);
  return reply.ok ? JSON.parse(reply.out) : null;
}

// The game's screen (the canvas' drawable) in pixels.
const screenSize = (page) => run(page, () => ({width: Module.canvas.width, height: Module.canvas.height}));
const widget = (page, widgetPath) => call(page, 'karvell_widget', ['string'], [widgetPath]);

// Polls `probe` until it returns something truthy; fails with `what` after `timeout` ms.
async function waitFor(what, probe, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    let value;
    try {
      value = await probe();
    } catch (e) {
      value = undefined;
    }
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

// Drawable pixels (the game's screen) to the page's CSS pixels (what touches are given in).
async function toPage(page, point) {
  return run(page, ([px, py]) => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return [r.left + (px * r.width) / c.width, r.top + (py * r.height) / c.height];
  }, point);
}

async function fromPage(page, point) {
  return run(page, ([x, y]) => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return [((x - r.left) * c.width) / r.width, ((y - r.top) * c.height) / r.height];
  }, point);
}

async function mapToPage(page, mapPosition) {
  return toPage(page, await call(page, 'karvell_map_to_screen', ['number', 'number'], mapPosition));
}

const menu = 'MainMenu';
const campaign = 'MainMenu/Shell/Content/PanelPlay/gamepanel_company';

// The widget at `widgetPath` when it is shown with its centre on the screen, else null.
async function shownWidget(page, widgetPath) {
  const w = await widget(page, widgetPath);
  if (!w || !w.shown || !w.center) return null;
  const screen = await screenSize(page);
  const [x, y] = w.center;
  return x >= 0 && y >= 0 && x < screen.width && y < screen.height ? w : null;
}

// A finger's tap on a widget once it is shown; panels slide and fade in, so it waits a moment.
async function tapWidget(page, widgetPath) {
  await waitFor(widgetPath, () => shownWidget(page, widgetPath));
  await sleep(400);
  const w = await shownWidget(page, widgetPath);
  check(w, `${widgetPath} went away before the tap`);
  const [x, y] = await toPage(page, w.center);
  await page.touchscreen.tap(x, y);
  await sleep(200);
}

async function gameRunning(page) {
  return run(page, () => typeof Module !== 'undefined' && Module.calledRun === true && Module.karvellFrames > 0);
}

async function sector(page) {
  const scene = await query(page, 'scene');
  if (!scene || scene.index < 1) return null;
  const groups = await query(page, 'groups');
  const player = groups && groups.find((g) => g.player);
  if (!player) return null;
  const warriors = (await query(page, 'warriors')).filter((w) => w.group === player.IdGroup);
  return warriors.length ? {scene, player, warriors} : null;
}

async function shot(page, name) {
  const file = path.join(opts.shots, name);
  await page.screenshot({path: file});
  return file;
}

async function audioState(page) {
  return run(page, () => {
    const sdl = Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : 'none';
  });
}

function groundDistance(a, b) {
  return Math.hypot(a[0] - b[0], a[1] - b[1]);
}

// Where a drawable pixel lies on the ground, through the camera's dump (its centre and half height).
function screenToGround(camera, screen, [px, py]) {
  const perUnit = screen.height / (2 * camera.ortho_ground);
  return [camera.camera_ground[0] + (px - screen.width / 2) / perUnit,
          camera.camera_ground[1] - (py - screen.height / 2) / perUnit];
}

async function main() {
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'karvell-chromium-'));
  const flags = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
                 '--disable-background-networking', '--disable-component-update', '--disable-sync',
                 `--user-data-dir=${userData}`,
                 // As on a phone: no sound until the player has touched the page.
                 '--autoplay-policy=document-user-activation-required'];
  // Chromium refuses to start as root with its sandbox; nobody else needs it off.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: opts.chromium, args: flags, headless: true});
  const errors = [];
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => errors.push(e.message));
    // A picture, sound or font that the page's build cannot load fails the test.
    const warnings = [];
    const brokenAsset = /^karvell: warning: .*(could not be (loaded|opened)|asset missing|no font|folder found)/;
    page.on('console', (m) => {
      if (brokenAsset.test(m.text())) warnings.push(m.text());
      if (process.env.KARVELL_WEB_TEST_CONSOLE) console.log(`page: ${m.text()}`);
    });
    // A phone held sideways: 844 x 390 CSS pixels at twice the density, touch only.
    await page.emulate({
      viewport: {width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true},
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36',
    });

    // The language screen, and how long its first frame took from the start of the navigation.
    await page.goto(opts.url, {waitUntil: 'domcontentloaded'});
    await waitFor('the first frame', () => gameRunning(page), 120000);
    const firstFrameMs = Math.round(await run(page, () => Module.karvellFirstFrameMs));
    const firstScene = await query(page, 'scene');
    check(firstScene.index === 0, `the game started in scene ${firstScene.name}, not the language screen`);
    await waitFor('the language buttons', () => shownWidget(page, 'LoadScripts/buttons/btn_eng'));
    // The buttons fade in; the picture is taken once they are there.
    await sleep(500);
    await shot(page, '1-language.png');
    const audioBefore = await audioState(page);

    // A tap on English stores the language and starts the sound; the main menu follows.
    await tapWidget(page, 'LoadScripts/buttons/btn_eng');
    const audioAfter = await waitFor('the sound to start after the tap', async () => {
      const s = await audioState(page);
      return s === 'running' || s === 'none' ? s : null;
    }, 10000);
    check(audioBefore === 'suspended', `the sound was ${audioBefore} before the first touch, not suspended`);
    check(audioAfter === 'running', 'the game has no sound device');

    // Through the menu with taps: consent, the start screen, a new campaign of the first group.
    await tapWidget(page, `${menu}/mm_privacypanel/Box/tgl_agree`);
    await tapWidget(page, `${menu}/mm_privacypanel/Box/btn_go`);
    await tapWidget(page, `${menu}/StartScreen/btn_touch`);
    await tapWidget(page, `${campaign}/btn_new_game`);
    await tapWidget(page, `${campaign}/area/panel_groups/list/Content/btn_group_0`);
    await shot(page, '2-menu.png');
    await tapWidget(page, `${campaign}/area/panel_groups/list/Content/panel_difficulty/btn_start`);
    await waitFor('the sector of the new campaign', () => sector(page));
    // Let the loading screen go and the camera settle on the player's squad.
    await sleep(2500);
    let state = await sector(page);

    // One finger: press the player's first warrior, drag across the map, release.
    const warrior = state.warriors[0];
    const before = warrior.MovePosition;
    const [wx, wy] = await mapToPage(page, warrior.map_position);
    const viewport = page.viewport();
    const dx = wx < viewport.width / 2 ? 160 : -160;
    const dy = wy < viewport.height / 2 ? 60 : -60;
    const screen = await screenSize(page);
    const camera = await query(page, 'camera');
    await page.touchscreen.touchStart(wx, wy);
    for (let i = 1; i <= 10; ++i) {
      await sleep(30);
      await page.touchscreen.touchMove(wx + (dx * i) / 10, wy + (dy * i) / 10);
    }
    await sleep(50);
    await page.touchscreen.touchEnd();
    const expected = screenToGround(camera, screen, await fromPage(page, [wx + dx, wy + dy]));
    const ordered = await waitFor('the squad to take the new move target', async () => {
      const w = (await query(page, 'warriors')).find((v) => v.id === warrior.id);
      return w && groundDistance(w.MovePosition, before) > 0.3 ? w : null;
    }, 10000);
    check(groundDistance(ordered.MovePosition, expected) < 0.6,
          `the move target ${ordered.MovePosition} is not where the finger was released (${expected})`);

    // Two fingers spreading apart zoom in: the camera shows less ground.
    const zoomBefore = (await query(page, 'camera')).ortho_ground;
    const cdp = await page.createCDPSession();
    const cx = viewport.width / 2, cy = viewport.height * 0.4;
    const fingers = (spread) => [{x: cx - spread, y: cy, id: 1}, {x: cx + spread, y: cy, id: 2}];
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers(30)});
    for (let i = 1; i <= 12; ++i) {
      await sleep(30);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchMove', touchPoints: fingers(30 + i * 12)});
    }
    await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
    const zoomAfter = await waitFor('the pinch to zoom in', async () => {
      const z = (await query(page, 'camera')).ortho_ground;
      return z < zoomBefore - 0.05 ? z : null;
    }, 10000);
    await sleep(500);
    await shot(page, '3-sector.png');

    // A save the desktop build wrote is copied into the data folder, then the campaign is saved
    // (so it is the newest); both reach IndexedDB before the page goes.
    const desktopBytes = fs.readFileSync(opts['desktop-save']).toString('base64');
    await run(page, (b64) => {
      const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      Module.FS.writeFile('/data/savefileskv/desktop copy.kvf', bytes);
      Module.karvellStorage.persist();
    }, desktopBytes);
    await sleep(1100);
    const saved = await command(page, 'save "web check"');
    check(saved.ok, `the save failed: ${saved.err}`);
    const syncError = await run(page, () => Module.karvellStorage.idle());
    check(syncError === null, `copying to IndexedDB failed: ${syncError}`);
    const savedTarget = (await query(page, 'warriors')).find((v) => v.id === warrior.id).MovePosition;

    // After a reload the stored language and consent are not asked again, and the saves are there.
    await page.reload({waitUntil: 'domcontentloaded'});
    await waitFor('the game after the reload', () => gameRunning(page));
    await waitFor('the main menu after the reload', () => shownWidget(page, `${menu}/StartScreen/btn_touch`));
    for (const asked of ['LoadScripts/buttons/btn_eng', `${menu}/mm_privacypanel`]) {
      const w = await widget(page, asked);
      check(!w || !w.shown, `${asked} asked again after the reload`);
    }
    const listed = (await query(page, 'save')).save_names;
    check(listed.includes('web check') && listed.includes('desktop copy'), `the saves after the reload: ${listed}`);
    await sleep(500);
    await shot(page, '4-reloaded.png');

    // Held upright the canvas follows the page: the game draws into a tall screen.
    await page.setViewport({width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    const tall = await waitFor('the canvas to follow the upright page', async () => {
      const s = await screenSize(page);
      return s && s.width === 780 && s.height === 1688 ? s : null;
    }, 10000);
    await sleep(500);
    await shot(page, '4-upright.png');
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
    await sleep(500);

    // Continuing from the menu: the newest save, and the dragged warrior's move target in it.
    await tapWidget(page, `${menu}/StartScreen/btn_touch`);
    await tapWidget(page, `${campaign}/btn_continue`);
    await tapWidget(page, `${campaign}/area/panel_info/btn_play`);
    state = await waitFor('the continued sector', () => sector(page));
    const restored = state.warriors.find((w) => w.name === warrior.name);
    check(restored, `warrior ${warrior.name} is not in the continued save`);
    check(groundDistance(restored.MovePosition, savedTarget) < 0.01,
          `the continued move target ${restored.MovePosition} is not the saved ${savedTarget}`);

    // The desktop's save loads as it is (its group, 1, plays). The link also asks for a
    // screenshot over the other save, which the page does not pass on.
    const savePath = '/data/savefileskv/web check.kvf';
    const link = ['--screenshot', savePath, '--screenshot-after', '0.1', '--load', 'desktop copy']
        .map((a) => `arg=${encodeURIComponent(a)}`).join('&');
    await page.goto(`${opts.url}?${link}`, {waitUntil: 'domcontentloaded'});
    state = await waitFor('the desktop save', () => sector(page));
    check(state.player.IdGroup === 1, `the desktop save loaded with group ${state.player.IdGroup}, not 1`);
    await sleep(1500);
    await shot(page, '5-desktop-save.png');
    const magic = await run(page, (p) => Array.from(Module.FS.readFile(p).subarray(0, 4)), savePath);
    check(JSON.stringify(magic) === JSON.stringify([0x89, 0x4b, 0x56, 0x46]),
          `the save was overwritten through the page's address (it starts with ${magic})`);

    check(errors.length === 0, `errors in the page: ${errors.join('; ')}`);
    check(warnings.length === 0, `assets did not load: ${warnings.join('; ')}`);
    const size = (f) => fs.statSync(path.join(opts['web-dir'], f)).size / 1e6;
    const download = size('karvell.wasm') + size('karvell.data') + size('karvell.js') + size('karvell.html');
    // What a phone downloads before the first frame: at most 60 MB.
    check(download <= 60, `the page downloads ${download.toFixed(1)} MB, more than 60 MB`);
    console.log(`first frame of the language screen after ${firstFrameMs} ms; download ${download.toFixed(1)} MB ` +
                `(wasm ${size('karvell.wasm').toFixed(1)} MB, data ${size('karvell.data').toFixed(1)} MB)`);
    console.log(`sound ${audioBefore} before the first tap, ${audioAfter} after; pinch zoom ${zoomBefore.toFixed(2)} -> ` +
                `${zoomAfter.toFixed(2)}; upright screen ${tall.width}x${tall.height}; saves after the reload: ` +
                listed.join(', '));
    console.log('web test passed');
  } finally {
    await browser.close();
    fs.rmSync(userData, {recursive: true, force: true});
  }
}

main().catch((e) => {
  console.error(`web test failed: ${e.message}`);
  process.exit(1);
});
