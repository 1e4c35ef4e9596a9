#!/bin/sh
# The client macros' command texts against the real server: every line of commands.txt
# is instantiated at least once in the conversation fixture, and the whole fixture runs in
# order over ONE conversation of tarvoln-dde with a native tarvoln, each reply checked
# exactly. The program's settings and sockets live in a temporary folder.
# Usage: run_conversation.sh TARVOLN TARVOLN_DDE COMMANDS_TXT CONVERSATION
# CONVERSATION lines: ITEM<TAB>TEXT<TAB>REPLY (the reply without its brackets and CR LF);
# lines beginning with "#" are comments.
tarvoln=$1
dde=$2
commands=$3
conversation=$4
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid"
        for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.25
        done
        kill -KILL "$pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=de_DE.UTF-8
tab=$(printf '\t')
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Every text the macros build has an instance in the conversation (same item, the
# placeholders standing for any text).
grep -v '^#' "$commands" | while IFS="$tab" read -r item template macros; do
    [ -n "$item" ] || continue
    pattern=$(printf '%s' "$template" | sed -e 's/[][\.*^$()+?{}|/]/\\&/g' -e 's/<[a-z]*>/.*/g')
    if ! grep -v '^#' "$conversation" | cut -f1,2 | grep -E -q "^$item$tab$pattern\$"; then
        echo "FAIL: no instance of \"$item: $template\" ($macros) in the conversation"
        echo x >>"$work/uncovered"
    fi
done
[ -f "$work/uncovered" ] && failures=$((failures + 1))

# The program, ready once its service answers.
"$tarvoln" </dev/null >"$work/tarvoln.out" 2>&1 &
pid=$!
ready=0
for _ in $(seq 100); do
    if "$dde" --timeout 500 request Topics >/dev/null 2>&1; then
        ready=1
        break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ $ready -ne 1 ]; then
    echo "FAIL: tarvoln did not serve within 10 s"
    cat "$work/tarvoln.out"
    exit 1
fi

# One call, one conversation: poke each text, then request its item.
set --
while IFS="$tab" read -r item text reply; do
    case $item in '' | '#'*) continue ;; esac
    set -- "$@" poke "$item" "$text" request "$item"
    printf '[%s]\r\n' "$reply" >>"$work/expected"
done <"$conversation"
"$dde" --timeout 10000 "$@" >"$work/actual" 2>"$work/err"
status=$?
[ $status -eq 0 ] || fail "tarvoln-dde ended with $status: $(cat "$work/err")"
if ! cmp -s "$work/expected" "$work/actual"; then
    fail "replies differ (expected, actual):"
    diff "$work/expected" "$work/actual" | cat -A | head -40
fi

# Why the macros send a text with line breaks line by line: of a poked text only the first
# line reaches the server, so a cell or formula poked whole would come back cut after it.
lf=$(printf '\nx')
lf=${lf%x}
"$dde" --timeout 10000 poke Filter "TransferText:12,50 DM${lf}Porto 3 DM" request Filter >"$work/twolines" 2>"$work/err" ||
    fail "tarvoln-dde ended with $?: $(cat "$work/err")"
printf '[TransferText:12,50 DM]\r\n' >"$work/expected-twolines"
cmp -s "$work/expected-twolines" "$work/twolines" ||
    fail "a two-line poke: expected only its first line, got: $(cat -A "$work/twolines")"

if [ $failures -ne 0 ]; then
    echo "--- tarvoln's output"
    cat "$work/tarvoln.out"
    exit 1
fi
echo "all $(wc -l <"$work/expected") replies as expected"
