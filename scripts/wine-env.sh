# Sourced by the scripts that run Windows programs: a wine prefix of our own inside the build
# folder, Japanese locale and fonts, and an Xvfb display when none is given.
# Needs: TARVO_WIN_BUILD (the Windows build folder).

export WINEPREFIX="${TARVO_WIN_BUILD}/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8

# Builds the given targets in TARVO_WIN_BUILD, configuring it for mingw first when it has never
# been; on a failure prints the end of the build's log and returns non-zero.
tarvo_build_win() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [ ! -f "$TARVO_WIN_BUILD/build.ninja" ]; then
    cmake -S "$root" -B "$TARVO_WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  fi
  if ! cmake --build "$TARVO_WIN_BUILD" -j2 --target "$@" >"$TARVO_WIN_BUILD.build.log" 2>&1; then
    echo "build failed (see $TARVO_WIN_BUILD.build.log)" >&2
    tail -n 40 "$TARVO_WIN_BUILD.build.log" >&2
    return 1
  fi
}

tarvo_xvfb_pid=""

# Starts Xvfb on a free display number from $1 up unless TARVO_USE_DISPLAY names one to use.
tarvo_start_xvfb() {
  local n="${1:-90}"
  if [ -n "${TARVO_USE_DISPLAY:-}" ]; then
    export DISPLAY="$TARVO_USE_DISPLAY"
    return 0
  fi
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  tarvo_windows_managed no
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  tarvo_xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

tarvo_stop_xvfb() {
  if [ -n "$tarvo_xvfb_pid" ]; then
    kill "$tarvo_xvfb_pid" 2>/dev/null
    wait "$tarvo_xvfb_pid" 2>/dev/null
    tarvo_xvfb_pid=""
  fi
}

# Makes the prefix once; later runs reuse it.
tarvo_wine_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
}

# Xvfb has no window manager. Wine hands a top-level window to one by default and, each time such
# a window hides or closes, waits two seconds for an answer that never comes there. On a display
# of our own Xvfb wine keeps the windows itself (they close at once and behave the same
# otherwise); on a desktop its window manager has them. $1: yes (managed) or no.
tarvo_windows_managed() {
  local marker="$WINEPREFIX/.unmanaged-windows"
  if [ "$1" = no ] && [ ! -f "$marker" ]; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
      wineserver -w && touch "$marker"
  elif [ "$1" = yes ] && [ -f "$marker" ]; then
    wine reg delete 'HKCU\Software\Wine\X11 Driver' /v Managed /f >/dev/null 2>&1
    wineserver -w
    rm -f "$marker"
  fi
  return 0
}
