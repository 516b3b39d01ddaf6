"""Sound effects and the synthesis they and the music share, sample by sample. 22050 Hz, mono, 16-bit."""
import math
import random
import struct
import wave

RATE = 22050
PEAK = 10 ** (-3 / 20)  # clips peak at -3 dBFS
TAU = 2 * math.pi


def write_wav(path, samples, fade=True):
    n = len(samples)
    out = list(samples)
    if fade:
        # Short fades so a clip never starts or stops on a step.
        fi, fo = int(0.004 * RATE), int(0.012 * RATE)
        for i in range(min(fi, n)):
            out[i] *= i / fi
        for i in range(min(fo, n)):
            out[n - 1 - i] *= i / fo
    g = PEAK / max(1e-9, max(abs(s) for s in out))
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * g * 32767))))) for s in out)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


class Biquad:
    """RBJ cookbook filters."""

    def __init__(self, kind, freq, q=0.707):
        w0 = TAU * freq / RATE
        cw, sw = math.cos(w0), math.sin(w0)
        alpha = sw / (2 * q)
        if kind == "lowpass":
            b = ((1 - cw) / 2, 1 - cw, (1 - cw) / 2)
        elif kind == "highpass":
            b = ((1 + cw) / 2, -(1 + cw), (1 + cw) / 2)
        else:  # bandpass, constant peak gain
            b = (alpha, 0.0, -alpha)
        a0 = 1 + alpha
        self.b = [v / a0 for v in b]
        self.a = [(-2 * cw) / a0, (1 - alpha) / a0]
        self.z = [0.0, 0.0, 0.0, 0.0]

    def run(self, xs):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1, x2, y1, y2 = self.z
        out = []
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        self.z = [x1, x2, y1, y2]
        return out


def silence(sec):
    return [0.0] * int(sec * RATE)


def mix_into(buf, src, at, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        buf[j] += v * gain


def noise(rng, n):
    return [rng.uniform(-1, 1) for _ in range(n)]


def env_exp(n, rate, attack=0.002):
    a = max(1, int(attack * RATE))
    return [(i / a if i < a else 1.0) * math.exp(-rate * i / RATE) for i in range(n)]


def tone(freq, sec, shape="sine", decay=None, attack=0.005, release=0.05, vib=0.0, glide_to=None, harmonics=None):
    """One note; decay (per second) gives a plucked/bell envelope, otherwise it sustains until the release."""
    n = int(sec * RATE)
    out = []
    ph = 0.0
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (i / n)
        if vib:
            f *= 1 + vib * math.sin(TAU * 5.2 * t) * min(1.0, t * 2)
        ph += f / RATE
        p = ph % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "tri":
            v = 4 * abs(p - 0.5) - 1
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        else:  # additive
            v = sum(amp * math.sin(TAU * p * k) for k, amp in harmonics)
        e = min(1.0, i / a) * min(1.0, (n - i) / r)
        if decay:
            e *= math.exp(-decay * t)
        out.append(v * e)
    return out


def bell(freq, sec, decay=6.0):
    n = int(sec * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = (math.sin(TAU * freq * t) * math.exp(-decay * t) +
             0.35 * math.sin(TAU * freq * 2.76 * t) * math.exp(-decay * 2.2 * t) +
             0.15 * math.sin(TAU * freq * 5.4 * t) * math.exp(-decay * 3.5 * t))
        out.append(v * min(1.0, i / 40))
    return out


def kick(sec=0.35, f0=120, f1=42, decay=9.0):
    n = int(sec * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f1 + (f0 - f1) * math.exp(-t * 30)
        ph += f / RATE
        out.append(math.sin(TAU * ph) * math.exp(-decay * t) * min(1.0, i / 20))
    return out


def snare(rng, sec=0.2):
    n = int(sec * RATE)
    body = tone(190, sec, "tri", decay=22)
    nz = Biquad("highpass", 1200).run(noise(rng, n))
    return [0.5 * b + 0.7 * z * math.exp(-16 * i / RATE) for i, (b, z) in enumerate(zip(body, nz))]


def hat(rng, sec=0.06, level=1.0):
    n = int(sec * RATE)
    nz = Biquad("highpass", 6000).run(noise(rng, n))
    return [z * math.exp(-70 * i / RATE) * level for i, z in enumerate(nz)]


# ---- sound effects ----

def sfx_shoot():
    rng = random.Random(1)
    n = int(0.38 * RATE)
    nz = noise(rng, n)
    crack = Biquad("highpass", 900).run(nz)
    body = Biquad("lowpass", 1400).run(nz)
    thump = kick(0.38, 160, 45, 14)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(1.1 * crack[i] * math.exp(-t * 60) + 1.3 * body[i] * math.exp(-t * 16) + 0.9 * thump[i])
    return out


def _step(rng, pitch=1.0, level=1.0):
    n = int(0.16 * RATE)
    nz = Biquad("lowpass", 700 * pitch).run(noise(rng, n))
    grit = Biquad("bandpass", 2500 * pitch, 1.5).run(noise(rng, n))
    th = kick(0.16, 110 * pitch, 60 * pitch, 28)
    return [level * (1.6 * nz[i] * math.exp(-i / RATE * 30) + 0.35 * grit[i] * math.exp(-i / RATE * 45) +
                     0.6 * th[i]) for i in range(n)]


def sfx_walk():
    rng = random.Random(2)
    buf = silence(0.6)
    mix_into(buf, _step(rng, 1.0), int(0.02 * RATE))
    mix_into(buf, _step(rng, 0.9, 0.85), int(0.32 * RATE))
    return buf


def sfx_all_walk():
    rng = random.Random(3)
    buf = silence(0.9)
    for k in range(7):
        at = 0.02 + k * 0.12 + rng.uniform(-0.02, 0.02)
        mix_into(buf, _step(rng, rng.uniform(0.8, 1.2), rng.uniform(0.6, 1.0)), int(at * RATE))
    return buf


def sfx_no_way():
    buf = silence(0.9)
    for k, m in enumerate((81, 85, 88, 93)):  # A major arpeggio: bought, levelled up
        mix_into(buf, bell(midi_hz(m), 0.9 - k * 0.08, 5.5), int(k * 0.07 * RATE), 0.6)
    return buf


def _growl(rng, sec, f0, f1, formants, wobble=6.0):
    n = int(sec * RATE)
    src = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        f = (f0 + (f1 - f0) * i / n) * (1 + 0.06 * math.sin(TAU * wobble * t) + 0.03 * rng.uniform(-1, 1))
        ph += f / RATE
        src.append(2 * (ph % 1.0) - 1 + 0.3 * rng.uniform(-1, 1))
    out = [0.0] * n
    for fr, q, g in formants:
        for i, v in enumerate(Biquad("bandpass", fr, q).run(src)):
            out[i] += v * g
    return out


def sfx_zombie_attack():
    rng = random.Random(5)
    sec = 0.5
    buf = silence(sec)
    g = _growl(rng, 0.42, 150, 95, ((600, 3, 1.0), (1100, 4, 0.6)), 11)
    for i in range(len(g)):
        t = i / RATE
        g[i] *= min(1.0, t / 0.03) * math.exp(-3 * t)
    mix_into(buf, g, 0, 1.0)
    # The bite: a few crunchy clicks.
    for k, at in enumerate((0.06, 0.1, 0.15)):
        c = Biquad("bandpass", 1800 + 600 * k, 1.2).run(noise(rng, int(0.05 * RATE)))
        mix_into(buf, [v * math.exp(-90 * i / RATE) for i, v in enumerate(c)], int(at * RATE), 2.2)
    return buf


def sfx_zombie_walk():
    rng = random.Random(6)
    sec = 1.3
    g = _growl(rng, sec, 92, 78, ((450, 4, 1.0), (900, 5, 0.5), (2400, 6, 0.15)), 4.5)
    for i in range(len(g)):
        t = i / RATE
        g[i] *= math.sin(math.pi * min(1.0, t / sec)) ** 0.8
    breath = Biquad("bandpass", 1200, 0.8).run(noise(rng, len(g)))
    return [v + 0.12 * b * math.sin(math.pi * i / len(g)) for i, (v, b) in enumerate(zip(g, breath))]


def sfx_gold_pickup():
    buf = silence(0.4)
    mix_into(buf, tone(midi_hz(91), 0.12, harmonics=((1, 1.0), (3, 0.2)), shape="add", decay=14), 0, 0.7)
    mix_into(buf, tone(midi_hz(96), 0.3, harmonics=((1, 1.0), (3, 0.2)), shape="add", decay=10), int(0.06 * RATE))
    return buf


def sfx_click():
    rng = random.Random(7)
    n = int(0.06 * RATE)
    nz = Biquad("bandpass", 3500, 1.0).run(noise(rng, n))
    bl = tone(1900, 0.06, "sine", decay=90, attack=0.0005, release=0.005)
    return [0.8 * z * math.exp(-160 * i / RATE) + 0.6 * b for i, (z, b) in enumerate(zip(nz, bl))]


def sfx_boss_down():
    """A boss falls: a low hit, then a bright fanfare climbing to a held major chord."""
    buf = silence(1.8)
    mix_into(buf, kick(0.5, 140, 38, 7.0), 0, 0.9)
    for k, m in enumerate((72, 76, 79, 84)):  # C major, climbing
        mix_into(buf, bell(midi_hz(m), 0.5, 7.0), int((0.12 + k * 0.09) * RATE), 0.5)
    for m in (84, 88, 91):  # the held chord
        mix_into(buf, tone(midi_hz(m), 1.1, harmonics=((1, 1.0), (2, 0.3), (3, 0.15)), shape="add", decay=2.5,
                           attack=0.01, release=0.3, vib=0.004), int(0.5 * RATE), 0.28)
    return buf


SOUNDS = {
    "shoot": sfx_shoot, "walk": sfx_walk, "all_walk": sfx_all_walk, "no_way": sfx_no_way,
    "zombie_attack": sfx_zombie_attack, "zombie_walk": sfx_zombie_walk,
    "gold_pickup": sfx_gold_pickup, "click": sfx_click, "boss_down": sfx_boss_down,
}
