#!/usr/bin/env python3
"""Fails, naming the folders and the includes each way, when the folders of src/ include each other
in a cycle: among the game's folders ("game"), or among the engine core and its subsystems
("engine"). Checks the layers named as arguments, both by default."""
import re
import sys
from collections import defaultdict
from pathlib import Path

SRC = Path(__file__).resolve().parent.parent / "src"
GAME = {"game_core", "game_flow", "player", "ragdoll", "selection", "ui", "audio", "ads", "analytics", "props"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder(path):
    """The folder a file under src/ belongs to: a game folder, "engine" (the core) or "engine/X"."""
    parts = Path(path).parts
    if parts[0] == "engine":
        return "engine" if len(parts) == 2 else "engine/" + parts[1]
    return parts[0]


def edges():
    """Includes between folders: (from, to) -> count."""
    found = defaultdict(int)
    for file in SRC.rglob("*"):
        if file.suffix not in (".h", ".cpp"):
            continue
        source = folder(file.relative_to(SRC))
        for target in INCLUDE.findall(file.read_text(errors="replace")):
            if (SRC / target).is_file() and folder(target) != source:
                found[source, folder(target)] += 1
    return found


def cycles(nodes, found):
    """The strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for source, target in found:
            if source != node or target not in nodes:
                continue
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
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

    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return groups


def main():
    found = edges()
    names = {name for pair in found for name in pair}
    layers = {"game": GAME & names, "engine": {name for name in names if name.startswith("engine")}}
    checked = sys.argv[1:] or list(layers)
    failed = 0
    for layer in checked:
        nodes = layers[layer]
        for group in cycles(nodes, found):
            failed += 1
            print(f"include cycle between {layer} folders: {', '.join(group)}")
            for source in group:
                for target in group:
                    if found.get((source, target)):
                        print(f"  {source} -> {target}: {found[source, target]} include(s)")
    if failed == 0:
        print("no include cycle between " + " or between ".join(f"{layer} folders" for layer in checked))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
