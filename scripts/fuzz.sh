#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/, runs each once over its seed
# corpus in fuzz/corpus/<target>/ (ctest -L fuzz), then fuzzes all of them at the same time, one
# process each, for a bounded time (LAPO_FUZZ_SECONDS, 60 by default), so that the whole run
# takes that long and not that long a target. Fails when any target crashes; the input that did
# it is kept in build-fuzz/artifacts/<target>/. Each target's coverage at the end (libFuzzer's
# "cov:") is printed. Names on the command line run only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${LAPO_FUZZ_SECONDS:-60}
build_dir="$PWD/build-fuzz"
targets=(number_format records_file name_entry text_layer script game window_settings ghost_file
  ghost_link ghost_check ghost_link_check)
if [ $# -gt 0 ]; then
  targets=("$@")
fi

cmake --preset fuzz >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzz_all

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

seed_tests=$(printf '^fuzz_%s_|' "${targets[@]}")
ctest --test-dir "$build_dir" -L fuzz -R "${seed_tests%|}" --output-on-failure

# Every target runs in a process of its own; whatever ends this script ends them too.
pids=()
stop_all() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
trap stop_all EXIT

echo "== ${#targets[@]} fuzz targets at once for ${seconds} s"
for target in "${targets[@]}"; do
  seeds="$PWD/fuzz/corpus/$target"
  # New inputs go to a working corpus in the build directory; the committed seeds stay as
  # they are.
  work="$build_dir/corpus/$target"
  artifacts="$build_dir/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$work" "$seeds" 2>"$build_dir/fuzz_$target.log" &
  pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$build_dir/fuzz_$target.log"
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$log"
    echo "fuzz_$target FAILED: see $log and $build_dir/artifacts/$target/" >&2
    failed+=("$target")
    continue
  fi
  runs=$(grep -oE '^stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' || true)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$' || true)
  printf 'fuzz_%-18s %10s runs  cov: %s\n' "$target" "${runs:-?}" "${cov:-?}"
done
trap - EXIT

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran ${seconds} s without a fault"
