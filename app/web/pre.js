// Runs inside the program's JavaScript before main: the data dir in IndexedDB, and the command
// line from the page's address.
//
// The data dir (/data: settings.json, the analytics outbox) is an IDBFS folder, read from
// IndexedDB before main starts, so that the game opens at the saved level. It is written back
// after every settings save (the program calls dash_persist_data), when the page is hidden or left,
// and every 30 seconds for the outbox.
(function() {
  var dataDir = '/data';
  var syncing = false, again = false;

  function persist() {
    if (typeof FS == 'undefined' || !FS.syncfs) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.warn('dashcourse: cannot store the saves in IndexedDB: ' + error);
      if (Module['dashSaved']) Module['dashSaved'](!error);
      if (again) {
        again = false;
        persist();
      }
    });
  }
  Module['dashPersist'] = persist;

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function() {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('dashcourse-saves');
    FS.syncfs(true, function(error) {
      // Without IndexedDB (a private window may refuse it) the game plays from defaults.
      if (error) console.warn('dashcourse: no saves from IndexedDB: ' + error);
      removeRunDependency('dashcourse-saves');
    });
  });

  // main returned without handing its frames to the browser: the run ended before its first
  // frame (a bad option in the address, level data it cannot use). The page says why.
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function() {
    if (!(Browser.mainLoop && Browser.mainLoop.func) && Module['dashRunEnded']) Module['dashRunEnded'](EXITSTATUS);
  });

  if (typeof document != 'undefined') {
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState == 'hidden') persist();
    });
    window.addEventListener('pagehide', persist);
    setInterval(persist, 30000);
  }

  // The page's address gives options for demos and tests: ?autoplay&seed=7. Only these; each value
  // is one argument, checked by the program like any command line.
  var flags = {'autoplay': '--autoplay', 'fps': '--fps'};
  var valued = {'seed': '--seed', 'scene': '--scene', 'autoplay-miss': '--autoplay-miss', 'msaa': '--msaa',
                'seconds': '--seconds'};
  var args = ['--levels', '/levels', '--data-dir', dataDir];
  if (typeof location != 'undefined') {
    new URLSearchParams(location.search).forEach(function(value, key) {
      if (key == 'trace') {
        args.push('--trace', '-');  // trace lines go to the console
      } else if (flags.hasOwnProperty(key)) {
        args.push(flags[key]);
      } else if (valued.hasOwnProperty(key)) {
        args.push(valued[key], value);
      } else {
        console.warn('dashcourse: the page knows no option "' + key + '"; it is left out');
      }
    });
  }
  Module['arguments'] = args;
})();
