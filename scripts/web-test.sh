#!/usr/bin/env bash
# The browser build and its tests, for CI: sets up what is missing, builds the native runner and
# the browser build, runs every golden script under Node against the native runner, then the
# page in Debian's Chromium, headless. About 2 minutes on a machine that has built once.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --web
if ! command -v npm >/dev/null; then
  bash scripts/setup.sh --web-npm
fi
bash scripts/web.sh --build-only
cmake --build build --target lapo lapo-board -j"$(nproc)"

bash tests/web/node_golden_test.sh build/lapo build-web/lapo.js tests/data/golden
LAPO_NODE_RUNNER="$PWD/build-web/lapo.js" node --test tests/web/node_runner_test.mjs

# playwright-core as pinned in the lockfile; it never downloads a browser, the tests use
# Debian's /usr/bin/chromium.
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --ignore-scripts --no-audit --no-fund)
export LAPO_NATIVE="$PWD/build/lapo" LAPO_PAGE_DIR="$PWD/build-web/page"
export LAPO_BOARD="$PWD/build/lapo-board"
# The page's pace against the wall clock is measured alone, on a machine that does nothing else;
# the other browsers run eight at a time, the longest first.
node --test --test-concurrency=1 tests/web/browser_test.mjs
node --test --test-concurrency=8 tests/web/record_crash_test.mjs tests/web/records_kept_test.mjs \
    tests/web/world_test.mjs tests/web/clip_test.mjs tests/web/ghost_link_test.mjs \
    tests/web/tabs_test.mjs tests/web/store_test.mjs tests/web/typing_test.mjs \
    tests/web/touch_test.mjs tests/web/offline_test.mjs tests/web/glyphs_test.mjs \
    tests/web/host_core_test.mjs tests/web/page_controls_test.mjs tests/web/page_fit_test.mjs \
    tests/web/keys_panel_test.mjs tests/web/page_bar_test.mjs tests/web/gamepad_test.mjs \
    tests/web/touch_reach_test.mjs tests/web/page_version_test.mjs tests/web/upload_test.mjs \
    tests/web/web_serve_test.mjs tests/web/page_facts_test.mjs tests/web/tab_reload_test.mjs
# Names typed under a load of its own (stress-ng on every core): alone, so that the load slows no
# other test.
node --test --test-concurrency=1 tests/web/typing_load_test.mjs
