// The page's side of the game, run inside the game's module before it starts (emcc --pre-js):
// the command line from the page's address, the saves kept in IndexedDB, one game per site at
// a time, the loading bar, what the page says when something keeps the game from starting,
// and window.timberhold for tests and for people debugging the page.

// The flags a link may set, as in `?seed=3&debug-keys&ads-fill=0`. Only these: a link is
// anyone's to write, and one that moved the saves elsewhere or ran the game without its window
// would lose the player's progress or show nothing.
const pageFlags = new Set([
  'seed', 'frames', 'seconds', 'scene', 'no-save', 'autoplay', 'dump-state', 'dump-interval',
  'haptics-log', 'analytics-log', 'promo-hand', 'debug-keys', 'ads-fill', 'ads-display-fail',
  'ads-latency', 'sound-log',
]);
// The save folder: IndexedDB behind it, read before the game starts.
const saveFolder = '/save';

function pageArguments(search) {
  const args = ['--data-dir', saveFolder];
  // (No destructuring here: this emscripten's minifier mangles it.)
  new URLSearchParams(search).forEach((value, name) => {
    if (!pageFlags.has(name)) {
      console.warn(`timberhold: the address's "${name}" is not a setting the page takes; ignored`);
      return;
    }
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  return args;
}

// A line across the top of the page, for what the player must know about this visit; a tap
// puts it away.
function showNotice(text) {
  const notice = document.getElementById('notice');
  if (!notice) return;
  const line = document.createElement('div');
  line.textContent = text;
  line.addEventListener('pointerdown', () => line.remove());
  notice.appendChild(line);
}

// Instead of the game, for good: the reason it cannot run here.
function showFailure(text) {
  const failure = document.getElementById('failure');
  if (failure) {
    failure.textContent = text;
    failure.hidden = false;
  }
  const loading = document.getElementById('loading');
  if (loading) loading.hidden = true;
}

Module.arguments = pageArguments(location.search);
Module.canvas = document.getElementById('canvas');
Module.print = (text) => console.log(text);
// The game's own complaints ("timberhold: ..."), for the page to show when it cannot start.
const complaints = [];
Module.printErr = (text) => {
  if (text.startsWith('timberhold: ') && complaints.length < 3) complaints.push(text.slice(12));
  console.warn(text);
};

// Saves. The folder lives in memory while the game runs (emscripten's IDBFS) and is written back
// to IndexedDB whole, in one transaction, after every save the game makes (the store calls
// Module.persistFiles once its file is in place) and when the page is hidden or closed. A
// transaction is all or nothing, so IndexedDB always holds the folder as it stood between two
// frames: a whole save and its backup, never half of one.
const saves = {
  kept: true,      // false once IndexedDB has refused: progress lives only as long as the tab
  syncing: false,
  again: false,    // a save came while a write-back was under way
  retried: false,
};

function storageLost(error) {
  if (!saves.kept) return;
  saves.kept = false;
  console.warn('timberhold: the browser does not keep this page\'s data:', error);
  showNotice('This browser is not keeping the game\'s data here (a private window, or no room ' +
             'left): you can play, but your progress will not be kept.');
}

function writeBack() {
  if (!saves.kept) return;
  if (saves.syncing) {
    saves.again = true;
    return;
  }
  saves.syncing = true;
  FS.syncfs(false, (error) => {
    saves.syncing = false;
    // A file can go between the listing of the folder and the reading of it when a save comes
    // in between; the next write-back then finds the folder settled.
    if (error && !saves.retried) {
      saves.retried = true;
      saves.again = true;
    } else if (error) {
      storageLost(error);
    } else {
      saves.retried = false;
    }
    if (saves.again) {
      saves.again = false;
      writeBack();
    }
  });
}
Module.persistFiles = writeBack;

function loadSaves() {
  FS.mkdir(saveFolder);
  try {
    FS.mount(IDBFS, {}, saveFolder);
  } catch (error) {
    storageLost(error);
    return;
  }
  addRunDependency('saves');
  FS.syncfs(true, (error) => {
    if (error) storageLost(error);
    removeRunDependency('saves');
  });
}

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') writeBack();
});
window.addEventListener('pagehide', writeBack);

// One game per site: a second tab plays without saving and says so, as a second game on one save
// folder is refused on the desktop. The Web Locks API holds the lock for as long as the tab
// lives; where the browser withholds it (a page over plain http from another machine), tabs
// ask each other over a BroadcastChannel.
const singleGame = 'timberhold-game';
const answerMilliseconds = 300;

function playWithoutSaving() {
  Module.arguments.push('--no-save');
  showNotice('The game is already open in another tab or window: this one saves nothing.');
}

// A page being reloaded lets go of the lock only as it unloads, which may be just after its
// successor asks: the lock is waited for this long before the game counts as open elsewhere.
const lockMilliseconds = 1500;

function claimTheGame(done) {
  if (navigator.locks && navigator.locks.request) {
    const waited = typeof AbortSignal.timeout === 'function';
    const options = waited ? {signal: AbortSignal.timeout(lockMilliseconds)} : {ifAvailable: true};
    navigator.locks.request(singleGame, options, (lock) => {
      if (!lock) playWithoutSaving();
      done();
      // Held until the tab closes.
      return lock ? new Promise(() => {}) : undefined;
    }).catch((error) => {
      if (error.name === 'TimeoutError' || error.name === 'AbortError') {
        playWithoutSaving();
      } else {
        console.warn('timberhold: the game lock could not be asked for:', error);
      }
      done();
    });
    return;
  }
  if (typeof BroadcastChannel === 'undefined') {
    done();
    return;
  }
  const channel = new BroadcastChannel(singleGame);
  let answered = false;
  channel.onmessage = (event) => {
    if (event.data === 'is-anyone-playing' && !answered) channel.postMessage('playing');
    if (event.data === 'playing') answered = true;
  };
  channel.postMessage('is-anyone-playing');
  setTimeout(() => {
    if (answered) playWithoutSaving();
    done();
  }, answerMilliseconds);
}

// (The preloaded files' loader has put its own step here already.)
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  if (!Module.arguments.includes('--no-save')) loadSaves();
  addRunDependency('single-game');
  claimTheGame(() => removeRunDependency('single-game'));
});

// The loading bar: the module's code and its preloaded files, by bytes as they arrive.
const loading = {wasm: [0, 0], data: [0, 0]};

function showProgress() {
  const bar = document.getElementById('loading-bar');
  const done = loading.wasm[0] + loading.data[0];
  const total = loading.wasm[1] + loading.data[1];
  if (bar && total > 0) bar.style.width = `${Math.min(100, (100 * done) / total)}%`;
}

Module.setStatus = (text) => {
  const match = /\((\d+)\/(\d+)\)/.exec(text);
  if (match) {
    loading.data = [Number(match[1]), Number(match[2])];
    showProgress();
  }
};

// The module's code is fetched here rather than by emscripten so its progress shows.
Module.instantiateWasm = (imports, receive) => {
  fetch(locateFile('timberhold.wasm'), {credentials: 'same-origin'})
    .then(async (response) => {
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`);
      loading.wasm[1] = Number(response.headers.get('Content-Length')) || 0;
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        const part = await reader.read();
        if (part.done) break;
        chunks.push(part.value);
        loading.wasm[0] += part.value.length;
        showProgress();
      }
      return new Blob(chunks).arrayBuffer();
    })
    .then((bytes) => WebAssembly.instantiate(bytes, imports))
    .then((result) => receive(result.instance))
    .catch((error) => {
      showFailure(`The game could not be loaded: ${error.message || error}`);
      console.error('timberhold: the module could not be loaded:', error);
    });
  return {};
};

Module.onAbort = (what) => {
  showFailure(`The game stopped with an error: ${what}`);
};

// The game has started when its window is open and its first frame is on the way; a main that
// returns before that could not start it.
let gameStarted = false;
Module.onGameStarted = () => {
  gameStarted = true;
  requestAnimationFrame(() => {
    const cover = document.getElementById('loading');
    if (cover) cover.hidden = true;
    // On the page's timeline in the browser's tools, beside the sounds' fetches that follow it.
    performance.mark('timberhold-first-frame');
    loadSounds();
  });
};

// The sounds come after the first frame, so the game starts before they arrive: the files
// that sounds.json names (scripts/web lists them) go into /assets/sounds, where the game loads
// them all at once. Until then the game plays silent; a sound that cannot be fetched stays so.
let soundsLoaded = false;
async function loadSounds() {
  try {
    const response = await fetch('sounds.json', {credentials: 'same-origin'});
    if (!response.ok) throw new Error(`sounds.json: ${response.status} ${response.statusText}`);
    const names = await response.json();
    const files = await Promise.all(names.map(async (name) => {
      const file = await fetch(`sounds/${name}`, {credentials: 'same-origin'});
      return file.ok ? {name, bytes: new Uint8Array(await file.arrayBuffer())} : null;
    }));
    FS.mkdirTree('/assets/sounds');
    files.filter(Boolean).forEach((file) => FS.writeFile(`/assets/sounds/${file.name}`, file.bytes));
    Module._th_page_load_sounds();
    soundsLoaded = true;
  } catch (error) {
    console.warn('timberhold: the sounds could not be loaded:', error);
  }
}
Module.postRun = Module.postRun || [];
Module.postRun.push(() => {
  if (!gameStarted) {
    showFailure('The game could not start: ' + (complaints.join(' ') || 'no reason given'));
  }
});

// For tests and for people debugging the page.
window.timberhold = {
  // One line of the game's --dump-state, with `buttonRects`: {name: [x, y, width, height]} in
  // CSS pixels of the buttons a player could press now. Null before the game has started.
  dumpState() {
    const line = gameStarted ? Module._th_page_state() : 0;
    return line ? JSON.parse(UTF8ToString(line)) : null;
  },
  // Presses the named button as a tap would; false when no such button can be pressed now.
  pressButton(name) {
    return gameStarted && ccall('th_page_press_button', 'number', ['string'], [String(name)]) === 1;
  },
  // Whether the sounds have come and the game has loaded them.
  soundsLoaded() {
    return soundsLoaded;
  },
  // The lines of the game's --sound-log (the page's address asks for it with ?sound-log) since
  // the last call, as objects: the effects started ({t, sound, pos, gain, voices}) and the
  // changes of music ({t, music}).
  soundLog() {
    if (!gameStarted) return [];
    const text = UTF8ToString(Module._th_page_sound_log());
    return text.split('\n').filter(Boolean).map((line) => JSON.parse(line));
  },
  // Whether saves reach IndexedDB on this visit.
  savesKept() {
    return saves.kept && !Module.arguments.includes('--no-save');
  },
};
