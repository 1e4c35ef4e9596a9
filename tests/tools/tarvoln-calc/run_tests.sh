#!/bin/sh
# End-to-end tests of tarvoln-calc: the built binary with its settings store in a
# temporary folder (never the user's own).
# Usage: run_tests.sh TOOL
tool=$1
. "$(dirname "$0")/../end_to_end.sh"

# expect NAME EXPECTED_TEXT ARGS...: standard output and status 0
expect() {
    name=$1
    printf '%s\n' "$2" > "$work/expected"
    shift 2
    "$tool" "$@" > "$work/out" 2> "$work/err" < /dev/null || fail "$name: status $? ($(cat "$work/err"))"
    if ! cmp -s "$work/expected" "$work/out"; then
        fail "$name"
        diff "$work/expected" "$work/out" | head -20
    fi
}

# refused NAME ARGS...: status 2 and a message naming the tool
refused() {
    name=$1
    shift
    "$tool" "$@" > "$work/out" 2> "$work/err" < /dev/null
    got=$?
    [ "$got" -eq 2 ] || fail "$name: status $got, expected 2"
    grep -q '^tarvoln-calc: ' "$work/err" || fail "$name: no message"
    [ ! -s "$work/out" ] || fail "$name: printed rows"
}

# The stored precision by default (1: the smallest transfer unit); the row typed in
# shows the amount as entered; no grouping.
expect "default" "EUR    51,13
ATS   703,55
BEF     2063
DEM      100
ESP     8507
FIM   304,00
FRF   335,39
IEP    40,27
ITL    99000
NLG   112,67
PTE 10250,50" 100 DEM
[ ! -e "$XDG_CONFIG_HOME/tarvolino/registry.reg" ] || fail "a run must not create settings"

# Each precision, and names and rates as further columns.
expect "precision 0" "ATS 703,552967282433
BEF 2062,54633582673" --precision 0 100 DEM --set CalculatorLineEUR=0 --set CalculatorLineDEM=0 --set CalculatorLineESP=0 \
    --set CalculatorLineFIM=0 --set CalculatorLineFRF=0 --set CalculatorLineIEP=0 --set CalculatorLineITL=0 \
    --set CalculatorLineNLG=0 --set CalculatorLinePTE=0
expect "precision 2, names, rates" "EUR    51,13  Euro                             1
ATS   703,60  österreichische Schilling  13,7603
DEM      100  deutsche Mark              1,95583
ITL    99000  italienische Lire          1936,27
PTE 10250,00  portugiesische Escudos     200,482" --precision 2 --names --rates 100 DEM \
    --set CalculatorLineBEF=0 --set CalculatorLineESP=0 --set CalculatorLineFIM=0 --set CalculatorLineFRF=0 \
    --set CalculatorLineIEP=0 --set CalculatorLineNLG=0
expect "precision 3 from the output format" "EUR -0,5
FRF -2,5" --precision 3 --set OutputEURDecimals=1 --set OutputEURRoundingStrategy=2 \
    --set OutputEURRoundToMultipleOf=0,5 --set OutputEURRoundingDirection=1 -2,5 frf \
    --set CalculatorLineATS=0 --set CalculatorLineBEF=0 --set CalculatorLineDEM=0 --set CalculatorLineESP=0 \
    --set CalculatorLineFIM=0 --set CalculatorLineIEP=0 --set CalculatorLineITL=0 --set CalculatorLineNLG=0 \
    --set CalculatorLinePTE=0

# Amounts that do not fit: 15 digits or more, or beyond 10^15.
expect "overflow" "EUR   1000000000000
DEM        Überlauf
IEP 787564000000,00
ITL        Überlauf" 1000000000000 EUR --set CalculatorLineATS=0 --set CalculatorLineBEF=0 \
    --set CalculatorLineESP=0 --set CalculatorLineFIM=0 --set CalculatorLineFRF=0 --set CalculatorLineNLG=0 \
    --set CalculatorLinePTE=0

# The active profile's rows and precision; a custom currency by its symbol; --profile.
mkdir -p "$XDG_CONFIG_HOME/tarvolino"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\General]\r\n"DefaultProfile"="Standard"\r\n"EntriesValid"="1"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Standard]\r\n"CalculatorPrecision"="2"\r\n"CustomCurrency1Symbol"="CHF"\r\n"CustomCurrency1Rate"="1,5"\r\n"CalculatorLineCUS1"="1"\r\n"CalculatorLineATS"="0"\r\n"CalculatorLineBEF"="0"\r\n"CalculatorLineESP"="0"\r\n"CalculatorLineFIM"="0"\r\n"CalculatorLineFRF"="0"\r\n"CalculatorLineIEP"="0"\r\n"CalculatorLineITL"="0"\r\n"CalculatorLineNLG"="0"\r\n"CalculatorLinePTE"="0"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tarvolino\\Profile Leer]\r\n\r\n' > "$XDG_CONFIG_HOME/tarvolino/registry.reg"
cp "$XDG_CONFIG_HOME/tarvolino/registry.reg" "$work/registry.before"
expect "active profile" "EUR 10,00
DEM 19,56
CHF    15" 15 CHF
expect "--profile" "EUR    5,11
ATS   70,36
BEF     206
DEM      10
ESP     851
FIM   30,40
FRF   33,54
IEP    4,03
ITL    9900
NLG   11,27
PTE 1025,00" --profile leer 10 DEM
cmp -s "$work/registry.before" "$XDG_CONFIG_HOME/tarvolino/registry.reg" || fail "the store was changed"

# A currency without a rate: every amount -1, as the calculator shows it.
expect "no rate" "EUR -1,00
DEM -1,00
CHF     5" --set CustomCurrency1Rate= 5 CHF

# Bad input ends with status 2 and a message.
refused "unknown code" 100 XYZ
refused "undefined custom currency" --profile leer 100 CUS1
refused "not a number" abc DEM
refused "thousands separator" 1.000 DEM
refused "missing code" 100
refused "bad precision" --precision 4 100 DEM
refused "unknown option" --fast 100 DEM
refused "unknown setting" --set Nichts=1 100 DEM
refused "unknown profile" --profile Fremd 100 DEM

# Exact to the last cent: 500 x 1.95583 is 977.915, which rounds up.
"$tool" 500 EUR > "$work/out" 2> "$work/err"
grep -q '^DEM *977,92$' "$work/out" || fail "500 EUR: DEM $(grep DEM "$work/out")"
# The help ends with a line break.
[ "$("$tool" --help | tail -c 1 | od -An -c | tr -d ' ')" = '\n' ] || fail "--help does not end with a line break"

finish tarvoln-calc
