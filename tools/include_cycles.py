#!/usr/bin/env python3
"""Lists the include cycles inside each folder given (default: every product
folder): a header and its source count as one unit, and a cycle is a group
of units that reach each other through their quoted includes. Prints one
line per cycle and exits 1 when there is any."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def units_of(folder):
    """The unit each file of `folder` belongs to, and the units it includes."""
    edges = {}
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        targets = edges.setdefault(stem, set())
        for inc in INCLUDE.findall(text):
            head, base = os.path.split(inc)
            # Only the folder's own headers: "X.h" or "folder/X.h".
            if head not in ("", os.path.basename(folder)):
                continue
            other = os.path.splitext(base)[0]
            if other != stem and os.path.exists(os.path.join(folder, base)):
                targets.add(other)
    return edges


def cycles(edges):
    """Tarjan's strongly connected components of more than one unit."""
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


def main():
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folders = sys.argv[1:] or ["app", "document", "view", "dialogs", "fontfile",
                               "framework", "platform"]
    bad = 0
    for folder in folders:
        path = folder if os.path.isabs(folder) else os.path.join(top, folder)
        for group in cycles(units_of(path)):
            print(f"{os.path.basename(path)}: " + " <-> ".join(group))
            bad = 1
    return bad


if __name__ == "__main__":
    sys.exit(main())
