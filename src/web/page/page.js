// The page's side of the game (run before the program, inside its module, after the facts and
// the keys): the canvas, the keyboard and the input method, the tab's visibility, the beep, the
// start on the records' store, the page's figures and the end of the game.
var lapoPage = (function () {
  "use strict";
  const canvas = document.getElementById("screen");
  // A low-latency canvas: the picture changes every frame of a race, and this way the browser
  // need not hand the whole canvas to its compositor each time (a third of the page's time).
  const context = canvas.getContext("2d", { desynchronized: true });
  const width = lapoFacts.screenWidth;
  const kinds = lapoFacts.events;
  const names = lapoFacts.keys;
  const ghost = document.getElementById("ghost");
  const typing = document.getElementById("typing");
  const notice = document.getElementById("notice");
  const events = [];
  const page = {
    tones: 0,
    audio: null,
    figures: { busyMillis: 0, firstFrameMillis: null, presents: 0, yields: 0, modelMicros: 0,
               composeMillis: 0 },
    ended: null,
  };
  // True when the store was read in at start-up.
  Object.defineProperty(page, "storeReady", { get: () => lapoStore.ready });
  let takingText = false;
  let hasEnded = false;

  function say(text) { notice.textContent = text; }


  function wakeAudio() {
    if (!page.audio) {
      try { page.audio = new AudioContext(); } catch (e) { page.audio = null; }
    }
    if (page.audio && page.audio.state !== "running") page.audio.resume().catch(() => {});
  }

  function pushKey(key, code, held, repeat) {
    const press = lapoKeys.press(key, code, held);
    events.push({ kind: kinds.key, key, name: press.name, character: press.character,
                  modifiers: held, repeat });
    return press;
  }

  // The page's controls come before the game's screen in the order Tab goes through: Tab
  // reaches the game only while its screen (or the name entry) has the focus, and Shift+Tab
  // always leaves the screen, so no keyboard is caught in it. A control keeps Enter and Space
  // for itself; Escape takes a control back to the screen.
  function onControl() {
    const focused = document.activeElement;
    return focused && focused !== canvas && focused !== typing && focused !== document.body;
  }
  function pageTakes(event) {
    if (event.key === "Tab") return event.shiftKey || !gameFocused();
    if (!onControl()) return false;
    if (event.key === "Escape") {
      canvas.focus();
      event.preventDefault();
      return true;
    }
    return event.key === "Enter" || event.key === " ";
  }
  const gameFocused = () => document.activeElement === canvas || document.activeElement === typing;

  document.addEventListener("keydown", (event) => {
    wakeAudio();
    if (hasEnded) {
      if (event.key === "Enter") location.reload();
      return;
    }
    if (event.target && event.target.type === "file") return;
    if (pageTakes(event)) return;
    if (event.isComposing || event.keyCode === 229) return;  // the input method's own
    const held = lapoKeys.modifiers(event);
    const press = lapoKeys.press(event.key, event.code, held);
    const chord = event.ctrlKey || event.altKey || event.metaKey;
    // While a line is typed, characters come through the text field's input events.
    if (press.name === names.Other || (takingText && lapoKeys.typesText(press.name))) return;
    // F11 is the browser's own full screen; F2 is the ghost's box, on the page too.
    if (press.name === names.Fullscreen && !chord) return;
    if (press.name === names.Overlays && !chord) {
      if (!event.repeat) ghost.click();
    } else {
      pushKey(event.key, event.code, held, event.repeat);
    }
    if (!chord) event.preventDefault();
  });
  typing.addEventListener("input", (event) => {
    if (event.isComposing || typing.value === "") return;
    events.push({ kind: kinds.text, text: typing.value });
    typing.value = "";
  });
  typing.addEventListener("compositionupdate", (event) => {
    events.push({ kind: kinds.composition, text: event.data || "" });
  });
  typing.addEventListener("compositionend", () => {
    events.push({ kind: kinds.composition, text: "" });
    if (typing.value !== "") events.push({ kind: kinds.text, text: typing.value });
    typing.value = "";
  });
  // The game waits, with PAUSE over it, while the page is put away.
  const visibility = () => events.push({ kind: document.hidden ? kinds.hidden : kinds.shown });
  document.addEventListener("visibilitychange", visibility);
  if (document.hidden) visibility();
  const ghostShown = () => events.push({ kind: kinds.overlays, character: ghost.checked ? 1 : 0 });
  ghost.addEventListener("change", ghostShown);
  ghostShown();
  typing.addEventListener("blur", () => { if (takingText) setTimeout(() => typing.focus(), 0); });

  page.nextEvent = () => events.shift();
  // What the page's gamepads did (gamepad.js), in the order it came among the keys.
  page.pushEvent = (event) => events.push(event);
  page.wakeAudio = wakeAudio;
  // A key pressed by other means than the keyboard (the touch controls), as a key press of the
  // game's own key, which no binding of the keyboard changes.
  page.pressKey = (key, code) => {
    wakeAudio();
    pushKey(key, code, 0, false);
    events[events.length - 1].gameKey = true;
  };
  page.textTaken = null;  // told when the name entry starts and ends
  page.takeText = (taking) => {
    takingText = taking;
    typing.value = "";
    if (taking) typing.focus(); else typing.blur();
    if (page.textTaken) page.textTaken(taking);
  };

  // Only what changed reaches the canvas: `bands` holds four numbers for each run of changed
  // rows (its first row, its rows, the first and the number of its changed columns), `rgba` the
  // whole picture, which the canvas reads where it lies.
  let shown = null;  // the picture in the program's memory, made again when the memory grows
  page.present = (rgba, bands) => {
    if (!shown || shown.data.buffer !== rgba.buffer || shown.data.byteOffset !== rgba.byteOffset) {
      shown = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length),
                            width, lapoFacts.screenHeight);
    }
    for (let at = 0; at < bands.length; at += 4) {
      const [top, rows, left, columns] = bands.subarray(at, at + 4);
      context.putImageData(shown, 0, 0, left, top, columns, rows);
    }
    if (page.figures.firstFrameMillis === null) {
      page.figures.firstFrameMillis = performance.now();
      document.getElementById("loading").style.display = "none";
      performance.mark("lapo-first-frame");
    }
    ++page.figures.presents;
  };
  page.countBusy = (millis, modelMicros, composeMillis) => {
    page.figures.busyMillis += millis;
    page.figures.modelMicros = modelMicros;
    page.figures.composeMillis = composeMillis;
    ++page.figures.yields;
  };

  // A square wave as the old machine's buzzer.
  page.beep = () => {
    wakeAudio();
    if (!page.audio) return;
    const oscillator = page.audio.createOscillator();
    const gain = page.audio.createGain();
    oscillator.type = "square";
    oscillator.frequency.value = lapoFacts.beepPitch;
    gain.gain.value = lapoFacts.beepLevel;
    oscillator.connect(gain).connect(page.audio.destination);
    const start = page.audio.currentTime;
    oscillator.start(start);
    oscillator.stop(start + lapoFacts.beepMillis / 1000);
    ++page.tones;
  };

  // The records and ghosts, read in from the browser's store once this tab runs the game.
  page.mountStore = () => {
    FS.mkdir(lapoFacts.recordsFolder);
    FS.chdir(lapoFacts.recordsFolder);
    addRunDependency("lapo-records");
    // A store the browser refuses (site data blocked, no room, none at all) keeps nothing: the
    // game plays on, and the page says so.
    lapoOneGame.start(() => {
      lapoStore.load().catch((error) => lapoStore.keepNothing(error))
          .finally(() => removeRunDependency("lapo-records"))
          .then(() => lapoKept.tell(say));
    });
  };
  page.say = say;

  // A control clicked with the mouse gives the keys back to the game's screen once it has done
  // its part; one worked from the keyboard (a click of no count) keeps the focus for Tab.
  document.getElementById("bar").addEventListener("click", (event) => {
    if (event.detail > 0) setTimeout(() => canvas.focus(), 0);
  });
  // The file field itself cannot take the focus; its button can.
  document.getElementById("upload-button").addEventListener(
      "click", () => document.getElementById("upload").click());
  document.getElementById("race-ghost-button").addEventListener(
      "click", () => document.getElementById("race-ghost").click());

  // What the game says of the ghost file at `path`: its check as JSON, and its link.
  function askGame(call, path) {
    const size = lengthBytesUTF8(path) + 1;
    const at = _malloc(size);
    stringToUTF8(path, at, size);
    try { return UTF8ToString(call(at)); } finally { _free(at); }
  }
  page.ghostCheck = (path) => JSON.parse(askGame(_lapo_ghost_json, path));
  page.ghostLink = (path) => askGame(_lapo_ghost_link, path);
  // The clip of the race of the ghost file at `path`, written to `gif` in the program's files:
  // "" when written, else why not.
  page.ghostClip = (path, gif) => {
    const size = lengthBytesUTF8(gif) + 1;
    const at = _malloc(size);
    stringToUTF8(gif, at, size);
    try { return askGame((pathAt) => _lapo_ghost_clip(pathAt, at), path); } finally { _free(at); }
  };

  // What came of the rival the page's link carried.
  page.showRival = (line) => {
    document.getElementById("rival").textContent = line;
    page.rivalLine = line;
  };

  function showEnded(text) {
    hasEnded = true;
    if (page.textTaken) page.textTaken(false);
    takingText = false;
    typing.blur();
    if (text) document.getElementById("ended-text").textContent = text;
    document.getElementById("ended").style.display = "flex";
    document.getElementById("again").focus();
  }
  lapoOneGame.onMoved = () => showEnded("The game moved to another tab.");

  page.ended = (status) => {
    lapoOneGame.ended();
    page.endStatus = status;
    showEnded(status === 0 ? null
                           : "The game has ended on an error (the message is on the screen).");
  };
  document.getElementById("again").addEventListener("click", () => {
    // A ghost's race is watched once: the page starts again on the game.
    if (location.hash.startsWith("#watch=")) {
      history.replaceState(null, "", location.pathname + location.search);
    }
    location.reload();
  });
  canvas.tabIndex = 0;
  typing.tabIndex = -1;  // focused by the name entry only
  return page;
})();

Module.preRun = (Module.preRun || []).concat([() => lapoPage.mountStore()]);
Module.print = (text) => console.log(text);
Module.printErr = (text) => console.warn(text);
