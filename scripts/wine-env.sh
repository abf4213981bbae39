# Sourced by the scripts that run Windows programs: a wine prefix of our own inside the build
# folder, Japanese locale and fonts, and an Xvfb display when none is given.
# Needs: TARVO_WIN_BUILD (the Windows build folder).

export WINEPREFIX="${TARVO_WIN_BUILD}/wineprefix"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8
export LC_ALL=ja_JP.UTF-8

tarvo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The compiler cache, when it is installed: kept in the user's cache folder, so a second build of
# the same sources, in this folder or in another clone, compiles only what changed. Paths below
# the project folder are hashed relative to it, so clones in different folders share the objects.
# (Exported here: the function below runs in a command substitution, whose exports are lost.)
export CCACHE_BASEDIR="$tarvo_root" CCACHE_NOHASHDIR=true
tarvo_cache_args() {
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

# Configures TARVO_WIN_BUILD for mingw: the one configuration of the Windows programs, which the
# tests, the run command, the benchmarks and the release archive all build and use.
tarvo_configure_win() {
  # shellcheck disable=SC2046
  cmake -S "$tarvo_root" -B "$TARVO_WIN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$tarvo_root/cmake/mingw-i686.cmake" $(tarvo_cache_args) "$@"
}

# Builds the given targets in TARVO_WIN_BUILD (all of them with none given), configuring it first;
# on a failure prints the end of the build's log and returns non-zero.
tarvo_build_win() {
  mkdir -p "$TARVO_WIN_BUILD"
  if ! tarvo_configure_win >"$TARVO_WIN_BUILD.configure.log" 2>&1; then
    echo "configuring failed (see $TARVO_WIN_BUILD.configure.log)" >&2
    tail -n 40 "$TARVO_WIN_BUILD.configure.log" >&2
    return 1
  fi
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  if ! cmake --build "$TARVO_WIN_BUILD" -j "${TARVO_JOBS:-2}" "${targets[@]}" \
       >"$TARVO_WIN_BUILD.build.log" 2>&1; then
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

# Makes the prefix once; later runs reuse it. A new prefix takes a while to make, so a made one is
# also kept in the user's cache folder (one for each version of wine) and copied from there into a
# new build folder.
tarvo_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  local cache="${XDG_CACHE_HOME:-$HOME/.cache}/tarvo95/wineprefix-$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' _)"
  if [ ! -f "$cache/system.reg" ]; then
    rm -rf "$cache.new" && mkdir -p "$cache.new"
    WINEPREFIX="$cache.new" wineboot -i >/dev/null 2>&1
    WINEPREFIX="$cache.new" wineserver -w
    [ -f "$cache.new/system.reg" ] || { echo "wine could not make a prefix" >&2; return 1; }
    rm -rf "$cache" && mv "$cache.new" "$cache"
  fi
  rm -rf "$WINEPREFIX" && mkdir -p "$(dirname "$WINEPREFIX")"
  cp -a "$cache" "$WINEPREFIX"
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

# End-to-end workers: each has a wine prefix and an Xvfb display of its own, so that the focus,
# keys, clipboard, registry and windows of the suite it runs cannot reach another worker's
# programs. ctest hands each suite a worker (scripts/e2e-suite.sh reads which from the
# environment ctest gives it); the workers are described in $TARVO_WIN_BUILD/e2e-workers.
tarvo_worker_pids=()

# Starts $1 workers; writes their resource file for ctest's --resource-spec-file.
tarvo_start_workers() {
  local n="$1" dir="$TARVO_WIN_BUILD/e2e-workers" display=131 k ids=""
  mkdir -p "$dir"
  tarvo_wine_prefix || return 1
  tarvo_windows_managed no
  for ((k = 1; k <= n; k++)); do
    local prefix="$dir/prefix-$k"
    # A fresh copy each run: nothing a suite left in a registry reaches the next run.
    rm -rf "$prefix" && cp -a "$WINEPREFIX" "$prefix"
    while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
      display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    tarvo_worker_pids+=($!)
    printf 'export DISPLAY=:%s WINEPREFIX=%q\n' "$display" "$prefix" >"$dir/$k.env"
    ids+="${ids:+,}{\"id\":\"$k\",\"slots\":1}"
    display=$((display + 1))
  done
  printf '{"version":{"major":1,"minor":0},"local":[{"workers":[%s]}]}\n' "$ids" >"$dir/spec.json"
  # Each display is up before a suite needs it.
  for ((k = 1; k <= n; k++)); do
    local d
    d=$(sed -n 's/^export DISPLAY=:\([0-9]*\).*/\1/p' "$dir/$k.env")
    for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
    [ -e "/tmp/.X11-unix/X$d" ] || { echo "Xvfb did not start on :$d" >&2; return 1; }
  done
}

tarvo_stop_workers() {
  local dir="$TARVO_WIN_BUILD/e2e-workers" f
  for f in "$dir"/*.env; do
    [ -f "$f" ] || continue
    (. "$f" && wineserver -k 2>/dev/null)
  done
  if [ ${#tarvo_worker_pids[@]} -gt 0 ]; then
    kill "${tarvo_worker_pids[@]}" 2>/dev/null
    wait "${tarvo_worker_pids[@]}" 2>/dev/null
  fi
  tarvo_worker_pids=()
}

# Runs the end-to-end suites as the test command does: $1 workers at once, the slowest suites
# first; further arguments go to ctest. The workers must have been started.
tarvo_run_suites() {
  local n="$1"; shift
  (cd "$TARVO_WIN_BUILD" && ctest --output-on-failure --timeout 300 -j "$n" \
     --resource-spec-file "$TARVO_WIN_BUILD/e2e-workers/spec.json" "$@")
}
