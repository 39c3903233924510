// The headless runner for Node as a player starts it, with no flag of Node's own: its help, a
// golden script's run, and the window's options it does not have.
//   LAPO_NODE_RUNNER=build-web/lapo.js node --test node_runner_test.mjs
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";

const sourceRoot = path.resolve(path.dirname(new URL(import.meta.url).pathname), "../..");
const runner = path.resolve(process.env.LAPO_NODE_RUNNER ||
                            path.join(sourceRoot, "build-web/lapo.js"));
const run = (args, cwd) =>
  spawnSync(process.execPath, [runner, ...args], { cwd, encoding: "utf8", timeout: 120000 });

test("--help lists the options this build has, and no other", () => {
  const help = run(["--help"]);
  assert.equal(help.status, 0, help.stderr);
  assert.equal(help.stderr, "");
  assert.match(help.stdout, /^Usage: lapo --headless --script FILE/);
  for (const option of ["--headless", "--script FILE", "--dump-dir DIR", "--realtime", "--ghost",
                        "--records-dir DIR", "--user-records", "--help", "--version"]) {
    assert.ok(help.stdout.includes(option), `${option} is missing from --help`);
  }
  for (const option of ["--scale", "--fullscreen", "--aspect", "--no-aspect", "--record ",
                        "--replay", "--verbose", "F11", "PNG"]) {
    assert.ok(!help.stdout.includes(option), `--help offers ${option}`);
  }
});

test("a script runs with node and nothing else", () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "lapo-node-"));
  try {
    fs.writeFileSync(path.join(work, "input.script"), "dump:select\nkey:q\n");
    const played = run(["--headless", "--script", "input.script", "--dump-dir", "."], work);
    assert.equal(played.status, 0, played.stderr.slice(0, 2000));
    assert.ok(!played.stderr.includes("var Module"), "the program's text was printed");
    const json = JSON.parse(fs.readFileSync(path.join(work, "select.json"), "utf8"));
    assert.equal(json.state.slotNo, 10, "the select screen's state");
    assert.ok(fs.statSync(path.join(work, "end.json")).size > 0, "the run's end was not dumped");
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test("the window's options are refused with a reason", () => {
  const cases = [
    [["--headless", "--script", "x.script", "--scale", "2"], /--scale is for the window/, 2],
    [["--headless", "--script", "x.script", "--replay", "y"], /are for the window/, 2],
    [[], /this build has no window/, 1],
  ];
  for (const [args, reason, status] of cases) {
    const refused = run(args, os.tmpdir());
    assert.equal(refused.status, status, args.join(" "));
    assert.match(refused.stderr, reason);
  }
});
