// The page's painter: a worker of the page's own that paints the game's screen, handed to it
// once by the page, so that the page's thread has nothing to do for a frame. It waits on the
// word the game's thread presents by, copies the changed rows into its own picture, puts them
// on the screen, says they are painted and wakes the game; its frames show each time it returns
// to its events.
"use strict";
let memory = null;
let shared = 0;
let context = null;
let shown = null;
let shownBytes = null;
let words = null;
let bytes = null;
const kPresented = 60;
const kPainted = 64;
const kPresent = 68;  // its picture, its size, its bands and how many numbers they hold

// The program's memory as it is now: the game's thread may have grown it.
function views() {
  if (!words || words.buffer.byteLength !== memory.buffer.byteLength) {
    words = new Int32Array(memory.buffer);
    bytes = new Uint8Array(memory.buffer);
  }
}

// Only what changed reaches the screen: four numbers for each run of changed rows (its first
// row, its rows, the first and the number of its changed columns), the picture as RGBA.
function paint(rgba, size, bands, count) {
  const width = shown.width;
  for (let at = bands >> 2; at < (bands >> 2) + count; at += 4) {
    const top = words[at];
    const rows = words[at + 1];
    const from = rgba + top * width * 4;
    shownBytes.set(bytes.subarray(from, Math.min(from + rows * width * 4, rgba + size)),
                   top * width * 4);
    context.putImageData(shown, 0, 0, words[at + 2], top, words[at + 3], rows);
  }
}

function awaitPresent() {
  views();
  const waiting = Atomics.waitAsync(words, (shared + kPresented) >> 2,
                                    Atomics.load(words, (shared + kPainted) >> 2));
  if (waiting.async) waiting.value.then(paintPresented);
  else paintPresented();
}

let first = true;
function paintPresented() {
  views();
  const presented = Atomics.load(words, (shared + kPresented) >> 2);
  const at = (shared + kPresent) >> 2;
  if (presented !== Atomics.load(words, (shared + kPainted) >> 2)) {
    paint(words[at] >>> 0, words[at + 1], words[at + 2] >>> 0, words[at + 3]);
    Atomics.store(words, (shared + kPainted) >> 2, presented);
    Atomics.notify(words, (shared + kPainted) >> 2);
    if (first) {
      first = false;
      postMessage({ firstFrame: performance.timeOrigin + performance.now() });
    }
  }
  awaitPresent();
}

onmessage = (message) => {
  const asked = message.data;
  if (asked.canvas) {
    context = asked.canvas.getContext("2d", { desynchronized: true });
    shown = new ImageData(asked.canvas.width, asked.canvas.height);
    shownBytes = new Uint8Array(shown.data.buffer);
  } else if (asked.memory) {
    memory = asked.memory;
    shared = asked.shared;
    awaitPresent();
  } else if (asked.picture) {
    // The screen as it shows, for whoever asks to see it.
    const rgba = context.getImageData(0, 0, shown.width, shown.height).data;
    postMessage({ picture: asked.picture, rgba }, [rgba.buffer]);
  }
};
