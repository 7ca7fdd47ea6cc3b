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
