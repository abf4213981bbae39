#!/usr/bin/env bash
# Usage: flaky.sh N
# Builds the Windows part as test.sh does and runs every end-to-end suite N times under wine,
# each suite once per run. Ends with, for each suite, how many runs failed and the first
# failure's message. Exits non-zero when any run of any suite failed: a check that fails only
# now and then is a fault to find, in the program or in the test.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
runs="${1:-}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N   (N runs of every end-to-end suite)" >&2
  exit 2
fi

bash "$root/scripts/setup.sh" >/dev/null || { echo "setup failed" >&2; exit 1; }

mkdir -p "$build"
dir="$build/win"
if ! { cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
         -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >"$dir.configure.log" 2>&1 &&
       cmake --build "$dir" >"$dir.build.log" 2>&1; }; then
  echo "Windows build failed (see $dir.build.log)"
  tail -n 40 "$dir.build.log"
  exit 1
fi

mapfile -t suites < <(cd "$dir" && ctest -N | sed -n 's/^ *Test *#[0-9]*: \(e2e\..*\)$/\1/p')
if [ "${#suites[@]}" -eq 0 ]; then
  echo "no end-to-end suites found in $dir"
  exit 1
fi

export TARVO_WIN_BUILD="$dir"
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_wine_prefix
tarvo_start_xvfb 91
trap 'tarvo_stop_xvfb; wineserver -k 2>/dev/null' EXIT

logs="$build/flaky"
rm -rf "$logs"
declare -A failures first
for ((run = 1; run <= runs; run++)); do
  mkdir -p "$logs/run-$run"
  start=$SECONDS
  bad=()
  for suite in "${suites[@]}"; do
    log="$logs/run-$run/$suite.log"
    # One suite per ctest call, so that each log holds one suite's output.
    if ! (cd "$dir" && ctest --output-on-failure --timeout 300 -R "^${suite//./\\.}\$") >"$log" 2>&1; then
      bad+=("$suite")
      failures[$suite]=$((${failures[$suite]:-0} + 1))
      if [ -z "${first[$suite]:-}" ]; then
        # The first failure GoogleTest reported, with two lines of its message; else how the
        # test ended (a timeout or a crash prints no failure line).
        msg=$(grep -m1 -A2 -E ': Failure$|^unknown file: ' "$log")
        [ -n "$msg" ] || msg=$(grep -m1 -E '\*\*\*|Failed|Exception|Timeout' "$log")
        first[$suite]="run $run: ${msg:-no message (see $log)}"
      fi
    fi
  done
  echo "run $run/$runs: ${#suites[@]} suites, ${#bad[@]} failed$([ ${#bad[@]} -gt 0 ] && printf ' (%s)' "${bad[*]}") in $((SECONDS - start)) s"
done

echo
echo "== suites that failed in any of the $runs runs (logs in $logs)"
failed=0
for suite in "${suites[@]}"; do
  n=${failures[$suite]:-0}
  [ "$n" -eq 0 ] && continue
  failed=1
  echo "$suite: $n of $runs runs failed"
  printf '%s\n' "${first[$suite]}" | sed 's/^/    /'
done
if [ $failed -ne 0 ]; then exit 1; fi
echo "none: every suite passed in every run"
