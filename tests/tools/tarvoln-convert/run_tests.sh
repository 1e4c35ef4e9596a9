#!/bin/sh
# End-to-end tests of tarvoln-convert: the built binary on small fixture texts, with its
# settings store in a temporary folder (never the user's own).
# Usage: run_tests.sh TOOL FIXTURE_DIR
tool=$1
fixtures=$2
. "$(dirname "$0")/../end_to_end.sh"

# same NAME EXPECTED_FILE ACTUAL_FILE
same() {
    if ! cmp -s "$2" "$3"; then
        fail "$1"
        diff "$2" "$3" | head -20
    fi
}

# status NAME EXPECTED_STATUS COMMAND...
status() {
    name=$1
    expected=$2
    shift 2
    "$@" > "$work/out" 2> "$work/err" < /dev/null
    got=$?
    [ "$got" -eq "$expected" ] || fail "$name: status $got, expected $expected ($(cat "$work/err"))"
}

# Amounts before and after, joined, thousands, sentence ends; the rest byte for byte.
"$tool" "$fixtures/german.txt" > "$work/german.out" || fail "german: status"
same "german" "$fixtures/german.expected" "$work/german.out"
"$tool" --list "$fixtures/german.txt" > "$work/list.out" || fail "list: status"
same "list" "$fixtures/german-list.expected" "$work/list.out"
[ ! -e "$XDG_CONFIG_HOME/tarvolino/registry.reg" ] || fail "a first run must not create settings"

# No amounts, characters beyond Windows-1252, a byte order mark, CR LF: unchanged.
"$tool" < "$fixtures/plain.txt" > "$work/plain.out" || fail "plain: status"
same "plain text unchanged" "$fixtures/plain.txt" "$work/plain.out"

# Settings of this run: replace mode into francs; bare numbers of a default currency.
printf 'DM 100 und 200 DM.\n' > "$work/replace.txt"
"$tool" --set OutputReplace=1 --to FRF "$work/replace.txt" > "$work/replace.out"
printf 'FRF 335,39 und FRF 670,77.\n' > "$work/replace.expected"
same "--set and --to" "$work/replace.expected" "$work/replace.out"
printf 'Summe 12,50 bar\n' > "$work/bare.txt"
"$tool" --set OutputReplace=1 --from NLG "$work/bare.txt" > "$work/bare.out"
printf 'Summe € 5,67 bar\n' > "$work/bare.expected"
same "--from" "$work/bare.expected" "$work/bare.out"
"$tool" --set InputNumbersWithoutSymbols=0 "$work/bare.txt" > "$work/nobare.out"
same "bare numbers off" "$work/bare.txt" "$work/nobare.out"
"$tool" --set 'InputSymbolsForDEM=("Taler,A19")' --set OutputReplace=1 "$work/replace.txt" > "$work/list-set.out"
printf 'DM 100 und 200 DM.\n' > "$work/list-set.expected"
same "--set of a symbol list" "$work/list-set.expected" "$work/list-set.out"

# The active profile, or another one by name; the store is read, never written.
mkdir -p "$XDG_CONFIG_HOME/tarvolino"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\General]\r\n"DefaultProfile"="Standard"\r\n"EntriesValid"="1"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Ersatz]\r\n"OutputReplace"="1"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Standard]\r\n"OutputNewAmountInBrackets"="1"\r\n\r\n' > "$XDG_CONFIG_HOME/tarvolino/registry.reg"
cp "$XDG_CONFIG_HOME/tarvolino/registry.reg" "$work/registry.before"
"$tool" "$work/replace.txt" > "$work/active.out"
printf 'DM 100 (€ 51,13) und 200 DM (€ 102,26).\n' > "$work/active.expected"
same "active profile" "$work/active.expected" "$work/active.out"
"$tool" --profile ersatz "$work/replace.txt" > "$work/profile.out"
printf '€ 51,13 und € 102,26.\n' > "$work/profile.expected"
same "--profile" "$work/profile.expected" "$work/profile.out"
same "store untouched" "$work/registry.before" "$XDG_CONFIG_HOME/tarvolino/registry.reg"
# A damaged store is read as the program reads it: what is readable counts, the rest is
# named on standard error, and the file stays as it is.
cp "$XDG_CONFIG_HOME/tarvolino/registry.reg" "$work/registry.good"
{
    cat "$work/registry.good"
    printf '[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Standard]\r\n"OutputReplace"="1"\r\nKaputt\r\n'
} > "$XDG_CONFIG_HOME/tarvolino/registry.reg"
cp "$XDG_CONFIG_HOME/tarvolino/registry.reg" "$work/registry.damaged"
"$tool" "$work/replace.txt" > "$work/damaged.out" 2> "$work/damaged.err" || fail "damaged store: status"
same "damaged store" "$work/profile.expected" "$work/damaged.out"
grep -q "^tarvoln-convert: warning: settings store: .*registry.reg:[0-9]*: " "$work/damaged.err" ||
    fail "damaged store: no warning ($(cat "$work/damaged.err"))"
same "damaged store untouched" "$work/registry.damaged" "$XDG_CONFIG_HOME/tarvolino/registry.reg"
[ ! -e "$XDG_CONFIG_HOME/tarvolino/registry.reg.bad" ] || fail "damaged store: a copy was written"
cp "$work/registry.good" "$XDG_CONFIG_HOME/tarvolino/registry.reg"

# Windows-1252 in and out.
printf 'Preis \200 10,00 oder DM 10\n' > "$work/cp.txt"
"$tool" --encoding cp1252 --set OutputReplace=1 "$work/cp.txt" > "$work/cp.out"
printf 'Preis \200 10,00 oder \200 5,11\n' > "$work/cp.expected"
same "--encoding cp1252" "$work/cp.expected" "$work/cp.out"

# In place, and a refused run leaves the file alone.
cp "$work/replace.txt" "$work/inplace.txt"
"$tool" --in-place --profile Ersatz "$work/inplace.txt" > "$work/inplace.stdout" || fail "in place: status"
same "in place" "$work/profile.expected" "$work/inplace.txt"
[ ! -s "$work/inplace.stdout" ] || fail "in place writes nothing to standard output"
cp "$work/replace.txt" "$work/kept.txt"
status "in place with a bad setting" 2 "$tool" --in-place --set NoSuchValue=1 "$work/kept.txt"
same "bad run leaves the file" "$work/replace.txt" "$work/kept.txt"
[ -z "$(ls "$work" | grep tmp)" ] || fail "no temporary file may stay behind"

# In place through a symbolic link: the file it points to is rewritten with its
# permissions, the link stays a link.
cp "$work/replace.txt" "$work/target.txt"
chmod 640 "$work/target.txt"
ln -s target.txt "$work/link.txt"
"$tool" --in-place --profile Ersatz "$work/link.txt" || fail "in place through a link: status"
[ -L "$work/link.txt" ] || fail "in place through a link: the link was replaced"
same "in place through a link" "$work/profile.expected" "$work/target.txt"
[ "$(stat -c %a "$work/target.txt")" = 640 ] || fail "in place through a link: permissions $(stat -c %a "$work/target.txt")"
[ -z "$(ls "$work" | grep tmp)" ] || fail "no temporary file may stay behind a link"
rm -f "$work/link.txt" "$work/target.txt"

# In place loses nothing: a file of the temporary name's kind stays, a name at the file
# system's limit works, owner and group stay (when run as root), hard links are refused.
cp "$work/replace.txt" "$work/own.txt"
printf 'mine\n' > "$work/own.txt.tarvoln-convert.tmp"
cp "$work/own.txt.tarvoln-convert.tmp" "$work/own.expected"
"$tool" --in-place --profile Ersatz "$work/own.txt" || fail "in place beside a file of its own: status"
same "in place keeps a user's file" "$work/own.expected" "$work/own.txt.tarvoln-convert.tmp"
long=$(printf 'n%.0s' $(seq 1 250)).txt
cp "$work/replace.txt" "$work/$long"
"$tool" --in-place --profile Ersatz "$work/$long" || fail "in place with a 254-character name: status"
same "in place with a 254-character name" "$work/profile.expected" "$work/$long"
if [ "$(id -u)" -eq 0 ] && id nobody > /dev/null 2>&1; then
    cp "$work/replace.txt" "$work/theirs.txt"
    chown nobody:nogroup "$work/theirs.txt"
    "$tool" --in-place --profile Ersatz "$work/theirs.txt" || fail "in place of another user's file: status"
    [ "$(stat -c %U:%G "$work/theirs.txt")" = nobody:nogroup ] ||
        fail "in place of another user's file: now $(stat -c %U:%G "$work/theirs.txt")"
fi
cp "$work/replace.txt" "$work/linked.txt"
ln "$work/linked.txt" "$work/hardlink.txt"
status "in place of a file with two hard links" 2 "$tool" --in-place --profile Ersatz "$work/linked.txt"
grep -q "hard links" "$work/err" || fail "hard links: the refusal says why: $(cat "$work/err")"
same "hard links: the file stays" "$work/replace.txt" "$work/linked.txt"
[ -z "$(ls -a "$work" | grep tarvolino-)" ] || fail "no temporary file may stay behind: $(ls -a "$work")"

# Nothing is converted into a currency without rate: refused before any input is read.
status "target without rate" 2 "$tool" --set OutputDefaultCurrency=12 "$work/does-not-exist.txt"
grep -q "no usable rate" "$work/err" || fail "target without rate: $(cat "$work/err")"
status "target outside the currencies" 2 "$tool" --set OutputDefaultCurrency=99 "$work/replace.txt"
status "target with a rate of its own" 0 "$tool" --set OutputDefaultCurrency=12 --set CustomCurrency2Rate=2 "$work/replace.txt"

# A byte order mark stays in front and hides nothing.
printf '\357\273\277DM 10 bar\n' > "$work/bom.txt"
"$tool" --set OutputReplace=1 "$work/bom.txt" > "$work/bom.out"
printf '\357\273\277€ 5,11 bar\n' > "$work/bom.expected"
same "byte order mark" "$work/bom.expected" "$work/bom.out"
"$tool" --list --set OutputReplace=1 "$work/bom.txt" > "$work/bom.list"
printf '1:1\tDM 10\tDEM\t10\t€ 5,11\n' > "$work/bom-list.expected"
same "byte order mark, list" "$work/bom-list.expected" "$work/bom.list"

# Amounts already in the target currency stay as they are, unless --same; --list shows
# them with the found text as replacement.
printf 'EUR 10 und DM 10\n' > "$work/same.txt"
"$tool" --set OutputReplace=1 "$work/same.txt" > "$work/same.out"
printf 'EUR 10 und € 5,11\n' > "$work/same.expected"
same "target currency kept" "$work/same.expected" "$work/same.out"
"$tool" --set OutputReplace=1 --same "$work/same.txt" > "$work/same-too.out"
printf '€ 10,00 und € 5,11\n' > "$work/same-too.expected"
same "--same" "$work/same-too.expected" "$work/same-too.out"
"$tool" --list --set OutputReplace=1 "$work/same.txt" > "$work/same.list"
printf '1:1\tEUR 10\tEUR\t10\tEUR 10\n1:12\tDM 10\tDEM\t10\t€ 5,11\n' > "$work/same-list.expected"
same "target currency in the list" "$work/same-list.expected" "$work/same.list"

# --list: one line per change made, no overlaps; control characters and the backslash
# escaped; values in plain decimal notation.
printf 'Preise: 10 DM 20 DM 30 DM\nDM\t1.000.000 und DM\r\n0,07 oder DM\n5\n' > "$work/escape.txt"
"$tool" --list --set OutputReplace=1 --set 'OutputEURCurrencySymbol=E\' "$work/escape.txt" > "$work/escape.list"
printf '%s\n' '1:9	10 DM	DEM	10	E\\ 5,11' '1:15	20 DM	DEM	20	E\\ 10,23' '1:21	30 DM	DEM	30	E\\ 15,34' \
    '2:1	DM\t1.000.000	DEM	1000000	E\\ 511.291,88' '2:18	DM\r\n0,07	DEM	0.07	E\\ 0,04' \
    '3:11	DM\n5	DEM	5	E\\ 2,56' > "$work/escape.expected"
same "list escapes and values" "$work/escape.expected" "$work/escape.list"

# Dense and hard-wrapped text: no amount is lost at a piece boundary.
awk 'BEGIN { for (i = 1; i <= 1000; i++) printf "DM 5 "; printf "\n" }' > "$work/dense.txt"
awk 'BEGIN { for (i = 1; i <= 1000; i++) printf "€ 2,56 "; printf "\n" }' > "$work/dense.expected"
"$tool" --set OutputReplace=1 "$work/dense.txt" > "$work/dense.out"
same "dense line" "$work/dense.expected" "$work/dense.out"
awk 'BEGIN { for (i = 1; i <= 3000; i++) printf "Posten %d kostet DM\n10,50 netto\n", i }' > "$work/wrapped.txt"
tr '\n' ' ' < "$work/wrapped.txt" > "$work/unwrapped.txt"
"$tool" --list "$work/wrapped.txt" | cut -f 4 | sort | uniq -c > "$work/wrapped.values"
"$tool" --list "$work/unwrapped.txt" | cut -f 4 | sort | uniq -c > "$work/unwrapped.values"
[ "$(cat "$work/wrapped.values")" = "$(printf '   3000 10.5')" ] || fail "hard-wrapped lines: $(cat "$work/wrapped.values")"
same "hard-wrapped like unwrapped" "$work/unwrapped.values" "$work/wrapped.values"

# Bad input: a clear message and status 2.
printf 'DM \377 10\n' > "$work/bad-utf8.txt"
status "unknown option" 2 "$tool" --frobnicate
status "unknown code" 2 "$tool" --to XYZ "$work/replace.txt"
# Codes are matched as the calculator matches them, in any letter case.
"$tool" --set OutputReplace=1 --to frf "$work/replace.txt" > "$work/lower.out" || fail "lower-case code: status"
same "lower-case code" "$work/replace.out" "$work/lower.out"
status "unknown setting" 2 "$tool" --set NoSuchValue=1 "$work/replace.txt"
status "set without value" 2 "$tool" --set OutputReplace "$work/replace.txt"
status "unknown profile" 2 "$tool" --profile Nirgends "$work/replace.txt"
status "unreadable file" 2 "$tool" "$work/does-not-exist.txt"
status "invalid UTF-8" 2 "$tool" "$work/bad-utf8.txt"
grep -q "byte 3" "$work/err" || fail "invalid UTF-8 names the byte: $(cat "$work/err")"
status "unknown encoding" 2 "$tool" --encoding latin9 "$work/replace.txt"
status "in place without file" 2 "$tool" --in-place
status "valid run" 0 "$tool" "$work/replace.txt"

# Interactive: Nein, Ja, then Esc cancels the run; the answers come from the terminal.
if command -v script > /dev/null 2>&1; then
    printf 'DM 10 und DM 20 und DM 30\n' > "$work/ask.txt"
    printf '2\nJ\n\033\n' | timeout 20 script -qec "\"$tool\" --interactive --in-place --set OutputReplace=1 \"$work/ask.txt\"" /dev/null > "$work/ask.log" 2>&1
    printf 'DM 10 und € 10,23 und DM 30\n' > "$work/ask.expected"
    same "interactive answers" "$work/ask.expected" "$work/ask.txt"
    grep -q "DM 20" "$work/ask.log" || fail "interactive: the question shows the amount"
else
    # bsdutils is essential on Debian: a machine without `script` is not one we test on, and
    # a quiet skip would pass unseen.
    fail "interactive answers: no 'script' command to give the tool a terminal"
fi

# A long text: every amount of every line is found.
awk 'BEGIN { for (i = 1; i <= 30000; i++) printf "Posten %d: DM 19,99 netto, Porto 2,50 DM.\n", i }' > "$work/long.txt"
"$tool" --list "$work/long.txt" > "$work/long.list"
lines=$(wc -l < "$work/long.list")
[ "$lines" -eq 60000 ] || fail "long text: $lines amounts, expected 60000"
tail -1 "$work/long.list" | grep -q "^30000:" || fail "long text: last amount on line 30000"

# Read piece by piece: a word longer than a piece passes unchanged between amounts, from
# a file and from a pipe; invalid UTF-8 far behind the first block leaves a file rewritten
# in place untouched, with no temporary file left.
word=$(head -c 100000 /dev/zero | tr '\0' 'x')
printf 'DM 10 bar, wie vereinbart: %s und 20 DM\n\nDM 30 bar, wie vereinbart: %s\n' "$word" "$word" > "$work/word.txt"
printf '\200 5,11 bar, wie vereinbart: %s und \200 10,23\n\n\200 15,34 bar, wie vereinbart: %s\n' "$word" "$word" |
    iconv -f CP1252 -t UTF-8 > "$work/word.expected"
"$tool" --set OutputReplace=1 "$work/word.txt" > "$work/word.out" || fail "long word: status"
same "a word longer than a piece" "$work/word.expected" "$work/word.out"
"$tool" --set OutputReplace=1 < "$work/word.txt" > "$work/word-pipe.out" || fail "long word from a pipe: status"
same "a word longer than a piece, from a pipe" "$work/word.expected" "$work/word-pipe.out"
mkdir "$work/late"
{ cat "$work/long.txt"; printf 'DM \377 10\n'; } > "$work/late/bad.txt"
cp "$work/late/bad.txt" "$work/late-bad.before"
status "invalid UTF-8 late in place" 2 "$tool" --in-place "$work/late/bad.txt"
same "invalid UTF-8 late: file untouched" "$work/late-bad.before" "$work/late/bad.txt"
[ "$(ls "$work/late")" = "bad.txt" ] || fail "invalid UTF-8 late: left $(ls "$work/late")"

# From a pipe, a paragraph is converted while the writer still writes: the output shows it
# before the input ends (waited for at most ten seconds).
mkfifo "$work/fifo"
"$tool" --set OutputReplace=1 < "$work/fifo" > "$work/fifo.out" &
reader=$!
exec 3> "$work/fifo"
printf 'Erstens DM 10 bar.\n\nZweitens ' >&3
tries=0
while ! grep -q "5,11" "$work/fifo.out" && [ "$tries" -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
grep -q "5,11" "$work/fifo.out" || fail "pipe: no output before the input ended"
printf '20 DM\n' >&3
exec 3>&-
wait "$reader" || fail "pipe: status"
printf 'Erstens \200 5,11 bar.\n\nZweitens \200 10,23\n' | iconv -f CP1252 -t UTF-8 > "$work/fifo.expected"
same "pipe: the whole text" "$work/fifo.expected" "$work/fifo.out"

# A named pipe as FILE: no byte of it is lost to the look at a document's first bytes.
mkfifo "$work/named.pipe"
printf 'Miete 100 DM\n' > "$work/named.pipe" &
"$tool" --set OutputReplace=1 "$work/named.pipe" > "$work/named.out" || fail "named pipe: status"
wait
printf 'Miete € 51,13\n' > "$work/named.expected"
same "named pipe: the whole text" "$work/named.expected" "$work/named.out"

# An encrypted Office document or an old binary one (a compound file): status 2, a
# message naming the password, the file untouched.
printf '\320\317\021\340\241\261\032\341 DM 10' > "$work/protected.docx"
cp "$work/protected.docx" "$work/protected.copy"
status "compound file" 2 "$tool" --in-place "$work/protected.docx"
grep -q "password" "$work/err" || fail "compound file: no clear message ($(cat "$work/err"))"
cmp -s "$work/protected.docx" "$work/protected.copy" || fail "compound file: changed"

# An HTML page on standard input is told by its content: its attributes stay. The
# document options refuse plain text.
printf '<!DOCTYPE html><p title="DM 5">Miete <b>DM</b> 10</p>' |
    "$tool" --set OutputReplace=1 > "$work/stdin.html" || fail "HTML on standard input: status"
printf '<!DOCTYPE html><p title="DM 5">Miete <b>\342\202\254 5,11</b></p>' > "$work/stdin.expected"
same "HTML on standard input" "$work/stdin.expected" "$work/stdin.html"
status "--formulas on text" 2 "$tool" --formulas "$fixtures/plain.txt"
grep -q "XLSX and ODS" "$work/err" || fail "--formulas on text: no clear message ($(cat "$work/err"))"

# The review page: every change with its place, the found text in its line (escaped for
# HTML), the currencies and the replacement; the converted text as without it.
printf 'Miete 100 DM <bar>.\nZweite Zeile & 50 FRF\n' > "$work/report.txt"
"$tool" --set OutputReplace=1 --report "$work/report.html" "$work/report.txt" > "$work/report.out" || fail "--report: status"
printf 'Miete € 51,13 <bar>.\nZweite Zeile & € 7,62\n' > "$work/report.expected"
same "--report: the text" "$work/report.expected" "$work/report.out"
grep -q '<td>1:7</td><td>Miete <mark>100 DM</mark> &lt;bar&gt;.</td>' "$work/report.html" || fail "--report: the first change"
grep -q '<td>2:16</td><td>Zweite Zeile &amp; <mark>50 FRF</mark></td>.*FRF &rarr; EUR.*<ins>€ 7,62</ins>' "$work/report.html" ||
    fail "--report: the second change"
grep -q '<p>2 Änderungen</p>' "$work/report.html" || fail "--report: the count"
# A long line's context is cut at whole words, marked where the line goes on.
printf 'Vorweg ein langer Satz mit vielen Woertern, der weit vor dem Betrag beginnt: 100 DM und danach noch ein Rest, der weiter reicht als der Ausschnitt zeigt.\n' > "$work/long.txt"
"$tool" --set OutputReplace=1 --report "$work/long.html" "$work/long.txt" > /dev/null || fail "--report, long line: status"
grep -q '<td>…Satz mit vielen Woertern, der weit vor dem Betrag beginnt: <mark>100 DM</mark> und danach noch ein Rest, der weiter reicht als der…</td>' \
    "$work/long.html" || fail "--report: a long line's context ($(grep -o '<td>[^<]*<mark>.*</mark>[^<]*</td>' "$work/long.html"))"

finish tarvoln-convert
