#!/usr/bin/env bash
# Takes docs/ingredient-catalogue.png: the personal ingredient catalogue on a fresh data
# folder with a few products of the kitchen's own, under Xvfb.
# Needs: xvfb and the build's catalogue_screenshot.
#   tools/catalogue_screenshot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_CONFIG_HOME="$data/config"
mkdir -p "$data/folder"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
    "$build/catalogue_screenshot" "$data/folder" "$root/docs/ingredient-catalogue.png"
echo "wrote $root/docs/ingredient-catalogue.png"
