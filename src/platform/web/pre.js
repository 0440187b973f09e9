// Runs in the page before the game starts: where the game's folders are, the data folder kept in
// IndexedDB, the development options from the page's address, and the sound's first touch.

// ?arg=--load&arg=NAME passes "--load NAME", as the desktop's command line would. A link is
// anyone's to make, so only the options that start a game the way the menu would pass: none that
// writes a file (--screenshot) or runs commands (--exec, --script).
Module['arguments'] = (function () {
  var withValue = ['--load', '--sector', '--group', '--difficulty', '--hour', '--skirmish-sector', '--seed', '--scene'];
  var flags = ['--new-campaign', '--night'];
  var given = new URLSearchParams(location.search).getAll('arg'), out = [];
  for (var i = 0; i < given.length; ++i) {
    if (flags.indexOf(given[i]) >= 0) {
      out.push(given[i]);
    } else if (withValue.indexOf(given[i]) >= 0 && i + 1 < given.length) {
      out.push(given[i], given[++i]);
    } else {
      console.warn('karvell: option ' + given[i] + ' is not taken from the address');
    }
  }
  return out;
})();

// The data folder (preferences, saves) lives in memory while the game runs and is copied to
// IndexedDB after every change the game completes (see platform/web/storage.h), so it survives a
// reload. Copies run one at a time; a change during a copy asks for one more after it.
Module['karvellStorage'] = (function () {
  var running = false, again = false, waiting = [], lastError = null;
  function settle() {
    var w = waiting;
    waiting = [];
    w.forEach(function (resolve) { resolve(lastError); });
  }
  function persist() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      lastError = err ? String(err) : null;
      if (err) console.warn('karvell: saved data not copied to the browser storage: ' + err);
      if (again) { again = false; persist(); } else settle();
    });
  }
  return {
    persist: persist,
    // Resolves once no copy is running or queued, with the last copy's error or null.
    idle: function () {
      return new Promise(function (resolve) {
        if (!running && !again) resolve(lastError); else waiting.push(resolve);
      });
    }
  };
})();

// Frames drawn so far, and when the first one was (milliseconds since the page began loading).
Module['karvellFrames'] = 0;
Module['postMainLoop'] = function () {
  if (Module['karvellFrames']++ === 0) Module['karvellFirstFrameMs'] = performance.now();
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  ENV['KARVELL_DATA_DIR'] = '/data';
  ENV['KARVELL_ASSET_DIR'] = '/assets';
  ENV['KARVELL_CONTENT_DIR'] = '/content';
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('karvell-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('karvell: no saved data read from the browser storage: ' + err);
    removeRunDependency('karvell-data');
  });
});

// Browsers keep sound off until the player touches the page; the first touch, click or key turns
// it on (the game opens its sound device at the start, silent until then). Touch starts do not
// count as such a gesture in every browser, touch ends do.
(function () {
  function resume() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resume, {capture: true, passive: true});
  });
})();
