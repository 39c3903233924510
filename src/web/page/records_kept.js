// How long the browser keeps the records, said under the screen once the store is read in (run
// inside the program's module, after the store): kept; kept until the browser clears the
// site's data; kept only while this private window is open; or not kept at all. A page the
// browser lets keep its data for good without asking the player (an installed one) asks for it.
var lapoKept = (function () {
  "use strict";
  // Browsers that tell a private window by its store give one of memory, of at most this much;
  // a store on the disk is given far more.
  const kWindowQuota = 120 * 1024 * 1024;
  const kTold = {
    kept: "Records kept for good.",
    cleared: "Records kept until the browser clears site data.",
    window: "Records kept only while this window is open.",
    nothing: "Records not kept.",
  };
  const kept = {
    state: null,   // "kept", "cleared", "window" or "nothing", once known
    asked: false,  // the page asked the browser to keep its data for good
  };

  // An installed page runs in a window of its own.
  function installed() {
    const modes = ["standalone", "fullscreen", "minimal-ui", "window-controls-overlay"];
    return navigator.standalone === true ||
           modes.some((mode) => window.matchMedia("(display-mode: " + mode + ")").matches);
  }

  async function permission() {
    try {
      return (await navigator.permissions.query({ name: "persistent-storage" })).state;
    } catch (error) {
      return "unknown";
    }
  }

  // True when the browser keeps the page's data for good: it said so before, or it says yes now
  // without asking the player (an installed page, or one it has already granted).
  async function lasting(storage) {
    try {
      if (await storage.persisted()) return true;
    } catch (error) {
      return false;
    }
    const state = await permission();
    if (state === "denied" || !(state === "granted" || installed())) return false;
    kept.asked = true;
    try {
      return await storage.persist();
    } catch (error) {
      return false;
    }
  }

  async function find() {
    if (lapoStore.keepsNothing) return "nothing";
    const storage = navigator.storage;
    if (!storage || !storage.persisted) return "cleared";
    if (await lasting(storage)) return "kept";
    let estimate = null;
    try { estimate = await storage.estimate(); } catch (error) { estimate = null; }
    if (estimate && estimate.quota > 0 && estimate.quota <= kWindowQuota) return "window";
    return "cleared";
  }

  // Says what the browser keeps: on the bar, and, where nothing is kept, once in the page's
  // notice (`say`), with why.
  kept.tell = async (say) => {
    kept.state = await find();
    const line = document.querySelector("#bar .kept");
    if (line) line.textContent = kTold[kept.state];
    if (kept.state === "nothing") {
      say("This browser keeps nothing here (" + lapoStore.keepsNothing + "): the records go " +
          "when the page closes; \"Download lapo.dat\" saves them.");
    }
    return kept.state;
  };

  return kept;
})();
