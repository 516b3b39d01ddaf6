#!/usr/bin/env python3
"""Fails when the map names a path that is not there.

Reads README.md and docs/*.md, and the comments of the C++ sources, and checks every path they name:
a backticked `folder/file.h` or `folder/` in the documents, an `engine/.../name.h` in a comment. A bare
file name of a source kind (`scene_loader.h`, in a document or a comment) must exist somewhere in the
tree, a bare folder name (`behaviours/`) likewise. Placeholders in capitals (`content/scenes/NAME.json`), the build folders and
the player's home folder are not paths of the tree. Prints each miss as FILE:LINE: PATH and exits 1 if
there is any.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TOP = ("app", "bench", "content", "docs", "engine", "fuzz", "game", "gridmap", "tests", "tools", ".ci")
SOURCE_KINDS = (".h", ".cpp", ".py", ".sh", ".md", ".cmake")
SKIPPED_DIRS = {".git", "node_modules"}
# A path named in a comment: one of the top folders, then a file of a known kind.
COMMENT_PATH = re.compile(r"\b((?:%s)/[\w./-]+\.(?:h|cpp|py|sh|json|md|xml))\b" % "|".join(TOP))


def tree_names():
    files, dirs = set(), set()
    for p in ROOT.rglob("*"):
        rel = p.relative_to(ROOT)
        if rel.parts[0] in SKIPPED_DIRS or rel.parts[0].startswith("build"):
            continue
        (dirs if p.is_dir() else files).add(p.name)
    return files, dirs


def is_placeholder(path):
    return any(re.fullmatch(r"[A-Z][A-Z0-9_]*(\.\w+)?", part) for part in path.strip("/").split("/"))


def doc_misses(text, files, dirs):
    for number, line in enumerate(text.splitlines(), 1):
        for token in re.findall(r"`([^`]+)`", line):
            word = token.split()[0].rstrip(",.;:)")
            if word.startswith(("~", "build", "/", "-", "http")) or is_placeholder(word):
                continue
            if word.split("/")[0] in TOP and "/" in word:
                if not (ROOT / word).exists():
                    yield number, word
            elif "/" not in word and word.endswith(SOURCE_KINDS):
                if word not in files:
                    yield number, word
            elif re.fullmatch(r"[a-z_]+/", word):
                if word[:-1] not in dirs:
                    yield number, word


def comment_misses(text, files):
    for number, line in enumerate(text.splitlines(), 1):
        if line.lstrip().startswith("#include"):
            continue
        comment = line.partition("//")[2]
        for path in COMMENT_PATH.findall(comment):
            if not is_placeholder(path) and not (ROOT / path).exists():
                yield number, path
        for name in re.findall(r"(?<![\w/.])([a-z_0-9]+\.(?:h|cpp))\b", comment):
            if name not in files:
                yield number, name


def main():
    files, dirs = tree_names()
    misses = []
    for doc in [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]:
        for number, path in doc_misses(doc.read_text(encoding="utf-8"), files, dirs):
            misses.append(f"{doc.relative_to(ROOT)}:{number}: {path}")
    for top in ("app", "bench", "engine", "fuzz", "game", "gridmap", "tests"):
        for source in sorted((ROOT / top).rglob("*")):
            if source.suffix in (".h", ".cpp"):
                for number, path in comment_misses(source.read_text(encoding="utf-8", errors="replace"), files):
                    misses.append(f"{source.relative_to(ROOT)}:{number}: {path}")
    for miss in misses:
        print(f"{miss}: no such path", file=sys.stderr)
    return 1 if misses else 0


if __name__ == "__main__":
    sys.exit(main())
