#!/bin/sh
# The systemd user unit under a real user service manager: `systemctl --user enable --now`
# starts the installed service, it serves, `stop` ends it through the quit path, and its
# standard error reaches the journal. Runs as root in a private mount namespace of its own
# (unshare -m): a tmpfs over /run/systemd tells systemd it may run, another over /usr/local
# takes the installation, and a journald of its own keeps the messages, so nothing of the
# machine is touched.
# Usage: user_service_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
if [ "${TARVOLINO_IN_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" != 0 ] || ! command -v unshare >/dev/null || [ ! -x /lib/systemd/systemd ]; then
        echo "FAIL: the user service test needs root, unshare and systemd" >&2
        exit 1
    fi
    TARVOLINO_IN_NAMESPACE=1 exec unshare -m sh "$0" "$@"
fi

work=$(mktemp -d)
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
mount -t tmpfs none /run/systemd && mkdir /run/systemd/system || exit 1
mount -t tmpfs none /usr/local || exit 1
mkdir -p /run/log /var/log/journal && mount -t tmpfs none /run/log && mount -t tmpfs none /var/log/journal || exit 1
cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

export HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
unset XDG_CONFIG_HOME XDG_CACHE_HOME
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
/lib/systemd/systemd-journald >"$work/journald.log" 2>&1 &
journald=$!
/lib/systemd/systemd --user --log-target=console >"$work/manager.log" 2>&1 &
manager=$!
tries=0
until [ -S "$XDG_RUNTIME_DIR/systemd/private" ] || [ $tries -gt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
done

systemctl --user enable --now tarvoln >"$work/enable.log" 2>&1 || fail "enable --now: $(cat "$work/enable.log")"
[ "$(systemctl --user is-enabled tarvoln 2>&1)" = enabled ] || fail "not enabled for the session"
tries=0
until /usr/local/bin/tarvoln-dde --timeout 1000 request Topics >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ]; then
        fail "the service does not answer: $(systemctl --user status tarvoln 2>&1)"
        break
    fi
    sleep 0.1
done
reply=$(/usr/local/bin/tarvoln-dde poke Filter 'opensession(Dienst,1)' request Filter \
            poke Filter 'transfertext:Miete 100 DM' poke Filter 'findnextchange(0)' request Filter 2>&1 | tr -d '\r')
[ "$reply" = "$(printf '[0]\n[6;12;DEM;100]')" ] || fail "the service answered: $reply"
status="$HOME/.config/tarvolino/TARVOLN.INI"
grep -aq '^DDEStatus=OK' "$status" || fail "the status file does not say OK"

systemctl --user stop tarvoln >"$work/stop.log" 2>&1 || fail "stop: $(cat "$work/stop.log")"
result=$(systemctl --user show -p Result -p ExecMainStatus tarvoln | tr '\n' ' ')
[ "$result" = "Result=success ExecMainStatus=0 " ] || fail "after stop: $result"
grep -aq '^Runs=1' "$status" && fail "the status file still says it runs"
journal=$(journalctl --no-pager -o cat -t tarvoln 2>&1)
case $journal in *"serving DDE service"*"ending on SIGTERM"*) ;; *) fail "the journal holds: $journal" ;; esac

kill "$manager" "$journald"
wait "$manager" "$journald" 2>/dev/null
if [ $failures -ne 0 ]; then
    sed 's/^/  manager: /' "$work/manager.log" | tail -20
    rm -rf "$work"
    exit 1
fi
rm -rf "$work"
echo "user service: enabled, served, stopped through the quit path, journal kept: ok"
