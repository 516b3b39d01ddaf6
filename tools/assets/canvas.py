"""A small anti-aliased rasteriser: shapes are signed distance functions in pixel space (y down).

Coverage of a pixel is 0.5 - distance, clamped, which gives a one-pixel soft edge.
"""
import math

import pngio


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


def shade(c, k):
    return tuple(int(clamp(v * k, 0, 255)) for v in c)


class Shape:
    """Base: subclasses give sdf(x, y) and bbox() in pixels."""

    def grown(self, d):
        return Grown(self, d)

    def minus(self, other):
        return Minus(self, other)

    def intersect(self, other):
        return Intersect(self, other)

    def shifted(self, dx, dy):
        return Shifted(self, dx, dy)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, max(rx, 0.01), max(ry, 0.01)

    def sdf(self, x, y):
        # Scaled-circle approximation, corrected by the gradient length so edges stay one pixel soft.
        dx, dy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        k = math.hypot(dx, dy)
        if k < 1e-9:
            return -min(self.rx, self.ry)
        g = math.hypot(dx / self.rx, dy / self.ry) / k
        return (k - 1.0) / max(g, 1e-9)

    def bbox(self):
        return (self.cx - self.rx, self.cy - self.ry, self.cx + self.rx, self.cy + self.ry)


class Capsule(Shape):
    """A segment with round ends; the radius may taper from r1 at a to r2 at b."""

    def __init__(self, ax, ay, bx, by, r1, r2=None):
        self.ax, self.ay, self.bx, self.by = ax, ay, bx, by
        self.r1, self.r2 = r1, r1 if r2 is None else r2
        self.dx, self.dy = bx - ax, by - ay
        self.ll = self.dx * self.dx + self.dy * self.dy

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        t = 0.0 if self.ll < 1e-9 else clamp((px * self.dx + py * self.dy) / self.ll)
        return math.hypot(px - self.dx * t, py - self.dy * t) - (self.r1 + (self.r2 - self.r1) * t)

    def bbox(self):
        r = max(self.r1, self.r2)
        return (min(self.ax, self.bx) - r, min(self.ay, self.by) - r,
                max(self.ax, self.bx) + r, max(self.ay, self.by) + r)


class Polygon(Shape):
    """Any simple polygon (even-odd fill); `round` rounds its corners outward."""

    def __init__(self, pts, round=0.0):
        self.pts = [(float(x), float(y)) for x, y in pts]
        self.round = round
        self.edges = []
        n = len(self.pts)
        for i in range(n):
            ax, ay = self.pts[i]
            bx, by = self.pts[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            self.edges.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-9))

    def sdf(self, x, y):
        best = 1e18
        inside = False
        for ax, ay, ex, ey, ll in self.edges:
            px, py = x - ax, y - ay
            t = (px * ex + py * ey) / ll
            t = 0.0 if t < 0 else 1.0 if t > 1 else t
            qx, qy = px - ex * t, py - ey * t
            d = qx * qx + qy * qy
            if d < best:
                best = d
            by = ay + ey
            if (ay > y) != (by > y) and x < ax + ex * (y - ay) / ey:
                inside = not inside
        d = math.sqrt(best)
        return (-d if inside else d) - self.round

    def bbox(self):
        xs = [p[0] for p in self.pts]
        ys = [p[1] for p in self.pts]
        r = self.round
        return (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)


class HalfPlane(Shape):
    """Inside where (p - p0) . n < 0; n is normalised. Only meaningful intersected with a bounded shape."""

    def __init__(self, x0, y0, nx, ny):
        k = math.hypot(nx, ny)
        self.x0, self.y0, self.nx, self.ny = x0, y0, nx / k, ny / k

    def sdf(self, x, y):
        return (x - self.x0) * self.nx + (y - self.y0) * self.ny

    def bbox(self):
        return (-1e6, -1e6, 1e6, 1e6)


class Grown(Shape):
    def __init__(self, s, d):
        self.s, self.d = s, d

    def sdf(self, x, y):
        return self.s.sdf(x, y) - self.d

    def bbox(self):
        x0, y0, x1, y1 = self.s.bbox()
        return (x0 - self.d, y0 - self.d, x1 + self.d, y1 + self.d)


class Minus(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), -self.b.sdf(x, y))

    def bbox(self):
        return self.a.bbox()


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), self.b.sdf(x, y))

    def bbox(self):
        a, b = self.a.bbox(), self.b.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def sdf(self, x, y):
        return min(s.sdf(x, y) for s in self.shapes)

    def bbox(self):
        bs = [s.bbox() for s in self.shapes]
        return (min(b[0] for b in bs), min(b[1] for b in bs), max(b[2] for b in bs), max(b[3] for b in bs))


class Shifted(Shape):
    def __init__(self, s, dx, dy):
        self.s, self.dx, self.dy = s, dx, dy

    def sdf(self, x, y):
        return self.s.sdf(x - self.dx, y - self.dy)

    def bbox(self):
        x0, y0, x1, y1 = self.s.bbox()
        return (x0 + self.dx, y0 + self.dy, x1 + self.dx, y1 + self.dy)


class Canvas:
    """Premultiplied float RGBA, top row first. clip_bottom hides rows at and below a pixel row."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [0.0] * (w * h * 4)
        self.clip_bottom = h

    def blend(self, x, y, rgb, a):
        if a <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.clip_bottom:
            return
        i = (y * self.w + x) * 4
        p = self.px
        k = 1.0 - a
        p[i] = rgb[0] / 255.0 * a + p[i] * k
        p[i + 1] = rgb[1] / 255.0 * a + p[i + 1] * k
        p[i + 2] = rgb[2] / 255.0 * a + p[i + 2] * k
        p[i + 3] = a + p[i + 3] * k

    def fill(self, shape, rgb, alpha=1.0):
        x0, y0, x1, y1 = shape.bbox()
        xs, xe = max(0, int(math.floor(x0 - 1))), min(self.w, int(math.ceil(x1 + 1)))
        ys, ye = max(0, int(math.floor(y0 - 1))), min(self.clip_bottom, int(math.ceil(y1 + 1)))
        sdf = shape.sdf
        p = self.px
        r, g, b = rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0
        w = self.w
        for y in range(ys, ye):
            fy = y + 0.5
            row = y * w
            for x in range(xs, xe):
                d = sdf(x + 0.5, fy)
                if d >= 0.5:
                    continue
                a = alpha if d <= -0.5 else (0.5 - d) * alpha
                i = (row + x) * 4
                k = 1.0 - a
                p[i] = r * a + p[i] * k
                p[i + 1] = g * a + p[i + 1] * k
                p[i + 2] = b * a + p[i + 2] * k
                p[i + 3] = a + p[i + 3] * k

    def paint(self, func, box=None):
        """Per-pixel painter: func(x, y) -> (rgb, alpha) or None, composited over the canvas."""
        xs, ys, xe, ye = box or (0, 0, self.w, self.h)
        for y in range(max(0, ys), min(self.clip_bottom, ye)):
            for x in range(max(0, xs), min(self.w, xe)):
                v = func(x + 0.5, y + 0.5)
                if v:
                    self.blend(x, y, v[0], v[1])

    def draw_canvas(self, other, ox, oy):
        """Composites another canvas at integer offset."""
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.clip_bottom:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.px[j + 3]
                if a <= 0:
                    continue
                i = (ty * self.w + tx) * 4
                k = 1.0 - a
                for c in range(3):
                    self.px[i + c] = other.px[j + c] + self.px[i + c] * k
                self.px[i + 3] = a + self.px[i + 3] * k

    def mirrored(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                i = (y * self.w + x) * 4
                j = (y * self.w + (self.w - 1 - x)) * 4
                out.px[j:j + 4] = self.px[i:i + 4]
        return out

    def to_bytes(self):
        out = bytearray(self.w * self.h * 4)
        p = self.px
        for i in range(0, len(p), 4):
            a = p[i + 3]
            if a <= 0.002:
                continue
            a = min(a, 1.0)
            out[i] = int(clamp(p[i] / a) * 255 + 0.5)
            out[i + 1] = int(clamp(p[i + 1] / a) * 255 + 0.5)
            out[i + 2] = int(clamp(p[i + 2] / a) * 255 + 0.5)
            out[i + 3] = int(a * 255 + 0.5)
        return out

    def save(self, path):
        pngio.write(path, self.w, self.h, self.to_bytes())
