#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/ and runs each one for a
# bounded time (LAPO_FUZZ_SECONDS, 60 by default), starting from its seed corpus in
# fuzz/corpus/<target>/. Fails on the first target that crashes; the input that did it is kept
# in build-fuzz/artifacts/<target>/. Names on the command line run only those targets.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${LAPO_FUZZ_SECONDS:-60}
build_dir="$PWD/build-fuzz"
targets=(number_format records_file name_entry text_layer script game window_settings ghost_file ghost_link)
if [ $# -gt 0 ]; then
  targets=("$@")
fi

cmake --preset fuzz >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target fuzz_all

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for target in "${targets[@]}"; do
  seeds="$PWD/fuzz/corpus/$target"
  # New inputs go to a working corpus in the build directory; the committed seeds stay as
  # they are.
  work="$build_dir/corpus/$target"
  artifacts="$build_dir/artifacts/$target/"
  mkdir -p "$work" "$artifacts"
  echo "== fuzz_$target for ${seconds} s"
  if ! "$build_dir/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts" \
      "$work" "$seeds" 2>"$build_dir/fuzz_$target.log"; then
    tail -n 40 "$build_dir/fuzz_$target.log"
    echo "fuzz_$target FAILED: see $build_dir/fuzz_$target.log and $artifacts" >&2
    failed+=("$target")
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build_dir/fuzz_$target.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all fuzz targets ran ${seconds} s without a fault"
