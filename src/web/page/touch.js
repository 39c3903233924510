// The touch controls for phones and tablets: the keys the game needs as buttons beside the
// screen, in the groups the game's controls table gives them (lapoFacts.controls), each sending
// the game's key whatever the keyboard is bound to, and repeating while held as a held key does;
// the name field shown where the phone's keyboard can be called up; a buzz with the crash's
// beep. Shown on a touch screen, or on any page with ?touch or the "Touch keys" box.
var lapoTouch = (function () {
  "use strict";
  const page = lapoPage;
  const typing = document.getElementById("typing");
  // A held key's first repeat and the repeats after it, as the window's gamepad repeats.
  const kRepeatDelayMillis = lapoFacts.keyRepeatDelayMillis;
  const kRepeatMillis = lapoFacts.keyRepeatMillis;
  const kCrashBuzzMillis = 60;
  const kRemembered = "lapo-touch-keys";
  // The keys of a group, each once, in the table's order.
  const keysOf = (group) => [...new Set(lapoFacts.controls.filter((c) => c.touch === group)
                                                          .flatMap((c) => [...c.keys]))];
  const codeOf = (key) => (key >= "0" && key <= "9" ? "Digit" : "Key") + key.toUpperCase();
  const arrows = { left: (key) => "\u25C0 " + key, right: (key) => key + " \u25B6" };
  const wordOf = (key) => lapoFacts.controls.find((c) => c.keys === key && c.word).word;
  // [the key sent, KeyboardEvent.code, the label]
  const kSteering = keysOf("steering").map((key) => [key, codeOf(key), arrows[wordOf(key)](key)]);
  const kGears = keysOf("gears").map((key) => [key, codeOf(key), key]);
  // The quit gives up a race and ends the game on a menu: a small button in the bar, away from
  // the gears, that sends its key only once it has been held this long, so a stray tap does
  // nothing.
  const kQuitHoldMillis = 600;
  const kQuitKey = keysOf("quit")[0];
  // The digits of the menus, then the name entry's own keys.
  const kPad = keysOf("digits").map((digit) => [digit, codeOf(digit), digit])
                   .concat([["Backspace", "Backspace", "\u232B"], ["Enter", "Enter", "\u23CE"]]);
  const touch = {
    shown: false,
    // How a held control waits for its next repeat; the tests may stand in their own clock.
    schedule: (callback, millis) => window.setTimeout(callback, millis),
    cancel: (handle) => window.clearTimeout(handle),
  };

  // A held control repeats its key; one with `holdMillis` sends it once, only when held so long.
  function holdable(button, key, code, holdMillis = 0) {
    let pending = null;
    let pointer = null;
    const release = () => {
      if (pending !== null) touch.cancel(pending);
      pending = null;
      pointer = null;
      button.classList.remove("held");
    };
    const repeat = (millis) => {
      pending = touch.schedule(() => {
        page.pressKey(key, code);
        repeat(kRepeatMillis);
      }, millis);
    };
    button.addEventListener("pointerdown", (event) => {
      event.preventDefault();  // no focus taken from the name field, no text selected
      if (pointer !== null) return;
      pointer = event.pointerId;
      try { button.setPointerCapture(event.pointerId); } catch (error) { /* synthetic */ }
      button.classList.add("held");
      if (holdMillis > 0) {
        pending = touch.schedule(() => {
          pending = null;
          page.pressKey(key, code);
        }, holdMillis);
        return;
      }
      page.pressKey(key, code);
      repeat(kRepeatDelayMillis);
    });
    for (const name of ["pointerup", "pointercancel", "lostpointercapture"]) {
      button.addEventListener(name, (event) => { if (event.pointerId === pointer) release(); });
    }
    button.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  function quitButton() {
    const button = document.createElement("button");
    button.type = "button";
    button.id = "touch-quit";
    button.dataset.key = kQuitKey;
    button.textContent = "hold " + kQuitKey;
    button.setAttribute("aria-label", kQuitKey + " (hold to quit)");
    holdable(button, kQuitKey, codeOf(kQuitKey), kQuitHoldMillis);
    return button;
  }

  function group(id, keys) {
    const box = document.createElement("div");
    box.id = id;
    box.className = "touch-group";
    for (const [key, code, label] of keys) {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.key = key;
      button.textContent = label;
      button.setAttribute("aria-label", key);
      holdable(button, key, code);
      box.appendChild(button);
    }
    document.body.appendChild(box);
  }

  function show(shown) {
    touch.shown = shown;
    document.body.classList.toggle("touch", shown);
    box.checked = shown;
    window.dispatchEvent(new Event("resize"));  // the screen fits the room the controls leave
  }

  // The name entry shows its field among the controls: a tap on it calls up the phone's
  // keyboard, which a page may not do by itself.
  page.textTaken = (taking) => document.body.classList.toggle("naming", taking);
  typing.setAttribute("enterkeyhint", "done");
  typing.setAttribute("placeholder", "Name");
  // A phone's keyboard may send Enter and Backspace as edits of the field rather than as keys.
  typing.addEventListener("beforeinput", (event) => {
    if (event.isComposing) return;
    const key = { insertLineBreak: "Enter", insertParagraph: "Enter",
                  deleteContentBackward: "Backspace" }[event.inputType];
    if (!key) return;
    event.preventDefault();
    page.pressKey(key, key);
  });

  // The crash's beep also buzzes a phone, where the browser lets a page do so.
  const beep = page.beep;
  page.beep = () => {
    beep();
    try {
      if (navigator.vibrate) navigator.vibrate(kCrashBuzzMillis);
    } catch (error) { /* not allowed here */ }
  };

  // No scrolling, zooming or long-press menus over the game.
  for (const name of ["touchmove", "gesturestart", "dblclick"]) {
    document.addEventListener(name, (event) => {
      if (event.target !== typing) event.preventDefault();
    }, { passive: false });
  }

  group("touch-steering", kSteering);
  group("touch-gears", kGears);
  group("touch-pad", kPad);
  const label = document.createElement("label");
  const box = document.createElement("input");
  box.type = "checkbox";
  box.id = "touch-keys";
  label.append(box, " Touch keys");
  document.getElementById("bar").insertBefore(label, document.getElementById("download"));
  document.getElementById("bar").prepend(quitButton());
  box.addEventListener("change", () => {
    try { localStorage.setItem(kRemembered, box.checked ? "1" : "0"); } catch (error) { /* */ }
    show(box.checked);
  });

  // The bar under the screen takes the height its buttons need on a narrow screen; the screen
  // is fitted again whenever its stage changes size.
  const bar = document.getElementById("bar");
  new ResizeObserver(() => {
    document.body.style.setProperty("--bar", bar.offsetHeight + "px");
  }).observe(bar);
  new ResizeObserver(() => window.dispatchEvent(new Event("resize")))
      .observe(document.getElementById("stage"));

  let remembered = null;
  try { remembered = localStorage.getItem(kRemembered); } catch (error) { remembered = null; }
  const asked = new URLSearchParams(location.search).has("touch");
  const touchScreen = navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches;
  show(asked || (remembered === null ? touchScreen : remembered === "1"));
  return touch;
})();
