#!/usr/bin/python3
"""Plots an autoplay timeline: gems and the damage total (log scale), what a kill pays against the
cheapest purchase, the level reached, and the figures on the field with the moments one fell.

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
    rows = {"t": [], "gems": [], "damage": [], "level": [], "chapter": [], "bought": [], "alive": [],
            "kill_in_purchases": []}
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
            rows["alive"].append(int(row["figures_alive"]))
            # Older timelines have no prices: the panel stays empty.
            price, kill = float(row.get("cheapest_price") or 0), float(row.get("kill_gems") or 0)
            rows["kill_in_purchases"].append(kill / price if price > 0 else float("nan"))
    return rows


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: plot_timeline.py TIMELINE.csv OUT.png")
    r = read(sys.argv[1])
    if not r["t"]:
        sys.exit("the timeline has no rows")
    fig, axes = plt.subplots(5, 1, figsize=(10, 14), sharex=True)
    gems, damage, scale, level, line = axes
    gems.semilogy(r["t"], r["gems"], color="#d9a400")
    gems.set_ylabel("gems (log)")
    gems.grid(True, which="major", alpha=0.3)
    damage.semilogy(r["t"], [d if d > 0 else float("nan") for d in r["damage"]], color="#c0392b")
    damage.set_ylabel("damage total (log)")
    damage.grid(True, alpha=0.3)
    scale.semilogy(r["t"], r["kill_in_purchases"], color="#8e44ad", lw=0.8)
    scale.axhline(1, color="#999999", lw=0.6, ls=":")
    scale.set_ylabel("a kill in cheapest\npurchases (log)")
    scale.grid(True, which="major", alpha=0.3)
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
    level.grid(True, alpha=0.3)
    line.step(r["t"], r["bought"], where="post", color="#27ae60", lw=1, label="characters bought")
    line.step(r["t"], r["alive"], where="post", color="#c0392b", lw=1, label="figures on the field")
    falls = [t for t, a, b in zip(r["t"][1:], r["alive"], r["alive"][1:]) if b < a]
    line.plot(falls, [0.3] * len(falls), "v", color="#c0392b", ms=4, label="a figure fell")
    line.set_ylabel("figures")
    line.set_xlabel("game time (minutes)")
    line.legend(loc="lower right", fontsize=8)
    line.grid(True, alpha=0.3)
    fig.suptitle("Autoplay: a new player tapping twice a second")
    fig.tight_layout()
    fig.savefig(sys.argv[2], dpi=90)


if __name__ == "__main__":
    main()
