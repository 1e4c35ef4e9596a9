# What the tools' end-to-end scripts share (sourced): a temporary folder that also holds
# the settings store (never the user's own), the German locale, and the failures counted.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LC_ALL=de_DE.UTF-8
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The end of a script: its status tells whether anything failed.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures failure(s)"
        exit 1
    fi
    echo "all $1 tests passed"
}
