// The program starts only on its own module: the build writes the module's SHA-256 into the
// program when it links the two, and a module of another version (the program fresh from the
// server, the module kept by the service worker from an older visit) is never started. The
// page is loaded again, whole from the kept version, a few times at most; after that it says so.
(function () {
  "use strict";
  const kSum = "lapo-module-sum:@LAPO_MODULE_SUM@".split(":")[1];
  const kTriesKey = "lapo-module-tries";
  const kTries = 3;
  const kWorkerMillis = 1000;

  function tell(text) {
    const loading = document.getElementById("loading");
    if (loading) loading.textContent = text;
  }

  async function isOwn(bytes) {
    // Without a secure context there is no crypto.subtle, and no worker that keeps a module.
    if (!(self.crypto && crypto.subtle)) return true;
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
    return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("") === kSum;
  }

  // How often this tab has loaded the page again for a module of another version; with no
  // storage to count in, as if it had run out of tries.
  function tries() {
    try { return Number(sessionStorage.getItem(kTriesKey) || 0); } catch (error) { return kTries; }
  }
  function setTries(count) {
    try {
      if (count === 0) sessionStorage.removeItem(kTriesKey);
      else sessionStorage.setItem(kTriesKey, String(count));
    } catch (error) {
      // nothing counted: tries() says there are none left
    }
  }

  // The worker serves the next load whole from what it keeps (one version, kept at once).
  function askForKept() {
    const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) return Promise.resolve();
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve();
      setTimeout(resolve, kWorkerMillis);
      worker.postMessage({ kind: "kept-visit" }, [channel.port2]);
    });
  }

  async function mixed() {
    const tried = tries();
    if (tried >= kTries) {
      setTries(0);
      tell("This page and its program are of two versions: reload the page to play.");
      return;
    }
    setTries(tried + 1);
    await askForKept();
    location.reload();
  }

  Module.instantiateWasm = (imports, receive) => {
    (async () => {
      const answer = await fetch("lapo.wasm", { credentials: "same-origin" });
      if (!answer.ok) throw new Error("lapo.wasm: " + answer.status + " " + answer.statusText);
      const bytes = await answer.arrayBuffer();
      if (!(await isOwn(bytes))) {
        await mixed();
        return;
      }
      setTries(0);
      const { instance, module } = await WebAssembly.instantiate(bytes, imports);
      receive(instance, module);
    })().catch((error) => {
      console.warn(error);
      tell("LAPO did not load (" + error.message + "): reload the page.");
    });
    return {};  // the exports come through `receive`
  };
})();
