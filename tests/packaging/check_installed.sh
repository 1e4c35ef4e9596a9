#!/bin/sh
# Checks an installed tree of the native programs, run from outside the build folder:
# every file in its place, each program's --help, a conversion, the translation found
# without being told, the user unit naming the installed program, and the service
# started, asked and stopped as the unit does it.
# Usage: check_installed.sh ROOT PREFIX   (the files lie in ROOT/PREFIX; PREFIX as installed)
set -u
root=$1
prefix=$2
tree="$root$prefix"
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" LC_ALL=C.UTF-8
mkdir -m 700 "$work/run"
cd "$work" || exit 1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

for file in bin/tarvoln bin/tarvoln-convert bin/tarvoln-calc bin/tarvoln-dde \
            share/tarvolino/i18n.dat share/tarvolino/Tarvoln.help/index.html \
            share/tarvolino/Tarvoln.help/English/index.html \
            share/man/man1/tarvoln.1.gz share/man/man1/tarvoln-convert.1.gz \
            share/man/man1/tarvoln-calc.1.gz share/man/man1/tarvoln-dde.1.gz \
            share/bash-completion/completions/tarvoln-convert lib/systemd/user/tarvoln.service \
            share/doc/tarvolino/copyright; do
    [ -e "$tree/$file" ] || fail "$file is not installed"
done

for program in tarvoln tarvoln-convert tarvoln-calc tarvoln-dde; do
    "$tree/bin/$program" --help >"$work/help" 2>&1 || fail "$program --help: status $?"
    grep -qi "usage: $program" "$work/help" || fail "$program --help prints no usage"
    # A page that does not render (or renders with warnings) fails here.
    if command -v man >/dev/null 2>&1; then
        MANWIDTH=80 man --warnings -l "$tree/share/man/man1/$program.1.gz" >"$work/man" 2>"$work/man-warnings" ||
            fail "man -l $program.1.gz: status $?"
        [ ! -s "$work/man-warnings" ] || fail "$program.1: $(cat "$work/man-warnings")"
        grep -q "^NAME" "$work/man" || fail "$program.1 does not render"
    fi
done

converted=$(echo 'Miete 100 DM' | "$tree/bin/tarvoln-convert")
[ "$converted" = "Miete € 51.13 (100 DM)" ] || fail "conversion gave \"$converted\""
# The calculator's overflow text comes from the translation file: found without being told.
overflow=$("$tree/bin/tarvoln-calc" 99999999999999999999 DEM | head -n 1)
case $overflow in *Überlauf*) ;; *) fail "no translation found: \"$overflow\"" ;; esac

unit="$tree/lib/systemd/user/tarvoln.service"
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ "$exec_start" = "$prefix/bin/tarvoln" ] || fail "the unit starts \"$exec_start\", not $prefix/bin/tarvoln"
if command -v systemd-analyze >/dev/null 2>&1; then
    # The unit as the user's service manager loads it; the copy names the program where it
    # lies in ROOT, and its manual page is looked up in the installed tree.
    mkdir "$work/units"
    sed "s|^ExecStart=|ExecStart=$root|" "$unit" >"$work/units/tarvoln.service"
    MANPATH="$tree/share/man" systemd-analyze verify --user "$work/units/tarvoln.service" >"$work/verify" 2>&1 ||
        fail "systemd-analyze verify: $(cat "$work/verify")"
fi

# The unit's command, as the service manager runs it: serves, refuses a second start in
# the translation's words, and ends on SIGTERM through the quit path.
"$root$exec_start" 2>"$work/server.log" &
server=$!
tries=0
until "$tree/bin/tarvoln-dde" --timeout 1000 request Topics >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
        fail "the service does not answer: $(cat "$work/server.log")"
        break
    fi
    sleep 0.1
done
"$root$exec_start" 2>"$work/second.log"
[ $? -eq 1 ] || fail "a second start did not end with status 1"
grep -q "Tarvolino läuft bereits" "$work/second.log" || fail "a second start said: $(cat "$work/second.log")"
kill -TERM "$server"
wait "$server"
status=$?
server=
[ $status -eq 0 ] || fail "the service ended with status $status on SIGTERM"
grep -q "ending on SIGTERM" "$work/server.log" || fail "no quit path on SIGTERM: $(cat "$work/server.log")"
grep -aq '^Runs=1' "$XDG_CONFIG_HOME/tarvolino/TARVOLN.INI" && fail "the status file still says it runs"

[ $failures -eq 0 ] || exit 1
echo "installed tree in $tree: ok"
