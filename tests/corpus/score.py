#!/usr/bin/env python3
"""Precision, recall and F1 of tarvoln-convert on the labelled corpus.

Usage: score.py TOOL [--verbose]

Each corpus file is converted with --list on a fresh settings store, under the locale
its name gives, every sentence a paragraph of its own. A found amount counts as right
when its sentence has a label with the same currency and value.
"""
import collections
import decimal
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPORA = [("amounts-de.txt", "de_DE.UTF-8"), ("amounts-en.txt", "en_IE.UTF-8"),
           ("amounts-de-2.txt", "de_DE.UTF-8"), ("amounts-en-2.txt", "en_IE.UTF-8")]


def read_corpus(path):
    sentences = []  # (text, Counter of (currency, value))
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if line.startswith("\t"):
                currency, value = line.split()
                sentences[-1][1][(currency, decimal.Decimal(value).normalize())] += 1
            else:
                sentences.append((line, collections.Counter()))
    return sentences


def found_amounts(tool, sentences, locale):
    # Sentence i stands on line 2i + 1, an empty line after it.
    text = "".join(s + "\n\n" for s, _ in sentences)
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_CONFIG_HOME=home, LC_ALL=locale)
        out = subprocess.run([tool, "--list", "--same"], input=text.encode("utf-8"), env=env,
                             stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
    found = [collections.Counter() for _ in sentences]
    for row in out.splitlines():
        position, _found_text, currency, value, _replacement = row.split("\t")
        line = int(position.split(":")[0])
        found[(line - 1) // 2][(currency, decimal.Decimal(value).normalize())] += 1
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tool, verbose = sys.argv[1], "--verbose" in sys.argv[2:]
    total = collections.Counter()
    for name, locale in CORPORA:
        sentences = read_corpus(os.path.join(HERE, name))
        counts = collections.Counter()
        for (text, expected), got in zip(sentences, found_amounts(tool, sentences, locale)):
            right = expected & got
            counts["tp"] += sum(right.values())
            counts["fp"] += sum((got - right).values())
            counts["fn"] += sum((expected - right).values())
            if verbose and got != expected:
                print(f"  {text}\n    missed {dict(expected - right)}  wrong {dict(got - right)}")
        report(name, counts)
        total += counts
    report("all", total)


def report(name, c):
    precision = c["tp"] / (c["tp"] + c["fp"]) if c["tp"] + c["fp"] else 1.0
    recall = c["tp"] / (c["tp"] + c["fn"]) if c["tp"] + c["fn"] else 1.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    print(f"{name:16} amounts {c['tp'] + c['fn']:4}  found {c['tp'] + c['fp']:4}  "
          f"precision {precision:6.1%}  recall {recall:6.1%}  F1 {f1:6.1%}")


if __name__ == "__main__":
    main()
