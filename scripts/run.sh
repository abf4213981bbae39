#!/usr/bin/env bash
# Runs Tarvo95 beside the VedeVuvu stand-in, which replays the sample chat, and the Quillon
# stand-in, which keeps records of a few of the chat's users.
# With $DISPLAY set the windows open there and stay until you close Tarvo95. Without one the
# programs run under Xvfb: once the chat has arrived the script saves a screenshot, prints where
# it is and ends both programs.
set -euo pipefail
# TARVO_BUILD_DIR moves the build folder (default build/).
root="$(cd "$(dirname "$0")/.." && pwd)"
builds="${TARVO_BUILD_DIR:-$root/build}"
build="$builds/win"
screenshot="$builds/screenshot.png"

bash "$root/scripts/setup.sh"

echo "run: building the Windows programs in $build"
export TARVO_WIN_BUILD="$build"
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_build_win Tarvo95 vedevuvu-peer quillon-peer || exit 1
echo "run: preparing the wine prefix (the first time takes a few seconds)"
tarvo_wine_prefix

# A folder of its own: Custom.fmt, Sentence.txt and the default log folder are beside the exe.
run="$build/run"
mkdir -p "$run"
cp "$build/win/Tarvo95.exe" "$build/peers/vedevuvu/vedevuvu-peer.exe" \
  "$build/peers/quillon/quillon-peer.exe" "$root/peers/quillon/sample-records.txt" "$run/"
# The help pages open from beside the program.
rm -rf "$run/help" && cp -r "$build/win/help" "$run/help"
cp "$root/docs/sample-chat.sjis" "$run/"
rm -f "$run/peer-record.txt"

headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  tarvo_start_xvfb 90
  echo "run: no display; using Xvfb on $DISPLAY"
else
  tarvo_windows_managed yes
fi

peer_pid=""
quillon_pid=""
tarvo_pid=""
finish() {
  [ -n "$tarvo_pid" ] && kill "$tarvo_pid" 2>/dev/null || true
  [ -n "$quillon_pid" ] && kill "$quillon_pid" 2>/dev/null || true
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null || true
  [ -n "$tarvo_pid" ] && wait "$tarvo_pid" 2>/dev/null || true
  [ -n "$peer_pid" ] && wait "$peer_pid" 2>/dev/null || true
  [ -n "$quillon_pid" ] && wait "$quillon_pid" 2>/dev/null || true
  tarvo_stop_xvfb
}
trap finish EXIT

interval=150
[ "$headless" = 1 ] && interval=20
cd "$run"
wine vedevuvu-peer.exe --replay sample-chat.sjis --record peer-record.txt --echo \
  --block 1-48 --interval "$interval" --geometry 970,40,300,660 >"$run/peer.log" 2>&1 &
peer_pid=$!
# The picker works on a copy of the records: what is registered in the demo stays in $run.
wine quillon-peer.exe --data sample-records.txt --geometry 640,750,630,260 >"$run/quillon.log" 2>&1 &
quillon_pid=$!
# Tarvo95 sends its start-up text while its window is being created: the stand-in must be up.
for _ in $(seq 1 300); do
  grep -q '^START' peer-record.txt 2>/dev/null && break
  kill -0 "$peer_pid" 2>/dev/null || { echo "run: the VedeVuvu stand-in ended (see $run/peer.log)" >&2; exit 1; }
  sleep 0.1
done
wine Tarvo95.exe >"$run/tarvo.log" 2>&1 &
tarvo_pid=$!

if [ "$headless" = 0 ]; then
  echo "run: Tarvo95 is running on $DISPLAY; close its window to end"
  wait "$tarvo_pid" || true
  tarvo_pid=""
  exit 0
fi

# The stand-in starts replaying when Tarvo95 has registered, and notes the end of the chat.
for _ in $(seq 1 600); do
  grep -q '^REPLAY-END' peer-record.txt 2>/dev/null && break
  kill -0 "$tarvo_pid" 2>/dev/null || { echo "run: Tarvo95 ended early (see $run/tarvo.log)" >&2; exit 1; }
  sleep 0.2
done
grep -q '^REPLAY-END' peer-record.txt 2>/dev/null \
  || echo "run: the chat was not fully delivered within two minutes" >&2
sleep 3
import -window root "$screenshot"
echo "run: screenshot saved to $screenshot"
