#!/usr/bin/env bash
# Makes the Shift-JIS sample transcript that the VedeVuvu stand-in replays, with CR LF line ends
# as the chat service sends them, from its UTF-8 source. Run it after editing
# docs/sample-chat.txt; both files are kept in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sed 's/\r$//; s/$/\r/' "$here/sample-chat.txt" | iconv -f UTF-8 -t CP932 > "$here/sample-chat.sjis.new"
mv "$here/sample-chat.sjis.new" "$here/sample-chat.sjis"
