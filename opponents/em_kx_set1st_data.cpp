// The campaign's placement data: per faction and stage the scenes of the
// missions (four event lists each, the extra unit types and small-enemy
// types to load, the two start positions), the speaker sets, the unit-change
// rows, the partners' AI levels, the retreat count-downs and the battleship
// lines. Faction 0's missions 10, 12 and 20 carry full event lists, 48 scenes
// bring in a battleship each; every other scene ends its lists at once. A
// unit row's extra bit marks the mission's own units: its targets.
#include <cstddef>

#include "battle/one_misn_layout.h"
#include "opponents/em_kx_set1st.h"

namespace {

namespace ml = misn_layout;

// ---- row builders ----------------------------------------------------------------------------

struct UnitRow {
    s16 delay = 0;
    s32 type = 0, variant = 0, grade = 0, level = 0;
    u8 count_cap = 10, extra_cap = 100;
    f32 x = 0.0f, y = 0.0f, z = 0.0f;
    s8 yaw = 0;
    u8 b12 = 0;        // extra, retreat count-down bits
    u8 app = 3;        // appearance kind
    u8 speaker = 0;    // speaker slot + 1, 0 none
    u8 scenario = 0;   // header type byte (a battleship's scenario), 0 to 15
    s8 kind = 0;       // tactic, hold bits
    u8 info = 0;       // information number 0 to 47
    u8 vital_retreat = 0;   // 0 none, else 1 + threshold kind
};
constexpr EmKx1stRow unit(const UnitRow& u) {
    return {u.delay,
            0,
            999,
            u.count_cap,
            u.extra_cap,
            u8(u.type | ((u.info >> 4) << 6)),
            u8(u.grade | (u.variant << 4)),
            u.kind,
            u8(u.level | (u.vital_retreat ? 0x20 | ((u.vital_retreat - 1) << 6) : 0)),
            u.b12,
            u8(u.app | ((u.info & 15) << 4)),
            u8(u.scenario | (u.speaker << 4)),
            u.yaw,
            {u.x, u.y, u.z, 1.0f}};
}
constexpr EmKx1stRow zako(s16 delay, s32 type, u8 count_cap, f32 x, f32 z, s8 yaw, u8 param = 0, u8 variant = 0) {
    return {delay, 0, 999, count_cap, 100, u8(type), 0, -1, 0, 0, param, variant, yaw, {x, 0.0f, z, 1.0f}};
}
// Speaker 1 to 6 (7 all); condition 127 always, 255 while the speaker's unit
// lives, else while a unit of that type lives; window: open the face window.
constexpr EmKx1stRow radio(s16 delay, s32 speaker, u8 line, u8 cond, bool window) {
    return {delay, 0, 999, u8(speaker << 4), line, cond, u8(window ? 0 : 1), 127, 0, 0, 0, 0, 0, {0, 0, 0, 0}};
}
constexpr EmKx1stRow music(s16 delay, u8 number) {
    return {delay, 0, 999, 0, number, 0, 0, 126, 0, 0, 0, 0, 0, {0, 0, 0, 0}};
}
// Holds its list while the side's counted CPU units are above count_cap
// (bit 7: the other side's) or its extras above extra_cap.
constexpr EmKx1stRow barrier(s16 delay, u8 count_cap, u8 extra_cap = 100) {
    return {delay, 0, -1, count_cap, extra_cap, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}};
}
constexpr EmKx1stRow loop(s16 back) { return {32767, back, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}}; }
constexpr EmKx1stRow end() { return {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0}}; }

constexpr EmKx1stRow kEnd[] = {end()};

// ---- faction 0, mission 10 (stage 0): two waves behind barriers, then a
// loop of small enemies; radio lines on lists A, music ----------------------------------------
constexpr EmKx1stRow kR10A0[] = {
    radio(2, 1, 1, 127, true),     // the partner's opening line with its face
    radio(0, 5, 2, 127, false),    // the commander, voice only
    end(),
};
constexpr EmKx1stRow kR10A1[] = {
    music(1, 4),
    radio(3, 2, 4, 255, true),     // the enemy leader speaks while it lives
    end(),
};
constexpr EmKx1stRow kR10B0[] = {end()};
constexpr EmKx1stRow kR10B1[] = {
    unit({.delay = 3, .type = 3, .level = 10, .x = 900.0f, .z = 1200.0f, .speaker = 2, .info = 1}),
    unit({.type = 3, .level = 8, .x = 1040.0f, .z = 1200.0f}),
    zako(0, 3, 5, 968.0f, 1320.0f, -128),
    barrier(0, 0),                 // wave 1 down
    radio(1, 3, 5, 127, true),
    unit({.delay = 2, .type = 3, .level = 12, .x = 968.0f, .z = 1250.0f, .app = 2}),
    barrier(0, 0),                 // wave 2 down
    zako(1, 3, 2, 1100.0f, 1320.0f, -128, 1),
    loop(1),
};

// ---- faction 0, mission 20 (stage 1): muted speakers, retreating units,
// a barrier on the other side's count, a two-row loop ------------------------------------------
constexpr EmKx1stRow kR20A0[] = {
    radio(1, 7, 255, 0, false),    // mute all six
    radio(0, 1, 6, 127, true),
    radio(5, 7, 254, 0, false),    // unmute all six
    end(),
};
constexpr EmKx1stRow kR20A1[] = {
    unit({.delay = 2, .type = 4, .level = 30, .x = 900.0f, .z = 1250.0f, .yaw = 64,
          .b12 = 2 | 4 | (0 << 3) | (1 << 6), .speaker = 1, .kind = 0x11}),
    unit({.type = 3, .grade = 1, .level = 14, .x = 0.0f, .vital_retreat = 1}),
    barrier(0, 0x81),              // while side 0 keeps more than one counted CPU unit
    radio(2, 1, 7, 255, true),
    end(),
};
constexpr EmKx1stRow kR20B0[] = {music(10, 5), end()};
constexpr EmKx1stRow kR20B1[] = {
    zako(4, 5, 3, 45.0f, 968.0f, 64),
    zako(2, 3, 3, 1200.0f, 1300.0f, -96),
    loop(2),
};

// ---- faction 0, mission 12 (stage 0): won by destroying three marked
// units. Two marked units and an escort (counted, unmarked) stand on the
// field from the start; the third marked unit follows once one of the first two has left the field
// (a barrier on the side's extras), announced on the radio -----------------------------------------
constexpr EmKx1stRow kR12A0[] = {
    radio(2, 1, 8, 127, true),     // the partner names the targets
    end(),
};
constexpr EmKx1stRow kR12B1[] = {
    unit({.type = 3, .level = 10, .x = 968.0f, .z = 1150.0f, .b12 = 1, .app = 15, .speaker = 2, .info = 2}),
    unit({.type = 3, .level = 10, .x = 1080.0f, .z = 1250.0f, .b12 = 1, .app = 15, .info = 2}),
    unit({.type = 3, .level = 8, .x = 860.0f, .z = 1250.0f, .app = 15}),
    barrier(0, 10, 1),             // until one marked unit has left
    radio(0, 5, 9, 127, true),
    unit({.delay = 1, .type = 3, .level = 12, .x = 968.0f, .z = 1300.0f, .b12 = 1, .app = 2, .info = 2}),
    end(),
};

// ---- battleship scenes: one ship per scene on the list of its
// type's own side (types 0x30 to 0x35 fight on side 0, the others on side 1),
// a mission unit (extra, so its escape machine runs and its leaving is not a
// kill), brought in by its list's first row a second into the battle. The
// grade nibble is the ship's campaign row; each row names a nonzero start
// vital of its type (tests/frontend/campaign/ship_mission) --------------------------------------------------------------
struct ShipScene {
    int faction, mission;
    s32 type;
    u8 scenario, spawn, camp;
    f32 x, y, z;
    s8 yaw;
    u8 speaker;
};
constexpr ShipScene kShipScenes[] = {
    {0, 26, 0x31, 7, 4, 0, 680.0f, 240.0f, 1500.0f, 0, 3},   // inside the area toward waypoint 4 of route 7
    {0, 40, 0x34, 2, 0, 1, 1648.0f, 60.0f, 968.0f, 64, 3},   // the runner, counted as escaped
    {0, 54, 0x34, 3, 0, 2, 968.0f, 60.0f, 1100.0f, 64, 3},   // leaves at waypoint 6
    {0, 68, 0x36, 2, 0, 2, 968.0f, 140.0f, 1200.0f, 0, 3},   // leaves at waypoint 9
    {1, 25, 0x38, 2, 0, 2, 968.0f, 300.0f, 1200.0f, 0, 1},   // dark, then leaves at waypoint 2
    {1, 39, 0x38, 7, 0, 7, 968.0f, 300.0f, 1200.0f, 0, 1},
    {1, 53, 0x39, 2, 0, 2, 968.0f, 60.0f, 800.0f, 0, 1},     // leaves at erase_dist
    {1, 67, 0x31, 9, 0, 4, 968.0f, 150.0f, 1000.0f, 0, 1},   // idle, then route 7 from waypoint 2
    // On the other ground stages: every other scenario of 0x30 to 0x33, and
    // the other scenarios of the later types that run the escape machine.
    {0, 30, 0x30, 0, 0, 0, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 30, 0x30, 1, 0, 1, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 31, 0x30, 2, 0, 2, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 31, 0x30, 3, 0, 3, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 32, 0x30, 4, 0, 4, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 32, 0x30, 5, 0, 5, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 33, 0x30, 6, 0, 6, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 33, 0x30, 7, 0, 7, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 34, 0x30, 8, 0, 8, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 35, 0x30, 9, 0, 9, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 35, 0x30, 10, 0, 0, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 36, 0x30, 11, 0, 1, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 36, 0x30, 12, 0, 2, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 37, 0x31, 0, 0, 0, 968.0f, 150.0f, 1150.0f, 0, 3},
    {1, 37, 0x31, 1, 0, 1, 968.0f, 150.0f, 1150.0f, 0, 3},
    {0, 38, 0x31, 2, 0, 2, 968.0f, 150.0f, 1150.0f, 0, 3},
    {1, 38, 0x31, 3, 0, 3, 968.0f, 150.0f, 1150.0f, 0, 3},
    {0, 39, 0x31, 4, 0, 4, 968.0f, 150.0f, 1150.0f, 0, 3},
    {1, 41, 0x31, 5, 0, 5, 968.0f, 150.0f, 1150.0f, 0, 3},
    {0, 42, 0x31, 6, 0, 6, 968.0f, 150.0f, 1150.0f, 0, 3},
    {1, 42, 0x31, 8, 0, 8, 968.0f, 150.0f, 1150.0f, 0, 3},
    {0, 43, 0x31, 10, 0, 10, 968.0f, 150.0f, 1150.0f, 0, 3},
    {1, 43, 0x32, 0, 0, 0, 968.0f, 10.0f, 1150.0f, 0, 3},
    {0, 44, 0x32, 1, 0, 1, 968.0f, 10.0f, 1150.0f, 0, 3},
    {1, 44, 0x33, 0, 0, 0, 968.0f, 120.0f, 1150.0f, 0, 3},
    {0, 45, 0x33, 1, 0, 1, 968.0f, 120.0f, 1150.0f, 0, 3},
    {1, 45, 0x33, 2, 0, 0, 968.0f, 120.0f, 1150.0f, 0, 3},
    {0, 46, 0x35, 3, 0, 3, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 46, 0x35, 4, 0, 4, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 47, 0x36, 3, 0, 3, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 47, 0x36, 4, 0, 4, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 48, 0x36, 6, 0, 6, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 48, 0x38, 3, 0, 3, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 49, 0x38, 5, 0, 5, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 49, 0x39, 3, 0, 3, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 50, 0x39, 4, 0, 4, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 50, 0x39, 8, 0, 8, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 51, 0x3b, 2, 0, 0, 968.0f, 100.0f, 1150.0f, 0, 3},
    {1, 51, 0x3c, 0, 0, 0, 968.0f, 100.0f, 1150.0f, 0, 3},
    {0, 52, 0x3d, 1, 0, 1, 968.0f, 0.0f, 1150.0f, 0, 3},
};
constexpr int kShipSceneCount = int(sizeof kShipScenes / sizeof kShipScenes[0]);

// The list of each ship scene: the ship's row, then the end.
struct ShipLists {
    EmKx1stRow rows[kShipSceneCount][2]{};
    constexpr ShipLists() {
        for (int i = 0; i < kShipSceneCount; i++) {
            const ShipScene& s = kShipScenes[i];
            rows[i][0] = unit({.delay = 1, .type = s.type, .grade = s.camp, .x = s.x, .y = s.y, .z = s.z,
                               .yaw = s.yaw, .b12 = 1, .app = s.spawn, .speaker = s.speaker, .scenario = s.scenario});
            rows[i][1] = end();
        }
    }
};
constexpr ShipLists kShipLists;

// ---- faction 0, mission 62 and faction 1, mission 73 (stage 12): a CPU
// carrier Brontar (0x20) on side 1; on side 0 a CPU unit of type 0x00 that
// waits for it and one of type 0x02 ---------------------------------------------------------------
constexpr EmKx1stRow kQuibra0[] = {
    unit({.delay = 1, .type = 0x00, .level = 8, .x = 900.0f, .y = 300.0f, .z = 760.0f, .app = 15}),
    unit({.type = 0x02, .level = 8, .x = 1040.0f, .y = 300.0f, .z = 760.0f, .app = 15}),
    end(),
};
constexpr EmKx1stRow kQuibra1[] = {
    unit({.delay = 2, .type = 0x20, .level = 8, .x = 968.0f, .y = 300.0f, .z = 1100.0f, .yaw = -128, .app = 15}),
    end(),
};

// ---- scene tables ----------------------------------------------------------------------------------

struct SceneData {
    const EmKx1stRow* lists[4];
    s8 types[6][3];
    s8 zako[4];
    PlApp1stPosRec pos[2];
};

constexpr s8 kNoTypes[6][3] = {{-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}, {-1, 0, -1}};

constexpr SceneData scene_of(int faction, int m) {
    SceneData d{{kEnd, kEnd, kEnd, kEnd}, {}, {-1, -1, -1, -1}, {}};
    for (int i = 0; i < 6; i++)
        for (int j = 0; j < 3; j++) d.types[i][j] = kNoTypes[i][j];
    // Player and partner on their faction's half, facing the centre.
    const f32 z = faction ? 1268.0f : 668.0f;
    const f32 y = ml::stage(faction, m) >= 12 && ml::stage(faction, m) <= 16 ? 300.0f : 0.0f;
    d.pos[0] = {{948.0f, y, z, 1.0f}, 0, 0};
    d.pos[1] = {{988.0f, y, z, 1.0f}, 0, 0};
    for (int i = 0; i < kShipSceneCount; i++) {
        const ShipScene& s = kShipScenes[i];
        if (s.faction != faction || s.mission != m) continue;
        const int side = s.type >= 0x36 ? 1 : 0;
        d.lists[side] = kShipLists.rows[i];
        d.types[0][0] = s8(s.type);
        d.types[0][1] = 0;
        d.types[0][2] = s8(side);
    }
    if (faction == 0 && m == 10) {
        d.lists[0] = kR10A0;
        d.lists[1] = kR10A1;
        d.lists[2] = kR10B0;
        d.lists[3] = kR10B1;
        d.types[0][0] = 3;
        d.types[0][2] = 1;
        d.zako[0] = 3;
        d.pos[0] = {{940.0f, 0.0f, 720.0f, 1.0f}, 0, 0};
        d.pos[1] = {{1000.0f, 0.0f, 700.0f, 1.0f}, 0, 0};
    } else if (faction == 0 && m == 12) {
        d.lists[0] = kR12A0;
        d.lists[3] = kR12B1;
        d.types[0][0] = 3;
        d.types[0][2] = 1;
        // Everyone stands on the field from the start.
        d.pos[0] = {{940.0f, 0.0f, 720.0f, 1.0f}, 15, 0};
        d.pos[1] = {{1000.0f, 0.0f, 700.0f, 1.0f}, 15, 0};
    } else if (faction == 0 && m == 20) {
        d.lists[0] = kR20A0;
        d.lists[1] = kR20A1;
        d.lists[2] = kR20B0;
        d.lists[3] = kR20B1;
        d.types[0][0] = 4;
        d.types[0][2] = 1;
        d.types[1][0] = 3;
        d.types[1][2] = 1;
        d.zako[0] = 5;
        d.zako[1] = 3;
        d.pos[0] = {{968.0f, 0.0f, 700.0f, 1.0f}, 5, 0};
        d.pos[1] = {{1010.0f, 0.0f, 690.0f, 1.0f}, 3, 0x20};
    } else if ((faction == 0 && m == 62) || (faction == 1 && m == 73)) {
        d.lists[2] = kQuibra0;
        d.lists[3] = kQuibra1;
        d.types[0][0] = 0x00;
        d.types[0][2] = 0;
        d.types[1][0] = 0x02;
        d.types[1][2] = 0;
        d.types[2][0] = 0x20;
        d.types[2][2] = 1;
        // The player and the partner enter at once.
        d.pos[0].app_mode = 15;
        d.pos[1].app_mode = 15;
    }
    return d;
}

// All scenes of a faction, sorted by stage, then by mission.
template <int F>
struct Scenes {
    static constexpr int N = ml::kMissions[F];
    const EmKx1stRow* lists[N + 1][4]{};
    s8 types[N + 1][6][3]{};
    s8 zako[N + 1][4]{};
    PlApp1stPosRec pos[N + 1][2]{};
    constexpr Scenes() {
        for (int i = 0; i < N; i++) {
            const SceneData d = scene_of(F, ml::mission_at(F, i));
            for (int k = 0; k < 4; k++) lists[i][k] = d.lists[k];
            for (int a = 0; a < 6; a++)
                for (int b = 0; b < 3; b++) types[i][a][b] = d.types[a][b];
            for (int k = 0; k < 4; k++) zako[i][k] = d.zako[k];
            pos[i][0] = d.pos[0];
            pos[i][1] = d.pos[1];
        }
    }
};
constexpr Scenes<0> kScenesR;
constexpr Scenes<1> kScenesZ;

template <typename T, typename E, std::size_t N>
constexpr T by_stage(const E (&a)[N], int faction, int st) {
    return &a[ml::stage_base(faction, st)];
}

#define KX_STAGES(F, a, T)                                                                                            \
    {                                                                                                                 \
        by_stage<T>(a, F, 0), by_stage<T>(a, F, 1), by_stage<T>(a, F, 2), by_stage<T>(a, F, 3), by_stage<T>(a, F, 4), \
            by_stage<T>(a, F, 5), by_stage<T>(a, F, 6), by_stage<T>(a, F, 7), by_stage<T>(a, F, 8),                   \
            by_stage<T>(a, F, 9), by_stage<T>(a, F, 10), by_stage<T>(a, F, 11), by_stage<T>(a, F, 12),                \
            by_stage<T>(a, F, 13), by_stage<T>(a, F, 14), by_stage<T>(a, F, 15), by_stage<T>(a, F, 16),               \
            by_stage<T>(a, F, 17), by_stage<T>(a, F, 18), by_stage<T>(a, F, 19), by_stage<T>(a, F, 20),               \
            by_stage<T>(a, F, 21), by_stage<T>(a, F, 22)                                                              \
    }

template <int F>
constexpr bool lists_end(const Scenes<F>& s) {
    // Every list reaches an end row or a loop row that stays inside it.
    for (int i = 0; i < Scenes<F>::N; i++)
        for (int k = 0; k < 4; k++) {
            const EmKx1stRow* l = s.lists[i][k];
            int n = 0;
            while (l[n].delay >= 0 && l[n].delay != 32767) n++;
            if (l[n].delay == 32767 && (l[n].from < 1 || l[n].from > n)) return false;
        }
    return true;
}
static_assert(lists_end(kScenesR) && lists_end(kScenesZ));

}  // namespace

const Kx1stScene* const Kx1stSetTblR[kKx1stStages] = KX_STAGES(0, kScenesR.lists, const Kx1stScene*);
const Kx1stScene* const Kx1stSetTblZ[kKx1stStages] = KX_STAGES(1, kScenesZ.lists, const Kx1stScene*);
const KxTypeScene* const KxType1stTblR[kKx1stStages] = KX_STAGES(0, kScenesR.types, const KxTypeScene*);
const KxTypeScene* const KxType1stTblZ[kKx1stStages] = KX_STAGES(1, kScenesZ.types, const KxTypeScene*);
const ZkTypeScene* const ZkType1stTblR[kKx1stStages] = KX_STAGES(0, kScenesR.zako, const ZkTypeScene*);
const ZkTypeScene* const ZkType1stTblZ[kKx1stStages] = KX_STAGES(1, kScenesZ.zako, const ZkTypeScene*);
const PlApp1stScene* const PlApp1stPosR[kKx1stStages] = KX_STAGES(0, kScenesR.pos, const PlApp1stScene*);
const PlApp1stScene* const PlApp1stPosZ[kKx1stStages] = KX_STAGES(1, kScenesZ.pos, const PlApp1stScene*);
#undef KX_STAGES

#define KX_COUNTS(F)                                                                                                 \
    {                                                                                                                \
        u8(ml::scene_count(F, 0)), u8(ml::scene_count(F, 1)), u8(ml::scene_count(F, 2)), u8(ml::scene_count(F, 3)),  \
            u8(ml::scene_count(F, 4)), u8(ml::scene_count(F, 5)), u8(ml::scene_count(F, 6)),                         \
            u8(ml::scene_count(F, 7)), u8(ml::scene_count(F, 8)), u8(ml::scene_count(F, 9)),                         \
            u8(ml::scene_count(F, 10)), u8(ml::scene_count(F, 11)), u8(ml::scene_count(F, 12)),                      \
            u8(ml::scene_count(F, 13)), u8(ml::scene_count(F, 14)), u8(ml::scene_count(F, 15)),                      \
            u8(ml::scene_count(F, 16)), u8(ml::scene_count(F, 17)), u8(ml::scene_count(F, 18)),                      \
            u8(ml::scene_count(F, 19)), u8(ml::scene_count(F, 20)), u8(ml::scene_count(F, 21)),                      \
            u8(ml::scene_count(F, 22))                                                                               \
    }
const u8 Kx1stSceneCount[2][kKx1stStages] = {KX_COUNTS(0), KX_COUNTS(1)};
#undef KX_COUNTS

namespace {
// Speaker set r: two pilots of faction 0, two of faction 1, a commander of
// each side.
struct PilotRows {
    s8 v[kPilotTypeRows][6]{};
    constexpr PilotRows() {
        for (int r = 0; r < kPilotTypeRows; r++) {
            v[r][0] = s8(1 + r % 8);
            v[r][1] = s8(1 + (r + 3) % 8);
            v[r][2] = s8(10 + r % 8);
            v[r][3] = s8(10 + (r + 4) % 8);
            v[r][4] = s8(19 + r % 4);
            v[r][5] = 18;
        }
    }
};
constexpr PilotRows kPilotRows;

struct ChangeRows {
    s8 v[kChangeKxRows][4]{};
    constexpr ChangeRows() {
        for (int r = 0; r < kChangeKxRows; r++) {
            const int type = (r * 3) % 21;
            v[r][0] = s8(type);
            v[r][1] = s8(type == 19 || type == 20 ? 1 : 0);
            v[r][2] = s8(type == 9 || type == 10 || type == 20 ? -1 : 0);
            v[r][3] = s8(r % 5);
        }
    }
};
constexpr ChangeRows kChangeRows;

struct BsLines {
    u8 dmg[kBsVoiceFaces][4]{}, die[kBsVoiceFaces][4]{};
    constexpr BsLines() {
        for (int f = 1; f < kBsVoiceFaces; f++) {
            dmg[f][0] = 20;
            dmg[f][1] = 21;
            dmg[f][2] = f % 3 ? 22 : 0;   // some faces have only three hit lines
            dmg[f][3] = 23;
            die[f][0] = die[f][2] = 30;
            die[f][1] = die[f][3] = 31;
        }
    }
};
constexpr BsLines kBsLines;
}  // namespace

const s8 (&mi_pilot_type_tbl)[kPilotTypeRows][6] = kPilotRows.v;
const s8 (&change_kx_tbl)[kChangeKxRows][4] = kChangeRows.v;
const u8 (&bs_dmg_voice_tbl)[kBsVoiceFaces][4] = kBsLines.dmg;
const u8 (&bs_die_voice_tbl)[kBsVoiceFaces][4] = kBsLines.die;

#define KX_ALLY {16, 18, 20, 22, 24}
const s8 PlAllyStrength[21][5] = {KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY,
                                  KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY,
                                  KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY, KX_ALLY};
#undef KX_ALLY
const s16 em_escape_timer_tbl[8] = {600, 1200, 1800, 2400, 3600, 7200, 10800, 60};
const s16 EmVitalTbl1[16] = {20, 4, 4, 20, 4, 4, 2, 2, 2, 2, 40, 4, 4, 4, 4, 4};
