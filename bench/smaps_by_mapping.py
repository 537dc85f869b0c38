#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Resident memory of a process by what is mapped: each file (all its
segments together), the heap, malloc's arenas of other threads, thread
stacks and the other anonymous mappings, from /proc/PID/smaps.

    bench/smaps_by_mapping.py PID|SMAPS [PID|SMAPS]

With two, the second (a peer such as xclock) is shown beside the first and
the rows are sorted by the first's Rss. Columns in KiB: Rss; Private_Dirty
(for a file, the pages its relocations, .data and .bss wrote); Anonymous;
the file's clean pages (Rss less Anonymous).
"""
import re
import sys
from collections import Counter

HEADER = re.compile(r"^([0-9a-f]+)-([0-9a-f]+) (\S+) \S+ \S+ \d+\s*(.*)$")
ARENA_ALIGN = 64 << 20  # glibc reserves each further arena 64 MiB-aligned
FIELDS = ("Rss", "Private_Dirty", "Anonymous")


def kind(start, end, perms, name):
    if name.startswith("/"):
        return re.sub(r"\.so[.0-9]*$", ".so", name.rsplit("/", 1)[1])
    if name:
        return name
    if perms == "---p":
        return "[guard or reserve]"
    if start % ARENA_ALIGN == 0:
        return "[malloc arena]"
    if end - start >= 8 << 20:
        return "[thread stack]"
    return "[anonymous, other]"


def by_mapping(source):
    path = f"/proc/{source}/smaps" if source.isdigit() else source
    rows, current = {}, None
    with open(path) as smaps:
        for line in smaps:
            header = HEADER.match(line)
            if header:
                start, end = int(header[1], 16), int(header[2], 16)
                current = rows.setdefault(kind(start, end, header[3], header[4].strip()), Counter())
                continue
            field, _, value = line.partition(":")
            if field in FIELDS and current is not None:
                current[field] += int(value.split()[0])
    return rows


def cells(row):
    return f"{row['Rss']:6d} {row['Private_Dirty']:6d} {row['Anonymous']:6d} {row['Rss'] - row['Anonymous']:6d}"


def main(argv):
    if not 2 <= len(argv) <= 3:
        print(__doc__, file=sys.stderr)
        return 2
    tables = [by_mapping(source) for source in argv[1:]]
    names = sorted(set().union(*tables), key=lambda n: (-tables[0].get(n, Counter())["Rss"], n))
    head = "   Rss  PrivD   Anon  Clean"
    print(f"{'mapping':36s} {head}" + (f"  |{head}" if len(tables) > 1 else ""))
    for name in names + ["total"]:
        if name == "total":
            line = [sum(t.values(), Counter()) for t in tables]
        else:
            line = [t.get(name, Counter()) for t in tables]
        if any(row["Rss"] for row in line) or name == "total":
            print(f"{name[:36]:36s} " + "  | ".join(cells(row) for row in line))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
