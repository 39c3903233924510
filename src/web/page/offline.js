// Keeps the page for playing with no network: the service worker (sw.js) holds the page, the
// program and its module after one visit. The records are in the browser's IndexedDB, apart
// from what the worker holds, so a new version of the page leaves them as they are.
(function () {
  "use strict";
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("The page will not be kept for playing offline: " + error);
    });
  });
})();
