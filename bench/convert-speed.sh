#!/bin/sh
# The whole tarvoln-convert process against `wc -w` on the same generated German business
# text, run side by side (best of several alternating runs each); prints the throughput of
# both and their ratio; then the tool's peak resident size on that text and on one of 100 MB
# (the same text over and over), from a file and from a pipe. The tool runs with the default
# settings (a fresh settings folder). The resident size needs GNU time (/usr/bin/time).
# Usage: bench/convert-speed.sh TOOL [MEGABYTES] [RUNS]
set -eu
tool=${1:?usage: convert-speed.sh TOOL [MEGABYTES] [RUNS]}
megabytes=${2:-5}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
export LC_ALL=de_DE.UTF-8

# Roughly one amount in twenty words: symbols before and after, joined, thousands
# separators, bare numbers, units, two-word names, dates and item numbers.
awk -v bytes=$((megabytes * 1024 * 1024)) 'BEGIN {
    s[0] = "Sehr geehrte Damen und Herren, wir bedanken uns für Ihre Anfrage vom 12. März und bieten Ihnen an: "
    s[1] = "Der Preis beträgt DM 1.234,56 zuzüglich der gesetzlichen Mehrwertsteuer von 16 %. "
    s[2] = "Für die Lieferung berechnen wir pauschal 45,00 DM, bei Abholung entfällt dieser Betrag. "
    s[3] = "Die Anzahlung von 500 deutsche Mark ist bis zum 31.12. fällig; der Rest in drei Raten zu je 250,00. "
    s[4] = "Bitte beachten Sie, dass das Gewicht von 12,5 kg die Versandkosten erhöht. "
    s[5] = "Unser Angebot Nr. 4711 gilt vier Wochen; Skonto 2 % bei Zahlung innerhalb von 10 Tagen. "
    s[6] = "Im Vorjahr lag der Umsatz bei 12.345.678 DM, davon entfielen 2.500.000,00 DM auf den Export. "
    s[7] = "Die Rechnung über 99DM wurde mit Scheck beglichen, die Gutschrift über -15,30 DM folgt. "
    s[8] = "Für Kunden in Frankreich gelten 350 FRF, in Österreich öS 1.200 und in Italien 500.000 Lire. "
    s[9] = "Mit freundlichen Grüßen aus Frankfurt am Main, Ihr Vertriebsteam der Muster GmbH & Co. KG.\n"
    srand(7)
    size = 0
    while (size < bytes) {
        line = s[int(rand() * 10)]
        printf "%s", line
        size += length(line)
    }
}' > "$work/text.txt"
size=$(wc -c < "$work/text.txt")

now() { date +%s.%N; }
# seconds COMMAND...: the wall time of one run, output discarded
seconds() {
    start=$(now)
    "$@" > /dev/null
    end=$(now)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
}
best() { sort -g | head -1; }
# The processor time (user + system) the shell's children have used so far; `times` runs
# in this shell, not in a subshell that has no children of its own.
children_cpu() {
    times > "$work/times"
    awk 'NR == 2 {
        n = split($0, t, " ")
        total = 0
        for (i = 1; i <= n; i++) { split(t[i], ms, "m"); total += ms[1] * 60 + ms[2] }
        printf "%.6f\n", total
    }' "$work/times"
}

# Alternating runs for the wall time of the best run; then each command alone for the
# processor time per run, which a loaded machine disturbs less.
: > "$work/wc.times"
: > "$work/tool.times"
i=0
while [ "$i" -lt "$runs" ]; do
    seconds wc -w "$work/text.txt" >> "$work/wc.times"
    seconds "$tool" "$work/text.txt" >> "$work/tool.times"
    i=$((i + 1))
done
children_cpu > "$work/cpu.0"
i=0
while [ "$i" -lt "$runs" ]; do
    wc -w "$work/text.txt" > /dev/null
    i=$((i + 1))
done
children_cpu > "$work/cpu.1"
i=0
while [ "$i" -lt "$runs" ]; do
    "$tool" "$work/text.txt" > /dev/null
    i=$((i + 1))
done
children_cpu > "$work/cpu.2"
wc_cpu=$(awk -v a="$(cat "$work/cpu.0")" -v b="$(cat "$work/cpu.1")" 'BEGIN { printf "%.6f", b - a }')
tool_cpu=$(awk -v a="$(cat "$work/cpu.1")" -v b="$(cat "$work/cpu.2")" 'BEGIN { printf "%.6f", b - a }')
wc_time=$(best < "$work/wc.times")
tool_time=$(best < "$work/tool.times")
"$tool" --list "$work/text.txt" > "$work/list.txt"

awk -v size="$size" -v w="$wc_time" -v t="$tool_time" -v wcpu="$wc_cpu" -v tcpu="$tool_cpu" -v runs="$runs" \
    -v amounts="$(wc -l < "$work/list.txt")" -v words="$(wc -w < "$work/text.txt")" 'BEGIN {
    mb = size / 1048576
    wcpu /= runs
    tcpu /= runs
    printf "text:            %.2f MB, %d words, %d amounts; %d runs each\n", mb, words, amounts, runs
    printf "                 wall (best run)          processor (mean)\n"
    printf "wc -w:           %8.1f MB/s %7.3f s  %8.1f MB/s %7.3f s\n", mb / w, w, mb / wcpu, wcpu
    printf "tarvoln-convert: %8.1f MB/s %7.3f s  %8.1f MB/s %7.3f s\n", mb / t, t, mb / tcpu, tcpu
    printf "ratio:           %8.3f (1/%.1f)       %8.3f (1/%.1f)\n", w / t, t / w, wcpu / tcpu, tcpu / wcpu
}'

# peak file|pipe TEXT: the tool's peak resident size in MB for one run on TEXT
peak() {
    if [ "$1" = file ]; then
        /usr/bin/time -f %M -o "$work/peak" "$tool" "$2" > /dev/null
    else
        cat "$2" | /usr/bin/time -f %M -o "$work/peak" "$tool" > /dev/null
    fi
    awk '{ printf "%.1f", $1 / 1024 }' "$work/peak"
}
if [ -x /usr/bin/time ]; then
    copies=$(( (100 * 1048576 + size - 1) / size ))
    i=0
    while [ "$i" -lt "$copies" ]; do
        cat "$work/text.txt"
        i=$((i + 1))
    done > "$work/large.txt"
    large=$(wc -c < "$work/large.txt")
    printf "peak resident:   %.0f MB text: %s MB from a file, %s MB from a pipe\n" "$(awk -v s="$size" 'BEGIN { print s / 1048576 }')" \
        "$(peak file "$work/text.txt")" "$(peak pipe "$work/text.txt")"
    printf "                 %.0f MB text: %s MB from a file, %s MB from a pipe\n" "$(awk -v s="$large" 'BEGIN { print s / 1048576 }')" \
        "$(peak file "$work/large.txt")" "$(peak pipe "$work/large.txt")"
else
    echo "peak resident:   not measured (needs GNU time as /usr/bin/time)"
fi
