// The page around the game: the save folder on IndexedDB, the save's lock, sound and full
// screen after the first touch, and the offline copy. Loaded before snackyard.js, which
// reads the Module set up here.
'use strict';
(function () {
  const DATA = '/data';           // the game's persistent data folder (WebMain.cpp)
  const LOCK = 'snackyard-save';  // one tab at a time writes the save
  const SAVE_DELAY_MS = 1000;     // a burst of saves is one sync to IndexedDB
  const notice = document.getElementById('notice');
  const say = (text) => { notice.textContent = text; notice.style.display = text ? 'block' : 'none'; };

  // Browsers start sound only after a gesture: the audio contexts the game makes are
  // resumed on the first touch, click or key.
  const contexts = [];
  const Native = window.AudioContext || window.webkitAudioContext;
  if (Native) {
    const Tracked = function (...args) { const c = new Native(...args); contexts.push(c); return c; };
    Tracked.prototype = Native.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  let touched = false;
  const firstGesture = () => {
    for (const c of contexts) if (c.state !== 'running') c.resume().catch(() => {});
    if (touched) return;
    touched = true;
    const root = document.documentElement;
    const wantsFullscreen = !new URLSearchParams(location.search).has('nofullscreen');
    if (wantsFullscreen && root.requestFullscreen && !document.fullscreenElement)
      root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  };
  for (const type of ['touchstart', 'touchend', 'mouseup', 'keydown'])
    window.addEventListener(type, firstGesture, { capture: true, passive: true });

  // Saves: IndexedDB under /data, read before the game starts and written back soon after
  // the game writes (and at once when the page is hidden or closed).
  let syncing = false, again = false, timer = 0;
  function sync() {
    if (!Module.FS) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('snackyard: the save could not be stored in this browser:', err);
      if (again) { again = false; sync(); }
    });
  }
  function saveSoon() {
    clearTimeout(timer);
    timer = setTimeout(sync, SAVE_DELAY_MS);
  }
  function saveNow() {
    clearTimeout(timer);
    sync();
  }
  window.addEventListener('pagehide', saveNow);

  // The lock is held for the life of the page. A second tab waits for it, saying why, and
  // starts once the first one is closed (a reload waits the moment the old page takes to go).
  function takeLock(start) {
    if (!navigator.locks) { start(); return; }  // an old browser: no second-tab guard
    const hold = () => { say('Loading the restaurant…'); start(); return new Promise(() => {}); };
    navigator.locks.request(LOCK, { ifAvailable: true }, (lock) => {
      if (lock) return hold();
      say('Snackyard is already open in another tab. Close it there to play here.');
      navigator.locks.request(LOCK, hold);
      return undefined;
    }).catch((err) => { console.error('snackyard: no lock for the save:', err); start(); });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    snackSaveSoon: saveSoon,
    snackSaveNow: saveNow,
    snackProblem: (text) => { say(text); console.error('snackyard: ' + text); },
    preRun: [function () {
      const FS = Module.FS;
      FS.mkdir(DATA);
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      Module.addRunDependency('snackyard-save');
      takeLock(() => {
        FS.syncfs(true, (err) => {
          if (err) console.error('snackyard: the stored save could not be read:', err);
          Module.removeRunDependency('snackyard-save');
        });
      });
    }],
    onRuntimeInitialized: () => { Module.snackReady = true; say(''); },
    onAbort: (what) => say('The game stopped: ' + what),
  };

  // What the game shows may be read back, for the page's test and for a bug report.
  window.snackyardStatus = () => {
    if (!Module.snackReady) return {};
    return JSON.parse(Module.UTF8ToString(Module._snack_web_status()));
  };

  // Playable offline once loaded.
  if ('serviceWorker' in navigator && location.protocol !== 'file:')
    navigator.serviceWorker.register('sw.js').catch((err) => console.warn('snackyard: no offline copy:', err));
})();
