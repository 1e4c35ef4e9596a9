#!/bin/sh
# The Debian package installed by dpkg as on a real system, then removed: in a private
# mount namespace (unshare -m) whose /usr, /var and /etc are overlays that write into a
# temporary folder, so the machine's own files and package database stay untouched.
# The installed programs are checked from PATH, and `man tarvoln-convert` finds its page.
# Usage: dpkg_install_test.sh DEB SOURCE_DIR
set -u
deb=$(readlink -f "$1")
source=$(readlink -f "$2")
if [ "${TARVOLINO_IN_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null; then
        echo "FAIL: installing with dpkg needs root and unshare" >&2
        exit 1
    fi
    TARVOLINO_IN_NAMESPACE=1 exec unshare -m sh "$0" "$@"
fi

layers=$(mktemp -d)
trap 'rm -rf "$layers"' EXIT
for folder in usr var etc; do
    mkdir "$layers/$folder" "$layers/$folder.work"
    mount -t overlay overlay -o "lowerdir=/$folder,upperdir=$layers/$folder,workdir=$layers/$folder.work" "/$folder" ||
        exit 1
done
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dpkg -i "$deb" >"$layers/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$layers/dpkg.log")"
sh "$source/tests/packaging/check_installed.sh" "" /usr || fail "the installed package does not work"
[ "$(command -v tarvoln-convert)" = /usr/bin/tarvoln-convert ] || fail "tarvoln-convert is not on PATH"
MANWIDTH=80 man tarvoln-convert 2>"$layers/man.err" | grep -q '^NAME' || fail "man tarvoln-convert: $(cat "$layers/man.err")"
dpkg -r tarvolino >"$layers/dpkg.log" 2>&1 || fail "dpkg -r: $(cat "$layers/dpkg.log")"
for left in /usr/bin/tarvoln /usr/share/tarvolino /usr/lib/systemd/user/tarvoln.service; do
    [ ! -e "$left" ] || fail "$left is left after dpkg -r"
done
[ $failures -eq 0 ] || exit 1
echo "dpkg -i, use and dpkg -r: ok"
