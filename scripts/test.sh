#!/usr/bin/env bash
# Builds and runs every test: the source format check, native unit tests, the same under ASan
# and UBSan, the fuzzers for a bounded time each, and the end-to-end tests of the Windows program
# under wine.
# Exits non-zero when anything fails; ends with each runner's own summary.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
fuzz_seconds="${TARVO_FUZZ_SECONDS:-10}"

bash "$root/scripts/setup.sh" || { echo "setup failed" >&2; exit 1; }

failed=0
summaries=()
note() { summaries+=("$1"); }

configure_build() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 \
    && cmake --build "$dir" >"$dir.build.log" 2>&1
}

run_ctest() {  # label, dir, extra ctest args...
  local label="$1" dir="$2"; shift 2
  local log="$dir.ctest.log"
  (cd "$dir" && ctest --output-on-failure --timeout 300 "$@") >"$log" 2>&1
  local rc=$?
  tail -n 40 "$log" | grep -E 'FAILED|Failed|\*\*\*' | head -n 20
  local line
  line=$(grep -E 'tests passed|No tests were found' "$log" | tail -n 1)
  note "$label: ${line:-ctest printed no summary (see $log)}"
  [ $rc -eq 0 ] || { failed=1; cat "$log" | tail -n 80; }
}

mkdir -p "$build"

echo "== source format"
if bash "$root/scripts/format.sh"; then
  note "format: every source formatted"
else
  failed=1; note "format: some sources are not formatted (bash scripts/format.sh --fix)"
fi

echo "== native unit tests"
if configure_build "$build/native" -DTARVO_BENCH=OFF; then
  run_ctest "unit tests" "$build/native" -j2
else
  failed=1; note "unit tests: build failed (see $build/native.build.log)"; tail -n 40 "$build/native.build.log"
fi

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# -O1, as the sanitizers advise: the reports keep their frames and the build is quicker.
if configure_build "$build/asan" -DTARVO_SANITIZE=ON -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"; then
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "unit tests (ASan+UBSan)" "$build/asan" -j2
else
  failed=1; note "sanitizer build failed (see $build/asan.build.log)"; tail -n 40 "$build/asan.build.log"
fi

echo "== fuzzers, ${fuzz_seconds} s each"
if CC=clang CXX=clang++ configure_build "$build/fuzz" -DTARVO_FUZZ=ON; then
  fuzz_ok=0; fuzz_bad=0
  for exe in "$build"/fuzz/fuzz/fuzz_*; do
    [ -x "$exe" ] || continue
    name=$(basename "$exe"); seed="$root/fuzz/corpus/${name#fuzz_}"
    work="$build/fuzz/work/${name#fuzz_}"; mkdir -p "$work"
    if "$exe" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
         -artifact_prefix="$build/fuzz/$name-" "$work" "$seed" >"$build/fuzz/$name.log" 2>&1; then
      fuzz_ok=$((fuzz_ok + 1)); echo "  $name: $(grep -E '^Done' "$build/fuzz/$name.log" | tail -n 1)"
    else
      fuzz_bad=$((fuzz_bad + 1)); failed=1; echo "  $name FAILED"; tail -n 40 "$build/fuzz/$name.log"
    fi
  done
  note "fuzzers: $fuzz_ok passed, $fuzz_bad failed"
else
  failed=1; note "fuzzers: build failed (see $build/fuzz.build.log)"; tail -n 40 "$build/fuzz.build.log"
fi

echo "== Windows build and end-to-end tests under wine"
if configure_build "$build/win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"; then
  export TARVO_WIN_BUILD="$build/win"
  # shellcheck source=wine-env.sh
  . "$root/scripts/wine-env.sh"
  tarvo_wine_prefix
  tarvo_start_xvfb 91
  # Each suite runs once: the tests wait for what they check, so a failure is a fault to find.
  # scripts/flaky.sh runs them many times over to catch one that fails only now and then.
  run_ctest "end-to-end tests (wine)" "$build/win"
  tarvo_stop_xvfb
  wineserver -k 2>/dev/null
  echo "== release archive"
  if TARVO_BUILD_DIR="$build" TARVO_PACKAGE_FROM="$build/win" bash "$root/scripts/check-package.sh"; then
    note "release archive: checked"
  else
    failed=1; note "release archive: FAILED"
  fi
else
  failed=1; note "Windows build failed (see $build/win.build.log)"; tail -n 60 "$build/win.build.log"
fi

echo
echo "== summary"
for s in "${summaries[@]}"; do echo "$s"; done
if [ $failed -ne 0 ]; then echo "SOME TESTS FAILED"; exit 1; fi
echo "all tests passed"
