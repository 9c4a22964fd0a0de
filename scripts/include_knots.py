#!/usr/bin/env python3
"""Prints, per folder under src/, the largest group of units that reach each
other through #include "..." lines (a strongly connected component of the
include graph). A unit is a file name without its extension: foo.h and
foo.cpp are one unit; a .cpp including its own header is no edge."""
import os
import re
import sys

# The strongly connected components, as the layer check finds them for folders.
from check_layers import circles

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def units(folder):
    graph = {}
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        edges = graph.setdefault(stem, set())
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for target in INCLUDE.findall(f.read()):
                base = os.path.basename(target)
                if os.path.dirname(target) == os.path.basename(folder) or "/" not in target:
                    edges.add(os.path.splitext(base)[0])
    for stem in graph:
        graph[stem] = {t for t in graph[stem] if t in graph and t != stem}
    return graph


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        graph = units(path)
        knot = max(circles(graph), key=len, default=[])
        print(f"{folder}: {len(knot)} of {len(graph)} units" + (f" ({', '.join(knot)})" if knot else ""))


if __name__ == "__main__":
    main()
