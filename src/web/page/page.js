// The page's side of the game (run before the program, inside its module, after the facts and
// the keys): the canvas, the keyboard and the input method, the tab's visibility, the beep, the
// start on the records' store, the page's figures and the end of the game. The game runs on a
// thread of its own, sleeping until its deadline or the page's next event: this thread queues
// what the player does and wakes it, and paints what it shows.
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
    // The game's own figures (the time it ran between its sleeps, the modelled time, the time
    // composing took, its sleeps, the waits an event ended) are read where the game's thread
    // counts them; the time from the last event's coming to the game's taking it is this
    // thread's.
    figures: { firstFrameMillis: null, presents: 0, lastEventMillis: null },
    ended: null,
  };
  // Where the words the game's thread shares lie in the program's memory (web/page_thread.h),
  // once it has said so.
  let shared = 0;
  const kEvents = 0;
  const kMoved = 4;
  const kPairing = 8;
  const kWatched = 12;
  const kInMemory = 56;
  const kPresented = 60;
  const kPainted = 64;
  const kPresent = 68;  // its picture, its size, its bands and how many numbers they hold
  const kFigures = [["busyMillis", 16], ["modelMicros", 24], ["composeMillis", 32],
                    ["yields", 40], ["wakes", 48]];
  let counted = 0;  // the events queued so far
  // The program's memory as it is now: the game's thread may have grown it.
  function heap(View) {
    if (HEAPU8.buffer !== wasmMemory.buffer) updateGlobalBufferAndViews(wasmMemory.buffer);
    return View === Int32Array ? HEAP32 : View === Float64Array ? HEAPF64 : HEAPU8;
  }
  // (The build's minifier takes no destructuring in a for-of.)
  kFigures.forEach(([name, offset]) => {
    Object.defineProperty(page.figures, name, {
      enumerable: true,
      get: () => (shared ? heap(Float64Array)[(shared + offset) >> 3] : 0),
    });
  });
  function setWord(offset, value) {
    if (!shared) return;
    Atomics.store(heap(Int32Array), (shared + offset) >> 2, value);
    Atomics.notify(heap(Int32Array), (shared + kEvents) >> 2);
  }
  // Each event queued wakes the game.
  function queue(event) {
    event.queuedAt = performance.now();
    events.push(event);
    ++counted;
    setWord(kEvents, counted);
  }
  // A watcher of each of the game's sleeps as it comes, told the time the game ran since the
  // last, the modelled time and the time composing took so far; the game waits while it looks.
  let watcher = null;
  Object.defineProperty(page, "onYield", {
    get: () => watcher,
    set: (watch) => {
      watcher = watch;
      setWord(kWatched, watch ? 1 : 0);
    },
  });
  page.yielded = (millis, micros, composeMillis) => {
    if (watcher) watcher(millis, micros, composeMillis);
  };
  // Where the browser waits on memory asynchronously, the game hands its presents over there:
  // this thread wakes for each, paints it and says so, with no call to make.
  function awaitPresent() {
    const words = heap(Int32Array);
    const waiting = Atomics.waitAsync(words, (shared + kPresented) >> 2,
                                      Atomics.load(words, (shared + kPainted) >> 2));
    if (waiting.async) waiting.value.then(paintPresented);
    else paintPresented();
  }
  function paintPresented() {
    const words = heap(Int32Array);
    const presented = Atomics.load(words, (shared + kPresented) >> 2);
    const at = (shared + kPresent) >> 2;
    if (presented !== Atomics.load(words, (shared + kPainted) >> 2)) {
      page.present(words[at] >>> 0, words[at + 1], words[at + 2] >>> 0, words[at + 3]);
      Atomics.store(words, (shared + kPainted) >> 2, presented);
      Atomics.notify(words, (shared + kPainted) >> 2);
    }
    awaitPresent();
  }
  page.share = (address) => {
    shared = address;
    setWord(kEvents, counted);
    if (lapoOneGame.moved) setWord(kMoved, 1);
    if (watcher) setWord(kWatched, 1);
    if (typeof Atomics.waitAsync === "function") {
      setWord(kInMemory, 1);
      awaitPresent();
    }
  };
  // The game stops at its next wait, woken for it.
  lapoOneGame.stopping = () => setWord(kMoved, 1);
  // The store asks to hear of the game's next wait.
  lapoStore.waitsForGame = () => {
    if (!shared) return false;
    setWord(kPairing, 1);
    return true;
  };
  // What `start` resolves with (2 when it fails) is put at `address` for the game's thread,
  // which waits there.
  page.answer = (start, address) => {
    const tell = (outcome) => {
      Atomics.store(heap(Int32Array), address >> 2, outcome);
      Atomics.notify(heap(Int32Array), address >> 2);
    };
    start().then(tell, (error) => {
      console.warn("lapo: " + error);
      tell(2);
    });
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
    queue({ kind: kinds.key, key, name: press.name, character: press.character,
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
    queue({ kind: kinds.text, text: typing.value });
    typing.value = "";
  });
  typing.addEventListener("compositionupdate", (event) => {
    queue({ kind: kinds.composition, text: event.data || "" });
  });
  typing.addEventListener("compositionend", () => {
    queue({ kind: kinds.composition, text: "" });
    if (typing.value !== "") queue({ kind: kinds.text, text: typing.value });
    typing.value = "";
  });
  // The game waits, with PAUSE over it, while the page is put away.
  const visibility = () => queue({ kind: document.hidden ? kinds.hidden : kinds.shown });
  document.addEventListener("visibilitychange", visibility);
  if (document.hidden) visibility();
  const ghostShown = () => queue({ kind: kinds.overlays, character: ghost.checked ? 1 : 0 });
  ghost.addEventListener("change", ghostShown);
  ghostShown();
  typing.addEventListener("blur", () => { if (takingText) setTimeout(() => typing.focus(), 0); });

  page.nextEvent = () => {
    const event = events.shift();
    if (event) page.figures.lastEventMillis = performance.now() - event.queuedAt;
    return event;
  };
  // What the page's gamepads did (gamepad.js), in the order it came among the keys.
  page.pushEvent = (event) => queue(event);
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

  // Only what changed reaches the canvas: the `count` numbers at `bands` are four for each run
  // of changed rows (its first row, its rows, the first and the number of its changed columns),
  // the `size` bytes at `rgba` the whole picture as RGBA. The canvas takes no picture out of
  // memory the game's thread shares: the rows of each band are copied into the page's own first,
  // while the game waits for its present to be done.
  const shown = new ImageData(width, lapoFacts.screenHeight);
  const shownBytes = new Uint8Array(shown.data.buffer);  // copied into byte for byte
  page.present = (rgba, size, bands, count) => {
    const bytes = heap(Uint8Array);
    const numbers = heap(Int32Array).subarray(bands >> 2, (bands >> 2) + count);
    for (let at = 0; at < numbers.length; at += 4) {
      const [top, rows, left, columns] = numbers.subarray(at, at + 4);
      const from = rgba + top * width * 4;
      shownBytes.set(bytes.subarray(from, Math.min(from + rows * width * 4, rgba + size)),
                     top * width * 4);
      context.putImageData(shown, 0, 0, left, top, columns, rows);
    }
    if (page.figures.firstFrameMillis === null) {
      page.figures.firstFrameMillis = performance.now();
      document.getElementById("loading").style.display = "none";
      performance.mark("lapo-first-frame");
    }
    ++page.figures.presents;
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
    lapoStore.gameWaited();  // the game's last records write has no wait after it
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
