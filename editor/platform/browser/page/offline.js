// Keeps the page usable without its server once it has been visited: the
// service worker (sw.js) caches the page, its wasm and script, the font
// and the dictionary.  The documents and the learned dictionary live in
// IndexedDB, which the service worker never touches.
'use strict';

// Registered once the page is up and the editor has its first frame (or
// the list is shown), so that filling the cache never slows a first start.
function keepForOffline() {
  if (!('serviceWorker' in navigator) || keepForOffline.done) return;
  keepForOffline.done = true;
  navigator.serviceWorker.register('sw.js').catch(() => {
    // Without it the page works as before, only not offline.
  });
}
