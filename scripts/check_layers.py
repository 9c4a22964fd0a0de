#!/usr/bin/env python3
"""Checks that the folders under src/ are layers and that no source file is long.

Every `#include "folder/..."` line in src/ counts. The layers are the folder
list in src/CMakeLists.txt, lowest first: a folder may include only folders
listed before it, and no two folders may include each other, directly or
through others. Each folder's CMakeLists.txt links its library, pomuro_<folder>:
the libraries of the layers it links are exactly those of the folders it
includes, all listed before it. A source file has at most MAX_LINES lines.

Usage: check_layers.py [SRC_DIR]   (default: the src/ beside this script)
Exits 1 and names every offending include or file when a check fails.
"""

import re
import sys
from collections import defaultdict
from pathlib import Path

MAX_LINES = 500

# Files allowed over MAX_LINES for a while, each with its reason in a comment
# ("document/big_file.cpp",  # being split by concern). None now.
LONG_FILES_ALLOWED: set[str] = set()

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/[^"]+"')
FOLDER_LIST = re.compile(r"set\s*\(\s*POMURO_LAYERS\s+([^)]*)\)")
LINK_CALL = re.compile(r"target_link_libraries\s*\(([^)]*)\)")
PROJECT_TARGET = re.compile(r"^pomuro_([A-Za-z0-9_]+)$")
# The project's targets that are no layer's library, which any layer may link.
SUPPORT_TARGETS = {"pomuro_warnings", "pomuro_icons"}


def layer_order(src: Path) -> list[str]:
    text = (src / "CMakeLists.txt").read_text(encoding="utf-8")
    match = FOLDER_LIST.search(text)
    if not match:
        sys.exit(f"{src / 'CMakeLists.txt'}: no `set(POMURO_LAYERS ...)` list of layers")
    return match.group(1).split()


def sources(src: Path):
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            yield path


def includes(src: Path):
    """(including folder, included folder, file, line number) for every
    include of another folder's header."""
    for path in sources(src):
        rel = path.relative_to(src)
        if len(rel.parts) < 2:
            continue  # main.cpp stands above every folder
        folder = rel.parts[0]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) != folder:
                yield folder, match.group(1), rel.as_posix(), number


def library_links(src: Path, folder: str, failures: list[str]) -> set[str]:
    """The project's libraries that the folder's CMakeLists.txt links its
    library to; a call that links another target is a failure."""
    path = src / folder / "CMakeLists.txt"
    if not path.is_file():
        failures.append(f"{folder}/CMakeLists.txt is missing")
        return set()
    text = "\n".join(line.split("#", 1)[0] for line in path.read_text(encoding="utf-8").splitlines())
    linked: set[str] = set()
    for call in LINK_CALL.finditer(text):
        words = call.group(1).split()
        if not words:
            continue
        if words[0] != f"pomuro_{folder}":
            failures.append(f"{folder}/CMakeLists.txt links {words[0]}, not the folder's library pomuro_{folder}")
            continue
        linked.update(word for word in words[1:] if PROJECT_TARGET.match(word))
    return linked


def circles(edges: dict[str, set[str]]) -> list[list[str]]:
    """The groups of folders that reach each other (Tarjan's strongly
    connected components with more than one folder)."""
    index: dict[str, int] = {}
    low: dict[str, int] = {}
    stack: list[str] = []
    on_stack: set[str] = set()
    groups: list[list[str]] = []

    def visit(node: str) -> None:
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(edges.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def main() -> int:
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    order = layer_order(src)
    rank = {folder: i for i, folder in enumerate(order)}
    failures: list[str] = []

    edges: dict[str, set[str]] = defaultdict(set)
    where: dict[tuple[str, str], list[str]] = defaultdict(list)
    for folder, target, file, number in includes(src):
        edges[folder].add(target)
        where[(folder, target)].append(f"{file}:{number}")
        for name in (folder, target):
            if name not in rank:
                failures.append(f"{file}:{number}: folder {name}/ is not in the layer list of src/CMakeLists.txt")
        if folder in rank and target in rank and rank[target] > rank[folder]:
            failures.append(f"{file}:{number}: {folder}/ includes {target}/, which is a layer above it")

    for group in circles(edges):
        members = set(group)
        links = [f"  {a}/ -> {b}/ ({', '.join(where[(a, b)][:3])}"
                 + (f" and {len(where[(a, b)]) - 3} more" if len(where[(a, b)]) > 3 else "") + ")"
                 for a in group for b in sorted(edges[a] & members)]
        failures.append("include circle between " + ", ".join(f"{g}/" for g in group) + ":\n" + "\n".join(links))

    linked: dict[str, set[str]] = {}
    for folder in order:
        linked[folder] = set()
        for target in sorted(library_links(src, folder, failures)):
            layer = PROJECT_TARGET.match(target).group(1)
            if target in SUPPORT_TARGETS:
                continue
            if layer not in rank:
                failures.append(f"{folder}/CMakeLists.txt: pomuro_{folder} links {target}, which is no layer's library")
            elif rank[layer] >= rank[folder]:
                failures.append(f"{folder}/CMakeLists.txt: pomuro_{folder} links {target}, "
                                f"of a layer {'above it' if rank[layer] > rank[folder] else 'that is itself'}")
            else:
                linked[folder].add(layer)
        for target in sorted(edges.get(folder, set()) & rank.keys()):
            if rank[target] < rank[folder] and target not in linked[folder]:
                failures.append(f"{folder}/CMakeLists.txt: pomuro_{folder} does not link pomuro_{target}, "
                                f"whose headers {folder}/ includes ({', '.join(where[(folder, target)][:3])})")
        for target in sorted(linked[folder] - edges.get(folder, set())):
            failures.append(f"{folder}/CMakeLists.txt: pomuro_{folder} links pomuro_{target}, "
                            f"but {folder}/ includes nothing of {target}/")

    for path in sources(src):
        rel = path.relative_to(src).as_posix()
        lines = len(path.read_text(encoding="utf-8").splitlines())
        if lines > MAX_LINES:
            if rel in LONG_FILES_ALLOWED:
                print(f"note: {rel} has {lines} lines (allowed for now)")
            else:
                failures.append(f"{rel}: {lines} lines, more than {MAX_LINES}")

    print("layers, lowest first: " + " ".join(order))
    for folder in order:
        below = sorted(edges.get(folder, ()), key=lambda f: rank.get(f, -1))
        print(f"  {folder}/ includes: {' '.join(below) if below else '(no other folder)'}")
        print(f"  {folder}/ links:    {' '.join(sorted(linked[folder], key=rank.get)) or '(no other layer)'}")
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
