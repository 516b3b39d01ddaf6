#!/usr/bin/python3
"""Plays the main scene headless with the autoplay player for several seeds at once and prints the
balance milestones of each run: when each character was first bought, level 1 won, the first boss,
the longest waits for a purchase and for a level, the chapter and damage total at one and two hours,
and the gems of play a minute against the offline bonus a minute away.

    tools/balance_runs.py                      # seeds 1 to 3, two hours, build-release/bin/holdline
    tools/balance_runs.py --seeds 1-6 --hours 4 --content-dir /tmp/variant/content

At most eight runs at a time (the machine is shared). Timelines are kept in --out (a temporary
folder by default), one data folder per run, so no run restores another's save.
"""
import argparse
import csv
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def clock(t):
    if t is None:
        return "-"
    return f"{t // 60}:{t % 60:02d}" if t >= 60 else f"{t} s"


def milestones(path):
    rows = list(csv.DictReader(open(path, newline="")))
    first_bought, level_one, boss = {}, None, None
    last_pos = last_pos_at = last_damage = last_buy_at = None
    level_wait = buy_wait = 0
    at = {}
    for r in rows:
        t, level, chapter = int(r["time_s"]), int(r["level"]), int(r["chapter"])
        position = (chapter - 1) * 5 + level
        for n in range(1, int(r["characters_bought"]) + 1):
            first_bought.setdefault(n, t)
        if level_one is None and position >= 2:
            level_one = t
        if boss is None and position >= 5:
            boss = t
        if last_pos is not None and position != last_pos:
            if last_pos_at is not None:
                level_wait = max(level_wait, t - last_pos_at)
            last_pos_at = t
        last_pos = position
        # Every purchase changes the damage total: a purchase is a change of it.
        damage = float(r["damage_total"])
        if last_damage is not None and damage != last_damage:
            if last_buy_at is not None:
                buy_wait = max(buy_wait, t - last_buy_at)
            last_buy_at = t
        last_damage = damage
        at[t] = (chapter, damage)
    end = int(rows[-1]["time_s"]) if rows else 0
    if last_buy_at is not None:
        buy_wait = max(buy_wait, end - last_buy_at)
    bought = " ".join(clock(first_bought.get(n)) for n in range(1, max(first_bought, default=0) + 1))
    # A run of N hours ends on its last second, N h less one.
    marks = [(h, at.get(h * 3600, at.get(h * 3600 - 1))) for h in (1, 2, 3, 4)]
    hours = "  ".join(f"{h} h: chapter {m[0]}, damage {m[1]:.2g}" for h, m in marks if m)
    return (f"bought {bought} | level 1 {clock(level_one)}, first boss {clock(boss)} | longest wait: "
            f"purchase {buy_wait} s, level {level_wait} s | {hours}")


def income(path, minutes=(5, 20, 60, 119)):
    """Gems a minute of play over stretches without purchases, against 30 x damage a minute away."""
    rows = list(csv.DictReader(open(path, newline="")))
    gems = [int(r["gems"]) for r in rows]
    damage = [float(r["damage_total"]) for r in rows]
    stretches, start = [], 0
    for i in range(1, len(rows)):
        if damage[i] != damage[i - 1]:
            if i - 1 - start >= 20:
                stretches.append((start + 1, i - 1))
            start = i
    out = []
    for minute in minutes:
        near = [s for s in stretches if abs((s[0] + s[1]) / 2 - minute * 60) <= 600]
        if not near:
            continue
        a, b = min(near, key=lambda s: abs((s[0] + s[1]) / 2 - minute * 60))
        per_minute = (gems[b] - gems[a]) / (b - a) * 60
        if per_minute > 0:
            out.append(f"min {minute}: play {per_minute:.2g}/min, bonus {30 * damage[a]:.2g}/min away "
                       f"({30 * damage[a] / per_minute:.1f}x)")
    return "; ".join(out)


def seeds(text):
    if "-" in text:
        a, b = text.split("-")
        return list(range(int(a), int(b) + 1))
    return [int(s) for s in text.split(",")]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--seeds", type=seeds, default=[1, 2, 3])
    p.add_argument("--hours", type=float, default=2)
    p.add_argument("--game", default=os.path.join(ROOT, "build-release", "bin", "holdline"))
    p.add_argument("--content-dir")
    p.add_argument("--out", default=None)
    args = p.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="holdline-balance-")
    frames = str(int(args.hours * 3600 * 60))
    pending, running = list(args.seeds), []
    while pending or running:
        while pending and len(running) < 8:
            seed = pending.pop(0)
            timeline = os.path.join(out, f"seed{seed}.csv")
            data = os.path.join(out, f"data{seed}")
            shutil.rmtree(data, ignore_errors=True)  # a save left there would be restored
            command = [args.game, "--headless", "--autoplay", "--seed", str(seed), "--frames", frames,
                       "--timeline", timeline, "--data-dir", data]
            if args.content_dir:
                command += ["--content-dir", args.content_dir]
            running.append((seed, timeline, subprocess.Popen(command, stdout=subprocess.DEVNULL,
                                                              stderr=subprocess.DEVNULL)))
        seed, timeline, process = running.pop(0)
        if process.wait() != 0:
            print(f"seed {seed}: the game exited with {process.returncode}", file=sys.stderr)
            continue
        print(f"seed {seed}: {milestones(timeline)}")
        print(f"         {income(timeline)}")
    print(f"timelines in {out}")


if __name__ == "__main__":
    main()
