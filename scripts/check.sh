#!/usr/bin/env bash
# The inner loop: one unit test filter, or one end-to-end suite, built and run by itself.
#
#   bash scripts/check.sh unit [FILTER]    the unit tests whose names match the GoogleTest FILTER
#                                          (all of them without one), built natively in build/native
#   bash scripts/check.sh e2e SUITE[.TEST] one end-to-end suite (or the tests of it that match),
#                                          built for Windows in build/win and run under wine on a
#                                          worker of its own (a display and a wine prefix)
#   bash scripts/check.sh layers           the layer check alone (scripts/layers.py)
#
# Only what the run needs is built: the unit test program; or the program, its test build, the
# stand-ins and the end-to-end test program. Nothing is installed: scripts/setup.sh (run by the
# test command) installs the packages once. TARVO_JOBS sets the build's jobs (default 2).
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TARVO_JOBS:-2}"

usage() {
  sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

cache_args=()
command -v ccache >/dev/null 2>&1 &&
  cache_args=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

run_unit() {
  local filter="${1:-*}" native="$root/build/native"
  # The same objects across clones in other folders: the compiler cache hashes paths below the
  # project relative to it.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  if [ ! -f "$native/build.ninja" ]; then
    cmake -S "$root" -B "$native" -G Ninja -DTARVO_BENCH=OFF "${cache_args[@]}" >/dev/null ||
      { echo "check: configuring $native failed" >&2; return 1; }
  fi
  if ! cmake --build "$native" --target tarvo_unit_tests -j "$jobs" >"$native.check.log" 2>&1; then
    tail -n 40 "$native.check.log" >&2
    echo "check: the unit tests did not build (see $native.check.log)" >&2
    return 1
  fi
  TARVO_TEST_DATA="$root/tests/data" "$native/tests/unit/tarvo_unit_tests" \
    --gtest_filter="$filter" --gtest_brief=1
}

run_e2e() {
  local what="$1" suite="${1%%.*}"
  export TARVO_WIN_BUILD="$root/build/win"
  # shellcheck source=wine-env.sh
  . "$root/scripts/wine-env.sh"
  TARVO_JOBS="$jobs" tarvo_build_win Tarvo95 Tarvo95-faults vedevuvu-peer quillon-peer \
    tarvo_e2e_tests || return 1
  local listed
  listed=$(cd "$TARVO_WIN_BUILD" && ctest -N -R "^e2e\.${suite}\$")
  if ! grep -q "e2e\.${suite}\$" <<<"$listed"; then
    echo "check: no end-to-end suite $suite (tests/e2e/*_test.cpp)" >&2
    return 1
  fi
  trap tarvo_stop_workers EXIT
  tarvo_start_workers 1 || return 1
  if [ "$what" = "$suite" ]; then
    tarvo_run_suites 1 -R "^e2e\.${suite}\$"
    return
  fi
  # Some tests of the suite: the suite's own command, as ctest would run it on worker 1, with the
  # filter narrowed.
  local command
  command=$(cd "$TARVO_WIN_BUILD" && ctest -N -V -R "^e2e\.${suite}\$" |
    sed -n 's/^[0-9]*: Test command: //p' | head -n 1)
  [ -n "$command" ] || { echo "check: ctest gave no command for e2e.$suite" >&2; return 1; }
  local args
  # ctest prints the words quoted as a shell would read them.
  eval "args=($command)"
  for i in "${!args[@]}"; do
    case "${args[$i]}" in --gtest_filter=*) args[$i]="--gtest_filter=$what" ;; esac
  done
  CTEST_RESOURCE_GROUP_COUNT=1 CTEST_RESOURCE_GROUP_0_WORKERS="id:1,slots:1" \
    TARVO_E2E_WORKERS="$TARVO_WIN_BUILD/e2e-workers" "${args[@]}"
}

case "${1:-}" in
  unit) shift; [ $# -le 1 ] || usage; run_unit "$@" ;;
  e2e) shift; [ $# -eq 1 ] || usage; run_e2e "$1" ;;
  layers) python3 "$root/scripts/layers.py" ;;
  *) usage ;;
esac
