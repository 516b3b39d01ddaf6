#!/usr/bin/env python3
"""Copies content/ into the folder the web build packs, made to download fast.

    stage_content.py SOURCE_CONTENT STAGE_FOLDER CACHE_FOLDER [LATER_PACKAGE]

- every WAV under assets/music/ and assets/sounds/ becomes Ogg Vorbis (oggenc), so music and sounds
  added later are picked up too (the game plays <id>.ogg where <id>.wav is missing);
- sprite images are reduced to 256-colour palettes with alpha (pngquant) where that keeps them faithful
  and makes them smaller; the rest stay as they are;
- the font keeps only the glyphs the game can show: printable ASCII and every other character found in
  the content's text files and the game's sources (fontTools' subsetter);
- everything else is copied as it is;
- with LATER_PACKAGE, what a new game does not show in its first minutes (LATER below) is left out of
  the stage and written one file after another into LATER_PACKAGE, which the page downloads after the
  first frame; the stage's later.json lists those files (each picture with its size, so that the game
  lays it out and waits for it) and where each lies in the package.

Encoded and subset files are kept in CACHE_FOLDER under a hash of their input and settings, so a
rebuild redoes only what changed. The stage folder is made to match exactly (stale files go).
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import threading

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOUND_DIRS = (os.path.join("assets", "music"), os.path.join("assets", "sounds"))
FONT_DIR = os.path.join("assets", "fonts")
OGG_QUALITY = "2"  # about 35 kbit/s for the game's 22 kHz mono sounds
SPRITE_DIR = os.path.join("assets", "sprites")
# pngquant's quality floor and ceiling (0-100): below the floor an image keeps all its colours.
PNG_QUALITY = "70-90"
# The later chapters' scenery and zombie kinds, the boss and its music, the figures bought after the first
# two minutes or so (human_3 onwards), and the background music: it loops from the start, but it may
# begin a second late (it starts when it arrives; a phone's browser keeps sound off until a touch anyway).
LATER = tuple(os.path.join("assets", *p.split("/")) for p in (
    "sprites/boss/", "sprites/ghoul/", "sprites/toxic/", "sprites/brute/", "sprites/human_3/",
    "sprites/human_4/", "sprites/human_5/", "sprites/human_6/", "sprites/human_7/",
    "sprites/scenery/dusk/", "sprites/scenery/winter/", "music/boss_music.", "music/background_music."))
LATER_LIST = "later.json"
TEXT_SUFFIXES = (".json", ".xml", ".uxml", ".uss", ".txt", ".cpp", ".h")
SOURCE_FOLDERS = ("game", "engine", "gridmap", "app")


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(p if isinstance(p, bytes) else p.encode())
        h.update(b"\0")
    return h.hexdigest()[:24]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def glyphs(content):
    """Printable ASCII and every other character of the game's texts and sources."""
    chars = set(chr(c) for c in range(0x20, 0x7F))
    folders = [content] + [os.path.join(ROOT, f) for f in SOURCE_FOLDERS]
    for folder in folders:
        for base, _, files in os.walk(folder):
            for name in files:
                if name.endswith(TEXT_SUFFIXES):
                    chars.update(read(os.path.join(base, name)).decode("utf-8", "replace"))
    return "".join(sorted(c for c in chars if c >= " " and c != "\ufffd"))


def cached(cache, key, suffix, make):
    out = os.path.join(cache, key + suffix)
    if not os.path.exists(out):
        tmp = "%s.%d.part" % (out, threading.get_ident())  # identical inputs may be made side by side
        make(tmp)
        os.replace(tmp, out)
    return out


def encode_ogg(wav, cache):
    key = digest(read(wav), "oggenc", OGG_QUALITY)
    return cached(cache, key, ".ogg",
                  lambda tmp: subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-o", tmp, wav], check=True))


def quantize_png(png, cache):
    data = read(png)
    key = digest(data, "pngquant", PNG_QUALITY)

    def make(tmp):
        done = subprocess.run(["pngquant", "--quality=" + PNG_QUALITY, "--speed=1", "--strip", "--force",
                               "--output", tmp, png], stderr=subprocess.DEVNULL)
        # 98 and 99: the palette would be no smaller or not faithful enough; keep the original.
        if done.returncode != 0 or os.path.getsize(tmp) >= len(data):
            with open(tmp, "wb") as f:
                f.write(data)
    return cached(cache, key, ".png", make)


def subset_font(ttf, text, cache):
    key = digest(read(ttf), "subset", text)

    def make(tmp):
        with open(tmp + ".txt", "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["/usr/bin/python3", "-m", "fontTools.subset", ttf, "--text-file=" + tmp + ".txt",
                        "--output-file=" + tmp, "--layout-features=kern,liga", "--no-hinting",
                        "--desubroutinize", "--name-IDs=*", "--notdef-outline"], check=True)
        os.remove(tmp + ".txt")
    return cached(cache, key, ".ttf", make)


def png_size(data):
    head = data[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return [int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")]


def split_later(wanted, package):
    """Takes the LATER files out of `wanted` into `package`; returns later.json's text."""
    later = sorted(rel for rel in wanted if rel.startswith(LATER))
    files = []
    at = 0
    with open(package + ".part", "wb") as out:
        for rel in later:
            data = read(wanted.pop(rel))
            entry = {"path": rel.replace(os.sep, "/"), "start": at, "end": at + len(data)}
            size = png_size(data) if rel.endswith(".png") else None
            if size:
                entry["size"] = size
            out.write(data)
            files.append(entry)
            at += len(data)
    os.replace(package + ".part", package)
    return json.dumps({"package": os.path.basename(package), "bytes": at, "files": files}, separators=(",", ":")) + "\n"


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    content, stage, cache = sys.argv[1:4]
    package = sys.argv[4] if len(sys.argv) == 5 else None
    os.makedirs(cache, exist_ok=True)
    text = glyphs(content)
    wanted = {}  # stage-relative path -> file to copy, or a future of it
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1))
    for base, _, files in os.walk(content):
        rel_base = os.path.relpath(base, content)
        for name in files:
            src = os.path.join(base, name)
            rel = os.path.normpath(os.path.join(rel_base, name))
            if rel_base in SOUND_DIRS and name.endswith(".wav"):
                wanted[rel] = pool.submit(encode_ogg, src, cache)
            elif rel_base.startswith(SPRITE_DIR + os.sep) and name.endswith(".png"):
                wanted[rel] = pool.submit(quantize_png, src, cache)
            elif rel_base == FONT_DIR and name.endswith(".ttf"):
                wanted[rel] = subset_font(src, text, cache)
            else:
                wanted[rel] = src
    wanted = {rel: (f.result() if isinstance(f, concurrent.futures.Future) else f) for rel, f in wanted.items()}
    pool.shutdown()
    # A clip so short that Vorbis's headers outweigh it stays a WAV.
    for rel, made in list(wanted.items()):
        if made.endswith(".ogg") and rel.endswith(".wav"):
            del wanted[rel]
            src = os.path.join(content, rel)
            if os.path.getsize(made) < os.path.getsize(src):
                wanted[rel[:-4] + ".ogg"] = made
            else:
                wanted[rel] = src
    later_list = split_later(wanted, package) if package else None
    if later_list:
        listed = os.path.join(cache, digest(later_list) + ".json")
        if not os.path.exists(listed):
            with open(listed + ".part", "w", encoding="utf-8") as f:
                f.write(later_list)
            os.replace(listed + ".part", listed)
        wanted[LATER_LIST] = listed
    # Make the stage match: drop what is not wanted, copy what differs.
    for base, dirs, files in os.walk(stage, topdown=False):
        for name in files:
            rel = os.path.relpath(os.path.join(base, name), stage)
            if rel not in wanted:
                os.remove(os.path.join(base, name))
        if base != stage and not os.listdir(base):
            os.rmdir(base)
    for rel, src in sorted(wanted.items()):
        dst = os.path.join(stage, rel)
        if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src) and read(dst) == read(src):
            continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copyfile(src, dst)
    print("web: content staged, %d files, %d glyphs in the font%s" % (
        len(wanted), len(text), ", %s later" % os.path.basename(package) if package else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
