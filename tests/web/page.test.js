// The page in Debian's chromium, headless, drawing with SwiftShader's WebGL2, driven over the
// DevTools protocol: what a phone's player meets, from the first load to an offline visit.
// Usage: node --test tests/web/page.test.js (scripts/test runs it after `scripts/web build`);
// TH_WEB_PAGE names the built page's folder, TH_NATIVE_GAME the native game for the picture to
// compare with (it is run under xvfb-run).
'use strict';

const assert = require('node:assert/strict');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {test, before, after} = require('node:test');
const b = require('./browser.js');

const pageFolder = process.env.TH_WEB_PAGE || path.join(b.top, 'build/web/page');
const nativeGame = process.env.TH_NATIVE_GAME || path.join(b.top, 'build/test/timberhold');
const phone = {width: 390, height: 844};
const settleMs = 2500;  // the start popup has faded in and stands still by then
const settleFrames = 150;  // the same at the native game's 60 frames a second
const tolerance = 8;  // of 255, per channel

let server;
let chromium;
let tab;

before(async () => {
  server = await b.startServer(pageFolder);
  pageUrl = server.url;
  chromium = await b.startChromium();
  tab = await b.openTab(chromium, {...phone, scale: 1});
});

after(async () => {
  if (server) server.process.kill();
  if (chromium) await b.stopChromium(chromium);
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const centre = ([x, y, w, h]) => [x + w / 2, y + h / 2];
const hero = (state) => state.objects.find((object) => object.name === 'Hero').position;

// The server's address stays known after it is stopped.
let pageUrl;

async function startPage(query = '') {
  await b.load(tab, pageUrl + query);
  return b.waitForState(tab, (state) => state.buttonRects.PlayButton, 60, 'the start popup');
}

// The native game's window at the same size and moment, as a picture.
function nativePicture() {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'timberhold-native-')), 'frame.png');
  execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', nativeGame, '--no-save', '--seed', '3',
                            '--size', `${phone.width}x${phone.height}`, '--frames', String(settleFrames),
                            '--screenshot', file], {stdio: 'ignore'});
  return b.decodePng(fs.readFileSync(file));
}

test('the page loads without errors and its first picture is the native window\'s', async () => {
  await startPage('?seed=3');
  await sleep(settleMs);
  const page = b.decodePng(await b.screenshot(tab));
  const native = nativePicture();
  assert.equal(page.width, native.width);
  // Regions in fractions of the screen: grass and sand of the clearing in front, the cliffs and
  // the trail far off in the fog (the start camera shows no open sky at this size), and the
  // popup's Play button.
  const patches = {
    grass: [0.1, 0.75, 0.9, 0.85],
    sand: [0.1, 0.66, 0.4, 0.72],
    'trail in the fog': [0.4, 0.02, 0.6, 0.1],
    cliff: [0.05, 0.02, 0.2, 0.1],
    'Play button': [0.3, 0.55, 0.7, 0.59],
  };
  for (const [name, patch] of Object.entries(patches)) {
    const seen = b.meanColour(page, patch);
    const wanted = b.meanColour(native, patch);
    for (let c = 0; c < 3; ++c) {
      assert.ok(Math.abs(seen[c] - wanted[c]) <= tolerance,
                `${name}: the page shows ${seen.map(Math.round)}, the native window ${wanted.map(Math.round)}`);
    }
  }
  const frames = await b.evaluate(tab, `new Promise((resolve) => {
    let count = 0; const start = performance.now();
    const tick = () => { ++count; if (performance.now() - start < 2000) requestAnimationFrame(tick); else resolve(count / 2); };
    requestAnimationFrame(tick);
  })`);
  console.log(`# frames a second in SwiftShader at ${phone.width}x${phone.height}: ${frames}`);
  assert.deepEqual(tab.errors, []);
});

test('a tap on Play starts the play-through and a drag walks the hero', async () => {
  const start = await startPage('?seed=3');
  assert.equal(start.game.started, false);
  const [x, y] = centre(start.buttonRects.PlayButton);
  await b.tap(tab, x, y);
  const playing = await b.waitForState(tab, (state) => state.game.started && !state.buttonRects.PlayButton,
                                        10, 'the play-through, the start popup closed');

  const from = hero(playing);
  // The floating joystick: press below the hero, drag up the screen, hold.
  const path = [[195, 700], [195, 680], [195, 650], [195, 620], [195, 600]];
  await b.touch(tab, 'touchStart', [path[0]]);
  for (const point of path.slice(1)) {
    await sleep(50);
    await b.touch(tab, 'touchMove', [point]);
  }
  await sleep(1200);
  await b.touch(tab, 'touchEnd', []);
  const moved = hero(await b.waitForState(tab, () => true, 5, 'a state'));
  const distance = Math.hypot(moved[0] - from[0], moved[2] - from[2]);
  assert.ok(distance > 1, `the hero moved ${distance.toFixed(2)} from ${from} to ${moved}`);
  assert.deepEqual(tab.errors, []);
});

// The page's sound log, as the native game's --sound-log: the sounds come after the first
// frame, the calm music plays from the start, and a tap on Play clicks.
test('the page is heard as the game: its sounds come after the first frame, then Play clicks', async () => {
  const start = await startPage('?seed=3&sound-log');
  const until = Date.now() + 30000;
  while (!(await b.evaluate(tab, 'window.timberhold.soundsLoaded()'))) {
    assert.ok(Date.now() < until, 'the sounds were loaded within 30 s');
    await sleep(100);
  }
  // The game starts without them: the package it starts from holds none, and each is fetched
  // after the first frame is on the screen.
  const packaged = fs.readFileSync(path.join(pageFolder, 'timberhold.js'), 'utf8');
  assert.doesNotMatch(packaged, /"filename":"\/assets\/sounds\//);
  const [firstFrame, fetches] = await b.evaluate(tab, `[
    performance.getEntriesByName('timberhold-first-frame')[0]?.startTime,
    performance.getEntriesByType('resource')
      .filter(({name}) => name.includes('/sounds/') || name.endsWith('/sounds.json'))
      .map((entry) => entry.startTime)]`);
  assert.ok(firstFrame > 0, 'the first frame is marked');
  assert.ok(fetches.length > 2, `the list and the sounds were fetched: ${fetches}`);
  assert.ok(fetches.every((start) => start >= firstFrame), `${fetches} after ${firstFrame}`);

  const heard = await b.evaluate(tab, 'window.timberhold.soundLog()');
  assert.deepEqual(heard.filter((line) => 'music' in line).map((line) => line.music), ['calm'], JSON.stringify(heard));

  await b.tap(tab, ...centre(start.buttonRects.PlayButton));
  await b.waitForState(tab, (state) => state.game.started, 10, 'the play-through');
  const clicks = (await b.evaluate(tab, 'window.timberhold.soundLog()')).filter((line) => line.sound === 'click');
  assert.equal(clicks.length, 1, JSON.stringify(clicks));
  assert.equal(clicks[0].pos, null);
  assert.equal(clicks[0].voices, 1);
  assert.deepEqual(tab.errors, []);
});

test('gold earned is still there after a reload, and a damaged save is read from its backup', async () => {
  // The bot plays until it has picked up gold; each pick-up is saved.
  await startPage('?seed=3&autoplay');
  const earning = await b.waitForState(tab, (state) => state.game.totalMoney >= 2, 90, 'gold from the bot');
  const earned = earning.game.totalMoney;
  await sleep(500);  // the write-back of the last save
  const reloaded = await startPage('?seed=3');
  assert.ok(reloaded.game.totalMoney >= earned, `gold after the reload: ${reloaded.game.totalMoney} of ${earned}`);
  assert.equal(await b.evaluate(tab, 'window.timberhold.savesKept()'), true);

  // Spoil the stored main file, as a torn write elsewhere might: the store sets it aside and
  // reads the backup, which holds the save before the last. The game is left first (for another
  // file of the site), or it would write its good copy back as it goes.
  await b.load(tab, pageUrl + 'manifest.webmanifest');
  await b.evaluate(tab, `new Promise((resolve, reject) => {
    const open = indexedDB.open('/save');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
      const get = store.get('/save/preferences.json');
      get.onsuccess = () => {
        const entry = get.result;
        entry.contents = new TextEncoder().encode('{"version": 1, "values": {"Mon');
        entry.timestamp = new Date();
        store.put(entry, '/save/preferences.json').onsuccess = () => resolve();
      };
      get.onerror = () => reject(get.error);
    };
  })`);
  const warnings = [];
  tab.client.Runtime.consoleAPICalled(({type, args}) => {
    if (type === 'warning') warnings.push(args.map((a) => a.value).join(' '));
  });
  const recovered = await startPage('?seed=3');
  assert.ok(recovered.game.totalMoney >= 1, `gold read from the backup: ${recovered.game.totalMoney}`);
  assert.ok(warnings.some((line) => /preferences\.json' is damaged/.test(line)), warnings.join('\n'));
  // (Beside a file that is no page the browser looks for a favicon, which the game has none of.)
  assert.deepEqual(tab.errors.filter((error) => !/favicon\.ico/.test(error)), []);
});

test('a second tab is told the game is open elsewhere and saves nothing', async () => {
  const second = await b.openTab(chromium, {...phone, scale: 1});
  try {
    await b.load(second, pageUrl + '?seed=3');
    await b.waitForState(second, (state) => state.buttonRects.PlayButton, 60, 'the second tab\'s game');
    assert.equal(await b.evaluate(second, 'window.timberhold.savesKept()'), false);
    const notice = await b.evaluate(second, 'document.getElementById("notice").textContent');
    assert.match(notice, /already open in another tab/);
    assert.deepEqual(second.errors, []);
  } finally {
    await b.closeTab(chromium, second);
  }
});

test('with the network cut, a second visit still starts the game from the offline copy', async () => {
  assert.equal(await b.evaluate(tab, 'navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)'),
               true, 'the offline copy serves the page');
  // No server any more, and every request that would leave the page fails, as with no network.
  server.process.kill();
  server = null;
  await tab.client.Fetch.enable({patterns: [{urlPattern: '*'}]});
  const cut = [];
  tab.client.Fetch.requestPaused(({requestId, request}) => {
    cut.push(request.url);
    tab.client.Fetch.failRequest({requestId, errorReason: 'InternetDisconnected'});
  });
  try {
    const offline = await startPage('?seed=3');
    assert.ok(offline.buttonRects.PlayButton);
  } finally {
    await tab.client.Fetch.disable();
  }
  console.log(`# requests that went to the network and were cut: ${cut.length}`);
});
