#!/usr/bin/env python3
"""Prints, per folder under src/, the largest group of units that reach each
other through #include "..." lines (a strongly connected component of the
include graph). A unit is a file name without its extension: foo.h and
foo.cpp are one unit; a .cpp including its own header is no edge."""
import os
import re
import sys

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


def components(graph):
    # Tarjan's algorithm, iterative.
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(root):
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter[0]
                    counter[0] += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    group = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        group.append(member)
                        if member == node:
                            break
                    result.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return result


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        graph = units(path)
        largest = max(components(graph), key=len, default=[])
        knot = largest if len(largest) > 1 else []
        print(f"{folder}: {len(knot)} of {len(graph)} units" + (f" ({', '.join(knot)})" if knot else ""))


if __name__ == "__main__":
    main()
