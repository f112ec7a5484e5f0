#!/usr/bin/env python3
"""Writes the campaign's mission data from one set of rules.

For every mission of both factions (110 of side R, 111 of side Z) the rules
below decide what the mission holds: its clear condition (a row of the clear
masks), the counts its conditions compare, its time limit and gauges, its
speakers, the units and small enemies its four event lists bring in, the
unit and small-enemy types it loads, the two start positions, the mission
window's text, and the map events' texts. The output is fixed C++ data
(plain constant arrays) and one table in docs/campaign.md:

  opponents/em_kx_set1st_plan.h   the event lists, load types, start positions, speaker sets
  battle/one_misn_plan.h          per mission: clear condition, needs, gauges, time, speakers
  frontend/one_text_plan.h        the mission texts and the event texts
  docs/campaign.md                the section between the "missions" markers

Run it from anywhere: `python3 scripts/campaign-plan.py`. It writes the same
files every time; `--check` only reports whether they are up to date.
"""

import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
N_MISSIONS = (110, 111)
FACTION = ("R", "Z")
FACTION_NAME = ("AUREN", "OSTRUM")

# ---- where the missions are fought (battle/one_misn_layout.h) ---------------------------------


def terrain1(f, m):
    return 80 <= m <= 97 or (f == 0 and m in (74, 75))


def stage_of(f, m):
    if f == 0 and m == 10:
        return 0
    if f == 0 and m == 20:
        return 1
    if (f, m) in ((0, 62), (1, 73)):
        return 12
    if terrain1(f, m):
        return 9 + m % 9
    ground = (2, 3, 4, 5, 6, 7, 8, 18, 19, 20, 21, 22, 0, 1)
    return ground[(m + f) % 14]


def scene_of(f, m):
    st = stage_of(f, m)
    return sum(1 for k in range(m) if stage_of(f, k) == st)


def is_space(st):
    return 12 <= st <= 16


def is_high(st):
    # Stages of terrain 1 that are not space: the units fight there in
    # their space form (the hangar's terrain rule), over a floor.
    return st in (9, 10, 11, 17)


STAGE_NAME = [
    "GRASS PLAIN", "LAKESIDE BASE", "NIGHT CITY", "DESERT RIDGE", "DUSK VALLEY",
    "CANYON ROAD", "FLOODED DOCKS", "COASTAL CLIFFS", "FORTRESS HALL", "HIGH CLOUDS",
    "UPPER SKIES", "EMBER FIELDS", "ORBIT LINE", "ASTEROID BELT", "DEBRIS RING",
    "STATION WRECK", "DEEP SPACE", "STRATOSPHERE", "GREY FOUNDRY", "LAKE FLOOR",
    "SEA TRENCH", "RED WASTES", "SAND SEA",
]


def stage_kind_word(st):
    return "SPACE" if is_space(st) else "SKY" if is_high(st) else "GROUND"


# ---- the clear masks used (battle/clear_check.cpp, OneClearTable) ------------------------------
# index: (win bits, lose bits)
MASK = {
    0: (0x01, 0x01), 1: (0x01, 0x05), 3: (0x04, 0x05), 4: (0x10, 0x01), 5: (0x02, 0x03),
    6: (0x02, 0x09), 7: (0x01, 0x11), 8: (0x02, 0x11), 9: (0x01, 0x03), 10: (0x05, 0x05),
    12: (0x02, 0x01), 14: (0x02, 0x05), 17: (0x10, 0x05), 20: (0x10, 0x03), 36: (0x0a, 0x01),
}

# Mission kinds: what the mission asks, and the clear-mask rows that say it.
#   G  empty the enemy gauge           T  destroy the marked targets
#   H  hold out until the clock ends   P  protect the own marked units (win on the gauge)
#   E  escort own marked units out     S  stop marked enemies before they escape
#   D  destroy or drive off the marked enemy leader
KIND_WORD = {"G": "gauge", "T": "targets", "H": "hold out", "P": "protect", "E": "escort", "S": "stop escape",
             "D": "drive off"}

# ---- unit types --------------------------------------------------------------------------------
# A faction's mech types by where they can fight (the hangar's terrain classes):
# any stage, ground stages only, stages of terrain 1 only.
MECHS = {
    0: {"any": [0, 1, 2, 9, 10, 11], "ground": [6, 7, 19, 20], "t1": [8]},
    1: {"any": [3, 4, 5, 17], "ground": [12, 13, 14, 15, 16], "t1": [18]},
}
# The enemy mechs by tier (0 to 4) of the mission, per enemy faction and stage kind.
ENEMY_POOL = {
    (1, "ground"): [[3, 4], [3, 4, 5], [4, 5, 12, 13], [5, 13, 14, 15], [14, 15, 16, 17]],
    (1, "t1"): [[3, 4], [3, 4, 5], [4, 5, 17], [5, 17, 18], [17, 18, 5]],
    (0, "ground"): [[2, 20], [2, 0, 20], [0, 1, 6, 7], [1, 9, 10, 19], [9, 10, 11, 19]],
    (0, "t1"): [[2, 0], [0, 2, 1], [0, 1, 9], [9, 10, 8], [10, 11, 8]],
}
# Own units the missions give the player to protect or escort.
ALLY_POOL = {(0, "ground"): [20, 2, 0], (0, "t1"): [0, 2], (1, "ground"): [3, 4], (1, "t1"): [3, 4]}
# The heavy units (Brontars) by faction, and where they can fight.
BRONTARS = {
    0: {"ground": [0x23, 0x24, 0x25, 0x27, 0x29], "space": [0x24, 0x25, 0x29], "high": [0x29, 0x24]},
    1: {"ground": [0x21, 0x22, 0x2a, 0x26], "space": [0x20, 0x21], "high": [0x22, 0x21]},
}
BRONTAR_SIDE = {0x20: 1, 0x21: 1, 0x22: 1, 0x26: 1, 0x2a: 1, 0x23: 0, 0x24: 0, 0x25: 0, 0x27: 0, 0x28: 0, 0x29: 0}
# The special unit the arcade's stage tables bring onto a stage.
STAGE_SPECIAL = {3: 0x21, 9: 0x29, 11: 0x22}


def names(types):
    out = []
    for t in types:
        if type_name(t) not in out:
            out.append(type_name(t))
    return " AND ".join(out)


def variant_of(t):
    return 1 if t in (19, 20) else 0


def type_name(t):
    if t >= 0x30:
        return "BATTLESHIP %02X" % t
    if t >= 0x20:
        return "BRONTAR %02X" % t
    f = 1 if (3 <= t <= 5 or 12 <= t <= 18) else 0
    return "%s-%02d" % (("AR", "OS")[f], t)


# Small enemies by faction: ground vehicles, aircraft over ground stages,
# aircraft in space; 13 the slow escort craft and 14 the standing target
# serve both sides.
ZAKO = {
    0: {"vehicle": [3], "air": [4, 5, 10], "space": [5, 10]},
    1: {"vehicle": [0], "air": [2, 11, 12], "space": [11]},
}
ZAKO_NAME = {0: "CARRIERS", 1: "RIDERS", 2: "FIGHTERS", 3: "TANKS", 4: "GUNSHIPS", 5: "INTERCEPTORS",
             10: "STRIKE CRAFT", 11: "RAIDERS", 12: "BOMBERS", 13: "TRANSPORTS", 14: "POSTS", 15: "DRONES"}
AIRCRAFT = (2, 4, 5, 10, 11, 12)

# ---- the battleship scenes (one ship each; docs/battleship.md) ---------------------------------
# faction, mission, type, scenario, start waypoint, campaign row, x, y, z, yaw, speaker
SHIPS = [
    (0, 26, 0x31, 7, 4, 0, 680.0, 240.0, 1500.0, 0, 3),
    (0, 40, 0x34, 2, 0, 1, 1648.0, 60.0, 968.0, 64, 3),
    (0, 54, 0x34, 3, 0, 2, 968.0, 60.0, 1100.0, 64, 3),
    (0, 68, 0x36, 2, 0, 2, 968.0, 140.0, 1200.0, 0, 3),
    (1, 25, 0x38, 2, 0, 2, 968.0, 300.0, 1200.0, 0, 1),
    (1, 39, 0x38, 7, 0, 7, 968.0, 300.0, 1200.0, 0, 1),
    (1, 53, 0x39, 2, 0, 2, 968.0, 60.0, 800.0, 0, 1),
    (1, 67, 0x31, 9, 0, 4, 968.0, 150.0, 1000.0, 0, 1),
    (0, 30, 0x30, 0, 0, 0, 968.0, 100.0, 1150.0, 0, 3), (1, 30, 0x30, 1, 0, 1, 968.0, 100.0, 1150.0, 0, 3),
    (0, 31, 0x30, 2, 0, 2, 968.0, 100.0, 1150.0, 0, 3), (1, 31, 0x30, 3, 0, 3, 968.0, 100.0, 1150.0, 0, 3),
    (0, 32, 0x30, 4, 0, 4, 968.0, 100.0, 1150.0, 0, 3), (1, 32, 0x30, 5, 0, 5, 968.0, 100.0, 1150.0, 0, 3),
    (0, 33, 0x30, 6, 0, 6, 968.0, 100.0, 1150.0, 0, 3), (1, 33, 0x30, 7, 0, 7, 968.0, 100.0, 1150.0, 0, 3),
    (0, 34, 0x30, 8, 0, 8, 968.0, 100.0, 1150.0, 0, 3), (0, 35, 0x30, 9, 0, 9, 968.0, 100.0, 1150.0, 0, 3),
    (1, 35, 0x30, 10, 0, 0, 968.0, 100.0, 1150.0, 0, 3), (0, 36, 0x30, 11, 0, 1, 968.0, 100.0, 1150.0, 0, 3),
    (1, 36, 0x30, 12, 0, 2, 968.0, 100.0, 1150.0, 0, 3), (0, 37, 0x31, 0, 0, 0, 968.0, 150.0, 1150.0, 0, 3),
    (1, 37, 0x31, 1, 0, 1, 968.0, 150.0, 1150.0, 0, 3), (0, 38, 0x31, 2, 0, 2, 968.0, 150.0, 1150.0, 0, 3),
    (1, 38, 0x31, 3, 0, 3, 968.0, 150.0, 1150.0, 0, 3), (0, 39, 0x31, 4, 0, 4, 968.0, 150.0, 1150.0, 0, 3),
    (1, 41, 0x31, 5, 0, 5, 968.0, 150.0, 1150.0, 0, 3), (0, 42, 0x31, 6, 0, 6, 968.0, 150.0, 1150.0, 0, 3),
    (1, 42, 0x31, 8, 0, 8, 968.0, 150.0, 1150.0, 0, 3), (0, 43, 0x31, 10, 0, 10, 968.0, 150.0, 1150.0, 0, 3),
    (1, 43, 0x32, 0, 0, 0, 968.0, 10.0, 1150.0, 0, 3), (0, 44, 0x32, 1, 0, 1, 968.0, 10.0, 1150.0, 0, 3),
    (1, 44, 0x33, 0, 0, 0, 968.0, 120.0, 1150.0, 0, 3), (0, 45, 0x33, 1, 0, 1, 968.0, 120.0, 1150.0, 0, 3),
    (1, 45, 0x33, 2, 0, 0, 968.0, 120.0, 1150.0, 0, 3), (0, 46, 0x35, 3, 0, 3, 968.0, 100.0, 1150.0, 0, 3),
    (1, 46, 0x35, 4, 0, 4, 968.0, 100.0, 1150.0, 0, 3), (0, 47, 0x36, 3, 0, 3, 968.0, 100.0, 1150.0, 0, 3),
    (1, 47, 0x36, 4, 0, 4, 968.0, 100.0, 1150.0, 0, 3), (0, 48, 0x36, 6, 0, 6, 968.0, 100.0, 1150.0, 0, 3),
    (1, 48, 0x38, 3, 0, 3, 968.0, 100.0, 1150.0, 0, 3), (0, 49, 0x38, 5, 0, 5, 968.0, 100.0, 1150.0, 0, 3),
    (1, 49, 0x39, 3, 0, 3, 968.0, 100.0, 1150.0, 0, 3), (0, 50, 0x39, 4, 0, 4, 968.0, 100.0, 1150.0, 0, 3),
    (1, 50, 0x39, 8, 0, 8, 968.0, 100.0, 1150.0, 0, 3), (0, 51, 0x3B, 2, 0, 0, 968.0, 100.0, 1150.0, 0, 3),
    (1, 51, 0x3C, 0, 0, 0, 968.0, 100.0, 1150.0, 0, 3), (0, 52, 0x3D, 1, 0, 1, 968.0, 0.0, 1150.0, 0, 3),
]
SHIP_BY = {(s[0], s[1]): s for s in SHIPS}
# The ship scenarios that run the escape machine in the campaign (the ship leaves the field).
SHIP_ESCAPES = {(0x31, 7), (0x31, 9), (0x34, 2), (0x34, 3), (0x35, 3), (0x35, 4), (0x36, 2), (0x36, 3), (0x36, 4),
                (0x36, 6), (0x38, 2), (0x38, 3), (0x38, 5), (0x38, 7), (0x39, 2), (0x39, 3), (0x39, 4), (0x39, 8),
                (0x3B, 2), (0x3C, 0), (0x3D, 1)}


def ship_side(t):
    return 1 if t >= 0x36 else 0


# ---- rows --------------------------------------------------------------------------------------


class Row:
    """One event row, written as a call of the row builders of em_kx_set1st_data.cpp."""

    def __init__(self, row_kind, **a):
        self.kind = row_kind
        self.a = a

    # The fields of the designated-initializer builders, in their order, with
    # the values they default to (the type is always written).
    FIELDS = {
        "unit": ("unit", {"delay": 0, "type": None, "variant": 0, "grade": 0, "level": 0, "count_cap": 10,
                          "extra_cap": 100, "x": 0.0, "y": 0.0, "z": 0.0, "yaw": 0, "b12": 0, "app": 3, "speaker": 0,
                          "scenario": 0, "kind": 0, "info": 0, "vital_retreat": 0}),
        "zako": ("zk", {"delay": 0, "type": None, "count_cap": 10, "x": 0.0, "y": 0.0, "z": 0.0, "yaw": 0,
                        "param": 0, "variant": 0, "extra": 0, "info": 0}),
    }

    def cpp(self):
        a = self.a
        if self.kind in self.FIELDS:
            builder, fields = self.FIELDS[self.kind]
            parts = [".%s = %s" % (k, fmt(k, a.get(k, d))) for k, d in fields.items() if a.get(k, d) != d or d is None]
            return "%s({%s})" % (builder, ", ".join(parts))
        if self.kind == "radio":
            return "radio(%d, %d, %d, %d, %s)" % (a["delay"], a["speaker"], a["line"], a["cond"],
                                                   "true" if a["window"] else "false")
        if self.kind == "music":
            return "music(%d, %d)" % (a["delay"], a["number"])
        if self.kind == "barrier":
            if a.get("extra_cap", 100) == 100:
                return "barrier(%d, 0x%02x)" % (a["delay"], a["count_cap"])
            return "barrier(%d, 0x%02x, 0x%02x)" % (a["delay"], a["count_cap"], a["extra_cap"])
        if self.kind == "loop":
            return "loop(%d)" % a["back"]
        raise ValueError(self.kind)


def fmt(k, v):
    if isinstance(v, float):
        return "%.1ff" % v
    if k in ("type",) and v >= 0x20:
        return "0x%02x" % v
    if k in ("b12", "count_cap", "extra_cap") and v >= 8:
        return "0x%02x" % v
    return str(v)


def unit(**a):
    return Row("unit", **a)


def zako(**a):
    return Row("zako", **a)


def radio(delay, speaker, line, cond=127, window=True):
    return Row("radio", delay=delay, speaker=speaker, line=line, cond=cond, window=window)


def music(delay, number):
    return Row("music", delay=delay, number=number)


def barrier(delay, count_cap, extra_cap=100):
    return Row("barrier", delay=delay, count_cap=count_cap, extra_cap=extra_cap)


def loop(back):
    return Row("loop", back=back)


# Radio speakers (slots of the mission's speaker set) and their lines.
SPK_PARTNER, SPK_LEADER, SPK_OPERATOR, SPK_ENEMY, SPK_COMMAND, SPK_SPECIAL = 1, 2, 3, 4, 5, 6
LINE = {"brief": 1, "go": 2, "contact": 3, "taunt": 4, "cleared": 5, "more": 6, "heavy": 7, "targets": 8,
        "escaping": 9, "hold": 10, "protect": 11, "moving": 12, "boss": 13, "last": 14, "retreat": 15}


# ---- the mission plan --------------------------------------------------------------------------


class Mission:
    def __init__(self, f, m):
        self.f, self.m = f, m
        self.stage = stage_of(f, m)
        self.scene = scene_of(f, m)
        self.space = is_space(self.stage)
        self.high = is_high(self.stage)
        self.terrain = "t1" if (self.space or self.high) else "ground"
        self.own, self.en = f, f ^ 1
        n = N_MISSIONS[f]
        self.tier = min(4, m * 5 // n)
        self.lists = [[], [], [], []]
        self.types = []          # (type, variant, side)
        self.zako = []           # small-enemy types
        self.pos = None
        self.kind = "G"
        self.mask = 0
        self.defeat = [0, 0]
        self.escape = [0, 0]
        self.gauge = [600, 600]
        self.time = 180
        self.speaker_set = 0
        self.stage_bits = 0
        self.comes = []          # what comes, for the texts and the table
        self.story = ""
        self.fixed = False

    # lists by role
    def own_a(self):
        return self.lists[self.own]

    def en_a(self):
        return self.lists[self.en]

    def own_b(self):
        return self.lists[2 + self.own]

    def en_b(self):
        return self.lists[2 + self.en]

    def load(self, t, side):
        v = variant_of(t) if t < 0x20 else 0
        key = (t, v, side)
        if key not in self.types:
            self.types.append(key)
        return v

    def load_zako(self, t):
        if t not in self.zako:
            self.zako.append(t)

    # where a side stands: its home line's z, the direction towards the centre
    def home_z(self, side):
        return 1268.0 if side == 1 else 668.0

    def front(self, side, k):
        """Spawn point k (0..4) of a side's units: on its half of the field."""
        xs = (858.0, 1078.0, 968.0, 760.0, 1176.0)
        if self.space:
            z = 1240.0 if side == 1 else 696.0
            ys = (300.0, 340.0, 270.0, 360.0, 250.0)   # about the height the sortie starts at
            return xs[k % 5], ys[k % 5], z
        z = 1250.0 if side == 1 else 700.0
        if self.stage == 6 and side == 1:
            z = 1300.0   # past the ramps of the north half
        return xs[k % 5], 0.0, z


def level_of(tier, boost=0):
    return min(31, (6, 10, 14, 18, 22)[tier] + boost)


def grade_of(tier, boost=0):
    return min(4, tier + boost)


def pick(seq, i):
    return seq[i % len(seq)]


def h(f, m, salt):
    """A fixed scramble of the mission number: the rules' only variety."""
    x = ((f * 1000 + m) * 2654435761 + salt * 40503 + 12345) & 0xFFFFFFFF
    x ^= x >> 15
    x = (x * 2246822519) & 0xFFFFFFFF
    x ^= x >> 13
    return x % 997


# ---- building blocks ---------------------------------------------------------------------------


def roster(ms):
    """The mission's two enemy mech types (a mission loads at most four unit
    types besides the sortie's two: these, a heavy unit and an own unit)."""
    pool = ENEMY_POOL[(ms.en, ms.terrain)][ms.tier]
    i = h(ms.f, ms.m, 0)
    return [pick(pool, i), pick(pool, i + 1)]


def enemy_mechs(ms, count, salt=0):
    r = roster(ms)
    return [r[(salt + i) % 2] for i in range(count)]


def place_unit(ms, side, t, k, app, delay=0, boost=0, **more):
    """A unit row: stands at its side's spawn point k (app 15), drops in from
    above it (3) or walks in across the area border (2); in space it stands
    (15) or flies in from the restart point (7, x 0)."""
    v = ms.load(t, side)
    x, y, z = ms.front(side, k)
    if ms.space:
        if app == 3 or app == 2:
            x, y, z, app = 0.0, 0.0, 0.0, 7
    else:
        if app == 3:
            y = 500.0
        elif app == 2:
            z = 1480.0 if side == 1 else 456.0
    r = dict(delay=delay, type=t, variant=v, grade=grade_of(ms.tier, boost), level=level_of(ms.tier, 2 * boost),
             x=x, y=y, z=z, app=app)
    r.update(more)
    return unit(**r)


def zako_row(ms, side, t, k, delay=0, count_cap=10, extra=0, info=0):
    ms.load_zako(t)
    if ms.space:
        # Relative to the battle centre, turned by the yaw: 600 out on the enemy's side.
        # Yaw 0 puts it on the +z side of the centre: side 1's half.
        yaw = ((k * 24) % 96 - 48) if side == 1 else (128 + (k * 24) % 96 - 48)
        return zako(delay=delay, type=t, count_cap=count_cap, x=0.0, y=float(40 * (k % 3) - 40), z=600.0,
                    yaw=yaw_s8(yaw), variant=1 if t != 13 else 0, param=0x10 * (k % 2), extra=extra, info=info)
    xs = (820.0, 1116.0, 968.0, 700.0, 1236.0)
    z = 1320.0 if side == 1 else 616.0
    yaw = -128 if side == 1 else 0
    if t in AIRCRAFT:
        return zako(delay=delay, type=t, count_cap=count_cap, x=xs[k % 5], y=160.0, z=z, yaw=yaw, variant=1,
                    param=(k % 3) | ((k % 2) << 4), extra=extra, info=info)
    if t == 15:
        return zako(delay=delay, type=t, count_cap=count_cap, x=xs[k % 5], y=150.0, z=z, yaw=yaw, extra=extra,
                    info=info)
    if t == 14:
        # Standing posts: on the enemy's half, spread across it.
        px = (760.0, 1176.0, 968.0, 864.0, 1072.0)
        pz = 1180.0 if side == 1 else 756.0
        return zako(delay=delay, type=t, count_cap=count_cap, x=px[k % 5], y=0.0, z=pz, yaw=yaw, extra=extra,
                    info=info)
    if t == 13:
        return zako(delay=delay, type=t, count_cap=count_cap, x=xs[k % 5], y=0.0, z=z, yaw=yaw, extra=extra,
                    info=info)
    # Ground vehicles drive their route from the waypoint of the parameter.
    return zako(delay=delay, type=t, count_cap=count_cap, x=xs[k % 5], y=0.0, z=z, yaw=yaw, variant=k % 3,
                param=k % 4, extra=extra, info=info)


def yaw_s8(v):
    v &= 0xff
    return v - 256 if v >= 128 else v


def zako_types(ms, side, n=2):
    z = ZAKO[side]
    if ms.space:
        pool = z["space"]
    elif ms.high:
        pool = z["air"][-2:] if side == 0 else z["air"][1:]
    else:
        pool = z["vehicle"] + z["air"]
    out = []
    for i in range(n):
        t = pick(pool, h(ms.f, ms.m, 7) + i)
        if t not in out:
            out.append(t)
    return out


def zako_stream(ms, lst, delay, cap, types, looped=True):
    """Small enemies of the enemy side: a pair every few seconds while at
    most `cap` are alive; the pair repeats for the whole mission."""
    side = ms.en
    a = zako_row(ms, side, types[0], h(ms.f, ms.m, 3) % 5, delay=delay, count_cap=cap)
    b = zako_row(ms, side, types[-1], (h(ms.f, ms.m, 3) + 2) % 5, delay=1, count_cap=cap)
    lst += [a, b]
    if types[0] == 0 or types[-1] == 0:
        ms.load_zako(1)   # the carriers' riders
    if looped:
        lst.append(loop(2))
    ms.comes.append("%s" % " AND ".join(ZAKO_NAME[t] for t in types))


def brontar_for(ms, side):
    kind = "space" if ms.space else "high" if ms.high else "ground"
    sp = STAGE_SPECIAL.get(ms.stage)
    if sp is not None and BRONTAR_SIDE[sp] == side:
        return sp
    return pick(BRONTARS[side][kind], h(ms.f, ms.m, 11))


# ---- mission kinds -----------------------------------------------------------------------------


def opening(ms, objective_line):
    """The own side's radio list: the commander's order, the partner's answer."""
    a = ms.own_a()
    a.append(radio(2, SPK_COMMAND, LINE["brief"], window=True))
    a.append(radio(4, SPK_PARTNER, objective_line, window=True))


def waves(ms, first_delay, n_waves, per_wave, boss=False, marked=False, loop_more=True, salt=0):
    """The enemy's units: wave after wave, each held back by a barrier until
    the last one is down; an optional heavy unit; then reinforcements one at
    a time for as long as the mission lasts."""
    b = ms.en_b()
    types = enemy_mechs(ms, n_waves * per_wave + 1, salt)
    ms.comes.append("%d WAVES OF %s" % (n_waves, names(types[:n_waves * per_wave])))
    i = 0
    for w in range(n_waves):
        for k in range(per_wave):
            app = 15 if w == 0 else (3 if (w + k) % 2 == 0 else 2)
            b.append(place_unit(ms, ms.en, types[i], k, app, delay=(first_delay if w == 0 else 2) if k == 0 else 0,
                                speaker=(SPK_LEADER if (w == 0 and k == 0) else 0), info=1 if (w == 0 and k == 0) else 0))
            i += 1
        b.append(barrier(0, 0))
        if w == 0:
            b.append(radio(1, SPK_OPERATOR, LINE["cleared"]))
    if boss:
        t = brontar_for(ms, ms.en)
        b.append(music(1, 8))
        b.append(radio(0, SPK_OPERATOR, LINE["heavy"]))
        b.append(place_unit(ms, ms.en, t, 2, 15 if ms.space else 3, delay=2, boost=1,
                            b12=1 if marked else 0, info=3, speaker=SPK_SPECIAL))
        ms.comes.append(type_name(t))
        if not marked:
            b.append(barrier(0, 0))
    if loop_more:
        t = types[-1]
        b.append(place_unit(ms, ms.en, t, 4, 3, delay=4, count_cap=1))
        b.append(loop(1))
        ms.comes.append("REINFORCEMENTS")
    return types


def leader_line(ms):
    # The enemy leader taunts while the unit with its speaker slot lives.
    ms.en_a().append(radio(6, SPK_LEADER, LINE["taunt"], cond=255, window=True))


def plan_gauge(ms, zako=None):
    ms.kind = "G"
    v = h(ms.f, ms.m, 1) % 4
    ms.mask = 9 if v == 1 else 7 if v == 2 else 0
    if ms.mask == 7:
        ms.time = 150 + 30 * (ms.tier // 2)
    ms.gauge[ms.en] = 300 + 75 * ms.tier
    opening(ms, LINE["go"])
    boss = ms.tier >= 2 and h(ms.f, ms.m, 2) % 3 == 0 or (ms.stage in STAGE_SPECIAL and ms.tier >= 1)
    waves(ms, 2, 2, 2 if ms.tier < 3 else 3, boss=boss)
    leader_line(ms)
    zt = zako or zako_types(ms, ms.en)
    zako_stream(ms, ms.en_a(), 5, 2, zt)


def plan_targets(ms, need=None):
    ms.kind = "T"
    ms.mask = (12, 5, 8, 12)[h(ms.f, ms.m, 1) % 4]
    if ms.mask == 8:
        ms.time = 150 + 30 * (ms.tier // 2)
    need = need or 1 + ms.tier // 2 + (1 if h(ms.f, ms.m, 4) % 2 else 0)
    opening(ms, LINE["targets"])
    b = ms.en_b()
    types = enemy_mechs(ms, 4, 5)
    posts = (not ms.space) and h(ms.f, ms.m, 6) % 2 == 0
    marked = 0
    if posts:
        # Standing posts to destroy (a destroyed post stands on as a wreck),
        # guarded by a wave.
        for k in range(need):
            b.append(zako_row(ms, ms.en, 14, k, delay=1 if k == 0 else 0, extra=1, info=4))
        marked = need
        ms.comes.append("%d POSTS (TARGETS)" % need)
        b.append(place_unit(ms, ms.en, types[0], 0, 15, delay=1, speaker=SPK_LEADER, info=1))
        b.append(place_unit(ms, ms.en, types[1], 1, 3, delay=0))
        ms.comes.append("GUARDS: " + names(types[:2]))
    else:
        # Marked units: two on the field, the rest follow as the first fall.
        first = min(need, 2)
        for k in range(first):
            b.append(place_unit(ms, ms.en, types[k], k, 15, delay=2 if k == 0 else 0, b12=1, info=2,
                                speaker=SPK_LEADER if k == 0 else 0))
        marked = first
        b.append(place_unit(ms, ms.en, types[2], 2, 3, delay=1))
        ms.comes.append("%s (%d TARGET%s)" % (names(types[:first]), first, "S" if first > 1 else ""))
        for k in range(first, need):
            b.append(barrier(0, 10, first - 1))
            b.append(radio(0, SPK_OPERATOR, LINE["more"]))
            b.append(place_unit(ms, ms.en, types[k % 4], k % 3, 2 if k % 2 else 3, delay=2, b12=1, info=2))
            marked += 1
            ms.comes.append("1 MORE TARGET")
    boss = ms.tier >= 3 and h(ms.f, ms.m, 2) % 2 == 0
    if boss:
        t = brontar_for(ms, ms.en)
        # After the targets (posts stand on as wrecks and keep their extra
        # count: after the guards then).
        b.append(barrier(0, 0) if posts else barrier(0, 10, 0))
        b.append(music(0, 8))
        b.append(radio(1, SPK_OPERATOR, LINE["heavy"]))
        b.append(place_unit(ms, ms.en, t, 2, 15 if ms.space else 3, delay=2, boost=1, b12=1, info=3,
                            speaker=SPK_SPECIAL))
        marked += 1
        need += 1
        ms.comes.append(type_name(t) + " (TARGET)")
    # Escorts one at a time while the targets stand.
    b.append(place_unit(ms, ms.en, types[3], 4, 3, delay=5, count_cap=0))
    b.append(loop(1))
    ms.comes.append("ESCORTS")
    ms.defeat[ms.en] = need
    leader_line(ms)
    zt = zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 6, 1, zt)


def plan_hold(ms):
    ms.kind = "H"
    ms.mask = 20 if h(ms.f, ms.m, 1) % 3 == 0 else 4
    ms.time = (60, 60, 75, 90, 90)[ms.tier]
    opening(ms, LINE["hold"])
    b = ms.en_b()
    types = enemy_mechs(ms, 4, 8)
    for k in range(2):
        b.append(place_unit(ms, ms.en, types[k], k, 3, delay=2 if k == 0 else 0,
                            speaker=SPK_LEADER if k == 0 else 0, info=1 if k == 0 else 0))
    ms.comes.append(names(types) + " IN WAVES")
    # Pressure: a unit whenever fewer than two stand, from the border or from above.
    b.append(place_unit(ms, ms.en, types[2], 3, 2, delay=3, count_cap=1))
    b.append(place_unit(ms, ms.en, types[3], 4, 3, delay=3, count_cap=1))
    b.append(loop(2))
    ms.comes.append("UNTIL THE CLOCK ENDS")
    a = ms.own_a()
    a.append(radio(ms.time // 2, SPK_OPERATOR, LINE["hold"]))
    a.append(radio(ms.time // 2 - 10, SPK_COMMAND, LINE["last"], window=False))
    leader_line(ms)
    zt = zako_types(ms, ms.en)
    zako_stream(ms, ms.en_a(), 3, 3, zt)


def ally_type(ms, salt=0):
    return pick(ALLY_POOL[(ms.own, ms.terrain)], h(ms.f, ms.m, 9) + salt)


def plan_protect(ms):
    ms.kind = "P"
    ms.mask = 17 if h(ms.f, ms.m, 1) % 3 == 0 else 1
    if ms.mask == 17:
        ms.time = (60, 60, 75, 90, 90)[ms.tier]
    ms.gauge[ms.en] = 300 + 75 * ms.tier
    ms.defeat[ms.own] = 1
    opening(ms, LINE["protect"])
    ob = ms.own_b()
    t = ally_type(ms)
    ob.append(place_unit(ms, ms.own, t, 2, 15, delay=0, b12=1, info=5, speaker=SPK_SPECIAL,
                         level=level_of(ms.tier), grade=grade_of(ms.tier)))
    ob.append(radio(3, SPK_SPECIAL, LINE["protect"], cond=255))
    ms.comes.insert(0, "OWN %s TO PROTECT" % type_name(t))
    waves(ms, 3, 2, 2, boss=ms.tier >= 3 and h(ms.f, ms.m, 2) % 2 == 0, salt=2)
    leader_line(ms)
    zt = zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 6, 1, zt)


def plan_escort(ms):
    ms.kind = "E"
    ms.mask = 10 if h(ms.f, ms.m, 1) % 2 else 3
    ms.gauge[ms.en] = 400 + 75 * ms.tier
    runners = 1 if ms.tier < 2 else 2
    ms.escape[ms.own] = runners
    ms.defeat[ms.own] = 1
    opening(ms, LINE["moving"])
    ob = ms.own_b()
    for k in range(runners):
        t = ally_type(ms, k)
        # Leave after 20 seconds for a point of the stage (ground), or the area's edge.
        b12 = 1 | 2 | (1 << 3) | ((4 | ((h(ms.f, ms.m, 12) + k) % 2) << 6) if not ms.space else 0)
        ob.append(place_unit(ms, ms.own, t, 2 + k, 15, delay=0, b12=b12, info=5,
                             speaker=SPK_SPECIAL if k == 0 else 0))
    ob.append(radio(20, SPK_SPECIAL, LINE["moving"], cond=255))
    ms.comes.insert(0, "%d OWN UNIT%s TO ESCORT" % (runners, "S" if runners > 1 else ""))
    waves(ms, 3, 2, 2 if runners == 1 else 1, salt=4)
    leader_line(ms)
    zt = zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 5, 1, zt)


def plan_stop(ms):
    ms.kind = "S"
    ms.mask = 6
    runners = 1 if ms.tier < 3 else 2
    ms.defeat[ms.en] = runners
    ms.escape[ms.en] = 1
    opening(ms, LINE["escaping"])
    b = ms.en_b()
    types = enemy_mechs(ms, 4, 10)
    for k in range(runners):
        # They run for a point of the stage after 10 seconds (20 from tier 2 on;
        # the second 10 seconds later).
        b12 = 1 | 2 | ((k + (1 if ms.tier >= 2 else 0)) << 3) | \
            ((4 | ((h(ms.f, ms.m, 12) + k) % 2) << 6) if not ms.space else 0)
        b.append(place_unit(ms, ms.en, types[k], k, 15, delay=2 if k == 0 else 0, b12=b12, info=6,
                            speaker=SPK_LEADER if k == 0 else 0))
    ms.comes.append("%s (%d RUNNER%s)" % (names(types[:runners]), runners, "S" if runners > 1 else ""))
    b.append(place_unit(ms, ms.en, types[2], 2, 3, delay=1))
    b.append(place_unit(ms, ms.en, types[3], 4, 2, delay=6, count_cap=0))
    b.append(loop(1))
    ms.comes.append("GUARDS")
    ms.en_a().append(radio(18, SPK_LEADER, LINE["retreat"], cond=255))
    zt = zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 4, 1, zt)


def plan_drive_off(ms):
    ms.kind = "D"
    ms.mask = 36
    ms.defeat[ms.en] = 1
    ms.escape[ms.en] = 1
    opening(ms, LINE["targets"])
    b = ms.en_b()
    types = enemy_mechs(ms, 3, 13)
    # The leader withdraws at half its vital.
    b.append(place_unit(ms, ms.en, types[0], 2, 15, delay=2, boost=1, b12=1, vital_retreat=2, info=1,
                        speaker=SPK_LEADER))
    b.append(place_unit(ms, ms.en, types[1], 0, 15, delay=0))
    b.append(place_unit(ms, ms.en, types[2], 1, 3, delay=0))
    ms.comes.append("LEADER %s, GUARDS %s" % (type_name(types[0]), names(types[1:])))
    b.append(place_unit(ms, ms.en, types[1], 4, 3, delay=5, count_cap=0))
    b.append(loop(1))
    ms.comes.append("GUARDS")
    leader_line(ms)
    zt = zako_types(ms, ms.en)
    zako_stream(ms, ms.en_a(), 5, 2, zt)


# ---- the missions the story places -------------------------------------------------------------


def plan_ship(ms):
    """A battleship scene: the ship comes in a second into the battle on its
    type's side; the fight around it follows from whose ship it is."""
    (_, _, t, scen, spawn, camp, x, y, z, yaw, spk) = SHIP_BY[(ms.f, ms.m)]
    side = ship_side(t)
    ms.load(t, side)
    row = unit(delay=1, type=t, grade=camp, x=x, y=y, z=z, yaw=yaw, b12=1, app=spawn, speaker=spk,
               scenario=scen)
    ms.lists[side].append(row)
    escapes = (t, scen) in SHIP_ESCAPES
    ms.story = "%s SHIP" % ("OWN" if side == ms.own else "ENEMY")
    if side == ms.own:
        if escapes:
            ms.kind, ms.mask = "E", 10
            ms.escape[ms.own] = 1
        else:
            ms.kind, ms.mask = "P", 1
        ms.defeat[ms.own] = 1
        ms.gauge[ms.en] = 300 + 75 * ms.tier
        ms.comes.append("OWN " + type_name(t))
        opening(ms, LINE["protect"])
        waves(ms, 3, 2, 2, salt=6)
    else:
        if escapes:
            ms.kind, ms.mask = "S", 6
            ms.escape[ms.en] = 1
        else:
            ms.kind, ms.mask = "T", 5 if h(ms.f, ms.m, 1) % 2 else 12
        ms.defeat[ms.en] = 1
        ms.comes.append(type_name(t) + " (TARGET)")
        opening(ms, LINE["targets"])
        b = ms.en_b()
        types = enemy_mechs(ms, 2, 6)
        b.append(place_unit(ms, ms.en, types[0], 0, 3, delay=3, speaker=SPK_LEADER, info=1))
        b.append(place_unit(ms, ms.en, types[1], 1, 3, delay=0))
        ms.comes.append("GUARDS: " + names(types))
        b.append(place_unit(ms, ms.en, types[1], 4, 3, delay=6, count_cap=0))
        b.append(loop(1))
        ms.comes.append("ESCORTS")
    leader_line(ms)
    # Faction 0's mission 35 brings side Z's carriers with their riders (the
    # riders keep a height band of their own in this mission).
    zt = [0, 2] if (ms.f, ms.m) == (0, 35) else zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 8, 1, zt)


def plan_carrier(ms):
    """Faction 0's mission 62 and faction 1's mission 73, in space: side 1's
    carrier Brontar (0x20) comes in; on side 0 a unit of type 0x00 waits for it
    and leaves once it is gone, with a unit of type 0x02. The carrier's fall
    does not decide the battle: the waiting unit has yet to leave."""
    ms.stage_bits = 0
    b0, b1 = ms.lists[2], ms.lists[3]
    for t in (0x00, 0x02):
        ms.load(t, 0)
    ms.load(0x20, 1)
    b0.append(unit(delay=1, type=0x00, level=8, x=900.0, y=300.0, z=760.0, app=15))
    b0.append(unit(type=0x02, level=8, x=1040.0, y=300.0, z=760.0, app=15))
    if ms.f == 0:
        # Side R: empty the gauge; the carrier is the biggest part of it, its
        # small craft keep coming.
        ms.kind, ms.mask = "G", 0
        ms.gauge[1] = 300 + 75 * ms.tier
        b1.append(unit(delay=2, type=0x20, level=8, x=968.0, y=300.0, z=1100.0, yaw=-128, app=15, info=3,
                       speaker=SPK_SPECIAL))
        ms.comes += ["OWN AR-00 AND AR-02", "CARRIER BRONTAR 20"]
        opening(ms, LINE["go"])
        zt = [11, 13]
        zako_stream(ms, ms.lists[1], 8, 2, zt)
        ms.lists[1].insert(0, radio(10, SPK_SPECIAL, LINE["taunt"], cond=255))
    else:
        # Side Z: hold out until the clock ends; the carrier's fall costs the
        # own gauge a good part.
        ms.kind, ms.mask = "H", 20
        ms.time = 90
        b1.append(unit(delay=2, type=0x20, level=8, x=968.0, y=300.0, z=1100.0, yaw=-128, app=15, info=5,
                       speaker=SPK_SPECIAL))
        ms.comes += ["OWN CARRIER BRONTAR 20", "AR-00 AND AR-02"]
        opening(ms, LINE["protect"])
        # Once both have fallen the enemy sends more (types other than the two above).
        ms.load(0x01, 0)
        b0.append(barrier(0, 0))
        b0.append(unit(delay=6, type=0x01, grade=2, level=14, x=0.0, app=7, count_cap=0))
        b0.append(loop(1))
        ms.comes.append("REINFORCEMENTS")
        zako_stream(ms, ms.lists[0], 8, 2, [5, 10])
    ms.pos_app = 15


def plan_horlak(ms):
    """Faction 0's mission 64 and faction 1's mission 79: side Z's Horlak
    (Brontar 0x26) and side R's ram Brontar (0x28), which flies at it."""
    b = ms.lists
    ms.load(0x26, 1)
    ms.load(0x28, 0)
    horlak = unit(delay=2, type=0x26, grade=grade_of(ms.tier), level=level_of(ms.tier), x=968.0, z=1280.0, app=15,
                  b12=1, info=3, speaker=SPK_SPECIAL)
    ram = unit(delay=8, type=0x28, grade=2, level=level_of(ms.tier), x=968.0, y=500.0, z=700.0, app=3, kind=1)
    b[3].append(horlak)
    # The ram comes in on side 0's list of its own: list B for side R, list A
    # (ahead of the small enemies) for side Z.
    b[2 if ms.f == 0 else 0].append(ram)
    if ms.f == 0:
        ms.kind, ms.mask = "T", 12
        ms.defeat[1] = 1
        ms.comes += ["BRONTAR 26 (TARGET)", "OWN BRONTAR 28"]
        opening(ms, LINE["targets"])
    else:
        ms.kind, ms.mask = "P", 1
        ms.defeat[1] = 1
        ms.gauge[0] = 300 + 75 * ms.tier
        ms.comes += ["OWN BRONTAR 26", "BRONTAR 28"]
        opening(ms, LINE["protect"])
    waves(ms, 4, 1, 2, salt=9)
    zt = zako_types(ms, ms.en, 1)
    zako_stream(ms, ms.en_a(), 6, 1, zt)


def plan_high_ram(ms):
    """Faction 0's mission 109: the ram Brontar (0x28) flies high over the
    field; protect it while the gauge empties."""
    ms.kind, ms.mask = "P", 1
    ms.defeat[0] = 1
    ms.gauge[1] = 300 + 75 * ms.tier
    ms.load(0x28, 0)
    ms.own_b().append(unit(delay=0, type=0x28, grade=3, level=level_of(ms.tier), x=968.0, y=450.0, z=760.0, app=15,
                           b12=1, info=5, speaker=SPK_SPECIAL))
    ms.comes.append("OWN BRONTAR 28")
    opening(ms, LINE["protect"])
    waves(ms, 3, 2, 2, salt=10)
    leader_line(ms)
    zako_stream(ms, ms.en_a(), 6, 1, zako_types(ms, ms.en, 1))


def plan_final(ms):
    """The last mission of a faction: hold the line until the clock ends
    against two waves, then the enemy's heavy unit and its escorts."""
    ms.kind = "H"
    ms.mask = 4
    ms.time = 120
    t = 0x21 if ms.f == 0 else 0x29
    opening(ms, LINE["last"])
    b = ms.en_b()
    types = enemy_mechs(ms, 4, 14)
    for w in range(2):
        for k in range(2):
            b.append(place_unit(ms, ms.en, types[2 * w + k], k, 3, delay=2 if k == 0 else 0,
                                boost=1, speaker=SPK_LEADER if (w == 0 and k == 0) else 0,
                                info=1 if (w == 0 and k == 0) else 0))
        b.append(barrier(0, 0))
    ms.comes.append("2 WAVES OF " + names(types))
    b.append(music(0, 8))
    b.append(radio(1, SPK_SPECIAL, LINE["boss"]))
    b.append(place_unit(ms, ms.en, t, 2, 15 if ms.space else 3, delay=2, boost=2, info=3,
                        speaker=SPK_SPECIAL))
    ms.comes.append(type_name(t))
    b.append(place_unit(ms, ms.en, types[3], 4, 3, delay=5, count_cap=0))
    b.append(loop(1))
    ms.comes.append("ESCORTS UNTIL THE CLOCK ENDS")
    a = ms.own_a()
    a.append(radio(ms.time // 2, SPK_OPERATOR, LINE["hold"]))
    a.append(radio(ms.time // 2 - 10, SPK_COMMAND, LINE["last"], window=False))
    leader_line(ms)
    zako_stream(ms, ms.en_a(), 6, 2, zako_types(ms, ms.en))


def plan_lying(ms):
    """Faction 1's mission 1: an enemy unit of type 0x00 lies on the field
    (its set-up hook holds it down for about 40 seconds): destroy it and its
    guards."""
    ms.kind, ms.mask = "T", 12
    ms.defeat[0] = 1
    ms.load(0x00, 0)
    opening(ms, LINE["targets"])
    b = ms.en_b()
    b.append(unit(delay=0, type=0x00, level=level_of(0), x=968.0, z=760.0, app=15, b12=1, info=2,
                  speaker=SPK_LEADER))
    ms.comes.append("A FALLEN AR-00 (TARGET)")
    types = enemy_mechs(ms, 2, 15)
    b.append(place_unit(ms, ms.en, types[0], 0, 3, delay=3))
    b.append(place_unit(ms, ms.en, types[1], 1, 2, delay=0))
    ms.comes.append("GUARDS: " + names(types))
    b.append(place_unit(ms, ms.en, types[0], 4, 3, delay=6, count_cap=0))
    b.append(loop(1))
    leader_line(ms)
    zako_stream(ms, ms.en_a(), 6, 1, zako_types(ms, ms.en, 1))


# ---- faction 0's first missions, as they were written by hand --------------------------------


def plan_r10(ms):
    ms.fixed = True
    ms.kind, ms.mask, ms.speaker_set = "G", 0, 10
    ms.lists[0] = [radio(2, 1, 1, 127, True), radio(0, 5, 2, 127, False)]
    ms.lists[1] = [music(1, 4), radio(3, 2, 4, 255, True)]
    ms.lists[2] = []
    ms.lists[3] = [
        unit(delay=3, type=3, level=10, x=900.0, z=1200.0, speaker=2, info=1),
        unit(type=3, level=8, x=1040.0, z=1200.0),
        zako(delay=0, type=3, count_cap=5, x=968.0, z=1320.0, yaw=-128),
        barrier(0, 0),
        radio(1, 3, 5, 127, True),
        unit(delay=2, type=3, level=12, x=968.0, z=1250.0, app=2),
        barrier(0, 0),
        zako(delay=1, type=3, count_cap=2, x=1100.0, z=1320.0, yaw=-128, param=1),
        loop(1),
    ]
    ms.types = [(3, 0, 1)]
    ms.zako = [3]
    ms.pos = [((940.0, 0.0, 720.0), 0, 0), ((1000.0, 0.0, 700.0), 0, 0)]
    ms.comes = ["2 UNITS AND A TANK", "1 UNIT", "TANKS"]


def plan_r12(ms):
    ms.fixed = True
    ms.kind, ms.mask, ms.speaker_set = "T", 5, 12
    ms.defeat = [0, 3]
    ms.lists[0] = [radio(2, 1, 8, 127, True)]
    ms.lists[3] = [
        unit(type=3, level=10, x=968.0, z=1150.0, b12=1, app=15, speaker=2, info=2),
        unit(type=3, level=10, x=1080.0, z=1250.0, b12=1, app=15, info=2),
        unit(type=3, level=8, x=860.0, z=1250.0, app=15),
        barrier(0, 10, 1),
        radio(0, 5, 9, 127, True),
        unit(delay=1, type=3, level=12, x=968.0, z=1300.0, b12=1, app=2, info=2),
    ]
    ms.types = [(3, 0, 1)]
    ms.pos = [((940.0, 0.0, 720.0), 15, 0), ((1000.0, 0.0, 700.0), 15, 0)]
    ms.comes = ["2 TARGET UNITS AND AN ESCORT", "1 MORE TARGET"]


def plan_r20(ms):
    ms.fixed = True
    ms.kind, ms.mask, ms.speaker_set, ms.time, ms.stage_bits = "H", 4, 20, 120, 2
    ms.lists[0] = [radio(1, 7, 255, 0, False), radio(0, 1, 6, 127, True), radio(5, 7, 254, 0, False)]
    ms.lists[1] = [
        unit(delay=2, type=4, level=30, x=900.0, z=1250.0, yaw=64, b12=2 | 4 | (0 << 3) | (1 << 6), speaker=1,
             kind=0x11),
        unit(type=3, grade=1, level=14, x=0.0, vital_retreat=1),
        barrier(0, 0x81),
        radio(2, 1, 7, 255, True),
    ]
    ms.lists[2] = [music(10, 5)]
    ms.lists[3] = [
        zako(delay=4, type=5, count_cap=3, x=45.0, z=968.0, yaw=64),
        zako(delay=2, type=3, count_cap=3, x=1200.0, z=1300.0, yaw=-96),
        loop(2),
    ]
    ms.types = [(4, 0, 1), (3, 0, 1)]
    ms.zako = [5, 3]
    ms.pos = [((968.0, 0.0, 700.0), 5, 0), ((1010.0, 0.0, 690.0), 3, 0x20)]
    ms.comes = ["A UNIT THAT LEAVES AFTER 10 S", "A UNIT THAT LEAVES AT HALF VITAL", "AIRCRAFT AND TANKS"]


FIXED = {(0, 10): plan_r10, (0, 12): plan_r12, (0, 20): plan_r20}
STORY = {(0, 62): plan_carrier, (1, 73): plan_carrier, (0, 64): plan_horlak, (1, 79): plan_horlak,
         (0, 109): plan_high_ram, (0, 75): plan_final, (1, 92): plan_final, (1, 1): plan_lying}

# The kinds of the other missions, in a fixed cycle scrambled by the mission number.
CYCLE = ["G", "T", "G", "H", "S", "G", "P", "T", "G", "E", "D", "H"]
BY_KIND = {"G": plan_gauge, "T": plan_targets, "H": plan_hold, "P": plan_protect, "E": plan_escort,
           "S": plan_stop, "D": plan_drive_off}


def speaker_row(f, m):
    """Speaker sets: rows 0 to 28 for side R's missions, 29 to 57 for side Z's."""
    return (m % 29) + (29 if f else 0)


def build(f, m):
    ms = Mission(f, m)
    ms.pos_app = None
    if (f, m) in FIXED:
        FIXED[(f, m)](ms)
        return ms
    ms.speaker_set = speaker_row(f, m)
    if (f, m) in STORY:
        STORY[(f, m)](ms)
    elif (f, m) in SHIP_BY:
        plan_ship(ms)
    else:
        k = CYCLE[h(f, m, 0) % len(CYCLE)]
        if m < 8 and k in ("S", "E", "D"):
            k = "G"   # the first missions keep to the plain kinds
        BY_KIND[k](ms)
    # Start positions: the player and the partner on their side's half, facing the centre.
    own = ms.own
    if ms.space:
        z = 668.0 if own == 0 else 1268.0
        app = 15
        ms.pos = [((948.0, 300.0, z), app, 0), ((988.0, 300.0, z), app, 0)]
    else:
        z = 668.0 if own == 0 else 1268.0
        app = ms.pos_app if ms.pos_app is not None else (15 if ms.kind in ("H", "P", "E") else 0)
        ms.pos = [((948.0, 0.0, z), app, 0), ((988.0, 0.0, z + (20.0 if own == 0 else -20.0)), app, 0)]
    return ms


# ---- checks ------------------------------------------------------------------------------------


def check(ms):
    where = "%s%d" % (FACTION[ms.f], ms.m)
    assert len(ms.types) <= 4, "%s loads %d unit types" % (where, len(ms.types))
    assert len(ms.zako) <= 4, "%s loads %d small-enemy types" % (where, len(ms.zako))
    win, lose = MASK[ms.mask] if ms.mask in MASK else (None, None)
    assert win is not None, where
    for lst in ms.lists:
        n = 0
        for r in lst:
            if r.kind == "loop":
                assert 1 <= r.a["back"] <= n, where
            n += 1
            if r.kind == "unit":
                key = (r.a["type"], r.a.get("variant", 0), None)
                side = ms.lists.index(lst) & 1
                assert (r.a["type"], r.a.get("variant", 0), side) in ms.types, "%s: %s" % (where, key)
                assert r.a.get("info", 0) < 48
            if r.kind == "zako":
                assert r.a["type"] in ms.zako, where
    marked_en = sum(1 for k in (ms.en, 2 + ms.en) for r in ms.lists[k] if r.kind in ("unit", "zako") and
                    (r.a.get("b12", 0) & 1 or r.a.get("extra", 0)))
    if win & 0x02:
        assert ms.defeat[ms.en] >= 1 and marked_en >= ms.defeat[ms.en], where
    if lose & 0x04 or win & 0x04:
        assert ms.defeat[ms.own] >= 1 or ms.escape[ms.own] >= 1, where


# ---- texts -------------------------------------------------------------------------------------

def short_list(items, width=38):
    """The first items that fit a line."""
    out = items[0][:width]
    for x in items[1:]:
        if len(out) + 2 + len(x) > width:
            break
        out += ", " + x
    return out


FAILURE = {
    0x100: "YOUR UNIT IS DESTROYED",
    0x200: "THE OWN FORCE GAUGE EMPTIES",
    0x400: "AN OWN MARKED UNIT IS LOST",
    0x800: "A MARKED ENEMY ESCAPES",
    0x1000: "THE CLOCK RUNS OUT",
}


def mission_text(ms):
    win, lose = MASK[ms.mask]
    lines = ["%s - %s" % (STAGE_NAME[ms.stage], stage_kind_word(ms.stage))]
    # The goals, an escort's or a target's first, each with its count or time.
    def plural(n, word):
        return "%d %s%s" % (n, word, "S" if n > 1 else "")
    phrase = {
        0x04: "SEE %s OUT" % plural(ms.escape[ms.own], "OWN MARKED UNIT"),
        0x02: "DESTROY %s" % plural(ms.defeat[ms.en], "MARKED TARGET"),
        0x01: "EMPTY THE ENEMY FORCE GAUGE",
        0x08: "DRIVE THE MARKED ENEMY OFF",
        0x10: "HOLD OUT FOR %d SECONDS" % ms.time,
    }
    goals = [phrase[b] for b in (0x04, 0x02, 0x01, 0x08, 0x10) if win & b]
    lines.append("GOAL: " + goals[0])
    for g in goals[1:]:
        lines.append("      OR " + g)
    own = [c[4:] for c in ms.comes if c.startswith("OWN ")]
    foe = [c for c in ms.comes if not c.startswith("OWN ")]
    if own:
        lines.append("OWN: " + short_list(own))
    lines.append("FOE: " + short_list(foe))
    # Every mission is lost when the player's unit falls: the window names
    # only the other ways to lose.
    fails = [FAILURE[b] for b in (0x200, 0x400, 0x800, 0x1000) if lose & (b >> 8)]
    if not lose & 0x01:
        fails.insert(0, "YOUR UNIT IS DESTROYED")
    for i, x in enumerate(fails):
        if len(lines) >= 6:
            break
        lines.append(("LOST IF " if i == 0 else "     OR ") + x)
    for l in lines:
        assert len(l) <= 44, l
    return lines[:6]


# The event contents (battle/one_kx_data.cpp, `Events`): the same rule, so
# that each event's text says what the event does.
def event_contents(f, n):
    give = ((0, 1, 6, 7, 19, 2, 9, 12, 33), (3, 4, 5, 8, 10, 13, 14, 18, 33))
    family = (0, 19, 20, 3, 4, 5)
    repair = (50, 100, 200, 500, 1000)
    rows = []
    for e in range(n):
        k = e % 5
        if k == 0:
            r = [0, give[f][(e // 5) % 9], min(4, e % 5 + (e // 5) % 5), 0]
        elif k == 1:
            r = [1, family[(e // 5) % 6], 2 + (e // 5) % 3, 0]
        elif k == 2:
            r = [2, repair[(e // 5) % 5], 0, 0]
        elif k == 3:
            r = [3, 0, 0, 0]
        else:
            r = [4, (e // 5) % 6, 0, 0]
        rows.append(r)
    if f == 0:
        rows[96] = [1, 20, 2, 0]
        rows[94] = [0, 0, 1, 0]
        rows[95] = [2, 500, 0, 0]
        for e in (93, 107, 117, 118):
            rows[e] = [3, 0, 0, 0]
    else:
        rows[113] = [1, 4, 3, 0]
        rows[111] = [0, 5, 1, 0]
        rows[112] = [2, 500, 0, 0]
        for e in (110, 124, 126, 127):
            rows[e] = [3, 0, 0, 0]
    return rows


EVENT_COUNT = (119, 128)
FINAL_EVENTS = ((93, 107, 117, 118), (110, 124, 126, 127))

MESSAGES = [
    "SCOUTS REPORT ENEMY MOVEMENT AT THE FRONT.",
    "SUPPLY LINES HOLD. THE OFFENSIVE GOES ON.",
    "COMMAND THANKS THE PILOTS OF THE UNIT.",
    "A NEW SECTOR OPENS ON THE MAP.",
    "INTELLIGENCE: ENEMY HEAVY UNITS SIGHTED.",
    "THE FRONT LINE MOVES FORWARD.",
]
PROLOGUE = [
    "THE BORDER WAR HAS ENTERED ITS THIRD YEAR.",
    "AUREN AND OSTRUM BOTH FIELD NEW MACHINES.",
    "HEAVY BRONTARS WALK WHERE TANKS ONCE DID.",
    "BATTLESHIPS HOLD THE SKIES AND THE ORBITS.",
    "EACH SIDE COUNTS ITS VICTORIES BY GAUGE.",
    "A FORCE GAUGE EMPTIES AND A FRONT FALLS.",
    "YOU JOIN A SMALL UNIT OF TWO PILOTS.",
    "YOUR PARTNER FLIES AT YOUR SIDE.",
    "YOUR OPERATOR CALLS THE ENEMY'S MOVES.",
    "YOUR COMMANDER CHOOSES THE MISSIONS.",
    "EVERY MISSION HAS ITS OWN GOAL.",
    "SOME ASK FOR A GAUGE TO BE EMPTIED.",
    "SOME FOR MARKED TARGETS TO FALL.",
    "SOME FOR OWN UNITS TO BE KEPT SAFE.",
    "SOME ONLY FOR YOU TO HOLD OUT.",
    "READ THE MISSION WINDOW BEFORE A SORTIE.",
    "THE HANGAR HOLDS THE UNITS YOU OWN.",
    "DAMAGED UNITS NEED TIME TO BE REPAIRED.",
    "NEW UNITS ARRIVE AS THE WAR GOES ON.",
    "THE MAP SHOWS WHERE THE FIGHT IS.",
    "GOOD LUCK, PILOT.",
]


def event_text(f, e, row):
    """The pages of event e, each a list of lines."""
    kind, p1, p2 = row[0], row[1], row[2]
    if e == 0:
        return [[l] for l in PROLOGUE]
    if kind == 0:
        body = ["NEW UNIT: %s JOINS THE HANGAR." % type_name(p1), "ITS PILOT HOLDS GRADE %d." % p2]
    elif kind == 1:
        body = ["ARMOURY: %s NOW OFFERS" % type_name(p1), "%d LOADOUTS IN THE HANGAR." % p2]
    elif kind == 2:
        body = ["REPAIR CREWS RESTORE UP TO %d VITAL" % p1, "ON EVERY UNIT IN THE HANGAR."]
    elif kind == 3:
        if e in FINAL_EVENTS[f]:
            body = ["%s COMMAND: THE WAR IS DECIDED." % FACTION_NAME[f], "THE CAMPAIGN ENDS HERE."]
        else:
            body = ["DISPATCH FROM %s COMMAND:" % FACTION_NAME[f], MESSAGES[(e // 5) % len(MESSAGES)]]
    else:
        body = ["RECORDS UPDATED: ARCHIVE %d OPENED." % p1]
    if f == 0 and e == 96:
        # The opening: a welcome, the event itself, how a mission is chosen.
        return [["WELCOME TO THE %s FORCES, PILOT." % FACTION_NAME[f], "YOUR UNIT AWAITS ITS FIRST ORDERS."],
                ["ARMOURY: %s GETS %d LOADOUTS." % (type_name(p1), p2)],
                ["CHOOSE A MISSION ON THE MAP,", "YOUR UNIT AND PARTNER IN THE HANGAR,", "THEN SORTIE."]]
    if f == 0 and e == 94:
        return [["THE FIRST BATTLE IS WON. REINFORCEMENTS:"], body]
    if f == 0 and e == 95:
        return [["REPAIR CREWS RESTORE %d VITAL TO ALL UNITS." % p1]]
    return [body]


# ---- output ------------------------------------------------------------------------------------

HEADER = "// Generated by scripts/campaign-plan.py from its rules; change the rules and run it again.\n"


def c_str(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def emit_event_lists(missions):
    out = [HEADER,
           "// The campaign's missions: per faction and mission the four event lists",
           "// (side 0 list A, side 1 list A, side 0 list B, side 1 list B), the unit and",
           "// small-enemy types the mission loads, the player's and the partner's start",
           "// positions; then the scene tables by stage and the speaker sets.",
           "// Included once, by opponents/em_kx_set1st_data.cpp, after its row builders.",
           "// clang-format off",
           "namespace plan {", ""]
    for f in (0, 1):
        for ms in missions[f]:
            out.append("// %s%d, stage %d scene %d: %s" % (FACTION[f], ms.m, ms.stage, ms.scene, KIND_WORD[ms.kind]))
            for k in range(4):
                if not ms.lists[k]:
                    continue
                out.append("constexpr EmKx1stRow k%s%03d_%d[] = {" % (FACTION[f], ms.m, k))
                for r in ms.lists[k]:
                    out.append("    %s," % r.cpp())
                if ms.lists[k][-1].kind != "loop":
                    out.append("    end(),")
                out.append("};")
        out.append("")
    for f in (0, 1):
        order = sorted(missions[f], key=lambda x: (x.stage, x.scene))
        F = FACTION[f]
        out.append("// Faction %s's scenes by stage, then scene." % F)
        out.append("constexpr const EmKx1stRow* kLists%s[%d][4] = {" % (F, len(order)))
        for ms in order:
            names = ["k%s%03d_%d" % (F, ms.m, k) if ms.lists[k] else "kEnd" for k in range(4)]
            out.append("    {%s},   // %s%d" % (", ".join(names), F, ms.m))
        out.append("};")
        out.append("constexpr s8 kTypes%s[%d][6][3] = {" % (F, len(order)))
        for ms in order:
            ts = list(ms.types) + [(-1, 0, -1)] * (6 - len(ms.types))
            out.append("    {%s},   // %s%d" % (", ".join("{%d, %d, %d}" % t for t in ts), F, ms.m))
        out.append("};")
        out.append("constexpr s8 kZako%s[%d][4] = {" % (F, len(order)))
        for ms in order:
            zs = list(ms.zako) + [-1] * (4 - len(ms.zako))
            out.append("    {%s},   // %s%d" % (", ".join(str(z) for z in zs), F, ms.m))
        out.append("};")
        out.append("constexpr PlApp1stPosRec kPos%s[%d][2] = {" % (F, len(order)))
        for ms in order:
            ps = ["{{%.1ff, %.1ff, %.1ff, 1.0f}, %d, %d}" % (p[0][0], p[0][1], p[0][2], p[1], p[2]) for p in ms.pos]
            out.append("    {%s},   // %s%d" % (", ".join(ps), F, ms.m))
        out.append("};")
        out.append("// The mission of each scene (checked against battle/one_misn_layout.h).")
        out.append("constexpr u8 kSceneMission%s[%d] = {%s};" % (F, len(order), ", ".join(str(ms.m) for ms in order)))
        counts = [sum(1 for ms in missions[f] if ms.stage == s) for s in range(23)]
        bases = [sum(counts[:s]) for s in range(24)]
        out.append("constexpr u8 kSceneBase%s[24] = {%s};" % (F, ", ".join(str(b) for b in bases)))
        out.append("")
    out.append("// The speaker sets: six faces (partner, enemy leader, operator, enemy pilot,")
    out.append("// commander, special), rows 0 to 28 for side R's missions, 29 to 57 for side Z's.")
    out.append("constexpr s8 kPilotRows[59][6] = {")
    for r in range(59):
        out.append("    {%s},   // %d" % (", ".join(str(x) for x in pilot_row(r)), r))
    out.append("};")
    out.append("")
    out.append("}  // namespace plan")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def pilot_row(r):
    # Faces 1 to 9: side R's cast (1 commander, 2 operator, 3 to 7 pilots, 8
    # a ship's captain, 9 an ace); 10 to 18 side Z's alike; 19 to 27 the
    # pilots of the heavy units; 29 the last missions' enemy. Face 28 has no
    # face window.
    if r >= 58:
        return [3, 12, 2, 13, 1, 29]
    z = r >= 29
    k = r - 29 if z else r
    own_base, en_base = (10, 1) if z else (1, 10)
    return [own_base + 2 + k % 5, en_base + 2 + (k + 1) % 5, own_base + 1, en_base + 2 + (k + 3) % 5, own_base,
            19 + k % 9]


def emit_misn_plan(missions):
    out = [HEADER,
           "// Per faction and mission what the mission record holds of the fight: its",
           "// clear condition (row of OneClearTable), the destroyed and escaped counts",
           "// its conditions compare (per side), its gauges and time limit, its speaker",
           "// set and stage bits. Included once, by battle/one_misn_data.cpp.",
           "// clang-format off",
           "namespace misn_plan {",
           "struct Row {",
           "    u8 clear_index;",
           "    u8 defeat_need[2], escape_need[2];",
           "    s16 gauge[2];",
           "    s16 time_limit;",
           "    u8 speaker_set, stage_bits;",
           "};"]
    for f in (0, 1):
        out.append("constexpr Row k%s[%d] = {" % (FACTION[f], N_MISSIONS[f]))
        for ms in missions[f]:
            out.append("    {%d, {%d, %d}, {%d, %d}, {%d, %d}, %d, %d, %d},   // %s%d %s" % (
                ms.mask, ms.defeat[0], ms.defeat[1], ms.escape[0], ms.escape[1], ms.gauge[0], ms.gauge[1], ms.time,
                ms.speaker_set, ms.stage_bits, FACTION[f], ms.m, KIND_WORD[ms.kind]))
        out.append("};")
    out.append("}  // namespace misn_plan")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def emit_texts(missions):
    out = [HEADER,
           "// The campaign's texts: per faction each mission's window lines (its stage,",
           "// goal, what comes and how it is lost) with the first line and count of each",
           "// mission, and each map event's pages; read by frontend/ocock_map.cpp (the",
           "// mission lines), frontend/ocock_event_data.cpp (the events) and",
           "// battle/one_kx.cpp (each mission's first line and count).",
           "#pragma once",
           "#include \"platform/types.h\"",
           "",
           "// clang-format off",
           "namespace text_plan {",
           "struct MissionText { s16 first; s8 lines; };",
           "struct EventPage { s8 lines; const char* text[3]; };"]
    for f in (0, 1):
        F = FACTION[f]
        lines, index = [], []
        for ms in missions[f]:
            t = mission_text(ms)
            index.append((len(lines), len(t)))
            lines += t
        out.append("inline constexpr const char* kMissionLines%s[%d] = {" % (F, len(lines)))
        for i, l in enumerate(lines):
            out.append("    %s," % c_str(l))
        out.append("};")
        out.append("inline constexpr MissionText kMission%s[%d] = {" % (F, len(index)))
        out.append("    " + ", ".join("{%d, %d}" % x for x in index))
        out.append("};")
        rows = event_contents(f, EVENT_COUNT[f])
        pages_all, starts = [], []
        for e in range(EVENT_COUNT[f]):
            pages = event_text(f, e, rows[e])
            starts.append((len(pages_all), len(pages)))
            pages_all += pages
        out.append("inline constexpr EventPage kEventPages%s[%d] = {" % (F, len(pages_all)))
        for p in pages_all:
            for l in p:
                assert len(l) <= 44, l
            out.append("    {%d, {%s}}," % (len(p), ", ".join(c_str(l) for l in p)))
        out.append("};")
        out.append("// Per event: its first page in the list above and its page count.")
        out.append("inline constexpr s16 kEvent%s[%d][2] = {" % (F, len(starts)))
        out.append("    " + ", ".join("{%d, %d}" % s for s in starts))
        out.append("};")
    out.append("}  // namespace text_plan")
    out.append("// clang-format on")
    return "\n".join(out) + "\n"


def emit_doc_table(missions):
    out = ["<!-- missions: written by scripts/campaign-plan.py -->", "",
           "Every mission, as the rules of `scripts/campaign-plan.py` write it (kind:",
           "G gauge, T targets, H hold out, P protect, E escort, S stop the escape, D",
           "destroy or drive off; mask: the row of `OneClearTable` as (win, lose) bits;",
           "needs: destroyed / escaped counts of the enemy side; tier: the opponents'",
           "grade, 0 to 4, their AI level 6 + 4 x tier).", ""]
    for f in (0, 1):
        out.append("Side %s (faction %d, %s):" % (FACTION[f], f, FACTION_NAME[f].title()))
        out.append("")
        out.append("| mission | stage | kind | mask | needs | time | tier | what comes |")
        out.append("|---|---|---|---|---|---|---|---|")
        for ms in missions[f]:
            win, lose = MASK[ms.mask]
            needs = "%d / %d" % (ms.defeat[ms.en], ms.escape[ms.en])
            if ms.defeat[ms.own] or ms.escape[ms.own]:
                needs += " (own %d / %d)" % (ms.defeat[ms.own], ms.escape[ms.own])
            timed = (win & 0x10) or (lose & 0x10)
            out.append("| %s%d | %d %s | %s | %d (%02x,%02x) | %s | %s | %d | %s |" % (
                FACTION[f], ms.m, ms.stage, stage_kind_word(ms.stage).lower(), ms.kind, ms.mask, win, lose, needs,
                "%d s" % ms.time if timed else "-", ms.tier, "; ".join(c.lower() for c in ms.comes)))
        out.append("")
    out.append("<!-- end of missions -->")
    return "\n".join(out) + "\n"


def write(path, text, check_only, stale):
    full = os.path.join(ROOT, path)
    old = open(full).read() if os.path.exists(full) else None
    if old == text:
        return
    stale.append(path)
    if not check_only:
        with open(full, "w") as fh:
            fh.write(text)


def main():
    check_only = "--check" in sys.argv[1:]
    missions = [[build(f, m) for m in range(N_MISSIONS[f])] for f in (0, 1)]
    for f in (0, 1):
        for ms in missions[f]:
            check(ms)
    stale = []
    write("opponents/em_kx_set1st_plan.h", emit_event_lists(missions), check_only, stale)
    write("battle/one_misn_plan.h", emit_misn_plan(missions), check_only, stale)
    write("frontend/one_text_plan.h", emit_texts(missions), check_only, stale)
    doc_path = os.path.join(ROOT, "docs/campaign.md")
    doc = open(doc_path).read()
    table = emit_doc_table(missions)
    start, end = "<!-- missions: written by scripts/campaign-plan.py -->", "<!-- end of missions -->\n"
    if start in doc:
        a = doc.index(start)
        b = doc.index(end, a) + len(end)
        doc_new = doc[:a] + table + doc[b:]
    else:
        doc_new = doc.rstrip("\n") + "\n\n## Every mission\n\n" + table
    write("docs/campaign.md", doc_new, check_only, stale)
    if check_only:
        if stale:
            print("out of date: " + ", ".join(stale))
            return 1
        print("up to date")
        return 0
    print("wrote " + (", ".join(stale) if stale else "nothing (all up to date)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
