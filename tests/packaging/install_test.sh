#!/bin/sh
# cmake --install with DESTDIR and a prefix of its own, checked from outside the build.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=/opt/tarvolino-test
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$root.log" 2>&1 || {
    cat "$root.log"
    rm -f "$root.log"
    exit 1
}
rm -f "$root.log"
sh "$source/tests/packaging/check_installed.sh" "$root" "$prefix"
