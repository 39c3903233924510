#!/usr/bin/env bash
# Static analysis of src/: clang-tidy (checks in .clang-tidy) and cppcheck, both on the
# compile commands of build/. Fails on any finding of either.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build
jobs=$(nproc)

# Configuring is enough: the analysers read the compile commands, not the objects.
cmake --preset default >/dev/null

# Only the game's own sources: not the tests, benchmarks, tools or generated font table.
analyse_dir="$build_dir/analyse"
mkdir -p "$analyse_dir"
python3 - "$build_dir/compile_commands.json" "$analyse_dir/compile_commands.json" "$PWD/src/" <<'EOF'
import json, sys
commands = json.load(open(sys.argv[1]))
json.dump([c for c in commands if c["file"].startswith(sys.argv[3])], open(sys.argv[2], "w"),
          indent=1)
EOF

status=0

echo "== clang-tidy"
tidy_log="$analyse_dir/clang-tidy.log"
if ! run-clang-tidy -quiet -extra-arg=-Wno-unknown-warning-option -p "$analyse_dir" -j "$jobs" "$PWD/src/" >"$tidy_log" 2>&1; then
  status=1
fi
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -E "^/.*: (warning|error):" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings"
  status=1
elif [ $status -ne 0 ]; then
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | tail -n 30
fi

echo "== cppcheck"
# Suppressed, and why:
#  useStlAlgorithm: a loop over a small table of the game reads as the steps it takes; an
#    algorithm with a lambda hides them.
#  shadowFunction: a local `cell` in the text layer's code names the cell at hand, next to the
#    accessor cell(); it shadows nothing in use.
#  missingIncludeSystem: cppcheck does not read the standard headers; the compiler does.
if ! cppcheck --project="$analyse_dir/compile_commands.json" --std=c++20 -j "$jobs" --quiet \
    --enable=warning,style,performance,portability --inline-suppr --error-exitcode=1 \
    --suppress=useStlAlgorithm --suppress=shadowFunction --suppress=missingIncludeSystem \
    --template='{file}:{line}: {severity}: {message} [{id}]' \
    --cppcheck-build-dir="$analyse_dir" 2>&1; then
  status=1
fi

if [ $status -eq 0 ]; then
  echo "no findings"
else
  echo "static analysis found faults" >&2
fi
exit $status
