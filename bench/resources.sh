#!/usr/bin/env bash
# Resource benchmarks under wine, each a ratio measured in the same run:
#   - start-up: Tarvo95 from its start until the VedeVuvu stand-in records its registration,
#     against the minimal window program until its window is shown (median of the rounds,
#     target 2 at most);
#   - idle: Tarvo95's CPU time over a quiet minute of chat, connected and its clock running,
#     against the minimal window program's over the same minute (target: within twice the
#     minimal program with a status bar clock like Tarvo95's, that is the program plus the clock's
#     repaints; the stricter reading, twice the bare program plus the repaints, is printed too);
#   - memory: Tarvo95's private bytes after 1,000,000 received lines against those after 3,000,
#     logging on (target 1.2 at most);
#   - log: the chat document's log with the program's own file layer, its cost a line against
#     bare file calls appending the same batches (target 1.2 at most);
#   - backlog: Tarvo95's start-up as above with today's log of 200 MiB against one of 1 KiB (the
#     program shows the log's end before its window; median of the rounds, target 1.1 at most).
#
#   bench/resources.sh [--lines N] [--rounds N] [--idle-seconds N]
#                      [--only memory|startup|idle|log|backlog]
# Environment: TARVO_RESOURCES_BUILD (Windows build folder, default build/resources),
# TARVO_USE_DISPLAY (an X display to use instead of starting Xvfb), TARVO_RESOURCES_DISPLAY
# (first display number to try for Xvfb, default 87).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_RESOURCES_BUILD:-$root/build/resources}"

export TARVO_WIN_BUILD="$build"
# shellcheck source=../scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_build_win Tarvo95 vedevuvu-peer minimal-window resources-driver || exit 1
tarvo_wine_prefix
tarvo_start_xvfb "${TARVO_RESOURCES_DISPLAY:-87}"
trap 'wineserver -w 2>/dev/null; tarvo_stop_xvfb' EXIT

work="$build/resources-work"
rm -rf "$work"
mkdir -p "$work"
rc=0
wine "$build/bench/resources/resources-driver.exe" \
  --tarvo "$build/win/Tarvo95.exe" --peer "$build/peers/vedevuvu/vedevuvu-peer.exe" \
  --minimal "$build/bench/resources/minimal-window.exe" --sample "$root/docs/sample-chat.sjis" \
  --work "$work" "$@" || rc=$?
# The million lines' log and the backlog's logs are large; the figures are printed.
rm -rf "$work"/logs-*
exit $rc
