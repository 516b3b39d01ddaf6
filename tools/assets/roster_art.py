"""The characters panel's art: the later human looks (the captain, who buffs the others, and the three
after him), a portrait of every human for the shop cards, and the panel's cards, buttons and the bar
under a figure.

Importing this module adds those looks to the cast in characters.HUMANS, so that the figure jobs draw
every animation state of them like the other humans."""
import os

import characters
from canvas import Canvas, Capsule, Circle
from figures import Look, draw
from ui import OUTLINE, _rounded_rect

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, "..", "..", "content", "assets", "sprites")

LOOKS = {
    # The captain: veteran grey hair under a navy beanie, teal jacket, rifle.
    "human_4": Look(top=(36, 150, 128), top_accent=(250, 236, 170), pants=(64, 52, 42), hair=(196, 196, 188),
                    hat="beanie", hat_colour=(40, 58, 132), skin=(226, 170, 122), weapon="rifle",
                    sleeve=(28, 120, 104)),
    # The sniper: a long rifle, a green cap and a grey field jacket.
    "human_5": Look(top=(110, 118, 104), top_accent=(210, 220, 120), pants=(60, 70, 50), hair=(20, 16, 14),
                    hat="cap", hat_colour=(60, 120, 50), skin=(170, 112, 76), weapon="rifle",
                    sleeve=(92, 100, 88)),
    # The bomber: a heavy shotgun, an orange hood over a dark blue suit.
    "human_6": Look(top=(40, 70, 150), top_accent=(255, 150, 40), pants=(30, 36, 60), hair=(90, 50, 24),
                    hat="hood", hat_colour=(240, 120, 30), skin=(236, 184, 140), weapon="shotgun"),
    # The major: a second buffer, red beret-like beanie, white coat.
    "human_7": Look(top=(232, 232, 240), top_accent=(200, 40, 60), pants=(50, 50, 64), hair=(70, 40, 20),
                    hat="beanie", hat_colour=(190, 30, 50), skin=(120, 78, 52), weapon="pistol",
                    sleeve=(210, 210, 222)),
}
characters.HUMANS.update(LOOKS)

PORTRAIT = (150, 130)  # pixels
PORTRAIT_PPU = 130
PORTRAIT_FROM = 0.52  # the portrait shows the figure from this height (world units) up


def portrait(name):
    """Head and chest of a human in its idle stance, for the shop card."""
    look = characters.HUMANS[name]
    idle = characters.human_poses(look)["Human_Idle"][0][0]
    w, h = PORTRAIT
    c = Canvas(w, h)
    # Feet below the frame: the hips sit just under its lower edge, the head near its top.
    origin = (w * 0.4, h + PORTRAIT_FROM * PORTRAIT_PPU)
    draw(look, idle, c, PORTRAIT_PPU, origin, facing_right=True)
    return c


def _bar(w, h, body, light):
    c = Canvas(w, h)
    c.fill(_rounded_rect(0.5, 0.5, w - 0.5, h - 0.5, h / 2 - 0.5), OUTLINE)
    c.fill(_rounded_rect(2, 2, w - 2, h - 2, h / 2 - 2), body)
    c.fill(_rounded_rect(4, 3, w - 4, h / 2, h / 4), light, 0.5)
    return c


def slider_back():
    return _bar(64, 16, (58, 20, 22), (90, 40, 40))


def slider_fill():
    return _bar(64, 16, (86, 200, 72), (190, 250, 160))


def card():
    s = 96
    c = Canvas(s, s)
    c.fill(_rounded_rect(1, 1, s - 1, s - 1, 14), OUTLINE)
    c.fill(_rounded_rect(3, 3, s - 3, s - 3, 12), (92, 110, 190))
    c.fill(_rounded_rect(6, 6, s - 6, s - 6, 10), (38, 46, 92))
    c.fill(_rounded_rect(6, 6, s - 6, 30, 10), (52, 64, 124))
    return c


def _button(body, shine, edge):
    w, h = 96, 48
    c = Canvas(w, h)
    c.fill(_rounded_rect(1, 1, w - 1, h - 1, 14), OUTLINE)
    c.fill(_rounded_rect(3, 3, w - 3, h - 3, 12), edge)
    c.fill(_rounded_rect(3, 3, w - 3, h - 8, 12), body)
    c.fill(_rounded_rect(8, 6, w - 8, 18, 6), shine, 0.55)
    return c


def buy_button():
    return _button((70, 176, 58), (180, 240, 150), (34, 112, 30))


def small_button():
    return _button((54, 124, 210), (160, 210, 255), (28, 70, 140))


def buy_button_waiting():
    """The buy button while the wallet cannot pay yet: slate, so it never reads as a green "buy"."""
    return _button((74, 82, 108), (140, 150, 182), (44, 50, 70))


def icon_damage():
    """A gold crosshair: what a shooter's number on its card is (its damage)."""
    s = 48
    c = Canvas(s, s)
    gold = (255, 216, 96)
    ring = Circle(24, 24, 15).minus(Circle(24, 24, 10))
    ticks = [Capsule(24, 3, 24, 14, 3), Capsule(24, 34, 24, 45, 3), Capsule(3, 24, 14, 24, 3),
             Capsule(34, 24, 45, 24, 3)]
    dot = Circle(24, 24, 4)
    for part in [ring, dot] + ticks:
        c.fill(part.grown(2.5), OUTLINE)
    for part in [ring, dot] + ticks:
        c.fill(part, gold)
    return c


def round_button():
    s = 96
    c = Canvas(s, s)
    c.fill(Circle(48, 48, 46), OUTLINE)
    c.fill(Circle(48, 48, 43), (196, 78, 24))
    c.fill(Circle(48, 44, 40), (244, 130, 40))
    c.fill(Circle(48, 30, 22), (255, 196, 120), 0.4)
    return c


def _save(sprite_id, canvas, meta):
    path = os.path.join(SPRITES, sprite_id + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    canvas.save(path)
    return sprite_id, meta


def job_roster_art(_):
    """The generator's job: writes the panel's sprites and returns their catalogue entries."""
    sliced = {"slice": [20, 20, 20, 20]}
    sprites = dict([
        _save("ui/card", card(), {"slice": [24, 24, 24, 32]}),
        _save("ui/buy_button", buy_button(), sliced),
        _save("ui/small_button", small_button(), sliced),
        _save("ui/buy_button_waiting", buy_button_waiting(), sliced),
        _save("ui/icon_damage", icon_damage(), {}),
        _save("ui/round_button", round_button(), {}),
        _save("ui/slider_back", slider_back(), {"slice": [6, 6, 6, 6]}),
        _save("ui/slider_fill", slider_fill(), {"slice": [6, 6, 6, 6], "pivot": [0.0, 0.5]}),
    ])
    for name in sorted(characters.HUMANS):
        sprites.update([_save("portraits/" + name, portrait(name), {})])
    return sprites, {}
