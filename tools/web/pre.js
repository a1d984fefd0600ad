// Runs in the page before the game's main (linked with --pre-js): the save folder on the
// browser's persistent storage, flushes after each commit, the page's visibility and safe area.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var saveDir = '/save';
  var flushing = false;
  var again = false;
  Module.brainsqueezeFlushes = 0;
  Module.brainsqueezeStorageOk = undefined;

  function storageLost(reason) {
    Module.brainsqueezeStorageOk = false;
    console.warn('Saves are off: ' + reason);
    if (Module.onStorageUnavailable) Module.onStorageUnavailable(String(reason));
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saveDir);
    // Emscripten's IndexedDB file system aborts the whole program where there is none: look first.
    var database = null;
    try {
      database = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      database = null;
    }
    if (!database) {
      storageLost('this browser offers no IndexedDB here');
      return;
    }
    try {
      FS.mount(IDBFS, {}, saveDir);
    } catch (e) {
      storageLost(e.message || e);
      return;
    }
    addRunDependency('brainsqueeze-saves');
    try {
      FS.syncfs(true, function (err) {
        if (err) storageLost(err.message || err);
        else Module.brainsqueezeStorageOk = true;
        removeRunDependency('brainsqueeze-saves');
      });
    } catch (e) {
      storageLost(e.message || e);
      removeRunDependency('brainsqueeze-saves');
    }
  });

  // One copy to IndexedDB at a time; a flush asked for meanwhile runs right after it, so the
  // newest commit always reaches the storage.
  Module.brainsqueezeFlush = function () {
    if (Module.brainsqueezeStorageOk !== true) return;
    if (flushing) {
      again = true;
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error('Saving to the browser storage failed: ' + (err.message || err));
      else Module.brainsqueezeFlushes++;
      if (again) {
        again = false;
        Module.brainsqueezeFlush();
      }
    });
  };
  Module.brainsqueezeFlushPending = function () {
    return flushing || again;
  };

  // The safe area from CSS (env(safe-area-inset-*)), as fractions of the page: top, bottom, left, right.
  var insets = [0, 0, 0, 0];
  function measureSafeArea() {
    if (typeof document === 'undefined' || !document.body) return;
    var probe = document.getElementById('safe-area-probe');
    if (!probe) return;
    var style = getComputedStyle(probe);
    var h = Math.max(window.innerHeight, 1);
    var w = Math.max(window.innerWidth, 1);
    insets = [parseFloat(style.paddingTop) / h, parseFloat(style.paddingBottom) / h,
              parseFloat(style.paddingLeft) / w, parseFloat(style.paddingRight) / w].map(function (v) {
      return isFinite(v) ? v : 0;
    });
  }
  Module.brainsqueezeSafeArea = function (side) {
    return insets[side] || 0;
  };

  if (typeof document !== 'undefined') {
    // A hidden page gets no frames: pause and save from the event itself.
    var hidden = function () {
      if (Module.calledRun && Module._brainsqueeze_page_hidden) Module._brainsqueeze_page_hidden();
    };
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);
    window.addEventListener('resize', measureSafeArea);
    window.addEventListener('orientationchange', measureSafeArea);
    Module.preRun.push(measureSafeArea);
  }

  // The game's log goes to the console at its own level.
  Module.printErr = function (text) {
    if (/^\[error\]/.test(text)) console.error(text);
    else if (/^\[warning\]/.test(text)) console.warn(text);
    else console.log(text);
  };
  Module.print = function (text) {
    console.log(text);
  };

  // The test hook: the state dump as JSON (scenes, save, frames, time).
  Module.brainsqueezeState = function () {
    if (!Module.calledRun) return null;
    return JSON.parse(UTF8ToString(Module._brainsqueeze_state()));
  };
})();
