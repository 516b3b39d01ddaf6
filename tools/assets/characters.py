"""The cast: four human looks, the zombie kinds and the boss, and the poses of every animation state."""
import math
from dataclasses import replace

from figures import Look, Pose, render, standing_hip

HUMAN_SIZE = (2.4, 1.7)
ZOMBIE_SIZE = (2.0, 1.8)
BOSS_SIZE = (4.4, 3.9)
BRUTE_SIZE = (2.4, 2.2)

HUMANS = {
    # The touch character: no gun, taps the zombies.
    "human_0": Look(top=(222, 46, 52), top_accent=(255, 214, 90), pants=(44, 56, 110), hair=(60, 34, 20),
                    hat="hood", hat_colour=(190, 34, 44), skin=(240, 188, 140)),
    "human_1": Look(top=(245, 128, 30), top_accent=(255, 236, 150), pants=(50, 78, 150), hair=(30, 22, 18),
                    hat="cap", hat_colour=(210, 44, 40), skin=(198, 134, 90), weapon="pistol"),
    "human_2": Look(top=(250, 196, 40), top_accent=(220, 90, 30), pants=(96, 66, 46), hair=(150, 62, 30),
                    hat="helmet", hat_colour=(110, 120, 70), skin=(244, 196, 150), weapon="rifle",
                    sleeve=(236, 170, 30)),
    "human_3": Look(top=(200, 40, 120), top_accent=(255, 170, 60), pants=(40, 40, 60), hair=(24, 18, 16),
                    hat="bandana", hat_colour=(250, 80, 40), skin=(150, 96, 64), weapon="shotgun"),
}

ZOMBIES = {
    "zombie": Look(kind="zombie", scale=1.08, skin=(128, 170, 92), hair=(52, 60, 40), top=(88, 104, 120),
                   pants=(84, 66, 52), shoes=(50, 44, 40), glow=(240, 236, 90), torn=True, head_r=0.15),
    "zombie2": Look(kind="zombie", scale=1.1, skin=(150, 160, 140), hair=None, top=(96, 80, 100),
                    pants=(60, 62, 70), shoes=(40, 40, 44), glow=(190, 255, 120), torn=True,
                    torso_r=0.15, torso_r_top=0.13, head_r=0.145, arm_r=0.045),
    # The kinds that join the horde in later chapters (the level sets say from which chapter on).
    "ghoul": Look(kind="zombie", scale=1.04, skin=(150, 176, 196), hair=(220, 224, 230), top=(52, 60, 96),
                  pants=(40, 44, 66), shoes=(30, 30, 40), glow=(120, 220, 255), torn=True, head_r=0.14,
                  torso_r=0.115, torso_r_top=0.12, arm_r=0.04, leg_r=0.055),
    "toxic": Look(kind="zombie", scale=1.1, skin=(150, 214, 70), hair=None, top=(120, 58, 130),
                  pants=(70, 48, 80), shoes=(44, 36, 44), glow=(255, 120, 230), torn=True, head_r=0.155,
                  torso_r=0.16, torso_r_top=0.14),
    "brute": Look(kind="zombie", scale=1.32, skin=(176, 124, 96), hair=(40, 30, 26), top=(132, 40, 36),
                  pants=(58, 52, 48), shoes=(36, 30, 28), glow=(255, 160, 40), torn=True, head_r=0.14,
                  torso_r=0.17, torso_r_top=0.2, arm_r=0.07, leg_r=0.08, hand_r=0.06, outline_px=2.2),
    "boss": Look(kind="boss", scale=2.2, skin=(100, 128, 78), hair=None, top=(58, 74, 50), pants=(62, 50, 56),
                 shoes=(50, 40, 40), glow=(255, 70, 50), torn=True, torso=0.46, torso_r=0.19, torso_r_top=0.25,
                 head_r=0.13, upper_arm=0.28, fore_arm=0.28, arm_r=0.09, leg_r=0.095, hand_r=0.08,
                 thigh=0.31, shin=0.3, outline_px=1.6),
}


def _ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * clamp01(t))


def clamp01(t):
    return 0.0 if t < 0 else 1.0 if t > 1 else t


def _gait(phase, stride, lift, spread=0.0):
    """Ankle targets of one leg over a step cycle: on the ground moving back, then lifted swinging forward."""
    p = phase % 1.0
    if p < 0.5:
        x = stride * (1.0 - 4.0 * p) + spread
        y = 0.0
    else:
        q = (p - 0.5) * 2.0
        x = -stride + 2.0 * stride * _ease(q) + spread
        y = lift * math.sin(math.pi * q)
    return (x, y)


# ---- humans ----

def _aim_gun(look, hip_y, lean, dx=0.0, dy=0.0, ang=0.0):
    """Where a figure holds its gun: at shoulder height ahead of the chest."""
    h = hip_y + 0.3 + dy
    if look.weapon == "pistol":
        return (0.36 + dx, h + 0.04, ang)
    return (0.2 + dx, h, ang)


# The frames in which a human fires (its shot effect starts there, see SHOT_EVENTS) hold the gun, or
# the tapping hand, where the figure's muzzle flash hangs: at the hips of a running stride's firing frames.
FIRE_HIP_DROP = 0.015
FIRE_REACH = 0.55
SHOT_EVENTS = {"Human_Shoot": [1], "Human_RunAndShootWithBullet": [0, 4]}


def _firing_gun(look, stand):
    return _aim_gun(look, stand - FIRE_HIP_DROP, 0, dx=0.01, ang=4.0)


def _firing_hands(stand):
    hip = stand - FIRE_HIP_DROP
    return ((0.1, hip + 0.1), (FIRE_REACH, hip + 0.42))


def human_poses(look):
    stand = standing_hip(look) - 0.02
    armed = look.weapon is not None
    states = {}

    def base(**kw):
        return Pose(hip=(0.0, stand), **kw)

    idle = []
    for i in range(4):
        b = 0.012 * math.sin(i / 4 * 2 * math.pi)
        hip = (0.0, stand + b)
        if armed:
            idle.append(Pose(hip=hip, lean=3, feet=((-0.13, 0), (0.15, 0)),
                             gun=_aim_gun(look, hip[1], 3, dx=-0.02, dy=-0.06, ang=-12 + 2 * b * 100)))
        else:
            sw = 6 * math.sin(i / 4 * 2 * math.pi)
            idle.append(Pose(hip=hip, lean=2, feet=((-0.12, 0), (0.13, 0)),
                             arms=((12 + sw, 25), (-8 - sw, 30))))
    states["Human_Idle"] = (idle, 8, True)

    def run_pose(i, n, recoil=0.0):
        ph = i / n
        hip = (0.04, stand - 0.05 + 0.035 * math.cos(4 * math.pi * ph))
        feet = (_gait(ph, 0.22, 0.14), _gait(ph + 0.5, 0.22, 0.14))
        if armed:
            return Pose(hip=hip, lean=12, feet=feet, head_tilt=-6,
                        gun=_aim_gun(look, hip[1], 12, dx=0.06 - recoil, ang=4 * recoil / 0.05))
        sw = 40 * math.sin(2 * math.pi * ph)
        return Pose(hip=hip, lean=12, feet=feet, head_tilt=-6, arms=((sw, 70), (-sw, 70)))

    states["Human_RunAndShoot"] = ([run_pose(i, 8) for i in range(8)], 16, True)
    # No flash or spark is drawn into a shot: the figure's own shot effect shows it (SHOT_EVENTS).
    shots = []
    for i in range(8):
        shots.append(run_pose(i, 8, recoil=0.05 if i % 4 in (0, 1) else 0.0))
        if i % 4 == 0:
            shots[-1] = replace(shots[-1], gun=_firing_gun(look, stand) if armed else None)
        if not armed:
            reach = FIRE_REACH if i % 4 == 0 else 0.55
            shots[-1] = replace(shots[-1], hands=((0.1, shots[-1].hip[1] + 0.1), (reach, shots[-1].hip[1] + 0.42)))
    states["Human_RunAndShootWithBullet"] = (shots, 16, True)

    shoot = []
    if armed:
        for i, (recoil, rise) in enumerate(((0.0, 0.0), (0.06, 10.0), (0.04, 6.0), (0.01, 1.0))):
            gun = _firing_gun(look, stand) if i == 1 else _aim_gun(look, stand, 3, dx=0.05 - recoil, ang=rise)
            shoot.append(Pose(hip=(-recoil * 0.4, stand), lean=3 - recoil * 60, feet=((-0.14, 0), (0.16, 0)), gun=gun))
    else:
        for i, reach in enumerate((0.3, FIRE_REACH, 0.6, 0.45)):
            hands = _firing_hands(stand) if i == 1 else ((0.05, stand + 0.1), (reach, stand + 0.42))
            shoot.append(Pose(hip=(0.02, stand), lean=8, feet=((-0.14, 0), (0.16, 0)), hands=hands))
    states["Human_Shoot"] = (shoot, 12, False)

    dead = []
    for i in range(6):
        t = i / 5
        k = _ease(min(1.0, t * 1.25))
        bounce = 6 * math.sin(math.pi * clamp01((t - 0.8) / 0.2)) if t > 0.8 else 0
        rot = 90 * k - bounce
        hip = (0.0, stand - 0.25 * k)
        pose = Pose(hip=hip, lean=-10 * k, head_tilt=-20 * k, feet=((-0.05 + 0.1 * k, 0.0), (0.25 * k, 0.1 * k)),
                    rot=rot, shift=(0.62 * math.sin(math.radians(rot)), 0.21 * math.sin(math.radians(rot))),
                    arms=((40 + 100 * k, 20), (20 + 130 * k, 30)))
        if armed:
            pose = replace(pose, gun=_aim_gun(look, hip[1], 0, dx=-0.05 * k, dy=0.1 * k - 0.05, ang=-20 - 50 * k))
        dead.append(pose)
    states["Human_Dead"] = (dead, 16, False)
    return states


# ---- zombies ----

def zombie_poses(look, name):
    boss = look.kind == "boss"
    limp = name == "zombie2"
    stand = standing_hip(look) - 0.03
    states = {}

    def walk_pose(ph, stride=0.2, lift=0.08):
        hip = (0.0, stand - 0.03 + 0.025 * math.cos(4 * math.pi * ph))
        back = _gait(ph + 0.5, stride * (0.6 if limp else 1.0), lift * (0.3 if limp else 1.0), spread=-0.02)
        front = _gait(ph, stride, lift)
        sway = 10 * math.sin(2 * math.pi * ph)
        if limp:
            arms = ((55 + sway, 15), (20 - sway * 0.5, 10))  # one arm reaching, one hanging
        elif boss:
            arms = ((35 + sway, 40), (45 - sway, 45))
        else:
            arms = ((80 + sway, 8), (74 - sway, 12))
        return Pose(hip=hip, lean=(24 if boss else 16) + 3 * math.sin(4 * math.pi * ph),
                    head_tilt=10 + 5 * math.sin(2 * math.pi * ph), feet=(back, front), arms=arms, mouth=0.15)

    walk = [walk_pose(i / 8) for i in range(8)]
    states["Zombie_Walk"] = (walk, 20 if not boss else 16, True)

    attack = []
    for i in range(6):
        t = i / 5
        k = math.sin(math.pi * t)  # in and out of the lunge
        windup = max(0.0, math.sin(math.pi * t * 2.5)) if t < 0.4 else 0.0
        hip = (0.08 * k, stand - 0.06 * k)
        lean = (24 if boss else 16) + 26 * k - 8 * windup
        if boss:
            arms = ((135 - 90 * k, 20), (125 - 80 * k, 30))  # a two-fisted smash
        else:
            arms = ((100 - 30 * k + 20 * windup, 10 + 30 * k), (95 - 25 * k + 20 * windup, 15 + 35 * k))
        attack.append(Pose(hip=hip, lean=lean, head_tilt=10 + 10 * k, feet=((-0.16, 0), (0.18 + 0.06 * k, 0)),
                           arms=arms, mouth=min(1.0, k * 1.4)))
    states["Zombie_Attack"] = (attack, 12, False)

    rise = []
    full = standing_hip(look) + 0.5 + look.head_r * 2
    for i in range(6):
        t = i / 5
        sink = full * (1.0 - _ease(t)) * 1.02
        up = 1.0 - t
        arms = ((170 * up + 80 * t, 10), (150 * up + 74 * t, 20))
        rise.append(Pose(hip=(0.0, stand), lean=10 + 8 * up, head_tilt=-10 * up, feet=((-0.1, 0), (0.12, 0)),
                         arms=arms, sink=sink, dirt=t, mouth=0.3 * up + 0.15))
    states["Zombie_Rise"] = (rise, 12, False)

    dead = []
    for i in range(8):
        t = i / 7
        k = _ease(min(1.0, t * 1.35))
        bounce = 7 * math.sin(math.pi * clamp01((t - 0.74) / 0.26)) if t > 0.74 else 0
        rot = 90 * k - bounce
        r = math.radians(rot)
        dead.append(Pose(hip=(0.0, stand - 0.2 * k), lean=16 - 26 * k, head_tilt=10 - 40 * k,
                         feet=((0.0, 0.0), (0.2 * k, 0.12 * k)),
                         arms=((80 + 70 * math.sin(math.pi * k) - 50 * k, 10), (74 + 80 * math.sin(math.pi * k) - 30 * k, 20)),
                         rot=rot, shift=(0.5 * math.sin(r), (look.torso_r_top + 0.07) * math.sin(r)), mouth=0.6 * k))
    states["Zombie_Dead"] = (dead, 10, False)
    return states


ZOMBIE_STATE_ORDER = ["Zombie_Rise", "Zombie_Walk", "Zombie_Attack", "Zombie_Dead"]
HUMAN_STATE_ORDER = ["Human_Idle", "Human_RunAndShoot", "Human_Shoot", "Human_RunAndShootWithBullet", "Human_Dead"]

FILE_PREFIX = {
    "Zombie_Rise": "rise", "Zombie_Walk": "walk", "Zombie_Attack": "attack", "Zombie_Dead": "dead",
    "Human_Idle": "idle", "Human_RunAndShoot": "run", "Human_Shoot": "shoot",
    "Human_RunAndShootWithBullet": "run_shoot", "Human_Dead": "dead",
}


def build(name):
    """Yields (state, frame index, canvas) and returns the controller description via the last value."""
    if name in HUMANS:
        look, size, states, right = HUMANS[name], HUMAN_SIZE, human_poses(HUMANS[name]), True
        order = HUMAN_STATE_ORDER
    else:
        look = ZOMBIES[name]
        size = {"boss": BOSS_SIZE, "brute": BRUTE_SIZE}.get(name, ZOMBIE_SIZE)
        states, right, order = zombie_poses(look, name), False, ZOMBIE_STATE_ORDER
    for state in order:
        poses, fps, loop = states[state]
        for i, pose in enumerate(poses):
            yield state, i, fps, loop, render(look, pose, size, facing_right=right,
                                              clip_ground=(state == "Zombie_Rise"))
