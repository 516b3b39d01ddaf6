#!/usr/bin/env python3
"""Lays the generated content out for a look: every sprite on a grid, and a mock-up of the play field
with the scenery and a few figures at their world scale.

    python3 tools/assets/contact_sheet.py OUT_DIR
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import pngio  # noqa: E402

SPRITES = os.path.join(HERE, "..", "..", "content", "assets", "sprites")


class Image:
    def __init__(self, w, h, fill=(0, 0, 0, 255)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    @staticmethod
    def load(sprite_id):
        w, h, px = pngio.read(os.path.join(SPRITES, sprite_id + ".png"))
        img = Image(w, h)
        img.px = px
        return img

    def scaled(self, k):
        w, h = max(1, int(self.w * k)), max(1, int(self.h * k))
        out = Image(w, h, (0, 0, 0, 0))
        for y in range(h):
            sy = min(self.h - 1, int(y / k))
            for x in range(w):
                sx = min(self.w - 1, int(x / k))
                i, j = (y * w + x) * 4, (sy * self.w + sx) * 4
                out.px[i:i + 4] = self.px[j:j + 4]
        return out

    def paste(self, img, ox, oy, tint=(255, 255, 255, 255)):
        for y in range(img.h):
            ty = oy + y
            if not 0 <= ty < self.h:
                continue
            for x in range(img.w):
                tx = ox + x
                if not 0 <= tx < self.w:
                    continue
                j = (y * img.w + x) * 4
                a = img.px[j + 3] * tint[3] / 65025
                if a <= 0:
                    continue
                i = (ty * self.w + tx) * 4
                for c in range(3):
                    self.px[i + c] = int(img.px[j + c] * tint[c] / 255 * a + self.px[i + c] * (1 - a))

    def save(self, path):
        pngio.write(path, self.w, self.h, self.px)


def sheet(meta, out):
    cell = 120
    ids = sorted(meta)
    cols = 16
    rows = (len(ids) + cols - 1) // cols
    img = Image(cols * cell, rows * cell, (60, 60, 70, 255))
    for n, sid in enumerate(ids):
        x0, y0 = (n % cols) * cell, (n // cols) * cell
        for y in range(y0, y0 + cell):
            for x in range(x0, x0 + cell):
                if ((x // 10) + (y // 10)) % 2:
                    img.px[(y * img.w + x) * 4:(y * img.w + x) * 4 + 3] = b"\x48\x48\x54"
        s = Image.load(sid)
        k = min(1.0, (cell - 6) / max(s.w, s.h))
        t = s.scaled(k)
        img.paste(t, x0 + (cell - t.w) // 2, y0 + (cell - t.h) // 2)
    img.save(out)


def scene(meta, out, boss_tint=False):
    ppu, w, h = 100, 1778, 1000

    def place(sid, wx, wy, tint=(255, 255, 255, 255)):
        s = Image.load(sid)
        m = meta[sid]
        k = ppu / m.get("ppu", 100)
        if k != 1:
            s = s.scaled(k)
        px, py = m.get("pivot", [0.5, 0.5])
        sx = int(round(w / 2 + wx * ppu - px * s.w))
        sy = int(round(h / 2 - wy * ppu - (1 - py) * s.h))
        img.paste(s, sx, sy, tint)

    img = Image(w, h)
    place("scenery/sky", 0, 0)
    place("scenery/moon", -5.2, 3.1, (166, 50, 50, 255) if boss_tint else (255, 255, 255, 255))
    place("scenery/far_hills", 0, -2.25)
    place("scenery/ground", 0, -2.0, (128, 68, 68, 255) if boss_tint else (255, 255, 255, 255))
    for i, x in enumerate((-7.0, -5.6, -4.2, -2.8)):
        place("ui/snap_point", x, -2.9 + (i % 2) * 0.5)
    place("human_0/idle_0", -7.0, -2.9)
    place("human_1/shoot_1", -5.6, -2.4)
    place("human_2/run_shoot_0", -4.2, -2.9)
    place("human_3/idle_1", -2.8, -2.4)
    place("shot_effect/flash_1", -3.6, -1.6)
    place("zombie/walk_2", 1.0, -2.6)
    place("zombie2/attack_3", 3.0, -3.0)
    place("zombie/dead_7", 0.0, -3.3)
    place("zombie/rise_3", 5.0, -2.2)
    place("boss/walk_1", 7.0, -2.7)
    place("gold/idle_0", -0.4, -2.9)
    place("gold/idle_2", 0.3, -3.0)
    place("gold/pick_2", 0.9, -2.95)
    place("ui/gem", 7.6, 4.3)
    place("ui/hand", 1.2, -2.2)
    if boss_tint:
        ov = Image(w, h, (0, 0, 0, 50))
        img.paste(ov, 0, 0)
    img.save(out)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "/tmp"
    with open(os.path.join(SPRITES, "sprites.json")) as f:
        meta = json.load(f)
    sheet(meta, os.path.join(out_dir, "contact_sheet.png"))
    scene(meta, os.path.join(out_dir, "scene_mockup.png"))
    scene(meta, os.path.join(out_dir, "scene_mockup_boss.png"), boss_tint=True)


if __name__ == "__main__":
    main()
