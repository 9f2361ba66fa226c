#!/usr/bin/env python3
"""Writes stand-in pictures for the battle's sprites (assets/sprites/).

Until the drawn art arrives every sprite of the battle gets a simple shape
so a fight reads: squad members, zombies, bullets, blood, coins, walls and
decor each look like what they are. Edit the tables below and run

    python3 tools/generate_sprites.py [--assets DIR] [--check]

--check writes nothing and exits with 1 when a committed picture's pixels
differ from what the tables give, or when the folder holds a picture the
tables no longer make (the tests run it, so a hand edit is caught). The
comparison is of decoded pixels, so another zlib's bytes do not count.

A picture's pixel size is its size in the world (100 pixels a unit) unless
the sprite's renderer sets a size; every picture is centred on its pivot.
The figures' pictures (the skeletons' attachments, read from
assets/Skeletons/) are all drawn around the figure's feet, which sit at the
picture's centre, so a figure's slots stack into one body: feet at the
middle of a tall, mostly empty canvas.

Sprites renderers tint (bullets, hits, blood) are drawn pale, so the tint
gives their colour. Standard library only; same bytes every run.
"""

import argparse
import glob
import json
import math
import os
import struct
import sys
import zlib

# ----------------------------------------------------------------- colours
WHITE = (255, 255, 255, 255)
PALE = (255, 250, 235, 255)
DARK = (40, 40, 48, 255)
GUN = (60, 62, 70, 255)
STEEL = (150, 155, 165, 255)
SKIN = (240, 196, 150, 255)
BOOT = (50, 38, 30, 255)
TROUSERS = (60, 70, 96, 255)


def rgba(r, g, b, a=255):
    return (r, g, b, a)


def shade(c, k):
    """The colour made lighter (k > 1) or darker (k < 1)."""
    return tuple(max(0, min(255, int(round(v * k)))) for v in c[:3]) + (c[3],)


# ------------------------------------------------------------------ shapes
# A layer is (shape, colour, params...) in picture pixels, y up from the
# picture's bottom left. Shapes:
#   ("circle", c, x, y, r)                 ("ring", c, x, y, r, width)
#   ("box", c, x, y, half_w, half_h, round) rounded box around its centre
#   ("capsule", c, x0, y0, x1, y1, r)      ("ellipse", c, x, y, rx, ry)
#   ("poly", c, [(x, y), ...])             any simple polygon (star, arrow)
#   ("glow", c, x, y, r)                   soft radial fade to nothing
#   ("splat", c, x, y, r, seed)            a blob with droplets
#   ("arc", c, x, y, r, width, side)       half a ring, side "left"/"right"


def star(x, y, outer, inner, points, turn=90.0):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + 180.0 * i / points)
        out.append((x + r * math.cos(a), y + r * math.sin(a)))
    return out


def arrow(x, y, length, width, angle=0.0):
    """An arrow pointing along angle (degrees), centred at x, y."""
    h, w = length / 2.0, width / 2.0
    pts = [(h, 0), (h * 0.1, w), (h * 0.1, w * 0.4), (-h, w * 0.4), (-h, -w * 0.4), (h * 0.1, -w * 0.4),
           (h * 0.1, -w)]
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    return [(x + px * ca - py * sa, y + px * sa + py * ca) for px, py in pts]


# -------------------------------------------------------- the small sprites
# name: (width, height, layers)
def small_sprites():
    t = {}
    t["Shadow"] = (64, 24, [("ellipse", rgba(0, 0, 0, 90), 32, 12, 30, 10)])
    # pickups
    t["Sprites/Items/Coin"] = (32, 32, [("circle", rgba(200, 140, 20), 16, 16, 15),
                                        ("circle", rgba(255, 205, 50), 16, 16, 12),
                                        ("box", rgba(200, 140, 20), 16, 16, 2, 6, 1),
                                        ("circle", rgba(255, 245, 190, 200), 11, 21, 3)])
    t["Sprites/Items/CoinRange"] = (64, 64, [("circle", rgba(255, 220, 80, 40), 32, 32, 30),
                                             ("ring", rgba(255, 220, 80, 140), 32, 32, 29, 2)])
    t["Sprites/Items/Diamond"] = (32, 32, [("poly", rgba(60, 200, 240), [(16, 2), (30, 18), (24, 28), (8, 28), (2, 18)]),
                                           ("poly", rgba(190, 245, 255), [(16, 6), (24, 18), (16, 26), (9, 18)])])
    disc = lambda c: [("circle", shade(c, 0.6), 24, 24, 23), ("circle", c, 24, 24, 20)]
    t["Sprites/Items/Heal"] = (48, 48, disc(rgba(60, 180, 80)) + [("box", WHITE, 24, 24, 12, 4, 1),
                                                                    ("box", WHITE, 24, 24, 4, 12, 1)])
    t["Sprites/Items/BuffHeal"] = (48, 48, disc(rgba(230, 90, 130)) + [("box", WHITE, 24, 24, 11, 4, 1),
                                                                         ("box", WHITE, 24, 24, 4, 11, 1)])
    t["Sprites/Items/BuffSpeed"] = (48, 48, disc(rgba(240, 190, 30)) + [("poly", WHITE, arrow(24, 24, 30, 22))])
    t["Sprites/Items/Shield"] = (48, 48, disc(rgba(60, 120, 230)) + [
        ("poly", WHITE, [(12, 34), (36, 34), (36, 22), (24, 10), (12, 22)])])
    t["Sprites/Items/Shockware"] = (48, 48, disc(rgba(90, 90, 220)) + [("ring", WHITE, 24, 24, 13, 3),
                                                                         ("circle", WHITE, 24, 24, 5)])
    t["Sprites/Items/RocketRain"] = (48, 48, disc(rgba(210, 60, 50)) + [("poly", WHITE, arrow(17, 26, 22, 12, -90)),
                                                                          ("poly", WHITE, arrow(31, 22, 22, 12, -90))])
    t["Sprites/Items/FreezeArea"] = (48, 48, disc(rgba(120, 200, 240)) + [("poly", WHITE, star(24, 24, 16, 6, 6))])
    t["Sprites/Items/BlackHole"] = (48, 48, [("circle", rgba(120, 60, 200), 24, 24, 23),
                                             ("ring", rgba(200, 150, 255), 24, 24, 15, 3),
                                             ("circle", rgba(15, 5, 30), 24, 24, 10)])
    # the level
    t["Sprites/Level/Wall"] = (32, 32, [("box", rgba(70, 66, 72), 16, 16, 16, 16, 0),
                                        ("box", rgba(120, 114, 118), 16, 16, 13, 13, 2),
                                        ("box", rgba(98, 92, 98), 16, 16, 13, 1, 0)])
    # stretched over the whole map: a muted ground with faint patches, so
    # shadows, blood and figures all stand out on it
    t["Sprites/Level/Floor"] = (64, 64, [("box", rgba(96, 90, 80), 32, 32, 32, 32, 0)]
                                + [("splat", rgba(86, 80, 72, 120), x, y, 5, x * 7 + y) for x, y in
                                   ((12, 14), (44, 20), (26, 46), (54, 52), (8, 54))])
    t["Sprites/Level/GateArrow"] = (48, 48, [("poly", rgba(40, 120, 40), arrow(24, 24, 44, 40, 90)),
                                             ("poly", rgba(110, 230, 110), arrow(24, 25, 36, 32, 90))])
    # A mission object: its zone on the floor, its progress bar, and the
    # object itself broken (not yet active / active) and repaired; the
    # captive's cage.
    t["Sprites/Level/MissionZone"] = (64, 64, [("circle", rgba(255, 255, 255, 60), 32, 32, 30),
                                               ("ring", rgba(255, 255, 255, 200), 32, 32, 29, 2)])
    t["Sprites/Level/MissionProgress"] = (32, 8, [("box", rgba(80, 200, 255), 16, 4, 16, 4, 1)])
    t["Sprites/Level/MissionOff"] = (48, 48, [("box", rgba(70, 70, 80), 24, 25, 18, 15, 3),
                                              ("box", rgba(40, 40, 45), 24, 25, 14, 11, 2)])
    t["Sprites/Level/MissionBroken"] = (48, 48, [("box", rgba(150, 90, 40), 24, 25, 18, 15, 3),
                                                 ("capsule", rgba(250, 230, 60), 14, 34, 30, 16, 2)])
    t["Sprites/Level/MissionFixed"] = (48, 48, [("box", rgba(60, 150, 80), 24, 25, 18, 15, 3),
                                                ("box", rgba(140, 240, 160), 24, 25, 14, 11, 2)])
    t["Sprites/Level/Cage"] = (48, 64, [("ring", rgba(120, 120, 130), 24, 32, 22, 3),
                                        ("box", rgba(120, 120, 130), 12, 32, 1.5, 28, 0),
                                        ("box", rgba(120, 120, 130), 24, 32, 1.5, 28, 0),
                                        ("box", rgba(120, 120, 130), 36, 32, 1.5, 28, 0)])
    t["Sprites/Decor/Blood"] = (48, 32, [("splat", rgba(120, 15, 15, 200), 24, 16, 10, 7)])
    t["Sprites/Decor/Crack"] = (48, 48, [("capsule", rgba(30, 28, 30, 170), 6, 40, 18, 28, 1.5),
                                         ("capsule", rgba(30, 28, 30, 170), 18, 28, 16, 16, 1.5),
                                         ("capsule", rgba(30, 28, 30, 170), 16, 16, 30, 8, 1.5),
                                         ("capsule", rgba(30, 28, 30, 170), 18, 28, 36, 34, 1.2),
                                         ("capsule", rgba(30, 28, 30, 170), 16, 16, 8, 6, 1.0)])
    t["Sprites/Home/SlotGround"] = (64, 24, [("ellipse", rgba(255, 255, 255, 50), 32, 12, 30, 10),
                                             ("ellipse", rgba(255, 255, 255, 40), 32, 12, 22, 6)])
    t["Sprites/Home/PlusIcon"] = (48, 48, [("circle", rgba(40, 160, 60), 24, 24, 22),
                                           ("box", WHITE, 24, 24, 13, 4, 1), ("box", WHITE, 24, 24, 4, 13, 1)])
    # the battle display: the room's boss icons (a crowned head in the boss's
    # colour, over a dark disc), the icon of a room without a boss, the
    # bomb counter, the mission button, the menu buttons' dots, the ticks
    # of the captions and the item buttons' rings
    for number in range(1, 13):
        colour = BOSS_COLOURS[(number - 1) % len(BOSS_COLOURS)]
        t["Sprites/Bosses/Boss_%d_Icon" % number] = (64, 64, [
            ("circle", rgba(30, 24, 28), 32, 32, 31), ("circle", shade(colour, 0.6), 32, 28, 21),
            ("circle", shade(colour, 1.25), 32, 28, 18),
            ("poly", rgba(240, 210, 80), [(14, 42), (18, 58), (25, 47), (32, 60), (39, 47), (46, 58), (50, 42)]),
            ("circle", rgba(255, 240, 60), 25, 30, 3.5), ("circle", rgba(255, 240, 60), 39, 30, 3.5),
            ("box", shade(colour, 0.45), 32, 19, 8, 2, 1)])
    t["Sprites/UI/ZombieIcon"] = (64, 64, [("circle", rgba(30, 24, 28), 32, 32, 31),
                                           ("circle", rgba(70, 110, 60), 32, 30, 20),
                                           ("circle", rgba(110, 160, 90), 32, 30, 17),
                                           ("circle", rgba(230, 40, 40), 25, 33, 3), ("circle", rgba(230, 40, 40), 39, 33, 3),
                                           ("box", rgba(60, 80, 50), 32, 21, 7, 2, 1)])
    t["Sprites/UI/Bomb"] = (48, 48, [("circle", rgba(40, 40, 48), 22, 20, 16), ("circle", rgba(90, 90, 100), 17, 25, 5),
                                     ("capsule", rgba(150, 110, 60), 32, 32, 40, 42, 2.5),
                                     ("glow", rgba(255, 200, 60), 41, 43, 6)])
    t["Sprites/UI/Mission"] = (64, 64, [("circle", rgba(240, 180, 40), 32, 32, 30), ("circle", rgba(255, 220, 100), 32, 32, 25),
                                        ("box", rgba(120, 70, 20), 32, 38, 4, 13, 2), ("circle", rgba(120, 70, 20), 32, 17, 4.5)])
    t["Sprites/UI/Dot"] = (24, 24, [("circle", rgba(255, 255, 255), 12, 12, 11), ("circle", rgba(230, 40, 40), 12, 12, 9)])
    t["Sprites/UI/Tick"] = (40, 40, [("circle", rgba(40, 170, 70), 20, 20, 19),
                                     ("capsule", WHITE, 10, 21, 17, 13, 3), ("capsule", WHITE, 17, 13, 30, 28, 3)])
    t["Sprites/UI/ItemRing"] = (96, 96, [("ring", WHITE, 48, 48, 44, 5)])
    t["Sprites/UI/ItemDisc"] = (96, 96, [("circle", WHITE, 48, 48, 42)])
    t["Sprites/UI/Hand"] = (48, 56, [("capsule", SKIN, 20, 10, 20, 44, 7), ("capsule", SKIN, 26, 10, 34, 30, 9),
                                     ("capsule", shade(SKIN, 0.8), 20, 44, 20, 50, 6)])
    # the achievement rows and toasts: a frame, the progress bar while
    # running and once complete, the hidden row's cover, the claim button
    t["UI/Achievement/Frame"] = (192, 64, [("box", rgba(150, 160, 200), 96, 32, 96, 32, 10),
                                           ("box", rgba(46, 58, 96), 96, 32, 94, 30, 9)])
    t["UI/Achievement/BarProgress"] = (64, 16, [("box", rgba(240, 170, 40), 32, 8, 32, 8, 4)])
    t["UI/Achievement/BarComplete"] = (64, 16, [("box", rgba(70, 190, 90), 32, 8, 32, 8, 4)])
    t["UI/Achievement/Spoiler"] = (96, 32, [("box", rgba(20, 24, 40, 235), 48, 16, 48, 16, 6)])
    t["UI/Buttons/Claim"] = (96, 40, [("box", rgba(30, 120, 50), 48, 20, 48, 20, 8),
                                      ("box", rgba(70, 190, 90), 48, 21, 45, 17, 7)])
    # the achievements' medals, one hue each, and the padlock over a locked one
    for n in range(1, 35):
        hue = [rgba(230, 170, 40), rgba(90, 170, 230), rgba(200, 90, 200), rgba(80, 190, 110),
               rgba(230, 100, 80), rgba(150, 150, 170)][n % 6]
        t["Achievements/Icon_%02d" % n] = (64, 64, [("circle", shade(hue, 0.6), 32, 32, 30),
                                                     ("circle", hue, 32, 32, 26),
                                                     ("poly", rgba(255, 250, 220), star(32, 32, 18, 8, 5))])
    t["Achievements/Lock"] = (64, 64, [("ring", rgba(200, 200, 210), 32, 26, 12, 5),
                                       ("box", rgba(200, 200, 210), 32, 42, 18, 14, 3),
                                       ("circle", rgba(60, 60, 70), 32, 42, 4)])
    # the level select's cells: a frame per state (finished, highest
    # reached, locked) and the padlock of a locked cell
    for name, colour in (("LevelFrameBlue", rgba(50, 120, 220)), ("LevelFrameGreen", rgba(50, 170, 80)),
                         ("LevelFrameGray", rgba(110, 112, 120))):
        t["Sprites/UI/" + name] = (64, 64, [("box", shade(colour, 0.6), 32, 32, 31, 31, 10),
                                            ("box", colour, 32, 32, 26, 26, 7),
                                            ("box", shade(colour, 1.3), 32, 52, 22, 4, 3)])
    t["Sprites/UI/LevelLock"] = (40, 48, [("ring", rgba(70, 60, 40), 20, 30, 11, 4),
                                          ("box", rgba(70, 60, 40), 20, 17, 16, 14, 3),
                                          ("box", rgba(240, 190, 60), 20, 17, 13, 11, 2),
                                          ("circle", rgba(70, 60, 40), 20, 19, 3.5),
                                          ("box", rgba(70, 60, 40), 20, 12, 1.5, 5, 1)])
    # The home view's world row: the arrow of a world that can be reached,
    # and the greyed one of a world that cannot.
    for name, colour in (("ArrowOn", rgba(70, 200, 90)), ("ArrowOff", rgba(120, 120, 128))):
        t["Sprites/UI/" + name] = (64, 64, [("circle", shade(colour, 0.5), 32, 32, 31), ("circle", colour, 32, 32, 27),
                                            ("poly", WHITE, arrow(34, 32, 36, 34))])
    # zombies' leftovers and throws
    t["Sprites/Zombies/PoisonFlask"] = (32, 40, [("circle", rgba(90, 200, 60), 16, 14, 12),
                                                 ("box", rgba(200, 220, 200), 16, 30, 4, 7, 1),
                                                 ("circle", rgba(200, 255, 160, 200), 12, 17, 3)])
    # the in-level items' effects
    t["Sprites/Effects/RocketIngame"] = (24, 48, [("capsule", rgba(200, 200, 210), 12, 14, 12, 38, 6),
                                                  ("poly", rgba(220, 60, 40), [(6, 38), (18, 38), (12, 47)]),
                                                  ("glow", rgba(255, 170, 60), 12, 8, 8)])
    t["Sprites/Effects/Fireball"] = (32, 32, [("glow", rgba(255, 140, 40), 16, 16, 15), ("circle", rgba(255, 230, 120), 16, 16, 6)])
    t["Sprites/Effects/FireballExplosion"] = (64, 64, [("glow", rgba(255, 120, 30), 32, 32, 31),
                                                       ("poly", rgba(255, 210, 90, 220), star(32, 32, 26, 12, 9, 11))])
    t["Sprites/Effects/Shockware"] = (64, 64, [("ring", rgba(150, 210, 255, 200), 32, 32, 29, 4),
                                               ("ring", rgba(220, 240, 255, 120), 32, 32, 22, 2)])
    for name, inner, outer in (("BlackHole", rgba(20, 0, 40, 230), rgba(140, 60, 220, 150)),
                               ("FreezeAreaItem", rgba(200, 240, 255, 110), rgba(120, 200, 255, 170))):
        t["Sprites/Effects/" + name] = (64, 64, [("glow", outer, 32, 32, 31), ("circle", inner, 32, 32, 14)])
    for name, colour in (("BlackHoleBall", rgba(140, 60, 220)), ("FreezeAreaBall", rgba(150, 220, 255))):
        t["Sprites/Effects/" + name] = (24, 24, [("glow", colour, 12, 12, 11), ("circle", colour, 12, 12, 6)])
    for name, colour in (("BlackHoleExplosion", rgba(170, 90, 240)), ("FreezeAreaExplosion", rgba(190, 235, 255))):
        t["Sprites/Effects/" + name] = (64, 64, [("glow", colour, 32, 32, 31), ("ring", colour, 32, 32, 24, 3)])
    t["Sprites/Effects/BuffHealthOnceVFX"] = (48, 48, [("glow", rgba(120, 255, 140, 200), 24, 24, 23),
                                                       ("box", WHITE, 24, 24, 13, 4, 1), ("box", WHITE, 24, 24, 4, 13, 1)])
    # the pool a flask leaves where it lands
    t["Sprites/Zombies/AcidPool"] = (64, 40, [("splat", rgba(110, 210, 50, 170), 32, 20, 14, 5),
                                             ("splat", rgba(190, 255, 120, 140), 30, 19, 6, 9)])
    for skin, green in enumerate(ZOMBIE_GREENS):
        base = "Sprites/Zombies/PartBody/Z%d/" % skin
        t[base + "Head"] = (32, 32, [("circle", shade(green, 0.7), 16, 16, 13), ("circle", green, 16, 16, 11),
                                     ("circle", rgba(200, 30, 30), 21, 18, 2.5)])
        t[base + "Arm"] = (32, 32, [("capsule", shade(green, 0.7), 5, 8, 27, 24, 5),
                                    ("capsule", green, 6, 9, 26, 23, 3.5)])
        t[base + "Leg"] = (32, 32, [("capsule", rgba(70, 60, 50), 16, 28, 16, 8, 6),
                                    ("box", BOOT, 18, 5, 8, 4, 2)])
    # effects; the blood stains are tinted, so they are pale
    for n in ["Blood", "Blood0", "Blood1", "Blood2", "BloodGreen", "BloodGreen0", "BloodGreen1", "BloodGreen2"]:
        seed = sum(map(ord, n))
        t["Sprites/Effects/" + n] = (48, 32, [("splat", rgba(235, 235, 235, 220), 24, 16, 9, seed)])
    t["Sprites/Effects/DynamiteExplosion"] = (64, 64, [("glow", rgba(255, 150, 40), 32, 32, 31),
                                                       ("poly", rgba(255, 220, 90), star(32, 32, 26, 11, 9)),
                                                       ("circle", rgba(255, 250, 220), 32, 32, 8)])
    t["Sprites/Effects/Star"] = (32, 32, [("poly", rgba(255, 220, 60), star(16, 16, 15, 6, 5)),
                                          ("poly", rgba(255, 250, 190), star(16, 16, 8, 3.5, 5))])
    for n in ["LightningEnd", "LaserEnd"]:
        t["Sprites/Effects/" + n] = (32, 32, [("glow", WHITE, 16, 16, 15), ("circle", WHITE, 16, 16, 5)])
    t["Sprites/Effects/LaserBeam"] = (16, 16, [("box", rgba(255, 255, 255, 110), 8, 8, 8, 7, 0),
                                               ("box", WHITE, 8, 8, 8, 3, 0)])
    hit = lambda seed: (32, 32, [("glow", PALE, 16, 16, 15), ("poly", PALE, star(16, 16, 15, 5, 7, seed))])
    flash = (32, 24, [("glow", PALE, 16, 12, 11), ("poly", PALE, [(2, 12), (12, 20), (30, 12), (12, 4)]),
                      ("circle", WHITE, 11, 12, 4)])
    bullet = (32, 16, [("capsule", PALE, 5, 8, 27, 8, 5), ("capsule", WHITE, 12, 9, 26, 9, 2)])
    for family in ["Pistol", "AK", "Gatling", "Shotgun", "TwoPistol", "BazookaRocket"]:
        for i in range(4):
            t["Sprites/Effects/%sBulletHit%d" % (family, i)] = hit(17 * i + len(family) * 5)
            t["Sprites/Effects/%sBulletMuzzleFlash%d" % (family, i)] = flash
            if family != "BazookaRocket":
                t["Sprites/Bullets/%sBullet%d" % (family, i)] = bullet
    for kind in ["Normal", "Slow", "Flame"]:
        t["Sprites/Bullets/TurretBullet" + kind] = bullet
        t["Sprites/Effects/TurretBullet%sHit" % kind] = hit(len(kind))
        t["Sprites/Effects/TurretBullet%sMuzzleFlash" % kind] = flash
    t["Sprites/Bullets/LaserDroneBullet"] = bullet
    t["Sprites/Effects/LaserDroneImpact"] = hit(3)
    t["Sprites/Effects/LaserDroneFlash"] = flash
    t["Sprites/Effects/SmokePuffFlash"] = (32, 32, [("glow", rgba(230, 230, 230, 200), 16, 16, 15)])
    t["Sprites/Effects/Explosion"] = (64, 64, [("glow", PALE, 32, 32, 31), ("poly", PALE, star(32, 32, 28, 12, 9)),
                                               ("circle", WHITE, 32, 32, 9)])
    t["Sprites/Effects/LightningMissleTrigger"] = (32, 32, [("ring", WHITE, 16, 16, 12, 3),
                                                            ("circle", WHITE, 16, 16, 4)])
    for i in range(4):
        t["Sprites/Bullets/Arrow%d" % i] = (48, 12, [("capsule", rgba(200, 170, 120), 4, 6, 38, 6, 1.5),
                                                     ("poly", rgba(220, 220, 230), [(47, 6), (37, 11), (37, 1)]),
                                                     ("poly", rgba(230, 80, 60), [(1, 11), (10, 6), (1, 1), (6, 6)])])
        t["Sprites/Bullets/Shuriken%d" % i] = (32, 32, [("poly", rgba(200, 205, 215), star(16, 16, 15, 5, 4, 45)),
                                                        ("circle", rgba(70, 72, 80), 16, 16, 3)])
        t["Sprites/Bullets/BazookaRocketBullet%d" % i] = (48, 20, [
            ("poly", rgba(120, 120, 120), [(2, 19), (12, 10), (2, 1)]),
            ("capsule", rgba(235, 235, 235), 8, 10, 36, 10, 7),
            ("poly", rgba(255, 255, 255), [(36, 16), (47, 10), (36, 4)])])
    # gadgets and status icons
    t["Drone"] = (64, 40, [("box", rgba(90, 95, 110), 32, 18, 16, 9, 4), ("capsule", rgba(60, 62, 70), 4, 34, 60, 34, 3),
                           ("circle", rgba(120, 220, 255), 40, 18, 4)])
    t["AKHead"] = (48, 32, [("box", rgba(70, 80, 70), 20, 16, 14, 12, 4), ("box", GUN, 38, 16, 10, 3, 1)])
    icon = lambda c, mark: (32, 32, [("circle", shade(c, 0.6), 16, 16, 15), ("circle", c, 16, 16, 13)] + mark)
    cross = [("box", WHITE, 16, 16, 8, 3, 1), ("box", WHITE, 16, 16, 3, 8, 1)]
    t["StatusHealthBuff"] = icon(rgba(60, 180, 80), cross)
    t["StatusSpeedBuff"] = icon(rgba(240, 190, 30), [("poly", WHITE, arrow(16, 16, 20, 16))])
    t["StatusDamageBuff"] = icon(rgba(220, 70, 50), [("poly", WHITE, star(16, 16, 10, 4, 5))])
    t["StatusPoisonDebuff"] = icon(rgba(120, 190, 40), [("circle", WHITE, 16, 14, 6), ("box", WHITE, 16, 22, 2, 4, 1)])
    t["StatusShield"] = icon(rgba(60, 120, 230), [("poly", WHITE, [(9, 23), (23, 23), (23, 15), (16, 7), (9, 15)])])
    # the health bar over a figure: an image stretched to the bar
    t["HealthBarGreen"] = (16, 8, [("box", rgba(70, 200, 70), 8, 4, 8, 4, 0), ("box", rgba(150, 240, 150), 8, 6, 8, 1, 0)])
    t["HealthBarRed"] = (16, 8, [("box", rgba(220, 50, 40), 8, 4, 8, 4, 0), ("box", rgba(250, 140, 130), 8, 6, 8, 1, 0)])
    return t


# ------------------------------------------------------------------ figures
# A figure is drawn in units of its height (feet at 0, head top near 1),
# x forward (the figures face right), then scaled to pixels.
FIGURE_PIXELS = 200  # squad members and zombies: 1.2 units tall at their 0.6 scale
BOSS_PIXELS = 260    # bosses: 2.6 units at scale 1

# Squad members by weapon kind: shirt colour, weapon.
SQUAD = {
    "Pistol": (rgba(70, 130, 220), "pistol"),
    "Ak47": (rgba(90, 120, 60), "rifle"),
    "TwoPistol": (rgba(60, 180, 200), "twin"),
    "Archer": (rgba(60, 150, 80), "bow"),
    "Bazoka": (rgba(150, 100, 50), "bazooka"),
    "Gatling": (rgba(120, 110, 140), "gatling"),
    "Flamethrower": (rgba(230, 110, 40), "flame"),
    "Shotgun": (rgba(170, 60, 50), "shotgun"),
    "Shuriken": (rgba(50, 50, 70), "shuriken"),
    "Witch": (rgba(140, 70, 190), "staff"),
}
CORPSE_PREFIXES = {"pistol_": "Pistol", "ak47_": "Ak47", "2gun_": "TwoPistol", "archer_": "Archer",
                   "bazooka_": "Bazoka", "gatling_": "Gatling", "flame_": "Flamethrower", "shotgun_": "Shotgun",
                   "ninja_": "Shuriken", "witch_": "Witch"}
# The hat of each skin id (cycled), so skins of a kind tell apart.
HATS = [rgba(40, 40, 50), rgba(200, 40, 40), rgba(240, 200, 40), rgba(250, 250, 250), rgba(40, 90, 200),
        rgba(230, 120, 200)]

# Zombies: skin green by level Z0..Z4; each kind a shirt and a build.
ZOMBIE_GREENS = [rgba(130, 190, 90), rgba(110, 170, 80), rgba(150, 180, 70), rgba(90, 150, 100), rgba(120, 130, 70)]
ZOMBIES = {
    "Normal": (rgba(110, 90, 70), "man"),
    "Normal_2": (rgba(80, 90, 110), "man"),
    "SpeedZombie": (rgba(200, 200, 60), "thin"),
    "BoomZombie": (rgba(230, 120, 30), "fat"),
    "TankZombie": (rgba(70, 70, 80), "big"),
    "JumpZombie": (rgba(150, 80, 170), "thin"),
    "DogZombie": (rgba(110, 80, 60), "dog"),
    "CoinZombie": (rgba(240, 200, 40), "man"),
    "ItemZombie": (rgba(70, 140, 220), "man"),
    "AxitZombie": (rgba(170, 230, 40), "fat"),
}
BOSS_COLOURS = [rgba(150, 40, 40), rgba(60, 60, 140), rgba(90, 130, 40), rgba(130, 60, 130), rgba(160, 110, 30),
                rgba(50, 110, 120), rgba(120, 120, 120), rgba(170, 70, 100), rgba(60, 90, 60), rgba(140, 90, 60),
                rgba(90, 60, 160), rgba(40, 40, 40)]


def human_body(shirt, build="man"):
    wide = {"man": 1.0, "thin": 0.8, "fat": 1.3, "big": 1.45}[build]
    hw = 0.13 * wide
    return [
        ("capsule", shade(TROUSERS, 0.8), -0.06 * wide, 0.06, -0.06 * wide, 0.38, 0.05),
        ("capsule", TROUSERS, 0.06 * wide, 0.06, 0.06 * wide, 0.38, 0.05),
        ("box", BOOT, -0.04 * wide, 0.03, 0.07, 0.03, 0.02),
        ("box", BOOT, 0.08 * wide, 0.03, 0.07, 0.03, 0.02),
        ("box", shade(shirt, 0.6), 0, 0.55, hw + 0.015, 0.195, 0.06),
        ("box", shirt, 0, 0.55, hw, 0.18, 0.05),
    ]


def human_arm(colour, hand=(0.22, 0.52)):
    return [("capsule", shade(colour, 0.75), 0.0, 0.67, hand[0], hand[1], 0.045),
            ("circle", SKIN, hand[0], hand[1], 0.04)]


WEAPONS = {
    "pistol": [("box", GUN, 0.30, 0.55, 0.08, 0.025, 0.01), ("box", GUN, 0.26, 0.51, 0.02, 0.04, 0.01)],
    "rifle": [("box", GUN, 0.30, 0.55, 0.18, 0.03, 0.01), ("box", rgba(120, 80, 40), 0.14, 0.53, 0.05, 0.035, 0.01),
              ("box", GUN, 0.30, 0.49, 0.025, 0.05, 0.01)],
    "twin": [("box", GUN, 0.30, 0.57, 0.08, 0.025, 0.01), ("box", STEEL, 0.28, 0.47, 0.08, 0.025, 0.01)],
    "bow": [("arc", rgba(140, 90, 40), 0.22, 0.55, 0.2, 0.03, "right"),
            ("capsule", rgba(230, 230, 230), 0.22, 0.35, 0.22, 0.75, 0.006)],
    "bazooka": [("capsule", rgba(80, 100, 60), -0.05, 0.66, 0.45, 0.66, 0.06),
                ("box", GUN, 0.46, 0.66, 0.03, 0.075, 0.01)],
    "gatling": [("box", GUN, 0.28, 0.53, 0.12, 0.07, 0.03), ("capsule", STEEL, 0.3, 0.56, 0.52, 0.56, 0.018),
                ("capsule", STEEL, 0.3, 0.50, 0.52, 0.50, 0.018)],
    "flame": [("capsule", rgba(200, 60, 40), -0.16, 0.45, -0.16, 0.68, 0.06),
              ("box", GUN, 0.32, 0.54, 0.14, 0.035, 0.015), ("circle", rgba(255, 160, 40), 0.47, 0.54, 0.035)],
    "shotgun": [("box", GUN, 0.34, 0.56, 0.16, 0.025, 0.01), ("box", rgba(110, 70, 40), 0.17, 0.53, 0.06, 0.04, 0.015)],
    "shuriken": [("poly", STEEL, star(0.27, 0.55, 0.08, 0.03, 4, 45))],
    "staff": [("capsule", rgba(120, 80, 40), 0.24, 0.2, 0.24, 0.85, 0.018), ("glow", rgba(200, 120, 255), 0.24, 0.88, 0.1),
              ("circle", rgba(230, 190, 255), 0.24, 0.88, 0.045)],
}


def character_parts(kind, skin):
    shirt, weapon = SQUAD[kind]
    hat = HATS[skin % len(HATS)]
    return {
        "body": human_body(shirt) + human_arm(shirt),
        "head": [("circle", shade(SKIN, 0.8), 0.02, 0.83, 0.125), ("circle", SKIN, 0.02, 0.83, 0.11),
                 ("box", hat, 0.0, 0.93, 0.13, 0.045, 0.04), ("circle", DARK, 0.08, 0.85, 0.018)],
        "weapon": WEAPONS[weapon],
    }


def zombie_parts(kind, skin):
    shirt, build = ZOMBIES[kind]
    green = ZOMBIE_GREENS[skin]
    eye = rgba(220, 30, 30)
    if build == "dog":
        return {
            "body": [("capsule", shade(green, 0.7), x, 0.28, x + 0.02, 0.03, 0.035) for x in (-0.25, -0.15, 0.1, 0.2)]
                    + [("box", shade(shirt, 0.7), 0, 0.32, 0.3, 0.1, 0.08), ("box", shirt, 0, 0.33, 0.28, 0.085, 0.07)],
            "head": [("circle", green, 0.33, 0.43, 0.1), ("box", green, 0.42, 0.4, 0.07, 0.04, 0.03),
                     ("circle", eye, 0.36, 0.46, 0.018)],
            "arm": [("capsule", green, -0.28, 0.38, -0.4, 0.5, 0.025)],
        }
    scale = 1.1 if build == "big" else 1.0
    return {
        "body": [(s[0], s[1]) + tuple(v * scale if isinstance(v, float) else v for v in s[2:])
                 for s in human_body(shirt, build)],
        "head": [("circle", shade(green, 0.7), 0.05, 0.83 * scale, 0.125), ("circle", green, 0.05, 0.83 * scale, 0.11),
                 ("circle", eye, 0.1, 0.86 * scale, 0.022), ("box", shade(green, 0.5), 0.1, 0.78 * scale, 0.04, 0.01, 0)],
        "arm": [("capsule", shade(green, 0.75), 0.0, 0.66 * scale, 0.33, 0.64 * scale, 0.045),
                ("capsule", green, 0.02, 0.62 * scale, 0.35, 0.6 * scale, 0.045)],
    }


def boss_parts(number):
    colour = BOSS_COLOURS[(number - 1) % len(BOSS_COLOURS)]
    body = human_body(colour, "big") + [("capsule", shade(colour, 0.8), 0.0, 0.66, 0.36, 0.6, 0.07),
                                         ("box", rgba(255, 220, 60), 0, 0.55, 0.05, 0.05, 0.02)]
    head = [("circle", shade(colour, 0.5), 0.04, 0.83, 0.15), ("circle", shade(colour, 1.3), 0.04, 0.83, 0.13),
            ("poly", rgba(240, 220, 120), [(-0.08, 0.92), (-0.04, 1.02), (0.0, 0.95), (0.04, 1.04), (0.08, 0.95),
                                           (0.12, 1.02), (0.14, 0.92)]),
            ("circle", rgba(255, 240, 60), 0.11, 0.85, 0.025)]
    return {"body": body, "head": head}


def corpse_parts(kind):
    shirt, _ = SQUAD[kind]
    return [("splat", rgba(150, 20, 20, 220), 0.0, 0.04, 0.16, 11),
            ("capsule", TROUSERS, -0.34, 0.06, -0.12, 0.06, 0.05),
            ("box", shirt, 0.02, 0.07, 0.16, 0.07, 0.04),
            ("circle", SKIN, 0.28, 0.08, 0.1)]


# The level's skeleton pieces, in world units (the gate at scale 1; the spawn
# hole is drawn at 0.6, so its units are 1/0.6 of the world's).
LEVEL_PIECES = {
    "Level/Gate/frame": (100, [("capsule", rgba(70, 60, 50), -1.4, -0.7, -1.4, 0.85, 0.13),
                               ("capsule", rgba(70, 60, 50), 1.4, -0.7, 1.4, 0.85, 0.13),
                               ("box", rgba(90, 75, 55), 0, 0.9, 1.6, 0.12, 0.05),
                               ("box", rgba(130, 110, 80), 0, 0.92, 1.5, 0.06, 0.03)]),
    "Level/Gate/door": (100, [("box", rgba(80, 220, 100, 70), 0, 0.05, 1.27, 0.75, 0.02)]
                        + [("box", rgba(120, 240, 140, 120), 0, y, 1.27, 0.03, 0) for y in (-0.5, -0.2, 0.1, 0.4)]),
    "Level/SpawnHole/hole": (100, [("ellipse", rgba(60, 45, 35), 0, 0, 1.0, 0.42),
                                   ("ellipse", rgba(20, 14, 12), 0, -0.03, 0.85, 0.32)]),
}

SHIELD = [("circle", rgba(120, 190, 255, 60), 0.0, 0.5, 0.55), ("ring", rgba(150, 210, 255, 190), 0.0, 0.5, 0.54, 0.03)]


def figure_picture(layers, pixels):
    """A figure's layers in figure units -> a picture centred on the feet."""
    reach_x, reach_y = 0.05, 0.05
    for shape in layers:
        for x, y, r in points_of(shape):
            reach_x = max(reach_x, abs(x) + r)
            reach_y = max(reach_y, abs(y) + r)
    half_w = int(math.ceil(reach_x * pixels)) + 2
    half_h = int(math.ceil(reach_y * pixels)) + 2
    return (2 * half_w, 2 * half_h, [scale_shape(s, pixels, half_w, half_h) for s in layers])


def points_of(shape):
    kind, p = shape[0], shape[2:]
    if kind in ("circle", "glow", "splat"):
        return [(p[0], p[1], p[2] * (1.8 if kind == "splat" else 1))]
    if kind in ("ring", "arc"):
        return [(p[0], p[1], p[2] + p[3])]
    if kind in ("box", "ellipse"):
        return [(p[0], p[1], max(p[2], p[3]))]
    if kind == "capsule":
        return [(p[0], p[1], p[4]), (p[2], p[3], p[4])]
    return [(x, y, 0) for x, y in p[0]]


def scale_shape(shape, k, ox, oy):
    kind, colour, p = shape[0], shape[1], list(shape[2:])
    X = lambda x: x * k + ox
    Y = lambda y: y * k + oy
    if kind == "poly":
        return (kind, colour, [(X(x), Y(y)) for x, y in p[0]])
    if kind == "capsule":
        return (kind, colour, X(p[0]), Y(p[1]), X(p[2]), Y(p[3]), p[4] * k)
    if kind == "splat":
        return (kind, colour, X(p[0]), Y(p[1]), p[2] * k, p[3])
    if kind == "arc":
        return (kind, colour, X(p[0]), Y(p[1]), p[2] * k, p[3] * k, p[4])
    return (kind, colour, X(p[0]), Y(p[1])) + tuple(v * k for v in p[2:])


def attachment_names(assets):
    names = set()
    for path in glob.glob(os.path.join(assets, "Skeletons", "**", "*.json"), recursive=True):
        with open(path, encoding="utf-8") as f:
            for skin in json.load(f)["skins"].values():
                names.update(a for a in skin.values() if a)
    return sorted(names)


def figure_sprite(name):
    """The picture of a skeleton attachment, from its name."""
    parts = name.split("/")
    if name in LEVEL_PIECES:
        return figure_picture(LEVEL_PIECES[name][1], LEVEL_PIECES[name][0])
    if parts[0] == "Characters" and parts[1] == "Shield":
        return figure_picture(SHIELD, FIGURE_PIXELS)
    if parts[0] == "Characters" and parts[1] == "Dead":
        for prefix, kind in CORPSE_PREFIXES.items():
            if parts[2].startswith(prefix):
                return figure_picture(corpse_parts(kind), FIGURE_PIXELS)
    if parts[0] == "Characters" and parts[1] in SQUAD and len(parts) == 4:
        return figure_picture(character_parts(parts[1], int(parts[2][1:]))[parts[3]], FIGURE_PIXELS)
    if parts[0] == "Zombies" and parts[1] in ZOMBIES and len(parts) == 4:
        return figure_picture(zombie_parts(parts[1], int(parts[2][1:]) % len(ZOMBIE_GREENS))[parts[3]], FIGURE_PIXELS)
    if parts[0] == "Bosses" and len(parts) == 3:
        return figure_picture(boss_parts(int(parts[1].split("_")[1]))[parts[2]], BOSS_PIXELS)
    sys.exit("no picture recipe for the skeleton attachment '%s'; add one to tools/generate_sprites.py" % name)


def build(assets):
    table = small_sprites()
    # the level's pieces before their skeletons reach this folder too
    for name in sorted(set(attachment_names(assets)) | set(LEVEL_PIECES)):
        table[name] = figure_sprite(name)
    return table


# --------------------------------------------------------------- rasteriser
def clamp01(v):
    return 0.0 if v < 0 else 1.0 if v > 1 else v


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0.0 if L == 0 else clamp01(((px - ax) * dx + (py - ay) * dy) / L)
    ex, ey = px - ax - t * dx, py - ay - t * dy
    return math.sqrt(ex * ex + ey * ey)


def splat_circles(x, y, r, seed):
    circles = [(x, y, r)]
    s = seed * 2654435761 % 4294967296
    for _ in range(7):
        s = (s * 1103515245 + 12345) % 2147483648
        a = (s % 3600) / 3600.0 * 2 * math.pi
        s = (s * 1103515245 + 12345) % 2147483648
        d = r * (0.6 + (s % 100) / 100.0 * 0.9)
        s = (s * 1103515245 + 12345) % 2147483648
        rr = r * (0.2 + (s % 100) / 100.0 * 0.35)
        circles.append((x + d * math.cos(a), y + d * math.sin(a) * 0.8, rr))
    return circles


def coverage_fn(shape):
    """(coverage(px, py), bounding box) of a shape in pixels."""
    kind, p = shape[0], shape[2:]
    if kind == "circle":
        x, y, r = p
        return (lambda px, py: 0.5 - (math.hypot(px - x, py - y) - r)), (x - r, y - r, x + r, y + r)
    if kind == "ring":
        x, y, r, w = p
        return (lambda px, py: 0.5 - (abs(math.hypot(px - x, py - y) - r) - w / 2)), (x - r - w, y - r - w,
                                                                                      x + r + w, y + r + w)
    if kind == "arc":
        x, y, r, w, side = p
        sign = 1 if side == "right" else -1

        def arc(px, py):
            d = abs(math.hypot(px - x, py - y) - r) - w / 2
            return 0.5 - max(d, -(px - x) * sign)
        return arc, (x - r - w, y - r - w, x + r + w, y + r + w)
    if kind == "box":
        x, y, hw, hh, rad = p
        rad = min(rad, hw, hh)

        def box(px, py):
            qx, qy = abs(px - x) - hw + rad, abs(py - y) - hh + rad
            out = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0)
            return 0.5 - (out - rad)
        return box, (x - hw, y - hh, x + hw, y + hh)
    if kind == "ellipse":
        x, y, rx, ry = p
        m = min(rx, ry)
        return (lambda px, py: 0.5 - (math.hypot((px - x) / rx, (py - y) / ry) - 1) * m), (x - rx, y - ry,
                                                                                         x + rx, y + ry)
    if kind == "capsule":
        ax, ay, bx, by, r = p
        return (lambda px, py: 0.5 - (seg_dist(px, py, ax, ay, bx, by) - r)), (min(ax, bx) - r, min(ay, by) - r,
                                                                              max(ax, bx) + r, max(ay, by) + r)
    if kind == "glow":
        x, y, r = p
        return (lambda px, py: (1 - min(1.0, math.hypot(px - x, py - y) / r)) ** 2), (x - r, y - r, x + r, y + r)
    if kind == "splat":
        circles = splat_circles(*p)

        def splat(px, py):
            return 0.5 - min(math.hypot(px - cx, py - cy) - cr for cx, cy, cr in circles)
        return splat, (min(c[0] - c[2] for c in circles), min(c[1] - c[2] for c in circles),
                       max(c[0] + c[2] for c in circles), max(c[1] + c[2] for c in circles))
    if kind == "poly":
        pts = p[0]
        edges = list(zip(pts, pts[1:] + pts[:1]))

        def poly(px, py):
            inside = False
            d = 1e9
            for (ax, ay), (bx, by) in edges:
                if (ay > py) != (by > py) and px < (bx - ax) * (py - ay) / (by - ay) + ax:
                    inside = not inside
                d = min(d, seg_dist(px, py, ax, ay, bx, by))
            return 0.5 + d if inside else 0.5 - d
        xs, ys = [q[0] for q in pts], [q[1] for q in pts]
        return poly, (min(xs), min(ys), max(xs), max(ys))
    raise ValueError("unknown shape " + kind)


def rasterise(width, height, layers):
    """RGBA bytes, top row first, straight alpha."""
    buf = [0.0] * (width * height * 4)  # premultiplied while drawing
    for shape in layers:
        cover, (x0, y0, x1, y1) = coverage_fn(shape)
        r, g, b, a = (v / 255.0 for v in shape[1])
        for py in range(max(0, int(y0) - 1), min(height, int(math.ceil(y1)) + 2)):
            row = (height - 1 - py) * width
            cy = py + 0.5
            for px in range(max(0, int(x0) - 1), min(width, int(math.ceil(x1)) + 2)):
                c = cover(px + 0.5, cy)
                if c <= 0:
                    continue
                k = a * (1.0 if c >= 1 else c)
                i = (row + px) * 4
                keep = 1 - k
                buf[i] = r * k + buf[i] * keep
                buf[i + 1] = g * k + buf[i + 1] * keep
                buf[i + 2] = b * k + buf[i + 2] * keep
                buf[i + 3] = k + buf[i + 3] * keep
    out = bytearray(width * height * 4)
    for i in range(0, len(buf), 4):
        alpha = buf[i + 3]
        if alpha <= 0:
            continue
        for j in range(3):
            out[i + j] = min(255, int(buf[i + j] / alpha * 255 + 0.5))
        out[i + 3] = min(255, int(alpha * 255 + 0.5))
    return bytes(out)


# --------------------------------------------------------------------- PNG
def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def encode_png(width, height, pixels):
    stride = width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        raw.append(2)  # "up": flat shapes and empty rows turn into zeros
        raw.extend((row[i] - previous[i]) & 0xFF for i in range(stride))
        previous = row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def decode_png(data):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG, or None."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, header = 8, bytearray(), None
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif tag == b"IDAT":
            idat.extend(body)
        pos += 12 + length
    if not header or header[2:5] != (8, 6, 0) or header[6] != 0:
        return None
    width, height = header[0], header[1]
    raw, stride = zlib.decompress(bytes(idat)), width * 4
    out, previous = bytearray(), bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                pa, pb, pc = abs(up - corner), abs(left - corner), abs(left + up - 2 * corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                row[i] = (row[i] + pred) & 0xFF
        out.extend(row)
        previous = row
    return width, height, bytes(out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"), help="assets folder")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    folder = os.path.join(args.assets, "sprites")
    table = build(args.assets)
    stale, cache = [], {}
    for name in sorted(table):
        width, height, layers = table[name]
        key = repr(table[name])
        if key not in cache:
            cache[key] = rasterise(width, height, layers)
        pixels = cache[key]
        path = os.path.join(folder, name + ".png")
        if args.check:
            try:
                with open(path, "rb") as f:
                    if decode_png(f.read()) != (width, height, pixels):
                        stale.append(path)
            except FileNotFoundError:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(encode_png(width, height, pixels))
    made = {os.path.normpath(os.path.join(folder, n + ".png")) for n in table}
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.png"), recursive=True)):
        if os.path.normpath(path) in made:
            continue
        if args.check:
            stale.append(path)  # a picture no recipe makes any more
        else:
            os.remove(path)
            print("removed", os.path.relpath(path))
    if not args.check:
        print("wrote %d pictures to %s" % (len(table), os.path.relpath(folder)))
    if stale:
        for path in stale:
            print("out of date:", os.path.relpath(path))
        sys.exit(1)


if __name__ == "__main__":
    main()
