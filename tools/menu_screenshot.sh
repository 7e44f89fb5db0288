#!/usr/bin/env bash
# Takes docs/menu-window.png: the menu window on a breakfast page with three dishes, on a fresh data
# folder whose meal types are breakfast, lunch and dinner, under Xvfb.
# Needs: xvfb and the build's menu_screenshot.
#   tools/menu_screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_CONFIG_HOME="$data/config"
mkdir -p "$data/folder"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
    "$build/menu_screenshot" "$data/folder" "$root/docs/menu-window.png"
echo "wrote $root/docs/menu-window.png"
