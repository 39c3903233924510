// The page's Keys panel under the screen: the controls a player binds (lapoFacts.controls, the
// game's controls table), each with the key that gives it. A click on one waits for the key it
// is to have, which the game checks (Module._lapo_bind_keys): one that cannot be is refused
// with its reason, one that can counts at once. The browser keeps the bindings, as the page's
// other choices. Run inside the module, after the page's side of the game.
var lapoKeysPanel = (function () {
  "use strict";
  const kRemembered = "lapo-keys";
  const bindable = lapoFacts.controls.filter((control) => control.name !== "");
  const keyNames = new Map(Object.entries(lapoFacts.keys).map(([name, value]) => [value, name]));
  const panel = { waiting: null };

  function remembered() {
    try { return localStorage.getItem(kRemembered) || ""; } catch (error) { return ""; }
  }
  let lines = remembered();

  const box = document.createElement("details");
  box.id = "keys";
  box.innerHTML = '<summary id="keys-toggle">Keys</summary><div id="keys-panel" hidden>' +
                  '<ul id="keys-list"></ul><button id="keys-own" type="button">The game\'s ' +
                  'own keys</button> <span id="keys-told"></span></div>';
  document.getElementById("bar").insertBefore(box, document.getElementById("rival"));
  const list = box.querySelector("#keys-list");
  const told = box.querySelector("#keys-told");

  // The key each control has now: the one its line binds, or the game's own.
  function keyOf(control) {
    for (const line of lines.split("\n")) {
      const equals = line.indexOf("=");
      if (equals > 0 && line.slice(0, equals).trim() === "key." + control.name) {
        return line.slice(equals + 1).trim();
      }
    }
    return control.keys;
  }
  function withKey(control, key) {
    const others = lines.split("\n").filter((line) => {
      const equals = line.indexOf("=");
      return line.trim() !== "" && line.slice(0, equals).trim() !== "key." + control.name;
    });
    return others.concat(["key." + control.name + "=" + key]).join("\n") + "\n";
  }

  function show() {
    list.replaceChildren(...bindable.map((control) => {
      const item = document.createElement("li");
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.control = control.name;
      button.textContent = control.label + ": " +
                           (panel.waiting === control ? "press a key" : keyOf(control));
      button.addEventListener("click", () => {
        panel.waiting = control;
        told.textContent = "Press the key for " + control.label + " (Escape keeps it).";
        show();
      });
      item.appendChild(button);
      return item;
    }));
  }

  // What the game says of the bindings: "" when it takes them.
  function ask(text) {
    if (typeof _lapo_bind_keys !== "function") return "the game has not started yet";
    const size = lengthBytesUTF8(text) + 1;
    const at = _malloc(size);
    stringToUTF8(text, at, size);
    try { return UTF8ToString(_lapo_bind_keys(at)); } finally { _free(at); }
  }
  function take(text, done) {
    const why = ask(text);
    if (why) {
      told.textContent = "Refused: " + why;
      return;
    }
    lines = text;
    try { localStorage.setItem(kRemembered, lines); } catch (error) { /* kept for this visit */ }
    told.textContent = done;
  }

  // A key press as bindings name it: its character (Space for the space bar), or its name in
  // the key table.
  function nameOf(event) {
    const press = lapoKeys.press(event.key, event.code, 0);
    if (press.name !== lapoFacts.keys.Character) return keyNames.get(press.name);
    if (press.character === 32) return "Space";
    return String.fromCharCode(press.character).toLowerCase();  // either case is one key
  }

  // The key awaited goes to the panel before the page hands it to the game.
  window.addEventListener("keydown", (event) => {
    if (!panel.waiting) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.repeat) return;
    const control = panel.waiting;
    panel.waiting = null;
    if (event.key === "Escape") {
      told.textContent = control.label + " keeps its key.";
    } else {
      const key = nameOf(event);
      take(withKey(control, key), control.label + ": " + key + " now.");
    }
    show();
  }, true);
  box.querySelector("#keys-own").addEventListener("click", () => {
    panel.waiting = null;
    take("", "The game's own keys.");
    show();
  });
  // The panel's body is out of the page's layout while the panel is closed, so the bar measures
  // and wraps only its "Keys" label.
  box.addEventListener("toggle", () => {
    box.querySelector("#keys-panel").hidden = !box.open;
    if (!box.open) panel.waiting = null;
    show();
  });
  show();

  // What the game takes as it starts; kept bindings it refuses are told, and forgotten.
  panel.remembered = () => lines;
  panel.refused = (why) => {
    told.textContent = "The kept keys are not used (" + why + "); the game's own are.";
    lines = "";
    try { localStorage.removeItem(kRemembered); } catch (error) { /* */ }
    show();
  };
  return panel;
})();
