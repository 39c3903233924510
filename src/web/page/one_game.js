// One game a browser at a time, run inside the program's module: the tab whose game runs holds
// the Web Lock "lapo-game", and only that tab writes the store. Another tab says so and offers
// "Play here", which asks the running tab (BroadcastChannel "lapo") to stop its game where it
// waits, its writes stored, and to hand the lock over.
var lapoOneGame = (function () {
  "use strict";
  const kLock = "lapo-game";
  const kChannel = "lapo";
  const kAskAfterMillis = 500;  // a reloaded tab's lock may take a moment to be given back
  const game = {
    moved: false,   // the game was handed to another tab: the program stops at its next wait
    onMoved: null,  // told when the game has moved away
  };
  let release = null;
  let channel = null;
  let held = null;  // resolves the program's wait once it has stopped for good

  function elsewhere(shown) {
    const box = document.getElementById("elsewhere");
    if (box) box.style.display = shown ? "flex" : "none";
  }

  async function handOver() {
    if (game.moved || !release) return;
    game.moved = true;
    await lapoStore.settled();
    lapoStore.writable = false;
    if (game.onMoved) game.onMoved();
    const done = release;
    release = null;
    done();
  }

  // The game has ended in this tab: its writes stored, the lock goes to whoever waits for it.
  game.ended = async () => {
    if (!release) return;
    await lapoStore.settled();
    lapoStore.writable = false;
    const done = release;
    release = null;
    done();
  };

  // Starts `run` (which reads the store in and lets the program start) once this tab holds
  // the lock; a browser with no Web Locks runs at once, each write still merged.
  game.start = (run) => {
    if (!navigator.locks || !window.BroadcastChannel) {
      lapoStore.writable = true;
      run();
      return;
    }
    channel = new BroadcastChannel(kChannel);
    let granted = false;
    const asking = setTimeout(() => { if (!granted) elsewhere(true); }, kAskAfterMillis);
    document.getElementById("play-here").addEventListener("click", () => {
      channel.postMessage({ kind: "take" });
    });
    navigator.locks.request(kLock, () => {
      granted = true;
      clearTimeout(asking);
      elsewhere(false);
      lapoStore.writable = true;
      channel.onmessage = (event) => {
        if (event.data && event.data.kind === "take") handOver();
      };
      run();
      return new Promise((resolve) => { release = resolve; });
    }).catch((error) => console.warn("lapo: the game's lock failed: " + error));
  };

  // The program asks at each of its waits; once the game has moved it waits for ever.
  game.hold = () => {
    if (!held) held = new Promise(() => {});
    return held;
  };

  return game;
})();
