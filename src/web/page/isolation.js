// The game runs on a thread of its own, whose memory it shares with the page's: the browser
// gives shared memory only to a page isolated from other sites (cross-origin isolated). The
// page's servers send the headers for it; on a host that sends none, the page's service worker
// adds them to what it serves. Run inside the program's module before it starts: a page that is
// not isolated starts no program, reloads once the worker serves it, and says plainly why it
// cannot play where even that fails, instead of hanging.
var lapoIsolation = (function () {
  "use strict";
  const kReloadedKey = "lapo-isolation-reload";  // in the tab's session: reloaded for it once
  // A worker that has not started by then (some browsers never start one, nor say so) is told
  // of; should it start later, the page still reloads then.
  const kWorkerMillis = 15000;
  const isolation = { isolated: self.crossOriginIsolated === true, why: null };

  function tell(text) {
    const loading = document.getElementById("loading");
    if (loading) loading.textContent = text;
  }

  // Whether this tab reloaded for the isolation (null: the browser keeps no session for it).
  function reloaded(value) {
    try {
      if (value === undefined) return sessionStorage.getItem(kReloadedKey) === "1";
      if (value) sessionStorage.setItem(kReloadedKey, "1");
      else sessionStorage.removeItem(kReloadedKey);
      return value;
    } catch (error) {
      return null;
    }
  }

  if (isolation.isolated) {
    reloaded(false);
    return isolation;
  }

  // No program starts here: it is given a memory of its own that it never uses, and its module
  // is never instantiated.
  Module.wasmMemory = new WebAssembly.Memory({ initial: 1, maximum: 1 });
  Module.instantiateWasm = () => ({});

  function cannot(why) {
    isolation.why = why;
    tell("This browser cannot run LAPO here: the game runs in a thread of its own, which needs " +
         "the page isolated from other sites, and " + why + ".");
  }

  const before = reloaded();
  if (before) {
    reloaded(false);
    cannot("the page is still not isolated after its service worker served it");
    return isolation;
  }
  if (before === null) {
    cannot("the browser keeps no session for this tab to reload it once in");
    return isolation;
  }
  if (!("serviceWorker" in navigator) || !window.isSecureContext) {
    cannot("this browser gives the page no service worker to isolate it");
    return isolation;
  }
  tell("Reloading once to run the game in its own thread...");
  const late = setTimeout(() => {
    cannot("its service worker, which would isolate it, has not started");
  }, kWorkerMillis);
  let reloading = false;
  function reload() {
    if (reloading) return;
    reloading = true;
    clearTimeout(late);
    reloaded(true);
    location.reload();
  }
  // The worker that serves the page from now on: the first one, or a new version of it.
  navigator.serviceWorker.addEventListener("controllerchange", reload);
  navigator.serviceWorker.register("sw.js").then(async (registration) => {
    await navigator.serviceWorker.ready;
    try {
      await registration.update();
    } catch (error) {
      // no network for the update: the worker there is the one to serve
    }
    if (!registration.installing && !registration.waiting) reload();
  }, (error) => {
    clearTimeout(late);
    cannot("the browser refuses the page's service worker (" + error.message + ")");
  });
  return isolation;
})();
