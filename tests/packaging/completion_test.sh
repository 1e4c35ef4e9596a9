#!/usr/bin/env bash
# The bash completions offer each program's options and the values they take.
# Usage: completion_test.sh COMPLETION_SCRIPT
set -u
source /usr/share/bash-completion/bash_completion || exit 1
source "$1" || exit 1
failures=0

# expect "WORDS..." "OFFERED": the completions of the last word, sorted, space-separated.
expect() {
    local -a words
    read -ra words <<<"$1"
    [[ $1 == *" " ]] && words+=("")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#words[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    local function
    function=$(complete -p "${words[0]}" | sed -n 's/.*-F \([^ ]*\) .*/\1/p')
    "$function" "${words[0]}" "${words[COMP_CWORD]}" "${words[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$2" ]; then
        echo "FAIL: \"$1\" offers \"$got\", expected \"$2\""
        failures=$((failures + 1))
    fi
}

expect "tarvoln-convert --i" "--in-place --interactive"
expect "tarvoln-convert --from D" "DEM"
expect "tarvoln-convert --encoding " "cp1252 utf-8"
expect "tarvoln-calc --p" "--precision --profile"
expect "tarvoln-calc --precision " "0 1 2 3"
expect "tarvoln-calc 100 F" "FIM FRF"
expect "tarvoln-dde re" "request"
expect "tarvoln-dde --t" "--timeout --topic"
expect "tarvoln /" "/nowarning"
[ $failures -eq 0 ] || exit 1
echo "completions: ok"
