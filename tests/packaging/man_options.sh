#!/bin/sh
# The options a manual page names are exactly those its program's --help names.
# Usage: man_options.sh PROGRAM MANPAGE
set -eu
program=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Long options ("--name") and the program's one Windows-style switch ("/name").
options() {
    grep -oE -e '--[a-z][a-z0-9-]*' -e '(^|[][ (])/[a-z]+([] ,.)]|$)' | tr -d '[]() ,.' | sort -u
}

"$program" --help >"$work/help.txt"
# The page's OPTIONS section as written: escaped hyphens and font changes undone.
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" |
    sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/^\.[A-Z]* //' >"$work/page.txt"
options <"$work/help.txt" >"$work/help-options"
options <"$work/page.txt" >"$work/page-options"

if [ ! -s "$work/help-options" ]; then
    echo "no options found in $program --help" >&2
    exit 1
fi
if ! diff -u "$work/help-options" "$work/page-options" >"$work/diff"; then
    echo "the options of $page differ from $program --help (- help only, + page only):" >&2
    cat "$work/diff" >&2
    exit 1
fi
echo "$(wc -l <"$work/help-options") options agree: $(tr '\n' ' ' <"$work/help-options")"
