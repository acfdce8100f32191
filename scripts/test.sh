#!/usr/bin/env bash
# Set up, build and run everything CI checks:
#   1. the debug build and its whole suite (with the kill test of the runner and the
#      regression inputs of the fuzzers);
#   2. the release build, the one players run (warnings as errors there too), and the
#      whole suite again in it: timing and optimisation show other faults;
#   3. the sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer) and the whole
#      suite again under it (with line tables only, -g1: a report's stack still names every
#      file and line, and the build compiles a third quicker than with full debug data);
#   4. the fuzz targets (clang + libFuzzer, also sanitized), each for FUZZ_SECONDS seconds
#      (default 20) from its seed corpus, one a core at a time;
#   5. the web build (scripts/web.sh test): the suite under node, the WebAssembly runner's
#      dumps against the native runner's of step 1, and the page in headless Chromium.
# SKIP_RELEASE=1, SKIP_SANITIZE=1, SKIP_FUZZ=1 or SKIP_WEB=1 leave out steps 2, 3, 4 or 5
# (a quick local run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
start=$SECONDS
step() { echo "== $* ($((SECONDS - start)) s)"; }

step "debug build and suite"
# Warnings fail the build here, so none creep in.
cmake --preset debug -DSNACK_WERROR=ON >/dev/null
cmake --build --preset debug -j"$jobs"
ctest --test-dir build/debug --output-on-failure -j"$jobs"

if [ "${SKIP_RELEASE:-0}" != 1 ]; then
  step "release build and suite"
  cmake --preset release -DSNACK_WERROR=ON >/dev/null
  cmake --build --preset release -j"$jobs"
  ctest --test-dir build/release --output-on-failure -j"$jobs"
fi

if [ "${SKIP_SANITIZE:-0}" != 1 ]; then
  step "sanitizer build and suite"
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j"$jobs"
  ctest --preset sanitize -j"$jobs"
fi

if [ "${SKIP_FUZZ:-0}" != 1 ]; then
  step "fuzz targets build"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j"$jobs"
  seconds=${FUZZ_SECONDS:-20}
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$PWD/cmake/sanitizer-leaks.supp:print_suppressions=0"
  artifacts=build/fuzz/artifacts
  mkdir -p "$artifacts"
  mkdir -p build/fuzz/logs
  # One fuzzer a core: each runs its seconds on a core of its own, so two cores fuzz
  # twice as much in the same time.
  fuzz_one() {
    local fuzzer=$1 name kind scratch
    name=$(basename "$fuzzer")
    kind=${name#fuzz_}
    [ "$kind" = savefile ] && kind=save
    # New inputs go to a scratch folder; the kept corpus in the repository is only read.
    scratch=$(mktemp -d)
    if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts/$name-" -print_final_stats=1 "$scratch" "tests/fuzz/corpus/$kind" \
      2> "build/fuzz/logs/$name.log"; then
      echo "== $name failed:"; tail -50 "build/fuzz/logs/$name.log"; rm -rf "$scratch"; return 1
    fi
    echo "$name: $(grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "build/fuzz/logs/$name.log" | tail -1)"
    rm -rf "$scratch"
  }
  step "the fuzz targets, $seconds s each, $jobs at a time"
  running=()
  failed=0
  for fuzzer in build/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    if [ ${#running[@]} -ge "$jobs" ]; then
      wait "${running[0]}" || failed=1
      running=("${running[@]:1}")
    fi
    fuzz_one "$fuzzer" &
    running+=($!)
  done
  for pid in "${running[@]}"; do wait "$pid" || failed=1; done
  [ "$failed" = 0 ] || exit 1
fi
if [ "${SKIP_WEB:-0}" != 1 ]; then
  step "web build, its suite under node, its runner against the native one, the page in Chromium"
  NATIVE_SIM=build/debug/src/app/sim/snackyard-sim bash scripts/web.sh test
fi
step "all passed"
