#!/usr/bin/env python3
"""Fails when an include points up.

The layers, bottom first: engine, gridmap (its model/ on the standard library alone), game, app. Inside
engine the folders stand in floors, bottom first (see docs/architecture.md); a file includes its own
floor and those below, never one above, and never a folder of its own floor other than its own.
Prints each include that points up as FILE:LINE: INCLUDE and exits 1 if there is any.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Engine floors, bottom first; folders on one floor do not include each other.
ENGINE_FLOORS = [
    ["system"],  # services: log, random, content and data folders, clock, preferences, analytics
    ["core"],    # scene, objects, components, handles, field lists, events, draw list
    ["input"],
    ["time"],    # the world and its frame, routines, the system interface, the backend seam
    ["render"],
    ["physics", "tween", "ui", "audio"],
    ["setup"],
    ["backend"],
]
LAYERS = ["engine", "gridmap", "game", "app"]  # bottom first
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def engine_floor(folder):
    for rank, floor in enumerate(ENGINE_FLOORS):
        if folder in floor:
            return rank
    return None


def problem(source, target):
    """Why `source` (a path below the root) may not include `target`, or None."""
    src, dst = source.parts, pathlib.PurePosixPath(target).parts
    if not dst or dst[0] not in LAYERS or src[0] not in LAYERS:
        return None  # the standard library, third parties, tests and tools
    if LAYERS.index(dst[0]) > LAYERS.index(src[0]):
        return f"{src[0]} includes {dst[0]}, a layer above it"
    if src[:2] == ("gridmap", "model") and dst[:2] != ("gridmap", "model"):
        return "gridmap/model uses the standard library alone"
    if src[0] == dst[0] == "engine" and len(src) > 2 and len(dst) > 2 and src[1] != dst[1]:
        a, b = engine_floor(src[1]), engine_floor(dst[1])
        if a is None or b is None:
            return f"engine/{src[1] if a is None else dst[1]}/ has no floor in tools/check_layers.py"
        if b >= a:
            return f"engine/{src[1]}/ includes engine/{dst[1]}/, {'a floor above' if b > a else 'on its own floor'}"
    return None


def main():
    misses = []
    for top in LAYERS:
        for source in sorted((ROOT / top).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            rel = source.relative_to(ROOT)
            for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if m and (why := problem(rel, m.group(1))):
                    misses.append(f"{rel}:{number}: {m.group(1)}: {why}")
    for miss in misses:
        print(miss, file=sys.stderr)
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
