# Runs every golden script headless with two programs and compares what each left behind:
# the exit status, stdout, stderr, the dump files and the records file, byte for byte.
# Sourced by the tests that hold another build of the game against the native one.
#   compare_golden_runs GOLDEN_DIR WORK_DIR OTHER_NAME SKIP_PNG -- NATIVE_COMMAND... -- OTHER_COMMAND...
# OTHER_NAME names the other build in messages ("the web build"); SKIP_PNG is "yes" when it
# writes no PNGs. Returns non-zero when any script differs.

golden_run() {  # OUT_DIR SCRIPT COMMAND...
  local out=$1 script=$2
  shift 2
  mkdir -p "$out"
  local status=0
  (cd "$out" && "$@" --headless --script "$script" --dump-dir . </dev/null >stdout.txt 2>stderr.txt) ||
    status=$?
  echo "$status" >"$out/status.txt"
}

compare_golden_runs() {
  local golden=$1 work=$2 other_name=$3 skip_png=$4
  shift 4
  [ "$1" = "--" ] && shift
  local native=() other=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    native+=("$1")
    shift
  done
  shift
  other=("$@")
  local native_filter=()
  [ "$skip_png" = "yes" ] && native_filter=(! -name '*.png')
  local failures=0 scripts=("$golden"/*.script) script name native_files other_files file count
  for script in "${scripts[@]}"; do
    name=$(basename "$script" .script)
    golden_run "$work/native/$name" "$script" "${native[@]}"
    golden_run "$work/other/$name" "$script" "${other[@]}"
    # A program that never got going (Wine, loaded, now and then starts none) wrote no dump at
    # all: it is run once more, and a second such run counts.
    if ls "$work/native/$name"/*.json >/dev/null 2>&1 &&
      ! ls "$work/other/$name"/*.json >/dev/null 2>&1; then
      echo "$name: $other_name wrote no dump (status $(cat "$work/other/$name/status.txt"):" \
        "$(head -c 200 "$work/other/$name/stderr.txt")); once more" >&2
      rm -rf "$work/other/$name"
      golden_run "$work/other/$name" "$script" "${other[@]}"
    fi
    native_files=$(cd "$work/native/$name" && find . -type f "${native_filter[@]}" | sort)
    other_files=$(cd "$work/other/$name" && find . -type f | sort)
    if [ "$native_files" != "$other_files" ]; then
      echo "$name: $other_name wrote other files:" >&2
      diff <(echo "$native_files") <(echo "$other_files") >&2 || true
      failures=$((failures + 1))
      continue
    fi
    count=0
    while read -r file; do
      count=$((count + 1))
      if ! cmp -s "$work/native/$name/$file" "$work/other/$name/$file"; then
        echo "$name: $file differs between the native program and $other_name" >&2
        failures=$((failures + 1))
      fi
    done <<<"$native_files"
    # A run that wrote nothing would compare equal: each golden script dumps at least one set.
    if ! ls "$work/native/$name"/*.json >/dev/null 2>&1; then
      echo "$name: the native run wrote no dump" >&2
      failures=$((failures + 1))
    fi
    echo "$name: $count files alike"
  done
  if [ "${#scripts[@]}" -lt 6 ]; then
    echo "only ${#scripts[@]} golden scripts found in $golden" >&2
    failures=$((failures + 1))
  fi
  [ "$failures" -eq 0 ]
}
