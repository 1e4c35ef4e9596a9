#!/bin/sh
# tarvoln-convert on documents a real office program made, read back by that program:
# LibreOffice (without GUI) makes DOCX, ODT, XLSX and ODS files from flat sources, the tool
# converts them, and LibreOffice prints or exports the results; the text documents must
# show the original's text with exactly the expected amounts replaced (body, header,
# footer, footnote, table, an amount split over formatted runs), the spreadsheets the
# expected cell values.
# Usage: run_office_tests.sh TOOL FIXTURE_DIR
tool=$1
fixtures=$2
if ! command -v soffice > /dev/null || ! command -v pdftotext > /dev/null; then
    echo "FAIL: LibreOffice or pdftotext missing (scripts/deps.sh office installs them)"
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LC_ALL=C.UTF-8 LANG=C.UTF-8
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A private profile, so that parallel runs do not share one.
office() {
    soffice -env:UserInstallation="file://$work/profile" --headless "$@" > "$work/office.log" 2>&1
}

# The text LibreOffice shows of a document: printed to PDF, the PDF's text.
shown() {
    rm -rf "$work/pdf"
    office --convert-to pdf --outdir "$work/pdf" "$1" || fail "LibreOffice cannot print $1: $(cat "$work/office.log")"
    pdftotext "$work/pdf/"*.pdf "$2"
}

cp "$fixtures/letter.fodt" "$work/letter.fodt"
for format in docx odt; do
    case $format in
        docx) filter='docx:MS Word 2007 XML' ;;
        odt) filter=odt ;;
    esac
    office --convert-to "$filter" --outdir "$work" "$work/letter.fodt" || { fail "$format: LibreOffice cannot make it"; continue; }
    original="$work/letter.$format"
    converted="$work/converted/letter.$format"
    mkdir -p "$work/converted"
    # The tool's regional settings come from the locale's name: German decimals.
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --output "$converted" "$original" \
        2> "$work/err" || fail "$format: status $? ($(cat "$work/err"))"
    shown "$original" "$work/original.txt"
    shown "$converted" "$work/converted.txt"
    sed -f "$fixtures/expected.sed" "$work/original.txt" > "$work/expected.txt"
    if ! cmp -s "$work/expected.txt" "$work/converted.txt"; then
        fail "$format: the converted document shows other text than expected"
        diff "$work/expected.txt" "$work/converted.txt" | head -20
    fi
    grep -q "DM\|FRF\|ITL" "$work/converted.txt" && fail "$format: an amount was left: $(grep "DM\|FRF\|ITL" "$work/converted.txt")"

    # Tracked changes: LibreOffice sees each change as a deletion and an insertion by the
    # author (an OpenDocument's header and footer are changed directly: LibreOffice keeps
    # no tracked changes there).
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --track-changes "Anna Prüfer" --output "$work/tracked.$format" \
        "$original" 2> "$work/err" || fail "$format: --track-changes: status $? ($(cat "$work/err"))"
    rm -rf "$work/flat"
    office --convert-to fodt --outdir "$work/flat" "$work/tracked.$format" || fail "$format: LibreOffice cannot read the tracked changes"
    case $format in
        docx) expected_changes=8 ;;
        odt) expected_changes=6 ;;
    esac
    for kind in deletion insertion; do
        got=$(grep -o "<text:$kind>" "$work/flat/tracked.fodt" | wc -l)
        [ "$got" -eq "$expected_changes" ] || fail "$format: $got tracked ${kind}s, expected $expected_changes"
    done
    got=$(grep -o "<dc:creator>Anna Prüfer</dc:creator>" "$work/flat/tracked.fodt" | wc -l)
    [ "$got" -eq $((2 * expected_changes)) ] || fail "$format: $got changes by the author, expected $((2 * expected_changes))"

    # In place: the same bytes as with --output.
    cp "$original" "$work/inplace.$format"
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --in-place "$work/inplace.$format" || fail "$format: --in-place"
    cmp -s "$converted" "$work/inplace.$format" || fail "$format: --in-place wrote other bytes than --output"

    # Bad input: exit 2, a message, the file untouched.
    head -c 2000 "$original" > "$work/cut.$format"
    cp "$work/cut.$format" "$work/cut.copy"
    "$tool" --in-place "$work/cut.$format" 2> "$work/err"
    [ $? -eq 2 ] || fail "$format: a cut archive must end with status 2"
    grep -q "zip archive" "$work/err" || fail "$format: no clear message for a cut archive: $(cat "$work/err")"
    cmp -s "$work/cut.$format" "$work/cut.copy" || fail "$format: a cut archive was changed"
    "$tool" "$original" > /dev/null 2> "$work/err"
    [ $? -eq 2 ] || fail "$format: a document must not go to standard output"
done

# Spreadsheets: currency cells (DM, FRF as "F", ITL as "L." with no decimals) get the exact
# euro value and a euro format, a text cell's amount is converted, the formula computes
# anew from the converted cell, a plain number stays.
cp "$fixtures/book.fods" "$work/book.fods"
for format in xlsx ods; do
    office --convert-to "$format" --outdir "$work" "$work/book.fods" || { fail "$format: LibreOffice cannot make it"; continue; }
    original="$work/book.$format"
    converted="$work/converted/book.$format"
    mkdir -p "$work/converted"
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --output "$converted" "$original" 2> "$work/err" ||
        fail "$format: status $? ($(cat "$work/err"))"
    rm -rf "$work/csv"
    # The cells' values as they are, UTF-8.
    office --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false" --outdir "$work/csv" "$converted" ||
        fail "$format: LibreOffice cannot read the result"
    if ! cmp -s "$fixtures/book.expected.csv" "$work/csv/book.csv"; then
        fail "$format: the cells are not as expected"
        diff "$fixtures/book.expected.csv" "$work/csv/book.csv" | head -20
    fi
    shown "$converted" "$work/book.txt"
    got=$(grep -c "€" "$work/book.txt")
    [ "$got" -eq 6 ] || fail "$format: $got lines show the euro, expected 6: $(cat "$work/book.txt")"
    grep -q "[0-9] DM$\|[0-9] F$\|L\. [0-9]" "$work/book.txt" && fail "$format: a cell still shows an old currency: $(cat "$work/book.txt")"
    # --formulas: the constant 100 DM of a currency cell's formula becomes 51.13, and
    # LibreOffice computes the cell anew from it on reading; the factor 2 stays.
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --formulas --output "$work/formulas.$format" "$original" \
        2> "$work/err" || fail "$format: --formulas: status $? ($(cat "$work/err"))"
    rm -rf "$work/csv"
    office --convert-to "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false" --outdir "$work/csv" \
        "$work/formulas.$format" || fail "$format: LibreOffice cannot read the result of --formulas"
    sed 's/^Zuschlag,731.22$/Zuschlag,682.35/' "$fixtures/book.expected.csv" \
        > "$work/formulas.expected.csv"
    if ! cmp -s "$work/formulas.expected.csv" "$work/csv/formulas.csv"; then
        fail "$format: --formulas: the cells are not as expected"
        diff "$work/formulas.expected.csv" "$work/csv/formulas.csv" | head -20
    fi
    rm -rf "$work/flat"
    office --convert-to fods --outdir "$work/flat" "$work/formulas.$format" ||
        fail "$format: LibreOffice cannot read the result of --formulas"
    grep -q 'table:formula="of:=\[\.B2\]+51\.13"' "$work/flat/formulas.fods" ||
        fail "$format: --formulas: the formula is not of:=[.B2]+51.13: $(grep -o 'table:formula="[^"]*"' "$work/flat/formulas.fods")"
    # From standard input: the same document as from the file, and only with --output.
    LC_ALL=de_DE.UTF-8 "$tool" --set OutputReplace=1 --output "$work/stdin.$format" < "$original" 2> "$work/err" ||
        fail "$format: from standard input: status $? ($(cat "$work/err"))"
    cmp -s "$converted" "$work/stdin.$format" || fail "$format: from standard input other bytes than from the file"
    "$tool" < "$original" > "$work/stdout" 2> "$work/err"
    [ $? -eq 2 ] && [ ! -s "$work/stdout" ] || fail "$format: a document from standard input went to standard output"
    grep -q "standard input holds an* [A-Z]* document" "$work/err" || fail "$format: no clear message: $(cat "$work/err")"
    LC_ALL=de_DE.UTF-8 "$tool" --track-changes --output "$work/tracked.$format" "$original" 2> "$work/err"
    [ $? -eq 2 ] || fail "$format: --track-changes must be refused for spreadsheets"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all office document tests passed"
