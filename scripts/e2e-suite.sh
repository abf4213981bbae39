#!/usr/bin/env bash
# Runs one end-to-end suite under wine, as ctest calls it: the test program and its arguments.
# When ctest has given the suite a worker (tarvo_start_workers in scripts/wine-env.sh), the suite
# runs on that worker's display and wine prefix and in a working folder of its own; run without
# one (a plain ctest, one suite at a time) it takes the display and prefix of the environment.
set -uo pipefail
worker=""
if [ "${CTEST_RESOURCE_GROUP_COUNT:-0}" -ge 1 ]; then
  worker=$(sed -n 's/^id:\([^,]*\),.*/\1/p' <<<"${CTEST_RESOURCE_GROUP_0_WORKERS:-}")
fi
args=("$@")
if [ -n "$worker" ]; then
  env_file="${TARVO_E2E_WORKERS:-}/$worker.env"
  [ -f "$env_file" ] || { echo "e2e-suite: no worker $worker ($env_file)" >&2; exit 1; }
  # shellcheck disable=SC1090
  . "$env_file"
  for i in "${!args[@]}"; do
    case "${args[$i]}" in --work=*) args[$i]="${args[$i]}-$worker" ;; esac
  done
fi
exec wine "${args[@]}"
