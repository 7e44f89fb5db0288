#!/usr/bin/env bash
# Takes one of the documentation's pictures of a kitchen window, on a fresh data folder under
# Xvfb, with the build's <window>_screenshot:
#   catalogue  docs/ingredient-catalogue.png: the personal ingredient catalogue with a few
#              products of the kitchen's own
#   menu       docs/menu-window.png: the menu window on a breakfast page with three dishes, the
#              meal types being breakfast, lunch and dinner
#   recipe     docs/recipe-window.png: the recipe window's list view over a few recipes and,
#              below it, the form with one recipe loaded
#   semanal    docs/weekly-programme.png: the weekly programme window with a week of the
#              kitchen's menus opened from its list
# Needs: xvfb and the build's tool.
#   tools/screenshot.sh catalogue|menu|recipe|semanal [BUILD_DIR]
set -euo pipefail
case "${1:-}" in
    catalogue) picture=ingredient-catalogue.png ;;
    menu) picture=menu-window.png ;;
    recipe) picture=recipe-window.png ;;
    semanal) picture=weekly-programme.png ;;
    *) echo "usage: $0 catalogue|menu|recipe|semanal [BUILD_DIR]" >&2; exit 2 ;;
esac
tool="$1_screenshot"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${2:-$root/build}" && pwd)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export XDG_CONFIG_HOME="$data/config"
mkdir -p "$data/folder"
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb \
    "$build/$tool" "$data/folder" "$root/docs/$picture"
echo "wrote $root/docs/$picture"
