#!/usr/bin/env bash
# Checks the release archive as a user gets it: it unpacks into an empty folder, holds what it
# should, and the Tarvo95.exe in it starts under wine beside the terminal stand-in from its demo
# folder and registers; and, where the end-to-end tests are built beside the programs, its Help
# menu opens the archive's help pages. Exits non-zero on the first thing missing.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
builds="${TARVO_BUILD_DIR:-$root/build}"

# TARVO_PACKAGE_FROM (a Windows build folder) is passed on: the test command packs the programs
# it has just built instead of building them again.
archive=$(TARVO_DIST_DIR="$builds/dist" bash "$root/scripts/package.sh" | tail -n 1)
[ -f "$archive" ] || { echo "package: no archive was made"; exit 1; }
unpacked="$builds/package-check"
rm -rf "$unpacked" && mkdir -p "$unpacked"
unzip -q "$archive" -d "$unpacked" || { echo "package: the archive does not unpack"; exit 1; }
top="$unpacked/$(basename "$archive" .zip)"

for f in Tarvo95.exe help/index.html Custom.fmt Sentence.txt readme.txt demo/readme.txt \
         demo/vedevuvu-peer.exe demo/quillon-peer.exe demo/sample-chat.sjis \
         demo/sample-records.txt; do
  [ -s "$top/$f" ] || { echo "package: $f is missing"; exit 1; }
done
# The texts for Windows users are Shift-JIS with CR LF.
for f in Custom.fmt Sentence.txt readme.txt demo/readme.txt; do
  iconv -f CP932 -t UTF-8 "$top/$f" >/dev/null 2>&1 || { echo "package: $f is not Shift-JIS"; exit 1; }
  if grep -q $'[^\r]$' "$top/$f"; then echo "package: $f has a line without CR LF"; exit 1; fi
done

export TARVO_WIN_BUILD="${TARVO_PACKAGE_FROM:-$builds/package}"
# shellcheck source=wine-env.sh
. "$root/scripts/wine-env.sh"
tarvo_wine_prefix
tarvo_start_xvfb 95
peer_pid="" tarvo_pid=""
finish() {
  [ -n "$tarvo_pid" ] && kill "$tarvo_pid" 2>/dev/null
  [ -n "$peer_pid" ] && kill "$peer_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  # Only the two programs: a bare wait would also wait for the display, which ends after it.
  [ -n "$tarvo_pid" ] && wait "$tarvo_pid" 2>/dev/null
  [ -n "$peer_pid" ] && wait "$peer_pid" 2>/dev/null
  tarvo_stop_xvfb
}
trap finish EXIT
cd "$top/demo"
wine vedevuvu-peer.exe --record record.txt --echo >/dev/null 2>&1 &
peer_pid=$!
for _ in $(seq 1 300); do grep -q '^START' record.txt 2>/dev/null && break; sleep 0.1; done
cd "$top"
wine Tarvo95.exe >/dev/null 2>&1 &
tarvo_pid=$!
for _ in $(seq 1 600); do
  grep -q '^REGISTER' "$top/demo/record.txt" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q '^REGISTER' "$top/demo/record.txt" 2>/dev/null; then
  echo "package: the Tarvo95.exe of the archive did not register with the stand-in"
  exit 1
fi
echo "package: $(basename "$archive") unpacks whole and its Tarvo95.exe registers with the stand-in"
kill "$tarvo_pid" "$peer_pid" 2>/dev/null
wait "$tarvo_pid" "$peer_pid" 2>/dev/null
tarvo_pid="" peer_pid=""
wineserver -k 2>/dev/null
wineserver -w 2>/dev/null

# The help of the archive, opened from the menu of the archive's program, when the end-to-end
# tests are built beside it.
tests="$TARVO_WIN_BUILD/tests/e2e/tarvo_e2e_tests.exe"
if [ -f "$tests" ]; then
  if ! wine "$tests" --gtest_filter='Help.*' --tarvo="$top/Tarvo95.exe" \
       --peer="$top/demo/vedevuvu-peer.exe" --work="$unpacked/help-work" >"$unpacked/help.log" 2>&1; then
    echo "package: the help of the archive does not open from its program's menu"
    tail -n 30 "$unpacked/help.log"
    exit 1
  fi
  echo "package: the archive's help opens from its program's menu"
fi
exit 0
