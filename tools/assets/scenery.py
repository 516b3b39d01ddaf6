"""The night scene: sky, moon, far hills and the ground strip. Every strip is exactly one view wide
(17.78 units at 100 px per unit) and wraps horizontally, so copies side by side join without a seam."""
import math
import random

from canvas import Canvas, Capsule, Circle, Ellipse, Polygon, clamp, mix

PPU = 100
VIEW_W = 1778  # 17.78 units
VIEW_H = 1000

SKY_TOP = (6, 9, 30)
SKY_MID = (16, 24, 62)
SKY_LOW = (44, 46, 98)


def _wrapped(x, w, margin):
    """The positions at which a feature near an edge must also be drawn so the strip tiles."""
    xs = [x]
    if x < margin:
        xs.append(x + w)
    if x > w - margin:
        xs.append(x - w)
    return xs


def sky():
    rng = random.Random(11)
    w, h = VIEW_W, VIEW_H
    c = Canvas(w, h)
    p = c.px
    for y in range(h):
        t = y / (h - 1)
        col = mix(SKY_TOP, SKY_MID, t / 0.6) if t < 0.6 else mix(SKY_MID, SKY_LOW, (t - 0.6) / 0.4)
        r, g, b = col[0] / 255, col[1] / 255, col[2] / 255
        row = [r, g, b, 1.0] * w
        p[y * w * 4:(y + 1) * w * 4] = row
    # Stars thin out towards the horizon, where the hills hide the sky anyway.
    for _ in range(340):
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


def far_hills():
    w, h = VIEW_W, 320
    c = Canvas(w, h)
    rng = random.Random(23)
    back = (30, 32, 72)
    front = (18, 18, 44)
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
    c.fill(Polygon([(hx - 24, hy - 36), (hx - 10, hy - 36), (hx - 10, hy - 20), (hx - 24, hy - 20)]), (255, 196, 90))
    return c


GROUND_H = 330
GROUND_TOP = 30  # rows of grass above the ground's top edge


def ground():
    w, h = VIEW_W, GROUND_H
    c = Canvas(w, h)
    p = c.px
    top = GROUND_TOP
    for y in range(top, h):
        t = (y - top) / (h - top)
        col = mix((46, 40, 52), (20, 17, 26), t ** 0.8)
        p[y * w * 4:(y + 1) * w * 4] = [col[0] / 255, col[1] / 255, col[2] / 255, 1.0] * w
    rng = random.Random(31)
    # Stones and pebbles, fewer and darker with depth.
    for _ in range(260):
        x0 = rng.random() * w
        y = top + 14 + (h - top - 20) * rng.random() ** 0.8
        rx = 3 + rng.random() * 9
        ry = rx * (0.45 + 0.2 * rng.random())
        k = 1 - (y - top) / (h - top)
        base = mix((30, 26, 34), (70, 62, 72), k * rng.random())
        for x in _wrapped(x0, w, 20):
            c.fill(Ellipse(x, y, rx, ry), base)
            c.fill(Ellipse(x - rx * 0.25, y - ry * 0.3, rx * 0.55, ry * 0.4), mix(base, (120, 110, 120), 0.25))
    # A few bones half buried.
    for _ in range(8):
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
                c.blend(x, y, mix((34, 52, 44), (46, 40, 52), clamp((y - edge) / 10)), a)
    for _ in range(420):
        x0 = rng.random() * w
        hgt = 6 + rng.random() ** 2 * 22
        lean = (rng.random() - 0.5) * 10
        col = mix((30, 48, 40), (52, 78, 58), rng.random())
        for x in _wrapped(x0, w, 20):
            c.fill(Polygon([(x - 3, top + 4), (x + 3, top + 4), (x + lean, top + 4 - hgt)]), col)
    return c


def overlay():
    """A plain white patch that covers the view when stretched; the boss tint colours it."""
    c = Canvas(32, 18)
    c.px = [1.0] * (32 * 18 * 4)
    return c
