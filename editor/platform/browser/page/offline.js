// Keeps the page usable without its server once it has been visited: the
// service worker (sw.js) caches the page, its wasm and script, the font
// and the dictionary.  The documents and the learned dictionary live in
// IndexedDB, which the service worker never touches.
'use strict';

if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(() => {
      // Without it the page works as before, only not offline.
    });
  });
}
