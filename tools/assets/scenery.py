"""The scenery sets: for each, a sky, far hills and the ground strip (the moon is shared). Every strip is
exactly one view wide (17.78 units at 100 px per unit) and wraps horizontally, so copies side by side join
without a seam. The chapters take the sets in turn (the scene's ScenerySets lists them)."""
import math
import random
from dataclasses import dataclass

from canvas import Canvas, Capsule, Circle, Ellipse, Polygon, clamp, mix

PPU = 100
VIEW_W = 1778  # 17.78 units
VIEW_H = 1000



@dataclass(frozen=True)
class Theme:
    sky: tuple  # top, middle, horizon
    stars: int
    hills_back: tuple
    hills_front: tuple
    props: str  # what stands on the near ridge: graveyard, desert, winter
    window: tuple  # the lit window of the ruin
    earth_top: tuple
    earth_deep: tuple
    stone_dark: tuple
    stone_light: tuple
    grass_dark: tuple
    grass_light: tuple
    grass_edge: tuple  # the dark band along the ground's top
    bones: int


THEMES = {
    # The graveyard night of the first chapter.
    "night": Theme(sky=((6, 9, 30), (16, 24, 62), (44, 46, 98)), stars=340,
                   hills_back=(30, 32, 72), hills_front=(18, 18, 44), props="graveyard", window=(255, 196, 90),
                   earth_top=(46, 40, 52), earth_deep=(20, 17, 26), stone_dark=(30, 26, 34),
                   stone_light=(70, 62, 72), grass_dark=(30, 48, 40), grass_light=(52, 78, 58), grass_edge=(34, 52, 44), bones=8),
    # A burnt-orange dusk over dunes: cacti and a broken water tower.
    "dusk": Theme(sky=((40, 18, 62), (150, 56, 70), (246, 146, 72)), stars=60,
                  hills_back=(118, 52, 64), hills_front=(66, 28, 44), props="desert", window=(255, 220, 120),
                  earth_top=(150, 104, 66), earth_deep=(78, 48, 34), stone_dark=(96, 62, 44),
                  stone_light=(176, 130, 88), grass_dark=(110, 92, 40), grass_light=(170, 146, 70), grass_edge=(112, 80, 46),
                  bones=14),
    # A frozen night: pale snowfields, pines and a cold green sky.
    "winter": Theme(sky=((8, 26, 44), (26, 70, 96), (120, 170, 186)), stars=220,
                    hills_back=(70, 104, 136), hills_front=(36, 58, 84), props="winter", window=(255, 236, 160),
                    earth_top=(196, 214, 230), earth_deep=(96, 116, 142), stone_dark=(120, 136, 160),
                    stone_light=(236, 244, 252), grass_dark=(150, 176, 200), grass_light=(240, 248, 255),
                    grass_edge=(170, 190, 210), bones=0),
}


def _wrapped(x, w, margin):
    """The positions at which a feature near an edge must also be drawn so the strip tiles."""
    xs = [x]
    if x < margin:
        xs.append(x + w)
    if x > w - margin:
        xs.append(x - w)
    return xs


def sky(theme=THEMES["night"]):
    rng = random.Random(11)
    w, h = VIEW_W, VIEW_H
    c = Canvas(w, h)
    p = c.px
    top, mid, low = theme.sky
    for y in range(h):
        t = y / (h - 1)
        col = mix(top, mid, t / 0.6) if t < 0.6 else mix(mid, low, (t - 0.6) / 0.4)
        r, g, b = col[0] / 255, col[1] / 255, col[2] / 255
        row = [r, g, b, 1.0] * w
        p[y * w * 4:(y + 1) * w * 4] = row
    # Stars thin out towards the horizon, where the hills hide the sky anyway.
    for _ in range(theme.stars):
        y = h * (rng.random() ** 1.7) * 0.8
        x = rng.random() * w
        size = 0.55 + rng.random() ** 3 * 1.5
        warm = rng.random()
        col = mix((200, 214, 255), (255, 240, 210), warm)
        a = 0.45 + 0.55 * rng.random()
        for xx in _wrapped(x, w, 12):
            c.fill(Circle(xx, y, size), col, a)
            if size > 1.6:
                c.fill(Circle(xx, y, size * 3.2), col, 0.1)
                c.fill(Capsule(xx - size * 5, y, xx + size * 5, y, 0.5), col, 0.55)
                c.fill(Capsule(xx, y - size * 5, xx, y + size * 5, 0.5), col, 0.55)
    return c


def moon():
    s = 240
    c = Canvas(s, s)
    cx = cy = s / 2
    r = 70
    # Soft halo.
    for y in range(s):
        for x in range(s):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d > r - 2:
                a = 0.32 * clamp(1 - (d - r) / (s / 2 - r)) ** 2.2
                c.blend(x, y, (190, 200, 255), a)
    c.fill(Circle(cx, cy, r), (244, 240, 214))
    rng = random.Random(5)
    for _ in range(9):
        a = rng.random() * 2 * math.pi
        d = rng.random() ** 0.7 * r * 0.72
        rr = 5 + rng.random() * 13
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d
        c.fill(Circle(x, y, rr), (218, 214, 190))
        c.fill(Circle(x - rr * 0.2, y - rr * 0.2, rr * 0.75), (228, 224, 200))
    # Shadowed rim on the lower right.
    shadow = Circle(cx, cy, r).minus(Circle(cx - 12, cy - 12, r + 4))
    c.fill(shadow, (196, 194, 176), 0.65)
    return c


def _hill_height(x, w, waves):
    return sum(a * math.sin(2 * math.pi * (k * x / w) + ph) for k, a, ph in waves)


def far_hills(theme=THEMES["night"]):
    w, h = VIEW_W, 320
    c = Canvas(w, h)
    rng = random.Random(23)
    back = theme.hills_back
    front = theme.hills_front
    # Whole numbers of waves across the strip keep the silhouettes periodic.
    w1 = [(2, 26, 0.4), (3, 18, 1.9), (7, 8, 0.3), (13, 3, 2.2)]
    w2 = [(1, 16, 2.0), (4, 14, 0.7), (9, 6, 1.3), (17, 2.5, 0.1)]
    for x in range(w):
        top1 = 150 - _hill_height(x, w, w1)
        top2 = 228 - _hill_height(x, w, w2)
        for y in range(max(0, int(top1) - 1), h):
            a1 = clamp(y + 0.5 - top1 + 0.5)
            col, a = back, a1
            a2 = clamp(y + 0.5 - top2 + 0.5)
            if a2 > 0:
                col = mix(back, front, a2)
                a = max(a1, a2)
            c.blend(x, y, col, a)

    def ground_y(x):
        return 228 - _hill_height(x % w, w, w2)

    if theme.props == "graveyard":
        _graveyard(c, rng, w, ground_y, front, theme.window)
    elif theme.props == "desert":
        _desert(c, rng, w, ground_y, front, theme.window)
    else:
        _winter(c, rng, w, ground_y, front, theme.window)
    return c


def _graveyard(c, rng, w, ground_y, front, window):
    # Dead trees, crosses and a ruined house with a lit window on the near ridge.
    for i in range(6):
        x0 = (i + rng.random() * 0.6) * w / 6
        for x in _wrapped(x0, w, 90):
            y = ground_y(x0) + 6
            hgt = 60 + rng.random() * 50
            c.fill(Capsule(x, y, x + 4, y - hgt, 5, 2), front)
            r2 = random.Random(i)
            for j in range(5):
                by = y - hgt * (0.45 + 0.12 * j)
                side = -1 if j % 2 else 1
                ln = hgt * (0.4 - 0.05 * j) * (0.7 + 0.3 * r2.random())
                c.fill(Capsule(x + 2, by, x + 2 + side * ln, by - ln * 0.6, 2.2, 0.8), front)
    for i in range(14):
        x0 = rng.random() * w
        for x in _wrapped(x0, w, 20):
            y = ground_y(x0) + 4
            c.fill(Capsule(x, y, x, y - 22, 2.2), front)
            c.fill(Capsule(x - 7, y - 15, x + 7, y - 15, 2.0), front)
    hx = w * 0.62
    hy = ground_y(hx) + 8
    c.fill(Polygon([(hx - 40, hy), (hx - 40, hy - 50), (hx - 5, hy - 82), (hx + 30, hy - 56), (hx + 34, hy - 66),
                    (hx + 42, hy - 52), (hx + 42, hy)]), front)
    c.fill(Polygon([(hx - 24, hy - 36), (hx - 10, hy - 36), (hx - 10, hy - 20), (hx - 24, hy - 20)]), window)


def _desert(c, rng, w, ground_y, front, window):
    """Saguaro cacti, rocks and a leaning water tower with a lamp."""
    for i in range(7):
        x0 = (i + rng.random() * 0.6) * w / 7
        for x in _wrapped(x0, w, 60):
            y = ground_y(x0) + 6
            hgt = 50 + rng.random() * 40
            c.fill(Capsule(x, y, x, y - hgt, 7, 6), front)
            for side, at in ((-1, 0.45 + 0.2 * rng.random()), (1, 0.3 + 0.2 * rng.random())):
                ay = y - hgt * at
                c.fill(Capsule(x, ay, x + side * 16, ay, 5), front)
                c.fill(Capsule(x + side * 16, ay, x + side * 16, ay - 22, 5), front)
    for i in range(10):
        x0 = rng.random() * w
        for x in _wrapped(x0, w, 30):
            y = ground_y(x0) + 6
            r = 6 + rng.random() * 12
            c.fill(Ellipse(x, y - r * 0.4, r * 1.4, r), front)
    tx = w * 0.62
    ty = ground_y(tx) + 8
    for lx in (-26, 26):
        c.fill(Capsule(tx + lx, ty, tx + lx * 0.6 + 6, ty - 90, 3), front)
    c.fill(Capsule(tx - 22, ty - 45, tx + 22, ty - 70, 2), front)
    c.fill(Polygon([(tx - 36, ty - 90), (tx + 44, ty - 96), (tx + 40, ty - 140), (tx - 32, ty - 134)]), front)
    c.fill(Polygon([(tx - 40, ty - 134), (tx + 44, ty - 140), (tx + 2, ty - 160)]), front)
    c.fill(Circle(tx + 30, ty - 110, 5), window)
    c.fill(Circle(tx + 30, ty - 110, 14), window, 0.18)


def _winter(c, rng, w, ground_y, front, window):
    """Snowy pines in clumps and a log cabin with a lit window."""
    snow = mix(front, (255, 255, 255), 0.55)
    for i in range(16):
        x0 = rng.random() * w
        for x in _wrapped(x0, w, 50):
            y = ground_y(x0) + 6
            hgt = 50 + rng.random() * 60
            c.fill(Capsule(x, y, x, y - 14, 3), front)
            for k in range(3):
                base = y - 10 - hgt * 0.28 * k
                half = (hgt * 0.34) * (1 - 0.22 * k)
                c.fill(Polygon([(x - half, base), (x + half, base), (x, base - hgt * 0.45)]), front)
                c.fill(Polygon([(x - half * 0.45, base - hgt * 0.25), (x + half * 0.45, base - hgt * 0.25),
                                (x, base - hgt * 0.45)]), snow, 0.7)
    hx = w * 0.62
    hy = ground_y(hx) + 8
    c.fill(Polygon([(hx - 44, hy), (hx - 44, hy - 46), (hx + 44, hy - 46), (hx + 44, hy)]), front)
    c.fill(Polygon([(hx - 54, hy - 44), (hx, hy - 84), (hx + 54, hy - 44)]), front)
    c.fill(Polygon([(hx - 54, hy - 44), (hx, hy - 84), (hx + 54, hy - 44), (hx, hy - 74)]), snow, 0.8)
    c.fill(Capsule(hx + 26, hy - 64, hx + 26, hy - 92, 5), front)
    c.fill(Polygon([(hx - 26, hy - 34), (hx - 8, hy - 34), (hx - 8, hy - 18), (hx - 26, hy - 18)]), window)


GROUND_H = 330
GROUND_TOP = 30  # rows of grass above the ground's top edge


def ground(theme=THEMES["night"]):
    w, h = VIEW_W, GROUND_H
    c = Canvas(w, h)
    p = c.px
    top = GROUND_TOP
    for y in range(top, h):
        t = (y - top) / (h - top)
        col = mix(theme.earth_top, theme.earth_deep, t ** 0.8)
        p[y * w * 4:(y + 1) * w * 4] = [col[0] / 255, col[1] / 255, col[2] / 255, 1.0] * w
    rng = random.Random(31)
    # Stones and pebbles, fewer and darker with depth.
    for _ in range(260):
        x0 = rng.random() * w
        y = top + 14 + (h - top - 20) * rng.random() ** 0.8
        rx = 3 + rng.random() * 9
        ry = rx * (0.45 + 0.2 * rng.random())
        k = 1 - (y - top) / (h - top)
        base = mix(theme.stone_dark, theme.stone_light, k * rng.random())
        for x in _wrapped(x0, w, 20):
            c.fill(Ellipse(x, y, rx, ry), base)
            c.fill(Ellipse(x - rx * 0.25, y - ry * 0.3, rx * 0.55, ry * 0.4), mix(base, (120, 110, 120), 0.25))
    # A few bones half buried.
    for _ in range(theme.bones):
        x0 = rng.random() * w
        y = top + 40 + rng.random() * (h - top - 80)
        ang = rng.random() * math.pi
        dx, dy = math.cos(ang) * 14, math.sin(ang) * 5
        for x in _wrapped(x0, w, 30):
            bone = (150, 144, 130)
            c.fill(Capsule(x - dx, y - dy, x + dx, y + dy, 2.2), bone)
            for sx, sy in ((x - dx, y - dy), (x + dx, y + dy)):
                c.fill(Circle(sx, sy - 2, 3), bone)
                c.fill(Circle(sx, sy + 2, 3), bone)
    # The grassy top edge: a dark band and tufts rising above it.
    for y in range(top - 2, top + 10):
        for x in range(w):
            edge = top + 2.5 * math.sin(2 * math.pi * 11 * x / w) + 1.5 * math.sin(2 * math.pi * 29 * x / w + 1)
            a = clamp(y + 0.5 - edge + 0.5)
            if a > 0:
                c.blend(x, y, mix(theme.grass_edge, theme.earth_top, clamp((y - edge) / 10)), a)
    for _ in range(420):
        x0 = rng.random() * w
        hgt = 6 + rng.random() ** 2 * 22
        lean = (rng.random() - 0.5) * 10
        col = mix(theme.grass_dark, theme.grass_light, rng.random())
        for x in _wrapped(x0, w, 20):
            c.fill(Polygon([(x - 3, top + 4), (x + 3, top + 4), (x + lean, top + 4 - hgt)]), col)
    return c


TRAIL_W = 600  # 6 units: the stretch over which one set's land gives way to the next


def _value_noise(seed, cell):
    """Smooth noise in [-1, 1] over pixel coordinates, from a lattice of random values `cell` px apart."""
    rng = random.Random(seed)
    lattice = {}

    def at(i, j):
        if (i, j) not in lattice:
            lattice[(i, j)] = rng.uniform(-1, 1)
        return lattice[(i, j)]

    def noise(x, y):
        fx, fy = x / cell, y / cell
        i, j = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - i, fy - j
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx
        bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx
        return top + (bottom - top) * sy

    return noise


def trail(tile, ragged, width=TRAIL_W):
    """The set's land running on over the first `width` units of the next set's first layer: the first
    columns of the set's own strip (which wraps, so they carry on from its right edge without a seam),
    whole on the left and fading out to the right. `ragged` lets it give way in patches, as ground does."""
    c = Canvas(width, tile.h)
    noise = _value_noise(47, 46) if ragged else None
    fine = _value_noise(53, 13) if ragged else None
    for x in range(width):
        t = (x + 0.5) / width
        for y in range(tile.h):
            j = (y * tile.w + x) * 4
            a = tile.px[j + 3]
            if a <= 0:
                continue
            if noise:
                # Stretched sideways: the old earth gives way in streaks, as layers of soil would.
                v = t + (0.26 * noise(x, 3 * y) + 0.08 * fine(x, 2 * y)) * math.sin(math.pi * t)
                k = clamp((v - 0.5) * 2.2 + 0.5)
            else:
                k = t
            k = 1 - k * k * (3 - 2 * k)
            if k <= 0:
                continue
            i = (y * width + x) * 4
            c.px[i:i + 4] = [v_ * k for v_ in tile.px[j:j + 4]]
    return c


def overlay():
    """A plain white patch that covers the view when stretched; the boss tint colours it."""
    c = Canvas(32, 18)
    c.px = [1.0] * (32 * 18 * 4)
    return c
