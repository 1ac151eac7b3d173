// The page's functions that the program calls (engine/render/platform_backend_web.cpp), and the
// pixel ratio the canvas is drawn at.
mergeInto(LibraryManager.library, {
  // Stores the data dir (settings, analytics outbox) in IndexedDB (pre.js).
  dash_persist_data: function() {
    if (Module['dashPersist']) Module['dashPersist']();
  },
  // One vibration of `milliseconds` (0 stops), where the browser has a vibrator.
  dash_vibrate: function(milliseconds) {
    if (typeof navigator != 'undefined' && navigator.vibrate) {
      try { navigator.vibrate(milliseconds); } catch (e) {}
    }
  },
  // The run is over (the game quit, or the level data failed): the page says so.
  dash_run_ended: function(code) {
    if (Module['dashPersist']) Module['dashPersist']();
    if (Module['dashRunEnded']) Module['dashRunEnded'](code);
  },
  // Puts a new canvas in the place of the page's one, for a WebGL context made with other
  // attributes (a canvas keeps its first context).
  dash_replace_canvas: function() {
    var old = Module['canvas'];
    if (!old || !old.parentNode) return;
    var canvas = old.cloneNode(false);
    old.parentNode.replaceChild(canvas, old);
    Module['canvas'] = canvas;
  },
  // SDL sizes the canvas's drawing buffer by this ratio: the device's, capped by the page
  // (Module.dashMaxPixelRatio), since a phone's 3x or more costs far more than it shows.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['dashMaxPixelRatio'] || 2;
    return Math.min(ratio, cap);
  },
});
