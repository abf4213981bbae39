#!/usr/bin/env bash
# Builds and runs every test: the source format check, the layer check, the unit tests under ASan
# and UBSan, the fuzzers for a bounded time each, the end-to-end tests of the Windows program
# under wine, and the release archive. Exits non-zero when anything fails; ends with each phase's
# time and each runner's own summary.
#
# Each thing is built once: one native build (clang, ASan and UBSan) holds the unit tests and the
# fuzzers, and one Windows build (Release) holds the program that ships, its stand-ins and the
# end-to-end tests. The compiler cache keeps the objects of earlier runs. The end-to-end suites
# run on TARVO_E2E_WORKERS workers at once (default 3), each with a display and a wine prefix of
# its own.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
fuzz_seconds="${TARVO_FUZZ_SECONDS:-10}"
workers="${TARVO_E2E_WORKERS:-3}"
jobs="${TARVO_JOBS:-$(nproc)}"

failed=0
summaries=()
phases=()
note() { summaries+=("$1"); }
started=$SECONDS
phase_start=$SECONDS
phase() {  # announces a phase and times the one before
  if [ -n "${phase_name:-}" ]; then
    phases+=("$(printf '  %-34s %4d s' "$phase_name" $((SECONDS - phase_start)))")
  fi
  phase_name="$1"
  phase_start=$SECONDS
  [ -n "$1" ] && echo "== $1"
}

phase "setup"
bash "$root/scripts/setup.sh" || { echo "setup failed" >&2; exit 1; }

export TARVO_WIN_BUILD="$build/win"
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
mkdir -p "$build"

phase "source format"
if bash "$root/scripts/format.sh"; then
  note "format: every source formatted"
else
  failed=1; note "format: some sources are not formatted (bash scripts/format.sh --fix)"
fi

phase "layers"
layers_out=$(python3 "$root/scripts/layers.py" 2>&1)
layers_rc=$?
layers_test=$(python3 "$root/scripts/layers.py" --self-test 2>&1)
layers_test_rc=$?
if [ $layers_rc -eq 0 ] && [ $layers_test_rc -eq 0 ]; then
  note "$layers_out"
else
  failed=1
  [ $layers_rc -eq 0 ] || echo "$layers_out"
  [ $layers_test_rc -eq 0 ] || echo "$layers_test"
  note "layers: FAILED (python3 scripts/layers.py)"
fi

phase "Windows build"
win_ok=0
if TARVO_JOBS="$jobs" tarvo_build_win; then
  win_ok=1
else
  failed=1; note "Windows build failed (see $build/win.build.log)"
fi

# The end-to-end suites start now, and the native build and its tests run meanwhile at a lower
# priority: the suites spend most of their time waiting for windows and messages.
e2e_pid=""
if [ $win_ok = 1 ]; then
  phase "end-to-end workers"
  if tarvo_start_workers "$workers"; then
    (tarvo_run_suites "$workers" >"$build/win.ctest.log" 2>&1) &
    e2e_pid=$!
  else
    failed=1; note "end-to-end tests: the workers did not start"
  fi
fi
e2e_started=$SECONDS

phase "native build (ASan, UBSan, fuzzers)"
native="$build/check"
native_ok=0
# shellcheck disable=SC2046
if CC=clang CXX=clang++ nice cmake -S "$root" -B "$native" -G Ninja \
     -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" \
     -DTARVO_SANITIZE=ON -DTARVO_FUZZ=ON -DTARVO_BENCH=OFF $(tarvo_cache_args) \
     >"$native.configure.log" 2>&1 &&
   nice cmake --build "$native" -j "$jobs" >"$native.build.log" 2>&1; then
  native_ok=1
else
  failed=1; note "native build failed (see $native.build.log)"; tail -n 40 "$native.build.log"
fi

if [ $native_ok = 1 ]; then
  phase "unit tests (ASan, UBSan)"
  log="$native.ctest.log"
  (cd "$native" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
     nice ctest --output-on-failure --timeout 300 -j "$jobs") >"$log" 2>&1
  rc=$?
  line=$(grep -E 'tests passed|No tests were found' "$log" | tail -n 1)
  note "unit tests (ASan+UBSan): ${line:-ctest printed no summary (see $log)}"
  [ $rc -eq 0 ] || { failed=1; tail -n 80 "$log"; }

  phase "fuzzers, ${fuzz_seconds} s each"
  fuzz_one() {  # exe: runs one fuzzer over its seeds; its log says how it went
    local exe="$1" name seed work
    name=$(basename "$exe"); seed="$root/fuzz/corpus/${name#fuzz_}"
    work="$native/fuzz/work/${name#fuzz_}"; mkdir -p "$work"
    nice "$exe" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$native/fuzz/$name-" "$work" "$seed" >"$native/fuzz/$name.log" 2>&1
    echo $? >"$native/fuzz/$name.rc"
  }
  fuzzers=()
  for exe in "$native"/fuzz/fuzz_*; do [ -x "$exe" ] && fuzzers+=("$exe"); done
  # Two at a time: each keeps one core busy for its whole time.
  for ((i = 0; i < ${#fuzzers[@]}; i += 2)); do
    pair=()
    fuzz_one "${fuzzers[$i]}" &
    pair+=($!)
    if [ $((i + 1)) -lt ${#fuzzers[@]} ]; then
      fuzz_one "${fuzzers[$((i + 1))]}" &
      pair+=($!)
    fi
    # Only these two: the end-to-end suites and their displays run in the background too.
    wait "${pair[@]}"
  done
  fuzz_ok=0; fuzz_bad=0
  for exe in "${fuzzers[@]}"; do
    name=$(basename "$exe")
    if [ "$(cat "$native/fuzz/$name.rc" 2>/dev/null)" = 0 ]; then
      fuzz_ok=$((fuzz_ok + 1)); echo "  $name: $(grep -E '^Done' "$native/fuzz/$name.log" | tail -n 1)"
    else
      fuzz_bad=$((fuzz_bad + 1)); failed=1; echo "  $name FAILED"; tail -n 40 "$native/fuzz/$name.log"
    fi
  done
  [ ${#fuzzers[@]} -gt 0 ] || { failed=1; echo "  no fuzzer was built"; }
  note "fuzzers: $fuzz_ok passed, $fuzz_bad failed"
fi

if [ -n "$e2e_pid" ]; then
  phase "end-to-end tests (waiting for them)"
  wait "$e2e_pid"
  rc=$?
  log="$build/win.ctest.log"
  phases+=("$(printf '  %-34s %4d s' "(end-to-end suites, all told)" $((SECONDS - e2e_started)))")
  tail -n 60 "$log" | grep -E 'Failed|\*\*\*|Timeout' | head -n 20
  line=$(grep -E 'tests passed|No tests were found' "$log" | tail -n 1)
  note "end-to-end tests (wine, $workers workers): ${line:-ctest printed no summary (see $log)}"
  [ $rc -eq 0 ] || { failed=1; tail -n 120 "$log"; }
  tarvo_stop_workers

  phase "release archive"
  if TARVO_BUILD_DIR="$build" TARVO_PACKAGE_FROM="$build/win" bash "$root/scripts/check-package.sh"; then
    note "release archive: checked ($(stat -c %s "$build/win/win/Tarvo95.exe") bytes of Tarvo95.exe)"
  else
    failed=1; note "release archive: FAILED"
  fi
fi
phase ""

echo
echo "== time of each phase"
for p in "${phases[@]}"; do echo "$p"; done
printf '  %-34s %4d s\n' "all" $((SECONDS - started))
echo
echo "== summary"
for s in "${summaries[@]}"; do echo "$s"; done
if [ $failed -ne 0 ]; then echo "SOME TESTS FAILED"; exit 1; fi
echo "all tests passed"
