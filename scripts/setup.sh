#!/usr/bin/env bash
# Installs everything the build, the tests and the demo need on Debian 12.
# Safe to run again: when every package and the locale are there it installs nothing.
set -euo pipefail

PKGS=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-i686 mingw-w64-i686-dev
  wine wine32:i386 xvfb x11-utils imagemagick fonts-ipafont-gothic
  locales xdotool zip unzip ccache python3
)

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Japanese for the program under Wine; English for the test that runs it where the default font
# has no Japanese characters.
LOCALES=(ja_JP en_US)
have_locale=1
for l in "${LOCALES[@]}"; do
  locale -a 2>/dev/null | grep -qi "^$l\.utf-\?8\$" || have_locale=0
done

if [ "$need_i386" = 0 ] && [ "${#missing[@]}" = 0 ] && [ "$have_locale" = 1 ]; then
  echo "setup: everything is installed"
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "setup: missing packages (${missing[*]}); run as root to install them" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ "$need_i386" = 1 ]; then
  dpkg --add-architecture i386
fi
if [ "${#missing[@]}" != 0 ] || [ "$need_i386" = 1 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$have_locale" = 0 ]; then
  for l in "${LOCALES[@]}"; do
    sed -i "s/^# *$l.UTF-8 UTF-8/$l.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" >> /etc/locale.gen
  done
  locale-gen
fi
echo "setup: done"
