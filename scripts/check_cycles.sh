#!/bin/bash
# SPDX-License-Identifier: MIT
# Checks that no two source files need each other, directly or round a loop.
# A file needs another when its object leaves a symbol undefined that the
# other's object defines (nm); weak definitions (inline functions, template
# instances) are every user's own and tie nothing. Prints each loop with the
# symbols that close it and exits 1; exits 0 when there is none.
# Usage: check_cycles.sh ARCHIVE.a...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 ARCHIVE.a..." >&2; exit 2; }

for archive in "$@"; do
    [ -r "$archive" ] || { echo "check_cycles: cannot read $archive" >&2; exit 2; }
done

# POSIX format: "lib/libx.a[file.cpp.o]: symbol TYPE ...", read as "x/file.cpp symbol TYPE".
set +e
for archive in "$@"; do
    nm -A -P "$archive" | sed -E 's#^.*/lib([^/]+)\.a\[([^]]+)\.o\]:#\1/\2#'
done | awk '
    # Strong global definitions name their file; a second one makes the name ambiguous.
    $3 ~ /^[TDBRGSC]$/ { if ($2 in owner) owner[$2] = ""; else owner[$2] = $1; next }
    $3 == "U" { need[++needs] = $1 SUBSEP $2 }
    END {
        for (i = 1; i <= needs; i++) {
            split(need[i], pair, SUBSEP)
            to = owner[pair[2]]
            if (to == "" || to == pair[1]) continue
            if (!((pair[1], to) in edge)) { out[pair[1]] = out[pair[1]] " " to; nodes[pair[1]]; nodes[to] }
            edge[pair[1], to] = edge[pair[1], to] " " pair[2]
        }
        for (n in nodes) if (!(n in index_)) Connect(n)
        exit (loops > 0)
    }
    # Tarjan: each strongly connected set of more than one file is a loop.
    function Connect(v,    ws, w, i, count, member) {
        index_[v] = low[v] = ++counter
        stack[++top] = v; onStack[v] = 1
        count = split(out[v], ws, " ")
        for (i = 1; i <= count; i++) {
            w = ws[i]
            if (!(w in index_)) { Connect(w); if (low[w] < low[v]) low[v] = low[w] }
            else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
        }
        if (low[v] != index_[v]) return
        size = 0
        do { member = stack[top--]; onStack[member] = 0; loop[++size] = member } while (member != v)
        if (size > 1) Report()
    }
    function Report(    i, j) {
        loops++
        print "loop between " size " files:"
        for (i = 1; i <= size; i++) for (j = 1; j <= size; j++)
            if ((loop[i], loop[j]) in edge) print "  " loop[i] " -> " loop[j] ":" edge[loop[i], loop[j]]
    }
' | c++filt
status=${PIPESTATUS[1]}
set -e
[ "$status" -eq 0 ] && echo "check_cycles: no loop between files"
exit "$status"
