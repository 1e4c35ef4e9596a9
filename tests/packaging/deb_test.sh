#!/bin/sh
# The Debian package: made by cpack in a built folder, accepted by lintian without errors
# (its warnings are shown), and working when unpacked into an empty root.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

rm -rf "$build/packages"
(cd "$build" && cpack -G DEB) >"$root.cpack.log" 2>&1 || {
    cat "$root.cpack.log"
    rm -f "$root.cpack.log"
    echo "FAIL: cpack -G DEB"
    exit 1
}
rm -f "$root.cpack.log"
deb=$(ls "$build"/packages/*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends

# lintian refuses to judge as root unless told it may; its errors fail the test.
lintian --allow-root --info "$deb" >"$root.lintian" 2>&1
errors=$(grep -c '^E: ' "$root.lintian")
sed 's/^/  lintian: /' "$root.lintian"
rm -f "$root.lintian"
if [ "$errors" -ne 0 ]; then
    echo "FAIL: lintian reports $errors errors"
    exit 1
fi

mkdir "$root/tree"
dpkg-deb -x "$deb" "$root/tree" || exit 1
sh "$source/tests/packaging/check_installed.sh" "$root/tree" /usr || exit 1

# Installed by dpkg itself, where a private mount namespace can be made (root).
if [ "$(id -u)" = 0 ]; then
    sh "$source/tests/packaging/dpkg_install_test.sh" "$deb" "$source" || exit 1
else
    echo "*** dpkg -i of the package not tried: it needs root (unshare -m)." >&2
fi
