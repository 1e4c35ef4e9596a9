#!/usr/bin/env bash
# Refreshes the README's pictures in docs/: runs the Wine tests that photograph the Windows
# program's windows (tray menu, settings pages, calculator, confirmation dialog, setup),
# then cuts each picture to its window and keeps it small.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh build wine screenshots

export CCACHE_BASEDIR="$PWD"
build=build-mingw-x86_64
artifacts="$build/wine-artifacts"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DTARVOLINO_WINE_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"
# Old pictures must not pass for new ones.
rm -f "$artifacts"/tarvoln_tray_menu.png "$artifacts"/einstellungen-*.png "$artifacts"/tarvoln_calculator.png \
      "$artifacts"/tarvoln_confirmation.png "$artifacts"/setup-dialog.png
# CTest adds the desktop's set-up and clean-up itself.
ctest --test-dir "$build" --output-on-failure -L wine \
      -R '^wine\.(tarvoln_server_test|settings_dialog_test|setup_dialog_test)$'

# picture SOURCE TARGET [REGION]: the window on the screen's plain background (within
# REGION, a geometry, when given), cut out, in few colours (the windows have flat
# colours), losslessly squeezed.
picture() {
    local source="$artifacts/$1" target="docs/$2" region=()
    [ -f "$source" ] || { echo "screenshots.sh: $source was not made" >&2; exit 1; }
    [ $# -lt 3 ] || region=(-crop "$3" +repage)
    convert "$source" "${region[@]}" -trim +repage +dither -colors 64 "PNG8:$target"
    optipng -quiet -o5 -strip all "$target"
    echo "docs/$2: $(identify -format '%wx%h' "$target"), $(stat -c %s "$target") bytes"
}
mkdir -p docs
# The menu beside the tray in the corner (the start-up picture may still show mid-screen).
picture tarvoln_tray_menu.png tray-menu.png 400x300+0+0
picture einstellungen-1.png settings-general.png
picture einstellungen-2.png settings-currencies.png
picture einstellungen-3.png settings-calculator.png
picture einstellungen-7.png settings-clipboard.png
picture tarvoln_calculator.png calculator.png
picture tarvoln_confirmation.png confirmation.png
# Below the setup background's title.
picture setup-dialog.png setup.png 1280x900+0+100
