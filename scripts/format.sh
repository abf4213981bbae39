#!/usr/bin/env bash
# Checks that every C++ source and header the project tracks is formatted by the committed
# .clang-format; with --fix, formats them in place. Exits non-zero when a file is not formatted.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root" || exit 1
if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# Files in batches on every core; clang-format names each file that differs in its warnings.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 24 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 >/dev/null)
rc=$?
mapfile -t bad < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
if [ $rc -ne 0 ] && [ "${#bad[@]}" -eq 0 ]; then
  echo "format: clang-format failed:"
  head -n 20 <<<"$out"
  exit 1
fi
if [ "${#bad[@]}" -ne 0 ]; then
  echo "format: ${#bad[@]} file(s) not formatted by .clang-format (bash scripts/format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "format: ${#files[@]} files formatted"
