// The page's side of the game (run before the program, inside its module): the canvas, the
// keyboard and the input method, the beep, the records' store in IndexedDB, the page's figures
// and the end of the game.
var lapoPage = (function () {
  "use strict";
  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d");
  const picture = context.createImageData(640, 400);
  const typing = document.getElementById("typing");
  const notice = document.getElementById("notice");
  const events = [];
  const kControlKeys = ["Enter", "Backspace", "Escape", "Tab"];
  const kLargestRecordsFile = 64 * 1024;
  const page = {
    storeReady: false,
    tones: 0,
    audio: null,
    figures: { busyMillis: 0, firstFrameMillis: null, presents: 0, yields: 0, modelMicros: 0 },
    ended: null,
  };
  let takingText = false;
  let hasEnded = false;

  function say(text) { notice.textContent = text; }

  // The largest whole scale that fits, 640 x 400 (or 640 x 480 for the 4:3 look) a unit;
  // on a screen too small for 1x, the largest that fits, smoothed.
  function fit() {
    const stage = document.getElementById("stage");
    const aspect = document.getElementById("aspect").checked;
    const height = aspect ? 480 : 400;
    const room = stage.getBoundingClientRect();
    const fits = Math.min(room.width / 640, room.height / height);
    const scale = fits >= 1 ? Math.floor(fits) : fits;
    canvas.style.width = Math.floor(640 * scale) + "px";
    canvas.style.height = Math.floor(height * scale) + "px";
    canvas.classList.toggle("smooth", scale < 1);  // no row of pixels left out
  }
  window.addEventListener("resize", fit);
  document.getElementById("aspect").addEventListener("change", () => { fit(); canvas.focus(); });
  fit();

  function wakeAudio() {
    if (!page.audio) {
      try { page.audio = new AudioContext(); } catch (e) { page.audio = null; }
    }
    if (page.audio && page.audio.state !== "running") page.audio.resume().catch(() => {});
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }

  document.addEventListener("keydown", (event) => {
    wakeAudio();
    if (hasEnded) {
      if (event.key === "Enter") location.reload();
      return;
    }
    if (event.target && event.target.type === "file") return;
    if (event.isComposing || event.keyCode === 229) return;  // the input method's own
    const control = kControlKeys.includes(event.key) || event.code === "NumpadEnter";
    const chord = event.ctrlKey || event.altKey || event.metaKey;
    // While a line is typed, characters come through the text field's input events.
    if (takingText && !control) return;
    events.push({ kind: 1, key: event.key, code: event.code, modifiers: modifiers(event) });
    if (!chord && (control || event.key.length === 1 || event.code.startsWith("Numpad"))) {
      event.preventDefault();
    }
  });
  typing.addEventListener("input", (event) => {
    if (event.isComposing || typing.value === "") return;
    events.push({ kind: 2, key: typing.value });
    typing.value = "";
  });
  typing.addEventListener("compositionupdate", (event) => {
    events.push({ kind: 3, key: event.data || "" });
  });
  typing.addEventListener("compositionend", () => {
    events.push({ kind: 3, key: "" });
    if (typing.value !== "") events.push({ kind: 2, key: typing.value });
    typing.value = "";
  });
  typing.addEventListener("blur", () => { if (takingText) setTimeout(() => typing.focus(), 0); });

  page.nextEvent = () => events.shift();
  // A key pressed by other means than the keyboard (the touch controls), as a key press.
  page.pressKey = (key, code) => {
    wakeAudio();
    events.push({ kind: 1, key, code, modifiers: 0 });
  };
  page.textTaken = null;  // told when the name entry starts and ends
  page.hidden = () => document.hidden;
  page.takeText = (taking) => {
    takingText = taking;
    typing.value = "";
    if (taking) typing.focus(); else typing.blur();
    if (page.textTaken) page.textTaken(taking);
  };

  page.present = (rgba) => {
    picture.data.set(rgba);
    context.putImageData(picture, 0, 0);
    if (page.figures.firstFrameMillis === null) {
      page.figures.firstFrameMillis = performance.now();
      performance.mark("lapo-first-frame");
    }
    ++page.figures.presents;
  };
  page.countBusy = (millis, modelMicros) => {
    page.figures.busyMillis += millis;
    page.figures.modelMicros = modelMicros;
    ++page.figures.yields;
  };

  // 0.1 s of 2 kHz, a square wave as the old machine's buzzer.
  page.beep = () => {
    wakeAudio();
    if (!page.audio) return;
    const oscillator = page.audio.createOscillator();
    const gain = page.audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = 2000;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(page.audio.destination);
    const start = page.audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + 0.1);
    ++page.tones;
  };

  // The records folder in IndexedDB, read in before the game starts.
  page.mountStore = () => {
    FS.mkdir("/records");
    FS.chdir("/records");
    let store = null;
    try { store = window.indexedDB; } catch (error) { store = null; }
    if (!store) {
      say("This browser keeps no records (no IndexedDB).");
      return;
    }
    try {
      FS.mount(IDBFS, {}, "/records");
      addRunDependency("lapo-records");
      FS.syncfs(true, (error) => {
        page.storeReady = !error;
        if (error) say("The browser's store cannot be read: " + error);
        removeRunDependency("lapo-records");
      });
    } catch (error) {
      say("The browser keeps no records here: " + error);
    }
  };

  function isQuota(error) {
    const text = String(error && (error.name || error.message || error));
    return /quota/i.test(text);
  }

  // Every write of the records goes through to the store before the game goes on.
  page.saveRecords = () => new Promise((resolve) => {
    if (!page.storeReady) { resolve(2); return; }
    try {
      FS.syncfs(false, (error) => resolve(error ? (isQuota(error) ? 1 : 2) : 0));
    } catch (error) {
      resolve(isQuota(error) ? 1 : 2);
    }
  });

  // The ghosts are written beside the records just after them; they reach the store with the
  // next records write, or here, when the page is put away or closed.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden" && page.storeReady) page.saveRecords();
  });

  document.getElementById("download").addEventListener("click", () => {
    let bytes;
    try { bytes = FS.readFile("/records/lapo.dat"); } catch (error) {
      say("No records yet.");
      return;
    }
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    link.download = "lapo.dat";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });
  document.getElementById("upload").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file) return;
    // Nine records are a few hundred bytes; anything much larger is no records file.
    if (file.size > kLargestRecordsFile) {
      say("That is no lapo.dat: it is " + file.size + " bytes.");
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.writeFile("/records/lapo.dat", bytes);
    const kept = await page.saveRecords();
    if (kept !== 0) { say("The browser's store did not take the records."); return; }
    location.reload();  // the game starts again on the records it was given
  });

  page.ended = (status) => {
    hasEnded = true;
    if (page.textTaken) page.textTaken(false);
    page.endStatus = status;
    takingText = false;
    typing.blur();
    if (status !== 0) {
      document.getElementById("ended-text").textContent =
          "The game has ended on an error (the message is on the screen).";
    }
    document.getElementById("ended").style.display = "flex";
    document.getElementById("again").focus();
  };
  document.getElementById("again").addEventListener("click", () => location.reload());
  canvas.tabIndex = 0;
  return page;
})();

Module.preRun = (Module.preRun || []).concat([() => lapoPage.mountStore()]);
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);
