#!/usr/bin/env bash
# Builds the Windows programs in Release and writes dist/Tarvo95-<version>.zip: Tarvo95.exe, the
# help pages, the sample Custom.fmt and Sentence.txt, a Japanese readme.txt, and in demo/ the
# stand-ins of the terminal and the ID picker with a sample chat and a note on trying Tarvo95
# without a line. Texts for Windows users are Shift-JIS with CR LF, as such tools' users read
# them. The version is the project's (the top CMakeLists.txt). Prints the archive's path.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
builds="${TARVO_BUILD_DIR:-$root/build}"
# TARVO_PACKAGE_FROM names a Windows build folder whose programs are packed as they are (the test
# command checks the archive this way without a second build); by default the programs are built
# in the Windows build folder, in the one configuration the tests also use.
build="${TARVO_PACKAGE_FROM:-$builds/win}"
dist="${TARVO_DIST_DIR:-$root/dist}"

bash "$root/scripts/setup.sh" >/dev/null

version=$(sed -n 's/^project(Tarvo95 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { echo "package: no version in CMakeLists.txt" >&2; exit 1; }

mkdir -p "$build" "$dist"
if [ -z "${TARVO_PACKAGE_FROM:-}" ]; then
  export TARVO_WIN_BUILD="$build"
  # shellcheck source=wine-env.sh
  . "$root/scripts/wine-env.sh"
  tarvo_build_win Tarvo95 vedevuvu-peer quillon-peer >&2 || exit 1
fi

name="Tarvo95-$version"
stage="$build/stage"
rm -rf "$stage"
mkdir -p "$stage/$name/demo"
# UTF-8 with LF in the sources; Shift-JIS with CR LF for Windows.
for_windows() { iconv -f UTF-8 -t CP932 "$1" | sed 's/$/\r/' >"$2"; }

top="$stage/$name"
cp "$build/win/Tarvo95.exe" "$top/"
cp -r "$root/docs/help" "$top/help"
for_windows "$root/package/Custom.fmt" "$top/Custom.fmt"
for_windows "$root/package/Sentence.txt" "$top/Sentence.txt"
for_windows "$root/package/readme.txt" "$top/readme.txt"
cp "$build/peers/vedevuvu/vedevuvu-peer.exe" "$build/peers/quillon/quillon-peer.exe" "$top/demo/"
cp "$root/docs/sample-chat.sjis" "$top/demo/"
# The ID picker stand-in reads its records as UTF-8.
cp "$root/peers/quillon/sample-records.txt" "$top/demo/"
for_windows "$root/package/demo/readme.txt" "$top/demo/readme.txt"

archive="$dist/$name.zip"
rm -f "$archive"
(cd "$stage" && zip -q -r -X "$archive" "$name")
echo "$archive"
