// What the page's tests need around the page: its server, Debian's chromium headless with
// SwiftShader's WebGL2, a DevTools connection, and readings of the pictures it takes.
'use strict';

const {spawn} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const CDP = require('chrome-remote-interface');

const top = path.resolve(__dirname, '../..');

// The first line a child prints on the stream that matches, or a failure after `seconds`.
function firstMatch(child, stream, pattern, seconds, what) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what}: nothing after ${seconds} s:\n${seen}`)), seconds * 1000);
    child[stream].on('data', (chunk) => {
      seen += chunk;
      const match = pattern.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(match);
      }
    });
    child.on('exit', (code) => reject(new Error(`${what} ended (${code}):\n${seen}`)));
  });
}

async function startServer(folder) {
  const server = spawn('python3', [path.join(top, 'web/serve.py'), folder, '0', '127.0.0.1'],
                       {stdio: ['ignore', 'pipe', 'inherit']});
  const match = await firstMatch(server, 'stdout', /http:\/\/127\.0\.0\.1:(\d+)\//, 20, 'the page server');
  return {process: server, url: `http://127.0.0.1:${match[1]}/`};
}

// Chromium as the machine's users run it: the sandbox is left on unless we are root, where it
// cannot start with it. Quiet: no update checks or sync, which this network would refuse.
async function startChromium() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'timberhold-chromium-'));
  const args = [
    '--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--no-default-browser-check', '--window-size=390,844', 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
  // In a process group of its own, so that stopping it stops its helpers too.
  const chromium = spawn(process.env.TH_CHROMIUM || 'chromium', args,
                         {stdio: ['ignore', 'ignore', 'pipe'], detached: true});
  const match = await firstMatch(chromium, 'stderr', /DevTools listening on ws:\/\/[^:]+:(\d+)\//, 60, 'chromium');
  return {process: chromium, port: Number(match[1]), profile};
}

async function stopChromium(chromium) {
  if (chromium.process.exitCode === null) {
    const exited = new Promise((resolve) => chromium.process.once('exit', resolve));
    process.kill(-chromium.process.pid);
    await exited;
  }
  fs.rmSync(chromium.profile, {recursive: true, force: true, maxRetries: 20, retryDelay: 100});
}

// A DevTools session on a fresh tab, phone-sized, with touch, recording what the page logs as
// an error.
async function openTab(chromium, {width = 390, height = 844, scale = 1} = {}) {
  const target = await CDP.New({port: chromium.port});
  const client = await CDP({port: chromium.port, target});
  const errors = [];
  client.Runtime.consoleAPICalled(({type, args}) => {
    if (type === 'error') errors.push(args.map((a) => a.value ?? a.description).join(' '));
  });
  client.Runtime.exceptionThrown(({exceptionDetails}) => {
    errors.push(exceptionDetails.exception?.description ?? exceptionDetails.text);
  });
  client.Log.entryAdded(({entry}) => {
    if (entry.level === 'error') errors.push(`${entry.source}: ${entry.text} ${entry.url ?? ''}`);
  });
  await Promise.all([client.Page.enable(), client.Runtime.enable(), client.Log.enable()]);
  await client.Emulation.setDeviceMetricsOverride({width, height, deviceScaleFactor: scale, mobile: true});
  await client.Emulation.setTouchEmulationEnabled({enabled: true, maxTouchPoints: 5});
  return {client, errors, target};
}

async function closeTab(chromium, tab) {
  await tab.client.close();
  await CDP.Close({port: chromium.port, id: tab.target.id});
}

async function evaluate(tab, expression) {
  const {result, exceptionDetails} = await tab.client.Runtime.evaluate({expression, returnByValue: true, awaitPromise: true});
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

// Waits until `predicate(state)` holds for the game's dumpState(), and returns that state.
async function waitForState(tab, predicate, seconds, what) {
  const until = Date.now() + seconds * 1000;
  let state = null;
  while (Date.now() < until) {
    state = await evaluate(tab, 'window.timberhold ? window.timberhold.dumpState() : null');
    if (state && predicate(state)) return state;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`${what}: not within ${seconds} s; last state: ${JSON.stringify(state)?.slice(0, 600)}`);
}

async function load(tab, url) {
  await tab.client.Page.navigate({url});
  await tab.client.Page.loadEventFired();
}

async function touch(tab, type, points) {
  await tab.client.Input.dispatchTouchEvent({type, touchPoints: points.map(([x, y]) => ({x, y}))});
}

async function tap(tab, x, y) {
  await touch(tab, 'touchStart', [[x, y]]);
  await new Promise((resolve) => setTimeout(resolve, 80));
  await touch(tab, 'touchEnd', []);
}

// A picture of the page as PNG bytes.
async function screenshot(tab) {
  const {data} = await tab.client.Page.captureScreenshot({format: 'png'});
  return Buffer.from(data, 'base64');
}

// Decodes an 8-bit RGB or RGBA PNG (what chromium and the game write) into {width, height,
// channels, pixels}.
function decodePng(bytes) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const chunks = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('ascii', offset + 4, offset + 8);
    const data = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const colour = data[9];
      if (data[8] !== 8 || (colour !== 2 && colour !== 6) || data[12] !== 0) throw new Error('unsupported PNG');
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      chunks.push(data);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let value = line[x];
      if (filter === 1) value += left;
      else if (filter === 2) value += up;
      else if (filter === 3) value += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      pixels[y * stride + x] = value & 255;
    }
  }
  return {width, height, channels, pixels};
}

// The mean of each of red, green and blue over a rectangle given in fractions of the picture.
function meanColour(picture, [left, top, right, bottom]) {
  const sums = [0, 0, 0];
  let count = 0;
  for (let y = Math.floor(top * picture.height); y < Math.floor(bottom * picture.height); ++y) {
    for (let x = Math.floor(left * picture.width); x < Math.floor(right * picture.width); ++x) {
      const at = (y * picture.width + x) * picture.channels;
      for (let c = 0; c < 3; ++c) sums[c] += picture.pixels[at + c];
      ++count;
    }
  }
  return sums.map((sum) => sum / count);
}

module.exports = {
  top, startServer, startChromium, stopChromium, openTab, closeTab, evaluate, waitForState, load,
  touch, tap, screenshot, decodePng, meanColour,
};
