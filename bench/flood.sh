#!/usr/bin/env bash
# Flood benchmark under wine: the VedeVuvu stand-in delivers a long generated transcript as fast
# as the receiver takes it, into a receiver that only maps, copies and unmaps each block and into
# Tarvo95 with logging on and the live pane following, each round both in turn. Prints both
# rates in lines per second and their ratio (target: Tarvo95 at half or more), checks that the
# log holds every line byte for byte and in order, and that a line typed during the flood
# reached the terminal.
#
#   bench/flood.sh [--lines N] [--block MIN-MAX] [--rounds N]
# Environment: TARVO_FLOOD_BUILD (Windows build folder, default build/flood), TARVO_USE_DISPLAY
# (an X display to use instead of starting Xvfb), TARVO_FLOOD_DISPLAY (first display number to
# try for Xvfb, default 87).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVO_FLOOD_BUILD:-$root/build/flood}"

export TARVO_WIN_BUILD="$build"
# shellcheck source=../scripts/wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_build_win Tarvo95 vedevuvu-peer flood-receiver flood-driver || exit 1
tarvo_wine_prefix
tarvo_start_xvfb "${TARVO_FLOOD_DISPLAY:-87}"
# The prefix's own helper processes end by themselves shortly after the programs; the display
# goes after them.
trap 'wineserver -w 2>/dev/null; tarvo_stop_xvfb' EXIT

work="$build/flood-work"
rm -rf "$work"
mkdir -p "$work"
rc=0
wine "$build/bench/flood/flood-driver.exe" \
  --tarvo "$build/win/Tarvo95.exe" --peer "$build/peers/vedevuvu/vedevuvu-peer.exe" \
  --receiver "$build/bench/flood/flood-receiver.exe" --sample "$root/docs/sample-chat.sjis" \
  --work "$work" "$@" || rc=$?
exit $rc
