#!/usr/bin/env python3
"""Writes the game's configuration assets (JSON under assets/).

Every designer value of the roster, the stats tables, the boss and zombie
rosters, the level economy table, the item catalogue, the in-level item records, the physics layers and
the remote configuration's defaults lives in this file:
edit the tables below and run

    python3 tools/generate_config_assets.py [--assets DIR]

The generated files are committed; the game only reads them. The tests load
every file and run the same checks as the game, so a bad edit fails CI.

The character tables hold one row per level (1 to CHARACTER_LEVELS). Health
and damage of row L are the game's growth rule applied to row 1 - the first
row's value times its coefficient to the power L - 1, computed in 32-bit
floats and truncated, exactly as the game computes the stats it shows and
fights with - so the revive restore (which reads the row of the character's
level) and the set-up stats agree. Every other field is row 1's.

Standard library only.
"""

import argparse
import json
import math
import os
import struct

TOTAL_LEVEL = 100
CHARACTER_LEVELS = 100
ZOMBIE_LEVELS = 100

# ---------------------------------------------------------------- characters
# The roster order of the game is 0, 7, 3, 1, 8, 2, 6, 5, 4, 9; unlock levels
# grow along it. `unlock` is the level index (GameData.LevelUnlocked) from
# which the character becomes available; None = available from the start.
#
# stats: maxHealth, damage, moveSpeed, shootSpeed, percentCriticalDamage,
#        attackRange, baseUpgradeCost, upgradeCostCoefficient,
#        upgradeHealthCoefficient, upgradeDamageCoefficient,
#        baseDiamondUpgradeCost
CHARACTERS = [
    # id, name, free, unlock, stats, skin names, ad skins
    (0, "Pistol", True, None,
     (120, 10, 5.0, 1.0, 5.0, 7.0, 100, 1.08, 1.07, 1.08, 5),
     ["Rookie", "Desert Ranger", "Night Ops", "Arctic", "Golden Gun"], [2]),
    (1, "Ak47", False, 9,
     (140, 9, 5.0, 1.4, 5.0, 8.0, 260, 1.085, 1.07, 1.08, 8),
     ["Recruit", "Jungle", "Urban", "Spetsnaz", "Crimson"], [1]),
    (2, "TwoPistol", False, 20,
     (125, 9, 5.2, 1.5, 6.0, 7.0, 420, 1.09, 1.065, 1.08, 10),
     ["Outlaw", "Sheriff", "Bandit", "Neon"], [2]),
    (3, "Archer", False, 5,
     (110, 16, 5.2, 0.9, 10.0, 9.0, 200, 1.08, 1.065, 1.08, 7),
     ["Hunter", "Forest", "Shadow", "Frost", "Phoenix"], [1]),
    (4, "Bazoka", False, 50,
     (160, 30, 4.5, 0.6, 5.0, 9.5, 800, 1.095, 1.07, 1.075, 13),
     ["Demolition", "Camo", "Heavy Metal", "Inferno"], []),
    (5, "Gatling", False, 38,
     (180, 7, 4.4, 1.8, 4.0, 8.0, 650, 1.095, 1.07, 1.075, 12),
     ["Gunner", "Steel", "Warlord", "Chrome", "Titan"], [3]),
    (6, "Flamethrower", False, 28,
     (170, 5, 4.6, 1.0, 0.0, 4.5, 520, 1.09, 1.07, 1.08, 11),
     ["Firestarter", "Hazmat", "Blaze", "Magma"], [1]),
    (7, "Shotgun", True, 2,
     (150, 8, 4.8, 0.8, 5.0, 5.0, 150, 1.08, 1.07, 1.08, 6),
     ["Farmer", "Riot", "Swamp", "Punk", "Vigilante"], [1]),
    (8, "Shuriken", False, 14,
     (115, 12, 5.5, 1.2, 8.0, 7.5, 330, 1.085, 1.065, 1.08, 9),
     ["Genin", "Crimson Ninja", "Ghost", "Sakura", "Dragon", "Onyx"], [2, 4]),
    (9, "Witch", False, 65,
     (130, 20, 5.0, 1.0, 10.0, 8.5, 1000, 1.1, 1.065, 1.08, 14),
     ["Apprentice", "Swamp Hag", "Moon", "Frost Queen", "Void"], [2]),
]

# -------------------------------------------------------------------- zombies
# id = ZombieType value. Level-1 row: maxHealth, damage, attackSpeed,
# moveSpeed, attackRange, jumpRange, rangeTargetAxit, score, coinPercentage.
ZOMBIES = [
    (0, "Normal", (20, 10, 1.0, 2.0, 1.0, 4.0, 9.0, 10, 30.0)),
    (2, "SpeedZombie", (16, 8, 1.2, 3.5, 1.0, 4.0, 9.0, 12, 30.0)),
    (3, "BoomZombie", (24, 25, 1.0, 2.2, 1.2, 4.0, 9.0, 15, 35.0)),
    (4, "TankZombie", (80, 18, 0.8, 1.4, 1.3, 4.0, 9.0, 25, 50.0)),
    (5, "JumpZombie", (22, 12, 1.0, 2.4, 1.0, 4.5, 9.0, 15, 35.0)),
    (6, "DogZombie", (14, 7, 1.4, 4.0, 0.9, 4.0, 9.0, 10, 25.0)),
    (7, "CoinZombie", (30, 5, 1.0, 3.0, 1.0, 4.0, 9.0, 20, 100.0)),
    (8, "ItemZombie", (30, 8, 1.0, 2.0, 1.0, 4.0, 9.0, 20, 60.0)),
    (9, "AxitZombie", (22, 10, 0.9, 1.8, 1.0, 4.0, 9.0, 18, 40.0)),
]
ZOMBIE_HEALTH_GROWTH = 1.055  # per level
ZOMBIE_DAMAGE_GROWTH = 1.045  # per level
ZOMBIE_SCORE_STEP = 5         # +1 score every this many levels

# --------------------------------------------------------------------- bosses
BOSS_COUNT = 12
BOSS_BASE_HEALTH = 600
BOSS_HEALTH_STEP = 0.35       # boss n has 1 + 0.35 (n - 1) times the base health
BOSS_BASE_DAMAGE = 30
BOSS_DAMAGE_STEP = 5
BOSS_BASE_SCORE = 500
BOSS_SCORE_STEP = 100
BOSS_NAMES = ["Butcher", "Toxic Giant", "Iron Maw", "Grave Digger", "Swamp King", "Crusher",
              "Plague Doctor", "Bone Colossus", "Inferno Brute", "Frost Titan", "Hive Queen", "Overlord"]

# --------------------------------------------------------------- level table
WIN_MONEY_BASE = 100
WIN_MONEY_GROWTH = 1.035      # per level
COIN_BASE = 10
COIN_GROWTH = 1.03            # per level
BOSS_LEVEL_EVERY = 10         # these levels pay twice the coins and 5 diamonds
DIAMOND_LEVEL_EVERY = 5       # these levels pay 3 diamonds

# ------------------------------------------------------------- item catalogue
ITEMS = [
    (1, "Coin", "Coins", "Coins to upgrade heroes and buy skins."),
    (2, "Diamond", "Diamonds", "Diamonds to buy heroes, skins and upgrades."),
    (3, "Heal", "Health Pack", "Heals every hero of the squad."),
    (4, "Shockware", "Shockwave", "A blast that damages and pushes back the zombies around the squad."),
    (5, "BlackHole", "Black Hole", "A vortex that pulls the zombies in."),
    (6, "FreezeArea", "Freeze", "Freezes the zombies in an area."),
    (7, "Shield", "Shield", "Shields every hero for 3 seconds."),
    (8, "RocketRain", "Rocket Rain", "Rockets rain down on the zombies."),
    (9, "BigPowerUp", "Big Power Up", "More damage for every hero until the level ends."),
    (10, "BigHpUp", "Big HP Up", "More health for every hero until the level ends."),
    (11, "ExtraIncome", "Extra Income", "More coins at the end of the level."),
    (12, "BigSpeedUp", "Big Speed Up", "Faster heroes until the level ends."),
    (13, "PowerUpTime", "Power Up Time", "Power-ups last longer."),
    (14, "SpeedUpTime", "Speed Up Time", "Speed-ups last longer."),
]


# ------------------------------------------------------- in-level item records
# One record per item the item buttons and shops show: kind (ItemIngameType
# value), sprite name, display name, seconds a button stays locked after a use.
ITEMS_INGAME = [
    (9, "Shield", "Shield", 10.0),
    (3, "RocketRain", "Rocket Rain", 10.0),
    (2, "Shockware", "Shockwave", 8.0),
    (1, "Heal", "Health Pack", 8.0),
    (7, "BlackHole", "Black Hole", 10.0),
    (8, "FreezeArea", "Freeze", 10.0),
]

# ------------------------------------------------------------ physics layers
# Layer numbers are fixed: templates and saved scenes store them, and walls
# must sit on 6 (projectiles treat any untagged collider there as a wall).
# "Character" holds what the squad aims at (zombies, bosses, boxes),
# "CharacterMain" the one body collider of each squad member, "Item" the
# pickups and mission objects, "Bullet" projectiles and damage triggers.
# Unlisted layers are unnamed and meet everything.
PHYSICS_LAYERS = {
    0: "Default",
    6: "Wall",
    7: "CharacterMain",
    8: "Character",
    9: "Bullet",
    10: "Item",
}
# Pairs that never meet, neither as solids nor as triggers. Projectiles test
# what they hit by tag, never each other, so a spray of shots makes no
# contacts among itself.
PHYSICS_IGNORE = [
    ("Bullet", "Bullet"),
]


# ------------------------------------------------------------ store products
# Store products: the offer kind, its store product id and the price the
# store shows (and charges) for it. The ids are the store listing's, not
# secrets.
IAP_PRODUCTS = [
    ("buyRemoveAds", "com.brelvo.squad.remove_ads", "$2.99"),
    ("buyCoin", "com.brelvo.squad.coin_pack", "$0.99"),
    ("buyDiamond", "com.brelvo.squad.diamond_pack", "$0.99"),
    ("buySub", "com.brelvo.squad.vip_member", "$4.99"),
    ("buyRemoveAdsPack", "com.brelvo.squad.remove_ads_pack", "$3.99"),
    ("buyItemPack", "com.brelvo.squad.item_pack", "$0.99"),
    ("buyStarterPack", "com.brelvo.squad.starter_pack", "$1.99"),
    ("buyBagOfDiamondPack", "com.brelvo.squad.bag_of_diamond", "$1.99"),
    ("buyPileOfDiamondPack", "com.brelvo.squad.pile_of_diamond", "$4.99"),
    ("buyBoxOfDiamondPack", "com.brelvo.squad.box_of_diamond", "$9.99"),
    ("buyFineBoxOfDiamondPack", "com.brelvo.squad.fine_box_of_diamond", "$19.99"),
    ("buyEpicBoxOfDiamondPack", "com.brelvo.squad.epic_box_of_diamond", "$39.99"),
    ("buyRamboRecruit", "com.brelvo.squad.rambo_recruit", "$4.99"),
    ("buyWeaponSupport", "com.brelvo.squad.weapon_support", "$2.99"),
    ("buyBillionarePack", "com.brelvo.squad.billionare_pack", "$49.99"),
]

# ------------------------------------------------------------ remote defaults
# The records the remote configuration starts from, by remote key, until the
# fetch brings the hosted values (and whenever a hosted value is unusable).
# The reminders: one is drawn from the first day entry at each start, for
# that many days ahead between 10:00 and 11:59, repeating every timeSpan
# hours (-1: once). Blank icon names use the service's default icons.
MOBILE_NOTIFICATIONS = {"notificationDays": [
    {"day": 1, "NotificationContents": [
        {"eTypeNotification": 0, "title": "Your squad is waiting",
         "text": "The zombies are back. Jump in and clear the next level!",
         "largeIcon": "", "smallIcon": "", "timeSpan": 24},
        {"eTypeNotification": 0, "title": "Free spin ready",
         "text": "Spin the wheel for coins, diamonds and items.",
         "largeIcon": "", "smallIcon": "", "timeSpan": 24},
        {"eTypeNotification": 0, "title": "New heroes to recruit",
         "text": "Upgrade your gunslingers and take on the next boss.",
         "largeIcon": "", "smallIcon": "", "timeSpan": 24},
    ]},
]}

REMOTE_DEFAULTS = {
    "GameConfig": {
        "ShowInterSpl": True,
        "NoInternetBlock": False,
        "CoinGetInReward": 100,
        "DiamondGetInReward": 5,
        "CoinCollect": 10,
        "UseMinimap": False,
        "ValueXCoinShopFollowUpgrade": 3,
        "DiamondWin": 2,
        "FreeFirstSkin": True,
        "useAdverty": True,
    },
    # The classic lucky wheel: eight pieces of its own kinds (0 coins, 1 heal,
    # 2 shockwave, 3 rocket rain); a free spin every 6 hours.
    "SpinConfig": {
        "TimeResetSpin": 6,
        "ListValueSpin": [100, 1, 1, 1, 300, 2, 2, 500],
        "ListTypeSpin": [0, 1, 2, 3, 0, 1, 3, 0],
        "ListPercentageSpin": [25.0, 15.0, 15.0, 10.0, 15.0, 8.0, 7.0, 5.0],
        "CoinOnUnlockedSkin": 0,
    },
    "UpgadeCharacterConfig": dict(
        ("ListPriceDiamonUpgradeChar%d" % (i + 1), [10 + 5 * i + 10 * level for level in range(5)])
        for i in range(10)),
    "BuyCharacterConfig": dict(
        [("ListPriceCoinSkinChar%d" % (i + 1), prices) for i, prices in enumerate([
            [0, 1000, 2000, 3000, 4000],
            [0, 1500, 2500, 3500, 4500],
            [0, 2000, 3000, 4000],
            [0, 2500, 3500, 4500, 5500],
            [0, 3000, 4000, 5000],
            [0, 3500, 4500, 5500, 6500],
            [0, 4000, 5000, 6000],
            [0, 4500, 5500, 6500, 7500],
            [0, 5000, 6000, 7000, 8000, 9000],
            [0, 5500, 6500, 7500, 8500],
        ])] +
        [("ListPriceDiamonSkinChar%d" % (i + 1), prices) for i, prices in enumerate([
            [0, 20, 40, 60, 80],
            [0, 25, 45, 65, 85],
            [0, 30, 50, 70],
            [0, 35, 55, 75, 95],
            [0, 40, 60, 80],
            [0, 45, 65, 85, 105],
            [0, 50, 70, 90],
            [0, 55, 75, 95, 115],
            [0, 60, 80, 100, 120, 140],
            [0, 65, 85, 105, 125],
        ])] +
        [("ListPriceDiamondCharacter", [0, 60, 80, 100, 120, 150, 180, 220, 260, 300])]),
    "IAPConfig": {
        "AmountCoinSub": 500,
        "AmountCoinPackRemoveAds": 2000,
        "AmountCoinPack1": 5000,
        "AmountCoinFree": 200,
        "AmountDiamonSub": 20,
        "AmountDiamonPackRemoveAds": 50,
        "AmountDiamonPack1": 100,
        "AmountDiamonFree": 5,
        "AmountCoinPackStarter": 3000,
        "AmountDiamonPackStarter": 60,
        "AmountItemInGameEvent": 3,
        "TimeResetEvent": 24,
        "AmountCoinRamboPack": 8000,
        "AmountDiamondRamboPack": 150,
        "AmountDiamondBillionarePack": 2500,
        "AmountBagOfDiamond": 120,
        "AmountPileOfDiamond": 300,
        "AmountBoxOfDiamond": 650,
        "AmountFineBoxOfDiamond": 1400,
        "AmountEpicBoxOfDiamond": 3000,
        "priceBoxOfGold": 50,
        "priceBigBoxOfGold": 120,
        "priceLargeBoxOfGold": 250,
    },
    "PowerIngame": {"canPower": True, "countTimePower": 10.0, "countTimeNormal": 20.0, "powerValue": 1.5},
    "ShopItemIngame": {"HealthPackDiamond": 5, "RocketDiamond": 8, "ShieldDiamond": 6, "ShockwareDiamond": 7},
    # The joystick a player has before picking one in the settings: floating.
    "SettingConfig": {"FixedJoystick": False},
    # The prize wheel of the spin popup: eight pieces (kinds are reward
    # kinds: 1 coins, 2 diamonds, 3 heal, 4 shockwave, 7 shield, 8 rocket
    # rain); a free spin every 4 hours.
    "SpinConfig2": {
        "TimeResetSpin": 4,
        "ListValueSpin": [200, 5, 1, 1, 500, 10, 1, 1],
        "ListTypeSpin": [1, 2, 3, 4, 1, 2, 7, 8],
        "ListPercentageSpin": [25.0, 10.0, 15.0, 10.0, 10.0, 5.0, 15.0, 10.0],
        "CoinOnUnlockedSkin": 0,
    },
    "IAPShopConfig": {
        "BagOfGoldPack": 1000,
        "BoxOfGoldPack": 3000,
        "BigBoxOfGoldPack": 8000,
        "LargeBoxOfGoldPack": 18000,
        "HandfulOfDiamond": 50,
        "BagOfDiamond": 120,
        "PileOfDiamond": 300,
        "BoxOfDiamond": 650,
        "FineBoxOfDiamond": 1400,
        "EpicOfDiamond": 3000,
        "GunslingerRecruitGold": 5000,
        "GunslingerRecruitDiamond": 100,
        "VipMemberGold": 500,
        "VipMemberDiamond": 20,
        "PriceBoxOfGoldPack": 50,
        "PriceBigBoxOfGoldPack": 120,
        "PriceLargeBoxOfGoldPack": 250,
    },
    "LotteryConfig": {
        "MaxCountAdsRewardSkin": 3,
        "CountWinShowLottery": 0,
        "FreeLotteryFirstOpen": True,
        "LevelShowLottery": [3, 8, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 63, 68, 73, 78, 83, 88, 93, 98],
    },
    "PersonalConfig": {"TimeResetPersonal": 24},
    "FirebaseConfig": {"LogFirebaseMessagingToken": False},
    # Reminders are scheduled unless the remote switch turns them off.
    "LocalNotificationConfig": {"PushNotification": True},
    "api_infor": {
        "IsEnableDebug": True,
        "IsUseBanner": True,
        "IsUseInterstitial": True,
        "IsUseReward": True,
        "IsMuteMaxAds": False,
        "useAdaptiveBanner": "",
        "InterstitialInterval": 60,
        "TimeLoading": 1.5,
    },
}


def physics_layers():
    names = [""] * (max(PHYSICS_LAYERS) + 1)
    for index, name in PHYSICS_LAYERS.items():
        names[index] = name
    return {"layers": names, "ignore": [list(pair) for pair in PHYSICS_IGNORE]}


# ------------------------------------------------------------------ the rules
def f32(x):
    """The nearest 32-bit float."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def growth(base, coefficient, level):
    """The game's growth rule, in 32-bit floats: base x c^(level - 1), truncated."""
    e = level - 1 if level >= 2 else 0
    power = f32(math.pow(f32(coefficient), e))
    return int(f32(power * f32(float(base))))


def character_stats(stats):
    (hp, dmg, move, shoot, crit, rng, cost, cost_c, hp_c, dmg_c, diamond) = stats
    rows = []
    for level in range(1, CHARACTER_LEVELS + 1):
        rows.append({
            "levelName": "LEVEL %d" % level,
            "level": level,
            "maxHealth": growth(hp, hp_c, level),
            "damage": growth(dmg, dmg_c, level),
            "moveSpeed": move,
            "shootSpeed": shoot,
            "percentCriticalDamage": crit,
            "attackRange": rng,
            "baseUpgradeCost": cost,
            "upgradeCostCoefficient": cost_c,
            "upgradeHealthCoefficient": hp_c,
            "upgradeDamageCoefficient": dmg_c,
            "baseDiamondUpgradeCost": diamond,
        })
    return {"id": "", "gridId": "", "characterStatsInfos": rows}


def zombie_rows(kind, base):
    (hp, dmg, attack_speed, move, attack_range, jump, axit, score, coin) = base
    rows = []
    for level in range(1, ZOMBIE_LEVELS + 1):
        rows.append({
            "levelName": "LEVEL %d" % level,
            "level": level,
            "type": kind,
            "damage": int(round(dmg * ZOMBIE_DAMAGE_GROWTH ** (level - 1))),
            "attackSpeed": attack_speed,
            "maxHealth": int(round(hp * ZOMBIE_HEALTH_GROWTH ** (level - 1))),
            "moveSpeed": move,
            "attackRange": attack_range,
            "jumpRange": jump,
            "rangeTargetAxit": axit,
            "score": score + (level - 1) // ZOMBIE_SCORE_STEP,
            "coinPercentage": coin,
            "factorCoin": 1.0,
            "timeBetweenSprintSpeed": 0.0,
            "timeEffectiveSprintSpeed": 0.0,
            "percentInscreaseSprintSpeed": 0.0,
        })
    return rows


def build():
    files = {}
    roster = []
    for (cid, name, free, unlock, stats, skins, ad_skins) in CHARACTERS:
        table = "CharacterStats/" + name
        files[table] = character_stats(stats)
        roster.append({
            "nameCharater": name,
            "id": cid,
            "type": cid,
            "characterStatsBaseData": table,
            "skeletonDataAsset": "Characters/%s" % name,
            "objCharater": "Prefabs/Characters/" + name,
            "isFreeChar": free,
            "skinCount": len(skins),
            "selectedSkin": 0,
            "listIdSkinAds": ad_skins,
            "skinStatsBaseData": {"listSkinStatsInfoData": [{"skinName": s} for s in skins]},
            "conditionCharacterUnlock": {
                "typeCondition": 0 if unlock is None else 1,
                "worldCompleteID": 0 if unlock is None else unlock,
            },
        })
    files["CharacterConfig"] = {"charConfig": roster}

    zombies = []
    for (kind, name, base) in ZOMBIES:
        table = "ZombieStats/" + name
        files[table] = {"id": "", "gridId": "", "type": kind, "characterStatsInfos": zombie_rows(kind, base)}
        zombies.append({
            "nameZombie": name,
            "id": kind,
            "type": kind,
            "zombieStatsBaseData": table,
            "skeletonDataAsset": "Zombies/%s" % name,
        })
    files["ZombieConfig"] = {"listZombieInfo": zombies}

    bosses = []
    for i in range(BOSS_COUNT):
        name = "Boss_%d" % (i + 1)
        table = "BossStats/" + name
        base = (int(round(BOSS_BASE_HEALTH * (1 + BOSS_HEALTH_STEP * i))), BOSS_BASE_DAMAGE + BOSS_DAMAGE_STEP * i,
                0.8, 1.5, 2.5, 5.0, 10.0, BOSS_BASE_SCORE + BOSS_SCORE_STEP * i, 100.0)
        files[table] = {"id": "", "gridId": "", "type": 1, "characterStatsInfos": zombie_rows(1, base)}
        bosses.append({
            "nameBoss": BOSS_NAMES[i],
            "id": i + 1,
            "type": i,
            "bossIcon": "Sprites/Bosses/%s_Icon" % name,
            "zombieStatsBaseData": table,
            "skeletonDataAsset": "Bosses/%s" % name,
        })
    files["BossConfig"] = {"listBossInfo": bosses}

    levels = []
    for level in range(1, TOTAL_LEVEL + 1):
        win = int(round(WIN_MONEY_BASE * WIN_MONEY_GROWTH ** (level - 1)))
        diamonds = 1
        if level % DIAMOND_LEVEL_EVERY == 0:
            diamonds = 3
        if level % BOSS_LEVEL_EVERY == 0:
            win *= 2
            diamonds = 5
        levels.append({
            "Level": level,
            "WinMoney": win,
            "CoinPerLevel": int(round(COIN_BASE * COIN_GROWTH ** (level - 1))),
            "DiamondInLevel": diamonds,
        })
    files["ZombieLevelData"] = {"id": "", "gridId": "", "levelDataInfo": levels}

    files["ItemResourceData"] = {"listItemResource": [
        {"nameItem": label, "type": t, "icon": "Sprites/Items/" + name, "detail": detail}
        for (t, name, label, detail) in ITEMS]}

    files["ItemIngameData"] = {"listItemIngame": [
        {"nameItem": label, "type": t, "icon": "Sprites/Items/" + name, "timeCountdownUse": cooldown}
        for (t, name, label, cooldown) in ITEMS_INGAME]}

    files["PhysicsLayers"] = physics_layers()
    files["RemoteDefaults"] = REMOTE_DEFAULTS
    files["MobileNotificationConfig"] = MOBILE_NOTIFICATIONS
    files["IAPProducts"] = {"products": [
        {"kind": kind, "productId": product, "price": price} for (kind, product, price) in IAP_PRODUCTS]}
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"), help="assets folder")
    args = parser.parse_args()
    for name, content in sorted(build().items()):
        path = os.path.join(args.assets, name + ".json")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            json.dump(content, out, indent=2, ensure_ascii=False)
            out.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
