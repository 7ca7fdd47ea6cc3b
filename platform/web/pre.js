// Runs before the game's main. The data folder (/data: settings and the save file) lives in the browser's
// IndexedDB: it is read in before main starts, and every write into it (a file closed after writing, a
// rename, a removal) is saved back once the frame that made it is over, so that progress and coins survive a
// reload of the page. One save at a time; writes during a save are saved right after it.
// One writer of the stored progress: only the tab that keeps the progress stores anything of /data, so that a
// second tab, left open on older progress, never writes it back over what the first has won. The game asks
// here (DataLock): held() while this tab keeps it; claim() from a tab that does not takes it over (PLAY HERE):
// the other tab stops storing at once (the game there shows "Botyard is open in another tab"), this one reads
// the stored folder in again and, the next time the game claims it, keeps it. A run on a throwaway folder
// (?autoplay, ?level) stores nothing of /data and keeps nothing.
//
// With Web Locks the tab that holds the lock `botyard-progress` keeps the progress; a tab opened while another
// has it asks that one over a BroadcastChannel to hand it over, and that one stores what it has left, then
// lets go; one that does not answer in 3 s (frozen in the background) has the lock taken from it. Browsers
// without Web Locks (before 2022: Safari 15.3, Firefox 95) have a claim in localStorage instead: the tab
// opened last, or the last to take the game over, keeps the progress, and every other tab hears of it (a
// `storage` event) and stops storing, and checks the claim again before each store. Only where neither
// exists does a tab store as it always has, the last writer winning: storing nothing there would lose every
// player's progress to guard against a second tab.
Module['botyardWriter'] = (function () {
  var name = 'botyard-progress', folder = '/data';
  var info = (window.botyard = window.botyard || {});
  // 'held' keeps the progress; 'handing' stores its last writes and lets go; 'elsewhere' another tab has it;
  // 'asking' waits for it; 'arriving' reads the stored folder in; 'arrived' waits for the game to take it.
  var state = 'held', flush = function (done) { done(); };
  function set(s) { state = info.writer = s; }
  function readIn() {
    set('arriving');
    FS.syncfs(true, function (err) {
      if (err) console.warn('botyard: the stored progress could not be read (' + err + ')');
      set('arrived');
    });
  }
  var writer = {
    guards: function (path) { return path === folder || path.indexOf(folder + '/') === 0; },
    held: function () { return state === 'held'; },
    // Whether a write of this tab is stored: its own, or the last ones of a tab handing over.
    stores: function () { return state === 'held' || state === 'handing'; },
    // How the page stores what it has left to store (pre.js's save below), then calls back.
    setFlush: function (f) { flush = f; },
    claim: function () {
      if (state === 'arrived') set('held');
      if (state === 'held') return true;
      if (state === 'elsewhere') ask();
      return false;
    },
    // Before the program starts: whether this tab keeps the progress is known before it is read in.
    start: function (ready) { ready(); },
  };
  var ask = function () {};
  // A replay from a link plays in a folder of its own, and a link refused goes on without storing anything.
  var args = Module['arguments'] || [];
  var own = args.indexOf('--data-dir') < 0 && args.indexOf('--replay-link') < 0;
  var locks = typeof navigator !== 'undefined' && navigator.locks;
  var claims = null;
  try { claims = window.localStorage; } catch (e) {}
  if (!own) {
    writer.guards = function () { return false; };
    info.writer = 'throwaway';
  } else if (locks) {
    var letGo = null, channel = null, waiting = null;
    var hold = function (granted) {
      return function (lock) {
        if (!lock) return granted(false);
        granted(true);
        return new Promise(function (resolve) { letGo = resolve; });
      };
    };
    // The lock taken from this tab (a steal): nothing more is stored from here.
    var lost = function () {
      letGo = null;
      if (state === 'held' || state === 'handing') set('elsewhere');
    };
    var arrived = function (granted) { if (granted) readIn(); };
    ask = function () {
      set('asking');
      var gave = new AbortController();
      // Given up while asking (the steal below takes over); taken away later like any lock.
      locks.request(name, { signal: gave.signal }, hold(arrived)).catch(function () { if (state !== 'asking') lost(); });
      if (channel) channel.postMessage({ ask: true });
      clearTimeout(waiting);
      waiting = setTimeout(function () {
        if (state !== 'asking') return;
        gave.abort();
        locks.request(name, { steal: true }, hold(arrived)).catch(lost);
      }, 3000);
    };
    writer.start = function (ready) {
      if (typeof BroadcastChannel !== 'undefined') {
        channel = new BroadcastChannel(name);
        channel.onmessage = function (e) {
          if (!e.data || e.data.ask !== true || state !== 'held') return;
          set('handing');
          flush(function () {
            set('elsewhere');
            if (letGo) letGo();
            letGo = null;
          });
        };
      }
      locks.request(name, { ifAvailable: true }, hold(function (granted) {
        set(granted ? 'held' : 'elsewhere');
        ready();
      })).catch(lost);
    };
  } else if (claims) {
    var key = 'botyard-writer', me = Date.now() + '-' + Math.random().toString(36).slice(2);
    var mine = function () {
      try { return claims.getItem(key) === me; } catch (e) { return true; }
    };
    var take = function () {
      try { claims.setItem(key, me); } catch (e) {}
    };
    var check = function () {
      if ((state === 'held' || state === 'arrived') && !mine()) set('elsewhere');
    };
    window.addEventListener('storage', function (e) { if (e.key === key) check(); });
    writer.held = function () {
      check();
      return state === 'held';
    };
    writer.stores = writer.held;
    ask = function () {
      take();
      set('asking');
      // What the other tab was storing as it heard of the claim lands before this one reads the folder in.
      setTimeout(readIn, 500);
    };
    writer.start = function (ready) {
      take();
      set('held');
      ready();
    };
  } else {
    info.writer = 'unguarded';
    console.warn('botyard: this browser keeps no lock between tabs: a second tab of the game could store over this one');
  }
  return writer;
})();

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/data';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  var state = (window.botyard = window.botyard || {});
  state.saves = 0;
  var dirty = false, saving = false;
  var writer = Module['botyardWriter'];
  function save() {
    if (saving || !dirty) return;
    dirty = false;
    if (!writer.stores()) return;  // another tab keeps the progress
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
  // A tab handing the progress over stores what it has left first.
  writer.setFlush(function (done) {
    (function wait() {
      if (dirty) save();
      if (saving || dirty) setTimeout(wait, 20);
      else done();
    })();
  });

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

  // The lock first: the folder is read in once it is known whether this tab keeps it.
  addRunDependency('botyard-data');
  writer.start(function () {
    FS.syncfs(true, function (err) {
      if (err) console.warn('botyard: the stored progress could not be read (' + err + '); starting afresh');
      watchWrites();
      removeRunDependency('botyard-data');
    });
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
