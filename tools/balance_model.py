#!/usr/bin/python3
"""A rough model of the main scene's economy, thousands of times faster than the simulator, for trying
numbers before tools/balance_runs.py checks them in the real game. It reads the characters and levels
from a scene file and plays the autoplay player's way: buy the cheapest level the wallet can pay (at
most one every 1.5 s), kills as fast as zombies come. It knows the price, damage, unlock, buff and
gold rules as the game has them; it does not know figures, bites or taps. Trust it for the shape of
a change, never for the figures in docs/balance.md.

    tools/balance_model.py                          # content/scenes/main.json, seeds 1 to 3
    tools/balance_model.py --scene /tmp/variant/content/scenes/main.json --seeds 1
    tools/balance_model.py --offline                # what a doubled bonus buys, in minutes of play
"""
import argparse
import bisect
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KINDS = ("TuchDamageCharacter", "AutoDamageCharacter_1", "AutoDamageCharacter", "BaffDamageCharacter")


def read_scene(path):
    """(characters in button order, the scene's level numbers) from a scene file."""
    chars, levels = {}, {}

    def walk(o):
        if isinstance(o, dict):
            f = o.get("fields", {})
            if o.get("type") in KINDS and "_buttonNumber" in f:
                cost = sum(g * 1000 ** i for i, g in enumerate(f["_baseCost"]))
                chars[f["_buttonNumber"]] = dict(base=cost, factor=f["_costMultiplie"], dp=f["_baseDP"],
                                                 gain=f["_DPMultiplie"], open=f["_maxDiffDPForOpen"],
                                                 buff=o.get("type") == "BaffDamageCharacter")
            if o.get("type") == "Levels":
                levels["sets"] = [(s["_endLevelCount"], s["_fromTime"], s["_beforeTime"]) for s in f["_prefabs"]]
                # Later chapter groups' ordinary sets: (first chapter, set), latest first.
                levels["ordinary"] = sorted(((s.get("_fromChapter", 1), (s["_endLevelCount"], s["_fromTime"],
                                              s["_beforeTime"])) for s in f.get("_ordinarySets", [])), reverse=True)
            if o.get("type") == "NextLevelFlag":
                levels["goal"] = f.get("_endLevel", 1)
            if o.get("type") == "Wallet":
                levels["start"] = sum(g * 1000 ** i for i, g in enumerate(f.get("_startGems", [0])))
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    walk(json.load(open(path)))
    return [chars[n] for n in sorted(chars)], levels


def price(base, factor, level):
    """The next price after a purchase at `level` (the remainder of a price past 1000 counts twice)."""
    try:
        v = base * factor ** level
    except OverflowError:
        return float("inf")
    return v + v % 1000 if v >= 1000 else math.floor(v)


def payout(total, pieces=3):
    """The gems of one kill: min(ceil(D / 100), 100) + 1 batches of `pieces`, each 10 + D / 1000."""
    return (min(math.ceil(total / 100), 100) + 1) * pieces * (10 + int(total) // 1000)


def play(chars, levels, seed=1, hours=2.0, bonus_at=None, bonus_minutes=0):
    """One run; returns the milestones and the purchase times."""
    rnd = random.Random(seed)
    n = len(chars)
    level = [1] * n
    cost = [c["base"] for c in chars]
    dp = [float(c["dp"]) for c in chars]
    unlocked, first = [0.0] + [None] * (n - 1), [None] * n
    gems, total, t, dt = float(levels.get("start", 0)), 0.0, 1.0, 0.5
    buys, next_buy = [], 0.0
    ordinary, bosses = levels["sets"][0], levels["sets"][1:]
    position, goal, kills, boss = 1, levels.get("goal", 1), 0, None
    next_spawn, interval = None, rnd.uniform(ordinary[1], ordinary[2])
    level_one = first_boss = level_since = None
    level_wait = 0.0
    while t < hours * 3600:
        if bonus_at is not None and abs(t - bonus_at) < dt / 2:
            gems += 2 * 30 * bonus_minutes * int(total)  # doubled, as the autoplay player takes it
        if t >= next_buy:
            offers = [i for i in range(n) if unlocked[i] is not None and gems >= cost[i]]
            if offers:
                i = min(offers, key=lambda k: cost[k])
                gems -= cost[i]
                old = dp[i]
                cost[i] = price(chars[i]["base"], chars[i]["factor"], level[i])
                if total > 0:
                    total -= old
                if level[i] >= 50:
                    dp[i] = (dp[i] + chars[i]["gain"]) * 4
                else:
                    dp[i] = (dp[i] + chars[i]["gain"]) * (2 if level[i] >= 20 else 1)
                dp[i] = min(dp[i], 1e36)
                total += dp[i]
                if i + 1 < n and unlocked[i + 1] is None and chars[i + 1]["open"] <= dp[i] - old:
                    unlocked[i + 1] = t
                level[i] += 1
                if chars[i]["buff"]:  # a buff: a tenth of its damage to the first three on the panel
                    for k in [k for k in range(n) if unlocked[k] is not None][:3]:
                        dp[k] = min(dp[k] + dp[i] / 10, 1e36)
                if first[i] is None:
                    first[i] = t
                if not buys:
                    next_spawn, level_since = t + 0.5, t
                buys.append(t)
                next_buy = t + 1.5
        if next_spawn is not None and t >= next_spawn:
            pieces = 10 if boss is not None and (boss[0] == 1 or rnd.random() < 1 / 3) else 3
            gems += payout(total, pieces)
            kills += 1
            if kills >= (boss[0] if boss else goal):
                kills = 0
                level_wait = max(level_wait, t - level_since)
                level_since = t
                position += 1
                level_one = level_one or t
                chapter = (position - 1) // 5 + 1
                ordinary = next((o for start, o in levels.get("ordinary", []) if start <= chapter),
                                levels["sets"][0])
                if boss is None and goal < ordinary[0]:
                    goal += 3
                boss = rnd.choice(bosses) if position % 5 == 0 else None
                if boss is not None and first_boss is None:
                    first_boss = t
                source = boss or ordinary
                interval = rnd.uniform(source[1], source[2])
                next_spawn = t + 2.0 + (0.5 if boss else 0)  # the scenery moves on, the button waits
            else:
                next_spawn += interval
        t += dt
    waits = [b - a for a, b in zip(buys, buys[1:] + [hours * 3600])]
    return dict(unlocked=unlocked, first=first, level_one=level_one, first_boss=first_boss,
                purchase_wait=max(waits, default=0), level_wait=level_wait, levels=[lv - 1 for lv in level],
                chapter=(position - 1) // 5 + 1, damage=total), buys


def clock(t):
    return "-" if t is None else f"{int(t) // 60}:{int(t) % 60:02d}"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--scene", default=os.path.join(ROOT, "content", "scenes", "main.json"))
    p.add_argument("--seeds", type=int, nargs="*", default=[1, 2, 3])
    p.add_argument("--hours", type=float, default=2)
    p.add_argument("--offline", action="store_true",
                   help="minutes of play a doubled bonus buys, paid at minutes 10, 30 and 60 of play")
    args = p.parse_args()
    chars, levels = read_scene(args.scene)
    if args.offline:
        _, base = play(chars, levels, args.seeds[0], args.hours)
        for at in (600, 1800, 3600):
            row = []
            for minutes in (1, 10, 60, 120, 240, 480):
                _, buys = play(chars, levels, args.seeds[0], args.hours, at, minutes)
                # Two minutes after the bonus: how much longer play alone takes to as many purchases.
                count = bisect.bisect_right(buys, at + 120)
                caught_up = base[count - 1] if count <= len(base) else None
                row.append(f"{minutes} min paid: " + (f"{(caught_up - at - 120) / 60:.0f}" if caught_up else "beyond"))
            print(f"bonus at minute {at // 60}: " + ", ".join(row))
        return
    for seed in args.seeds:
        r, _ = play(chars, levels, seed, args.hours)
        print(f"seed {seed}: unlocked {' '.join(clock(u) for u in r['unlocked'])} | bought "
              f"{' '.join(clock(f) for f in r['first'])} | level 1 {clock(r['level_one'])}, first boss "
              f"{clock(r['first_boss'])} | longest wait: purchase {r['purchase_wait']:.0f} s, level "
              f"{r['level_wait']:.0f} s | levels {r['levels']} | end: chapter {r['chapter']}, damage {r['damage']:.2g}")


if __name__ == "__main__":
    main()
