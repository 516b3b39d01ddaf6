"""The music: the background and boss loops and the boss preview sting, all played through the music
player. Built from the synthesis of audio.py; 22050 Hz, mono, 16-bit like the sounds."""
import math
import os
import random

from audio import RATE, Biquad, bell, hat, kick, midi_hz, mix_into, noise, silence, snare, tone, write_wav


def sting_boss_preview():
    """The boss comes: a hit, a crash and a low cluster that dies away before the boss loop starts."""
    rng = random.Random(4)
    sec = 2.3
    n = int(sec * RATE)
    buf = silence(sec)
    mix_into(buf, kick(1.2, 90, 32, 2.8), 0, 1.4)
    crash = Biquad("bandpass", 3000, 0.6).run(noise(rng, n))
    mix_into(buf, [v * math.exp(-2.5 * i / RATE) for i, v in enumerate(crash)], 0, 0.5)
    # A low, dissonant cluster that swells and dies away.
    lp = Biquad("lowpass", 700)
    chord = [0.0] * n
    for m in (38, 44, 50, 51):
        mix_into(chord, tone(midi_hz(m), sec, "saw", attack=0.05, release=0.6, vib=0.004), 0, 0.3)
    chord = lp.run(chord)
    for i in range(n):
        t = i / RATE
        chord[i] *= min(1.0, t / 0.25) * math.exp(-0.9 * t)
    mix_into(buf, chord, 0, 1.0)
    mix_into(buf, bell(midi_hz(62), 1.8, 2.2), int(0.05 * RATE), 0.25)
    return buf


# Notes are rendered into a buffer of exactly the loop's length and their tails wrap round to the
# start, so the end of the track runs straight into its beginning.

def _pad(buf, notes, start, sec, gain, cutoff=900):
    n = int(sec * RATE)
    acc = [0.0] * n
    for m in notes:
        for det in (0.997, 1.003):
            mix_into(acc, tone(midi_hz(m) * det, sec, "saw", attack=0.25, release=0.35), 0, 1.0)
    acc = Biquad("lowpass", cutoff).run(acc)
    mix_into(buf, acc, start, gain, wrap=True)


def music_background():
    rng = random.Random(8)
    bpm = 80
    beat = 60 / bpm
    bars = 8
    total = int(bars * 4 * beat * RATE)
    buf = [0.0] * total
    at = lambda b: int(b * beat * RATE)  # noqa: E731
    # A minor: Am F C E | Am F Dm E
    chords = [(57, 60, 64), (53, 57, 60), (55, 60, 64), (56, 59, 64),
              (57, 60, 64), (53, 57, 60), (50, 53, 57), (52, 56, 59)]
    for i, ch in enumerate(chords):
        _pad(buf, ch, at(i * 4), 4 * beat + 0.3, 0.16)
        root = ch[0] - 12 if ch[0] >= 52 else ch[0]
        for k, (b, d) in enumerate(((0, 1.5), (1.5, 0.5), (2, 1.5), (3.5, 0.5))):
            m = root - 12 if k != 3 else root - 5
            mix_into(buf, tone(midi_hz(m), d * beat, "tri", decay=3.0, attack=0.005, release=0.08),
                     at(i * 4 + b), 0.42, wrap=True)
    melody = [  # (beat, length, midi)
        (0, 1, 69), (1, 0.5, 72), (1.5, 0.5, 71), (2, 2, 69),
        (4, 1, 65), (5, 1, 69), (6, 2, 67),
        (8, 1, 64), (9, 0.5, 67), (9.5, 0.5, 72), (10, 2, 71),
        (12, 1.5, 68), (13.5, 0.5, 71), (14, 2, 76),
        (16, 1, 76), (17, 0.5, 74), (17.5, 0.5, 72), (18, 2, 69),
        (20, 1, 72), (21, 1, 74), (22, 2, 77),
        (24, 1, 74), (25, 0.5, 72), (25.5, 0.5, 69), (26, 2, 65),
        (28, 1.5, 68), (29.5, 0.5, 71), (30, 2, 64),
    ]
    for b, d, m in melody:
        note = tone(midi_hz(m), d * beat * 1.1, "tri", attack=0.03, release=0.2, vib=0.006)
        mix_into(buf, note, at(b), 0.22, wrap=True)
        mix_into(buf, note, at(b + 0.75), 0.07, wrap=True)  # a faint echo
    for b in range(bars * 4):
        if b % 2 == 0:
            mix_into(buf, kick(0.3, 100, 45, 10), at(b), 0.45, wrap=True)
        mix_into(buf, hat(rng, 0.05, 0.12), at(b + 0.5), 1.0, wrap=True)
        if b % 4 == 3:
            mix_into(buf, hat(rng, 0.08, 0.08), at(b + 0.75), 1.0, wrap=True)
    return buf


def music_boss():
    rng = random.Random(9)
    bpm = 150
    beat = 60 / bpm
    bars = 16
    total = int(bars * 4 * beat * RATE)
    buf = [0.0] * total
    at = lambda b: int(b * beat * RATE)  # noqa: E731
    # D phrygian, heavy: Dm Eb Dm C | Dm Eb Bb A
    roots = [38, 39, 38, 36, 38, 39, 34, 33]
    for bar in range(bars):
        r = roots[bar % 8]
        ch = (r + 12, r + 15 if r not in (39, 34, 36) else r + 16, r + 19)
        _pad(buf, ch, at(bar * 4), 4 * beat + 0.2, 0.11, cutoff=700)
        for e in range(8):  # driving eighth-note bass, accented on the beat
            m = r if e not in (3, 6) else r + 12
            nb = tone(midi_hz(m), beat * 0.48, "saw", decay=6, attack=0.003, release=0.03)
            nb = Biquad("lowpass", 500 if e % 2 else 800).run(nb)
            mix_into(buf, nb, at(bar * 4 + e * 0.5), 0.5 if e % 2 == 0 else 0.34, wrap=True)
        for b in range(4):
            mix_into(buf, kick(0.3, 130, 45, 11), at(bar * 4 + b), 0.6, wrap=True)
            if b in (1, 3):
                mix_into(buf, snare(rng), at(bar * 4 + b), 0.42, wrap=True)
            mix_into(buf, hat(rng, 0.04, 0.16), at(bar * 4 + b + 0.5), 1.0, wrap=True)
        if bar % 4 == 3:
            for k, b in enumerate((2.5, 3.0, 3.5)):  # tom fill
                mix_into(buf, kick(0.25, 220 - 40 * k, 90 - 15 * k, 12), at(bar * 4 + b), 0.45, wrap=True)
    riff = [(0, 1, 74), (1, 0.5, 75), (1.5, 0.5, 74), (2, 1, 72), (3, 1, 69),
            (4, 1.5, 70), (5.5, 0.5, 69), (6, 2, 67),
            (8, 1, 74), (9, 0.5, 77), (9.5, 0.5, 75), (10, 1, 74), (11, 1, 72),
            (12, 1.5, 70), (13.5, 0.5, 72), (14, 2, 69)]
    for rep in (1, 3):  # the lead comes in on the second and fourth pass of the progression
        for b, d, m in riff:
            bb = rep * 16 + b
            note = tone(midi_hz(m), d * beat, "square", attack=0.01, release=0.06, vib=0.008)
            note = Biquad("lowpass", 1800).run(note)
            mix_into(buf, note, at(bb), 0.14, wrap=True)
            mix_into(buf, tone(midi_hz(m - 12), d * beat, "saw", attack=0.01, release=0.06), at(bb), 0.05,
                     wrap=True)
    return buf


# Played through the music player: the two loops, and the sting that leads into the boss loop.
LOOPS = {"background_music": music_background, "boss_music": music_boss}
STINGS = {"boss_preview": sting_boss_preview}
TRACKS = {**LOOPS, **STINGS}


def write(name, folder):
    """Renders one track to <folder>/<name>.wav. A loop runs into its own start, so only a sting fades."""
    write_wav(os.path.join(folder, name + ".wav"), TRACKS[name](), fade=name in STINGS)
