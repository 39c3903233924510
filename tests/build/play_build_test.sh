#!/usr/bin/env bash
# Only playing needs none of the test tools: scripts/play.sh installs what building and playing
# need and nothing of the tests, checks or benchmarks, and the project configures without
# GoogleTest and Google Benchmark, leaving the tests and benchmarks out with a message.
set -euo pipefail
source_dir=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/lapo-play-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

grep -q -- "setup.sh --play" "$source_dir/scripts/play.sh" || fail "play.sh does not set up for playing only"
play=$(bash "$source_dir/scripts/setup.sh" --play --list)
all=$(bash "$source_dir/scripts/setup.sh" --list)
for tool in clang-tidy cppcheck xvfb libbenchmark-dev googletest libgtest-dev; do
  grep -qx -- "$tool" <<<"$play" && fail "setup.sh --play installs $tool"
  grep -qx -- "$tool" <<<"$all" || fail "setup.sh leaves out $tool, which the tests need"
done
for need in cmake libsdl2-dev xfonts-shinonome xfonts-unifont; do
  grep -qx -- "$need" <<<"$play" || fail "setup.sh --play leaves out $need"
done

cmake -S "$source_dir" -B "$work/build" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.txt" 2>&1 ||
  fail "the build does not configure without GoogleTest: $(cat "$work/configure.txt")"
grep -q "GoogleTest not found: the tests are left out" "$work/configure.txt" ||
  fail "no message that the tests are left out"
grep -q "Google Benchmark not found: the benchmarks are left out" "$work/configure.txt" ||
  fail "no message that the benchmarks are left out"
targets=$(cmake --build "$work/build" --target help)
grep -q "lapo$" <<<"$targets" || fail "the game is not among the targets"
grep -q "lapo_tests\|lapo_bench" <<<"$targets" && fail "tests or benchmarks are still built"
echo "PASS"
