#!/usr/bin/python3
"""Plots an autoplay timeline: gems (log scale), the damage total and the level reached over time.

    build-release/bin/holdline --headless --autoplay --seed 1 --frames 216000 --timeline run.csv
    tools/plot_timeline.py run.csv docs/balance-first-hour.png

Needs Debian's python3-matplotlib (apt-get install python3-matplotlib), hence /usr/bin/python3.
"""
import csv
import math
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def read(path):
    rows = {"t": [], "gems": [], "damage": [], "level": [], "chapter": [], "bought": []}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            rows["t"].append(int(row["time_s"]) / 60.0)
            digits = row["gems"]
            # Gems outgrow a float's range in a long game: log10 from the digits themselves.
            if digits == "0":
                rows["gems"].append(float("nan"))
            else:
                head = float(digits[:15])
                rows["gems"].append(10 ** (math.log10(head) + len(digits) - min(15, len(digits))))
            rows["damage"].append(float(row["damage_total"]))
            rows["level"].append(int(row["level"]))
            rows["chapter"].append(int(row["chapter"]))
            rows["bought"].append(int(row["characters_bought"]))
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_timeline.py TIMELINE.csv OUT.png")
    r = read(sys.argv[1])
    if not r["t"]:
        sys.exit("the timeline has no rows")
    fig, axes = plt.subplots(3, 1, figsize=(10, 9), sharex=True)
    gems, damage, level = axes
    gems.semilogy(r["t"], r["gems"], color="#d9a400")
    gems.set_ylabel("gems (log)")
    gems.grid(True, which="major", alpha=0.3)
    damage.semilogy(r["t"], [d if d > 0 else float("nan") for d in r["damage"]], color="#c0392b")
    damage.set_ylabel("damage total (log)")
    damage.grid(True, alpha=0.3)
    # Levels counted across chapters, so that the line keeps rising; chapter starts marked.
    per_chapter = max(r["level"]) if r["level"] else 1
    overall = []
    chapter_first, last_chapter = [], None
    for t, lv, ch in zip(r["t"], r["level"], r["chapter"]):
        overall.append(lv + (ch - 1) * per_chapter)
        if ch != last_chapter:
            chapter_first.append((t, ch))
            last_chapter = ch
    level.step(r["t"], overall, where="post", color="#2e86c1")
    for t, ch in chapter_first[1:]:
        level.axvline(t, color="#999999", lw=0.6, ls=":")
    level.set_ylabel("level (all chapters)")
    level.set_xlabel("game time (minutes)")
    level.grid(True, alpha=0.3)
    ax2 = level.twinx()
    ax2.step(r["t"], r["bought"], where="post", color="#27ae60", lw=1)
    ax2.set_ylabel("characters bought", color="#27ae60")
    fig.suptitle("Autoplay: a new player tapping twice a second")
    fig.tight_layout()
    fig.savefig(sys.argv[2], dpi=90)


if __name__ == "__main__":
    main()
