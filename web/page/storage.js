// Runs inside the loader. The data directory (/data: the settings file and the photos) is kept
// in the browser's IndexedDB: it is read back before the game starts, and saved whenever the
// game reports a write (Module.tarnwickStorage.save, called by the page after such a frame).
// Without IndexedDB (a private window that refuses it) the game plays from an empty directory
// and says so once; progress then lasts until the page is closed.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tarnwick-storage');
  FS.syncfs(true, function (error) {
    if (error) console.warn('tarnwick: saved progress cannot be read here (' + error + '); starting afresh');
    removeRunDependency('tarnwick-storage');
  });
});

Module['tarnwickStorage'] = (function () {
  var saving = false;
  var again = false;  // a write arrived while saving: save once more afterwards
  var warned = false;
  function save() {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error && !warned) {
        warned = true;
        console.warn('tarnwick: progress cannot be saved in this browser (' + error + ')');
      }
      if (again) { again = false; save(); }
    });
  }
  return { save: save, busy: function () { return saving || again; } };
})();
