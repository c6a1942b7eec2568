// Runs inside halvik.js before the game starts: the data folder lives in the browser's
// storage (IndexedDB), read in before main and written back after every change.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/save';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('halvik-saves');
  FS.syncfs(true, function (err) {
    if (err) Module.printErr('error: the saved games could not be read from the browser storage: ' + err);
    // Only now: a write-back while the storage is still being read in would take the files
    // not yet read for deleted ones.
    watchChanges();
    removeRunDependency('halvik-saves');
  });

  // One write-back at a time, all changes of one frame in one (atomic) IndexedDB transaction.
  // The game writes a slot as a temporary file renamed over the old one, so a write-back
  // holds either the old slot or the new one, whole.
  var writing = false, again = false, scheduled = false;
  function writeBack() {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) Module.printErr('error: the saved games could not be written to the browser storage: ' + err);
      if (again) {
        again = false;
        writeBack();
      } else if (Module.onSavesStored) {
        Module.onSavesStored();
      }
    });
  }
  function changed(path) {
    if (typeof path !== 'string' || path.indexOf(folder + '/') !== 0 || scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      writeBack();
    }, 0);
  }
  Module.savesPending = function () {
    return scheduled || writing;
  };
  function watchChanges() {
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function (stream) {
    var written = stream && (stream.flags & 3) !== 0;  // opened for writing
    var path = stream && stream.path;
    var result = close.apply(this, arguments);
    if (written) changed(path);
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    changed(to);
    return result;
  };
  FS.unlink = function (path) {
    var result = unlink.apply(this, arguments);
    changed(path);
    return result;
  };
  }
});
