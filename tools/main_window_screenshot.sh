#!/usr/bin/env bash
# Takes docs/splash.png (the splash one second into a first start: painted, not a black
# square) and docs/main-window.png (the program on a data folder that has had its first
# start), under Xvfb with a small window manager (so that the main window is really
# maximised and windows are mapped as on a desktop).
# Needs: xvfb, matchbox-window-manager, and the build's talvenora and grab_screen.
#   tools/main_window_screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_CONFIG_HOME="$data/config"  # the printer profile of this run stays in it
export TALVENORA_SHOT_DATA="$data" TALVENORA_SHOT_BUILD="$build" TALVENORA_SHOT_OUT="$root/docs/main-window.png"
export TALVENORA_SHOT_SPLASH="$root/docs/splash.png"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    cd "$TALVENORA_SHOT_DATA"
    matchbox-window-manager -use_titlebar yes & wm=$!
    sleep 1
    # The first start asks for the general data; the second shows the bare main window.
    "$TALVENORA_SHOT_BUILD/talvenora" & app=$!; sleep 1
    "$TALVENORA_SHOT_BUILD/grab_screen" "$TALVENORA_SHOT_SPLASH"
    sleep 4; kill $app; wait $app || true
    "$TALVENORA_SHOT_BUILD/talvenora" & app=$!; sleep 5
    "$TALVENORA_SHOT_BUILD/grab_screen" "$TALVENORA_SHOT_OUT"
    kill $app $wm'
echo "wrote $root/docs/splash.png and $root/docs/main-window.png"
