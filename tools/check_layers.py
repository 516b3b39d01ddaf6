#!/usr/bin/env python3
"""Fails when an include points up.

The layers, bottom first: engine, gridmap (its model/ on the standard library alone), game, app. Inside
engine and inside game the folders stand in floors, bottom first (see docs/architecture.md); a file
includes its own floor and those below, never one above, and never a folder of its own floor other than
its own. game/model/ uses engine/system/ alone; the files at the top of game/ may include all of it.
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
# Game floors, bottom first; folders on one floor do not include each other.
GAME_FLOORS = [
    ["model"],       # the pure rules: plain functions and data over engine/system alone
    ["state"],       # the register of process-wide fields, a group per owner
    ["presentation", "placement"],  # sound, scenery, UI elements; drag and snap: they need no other subsystem
    ["economy"],     # wallet, gold drops, save access, loading screen, bonus menu
    ["combat"],      # zombies drop gold into the wallet
    ["characters"],  # characters pay with the wallet and fight zombies with combat's health
    ["progress"],    # the level advance drives the level cycle, the spawner and the characters
]
LAYERS = ["engine", "gridmap", "game", "app"]  # bottom first
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def floor_of(floors, folder):
    for rank, floor in enumerate(floors):
        if folder in floor:
            return rank
    return None


def floor_problem(layer, floors, src, dst):
    """Why engine or game folder src[1] may not include dst[1] (paths inside `layer`), or None."""
    if len(src) < 3:
        return None  # the files at the top of the layer include any floor
    if len(dst) < 3:
        return f"{layer}/ files outside a folder sit at its top: no folder of {layer}/ includes them"
    if src[1] == dst[1]:
        return None
    a, b = floor_of(floors, src[1]), floor_of(floors, dst[1])
    if a is None or b is None:
        return f"{layer}/{src[1] if a is None else dst[1]}/ has no floor in tools/check_layers.py"
    if b >= a:
        return f"{layer}/{src[1]}/ includes {layer}/{dst[1]}/, {'a floor above' if b > a else 'on its own floor'}"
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
        return floor_problem("engine", ENGINE_FLOORS, src, dst)
    if src[:2] == ("game", "model") and dst[0] == "engine" and dst[:2] != ("engine", "system"):
        return "game/model uses engine/system alone"
    if src[0] == dst[0] == "game":
        return floor_problem("game", GAME_FLOORS, src, dst)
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
