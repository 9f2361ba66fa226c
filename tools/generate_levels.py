#!/usr/bin/env python3
"""Writes the hundred level files (assets/Levels/Level_<n>.json).

Every level is one row of LEVELS below: its kind, its map layout, how many
waves it has and which zombies they bring, its boss and the objects placed
in it. Edit the rows (or the layouts and mixes they name) and run

    python3 tools/generate_levels.py [--assets DIR] [--out DIR] [--check]

--assets is where the economy table (ZombieLevelData.json) and the stats
tables (ZombieStats/, BossStats/) are read; --out is where Levels/ is
written (default: the assets folder); --check writes nothing and exits with
1 when a committed file differs from what the rows give.

Difficulty follows the economy table: a level's zombies and boss have the
level of its economy row's `Level`, scaled by ZOMBIE_LEVEL_SCALE and capped
at the stats tables' rows; the zombies of a wave grow with the row's
WinMoney against the first row's, to the power COUNT_GROWTH.

Map geometry (the same for every layout, so a bot that walks at the nearest
zombie plays through): the map runs from (0, 0) to its size; the squad
starts at the bottom with room for its hero slots; the waves take bands
from the bottom to the top, each wave's spawn holes at the top of its band
and the next wave's trigger reaching down to them, so chasing one wave's
zombies walks into the next wave's trigger; the gate is at the top. The
first wave's trigger covers the start, so it begins as soon as play does.

The game checks every file when it builds the level (data/LevelDefinition.h);
build/tools/check_levels assets runs the same checks over all of them.

Standard library only.
"""

import argparse
import json
import os
import sys

from generated_files import write_or_check

LEVEL_COUNT = 100

# ------------------------------------------------------------------ layouts
# size: (width, height); walls: "open" (none), "sides" (a bar from each side
# wall between two bands), "pillars" (the bars and a block in the middle
# between two bands); extra: more walls as (x, y, width, height).
LAYOUTS = {
    "tiny": {"size": (16, 22), "walls": "open", "extra": []},
    "small": {"size": (18, 30), "walls": "sides", "extra": []},
    "hall": {"size": (20, 38), "walls": "sides", "extra": []},
    "long": {"size": (20, 50), "walls": "pillars", "extra": []},
    "wide": {"size": (26, 44), "walls": "pillars", "extra": []},
    "arena": {"size": (24, 34), "walls": "sides", "extra": [(4, 30, 2, 2), (20, 30, 2, 2)]},
    "bonus": {"size": (22, 26), "walls": "open", "extra": []},
}

# ------------------------------------------------------------ zombie mixes
# Shares of a wave's zombies by kind (ZombieType names); the first kind is
# also the home battlefield's idle zombie.
MIXES = {
    "normal": [("Normal", 1.0)],
    "speed": [("Normal", 0.7), ("SpeedZombie", 0.3)],
    "boom": [("Normal", 0.5), ("SpeedZombie", 0.3), ("BoomZombie", 0.2)],
    "tank": [("Normal", 0.4), ("SpeedZombie", 0.2), ("TankZombie", 0.2), ("JumpZombie", 0.2)],
    "dogs": [("DogZombie", 0.4), ("Normal", 0.3), ("SpeedZombie", 0.3)],
    "acid": [("Normal", 0.3), ("AxitZombie", 0.3), ("BoomZombie", 0.2), ("TankZombie", 0.2)],
    "all": [("Normal", 0.25), ("SpeedZombie", 0.15), ("TankZombie", 0.15), ("JumpZombie", 0.15),
            ("AxitZombie", 0.1), ("DogZombie", 0.1), ("CoinZombie", 0.05), ("ItemZombie", 0.05)],
    "coins": [("CoinZombie", 0.5), ("Normal", 0.5)],
}

# --------------------------------------------------------------- the levels
# objects: placed objects as "Kind" or "Kind:variant", "*n" for n of them
# (Mission variants: Rescue, Electronic, NormalFixer; Turret: Normal, Slow,
# Flame; AdChest: Item, Skin; Pickup: an in-level item name).
LEVELS = [
    # n, kind, layout, waves, mix, boss, objects
    (1, "Normal", "tiny", 1, "normal", None, ""),
    (2, "Normal", "small", 1, "normal", None, "WoodBox"),
    (3, "Normal", "small", 2, "normal", None, "Chest"),
    (4, "Normal", "small", 2, "normal", None, "WoodBox*2"),
    (5, "Boss", "arena", 1, "normal", "Boss_1", ""),
    (6, "Normal", "small", 2, "speed", None, "DynamiteBox"),
    (7, "Normal", "hall", 2, "speed", None, "AdChest:Item"),
    (8, "Bonus", "bonus", 1, "coins", None, ""),
    (9, "Normal", "hall", 2, "speed", None, "Turret:Normal"),
    (10, "Boss", "arena", 1, "speed", "Boss_2", "WoodBox"),
    (11, "Normal", "hall", 2, "speed", None, "Chest,WoodBox"),
    (12, "Normal", "hall", 2, "boom", None, "DynamiteBox*2"),
    (13, "Dark", "hall", 2, "speed", None, "Mission:Electronic"),
    (14, "Normal", "hall", 3, "boom", None, "Pickup:Heal"),
    (15, "Boss", "arena", 1, "boom", "Boss_3", "Turret:Slow"),
    (16, "Normal", "hall", 3, "boom", None, "WoodBox*2"),
    (17, "Mission", "hall", 2, "boom", None, "Mission:NormalFixer"),
    (18, "Normal", "long", 3, "boom", None, "Bomb,BombTarget"),
    (19, "Normal", "long", 3, "boom", None, "AdChest:Skin"),
    (20, "Boss", "arena", 1, "boom", "Boss_4", "DynamiteBox"),
    (21, "Normal", "long", 3, "tank", None, "Chest"),
    (22, "Normal", "long", 3, "tank", None, "Turret:Flame"),
    (23, "Normal", "long", 3, "dogs", None, "WoodBox*2"),
    (24, "Bonus", "bonus", 1, "coins", None, ""),
    (25, "Boss", "arena", 1, "tank", "Boss_5", "WoodBox"),
    (26, "Normal", "long", 3, "tank", None, "DynamiteBox*2"),
    (27, "Rescue", "long", 3, "tank", None, "Mission:Rescue"),
    (28, "Normal", "wide", 3, "dogs", None, "Chest,Pickup:Shield"),
    (29, "Normal", "wide", 3, "tank", None, "Turret:Normal"),
    (30, "Boss", "arena", 1, "dogs", "Boss_6", "AdChest:Item"),
    (31, "Normal", "wide", 3, "acid", None, "WoodBox*2"),
    (32, "Normal", "wide", 3, "tank", None, "Bomb,BombTarget"),
    (33, "Dark", "wide", 3, "tank", None, "Mission:Electronic"),
    (34, "Normal", "wide", 3, "acid", None, "DynamiteBox"),
    (35, "Boss", "arena", 1, "acid", "Boss_7", "Turret:Slow"),
    (36, "Normal", "long", 3, "dogs", None, "Chest"),
    (37, "Mission", "wide", 3, "acid", None, "Mission:NormalFixer"),
    (38, "Normal", "long", 4, "tank", None, "WoodBox*2"),
    (39, "Normal", "wide", 4, "acid", None, "AdChest:Skin"),
    (40, "Boss", "arena", 1, "tank", "Boss_8", "WoodBox"),
    (41, "Normal", "long", 4, "dogs", None, "Pickup:RocketRain"),
    (42, "Normal", "wide", 4, "acid", None, "Turret:Flame"),
    (43, "Normal", "long", 4, "tank", None, "DynamiteBox*2"),
    (44, "Bonus", "bonus", 1, "coins", None, ""),
    (45, "Boss", "arena", 1, "dogs", "Boss_9", "Chest"),
    (46, "Normal", "wide", 4, "all", None, "WoodBox*2"),
    (47, "Rescue", "long", 4, "acid", None, "Mission:Rescue"),
    (48, "Normal", "wide", 4, "all", None, "Bomb,BombTarget"),
    (49, "Normal", "long", 4, "tank", None, "Turret:Normal"),
    (50, "Boss", "arena", 1, "all", "Boss_10", "AdChest:Item"),
    (51, "Normal", "wide", 4, "all", None, "Chest"),
    (52, "Normal", "long", 4, "acid", None, "DynamiteBox*2"),
    (53, "Dark", "wide", 4, "all", None, "Mission:Electronic"),
    (54, "Normal", "long", 4, "dogs", None, "WoodBox*2"),
    (55, "Boss", "arena", 1, "acid", "Boss_11", "Turret:Slow"),
    (56, "Normal", "wide", 4, "all", None, "Pickup:Heal"),
    (57, "Mission", "long", 4, "all", None, "Mission:NormalFixer"),
    (58, "Normal", "wide", 4, "tank", None, "Chest,WoodBox"),
    (59, "Normal", "long", 4, "all", None, "AdChest:Skin"),
    (60, "Boss", "arena", 1, "all", "Boss_12", "WoodBox"),
    (61, "Normal", "wide", 4, "acid", None, "Turret:Flame"),
    (62, "Normal", "long", 4, "all", None, "DynamiteBox*2"),
    (63, "Normal", "wide", 4, "dogs", None, "Bomb,BombTarget"),
    (64, "Bonus", "bonus", 1, "coins", None, ""),
    (65, "Boss", "arena", 1, "tank", "Boss_1", "Chest"),
    (66, "Normal", "wide", 4, "all", None, "WoodBox*2"),
    (67, "Rescue", "long", 4, "all", None, "Mission:Rescue"),
    (68, "Normal", "wide", 4, "acid", None, "Pickup:Shield"),
    (69, "Normal", "long", 4, "all", None, "Turret:Normal"),
    (70, "Boss", "arena", 1, "dogs", "Boss_2", "AdChest:Item"),
    (71, "Normal", "wide", 4, "all", None, "DynamiteBox"),
    (72, "Normal", "long", 4, "tank", None, "Chest"),
    (73, "Dark", "wide", 4, "all", None, "Mission:Electronic"),
    (74, "Normal", "long", 4, "acid", None, "WoodBox*2"),
    (75, "Boss", "arena", 1, "all", "Boss_3", "Turret:Slow"),
    (76, "Normal", "wide", 4, "all", None, "Bomb,BombTarget"),
    (77, "Mission", "long", 4, "all", None, "Mission:NormalFixer"),
    (78, "Normal", "wide", 4, "dogs", None, "AdChest:Skin"),
    (79, "Normal", "long", 4, "all", None, "Pickup:RocketRain"),
    (80, "Boss", "arena", 1, "acid", "Boss_4", "WoodBox"),
    (81, "Normal", "wide", 4, "all", None, "Turret:Flame"),
    (82, "Normal", "long", 4, "tank", None, "DynamiteBox*2"),
    (83, "Normal", "wide", 4, "all", None, "Chest,WoodBox"),
    (84, "Bonus", "bonus", 1, "coins", None, ""),
    (85, "Boss", "arena", 1, "all", "Boss_5", "Chest"),
    (86, "Normal", "long", 4, "acid", None, "WoodBox*2"),
    (87, "Rescue", "wide", 4, "all", None, "Mission:Rescue"),
    (88, "Normal", "long", 4, "all", None, "Bomb,BombTarget"),
    (89, "Normal", "wide", 4, "dogs", None, "Turret:Normal"),
    (90, "Boss", "arena", 1, "tank", "Boss_6", "AdChest:Item"),
    (91, "Normal", "long", 4, "all", None, "Pickup:Heal"),
    (92, "Normal", "wide", 4, "acid", None, "DynamiteBox*2"),
    (93, "Dark", "long", 4, "all", None, "Mission:Electronic"),
    (94, "Normal", "wide", 4, "all", None, "WoodBox*2"),
    (95, "Boss", "arena", 1, "dogs", "Boss_7", "Turret:Slow"),
    (96, "Normal", "long", 4, "all", None, "Chest"),
    (97, "Mission", "wide", 4, "all", None, "Mission:NormalFixer"),
    (98, "Normal", "long", 4, "all", None, "AdChest:Skin"),
    (99, "Normal", "wide", 4, "all", None, "Turret:Flame"),
    (100, "Boss", "arena", 2, "all", "Boss_8", "Chest,WoodBox"),
]

# ---------------------------------------------------------------- the curve
ZOMBIE_LEVEL_SCALE = 0.9   # zombie level = economy level x this (at least 1)
FIRST_LEVEL_ZOMBIES = 5    # zombies of a wave of the first level
COUNT_GROWTH = 0.45        # a wave's zombies grow as (WinMoney / first WinMoney) ** this
BOSS_LEVEL_ZOMBIES = 0.6   # a boss level's waves bring this share
BONUS_LEVEL_ZOMBIES = 1.5  # a bonus level's coin zombies: this share, for the clock
MAX_ALIVE = 20

# Director timings by kind that differ from the defaults.
BONUS_SECONDS = 30

# Margins of the map geometry (world units).
START_Y = 4.0       # the start point's height; its hero slots reach 2.85 below
START_TOP = 8.0     # the start zone ends here; bands begin
GATE_MARGIN = 2.5   # the gate stands this far below the top
BANDS_TOP = 5.0     # bands end this far below the top


def economy(assets):
    with open(os.path.join(assets, "ZombieLevelData.json"), encoding="utf-8") as f:
        rows = json.load(f)["levelDataInfo"]
    if len(rows) < 1:
        sys.exit("ZombieLevelData.json has no rows")
    return rows


def table_rows(assets, folder):
    counts = []
    for name in sorted(os.listdir(os.path.join(assets, folder))):
        if name.endswith(".json"):
            with open(os.path.join(assets, folder, name), encoding="utf-8") as f:
                counts.append(len(json.load(f)["characterStatsInfos"]))
    if not counts:
        sys.exit("no stats tables in " + folder)
    return min(counts)


def num(v):
    """Numbers as written: whole numbers without a point, others to 2 places."""
    r = round(float(v), 2)
    return int(r) if r == int(r) else r


def pt(x, y):
    return [num(x), num(y)]


def rect(x, y, w, h):
    return {"at": pt(x, y), "size": pt(w, h)}


class Geometry:
    """Where the pieces of a layout go for a number of waves."""

    def __init__(self, layout, waves):
        self.w, self.h = layout["size"]
        self.waves = waves
        self.lo = START_TOP
        self.hi = self.h - BANDS_TOP
        self.band = (self.hi - self.lo) / waves

    def band_bottom(self, i):
        return self.lo + i * self.band

    def band_mid(self, i):
        return self.lo + (i + 0.5) * self.band

    def spawn_y(self, i):
        return self.lo + (i + 0.75) * self.band

    def start(self):
        return pt(self.w / 2 + 1.25, START_Y)  # the slots reach 5 left, 2.5 right

    def gate(self):
        return pt(self.w / 2, self.h - GATE_MARGIN)

    def trigger(self, i):
        if i == 0:  # the start zone and the first band's lower half
            top = self.band_mid(0)
            return rect(self.w / 2, top / 2, self.w, top)
        bottom = self.spawn_y(i - 1) - 1.5
        top = self.band_mid(i)
        return rect(self.w / 2, (bottom + top) / 2, self.w, top - bottom)

    def spawns(self, i):
        y = self.spawn_y(i)
        return [pt(self.w * 0.3, y), pt(self.w * 0.7, y)]

    def walls(self, style, extra):
        out = []
        if style in ("sides", "pillars"):
            for i in range(1, self.waves + 1):
                y = self.band_bottom(i) if i < self.waves else None
                if y is None:
                    continue
                out.append(rect(self.w * 0.1, y, self.w * 0.2, 1))
                out.append(rect(self.w * 0.9, y, self.w * 0.2, 1))
                if style == "pillars":
                    out.append(rect(self.w / 2, y, self.w * 0.16, 1))
        for x, y, w, h in extra:
            out.append(rect(x, y, w, h))
        return out

    def object_spots(self):
        """Spots for placed objects: the sides of each band, bottom up."""
        spots = []
        for i in range(self.waves):
            y = self.band_mid(i) - 0.5
            spots.append(pt(self.w * 0.15, y))
            spots.append(pt(self.w * 0.85, y))
        return spots


def zombie_level(row, rows):
    return max(1, min(rows, int(round(row["Level"] * ZOMBIE_LEVEL_SCALE))))


def split(total, mix):
    """Whole counts per kind of the mix, at least one each, summing to total."""
    counts = [max(1, int(total * share)) for _, share in mix]
    i = 0
    while sum(counts) < total:
        counts[i % len(counts)] += 1
        i += 1
    return counts


def entries(total, mix, level):
    return [{"zombieType": kind, "levelZombie": level, "countZombieSpawn": count}
            for (kind, _), count in zip(mix, split(total, mix))]


def batch(n):
    if n <= 3:
        return pt(2, 3)
    if n <= 30:
        return pt(3, 5)
    return pt(4, 6)


# What a mission object is: the object to repair, taken in turn by level
# from the ones of its kind, and the captive of a rescue, in roster order
# (the later levels free the heroes unlocked later).
ELECTRONIC_OBJECTS = ["ElectricalPanelSecurityRoom", "CameraSecurityRoom", "SecuritySystemSecurityRoom"]
FIXER_OBJECTS = ["GlassBathRoom", "TowelBathRoom", "BucketBathRoom", "EggsKitchenRoom", "GarbageCanKitchenRoom",
                 "FridgeKitchenRoom", "TestTubeLabRoom", "TestTube1LabRoom", "BookLabRoom", "LaptopLabRoom",
                 "TreeMedRoom", "LampMedRoom", "AirConditionerMedRoom", "MedicalBoxMedRoom"]
RESCUE_CHARACTERS = ["Shotgun", "Archer", "Ak47", "Shuriken"]


def mission_detail(variant, n):
    if variant == "Electronic":
        return {"mission": ELECTRONIC_OBJECTS[(n // 20) % len(ELECTRONIC_OBJECTS)]}
    if variant == "NormalFixer":
        return {"mission": FIXER_OBJECTS[(n // 20) % len(FIXER_OBJECTS)]}
    if variant == "Rescue":
        return {"character": RESCUE_CHARACTERS[(n // 20) % len(RESCUE_CHARACTERS)]}
    return {}


def placed(objects, spots, n):
    out = []
    for item in [s for s in objects.split(",") if s]:
        name, _, times = item.partition("*")
        kind, _, variant = name.partition(":")
        for _ in range(int(times) if times else 1):
            if len(out) >= len(spots):
                sys.exit("level %d: more objects than spots" % n)
            obj = {"kind": kind, "at": spots[len(out)]}
            if variant:
                obj["variant"] = variant
            if kind == "Mission":
                obj.update(mission_detail(variant, n))
            out.append(obj)
    return out


def level_file(row, econ, first_win, zombie_rows, boss_rows):
    n, kind, layout_name, waves, mix_name, boss, objects = row
    layout = LAYOUTS[layout_name]
    mix = MIXES[mix_name]
    g = Geometry(layout, waves)
    eco = econ[min(n, len(econ)) - 1]
    zl = zombie_level(eco, zombie_rows)
    wave_size = FIRST_LEVEL_ZOMBIES * (eco["WinMoney"] / first_win) ** COUNT_GROWTH
    if kind == "Boss":
        wave_size *= BOSS_LEVEL_ZOMBIES
    if kind == "Bonus":
        wave_size *= BONUS_LEVEL_ZOMBIES
    per_wave = max(len(mix), int(round(wave_size)))

    wave_list = []
    for i in range(waves):
        wave_list.append({
            "batch": batch(n),
            "countdown": num(1.5 if n <= 3 else 1),
            "entries": entries(per_wave, mix, zl),
            "spawnPoints": g.spawns(i),
            "trigger": g.trigger(i),
        })
    room = {"maxZombieOnMapAtTime": MAX_ALIVE, "waves": wave_list}
    if boss:
        room["bosses"] = [{"bossType": boss, "levelBoss": max(1, min(boss_rows, eco["Level"]))}]

    w, h = layout["size"]
    mids = [g.band_mid(i) for i in range(waves)]
    out = {
        "levelType": kind,
        "size": pt(w, h),
        "camera": {"left": 0, "right": num(w), "bottom": 0, "top": num(h)},
        "canSpawnSkin": kind == "Boss",
        "rooms": [room],
        "walls": g.walls(layout["walls"], layout["extra"]),
        "decor": [{"sprite": "Sprites/Decor/Crack", "at": pt(w * 0.2, 2)},
                  {"sprite": "Sprites/Decor/Blood", "at": pt(w * 0.8, mids[-1] + 1)}],
        "startPoints": [g.start()],
        "smallCoinPoints": [pt(w / 2, y) for y in mids],
        "bigCoinPoints": [pt(w * 0.15, mids[0] + 1), pt(w * 0.85, mids[-1] + 1)],
        "homeIdleZombies": [{"zombieType": mix[0][0], "levelZombie": zl, "countZombieSpawn": 1}],
        "objects": placed(objects, g.object_spots(), n),
    }
    if kind == "Bonus":
        out["maxTimePlayLevelBonus"] = BONUS_SECONDS
    else:
        out["gate"] = g.gate()
        out["teamatePoints"] = [pt(w * 0.25, mids[0]), pt(w * 0.75, mids[-1])]
        out["airDropPoints"] = [pt(w / 2, mids[0] + 1.5)]
    return out


def build(assets):
    if [r[0] for r in LEVELS] != list(range(1, LEVEL_COUNT + 1)):
        sys.exit("LEVELS must list the levels 1 to %d in order" % LEVEL_COUNT)
    econ = economy(assets)
    zombie_rows = table_rows(assets, "ZombieStats")
    boss_rows = table_rows(assets, "BossStats")
    first_win = econ[0]["WinMoney"]
    return {"Level_%d" % r[0]: level_file(r, econ, first_win, zombie_rows, boss_rows) for r in LEVELS}


# ------------------------------------------------------------------- format
INLINE_WIDTH = 100


def render_value(v, indent):
    """JSON with sorted keys; lists of numbers and small records on one line."""
    one = json.dumps(v, sort_keys=True, separators=(", ", ": "))
    if not isinstance(v, (dict, list)) or len(one) + indent <= INLINE_WIDTH and _flat(v):
        return one
    pad = " " * (indent + 2)
    if isinstance(v, list):
        if not v:
            return "[]"
        items = [pad + render_value(x, indent + 2) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + render_value(v[k], indent + 2) for k in sorted(v)]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def _flat(v):
    """Scalars, lists of scalars and records of those (a point, a rectangle, an entry)."""
    if isinstance(v, list):
        return all(not isinstance(x, (dict, list)) for x in v) or all(
            isinstance(x, list) and _flat(x) for x in v)
    if isinstance(v, dict):
        return all(not isinstance(x, dict) and (not isinstance(x, list) or _flat(x)) for x in v.values())
    return True


def render(content):
    return render_value(content, 0) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"), help="where the tables are read")
    parser.add_argument("--out", default=None, help="where Levels/ is written (default: the assets folder)")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()
    out = os.path.join(args.out or args.assets, "Levels")
    files = [(os.path.join(out, name + ".json"), render(content)) for name, content in sorted(build(args.assets).items())]
    write_or_check(files, args.check)
    if not args.check:
        print("wrote %d levels to %s" % (len(LEVELS), os.path.relpath(out)))


if __name__ == "__main__":
    main()
