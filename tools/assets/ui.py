"""Board, markers and interface pieces, the gold coin and the muzzle flash."""
import math

from canvas import Canvas, Capsule, Circle, Ellipse, Polygon, clamp, mix, shade

OUTLINE = (22, 18, 30)


def _rounded_rect(x0, y0, x1, y1, r):
    return Polygon([(x0 + r, y0 + r), (x1 - r, y0 + r), (x1 - r, y1 - r), (x0 + r, y1 - r)], r)


def snap_point():
    c = Canvas(110, 48)
    cx, cy = 55, 24
    c.fill(Ellipse(cx, cy, 52, 22), (120, 220, 255), 0.16)
    ring = Ellipse(cx, cy, 44, 17).minus(Ellipse(cx, cy, 36, 12.5))
    c.fill(ring.grown(2), (20, 60, 90), 0.8)
    c.fill(ring, (140, 230, 255))
    c.fill(Ellipse(cx, cy, 30, 10), (140, 230, 255), 0.22)
    return c


def cell():
    s = 100
    c = Canvas(s, s)
    c.fill(_rounded_rect(3, 3, s - 3, s - 3, 10), (12, 14, 32), 0.8)
    c.fill(_rounded_rect(6, 6, s - 6, s - 6, 8), (40, 52, 96), 0.85)
    c.fill(_rounded_rect(6, 6, s - 6, s - 6, 8).minus(_rounded_rect(8, 10, s - 6, s - 6, 8)), (96, 116, 180), 0.8)
    c.fill(_rounded_rect(14, 14, s - 14, s - 14, 5), (30, 40, 78), 0.6)
    return c


def frame():
    s = 64
    c = Canvas(s, s)
    outer = _rounded_rect(1, 1, s - 1, s - 1, 10)
    inner = _rounded_rect(12, 12, s - 12, s - 12, 4)
    c.fill(outer.minus(inner.grown(1.5)), OUTLINE)
    band = _rounded_rect(3, 3, s - 3, s - 3, 9).minus(inner.grown(0.5))
    c.fill(band, (226, 172, 58))
    c.fill(band.minus(band.shifted(-2, -2)), (164, 108, 34))
    for x, y in ((7, 7), (s - 7, 7), (7, s - 7), (s - 7, s - 7)):
        c.fill(Circle(x, y, 2.6), (255, 236, 160))
    return c


def button():
    w, h = 96, 48
    c = Canvas(w, h)
    c.fill(_rounded_rect(1, 1, w - 1, h - 1, 14), OUTLINE)
    c.fill(_rounded_rect(3, 3, w - 3, h - 3, 12), (196, 78, 24))
    c.fill(_rounded_rect(3, 3, w - 3, h - 8, 12), (244, 130, 40))
    c.fill(_rounded_rect(8, 6, w - 8, 18, 6), (255, 196, 120), 0.55)
    return c


def panel():
    s = 96
    c = Canvas(s, s)
    c.fill(_rounded_rect(1, 1, s - 1, s - 1, 16), OUTLINE)
    c.fill(_rounded_rect(3, 3, s - 3, s - 3, 14), (70, 84, 150))
    c.fill(_rounded_rect(7, 7, s - 7, s - 7, 11), (22, 28, 60))
    # Header band: rounded at the top only, with a straight lower edge inside the top slice.
    c.fill(_rounded_rect(7, 7, s - 7, 40, 11), (34, 42, 84))
    c.fill(_rounded_rect(7, 22, s - 7, 40, 0), (22, 28, 60))
    return c


def hand():
    """A gloved hand pointing up; its fingertip is the sprite's pivot."""
    w, h = 84, 110
    c = Canvas(w, h)
    glove = (250, 248, 240)
    parts = [
        Capsule(34, 15, 34, 58, 9),  # index finger
        Capsule(48, 46, 48, 66, 8.5),
        Capsule(60, 50, 60, 70, 8),
        Capsule(71, 56, 70, 74, 7),
        Capsule(20, 70, 12, 56, 7.5),  # thumb
        _rounded_rect(22, 54, 76, 96, 14),
    ]
    for p in parts:
        c.fill(p.grown(3), OUTLINE)
    for p in parts:
        c.fill(p, glove)
    for p in parts[1:4]:
        c.fill(p.minus(p.shifted(-3, 3)), (200, 196, 200))
    c.fill(_rounded_rect(26, 92, 72, 106, 5).grown(3), OUTLINE)
    c.fill(_rounded_rect(26, 92, 72, 106, 5), (230, 60, 60))
    return c


HAND_PIVOT = (34 / 84, 1 - 6 / 110)


def gem():
    s = 64
    c = Canvas(s, s)
    top, mid, bot = 12, 26, 58
    l, r, cx = 6, 58, 32
    outline = Polygon([(18, top), (46, top), (r, mid), (cx, bot), (l, mid)], 1)
    c.fill(outline.grown(2.5), OUTLINE)
    facets = [
        ([(18, top), (46, top), (40, mid), (24, mid)], (150, 255, 250)),
        ([(18, top), (24, mid), (l, mid)], (90, 220, 240)),
        ([(46, top), (r, mid), (40, mid)], (60, 180, 220)),
        ([(l, mid), (24, mid), (cx, bot)], (40, 170, 220)),
        ([(24, mid), (40, mid), (cx, bot)], (70, 210, 240)),
        ([(40, mid), (r, mid), (cx, bot)], (30, 120, 190)),
    ]
    for pts, col in facets:
        c.fill(Polygon(pts, 0.3), col)
    c.fill(Polygon([(22, 15), (30, 15), (26, 22)]), (240, 255, 255), 0.9)
    return c


GOLD_SIZE = 48


def _coin(c, cx, cy, r, turn, alpha=1.0):
    """A coin seen turned by `turn` (0 face on, 0.5 edge on)."""
    k = abs(math.cos(turn * math.pi))
    rx = max(r * k, 2.2)
    edge = (186, 122, 16)
    thick = 4.0 * math.sin(turn * math.pi) if k < 0.999 else 0.0
    side = 1 if math.cos(turn * math.pi) >= 0 else -1
    c.fill(Ellipse(cx + side * thick * 0.5, cy, rx, r).grown(2.5), OUTLINE, alpha)
    if thick:
        c.fill(Ellipse(cx + side * thick, cy, rx, r), edge, alpha)
    c.fill(Ellipse(cx, cy, rx, r), (255, 208, 36), alpha)
    c.fill(Ellipse(cx, cy, rx * 0.72, r * 0.72).minus(Ellipse(cx, cy, rx * 0.6, r * 0.6)), (222, 156, 20), alpha)
    if rx > 6:
        # An embossed star on the face.
        pts = []
        for i in range(10):
            a = -math.pi / 2 + i * math.pi / 5
            rr = (r * 0.42) if i % 2 == 0 else (r * 0.18)
            pts.append((cx + math.cos(a) * rr * k, cy + math.sin(a) * rr))
        c.fill(Polygon(pts, 0.3), (250, 176, 24), alpha)
    c.fill(Ellipse(cx - rx * 0.35, cy - r * 0.45, rx * 0.25, r * 0.16), (255, 250, 210), 0.8 * alpha)


def gold_idle(i, n=8):
    s = GOLD_SIZE
    c = Canvas(s, s)
    bob = 1.5 * math.sin(2 * math.pi * i / n)
    _coin(c, s / 2, s / 2 + bob, 17, i / n)
    return c


def _sparkle(c, cx, cy, size, alpha):
    pts = []
    for i in range(8):
        a = i * math.pi / 4
        rr = size if i % 2 == 0 else size * 0.22
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    c.fill(Polygon(pts, 0.4).grown(1.5), (255, 190, 40), alpha)
    c.fill(Polygon(pts, 0.4), (255, 255, 220), alpha)


def gold_pick(i, n=5):
    s = GOLD_SIZE
    c = Canvas(s, s)
    t = i / (n - 1)
    _coin(c, s / 2, s / 2 - 4 * t, 17 * (1 - 0.45 * t), 0.0, alpha=1 - 0.6 * t)
    for j, (dx, dy) in enumerate(((-13, -12), (14, -9), (10, 14), (-12, 11))):
        grow = clamp(t * 1.6 - j * 0.15)
        if 0 < grow < 1:
            _sparkle(c, s / 2 + dx * (0.6 + grow), s / 2 + dy * (0.6 + grow), 3 + 6 * math.sin(grow * math.pi),
                     1.0 - grow * 0.5)
    _sparkle(c, s / 2, s / 2 - 4 * t, 20 * math.sin(math.pi * min(1, t * 1.3)), 0.9)
    return c


SHOT_W, SHOT_H = 72, 48


def shot_flash(i, n=4):
    """A muzzle flash pointing right; the pivot sits at the muzzle on the left edge."""
    c = Canvas(SHOT_W, SHOT_H)
    t = i / (n - 1)
    size = [0.7, 1.0, 0.75, 0.4][i] * 20
    alpha = [1.0, 1.0, 0.8, 0.45][i]
    cx, cy = 6 + size * 0.9, SHOT_H / 2
    pts = []
    m = 12
    for k in range(m):
        a = k / m * 2 * math.pi
        along = max(math.cos(a), 0)
        rr = size * ((1.0 if k % 2 == 0 else 0.38) * (0.7 + 1.1 * along))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * 0.8))
    shape = Polygon(pts, 0.6)
    c.fill(shape.grown(3), (255, 120, 30), alpha * 0.8)
    c.fill(shape, (255, 230, 110), alpha)
    c.fill(Ellipse(cx - size * 0.1, cy, size * 0.45, size * 0.3), (255, 255, 240), alpha)
    if t > 0.4:
        c.fill(Circle(cx + size * 0.6, cy - 6, 5 * t), (180, 170, 170), 0.35 * t)
    return c


SHOT_PIVOT = (6 / SHOT_W, 0.5)


def no_shot_flash():
    """The muzzle flash between shots: nothing, at the flash's size."""
    return Canvas(SHOT_W, SHOT_H)


def _round_button(c, s):
    c.fill(Circle(s / 2, s / 2, s / 2 - 1), OUTLINE)
    c.fill(Circle(s / 2, s / 2, s / 2 - 3.5), (70, 84, 150))
    c.fill(Circle(s / 2, s / 2, s / 2 - 6.5), (34, 42, 84))


def icon_sound():
    """The sound switch: a loudspeaker with two waves, on a round button."""
    s = 64
    c = Canvas(s, s)
    _round_button(c, s)
    ink = (255, 244, 200)
    c.fill(Polygon([(15, 26), (23, 26), (33, 17), (33, 47), (23, 38), (15, 38)], 1.5), ink)
    for r in (8, 14):
        ring = Circle(33, 32, r + 1.6).minus(Circle(33, 32, r - 1.6))
        c.fill(ring.intersect(Polygon([(36, 32 - r - 4), (36 + r + 4, 32 - r - 4), (36 + r + 4, 32 + r + 4),
                                       (36, 32 + r + 4)])), ink)
    return c


def icon_music():
    """The music switch: a pair of beamed notes, on a round button."""
    s = 64
    c = Canvas(s, s)
    _round_button(c, s)
    ink = (255, 244, 200)
    c.fill(Ellipse(22, 43, 6.5, 5), ink)
    c.fill(Ellipse(40, 39, 6.5, 5), ink)
    c.fill(Capsule(27.5, 43, 27.5, 20, 1.6), ink)
    c.fill(Capsule(45.5, 39, 45.5, 16, 1.6), ink)
    c.fill(Polygon([(26, 18), (47, 13), (47, 19), (26, 24)]), ink)
    return c


def icon_off():
    """Laid over a switch that is off: a red stroke across the button."""
    s = 64
    c = Canvas(s, s)
    c.fill(Capsule(14, 14, 50, 50, 5.5), OUTLINE)
    c.fill(Capsule(14, 14, 50, 50, 3.5), (230, 60, 50))
    return c


def app_icon(size):
    """The home-screen icon: the gem over a moonlit night, on a square the launcher may round off."""
    k = size / 64.0
    c = Canvas(size, size)
    top, bottom = (20, 22, 52), (58, 40, 86)

    def sky(x, y):
        return mix(top, bottom, clamp(y / size)), 1.0
    c.paint(sky)
    c.fill(Circle(47 * k, 15 * k, 8 * k), (244, 240, 214))
    c.fill(Circle(47 * k, 15 * k, 8 * k).minus(Circle(45.5 * k, 13.5 * k, 8.5 * k)), (196, 194, 176), 0.65)
    c.fill(Polygon([(0, 50 * k), (20 * k, 45 * k), (40 * k, 49 * k), (64 * k, 44 * k), (64 * k, 64 * k),
                    (0, 64 * k)], 0.5 * k), (26, 44, 40))
    gem_top, gem_mid, gem_bot = 18 * k, 29 * k, 56 * k
    gl, gr, gcx = 10 * k, 54 * k, 32 * k
    a, b = 21 * k, 43 * k
    outline = Polygon([(a, gem_top), (b, gem_top), (gr, gem_mid), (gcx, gem_bot), (gl, gem_mid)], k)
    c.fill(outline.grown(2.5 * k), OUTLINE)
    ia, ib = 26 * k, 38 * k
    facets = [
        ([(a, gem_top), (b, gem_top), (ib, gem_mid), (ia, gem_mid)], (150, 255, 250)),
        ([(a, gem_top), (ia, gem_mid), (gl, gem_mid)], (90, 220, 240)),
        ([(b, gem_top), (gr, gem_mid), (ib, gem_mid)], (60, 180, 220)),
        ([(gl, gem_mid), (ia, gem_mid), (gcx, gem_bot)], (40, 170, 220)),
        ([(ia, gem_mid), (ib, gem_mid), (gcx, gem_bot)], (70, 210, 240)),
        ([(ib, gem_mid), (gr, gem_mid), (gcx, gem_bot)], (30, 120, 190)),
    ]
    for pts, col in facets:
        c.fill(Polygon(pts, 0.3 * k), col)
    c.fill(Polygon([(24 * k, 20.5 * k), (31 * k, 20.5 * k), (27.5 * k, 26 * k)]), (240, 255, 255), 0.9)
    return c
