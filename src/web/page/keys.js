// The page's key presses by name: KeyboardEvent.code and .key to the names of the game's key
// table (lapoFacts.keys, written by the build from the hosts' own table), as the window maps
// its scancodes. Run before the program, inside its module, after the facts.
var lapoKeys = (function () {
  "use strict";
  const names = lapoFacts.keys;
  // The number pad by its physical key, so that its digits count as digits without Num Lock.
  const pad = new Map([
    ["Numpad0", names.Pad0], ["Numpad1", names.Pad1], ["Numpad2", names.Pad2],
    ["Numpad3", names.Pad3], ["Numpad4", names.Pad4], ["Numpad5", names.Pad5],
    ["Numpad6", names.Pad6], ["Numpad7", names.Pad7], ["Numpad8", names.Pad8],
    ["Numpad9", names.Pad9], ["NumpadDecimal", names.PadPeriod],
    ["NumpadDivide", names.PadDivide], ["NumpadMultiply", names.PadMultiply],
    ["NumpadSubtract", names.PadMinus], ["NumpadAdd", names.PadPlus],
    ["NumpadEnter", names.PadEnter],
  ]);
  const named = new Map([
    ["Enter", names.Enter], ["Backspace", names.Backspace], ["Escape", names.Escape],
    ["Tab", names.Tab], ["ArrowRight", names.Right], ["ArrowLeft", names.Left],
    ["ArrowUp", names.Up], ["ArrowDown", names.Down], ["Home", names.Home],
    ["Insert", names.Insert], ["Delete", names.Delete], ["F1", names.Help],
    ["F2", names.Overlays], ["F11", names.Fullscreen], ["Pause", names.Pause],
  ]);

  function modifiers(event) {
    const capsLock = event.getModifierState && event.getModifierState("CapsLock");
    return (event.shiftKey ? lapoFacts.shiftHeld : 0) | (event.ctrlKey ? lapoFacts.ctrlHeld : 0) |
           (event.altKey ? lapoFacts.altHeld : 0) | (event.metaKey ? lapoFacts.metaHeld : 0) |
           (capsLock ? lapoFacts.capsLockOn : 0);
  }

  // A key press as the game's key table names it: { name, character, modifiers }, the character
  // (a code from 32 to 126) only with names.Character.
  function press(key, code, held) {
    const result = { name: names.Other, character: 0, modifiers: held };
    if (pad.has(code)) {
      result.name = pad.get(code);
    } else if (named.has(key)) {
      result.name = named.get(key);
    } else if (key.length === 1 && key >= " " && key <= "~") {
      result.name = names.Character;
      result.character = key.charCodeAt(0);
    }
    return result;
  }

  // Whether the key types through the text field while a line is typed.
  const typing = new Set([names.Character, ...pad.values()]);
  typing.delete(names.PadEnter);
  return { press, modifiers, typesText: (name) => typing.has(name) };
})();
