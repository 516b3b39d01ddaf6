"""Side-view figures (humans, zombies, the boss) built from a small bone rig and drawn as outlined,
flat-shaded shapes. Poses are in world units with y up and the feet at the origin; the figure is drawn
facing right and mirrored when it faces left."""
import math
from dataclasses import dataclass, field, replace

from canvas import Canvas, Capsule, Circle, Ellipse, HalfPlane, Polygon, Union, clamp, mix, shade

OUTLINE = (22, 18, 30)


@dataclass
class Look:
    kind: str = "human"  # human, zombie, boss
    scale: float = 1.0
    thigh: float = 0.31
    shin: float = 0.30
    ankle: float = 0.05
    torso: float = 0.42
    neck: float = 0.08
    head_r: float = 0.16
    upper_arm: float = 0.25
    fore_arm: float = 0.24
    leg_r: float = 0.065
    arm_r: float = 0.05
    torso_r: float = 0.13
    torso_r_top: float = 0.14
    foot_len: float = 0.14
    hand_r: float = 0.045
    skin: tuple = (236, 178, 128)
    hair: tuple = (70, 40, 24)
    top: tuple = (214, 52, 46)
    top_accent: tuple = (250, 210, 80)
    sleeve: tuple = None  # None: sleeves in the top colour
    pants: tuple = (46, 70, 140)
    shoes: tuple = (40, 30, 30)
    eye: tuple = (30, 24, 30)
    glow: tuple = None  # zombies: glowing eyes
    hat: str = None  # cap, helmet, bandana, hood, beanie
    hat_colour: tuple = (200, 40, 40)
    weapon: str = None  # pistol, rifle, shotgun
    torn: bool = False
    outline_px: float = 2.6


@dataclass
class Pose:
    hip: tuple = None  # None: standing height
    lean: float = 4.0  # torso from vertical, degrees forward
    head_tilt: float = 0.0
    feet: tuple = ((-0.1, 0.0), (0.12, 0.0))  # back, front targets (x, y) of the ankles' ground point
    arms: tuple = ((10.0, 20.0), (-10.0, 20.0))  # back, front: (upper angle from down, elbow bend)
    hands: tuple = None  # optional IK targets for (back, front) hands
    gun: tuple = None  # (x, y, angle) of the grip; arms reach for it
    rot: float = 0.0  # whole-body rotation, degrees, positive falls backward
    shift: tuple = (0.0, 0.0)
    mouth: float = 0.0  # 0 closed .. 1 wide open
    dirt: float = -1.0  # rising zombie: dirt burst phase 0..1, -1 none
    sink: float = 0.0  # rising zombie: how far below ground, units


def _dir(angle_deg):
    """Limb direction for an angle from straight down, positive towards the front."""
    a = math.radians(angle_deg)
    return (math.sin(a), -math.cos(a))


def _add(p, d, k):
    return (p[0] + d[0] * k, p[1] + d[1] * k)


def _two_bone(root, target, l1, l2, prefer):
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    d = clamp(d, abs(l1 - l2) + 1e-4, l1 + l2 - 1e-4)
    base = math.atan2(dy, dx)
    cos_a = clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0, 1.0)
    a = math.acos(cos_a)
    c1 = (root[0] + l1 * math.cos(base + a), root[1] + l1 * math.sin(base + a))
    c2 = (root[0] + l1 * math.cos(base - a), root[1] + l1 * math.sin(base - a))
    joint = max((c1, c2), key=prefer)
    # The end point is where the limb really reaches (the target may be out of range).
    jd = math.atan2(target[1] - joint[1], target[0] - joint[0])
    end = (joint[0] + l2 * math.cos(jd), joint[1] + l2 * math.sin(jd))
    return joint, end


GUNS = {
    # Parts in grip-local units (x forward along the barrel, y up), the fore grip and the muzzle.
    "pistol": {"parts": [([(-0.05, 0.0), (0.19, 0.0), (0.19, 0.075), (-0.06, 0.075)], (60, 62, 72)),
                         ([(-0.04, 0.02), (0.03, 0.02), (0.0, -0.1), (-0.07, -0.1)], (48, 40, 40))],
               "fore": (-0.01, -0.02), "muzzle": (0.21, 0.045)},
    "rifle": {"parts": [([(-0.36, -0.05), (-0.14, 0.0), (-0.14, 0.07), (-0.36, 0.05)], (120, 72, 40)),
                        ([(-0.15, -0.01), (0.3, -0.01), (0.3, 0.075), (-0.15, 0.075)], (56, 60, 66)),
                        ([(0.28, 0.02), (0.58, 0.02), (0.58, 0.055), (0.28, 0.055)], (40, 42, 48)),
                        ([(0.05, -0.01), (0.12, -0.01), (0.1, -0.12), (0.04, -0.12)], (40, 40, 46)),
                        ([(-0.05, -0.01), (0.0, -0.01), (-0.02, -0.09), (-0.07, -0.09)], (120, 72, 40))],
              "fore": (0.24, -0.01), "muzzle": (0.6, 0.037)},
    "shotgun": {"parts": [([(-0.34, -0.06), (-0.1, 0.0), (-0.1, 0.08), (-0.34, 0.05)], (96, 54, 30)),
                          ([(-0.11, 0.0), (0.5, 0.0), (0.5, 0.09), (-0.11, 0.09)], (48, 50, 56)),
                          ([(0.14, -0.04), (0.32, -0.04), (0.32, 0.01), (0.14, 0.01)], (140, 86, 44)),
                          ([(-0.05, 0.0), (0.0, 0.0), (-0.02, -0.09), (-0.07, -0.09)], (96, 54, 30))],
                "fore": (0.23, -0.03), "muzzle": (0.52, 0.045)},
}


class Painter:
    """Draws outlined, shaded parts in unit coordinates."""

    def __init__(self, canvas, ppu, origin, look, facing_right):
        self.c, self.ppu, self.ox, self.oy = canvas, ppu, origin[0], origin[1]
        self.look = look
        self.ow = look.outline_px * look.scale
        # Light comes from the upper left of the world; a left-facing figure is mirrored afterwards.
        self.light = (-1.0 if facing_right else 1.0, -1.0)
        self.rot, self.about, self.shift = 0.0, (0.0, 0.0), (0.0, 0.0)

    def pt(self, p):
        x, y = p
        if self.rot:
            a = math.radians(self.rot)
            x, y = x - self.about[0], y - self.about[1]
            x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
            x, y = x + self.about[0], y + self.about[1]
        x, y = x + self.shift[0], y + self.shift[1]
        return (self.ox + x * self.ppu, self.oy - y * self.ppu)

    def r(self, v):
        return v * self.ppu

    def capsule(self, a, b, r1, r2=None):
        pa, pb = self.pt(a), self.pt(b)
        return Capsule(pa[0], pa[1], pb[0], pb[1], self.r(r1), None if r2 is None else self.r(r2))

    def circle(self, p, r):
        q = self.pt(p)
        return Circle(q[0], q[1], self.r(r))

    def ellipse(self, p, rx, ry):
        q = self.pt(p)
        return Ellipse(q[0], q[1], self.r(rx), self.r(ry))

    def poly(self, pts, round_=0.0):
        return Polygon([self.pt(p) for p in pts], self.r(round_))

    def part(self, shape, colour, outline=True, shadow=True):
        if outline:
            self.c.fill(shape.grown(self.ow), OUTLINE)
        self.c.fill(shape, colour)
        if shadow:
            s = max(2.0, self.ppu * 0.035 * self.look.scale)
            self.c.fill(shape.minus(shape.shifted(self.light[0] * s, self.light[1] * s)), shade(colour, 0.72))

    def flat(self, shape, colour, alpha=1.0):
        self.c.fill(shape, colour, alpha)


def standing_hip(look):
    return look.thigh + look.shin + look.ankle


def _trunk(L, pose):
    """Hip, the body's up direction and the shoulder, in unit space (y up) before the body's rotation."""
    s = L.scale
    hip = (pose.hip[0] * s, pose.hip[1] * s) if pose.hip else (0.0, standing_hip(L) * s)
    lean = math.radians(pose.lean)
    up = (math.sin(lean), math.cos(lean))
    return hip, up, _add(hip, up, (L.torso - 0.05) * s)


def _gun_points(L, pose):
    """The gun's parts and a map from grip-local to unit space, or None for a figure without a gun."""
    if not (L.weapon and pose.gun is not None):
        return None
    s = L.scale
    gx, gy, ga = pose.gun
    g = GUNS[L.weapon]
    ca, sa = math.cos(math.radians(ga)), math.sin(math.radians(ga))

    def gp(q):
        return (gx * s + (q[0] * ca - q[1] * sa) * s, gy * s + (q[0] * sa + q[1] * ca) * s)

    return g, gp


def _arm(L, shoulder, target):
    s = L.scale
    return _two_bone(shoulder, target, L.upper_arm * s, L.fore_arm * s, prefer=lambda q: -q[1])


def shot_origin(look, pose):
    """Where the figure's shot effect hangs in this pose, in units from its feet (x forward, y up): at the
    muzzle of its gun, or for a tap a little behind the fist, as the flash begins a little ahead of its
    pivot. The figure templates put their "MuzzleFlash" there."""
    gun = _gun_points(look, pose)
    if gun:
        g, gp = gun
        return gp(g["muzzle"])
    _, _, shoulder = _trunk(look, pose)
    hand = _arm(look, shoulder, tuple(h * look.scale for h in pose.hands[1]))[1]
    return _add(hand, (1.0, 0.0), -0.05 * look.scale)


def draw(look, pose, canvas, ppu, origin, facing_right=True):
    L, s = look, look.scale
    P = Painter(canvas, ppu, origin, look, facing_right)
    # Pose offsets are given for a figure of scale 1 and grow with the figure.
    P.rot, P.shift = pose.rot, (pose.shift[0] * s, (pose.shift[1] - pose.sink) * s)
    hip, up, shoulder = _trunk(L, pose)
    neck = _add(hip, up, L.torso * s)
    ht = math.radians(pose.lean + pose.head_tilt)
    hup = (math.sin(ht), math.cos(ht))
    head = _add(neck, hup, (L.neck + L.head_r * 0.75) * s)
    if L.kind != "human":
        head = _add(head, (1, 0), 0.03 * s)

    # Legs by IK from the hip to each foot target; knees bend forward.
    legs = []
    for fx, fy in pose.feet:
        ankle = (fx * s, fy * s + L.ankle * s)
        knee, end = _two_bone(hip, ankle, L.thigh * s, L.shin * s, prefer=lambda q: q[0])
        legs.append((knee, end))

    # Arms: IK to the gun's grips, to hand targets, or by angles.
    gun = _gun_points(L, pose)
    if gun:
        g, gp = gun
        targets = (gp(g["fore"]), gp((0.0, 0.0)))
    elif pose.hands is not None:
        targets = tuple((h[0] * s, h[1] * s) for h in pose.hands)
    else:
        targets = None
    arms = []
    for i in range(2):
        if targets is not None:
            elbow, hand = _arm(L, shoulder, targets[i])
        else:
            ua, eb = pose.arms[i]
            d1 = _dir(ua + pose.lean * 0.5)
            elbow = _add(shoulder, d1, L.upper_arm * s)
            hand = _add(elbow, _dir(ua + eb + pose.lean * 0.5), L.fore_arm * s)
        arms.append((elbow, hand))

    sleeve = L.sleeve or L.top
    back = 0.78

    def draw_leg(i, k):
        knee, ankle = legs[i]
        P.part(P.capsule(hip, knee, L.leg_r * s * 1.1, L.leg_r * s), shade(L.pants, k))
        P.part(P.capsule(knee, ankle, L.leg_r * s, L.leg_r * s * 0.85),
               shade(L.skin if (L.torn and i == 0) else L.pants, k))
        toe = (ankle[0] + L.foot_len * s, ankle[1] - L.ankle * s * 0.55)
        heel = (ankle[0] - 0.02 * s, ankle[1] - L.ankle * s * 0.55)
        foot_col = L.shoes if L.kind == "human" else shade(L.skin if L.kind == "boss" else L.shoes, 0.9)
        P.part(P.capsule(heel, toe, L.ankle * s * 0.75, L.ankle * s * 0.6), shade(foot_col, k))

    def draw_arm(i, k):
        elbow, hand = arms[i]
        fore_col = L.skin if (L.torn or L.kind == "boss") else sleeve
        P.part(P.capsule(shoulder, elbow, L.arm_r * s * 1.15, L.arm_r * s), shade(sleeve, k))
        P.part(P.capsule(elbow, hand, L.arm_r * s, L.arm_r * s * 0.9), shade(fore_col, k))
        P.part(P.circle(hand, L.hand_r * s), shade(L.skin, k))
        if L.kind != "human":
            # Claws: three short fingers pointing along the forearm.
            d = (hand[0] - elbow[0], hand[1] - elbow[1])
            n = math.hypot(*d) or 1.0
            d = (d[0] / n, d[1] / n)
            for off in (-0.5, 0.0, 0.5):
                a = math.atan2(d[1], d[0]) + off
                tip = _add(hand, (math.cos(a), math.sin(a)), L.hand_r * s * 2.1)
                P.part(P.capsule(hand, tip, L.hand_r * s * 0.42, L.hand_r * s * 0.2), shade(L.skin, k * 0.92),
                       shadow=False)

    def draw_torso():
        tor = P.capsule(hip, neck, L.torso_r * s, L.torso_r_top * s)
        P.part(tor, L.top)
        if L.kind == "human":
            # A stripe across the chest in the look's accent colour and a belt.
            c1 = _add(hip, up, L.torso * s * 0.55)
            band = P.capsule(_add(c1, (-up[1], up[0]), -L.torso_r * s), _add(c1, (-up[1], up[0]), L.torso_r * s),
                             0.03 * s)
            P.flat(band.intersect(tor), L.top_accent)
            belt = P.capsule(_add(hip, (-up[1], up[0]), -L.torso_r * s), _add(hip, (-up[1], up[0]), L.torso_r * s),
                             0.035 * s)
            P.flat(belt.intersect(tor), shade(L.pants, 0.6))
        else:
            # Rips in the shirt showing skin, and a ragged hem.
            for f, side, rr in ((0.35, 0.4, 0.045), (0.7, -0.3, 0.035), (0.15, -0.5, 0.05)):
                c = _add(_add(hip, up, L.torso * s * f), (up[1], -up[0]), L.torso_r * s * side)
                P.flat(P.circle(c, rr * s).intersect(tor), L.skin)
            for j in range(4):
                c = _add(_add(hip, up, -0.02 * s), (up[1], -up[0]), L.torso_r * s * (-0.9 + 0.6 * j))
                P.flat(P.poly([_add(c, (up[1], -up[0]), -0.03 * s), _add(c, (up[1], -up[0]), 0.03 * s),
                               _add(c, up, -0.06 * s)]), shade(L.top, 0.85))

    def draw_head():
        hr = L.head_r * s
        skull = P.circle(head, hr)
        P.part(skull, L.skin)
        fwd = (hup[1], -hup[0])  # the face's forward direction
        # Hair on the back and top of the head.
        if L.hair is not None and L.hat != "hood":
            # Hair is the skull minus the face: a crescent over the top and the back of the head.
            face = P.circle(_add(_add(head, fwd, hr * 0.5), hup, -hr * 0.28), hr * 0.86)
            P.flat(skull.minus(face), L.hair)
        if L.kind == "human":
            ear = _add(_add(head, fwd, -hr * 0.12), hup, -hr * 0.08)
            P.part(P.circle(ear, hr * 0.2), L.skin, outline=False)
        # Face: eye, brow, nose or jaw.
        eye = _add(_add(head, fwd, hr * 0.5), hup, hr * (0.15 if L.glow else 0.02))
        if L.glow:
            P.flat(P.circle(eye, hr * 0.3), shade(L.skin, 0.5))
            P.flat(P.circle(_add(eye, fwd, hr * 0.05), hr * 0.17), L.glow)
            P.flat(P.circle(_add(eye, fwd, hr * 0.05), hr * 0.3), L.glow, 0.25)
        else:
            P.flat(P.circle(eye, hr * 0.22), (250, 250, 246))
            P.flat(P.circle(_add(eye, fwd, hr * 0.08), hr * 0.13), L.eye)
            brow_a = _add(_add(eye, hup, hr * 0.28), fwd, -hr * 0.18)
            brow_b = _add(_add(eye, hup, hr * 0.3), fwd, hr * 0.18)
            P.flat(P.capsule(brow_a, brow_b, hr * 0.06), shade(L.hair or L.skin, 0.7))
            P.part(P.circle(_add(_add(head, fwd, hr * 0.98), hup, -hr * 0.1), hr * 0.14), L.skin,
                   outline=False, shadow=False)
        if L.kind != "human":
            # A gaping mouth; wider when biting.
            m = _add(_add(head, fwd, hr * 0.62), hup, -hr * 0.5)
            mh = hr * (0.08 + 0.3 * pose.mouth)
            mouth = P.ellipse(m, hr * (0.3 + 0.1 * pose.mouth), mh)
            P.flat(mouth, (60, 14, 20))
            for j in range(3):
                t = _add(_add(m, fwd, hr * (-0.18 + 0.18 * j)), hup, mh * 0.75)
                P.flat(P.poly([_add(t, fwd, -hr * 0.06), _add(t, fwd, hr * 0.06), _add(t, hup, -hr * 0.14)]),
                       (232, 226, 190))
            if L.kind == "boss":
                for side in (-1, 1):
                    base = _add(_add(head, fwd, hr * (0.1 * side - 0.2)), hup, hr * 0.85)
                    tip = _add(_add(base, hup, hr * 0.75), fwd, -hr * (0.45 if side < 0 else 0.25))
                    P.part(P.capsule(base, tip, hr * 0.17, hr * 0.03), (214, 200, 170))
            else:
                # Stitched scar across the skull.
                a = _add(_add(head, hup, hr * 0.55), fwd, -hr * 0.4)
                b = _add(_add(head, hup, hr * 0.35), fwd, hr * 0.3)
                P.flat(P.capsule(a, b, hr * 0.05), shade(L.skin, 0.55))
        # Hats.
        if L.hat == "cap":
            dome = P.circle(head, hr * 1.06).intersect(
                HalfPlane(*P.pt(_add(head, hup, hr * 0.25)), *_screen_dir(P, (-hup[0], -hup[1]))))
            P.part(dome, L.hat_colour)
            brim_a = _add(_add(head, hup, hr * 0.36), fwd, hr * 0.3)
            brim_b = _add(_add(head, hup, hr * 0.3), fwd, hr * 1.45)
            P.part(P.capsule(brim_a, brim_b, hr * 0.09), shade(L.hat_colour, 0.85))
        elif L.hat == "helmet":
            dome = P.circle(_add(head, hup, hr * 0.12), hr * 1.14).intersect(
                HalfPlane(*P.pt(_add(head, hup, hr * 0.15)), *_screen_dir(P, (-hup[0], -hup[1]))))
            P.part(dome, L.hat_colour)
            rim_a = _add(_add(head, hup, hr * 0.16), fwd, -hr * 1.2)
            rim_b = _add(_add(head, hup, hr * 0.16), fwd, hr * 1.2)
            P.part(P.capsule(rim_a, rim_b, hr * 0.08), shade(L.hat_colour, 0.8))
        elif L.hat == "bandana":
            band = P.circle(head, hr * 1.04).intersect(
                HalfPlane(*P.pt(_add(head, hup, hr * 0.35)), *_screen_dir(P, (-hup[0], -hup[1]))))
            P.part(band, L.hat_colour, shadow=False)
            knot = _add(_add(head, fwd, -hr * 1.0), hup, hr * 0.4)
            P.part(P.capsule(knot, _add(_add(knot, fwd, -hr * 0.55), hup, -hr * 0.45), hr * 0.1, hr * 0.05),
                   L.hat_colour)
        elif L.hat == "hood":
            hood = P.circle(_add(head, fwd, -hr * 0.12), hr * 1.22).minus(
                P.circle(_add(_add(head, fwd, hr * 0.55), hup, -hr * 0.05), hr * 0.82))
            P.part(hood, L.hat_colour)
        elif L.hat == "beanie":
            dome = P.circle(_add(head, hup, hr * 0.1), hr * 1.08).intersect(
                HalfPlane(*P.pt(_add(head, hup, hr * 0.3)), *_screen_dir(P, (-hup[0], -hup[1]))))
            P.part(dome, L.hat_colour)
            P.part(P.circle(_add(head, hup, hr * 1.2), hr * 0.22), L.top_accent)

    def draw_gun():
        if not gun:
            return
        g, gp = gun
        for pts, col in g["parts"]:
            P.part(Polygon([P.pt(gp(q)) for q in pts], 0.5), col, shadow=False)

    if pose.dirt >= 0:
        draw_dirt_back(P, pose.dirt, s)
    draw_arm(0, back)
    draw_leg(0, back)
    draw_leg(1, 1.0)
    draw_torso()
    draw_head()
    draw_gun()
    draw_arm(1, 1.0)
    if pose.dirt >= 0:
        draw_dirt_front(P, pose.dirt, s)


def _screen_dir(P, d):
    """A unit-space direction in screen space (y down), with the body rotation applied."""
    a = P.pt((0.0, 0.0))
    b = P.pt(d)
    return (b[0] - a[0], b[1] - a[1])


_DIRT = [(-0.32, 0.9, 0.05), (-0.18, 1.25, 0.035), (0.05, 1.1, 0.045), (0.22, 1.35, 0.03), (0.33, 0.85, 0.05),
         (-0.05, 1.5, 0.03), (0.14, 0.7, 0.04)]


def draw_dirt_back(P, t, s):
    # The heap of earth the zombie claws out of, drawn unrotated at the feet.
    rot, shift = P.rot, P.shift
    P.rot, P.shift = 0.0, (0.0, 0.0)
    h = 0.12 * s * (0.5 + 0.5 * math.sin(min(t, 1.0) * math.pi * 0.5))
    P.part(P.ellipse((0.0, 0.0), 0.42 * s, h), (58, 44, 38), shadow=False)
    P.rot, P.shift = rot, shift


def draw_dirt_front(P, t, s):
    rot, shift = P.rot, P.shift
    P.rot, P.shift = 0.0, (0.0, 0.0)
    if t < 1.0:
        for dx, vy, r in _DIRT:
            x = dx * s * (0.4 + t * 1.4)
            y = (vy * t - 1.8 * t * t) * s + 0.05 * s
            if y > 0:
                P.part(P.circle((x, y), r * s), (86, 64, 50), shadow=False)
    P.part(P.ellipse((0.0, 0.0), 0.3 * s, 0.06 * s), (46, 34, 30), outline=False, shadow=False)
    P.rot, P.shift = rot, shift


def render(look, pose, size_units, ppu=100, facing_right=True, clip_ground=False):
    w, h = int(round(size_units[0] * ppu)), int(round(size_units[1] * ppu))
    c = Canvas(w, h)
    ground = h - 3
    if clip_ground:
        # Nothing of a rising zombie shows below the ground line, except its dirt (drawn on top of it).
        c.clip_bottom = ground + 1
    draw(look, pose, c, ppu, (w / 2.0, ground), facing_right)
    return c.mirrored() if not facing_right else c


FOOT_MARGIN_PX = 3
