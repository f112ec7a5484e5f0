// The campaign's placement data: per faction and stage the scenes of the
// missions (four event lists each, the extra unit types and small-enemy
// types to load, the two start positions), the speaker sets, the unit-change
// rows, the partners' AI levels, the retreat count-downs and the battleship
// lines. The missions themselves are written by scripts/campaign-plan.py
// (opponents/em_kx_set1st_plan.h, docs/campaign.md "Every mission"). A unit
// or small-enemy row's extra bit marks the mission's own units: its targets.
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
struct ZakoRow {
    s16 delay = 0;
    s32 type = 0;
    u8 count_cap = 10;
    f32 x = 0.0f, y = 0.0f, z = 0.0f;   // on a space stage: about the battle centre, turned by the yaw
    s8 yaw = 0;
    u8 param = 0, variant = 0;
    u8 extra = 0;      // 1: the mission's own (a target), counted among the extras
    u8 info = 0;       // information number 0 to 47
};
constexpr EmKx1stRow zk(const ZakoRow& z) {
    return {z.delay, 0, 999, z.count_cap, 100, u8(z.type), u8((z.info & 15) << 4), -1, u8((z.info >> 4) << 6),
            z.extra, z.param, z.variant, z.yaw, {z.x, z.y, z.z, 1.0f}};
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

// The missions, written by scripts/campaign-plan.py: per faction the rows of
// every scene's four lists and the scene tables by stage.
#include "opponents/em_kx_set1st_plan.h"

// Every list reaches an end row or a loop row that stays inside it.
template <std::size_t N>
constexpr bool lists_end(const EmKx1stRow* const (&lists)[N][4]) {
    for (std::size_t i = 0; i < N; i++)
        for (int k = 0; k < 4; k++) {
            const EmKx1stRow* l = lists[i][k];
            int n = 0;
            while (l[n].delay >= 0 && l[n].delay != 32767) n++;
            if (l[n].delay == 32767 && (l[n].from < 1 || l[n].from > n)) return false;
        }
    return true;
}

// The scenes stand in the order of the layout (battle/one_misn_layout.h): by
// stage, and within a stage by mission, so scene n of a stage is its n-th
// mission.
template <std::size_t N>
constexpr bool scenes_follow_layout(int faction, const u8 (&mission)[N], const u8 (&base)[24]) {
    if (N != std::size_t(ml::kMissions[faction]) || base[23] != N) return false;
    for (int st = 0; st < kKx1stStages; st++)
        for (int i = base[st]; i < base[st + 1]; i++) {
            if (ml::stage(faction, mission[i]) != st) return false;
            if (i > base[st] && mission[i] <= mission[i - 1]) return false;
        }
    return true;
}
static_assert(lists_end(plan::kListsR) && lists_end(plan::kListsZ));
static_assert(scenes_follow_layout(0, plan::kSceneMissionR, plan::kSceneBaseR));
static_assert(scenes_follow_layout(1, plan::kSceneMissionZ, plan::kSceneBaseZ));

}  // namespace

#define KX_STAGES(F, a)                                                                                              \
    {                                                                                                                \
        a + plan::kSceneBase##F[0], a + plan::kSceneBase##F[1], a + plan::kSceneBase##F[2],                          \
            a + plan::kSceneBase##F[3], a + plan::kSceneBase##F[4], a + plan::kSceneBase##F[5],                      \
            a + plan::kSceneBase##F[6], a + plan::kSceneBase##F[7], a + plan::kSceneBase##F[8],                      \
            a + plan::kSceneBase##F[9], a + plan::kSceneBase##F[10], a + plan::kSceneBase##F[11],                    \
            a + plan::kSceneBase##F[12], a + plan::kSceneBase##F[13], a + plan::kSceneBase##F[14],                   \
            a + plan::kSceneBase##F[15], a + plan::kSceneBase##F[16], a + plan::kSceneBase##F[17],                   \
            a + plan::kSceneBase##F[18], a + plan::kSceneBase##F[19], a + plan::kSceneBase##F[20],                   \
            a + plan::kSceneBase##F[21], a + plan::kSceneBase##F[22]                                                 \
    }

const Kx1stScene* const Kx1stSetTblR[kKx1stStages] = KX_STAGES(R, plan::kListsR);
const Kx1stScene* const Kx1stSetTblZ[kKx1stStages] = KX_STAGES(Z, plan::kListsZ);
const KxTypeScene* const KxType1stTblR[kKx1stStages] = KX_STAGES(R, plan::kTypesR);
const KxTypeScene* const KxType1stTblZ[kKx1stStages] = KX_STAGES(Z, plan::kTypesZ);
const ZkTypeScene* const ZkType1stTblR[kKx1stStages] = KX_STAGES(R, plan::kZakoR);
const ZkTypeScene* const ZkType1stTblZ[kKx1stStages] = KX_STAGES(Z, plan::kZakoZ);
const PlApp1stScene* const PlApp1stPosR[kKx1stStages] = KX_STAGES(R, plan::kPosR);
const PlApp1stScene* const PlApp1stPosZ[kKx1stStages] = KX_STAGES(Z, plan::kPosZ);
#undef KX_STAGES

#define KX_COUNT(F, st) u8(plan::kSceneBase##F[st + 1] - plan::kSceneBase##F[st])
#define KX_COUNTS(F)                                                                                                 \
    {                                                                                                                \
        KX_COUNT(F, 0), KX_COUNT(F, 1), KX_COUNT(F, 2), KX_COUNT(F, 3), KX_COUNT(F, 4), KX_COUNT(F, 5),              \
            KX_COUNT(F, 6), KX_COUNT(F, 7), KX_COUNT(F, 8), KX_COUNT(F, 9), KX_COUNT(F, 10), KX_COUNT(F, 11),        \
            KX_COUNT(F, 12), KX_COUNT(F, 13), KX_COUNT(F, 14), KX_COUNT(F, 15), KX_COUNT(F, 16), KX_COUNT(F, 17),    \
            KX_COUNT(F, 18), KX_COUNT(F, 19), KX_COUNT(F, 20), KX_COUNT(F, 21), KX_COUNT(F, 22)                      \
    }
const u8 Kx1stSceneCount[2][kKx1stStages] = {KX_COUNTS(R), KX_COUNTS(Z)};
#undef KX_COUNTS
#undef KX_COUNT

namespace {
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

const s8 (&mi_pilot_type_tbl)[kPilotTypeRows][6] = plan::kPilotRows;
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
