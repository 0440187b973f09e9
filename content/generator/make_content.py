#!/usr/bin/env python3
"""Writes the game's content: catalogues, groups, the 18 sectors, tunables and the text lines
that belong to them (items, locals, sector and mutant names, npc names), in both languages.

Deterministic: the same script gives the same files. Run from anywhere:
    python3 content/generator/make_content.py
"""
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue as cat  # noqa: E402
import geometry as geo  # noqa: E402
from sectors_data import GRID, LINKS, NPC_GROUP, SECTORS  # noqa: E402

CONTENT = os.path.dirname(HERE)
LANGS = ("ru", "en")
NONE = 999


def write_json(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def r2(v):
    return round(v, 2)


def pt(p):
    return [r2(p[0]), r2(p[1])]


# ---------------------------------------------------------------- catalogues

def catalogues():
    weapons = []
    for i, (key, _en, _ru, lvl, price, size, dmg, rng_, speed, bullet) in enumerate(cat.WEAPONS):
        weapons.append(dict(Id=i, key=key, LvlWeapon=lvl, Price=price, Size=size, Damage=dmg, Range=rng_,
                            SpeedClass=cat.speed_class(speed), Speed=speed, Icon=f"items/weapon/{key}",
                            Shoot=f"sfx/shot_{bullet}", Bullet=bullet))
    armour = []
    for i, (key, _en, _ru, lvl, price, size, arm, mut, rad) in enumerate(cat.ARMOUR):
        armour.append(dict(Id=i, key=key, LvlArmore=lvl, Price=price, Size=size, Armore=arm, ArmoreMutant=mut,
                           RadResist=rad, Icon=f"items/armour/{key}"))
    equip = []
    for i, (key, _en, _ru, tag, price, size, hp, rad, hun, artmax, lvl) in enumerate(cat.EQUIPMENT):
        equip.append(dict(Id=i, key=key, Addtag=tag, Price=price, Size=size, add_hp=hp, RadiationAdd=rad,
                          HungerAdd=hun, ArtMaxPrice=artmax, lvl=lvl, Icon=f"items/equip/{key}"))
    arts = []
    for i, (key, _en, _ru, price, size, rad, arm, hel, res, hun, dmg, mut) in enumerate(cat.ARTIFACTS):
        arts.append(dict(Id=i, key=key, Price=price, Size=size, Rad_added_removed=rad, Arm_added_removed=arm,
                         Hel_added=hel, Res_added_removed=res, Hun_added_removed=hun, WeaponDamage_Aded=dmg,
                         Mut_armore_added=mut, Icon=f"items/art/{key}"))
    mutants = []
    for i, (key, _en, _ru, dmg, arm, move, att, reach) in enumerate(cat.MUTANTS):
        mutants.append(dict(IdMonster=i, key=key, Damage=dmg, IdEquip=cat.TROPHY_BASE + i, Armore=arm,
                            SpeedMove=move, SpeedAttack=att, Attackdistance=reach,
                            Icon=[f"mutants/p0/{key}", f"mutants/p1/{key}"],
                            AttackSound=[f"sfx/mutant_{key}_attack_{k}" for k in (0, 1)],
                            DeathSound=[f"sfx/mutant_{key}_death"]))
    npcs = [dict(Id=i, key=key, role=role, Icon=f"npcs/{key}") for i, (key, _en, _ru, role) in enumerate(cat.NPCS)]
    write_json("catalogue/weapons.json", weapons)
    write_json("catalogue/armour.json", armour)
    write_json("catalogue/equipment.json", equip)
    write_json("catalogue/artifacts.json", arts)
    write_json("catalogue/mutants.json", mutants)
    write_json("catalogue/npcs.json", npcs)


# ---------------------------------------------------------------- groups

GROUP_KEYS = ["drifters", "black_hand", "wardens", "scrappers", "order_of_the_hour", "chorus",
              "free_compact", "syndicate", "institute", "ravens", "custom"]
GROUP_COLOURS = ["#C9A66B", "#5A5A5A", "#4F7A3A", "#B5773A", "#3C5A8C", "#8C2F6B",
                 "#3FA34D", "#2E3F56", "#E6E6DC", "#1E1E28", "#8FA1B3"]
RANK_KEYS = ["novice", "regular", "veteran", "master", "legend"]
TRAIN_TIME = [8, 12, 18, 25, 30]
RANK_PRICE = [1500, 3000, 5500, 9000, 15000]
# per group: five ranks of (player weapon, bot weapons, armour)
RANKS = {
    0: [(0, (0, 1, 3), 1), (5, (4, 5, 6), 2), (8, (8, 9, 10), 5), (14, (12, 13, 14), 7), (19, (17, 18, 19), 11)],
    1: [(1, (1, 3, 0), 0), (6, (6, 4, 3), 3), (10, (10, 8, 7), 3), (15, (15, 14, 10), 8), (18, (18, 21, 17), 11)],
    2: [(2, (0, 2, 4), 3), (8, (7, 8, 5), 4), (11, (8, 11, 9), 7), (13, (13, 14, 11), 10), (17, (17, 14, 18), 12)],
    3: [(3, (3, 0, 1), 1), (6, (6, 5, 3), 5), (10, (10, 9, 6), 5), (12, (12, 10, 15), 9), (18, (18, 16, 10), 11)],
    4: [(2, (2, 4, 0), 3), (9, (8, 9, 7), 4), (11, (11, 9, 10), 8), (15, (15, 16, 14), 8), (21, (21, 19, 20), 13)],
    5: [(4, (4, 1, 3), 2), (7, (7, 6, 5), 6), (11, (11, 10, 12), 7), (16, (16, 15, 18), 9), (22, (22, 20, 21), 13)],
    6: [(0, (0, 2, 5), 2), (5, (5, 7, 4), 2), (9, (9, 8, 12), 7), (15, (15, 12, 13), 10), (20, (20, 16, 17), 12)],
    7: [(4, (4, 2, 7), 3), (8, (8, 7, 9), 7), (13, (13, 11, 10), 10), (14, (14, 17, 15), 11), (17, (17, 18, 19), 12)],
    8: [(0, (0, 2, 4), 6), (5, (5, 4, 8), 6), (9, (9, 8, 12), 9), (12, (12, 16, 13), 9), (16, (16, 19, 20), 14)],
    9: [(1, (1, 3, 4), 1), (6, (4, 6, 7), 3), (10, (10, 8, 11), 5), (14, (14, 12, 15), 8), (18, (18, 17, 19), 11)],
    10: [(2, (2, 0, 1), 2), (5, (5, 4, 6), 4), (11, (11, 8, 9), 7), (14, (14, 13, 12), 10), (19, (19, 17, 18), 12)],
}
START_SECTOR = [0, 5, 1, 7, 12, 17, 8, 10, 9, 3, 2]
START_MONEY = [15000, 25000, 30000, 22000, 30000, 20000, 18000, 40000, 35000, 20000, 15000]
VOICES = [0, 1, 2, 0, 2, 3, 4, 2, 1, 1, 0]
VOICE_SETS = ["voices/rough", "voices/calm", "voices/military", "voices/chant", "voices/young"]


def groups():
    out = []
    for g in range(11):
        ranks = []
        for r, (w, bots, a) in enumerate(RANKS[g]):
            ranks.append(dict(Name=RANK_KEYS[r], time_to_training=TRAIN_TIME[r], PriceWarrior=RANK_PRICE[r],
                              Weapons=w, WeaponsBot=list(bots), Armores=a,
                              ArrayIcon=[f"portraits/p0/g{g:02d}_r{r}", f"portraits/p1/g{g:02d}_r{r}"]))
        out.append(dict(IdGroup=g, key=GROUP_KEYS[g], colour=GROUP_COLOURS[g], IconGp=f"emblems/{GROUP_KEYS[g]}",
                        Open=0, idLeader_npc=(cat.LEADER_BASE + g) if g < 10 else NONE,
                        money=START_MONEY[g], LevelGroup=1, Exp=0, RelToTrader=25, IdVoices=VOICES[g],
                        IdLocalStart=START_SECTOR[g], ArrayWarrior=ranks))
    write_json("groups.json", dict(
        relation_colours=dict(cl_Frend="#35A7D8", cl_Neutral="#E6D38A", cl_Enemy="#D4432B"),
        voice_sets=VOICE_SETS, groups=out))
    portraits = [f"portraits/p0/g{g:02d}_r{r}" for g in range(11) for r in range(5)]
    emblems = [f"emblems/{k}" for k in GROUP_KEYS] + [f"emblems/custom_{i}" for i in range(1, 7)]
    write_json("icons.json", dict(warrior_portraits=portraits, group_emblems=emblems,
                                  mutant_icon_packs=["p0", "p1"], zelker_icon_packs=["p0", "p1"]))


# ---------------------------------------------------------------- tunables

def tunables():
    perks = [
        dict(idperc=0, key="capturing", MaxLevel=5, price_point=3, price_money=15000,
             bonus_fo_level=[20, 18, 16, 14, 12, 10]),
        dict(idperc=1, key="sale_prices", MaxLevel=6, price_point=2, price_money=10000,
             bonus_fo_level=[0, 5, 10, 15, 20, 25, 30]),
        dict(idperc=2, key="artifact_price", MaxLevel=5, price_point=2, price_money=12000,
             bonus_fo_level=[0, 5, 10, 15, 20, 30]),
        dict(idperc=3, key="loot_chance", MaxLevel=6, price_point=3, price_money=15000,
             bonus_fo_level=[0, 5, 10, 15, 20, 25, 30]),
        dict(idperc=4, key="defence_tactic", MaxLevel=5, price_point=4, price_money=20000,
             bonus_fo_level=[0, 2, 4, 6, 8, 10]),
        dict(idperc=5, key="assault_tactic", MaxLevel=5, price_point=4, price_money=20000,
             bonus_fo_level=[0, 5, 10, 15, 20, 25]),
        dict(idperc=6, key="artifact_hunter", MaxLevel=3, price_point=5, price_money=25000,
             bonus_fo_level=[0, 1, 2, 3]),
        dict(idperc=7, key="mutant_hunter", MaxLevel=7, price_point=2, price_money=10000,
             bonus_fo_level=[0, 5, 10, 15, 20, 25, 30, 40]),
    ]
    write_json("perks.json", perks)
    write_json("mercenaries.json", dict(slots=4, levels=[
        dict(id=0, price=1500, id_descript=136, sp_icon="mercs/regular", weapon=13, armour=10),
        dict(id=1, price=3500, id_descript=137, sp_icon="mercs/veteran", weapon=14, armour=11),
        dict(id=2, price=7000, id_descript=138, sp_icon="mercs/master", weapon=17, armour=12),
    ]))
    tile_price = [0, 0, 0, 0, 500, 500, 800, 800, 1000, 1000, 1200, 1500, 1500, 1800, 2000, 2200, 2500, 3000]
    tiles = [dict(idlocal=s, Price=tile_price[s], Open=tile_price[s] == 0) for s in range(18)]
    write_json("skirmish.json", dict(
        tiles=tiles,
        operation=dict(tag="Equip", iditem=29),
        trader_stock=trader_stock(0, 3, wide=True),
        teams=[f"team_{i}" for i in range(5)],
        player_rows=5))
    write_json("interface.json", dict(
        hiring=[dict(IdRank=0, NeedgpLvl=0), dict(IdRank=1, NeedgpLvl=3), dict(IdRank=2, NeedgpLvl=7),
                dict(IdRank=3, NeedgpLvl=12)],
        rank_buttons=[dict(WarriorId=0, NeedGroupsLevel=0), dict(WarriorId=1, NeedGroupsLevel=3),
                      dict(WarriorId=2, NeedGroupsLevel=7), dict(WarriorId=3, NeedGroupsLevel=12)],
        editor_caps=dict(Weapon_Max_Prices=[3000, 10000, 20000, 40000, 70000],
                         Armore_Max_Prices=[2000, 6500, 14000, 26000, 45000]),
        training_queue_slots=5,
        bring_back_price=50000,
        trade_quantity_steps=[-10, -5, -1, 1, 5, 10],
        interaction_buttons=8,
        music=["music/wind_over_wires", "music/rust_lullaby", "music/long_road_north", "music/static_rain"],
        audio_volumes=dict(music=0.5, fight=0.8, replic=0.9, intf=0.7, ambient=0.6)))
    write_json("settings.json", dict(
        privacy_policy_url="https://karvell.example.org/privacy.html",
        ads=dict(app_id="karvell-standin-app",
                 placements=dict(turbo="karvell-rewarded-turbo", menu_credits="karvell-rewarded-credits",
                                 ingame_money="karvell-rewarded-money", interstitial="karvell-interstitial"),
                 test_devices=["SIMULATOR", "KARVELL-TEST-DEVICE-01"])))


# ---------------------------------------------------------------- trader stocks and stashes

WEAPON_WINDOWS = [(0, 7), (0, 10), (2, 14), (4, 18), (8, 22), (10, 25)]
ARMOUR_WINDOWS = [(0, 4), (0, 6), (2, 8), (4, 11), (6, 13), (8, 14)]
TRADER_FLAVOUR = {  # trader npc -> (weapon step, armour step, extra equipment)
    0: (1, 1, []), 1: (2, 2, [9]), 2: (1, 1, [14, 28]), 3: (1, 1, [2]), 4: (3, 1, [9, 12, 13]),
    5: (1, 1, [2, 12]), 6: (1, 2, [28]), 7: (1, 1, [2, 9]), 8: (2, 1, [5, 9]), 9: (1, 1, [12, 13]),
}


def trader_stock(npc, row, wide=False):
    wstep, astep, extra = TRADER_FLAVOUR[npc]
    stock = [["Equip", i, 10] for i in (0, 1, 3, 4, 6, 7)]
    if row >= 1 or wide:
        stock += [["Equip", i, 5] for i in (2, 5, 8, 9)]
    stock += [["Equip", 10, 2], ["Equip", 11, 2]]
    if row >= 2 or wide:
        stock.append(["Equip", 12, 1])
    for e in extra:
        if not any(s[1] == e for s in stock):
            stock.append(["Equip", e, 3])
    w0, w1 = (0, 25) if wide else WEAPON_WINDOWS[row]
    a0, a1 = (0, 14) if wide else ARMOUR_WINDOWS[row]
    stock += [["Weapon", w, 1] for w in range(w0, w1 + 1, 2 if wide else wstep)]
    stock += [["Armore", a, 1] for a in range(a0, a1 + 1, 2 if wide else astep)]
    return stock


def stash(rng, row):
    items = []
    items.append(["Equip", rng.choice([0, 1, 1, 2]), rng.randint(1, 3)])
    items.append(["Equip", rng.choice([3, 4, 5, 6, 7, 9]), rng.randint(1, 3)])
    if rng.random() < 0.6:
        w0, w1 = WEAPON_WINDOWS[row]
        items.append(["Weapon", rng.randint(max(w0, 2), w1), 1])
    if rng.random() < 0.35:
        a0, a1 = ARMOUR_WINDOWS[row]
        items.append(["Armore", rng.randint(a0, a1), 1])
    if rng.random() < 0.4:
        items.append(["Art", rng.randint(0, min(15, 3 + 2 * row)), 1])
    if rng.random() < 0.25:
        items.append(["Equip", rng.choice([8, 28, 30]), 1])
    merged = []
    for it in items:
        for m in merged:
            if m[0] == it[0] and m[1] == it[1]:
                m[2] += it[2]
                break
        else:
            merged.append(it)
    return merged


# ---------------------------------------------------------------- sectors

SIDES = {"north": (0, 1), "south": (0, -1), "east": (1, 0), "west": (-1, 0)}
SIDE_CODE = {"gN": "north", "gS": "south", "gE": "east", "gW": "west"}
ART_POOLS = [
    [0, 0, 1, 1, 2, 3],
    [0, 1, 2, 2, 3, 4, 5],
    [2, 3, 4, 5, 6, 7],
    [4, 5, 6, 7, 8, 9, 10],
    [7, 8, 9, 10, 11, 12, 13],
    [9, 10, 11, 12, 13, 14, 15],
]
ANOMALY_KINDS = ["burner", "electro", "gravity", "acid", "frost"]
DECAY_KINDS = {"meadow": ["scorch", "moss"], "swamp": ["toxic", "moss"], "industrial": ["rubble", "toxic", "scorch"],
               "railyard": ["rubble", "scorch"], "forest": ["moss", "ash"], "deadwood": ["ash", "toxic"],
               "lakeshore": ["moss", "toxic"], "town": ["rubble", "scorch"], "wasteland": ["rubble", "ash", "scorch"],
               "heart": ["ash", "toxic", "scorch"]}
# terrain -> list of (kind, count, maker)
OBSTACLE_PLAN = {
    "meadow": [("building", 6), ("fence", 7), ("water", 1), ("trees", 6)],
    "swamp": [("water", 9), ("trees", 4), ("building", 2), ("fence", 2)],
    "industrial": [("building", 9), ("wall", 5), ("pipe", 3), ("wreck", 3)],
    "railyard": [("wagon", 12), ("building", 4), ("fence", 3)],
    "forest": [("trees", 14), ("building", 2), ("fence", 2)],
    "deadwood": [("trees", 11), ("ruin", 3), ("water", 1)],
    "lakeshore": [("building", 5), ("fence", 3), ("trees", 4), ("water", 2)],
    "town": [("building", 13), ("fence", 3), ("wreck", 3)],
    "wasteland": [("ruin", 6), ("wreck", 5), ("fence", 4), ("water", 1)],
    "heart": [("ruin", 7), ("water", 2), ("wreck", 2), ("trees", 4)],
}


def make_obstacle(rng, kind):
    cx, cz = rng.uniform(-6.3, 6.3), rng.uniform(-6.3, 6.3)
    if kind == "building":
        return geo.box(cx, cz, rng.uniform(0.6, 1.6), rng.uniform(0.6, 1.3), rng.choice([0, 0, math.pi / 2, rng.uniform(0, math.pi)]))
    if kind == "ruin":
        return geo.blob(rng, cx, cz, rng.uniform(0.4, 0.9), rng.uniform(0.3, 0.7), n=6, jitter=0.35, angle=rng.uniform(0, math.pi))
    if kind in ("fence", "wall"):
        return geo.box(cx, cz, rng.uniform(1.2, 3.0), 0.1 if kind == "fence" else 0.16, rng.choice([0, math.pi / 2, rng.uniform(0, math.pi)]))
    if kind == "pipe":
        return geo.box(cx, cz, rng.uniform(2.0, 3.5), 0.2, rng.choice([0, math.pi / 2]))
    if kind == "wagon":
        return geo.box(cx, cz, 0.4, rng.uniform(1.8, 2.6), rng.choice([0, 0, 0, math.pi / 2]))
    if kind == "wreck":
        return geo.box(cx, cz, rng.uniform(0.35, 0.6), rng.uniform(0.8, 1.2), rng.uniform(0, math.pi))
    if kind == "trees":
        return geo.blob(rng, cx, cz, rng.uniform(0.4, 1.0), rng.uniform(0.4, 0.9), n=9, jitter=0.25, angle=rng.uniform(0, math.pi))
    if kind == "water":
        return geo.blob(rng, cx, cz, rng.uniform(0.6, 1.6), rng.uniform(0.5, 1.2), n=12, jitter=0.15, angle=rng.uniform(0, math.pi))
    raise ValueError(kind)


def direction(a, b):
    (ax, ay), (bx, by) = GRID[a], GRID[b]
    if bx > ax:
        return "east"
    if bx < ax:
        return "west"
    return "north" if by > ay else "south"


def neighbours(sid):
    out = []
    for a, b in LINKS:
        if a == sid:
            out.append(b)
        elif b == sid:
            out.append(a)
    return out


def parse_opts(opts):
    o = dict(guard=None, base=None, owner=None, protect=0, trader=None, quest=None, stash=False)
    for tok in opts.split():
        if tok in SIDE_CODE:
            o["guard"] = SIDE_CODE[tok]
        elif tok[0] == "B":
            o["base"] = o["owner"] = int(tok[1:])
            o["protect"] = 2
        elif tok[0] == "O":
            o["owner"] = int(tok[1:])
        elif tok == "sh":
            o["protect"] = 2
        elif tok == "pr":
            o["protect"] = max(o["protect"], 1)
        elif tok[0] == "T":
            o["trader"] = int(tok[1:])
        elif tok[0] == "Q":
            o["quest"] = int(tok[1:])
        elif tok == "$":
            o["stash"] = True
        else:
            raise ValueError(f"unknown local option {tok}")
    return o


def best_candidate(rng, existing, box, min_dist, near=None, near_r=3.2, tries=60):
    best, best_d = None, -1
    for _ in range(tries):
        if near is not None:
            a, r = rng.uniform(0, 2 * math.pi), rng.uniform(1.6, near_r)
            p = (near[0] + math.cos(a) * r, near[1] + math.sin(a) * r)
            if not (box[0] <= p[0] <= box[1] and box[2] <= p[1] <= box[3]):
                continue
        else:
            p = (rng.uniform(box[0], box[1]), rng.uniform(box[2], box[3]))
        d = min((math.hypot(p[0] - q[0], p[1] - q[1]) for q in existing), default=99)
        if d > best_d:
            best, best_d = p, d
    if best is None or best_d < min_dist:
        return None
    return best


def mst_edges(points):
    n = len(points)
    used = [False] * n
    used[0] = True
    edges = []
    for _ in range(n - 1):
        best = None
        for i in range(n):
            if not used[i]:
                continue
            for j in range(n):
                if used[j]:
                    continue
                d = math.dist(points[i], points[j])
                if best is None or d < best[0]:
                    best = (d, i, j)
        edges.append((best[1], best[2]))
        used[best[2]] = True
    return edges


def road_points(rng, a, b):
    mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    L = math.dist(a, b)
    nx, nz = -(b[1] - a[1]) / max(L, 1e-6), (b[0] - a[0]) / max(L, 1e-6)
    off = rng.uniform(-0.12, 0.12) * L
    return [a, (mx + nx * off, mz + nz * off), b]


def layout_sector(sid, spec):
    col, row = GRID[sid]
    for attempt in range(200):
        rng = random.Random(sid * 1000 + attempt)
        result = try_layout(sid, spec, rng, row)
        if result is not None:
            return result
    raise SystemExit(f"sector {sid}: no valid layout")


FAILS = {}


def fail(why):
    FAILS[why] = FAILS.get(why, 0) + 1
    return None


def try_layout(sid, spec, rng, row):
    entries = [(k, en, ru, kind, parse_opts(opts)) for (k, en, ru, kind, opts) in spec["locals"]]
    nb = neighbours(sid)
    sides = {direction(sid, n): n for n in nb}
    guards = {e[4]["guard"] for e in entries if e[4]["guard"]}
    assert guards == set(sides), f"sector {sid}: guards {guards} vs exits {set(sides)}"
    box = (-5.0, 5.0, -5.0, 5.0)
    if spec["terrain"] == "lakeshore":
        box = (-2.6, 5.0, -5.0, 5.0)
    pos = [None] * len(entries)
    exits = []
    # exit order follows the side order north, east, south, west
    for side in ("north", "east", "south", "west"):
        if side not in sides:
            continue
        li = next(i for i, e in enumerate(entries) if e[4]["guard"] == side)
        dx, dz = SIDES[side]
        u = rng.uniform(-1.5 if spec["terrain"] == "lakeshore" and dz else -3.4, 3.4)
        if dx:
            local_p, exit_p = (dx * 5.6, u), (dx * 6.3, u)
        else:
            local_p, exit_p = (u, dz * 5.6), (u, dz * 6.3)
        pos[li] = local_p
        exits.append(dict(IdNextLocal=sides[side], ground=exit_p, side=side, local=li))
    placed = [p for p in pos if p is not None] + [e["ground"] for e in exits]
    order = sorted(range(len(entries)), key=lambda i: (0 if entries[i][4]["base"] is not None else
                                                        1 if entries[i][4]["owner"] is not None else 2))
    base_pos = {}
    for i in order:
        if pos[i] is not None:
            if entries[i][4]["base"] is not None:
                base_pos[entries[i][4]["base"]] = pos[i]
            continue
        o = entries[i][4]
        near = base_pos.get(o["owner"]) if o["base"] is None and o["owner"] is not None else None
        p = best_candidate(rng, placed, box, 1.7, near=near)
        if p is None and near is not None:
            p = best_candidate(rng, placed, box, 1.7)
        if p is None:
            return fail("f0")
        pos[i] = p
        placed.append(p)
        if o["base"] is not None:
            base_pos[o["base"]] = p

    # anomalies and lairs
    lake_side = spec["terrain"] == "lakeshore"
    n_anom = [2, 3, 4, 5, 6, 8][row] + (1 if len(entries) >= 12 and row < 5 else 0)
    anomalies = []
    pts = list(placed)
    for k in range(n_anom):
        p = best_candidate(rng, pts, (-3.2 if lake_side else -5.8, 5.8, -5.8, 5.8), 1.1)
        if p is None:
            return fail("f1")
        pts.append(p)
        kind = rng.choice(ANOMALY_KINDS)
        pool = ART_POOLS[row]
        arts = sorted(rng.sample(pool, k=min(len(pool), rng.randint(3, 5))))
        anomalies.append(dict(key=f"{kind}_{k}", kind=kind, ground=p, RadiationAdded=2 + row + rng.randint(0, 2),
                              max_art=1 if rng.random() < 0.2 else 3, ArtArrayId=arts, Icon=f"anomalies/{kind}"))
    lairs = []
    bases = [pos[i] for i, e in enumerate(entries) if e[4]["base"] is not None]
    for k in range(2 if row < 3 else 3):
        best = None
        for _ in range(80):
            p = (rng.uniform(-6.0, 6.0), rng.uniform(-6.0, 6.0))
            if max(abs(p[0]), abs(p[1])) < 4.0 or (lake_side and p[0] < -3.2):
                continue
            if min(math.dist(p, b) for b in bases) < 2.6 or min(math.dist(p, q) for q in pts) < 1.1:
                continue
            best = p
            break
        if best is None:
            return fail("f2")
        pts.append(best)
        lairs.append(dict(ground=best))

    # roads: spanning tree over the locals, a few extra links, exit spurs
    edges = mst_edges(pos)
    have = {tuple(sorted(e)) for e in edges}
    for i in range(len(pos)):
        for j in range(i + 1, len(pos)):
            if (i, j) not in have and math.dist(pos[i], pos[j]) < 3.6 and rng.random() < 0.35:
                edges.append((i, j))
                have.add((i, j))
    roads = []
    main_kind = {"railyard": "rail", "industrial": "asphalt", "town": "asphalt"}.get(spec["terrain"], "dirt")
    for n, (i, j) in enumerate(edges):
        kind = main_kind if n < len(pos) - 1 else "path"
        roads.append(dict(kind=kind, points=road_points(rng, pos[i], pos[j])))
    for e in exits:
        roads.append(dict(kind=main_kind, points=[pos[e["local"]], e["ground"]]))
    segments = []
    for r in roads:
        for a, b in zip(r["points"], r["points"][1:]):
            segments.append((a, b))

    # obstacles that keep clear of everything a squad must reach
    obstacles = []
    plan = list(spec.get("extra", [])) + list(OBSTACLE_PLAN[spec["terrain"]])
    if spec["terrain"] == "lakeshore":
        lake = geo.blob(rng, -5.4, rng.uniform(-0.8, 0.8), 1.25, 3.6, n=14, jitter=0.08)
        obstacles.append(("water", [tuple(q) for q in rounded_hull(lake)]))
    features = [(p, 0.9) for p in pos] + [(e["ground"], 0.8) for e in exits] + \
               [(a["ground"], 0.75) for a in anomalies] + [(l["ground"], 0.75) for l in lairs]

    def clear(poly):
        if not geo.inside_bounds(poly, 0.1):
            return False
        for p, r in features:
            if geo.poly_point_dist(p, poly) < r:
                return False
        for a, b in segments:
            if geo.poly_seg_dist(a, b, poly) < 0.55:
                return False
        for _, other in obstacles:
            if geo.poly_poly_dist(poly, other) < 0.15:
                return False
        return True

    if obstacles and not clear_existing(obstacles[0][1], features, segments):
        return fail("f3")
    prop_kind = {"forest": "trees", "deadwood": "ruin", "wasteland": "ruin", "heart": "ruin",
                 "swamp": "building", "railyard": "building"}.get(spec["terrain"], "building")
    for p in pos:
        made = 0
        for _ in range(30):
            if made >= 2:
                break
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(1.2, 1.7)
            cx, cz = p[0] + math.cos(a) * d, p[1] + math.sin(a) * d
            if prop_kind == "building":
                poly = geo.box(cx, cz, rng.uniform(0.4, 0.8), rng.uniform(0.4, 0.7), a)
            elif prop_kind == "trees":
                poly = geo.blob(rng, cx, cz, rng.uniform(0.3, 0.5), rng.uniform(0.3, 0.5), n=8, jitter=0.2)
            else:
                poly = geo.blob(rng, cx, cz, rng.uniform(0.3, 0.5), rng.uniform(0.25, 0.4), n=6, jitter=0.3, angle=a)
            poly = [tuple(q) for q in rounded_hull(poly)]
            if clear(poly):
                obstacles.append((prop_kind, poly))
                made += 1
    for kind, count in plan:
        made = 0
        for _ in range(count * 40):
            if made >= count:
                break
            poly = make_obstacle(rng, kind)
            poly = [tuple(q) for q in rounded_hull(poly)]
            if clear(poly):
                obstacles.append((kind, poly))
                made += 1
    # Obstacles that wall off a pocket of ground (against each other or the border) go: nothing
    # may be stranded where the navmesh cannot lead it out.
    # First at the clearance the sectors were laid out with, then at the navmesh's own (a
    # warrior's body, 0.1), where obstacles all but touching enclose ground of their own.
    for agent in (0.3, 0.1):
        while True:
            grid = geo.walk_raster([p for _, p in obstacles], agent=agent)
            cut = geo.pockets(grid)
            if not cut:
                break
            probe = geo.cell_centre(cut[0][len(cut[0]) // 2])
            near = min(range(len(obstacles)), key=lambda k: geo.poly_point_dist(probe, obstacles[k][1]))
            if obstacles[near][0] == "water" and spec["terrain"] == "lakeshore" and near == 0:
                return fail("lake pocket")
            obstacles.pop(near)
    grid = geo.walk_raster([p for _, p in obstacles])
    targets = pos[1:] + [e["ground"] for e in exits] + [a["ground"] for a in anomalies] + [l["ground"] for l in lairs]
    if geo.reachable(grid, pos[0], targets):
        return fail("f4")

    decay = []
    for _ in range(3 + row + rng.randint(0, 2)):
        decay.append(dict(kind=rng.choice(DECAY_KINDS[spec["terrain"]]),
                          ground=(rng.uniform(-6.5, 6.5), rng.uniform(-6.5, 6.5)), radius=r2(rng.uniform(0.4, 1.2))))

    locals_out = []
    night = []
    for i, (k, _en, _ru, kind, o) in enumerate(entries):
        npcs = []
        if o["trader"] is not None:
            npcs.append(dict(tag="trader", Id_Npc=o["trader"], dGp_npc=NPC_GROUP[o["trader"]],
                             ArrayItems=trader_stock(o["trader"], row)))
        if o["quest"] is not None:
            npcs.append(dict(tag="questnpc", Id_Npc=o["quest"], dGp_npc=NPC_GROUP[o["quest"]]))
        way = next((n for n, e in enumerate(exits) if e["local"] == i), None)
        locals_out.append(dict(
            LocalId=i, key=k, kind=kind, ground=pt(pos[i]), ProtectId=o["protect"],
            IdGpCapture=o["owner"] if o["owner"] is not None else NONE,
            Base=1 if o["base"] is not None else 0, Status=1 if o["base"] is not None else 0,
            Prewiw=f"previews/{spec['key']}/{k}", Way=way, npcs=npcs,
            array_Secret=stash(rng, row) if o["stash"] else []))
        if o["owner"] is not None:
            night.append(dict(kind="campfire", ground=pt((pos[i][0] + 0.3, pos[i][1] - 0.25))))
        elif o["protect"]:
            night.append(dict(kind="lamp", ground=pt((pos[i][0] - 0.25, pos[i][1] + 0.3))))

    water_idx = [n for n, (kind, _) in enumerate(obstacles) if kind == "water"]
    return dict(
        IdSector=sid, key=spec["key"],
        locals=locals_out,
        exits=[dict(IdNextLocal=e["IdNextLocal"], ground=pt(e["ground"]), side=e["side"]) for e in exits],
        anomalies=[dict(a, ground=pt(a["ground"])) for a in anomalies],
        lairs=[dict(ground=pt(l["ground"])) for l in lairs],
        obstacles=[dict(kind=kind, polygon=rounded_hull(poly)) for kind, poly in obstacles],
        night_objects=night,
        picture=dict(terrain=spec["terrain"], seed=1000 + sid,
                     roads=[dict(kind=r["kind"], points=[pt(p) for p in r["points"]]) for r in roads],
                     water=water_idx,
                     decay=[dict(d, ground=pt(d["ground"])) for d in decay]),
    )


def rounded_hull(poly):
    """Rounding to the file's two decimals can dent a small polygon; the hull of the rounded
    points stays convex."""
    return [list(p) for p in geo.convex_hull([tuple(pt(p)) for p in poly])]


def clear_existing(poly, features, segments):
    for p, r in features:
        if geo.poly_point_dist(p, poly) < r:
            return False
    for a, b in segments:
        if geo.poly_seg_dist(a, b, poly) < 0.55:
            return False
    return True


def sectors():
    out = []
    for sid, spec in enumerate(SECTORS):
        s = layout_sector(sid, spec)
        write_json(f"sectors/sector_{sid:02d}.json", s)
        out.append(s)
    return out


# ---------------------------------------------------------------- texts

def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", newline="") as f:
        return f.read().split("\n")


def write_lines(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))


def replace_lines(path, mine, min_lines=4):
    """Sets only the given line numbers; every other line of the file is kept as it is."""
    lines = read_lines(path)
    while len(lines) < min_lines:
        lines.append("")
    for n, text in mine.items():
        lines[n] = text
    write_lines(path, lines)


def texts():
    li = {"ru": 2, "en": 1}
    for lang in LANGS:
        k = li[lang]
        base = os.path.join(CONTENT, "text", lang)
        items = [
            "&".join(e[k] for e in cat.EQUIPMENT) + "&",
            "&".join(w[k] for w in cat.WEAPONS) + "&",
            "&".join(a[k] for a in cat.ARMOUR) + "&",
            "&".join(a[k] for a in cat.ARTIFACTS),
        ]
        write_lines(os.path.join(base, "items.txt"), items)
        locals_lines = ["&".join(l[k] for l in s["locals"]) for s in SECTORS]
        write_lines(os.path.join(base, "locals.txt"), locals_lines)
        sector_names = "&".join(s[lang] for s in SECTORS)
        mutant_names = "&".join(m[k] for m in cat.MUTANTS)
        replace_lines(os.path.join(base, "names.txt"), {0: sector_names, 3: mutant_names})
        replace_lines(os.path.join(base, "npc.txt"), {0: "&".join(n[k] for n in cat.NPCS)})
    for lst in (cat.WEAPONS, cat.ARMOUR, cat.EQUIPMENT, cat.ARTIFACTS, cat.MUTANTS, cat.NPCS):
        for row in lst:
            for name in (row[1], row[2]):
                assert "&" not in name and "\n" not in name, name


def main():
    catalogues()
    groups()
    tunables()
    sectors()
    texts()
    print("content written to", CONTENT)


if __name__ == "__main__":
    main()
