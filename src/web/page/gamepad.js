// The page's gamepads through the browser's Gamepad API, as the window's through its toolkit
// (run before the program, inside its module, after the page's side of the game): the buttons
// of the standard mapping and the left stick across go to the game by the hosts' names for them
// (lapoFacts.padButtons), and the game's host gives the keys the player's bindings say, the
// digit chooser included, as the window's does. Looked at once a frame of the browser.
var lapoGamepad = (function () {
  "use strict";
  const kinds = lapoFacts.events;
  const reach = lapoFacts.padStickReach;
  // The standard mapping's buttons by their number; the triggers (6 and 7) give nothing.
  const kStandard = ["A", "B", "X", "Y", "LeftShoulder", "RightShoulder", null, null, "Back",
                     "Start", "LeftStick", "RightStick", "DpadUp", "DpadDown", "DpadLeft",
                     "DpadRight", "Guide"];
  // An analog button counts as pressed from half way down.
  const kPressedFrom = 0.5;
  const gamepad = { looks: 0 };
  const held = new Set();  // the buttons held on any gamepad, by the hosts' number
  let stick = reach;       // the left stick across, 0 full left to 2 * reach full right
  let connected = false;

  function padsNow() {
    let pads = [];
    try { pads = navigator.getGamepads ? [...navigator.getGamepads()] : []; } catch (error) {
      pads = [];  // not allowed here
    }
    return pads.filter((pad) => pad && pad.connected !== false);
  }

  // What all the gamepads hold together, and the stick pushed furthest of theirs.
  function stateOf(pads) {
    const pressed = new Set();
    let across = 0;
    for (const pad of pads) {
      pad.buttons.forEach((button, at) => {
        const name = kStandard[at];
        const down = typeof button === "object" ? button.pressed || button.value >= kPressedFrom
                                                : button >= kPressedFrom;
        if (name && down && name in lapoFacts.padButtons) pressed.add(lapoFacts.padButtons[name]);
      });
      const x = Number(pad.axes && pad.axes[0]) || 0;
      if (Math.abs(x) > Math.abs(across)) across = Math.max(-1, Math.min(1, x));
    }
    return { pressed, stick: Math.round(across * reach) + reach };
  }

  function look() {
    ++gamepad.looks;
    const pads = padsNow();
    if (pads.length === 0) {
      if (connected) {
        held.clear();
        stick = reach;
        lapoPage.pushEvent({ kind: kinds.padGone });
      }
      connected = false;
      return;
    }
    connected = true;
    const now = stateOf(pads);
    for (const button of [...held]) {
      if (now.pressed.has(button)) continue;
      held.delete(button);
      lapoPage.pushEvent({ kind: kinds.padReleased, character: button });
    }
    for (const button of now.pressed) {
      if (held.has(button)) continue;
      held.add(button);
      lapoPage.wakeAudio();  // a button is the player's gesture, as a key is
      lapoPage.pushEvent({ kind: kinds.padPressed, character: button });
    }
    if (now.stick !== stick) {
      stick = now.stick;
      lapoPage.pushEvent({ kind: kinds.padStick, character: stick });
    }
  }

  const frame = () => {
    look();
    requestAnimationFrame(frame);
  };
  if (lapoFacts.padButtons && kinds.padPressed) requestAnimationFrame(frame);
  return gamepad;
})();
