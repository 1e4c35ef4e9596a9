#!/bin/sh
# tarvoln-convert on a long DOCX letter made by LibreOffice: paragraphs of German business
# text (about one amount in twenty words, some of them bold in the middle) and a price
# table. Prints the page count (LibreOffice's PDF of it), the size of the main part, the
# best wall time of several runs with --output and the peak resident size (GNU time).
# Usage: bench/document-speed.sh TOOL [PARAGRAPHS] [RUNS]
set -eu
tool=${1:?usage: document-speed.sh TOOL [PARAGRAPHS] [RUNS]}
paragraphs=${2:-1000}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LC_ALL=de_DE.UTF-8

awk -v n="$paragraphs" 'BEGIN {
    s[0] = "Sehr geehrte Damen und Herren, wir bedanken uns für Ihre Anfrage vom 12. März und bieten Ihnen an: "
    s[1] = "Der Preis beträgt <b>DM 1.2</b>34,56 zuzüglich der gesetzlichen Mehrwertsteuer von 16 %. "
    s[2] = "Für die Lieferung berechnen wir pauschal 45,00 DM, bei Abholung entfällt dieser Betrag. "
    s[3] = "Die Anzahlung von 500 deutsche Mark ist bis zum 31.12. fällig; der Rest in drei Raten. "
    s[4] = "Bitte beachten Sie, dass das Gewicht von 12,5 kg die Versandkosten erhöht. "
    s[5] = "Unser Angebot Nr. 4711 gilt vier Wochen; Skonto 2 % bei Zahlung innerhalb von 10 Tagen. "
    s[6] = "Im Vorjahr lag der Umsatz bei 12.345.678 DM, davon entfielen 2.500.000,00 DM auf den Export. "
    s[7] = "Für Kunden in Frankreich gelten 350 FRF, in Österreich öS 1.200 und in Italien 500.000 Lire. "
    srand(7)
    print "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Angebot</title></head><body>"
    for (p = 0; p < n; p++) {
        if (p % 50 == 0) {
            print "<h2>Abschnitt " (p / 50 + 1) "</h2><table border=\"1\">"
            for (r = 0; r < 5; r++) print "<tr><td>Posten " r "</td><td>" (r + 1) * 125 ",00 DM</td></tr>"
            print "</table>"
        }
        line = "<p>"
        for (k = 0; k < 4; k++) line = line s[int(rand() * 8)]
        print line "</p>"
    }
    print "</body></html>"
}' > "$work/letter.html"
(cd "$work" && soffice --headless --convert-to docx:"MS Word 2007 XML" letter.html > /dev/null 2>&1 &&
    soffice --headless --convert-to pdf letter.docx > /dev/null 2>&1)
pages=$(pdfinfo "$work/letter.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }')
main_part=$(unzip -l "$work/letter.docx" word/document.xml | awk '/word\/document.xml/ { print $1 }')

best=
i=0
while [ "$i" -lt "$runs" ]; do
    start=$(date +%s.%N)
    "$tool" --output "$work/out.docx" "$work/letter.docx"
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    best=$(printf '%s\n%s\n' "$t" "${best:-$t}" | sort -g | head -1)
    i=$((i + 1))
done
rss=$(/usr/bin/time -f %M "$tool" --output "$work/out.docx" "$work/letter.docx" 2>&1 >/dev/null | tail -1)
amounts=$("$tool" --list "$work/letter.docx" | wc -l)
echo "pages: ${pages:-?}  word/document.xml: $main_part bytes  amounts: $amounts"
echo "best of $runs: $best s  peak resident: $((rss / 1024)) MB"
