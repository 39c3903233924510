// One game a browser at a time, run inside the program's module: the tab whose game runs holds
// the Web Lock "lapo-game", and only that tab writes the store. Another tab says so and offers
// "Play here", which asks the running tab (BroadcastChannel "lapo") to stop its game where it
// waits, its writes stored, and to hand the lock over. A playing tab that is reloaded gets its
// game back from a tab that was only waiting; a browser that refuses the lock plays at once.
var lapoOneGame = (function () {
  "use strict";
  const kLock = "lapo-game";
  const kChannel = "lapo";
  const kAskAfterMillis = 500;  // a reloaded tab's lock may take a moment to be given back
  // A waiting tab given the game because the playing tab went away starts it only this much
  // later: a tab that was only reloaded comes back for its game within that time.
  const kBackMillis = 3000;
  const kPlayedHere = "lapo-played-here";  // in the tab's session: its game ran here
  const game = {
    moved: false,   // the game was handed to another tab: the program stops at its next wait
    onMoved: null,  // told when the game has moved away
    // "waiting" for the lock, "settling" (holding it, before the game starts), "playing",
    // "moved" or "ended"
    state: "waiting",
  };
  let locks = null;
  let channel = null;
  let release = null;    // gives the lock back
  let started = false;   // the program runs in this tab
  let settling = null;   // the timer that starts the game in a tab that holds the lock but waits
  let claiming = null;   // the reloaded tab asking for its game back: steals a settling lock
  let asked = false;     // "Play here" was pressed here
  let held = null;  // resolves the program's wait once it has stopped for good
  let runGame = null;  // starts the program here

  function elsewhere(shown) {
    const box = document.getElementById("elsewhere");
    if (box) box.style.display = shown ? "flex" : "none";
  }

  // The tab's session remembers that its game ran here, and forgets it once the game moved
  // away or ended; a session the browser refuses remembers nothing.
  function playedHere(value) {
    try {
      if (value === undefined) return sessionStorage.getItem(kPlayedHere) === "1";
      if (value) sessionStorage.setItem(kPlayedHere, "1");
      else sessionStorage.removeItem(kPlayedHere);
    } catch (error) {
      return false;
    }
    return value;
  }

  // The browser's Web Locks and channel between tabs, or null where it has none to give.
  function lockService() {
    try {
      if (!navigator.locks || !window.BroadcastChannel) return null;
      channel = new BroadcastChannel(kChannel);
      return navigator.locks;
    } catch (error) {
      return null;
    }
  }

  async function stopHere() {
    game.moved = true;
    game.state = "moved";
    playedHere(false);
    await lapoStore.settled();
    lapoStore.writable = false;
    if (game.onMoved) game.onMoved();
  }

  async function handOver() {
    if (game.moved || !release) return;
    if (!started) {
      giveBack();
      return;
    }
    await stopHere();
    const done = release;
    release = null;
    done();
  }

  // The game has ended in this tab: its writes stored, the lock goes to whoever waits for it.
  game.ended = async () => {
    playedHere(false);
    game.state = "ended";
    if (!release) return;
    await lapoStore.settled();
    lapoStore.writable = false;
    const done = release;
    release = null;
    done();
  };

  // The program starts, reading the store in.
  function begin(run) {
    clearTimeout(settling);
    settling = null;
    claiming = null;
    started = true;
    game.state = "playing";
    elsewhere(false);
    lapoStore.writable = true;
    playedHere(true);
    run();
  }

  // A tab that holds the lock but has not started gives it back and waits again.
  function giveBack() {
    clearTimeout(settling);
    settling = null;
    const done = release;
    release = null;
    if (done) done();
    game.state = "waiting";
    elsewhere(true);
    wait(runGame, {}, true);
  }

  function onMessage(event) {
    const kind = event.data && event.data.kind;
    if (kind === "take") handOver();
    if (kind === "back" && settling) channel.postMessage({ kind: "settling" });
    if (kind === "settling" && claiming) claiming();
  }

  // The lock is this tab's: the game starts, or, when it came because the playing tab went
  // away (`waited`, and not asked for here), it starts a little later unless that tab was only
  // reloaded and asks for it back.
  function holding(run, waited) {
    return new Promise((resolve) => {
      release = resolve;
      if (!waited || asked || claiming) {
        begin(run);
        return;
      }
      game.state = "settling";
      settling = setTimeout(() => begin(run), kBackMillis);
      channel.postMessage({ kind: "settling" });
    });
  }

  // The lock held here failed: another tab took it (the one reloaded), or the browser let go.
  function lost(run, error) {
    release = null;
    if (!error || error.name !== "AbortError") {
      console.warn("lapo: the game's lock failed: " + error);
    }
    if (started) {
      stopHere();
      return;
    }
    clearTimeout(settling);
    settling = null;
    game.state = "waiting";
    elsewhere(true);
    wait(run, {}, true);
  }

  // Asks for the lock (`options` as the Web Locks take them: a signal, steal); `waited` when it
  // was not free at first. A browser that refuses the lock (site data blocked) plays at once.
  function wait(run, options, waited) {
    let granted = false;
    locks.request(kLock, options, () => {
      granted = true;
      return holding(run, waited);
    }).catch((error) => {
      if (granted) {
        lost(run, error);
      } else if (!(options.signal && options.signal.aborted)) {  // not given up for a steal
        console.warn("lapo: the browser gives no lock for the one game: " + error);
        begin(run);
      }
    });
  }

  // Starts `run` (which reads the store in and lets the program start) once this tab holds
  // the lock; a browser with no Web Locks, or one that refuses them, runs at once, each write
  // still merged.
  game.start = (run) => {
    runGame = run;
    locks = lockService();
    if (!locks) {
      begin(run);
      return;
    }
    const asking = setTimeout(() => { if (!started && !settling) elsewhere(true); },
                              kAskAfterMillis);
    const playHere = document.getElementById("play-here");
    playHere.addEventListener("click", () => {
      asked = true;
      if (settling) begin(run);
      else channel.postMessage({ kind: "take" });
    });
    channel.onmessage = onMessage;
    const queued = new AbortController();
    if (playedHere()) {
      // This tab's game ran here before it was reloaded: a tab that was given the lock since,
      // and waits before it starts, gives it back.
      claiming = () => {
        claiming = null;
        if (release) return;
        queued.abort();
        wait(run, { steal: true }, false);
      };
      setTimeout(() => { claiming = null; }, kBackMillis);
      channel.postMessage({ kind: "back" });
    }
    // The lock if it is free; else the tab waits for it.
    let free = null;
    locks.request(kLock, { ifAvailable: true }, (lock) => {
      free = lock !== null;
      if (!free) return null;
      clearTimeout(asking);
      return holding(run, false);
    }).then(() => {
      if (!free) wait(run, { signal: queued.signal }, true);
    }, (error) => {
      if (free) {
        lost(run, error);
      } else {
        console.warn("lapo: the browser gives no lock for the one game: " + error);
        begin(run);
      }
    });
  };

  // The program asks at each of its waits; once the game has moved it waits for ever.
  game.hold = () => {
    if (!held) held = new Promise(() => {});
    return held;
  };

  return game;
})();
