#!/usr/bin/env python3
"""Writes the skeleton data of the characters, zombies, bosses and level pieces (assets/Skeletons/).

Every animation, event time and skin of the battle's figures is authored
here; edit the tables below and run

    python3 tools/generate_skeletons.py [--assets DIR] [--check]

--check writes nothing and exits with 1 when a committed file differs from
what the tables give (CI runs it so a hand edit of a generated file is caught).

The format is the engine's (engine/skeleton/SkeletonData.h): slots in drawing
order, animations with a duration in seconds and events at times, skins as
an attachment per slot. Attachments name sprites.

Skins:
  - a squad member wears "B" + skin id, one skin per skin its roster entry
    offers (skinCount in CharacterConfig.json, read from the assets folder so
    the two never disagree), and "Default", the body without a gun;
  - its corpse is a skeleton of its own ("Characters/Dead") wearing
    "skin/" + the kind's prefix + the skin id clamped to 0..3;
  - zombies wear "Z0".."Z4" by level; bosses keep their one skin.

Shooting events: each projectile weapon's "shoot" animation carries one
event per shot of a loop (the twin pistols alternate "shoot1" and "shoot2"),
so the rate of fire is events per loop times the member's shoot speed. The
flamethrower's and the witch's "shoot" carry none: their flame and beams are
switched on with the animation, not fired per event.

Standard library only.
"""

import argparse
import json
import os
import sys

from generated_files import write_or_check

# ------------------------------------------------------------ squad members
# Animations every squad member carries: (name, seconds, events). The run
# overlay "run_gun" lasts as long as "run_leg", so the two stay in step.
CHARACTER_ANIMATIONS = [
    ("idle", 1.0, []),
    ("idle2", 1.6, []),
    ("idle3", 2.0, []),
    ("idle4", 1.2, []),
    ("wait", 1.5, []),
    ("dance_1", 1.6, []),
    ("dance_2", 1.8, []),
    ("dance_3", 2.0, []),
    ("dance_4", 1.6, []),
    ("dance_5", 2.2, []),
    ("dance_6", 2.4, []),
    ("idle_leg", 1.0, []),
    ("run_leg", 0.6, []),
    ("runback_leg", 0.6, []),
    ("run_gun", 0.6, []),
    ("escape", 1.2, []),
    ("die", 1.0, []),
]

# Kind (roster name), corpse prefix, shooting animation (seconds, events).
CHARACTERS = [
    ("Pistol", "pistol_", (0.4, [(0.1, "shoot")])),
    ("Ak47", "ak47_", (0.3, [(0.05, "shoot")])),
    ("TwoPistol", "2gun_", (0.5, [(0.1, "shoot1"), (0.3, "shoot2")])),
    ("Archer", "archer_", (0.8, [(0.45, "shoot")])),
    ("Bazoka", "bazooka_", (1.0, [(0.3, "shoot")])),
    ("Gatling", "gatling_", (0.4, [(0.05, "shoot"), (0.15, "shoot"), (0.25, "shoot"), (0.35, "shoot")])),
    ("Flamethrower", "flame_", (1.0, [])),
    ("Shotgun", "shotgun_", (0.7, [(0.15, "shoot")])),
    ("Shuriken", "ninja_", (0.5, [(0.2, "shoot")])),
    ("Witch", "witch_", (1.0, [])),
]
CHARACTER_SLOTS = ["body", "head", "weapon"]
CORPSE_SKINS = 4  # the squad member clamps its skin id to at most 3 for the corpse

CORPSE_ANIMATIONS = [("die_red", 1.0, [])]
SHIELD_ANIMATIONS = [("spawn", 0.3, []), ("idle", 1.0, [])]

# -------------------------------------------------------------------- zombies
ZOMBIE_SKINS = 5  # "Z0".."Z4", by level
# Skeleton name, extra animations (beyond the shared set).
ZOMBIES = [
    ("Normal", []),
    ("Normal_2", []),  # the ordinary zombie picks one of two bodies at each spawn
    ("SpeedZombie", []),
    ("BoomZombie", []),
    ("TankZombie", []),
    ("JumpZombie", [("jump_up", 0.4, []), ("jump_down", 0.4, [])]),
    ("DogZombie", []),
    ("CoinZombie", []),
    ("ItemZombie", []),
    ("AxitZombie", []),
]
# The melee hit lands on the "attack" event; the leaping zombie's strike also
# marks its take-off with "jump".
ZOMBIE_ANIMATIONS = [
    ("idle", 1.0, []),
    ("run", 0.8, []),
    ("spawn", 1.0, []),
    ("die", 1.0, []),
    ("attack", 0.8, [(0.45, "attack")]),
    ("attack2", 0.9, [(0.5, "attack")]),
    ("attack1", 0.7, [(0.35, "attack")]),
]
JUMP_ATTACK1 = ("attack1", 0.7, [(0.1, "jump"), (0.35, "attack")])
ZOMBIE_SLOTS = ["body", "head", "arm"]

# --------------------------------------------------------------------- bosses
BOSS_COUNT = 12
BOSS_ANIMATIONS = [
    ("idle", 1.2, []),
    ("run", 1.0, []),
    ("attack", 1.2, [(0.6, "attack")]),
    ("attack2", 1.4, [(0.7, "attack")]),
    ("die", 1.6, []),
]
BOSS_EXTRA = {12: [("wing", 0.6, [])]}  # the winged boss loops its wings on track 1
BOSS_SLOTS = ["body", "head"]

# ---------------------------------------------------------------- level pieces
# The exit gate: closed "idle", open "idle2", "win" once the squad walks in.
GATE_ANIMATIONS = [("idle", 1.0, []), ("idle2", 1.0, []), ("win", 1.2, [])]
# A spawn hole plays "spawn" once per batch of zombies.
SPAWN_HOLE_ANIMATIONS = [("idle", 1.0, []), ("spawn", 0.8, [])]

# --------------------------------------------------------------- menu pieces
# The home view's play button plays its highlight "fx" once every few seconds.
PLAY_FX_ANIMATIONS = [("idle", 1.0, []), ("fx", 0.8, [])]


def animations(table):
    out = {}
    for name, seconds, events in table:
        anim = {"duration": seconds}
        if events:
            anim["events"] = [{"time": t, "name": n} for t, n in events]
        out[name] = anim
    return out


def character(name, shoot, skin_count):
    seconds, events = shoot
    anims = animations(CHARACTER_ANIMATIONS + [("shoot", seconds, events)])
    base = "Characters/%s/" % name
    skins = {"default": {"body": base + "B0/body", "head": base + "B0/head", "weapon": base + "B0/weapon"},
             "Default": {"body": base + "B0/body", "head": base + "B0/head", "weapon": ""}}
    for i in range(skin_count):
        skins["B%d" % i] = {slot: base + "B%d/%s" % (i, slot) for slot in CHARACTER_SLOTS}
    return {"slots": CHARACTER_SLOTS, "animations": anims, "skins": skins}


def corpse():
    skins = {"default": {"body": ""}}
    for _, prefix, _ in CHARACTERS:
        for i in range(CORPSE_SKINS):
            skins["skin/%s%d" % (prefix, i)] = {"body": "Characters/Dead/%s%d" % (prefix, i)}
    return {"slots": ["body"], "animations": animations(CORPSE_ANIMATIONS), "skins": skins}


def shield():
    return {"slots": ["bubble"], "animations": animations(SHIELD_ANIMATIONS),
            "skins": {"default": {"bubble": "Characters/Shield/bubble"}}}


def zombie(name, extra):
    table = [JUMP_ATTACK1 if a[0] == "attack1" and name == "JumpZombie" else a for a in ZOMBIE_ANIMATIONS]
    base = "Zombies/%s/" % name
    skins = {"default": {slot: base + "Z0/" + slot for slot in ZOMBIE_SLOTS}}
    for i in range(ZOMBIE_SKINS):
        skins["Z%d" % i] = {slot: base + "Z%d/%s" % (i, slot) for slot in ZOMBIE_SLOTS}
    return {"slots": ZOMBIE_SLOTS, "animations": animations(table + extra), "skins": skins}


def boss(number):
    base = "Bosses/Boss_%d/" % number
    return {"slots": BOSS_SLOTS, "animations": animations(BOSS_ANIMATIONS + BOSS_EXTRA.get(number, [])),
            "skins": {"default": {slot: base + slot for slot in BOSS_SLOTS}}}


def level_piece(name, table, slots):
    return {"slots": slots, "animations": animations(table),
            "skins": {"default": {slot: "Level/%s/%s" % (name, slot) for slot in slots}}}


def skin_counts(assets):
    with open(os.path.join(assets, "CharacterConfig.json"), encoding="utf-8") as f:
        roster = json.load(f)["charConfig"]
    return {entry["nameCharater"]: entry["skinCount"] for entry in roster}


def build(assets):
    counts = skin_counts(assets)
    files = {}
    for name, _, shoot in CHARACTERS:
        if name not in counts:
            sys.exit("CharacterConfig.json has no character '%s'" % name)
        files["Characters/" + name] = character(name, shoot, counts[name])
    files["Characters/Dead"] = corpse()
    files["Characters/Shield"] = shield()
    for name, extra in ZOMBIES:
        files["Zombies/" + name] = zombie(name, extra)
    for i in range(1, BOSS_COUNT + 1):
        files["Bosses/Boss_%d" % i] = boss(i)
    files["Level/Gate"] = level_piece("Gate", GATE_ANIMATIONS, ["frame", "door"])
    files["Level/SpawnHole"] = level_piece("SpawnHole", SPAWN_HOLE_ANIMATIONS, ["hole"])
    # Its picture is still to be drawn: the slot holds no attachment yet.
    files["UI/PlayButtonFx"] = {"slots": ["glow"], "animations": animations(PLAY_FX_ANIMATIONS),
                                "skins": {"default": {"glow": ""}}}
    return files


def render(content):
    return json.dumps(content, indent=2, ensure_ascii=False) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"), help="assets folder")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    files = [
        (os.path.join(args.assets, "Skeletons", name + ".json"), render(content))
        for name, content in sorted(build(args.assets).items())
    ]
    write_or_check(files, args.check, announce=True)

if __name__ == "__main__":
    main()
