// The page's key presses against the table of key cases that the window's are checked against
// (tests/data/keys/key_cases.tsv): the page names each key as the window does. Runs the page's
// own key script under Node, with the facts the build wrote for it.
//   node --test page_keys_test.mjs   (LAPO_PAGE_FACTS: the native build's page_facts.js)
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { test } from "node:test";
import vm from "node:vm";

const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const factsFile = process.env.LAPO_PAGE_FACTS ||
                  path.join(sourceRoot, "build/generated/page_facts.js");

function pageKeys() {
  const context = vm.createContext({});
  for (const file of [factsFile, path.join(sourceRoot, "src/web/page/keys.js")]) {
    vm.runInContext(fs.readFileSync(file, "utf8"), context, { filename: file });
  }
  return vm.runInContext("({ facts: lapoFacts, keys: lapoKeys })", context);
}

// "\xNN" as the character NN; "-" as nothing.
function field(text) {
  if (text === "-") return null;
  return text.replace(/\\x([0-9a-fA-F]{2})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
}

function held(text, facts) {
  const bits = { shift: facts.shiftHeld, lshift: facts.shiftHeld, rshift: facts.shiftHeld,
                 lctrl: facts.ctrlHeld, lalt: facts.altHeld, ralt: facts.altHeld,
                 lgui: facts.metaHeld };
  // Caps Lock and Num Lock are in the browser's key already.
  return text === "-" ? 0 : text.split(",").reduce((all, name) => all | (bits[name] || 0), 0);
}

test("the page names every key of the table as the window does", () => {
  const { facts, keys } = pageKeys();
  const nameOf = new Map(Object.entries(facts.keys).map(([name, value]) => [value, name]));
  const lines = fs.readFileSync(path.join(sourceRoot, "tests/data/keys/key_cases.tsv"), "utf8")
                  .split("\n").filter((line) => line !== "" && !line.startsWith("#"));
  let checked = 0;
  for (const line of lines) {
    const f = line.split("\t");
    assert.equal(f.length, 10, line);
    if (f[2] === "-") continue;  // a key the window has and the page has not
    const press = keys.press(field(f[2]), f[3], held(f[4], facts));
    assert.equal(nameOf.get(press.name), f[5], line);
    const character = field(f[6]);
    assert.equal(press.character, character === null ? 0 : character.charCodeAt(0), line);
    ++checked;
  }
  assert.ok(checked > 40, `only ${checked} cases`);
});
