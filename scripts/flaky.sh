#!/usr/bin/env bash
# Usage: flaky.sh N
# Builds the Windows part as test.sh does and runs the end-to-end suites N times under wine,
# exactly as the test command runs them (its workers, each with a display and a wine prefix of its
# own, several suites at once, the slowest first). Ends with, for each suite, how many runs
# failed and the first failure's message. Exits non-zero when any run of any suite failed: a
# check that fails only now and then is a fault to find, in the program or in the test.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_BUILD_DIR:-$root/build}"
workers="${TARVO_E2E_WORKERS:-3}"
runs="${1:-}"
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N   (N runs of every end-to-end suite)" >&2
  exit 2
fi

bash "$root/scripts/setup.sh" >/dev/null || { echo "setup failed" >&2; exit 1; }

mkdir -p "$build"
dir="$build/win"
export TARVO_WIN_BUILD="$dir"
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_build_win || exit 1

mapfile -t suites < <(cd "$dir" && ctest -N | sed -n 's/^ *Test *#[0-9]*: \(e2e\..*\)$/\1/p')
if [ "${#suites[@]}" -eq 0 ]; then
  echo "no end-to-end suites found in $dir"
  exit 1
fi

trap 'tarvo_stop_workers' EXIT

logs="$build/flaky"
rm -rf "$logs"
declare -A failures first
for ((run = 1; run <= runs; run++)); do
  mkdir -p "$logs"
  log="$logs/run-$run.log"
  start=$SECONDS
  # Fresh workers each run, as each run of the test command has.
  tarvo_start_workers "$workers" || exit 1
  tarvo_run_suites "$workers" >"$log" 2>&1
  tarvo_stop_workers
  bad=()
  for suite in "${suites[@]}"; do
    grep -qE "Test +#[0-9]+: ${suite//./\\.} \.+ *Passed" "$log" && continue
    bad+=("$suite")
    failures[$suite]=$((${failures[$suite]:-0} + 1))
    if [ -z "${first[$suite]:-}" ]; then
      # The first failure GoogleTest reported in this suite's output, with two lines of its
      # message; else how the suite ended (a timeout or a crash prints no failure line).
      out=$(awk -v s="$suite" '$0 ~ "Test +#[0-9]+: " s " " {p=1; next} p && /Test +#[0-9]+: / {p=0} p' "$log")
      msg=$(grep -m1 -A2 -E ': Failure$|^unknown file: ' <<<"$out")
      [ -n "$msg" ] || msg=$(grep -m1 -E "${suite//./\\.} .*(Failed|Timeout|Exception|Not Run)" "$log")
      first[$suite]="run $run: ${msg:-no message (see $log)}"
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
