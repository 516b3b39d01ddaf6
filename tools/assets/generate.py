#!/usr/bin/env python3
"""Rewrites the game's generated content: sprites (+ sprites.json), animation tables, sounds, music, the
shipped font and the web page's icons. Deterministic: the same code gives byte-identical files.

    python3 tools/assets/generate.py [--only GROUP ...] [--jobs N]
"""
import argparse
import json
import multiprocessing
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import audio  # noqa: E402
import characters  # noqa: E402
import music  # noqa: E402
import scenery  # noqa: E402
import ui  # noqa: E402
from figures import FOOT_MARGIN_PX  # noqa: E402
from roster_art import job_roster_art  # noqa: E402,F401  (also adds the captain to the cast)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "content", "assets")
SPRITES = os.path.join(ASSETS, "sprites")
ANIMATIONS = os.path.join(ROOT, "content", "animations")
WEB_ICONS = os.path.join(ROOT, "app", "holdline", "web", "icons")
FONT_SRC = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_LICENCE_SRC = "/usr/share/doc/fonts-dejavu-core/copyright"

FIGURES = list(characters.HUMANS) + list(characters.ZOMBIES)


def _save(sprite_id, canvas, meta):
    path = os.path.join(SPRITES, sprite_id + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    canvas.save(path)
    return sprite_id, meta


def _r(v):
    return round(v, 4)


def job_figure(name):
    """Renders one cast member; returns its sprite entries and its animation layer."""
    sprites, states = {}, {}
    for state, i, fps, loop, canvas in characters.build(name):
        sid = "%s/%s_%d" % (name, characters.FILE_PREFIX[state], i)
        sprites.update([_save(sid, canvas, {"pivot": [0.5, _r(FOOT_MARGIN_PX / canvas.h)]})])
        st = states.setdefault(state, {"frames": [], "fps": fps, "loop": loop})
        st["frames"].append(sid)
    if name in characters.HUMANS:
        # A human's shot shows through its own shot effect, started by the frames that fire.
        for state, frames in characters.SHOT_EVENTS.items():
            states[state]["events"] = [{"frame": f, "method": "AnimatingShotEffect"} for f in frames]
    return sprites, {name: states}


def job_scenery(theme_name):
    """One scenery set: the night's sprites keep the plain names, the others sit in a folder of their own."""
    theme = scenery.THEMES[theme_name]
    prefix = "scenery/" if theme_name == "night" else "scenery/%s/" % theme_name
    sprites = {}
    sprites.update([_save(prefix + "sky", scenery.sky(theme), {})])
    # The hills' bottom edge goes a little below the ground's top so no gap shows between them.
    hills = scenery.far_hills(theme)
    sprites.update([_save(prefix + "far_hills", hills, {"pivot": [0.5, 0.0]})])
    top_from_bottom = scenery.GROUND_H - scenery.GROUND_TOP
    ground_pivot_y = _r(top_from_bottom / scenery.GROUND_H)
    ground = scenery.ground(theme)
    sprites.update([_save(prefix + "ground", ground, {"pivot": [0.5, ground_pivot_y]})])
    # The pieces that carry this set's land on over the next set's first layer: their left edge (the
    # pivot) stands on that layer's left edge.
    sprites.update([_save(prefix + "far_hills_trail", scenery.trail(hills, ragged=False), {"pivot": [0.0, 0.0]})])
    sprites.update([_save(prefix + "ground_trail", scenery.trail(ground, ragged=True),
                          {"pivot": [0.0, ground_pivot_y]})])
    if theme_name == "night":
        sprites.update([_save("scenery/moon", scenery.moon(), {})])
        ov = scenery.overlay()
        sprites.update([_save("scenery/overlay", ov, {"ppu": _r(ov.w / 17.78)})])
    return sprites, {}


def job_ui(_):
    sprites = {}
    sprites.update([_save("ui/snap_point", ui.snap_point(), {})])
    sprites.update([_save("ui/cell", ui.cell(), {})])
    sprites.update([_save("ui/frame", ui.frame(), {"slice": [16, 16, 16, 16]})])
    sprites.update([_save("ui/hand", ui.hand(), {"pivot": [_r(ui.HAND_PIVOT[0]), _r(ui.HAND_PIVOT[1])]})])
    sprites.update([_save("ui/gem", ui.gem(), {})])
    sprites.update([_save("ui/button", ui.button(), {"slice": [20, 20, 20, 20]})])
    sprites.update([_save("ui/panel", ui.panel(), {"slice": [24, 24, 24, 28]})])
    sprites.update([_save("ui/icon_sound", ui.icon_sound(), {})])
    sprites.update([_save("ui/icon_music", ui.icon_music(), {})])
    sprites.update([_save("ui/icon_off", ui.icon_off(), {})])
    return sprites, {}


def job_effects(_):
    sprites = {}
    idle = ["gold/idle_%d" % i for i in range(8)]
    pick = ["gold/pick_%d" % i for i in range(5)]
    for i, sid in enumerate(idle):
        sprites.update([_save(sid, ui.gold_idle(i, len(idle)), {})])
    for i, sid in enumerate(pick):
        sprites.update([_save(sid, ui.gold_pick(i, len(pick)), {})])
    flash = ["shot_effect/flash_%d" % i for i in range(4)]
    shot_pivot = {"pivot": [_r(ui.SHOT_PIVOT[0]), ui.SHOT_PIVOT[1]]}
    for i, sid in enumerate(flash):
        sprites.update([_save(sid, ui.shot_flash(i, len(flash)), shot_pivot)])
    # A figure's muzzle flash hangs on it for good: it rests on a blank frame and ends on one.
    none = "shot_effect/none"
    sprites.update([_save(none, ui.no_shot_flash(), shot_pivot)])
    controllers = {
        "gold": {"Gold_Idle": {"frames": idle, "fps": 12, "loop": True},
                 "GoldPicking": {"frames": pick, "fps": 20, "loop": False}},
        "shot_effect": {"Shot_Effect": {"frames": flash, "fps": 24, "loop": False}},
        "muzzle_flash": {"Shot_Ready": {"frames": [none], "fps": 24, "loop": False},
                         "Shot_Effect": {"frames": flash + [none], "fps": 24, "loop": False}},
        "explosion": {"Explosion": {"frames": flash, "fps": 16, "loop": False,
                                    "events": [{"frame": len(flash) - 1, "method": "DestroyingPrefab"}]}},
    }
    return sprites, controllers


def job_icon(size):
    """The web page's icon; the page's files live beside the game's code, not in content/."""
    os.makedirs(WEB_ICONS, exist_ok=True)
    ui.app_icon(size).save(os.path.join(WEB_ICONS, "icon-%d.png" % size))
    return {}, {}


def job_sound(name):
    if name in audio.SOUNDS:
        path = os.path.join(ASSETS, "sounds", name + ".wav")
        audio.write_wav(path, audio.SOUNDS[name]())
    else:
        music.write(name, os.path.join(ASSETS, "music"))
    return {}, {}


def run(job):
    fn, arg = job
    return globals()[fn](arg)


DEFAULTS = dict({name: "Zombie_Walk" for name in characters.ZOMBIES}, **{
    "gold": "Gold_Idle", "shot_effect": "Shot_Effect", "explosion": "Explosion", "muzzle_flash": "Shot_Ready",
})


def _clean(folder):
    # Only what this tool makes lives here; stale files from renamed sprites must not linger.
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", nargs="*", help="render just these jobs (figure names, scenery, ui, effects, "
                    "sounds, icon); nothing is deleted and the json files are left alone")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    jobs = [("job_figure", n) for n in FIGURES] + [("job_scenery", t) for t in scenery.THEMES]
    jobs += [("job_ui", None), ("job_effects", None)]
    jobs.append(("job_roster_art", None))
    jobs += [("job_sound", n) for n in list(audio.SOUNDS) + list(music.TRACKS)]
    jobs += [("job_icon", n) for n in (192, 512)]
    if args.only:
        want = set(args.only)
        jobs = [j for j in jobs if j[1] in want or j[0][4:] in want or (j[0] == "job_sound" and "sounds" in want)]
    else:
        for folder in (SPRITES, os.path.join(ASSETS, "sounds"), os.path.join(ASSETS, "music"), ANIMATIONS):
            _clean(folder)
    os.makedirs(os.path.join(ASSETS, "sounds"), exist_ok=True)
    os.makedirs(os.path.join(ASSETS, "music"), exist_ok=True)
    os.makedirs(SPRITES, exist_ok=True)

    # The slow jobs first so the pool stays busy.
    jobs.sort(key=lambda j: 0 if j[1] == "boss" else 1)
    with multiprocessing.Pool(max(1, args.jobs)) as pool:
        results = pool.map(run, jobs, chunksize=1)
    if args.only:
        return

    sprites, controllers = {}, {}
    for s, c in results:
        sprites.update(s)
        controllers.update(c)
    # The plain "human" controller is the first gunner's look.
    controllers["human"] = controllers["human_1"]
    with open(os.path.join(SPRITES, "sprites.json"), "w") as f:
        json.dump(dict(sorted(sprites.items())), f, indent=1)
        f.write("\n")
    for name, states in sorted(controllers.items()):
        default = DEFAULTS.get(name, "Human_Idle")
        with open(os.path.join(ANIMATIONS, name + ".json"), "w") as f:
            json.dump({"layers": [{"default": default, "states": states}]}, f, indent=1)
            f.write("\n")

    fonts = os.path.join(ASSETS, "fonts")
    os.makedirs(fonts, exist_ok=True)
    shutil.copyfile(FONT_SRC, os.path.join(fonts, "DejaVuSans-Bold.ttf"))
    shutil.copyfile(FONT_LICENCE_SRC, os.path.join(fonts, "LICENSE-DejaVu.txt"))
    print("wrote %d sprites, %d controllers, %d sounds, %d music tracks" %
          (len(sprites), len(controllers), len(audio.SOUNDS), len(music.TRACKS)))


if __name__ == "__main__":
    main()
