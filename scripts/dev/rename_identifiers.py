#!/usr/bin/env python3
"""Renames C++ identifiers from tables, leaving string and character literals alone.

Each table line: CLASS <TAB> OLD <TAB> NEW <TAB> OBJECT_NAME <TAB> WHAT. A name is renamed as a
whole token, in code and comments, in the files of its class's piece (the program, the tariff
library or the report library with their tests and benchmarks) that name the class, and in the
class's own files. The compiler then tells what a token rename got wrong; a token that two classes
would rename differently in one file is listed, not renamed.

    scripts/dev/rename_identifiers.py [--dry-run] [--everywhere] TABLE.tsv...

--everywhere: also where the class is not named (a test reaching a page through its fixture),
except names that are plain lowercase words.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
PIECES = {
    "kolvane": ["kolvane/", "tests/kolvane/", "bench/bench_editor.cpp", "bench/bench_kolvane.cpp"],
    "report": ["report/", "tests/report/", "bench/bench_report.cpp"],
}
SEARCHED = ["drovik/", "kolvane/", "report/", "tests/", "bench/", "fuzz/"]
# Comments (whose words are renamed too), literals (left alone), numbers, identifiers.
TOKEN = re.compile(r'(?P<comment>//[^\n]*|/\*.*?\*/)|(?P<literal>R"([^(\s]*)\(.*?\)\3"|"(?:\\.|[^"\\\n])*"|'
                   r"'(?:\\.|[^'\\\n])*')|\d[\w.]*|(?P<word>[A-Za-z_]\w*)", re.S)
WORD = re.compile(r"[A-Za-z_]\w*")


def piece_of(path):
    for piece, prefixes in PIECES.items():
        if any(path.startswith(p) for p in prefixes):
            return piece
    return "drovik"


def class_piece(cls):
    return cls.split("::")[0] if "::" in cls else "drovik"


def main(argv):
    dry = "--dry-run" in argv
    everywhere = "--everywhere" in argv
    rows = []
    for table in [a for a in argv if not a.startswith("--")]:
        for line in Path(table).read_text().splitlines():
            cols = line.split("\t")
            if len(cols) >= 3 and cols[0] and not line.startswith("#"):
                rows.append((cols[0], cols[1], cols[2]))
    files = sorted(p for d in SEARCHED for p in (ROOT / d).rglob("*") if p.suffix in (".h", ".cpp"))
    changed = 0
    for path in files:
        rel = str(path.relative_to(ROOT))
        text = path.read_text()
        tokens = set()
        for m in TOKEN.finditer(text):
            if m.group("word"):
                tokens.add(m.group("word"))
            elif m.group("comment"):
                tokens.update(WORD.findall(m.group("comment")))
        mapping, clashes = {}, set()
        for cls, old, new in rows:
            piece = class_piece(cls)
            bare = cls.split("::")[-1]
            if piece_of(rel) != piece or old not in tokens:
                continue
            # A member is reached only where its class is named (or from the class's own files).
            if old != bare and bare not in tokens and not (everywhere and not (old.isalpha() and old.islower())):
                continue
            if mapping.get(old, new) != new:
                clashes.add(old)
            mapping[old] = new
        for old in clashes:
            print(f"{rel}: {old} has two new names; renamed nowhere in this file", file=sys.stderr)
            del mapping[old]
        if not mapping:
            continue

        def swap(m):
            if m.group("word"):
                return mapping.get(m.group("word"), m.group("word"))
            if m.group("comment"):
                # A plain lowercase word in prose ("mail") is prose, not the member.
                return WORD.sub(lambda w: w.group(0) if w.group(0).isalpha() and w.group(0).islower()
                                else mapping.get(w.group(0), w.group(0)), m.group("comment"))
            return m.group(0)

        new_text = TOKEN.sub(swap, text)
        if new_text != text:
            changed += 1
            print(f"{rel}: {len(mapping)} names" + (f" {sorted(mapping)}" if dry else ""))
            if not dry:
                path.write_text(new_text)
    print(f"{changed} files {'would change' if dry else 'changed'}")


if __name__ == "__main__":
    main(sys.argv[1:])
