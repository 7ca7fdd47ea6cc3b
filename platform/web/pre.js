// Runs before the game's main. The data folder (/data: settings and the save file) lives in the browser's
// IndexedDB: it is read in before main starts, and every write into it (a file closed after writing, a
// rename, a removal) is saved back once the frame that made it is over, so that progress and coins survive a
// reload of the page. One save at a time; writes during a save are saved right after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var state = (window.botyard = window.botyard || {});
  state.saves = 0;
  var dirty = false, saving = false;
  function save() {
    if (saving || !dirty) return;
    dirty = false;
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('botyard: progress could not be stored (' + err + ')');
      else state.saves++;
      if (dirty) save();
    });
  }
  function touched(path) {
    if (typeof path !== 'string' || (path !== folder && path.indexOf(folder + '/') !== 0)) return;
    if (!dirty) setTimeout(save, 0);
    dirty = true;
  }
  // A file kept open between its lines (the analytics record) is saved with the next save of anything else
  // rather than once a line, and at the latest when the page goes out of sight.
  document.addEventListener('visibilitychange', function () {
    if (!document.hidden) return;
    dirty = true;
    save();
  });
  // Whether the game is done with its writes: the test waits on it before reloading the page.
  state.stored = function () { return !dirty && !saving; };

  // Watched from when the stored folder has been read in (which writes it) on.
  function watchWrites() {
    var close = FS.close, rename = FS.rename, unlink = FS.unlink;
    FS.close = function (stream) {
      var path = stream.path, wrote = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      var result = close.apply(this, arguments);
      if (wrote) touched(path);
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(this, arguments);
      touched(to);
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(this, arguments);
      touched(path);
      return result;
    };
  }

  addRunDependency('botyard-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('botyard: the stored progress could not be read (' + err + '); starting afresh');
    watchWrites();
    removeRunDependency('botyard-data');
  });
});

// The game's sound: SDL's Web Audio context (Module.SDL2.audioContext, handed over as SDL opens it, see
// library.js). A browser keeps a page's audio suspended until the page has had a user activation: the end of
// a tap (pointerup, touchend), a click or a key, never the start of a touch, which is all the game sees of a
// finger on a touch-only phone (it takes the touch events, so no mouse events follow). Every such event resumes
// the context until it runs; then the page stops listening, and starts again if the browser suspends it (an
// iPhone's call interrupts it). A hidden page suspends it, and the page shown again resumes it.
Module['botyardSound'] = (function () {
  var contexts = [];
  var gestures = ['pointerup', 'touchend', 'click', 'keydown'];
  var listening = false;

  function live() {
    contexts = contexts.filter(function (ctx) { return ctx.state !== 'closed'; });
    return contexts;
  }
  function resume() {
    if (document.hidden) return;
    live().forEach(function (ctx) {
      if (ctx.state === 'running') return;
      var started = ctx.resume();  // refused (or left pending) without an activation
      if (started && started.then) started.then(settle, function () {});
    });
  }
  function listen(on) {
    if (on === listening) return;
    listening = on;
    gestures.forEach(function (name) {
      // On the window and before the page's own handlers, which may stop the event.
      if (on) window.addEventListener(name, resume, true);
      else window.removeEventListener(name, resume, true);
    });
  }
  // After any change of a context or of the page: what plays while hidden stops, and the page listens for
  // a gesture while it is shown with a context not running.
  function settle() {
    var hidden = document.hidden, waiting = false;
    live().forEach(function (ctx) {
      if (hidden && ctx.state === 'running') ctx.suspend();
      if (!hidden && ctx.state !== 'running') waiting = true;
    });
    listen(waiting);
  }
  document.addEventListener('visibilitychange', function () {
    resume();
    settle();
  });
  return function (ctx) {
    contexts.push(ctx);
    ctx.addEventListener('statechange', settle);
    settle();
  };
})();
