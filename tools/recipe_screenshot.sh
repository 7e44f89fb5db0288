#!/usr/bin/env bash
# Takes docs/recipe-window.png: the recipe window's list view over a few recipes and, below
# it, the form with one recipe loaded, on a fresh data folder under Xvfb.
# Needs: xvfb and the build's recipe_screenshot.
#   tools/recipe_screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_CONFIG_HOME="$data/config"
mkdir -p "$data/folder"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
    "$build/recipe_screenshot" "$data/folder" "$root/docs/recipe-window.png"
echo "wrote $root/docs/recipe-window.png"
