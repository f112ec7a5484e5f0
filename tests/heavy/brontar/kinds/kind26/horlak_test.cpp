// Brontar kind 0x26 (the Horlak) end to end in the battle-update harness: as
// a CPU under the Brontar AI against the scripted type-0x00 mech, and on a
// pad script that walks, jumps and calls every attack; its feet on the
// disc's 30-degree ramp and over stage 1's basin rim; its mouth and feet
// dying with it. Each update adds a line of the unit (modes, action words,
// the scratch bytes, foot marks and targets, hip) and of its three part
// objects to the trace beside the spawner and sound lines.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "engine/trace.h"
#include "heavy/brontar/kinds/ma26.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_rec.h"
#include "heavy/brontar/ma_states.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/shells/boss.h"
#include "world/floor.h"
#include "world/pose.h"
#include "world/work.h"

namespace {

struct Parts {
    ObjWork* mouth = nullptr;
    ObjWork* foot[2] = {nullptr, nullptr};
};
Parts find_parts() {
    Parts p;
    for (int list = 0; list < 8; list++)
        for (ObjWork* w = WorkMoveHead[list]; w; w = w->next) {
            if (!w->alive || w->owner != &pl_work(0)->obj) continue;
            if (w->kind == OBJ_SET && w->number == kHorlakMouthNumber) p.mouth = w;
            if (w->kind == OBJ_SHELL && w->number == kHorlakFootNumber && w->type < 2) p.foot[w->type] = w;
        }
    return p;
}

struct Snap {
    u32 update;
    s8 mode_u, mode_l;
    u8 phase;
    s8 mouth_state, foot_phase, beam_side;
    s16 mot_group, mot_motion;
    s8 down[2];
    s8 move_kind;
    f32 target_y[2];   // foot B, foot A
    f32 node_y[2];     // nodes 8 and 5 after the IK pass
    f32 floor_y[2];    // the floor under the pose's feet, as a foot height
    f32 target[2][3], node[2][3], fk[2][3];   // targets, drawn feet, the pose's own feet (no IK)
    f32 node_floor[2];   // the floor under the drawn feet, as a foot height
    f32 hip, hip_prev, pose_hip;   // the hip after the floor check, before it, the motion's
    s32 mouth_ang[2];
    u8 mouth_step;
    bool mouth, foot[2];
    u8 foot_step[2], foot_off[2];
};
std::vector<Snap> g_snaps;
u32 g_update = 0;
u32 g_airborne = 0;   // updates check_rules saw in the air

void trace_kind() {
    g_update++;
    PlWork* u = pl_work(0);
    if (u->obj.alive != 1 || u->cfg.unit_type != 0x26) return;
    const ObjWork& o = u->obj;
    const Ma26Scratch* s = ma26_scratch(u);
    const Parts p = find_parts();
    Snap n{};
    n.update = g_update;
    n.mode_u = u->mode_u;
    n.mode_l = u->mode_l;
    n.phase = o.phase;
    n.mouth_state = s->mouth_state;
    n.foot_phase = s->foot_phase;
    n.beam_side = s->beam_side;
    n.mot_group = u->mot_l.group;
    n.mot_motion = u->mot_l.motion;
    n.move_kind = u->move_kind;
    n.hip = u->rest_trn[1][1];
    n.hip_prev = u->hip_prev;
    n.pose_hip = u->trn_out[0][1];
    // The feet where the pose alone puts them: the plain pass, undone again.
    static f32 saved[sizeof u->parts_mtx / sizeof(f32)];
    std::memcpy(saved, u->parts_mtx, sizeof u->parts_mtx);
    MaMakeMat(u);
    for (int k = 0; k < 2; k++)
        for (int j = 0; j < 3; j++) n.fk[k][j] = u->parts_mtx[k == 0 ? 8 : 5][3][j];
    std::memcpy(u->parts_mtx, saved, sizeof u->parts_mtx);
    for (int k = 0; k < 2; k++) {
        n.down[k] = u->foot_down[k];
        n.target_y[k] = u->ik_foot[k][1];
        const f32* at = u->parts_mtx[k == 0 ? 8 : 5][3];
        n.node_y[k] = at[1];
        // The floor the check saw: looked up from the pose's foot (a lookup
        // takes the face nearest the point's height).
        const f32 posed[4] = {n.fk[k][0], n.fk[k][1], n.fk[k][2], 1.0f};
        n.floor_y[k] = GetFloorHitFoot(&u->obj, posed) + u->sole_height;
        const f32 drawn[4] = {at[0], at[1], at[2], 1.0f};
        n.node_floor[k] = GetFloorHitFoot(&u->obj, drawn) + u->sole_height;
        for (int j = 0; j < 3; j++) {
            n.target[k][j] = u->ik_foot[k][j];
            n.node[k][j] = at[j];
        }
        n.foot[k] = p.foot[k] != nullptr;
        n.foot_step[k] = p.foot[k] ? p.foot[k]->step : 0;
        n.foot_off[k] = p.foot[k] ? p.foot[k]->hit_off : 0;
    }
    n.mouth = p.mouth != nullptr;
    if (p.mouth) {
        n.mouth_ang[0] = p.mouth->ang[0];
        n.mouth_ang[1] = p.mouth->ang[1];
        n.mouth_step = p.mouth->step;
    }
    g_snaps.push_back(n);
    KX_TRACE("  k phase %d/%d mode %d/%d act_u %d/%d/%d act_l %d/%d act %d flags %04x move %d pos %.3f %.3f %.3f yaw %04x "
             "spd %.3f vy %.4f scratch %02x %02x %02x %02x parts %08x rounds %d/%d mot %d/%d %.1f st %d "
             "feet %d %d tgt %.3f %.3f node %.3f %.3f hip %.3f",
             o.phase, o.step, u->mode_u, u->mode_l, u->act_u.action, u->act_u.phase, u->act_u.sub, u->act_l.action,
             u->act_l.phase, u->act, u->act_flags, u->move_kind, double(o.pos[0]), double(o.pos[1]), double(o.pos[2]),
             unsigned(o.ang[1] & 0xffff), double(o.speed), double(o.vec[1]), u8(s->mouth_state), u8(s->mshl_air),
             u8(s->beam_side), u8(s->foot_phase), u->part_bits, u->weapon[0].rounds,
             u->weapon[1].rounds, u->mot_l.group, u->mot_l.motion, double(u->mot_l.key_time), u->mot_l.status,
             u->foot_down[0], u->foot_down[1], double(u->ik_foot[0][1]), double(u->ik_foot[1][1]),
             double(n.node_y[0]), double(n.node_y[1]), double(u->rest_trn[1][1]));
    if (p.mouth)
        KX_TRACE("  mouth phase %d step %d/%d ang %d %d t %d/%d shots %d", p.mouth->phase, p.mouth->step,
                 p.mouth->step2, p.mouth->ang[0], p.mouth->ang[1], p.mouth->timer[0], p.mouth->timer[1],
                 mouth_of(p.mouth)->probe_count);
    for (int k = 0; k < 2; k++)
        if (p.foot[k])
            KX_TRACE("  foot %d phase %d step %d off %d stomp %d mot %d/%d", k, p.foot[k]->phase, p.foot[k]->step,
                     p.foot[k]->hit_off, horlak_foot_of(p.foot[k])->foot_stomp, horlak_foot_of(p.foot[k])->foot_mot[0],
                     horlak_foot_of(p.foot[k])->foot_mot[1]);
}

u32 count_of(const std::vector<std::string>& t, const char* part) {
    u32 n = 0;
    for (const std::string& l : t) n += l.find(part) != std::string::npos;
    return n;
}
// The update number of each line holding `part`.
std::vector<u32> updates_of(const std::vector<std::string>& t, const char* part) {
    std::vector<u32> v;
    u32 update = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        if (l.find(part) != std::string::npos) v.push_back(update);
    }
    return v;
}

bool g_placed = false;
u32 g_placed_at = 0;   // the update of the placement
void place_once(void (*place)(), bool escort) {
    if ((g_placed && !escort) || pl_work(0)->obj.step < 3) return;
    if (!g_placed) {
        KX_TRACE("  placed");
        g_placed_at = g_update + 1;
    }
    g_placed = true;
    place();
}

// The mech set down 150.0 ahead of the Horlak, on the ground.
void mech_ahead() {
    PlWork* b = pl_work(0);
    PlWork* m = pl_work(1);
    m->obj.pos[0] = b->obj.pos[0] + 150.0f * std::sin(f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f);
    m->obj.pos[2] = b->obj.pos[2] + 150.0f * std::cos(f32(b->obj.ang[1] & 0xffff) * 6.2831853f / 65536.0f);
    m->obj.pos[1] = 2.0f;
}

// The mech (pad 2) walks about and shoots now and then.
const char* kMech =
    "160-220 2 left\n"
    "240 2 square\n"
    "300-360 2 right\n"
    "380 2 square\n";

// After the hand-over (update 153): a walk, a jump from the walk, a jump
// from standing, the close attack (volley A) twice, the sub weapon (volley
// B) and the main weapon (the mouth).
const char* kPad =
    "160-300 1 up\n"
    "260 1 cross\n"
    "420 1 cross\n"
    "560 1 triangle\n"
    "640 1 triangle\n"
    "720 1 square+triangle\n"
    "800 1 square\n";

struct FightRun {
    const char* name;
    bool cpu;
    u32 updates;
    u32 frame;
};

HarnessConfig fight_config(const FightRun& r) {
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x26, 0, 0, 0, u8(r.cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = r.cpu ? "" : std::string(kPad) + kMech;
    for (u32 k = 1; k <= r.updates; k++) {
        if (r.cpu) c.calls.push_back({k, HarnessPoint::kUpdateStart, [] { place_once(mech_ahead, false); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
    return c;
}

void reset() {
    Sys->entry_order = 0;
    PlAppRndPosSet();
    AppRndPos[0][0] = 2;
    AppRndPosPtr[0] = 0;
    g_snaps.clear();
    g_airborne = 0;
    g_placed = false;
    g_placed_at = 0;
    g_update = 0;
}

// The rules every run keeps, update by update.
void check_rules(const std::vector<std::string>& t) {
    const Snap* prev = nullptr;
    for (const Snap& s : g_snaps) {
        SCOPED_TRACE("update " + std::to_string(s.update));
        // The feet arm exactly while the stomp kind names their list.
        for (int k = 0; k < 2; k++) {
            if (!s.foot[k]) continue;
            const bool armed = s.foot_step[k] == 1;
            EXPECT_EQ(armed, s.foot_off[k] == 0);
            if (s.phase == PHASE_MAIN && s.foot_phase >= 0 && s.foot_phase <= 4) {
                EXPECT_EQ(armed, shl1e_hit_tbl[2 * s.foot_phase + k] >= 0) << "foot " << k;
            }
        }
        // The mouth aims within 25 degrees of yaw and 40 of pitch, by at most
        // 1 and 1.5 degrees an update.
        EXPECT_LE(std::abs(s.mouth_ang[0]), 0x1c71);
        EXPECT_LE(std::abs(s.mouth_ang[1]), 0x11c7);
        if (prev && prev->mouth && s.mouth && s.mouth_step == 1) {
            EXPECT_LE(std::abs(s.mouth_ang[0] - prev->mouth_ang[0]), 0x111);
            EXPECT_LE(std::abs(s.mouth_ang[1] - prev->mouth_ang[1]), 0xb6);
        }
        // A planted foot is aimed at its floor when standing (the moving rule
        // then lets it follow the hip up, never below the floor).
        const bool standing = s.move_kind == 0 || s.move_kind == 6 || s.move_kind == 8;
        for (int k = 0; k < 2; k++)
            if (s.down[k] == 2 && s.phase == PHASE_MAIN) {
                if (standing) {
                    EXPECT_NEAR(s.target_y[k], s.floor_y[k], 1e-3f) << "foot " << k;
                }
                EXPECT_GE(s.target_y[k], s.floor_y[k] - 1e-3f) << "foot " << k;
            }
        // In the air the feet keep the pose: targets where the pose put the
        // feet, the legs reaching them, nothing planted.
        const bool airborne = s.move_kind == 5 || s.move_kind == 7 || (s.move_kind >= 10 && s.move_kind <= 15) ||
                              s.move_kind == 19;
        if (airborne && s.phase == PHASE_MAIN) {
            g_airborne++;
            for (int k = 0; k < 2; k++) {
                EXPECT_EQ(s.down[k], 0) << "foot " << k;
                for (int j = 0; j < 3; j++) {
                    EXPECT_NEAR(s.target[k][j], s.fk[k][j], 1e-3f) << "foot " << k;
                    EXPECT_NEAR(s.node[k][j], s.target[k][j], 0.02f) << "foot " << k;
                }
            }
        }
        prev = &s;
    }
    // Walk steps alternate sides, across walks too.
    s8 last = 0;
    std::vector<s8> steps;
    std::string seq;
    for (std::size_t i = 1; i < g_snaps.size(); i++) {
        const Snap& a = g_snaps[i - 1];
        const Snap& b = g_snaps[i];
        const bool walk = b.mot_group == 0 && (b.mot_motion == 1 || b.mot_motion == 7);
        if (walk && (b.foot_phase == 1 || b.foot_phase == 2) &&
            (a.mot_motion != b.mot_motion || a.foot_phase != b.foot_phase))
        {
            steps.push_back(b.foot_phase);
            seq += " " + std::to_string(b.update) + ":" + std::to_string(b.mot_motion) + "/" + std::to_string(b.foot_phase);
        }
    }
    for (s8 f : steps) {
        if (last) {
            EXPECT_NE(f, last) << seq;
        }
        last = f;
    }
    // Footfall dust: at node 5 for entries whose foot byte is 1 (walk motion 1 on
    // side 0, 8 on side 1), node 8 otherwise.
    EXPECT_EQ(count_of(t, "ma26 footfall slot 0 node 5") + count_of(t, "ma26 footfall slot 0 node 8"),
              count_of(t, "ma26 footfall"));
}

class HorlakFight : public ::testing::TestWithParam<FightRun> {};

TEST_P(HorlakFight, GoldenTraceAndFrame) {
    const FightRun& r = GetParam();
    reset();
    BattleHarness h;
    h.start(fight_config(r));
    h.run_updates(r.frame);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/kinds/kind26", (std::string(r.name) + "_" + std::to_string(r.frame)).c_str());
    h.run_updates(r.updates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_FALSE(g_snaps.empty());
    if (std::getenv("KX_DUMP")) for (const auto& l : t) if (l.find("ma26") != std::string::npos || l.find("Horlak") != std::string::npos || l.rfind("update ", 0) == 0) std::printf("%s\n", l.c_str());
    check_rules(t);
    EXPECT_GT(count_of(t, "HorlakFoot 0 arms list 62") + count_of(t, "HorlakFoot 1 arms list 63"), 0u);
    EXPECT_GT(count_of(t, "ma26 footfall"), 0u);
    if (!r.cpu) {
        // The walk, the jump (64, 65) and the landing (66, 67, dust under both
        // feet and sound 10).
        EXPECT_GT(count_of(t, "HorlakFoot 0 arms list 64"), 0u);
        EXPECT_GT(count_of(t, "HorlakFoot 1 arms list 65"), 0u);
        EXPECT_GT(count_of(t, "HorlakFoot 0 arms list 66"), 0u);
        EXPECT_GT(count_of(t, "HorlakFoot 1 arms list 67"), 0u);
        EXPECT_GT(count_of(t, "ma26 landing"), 0u);
        EXPECT_GT(g_airborne, 15u);   // the jumps' airborne updates were checked
        // Volleys alternate their port sets: A on side 0, A on side 1, B on side 0.
        const std::vector<u32> a0 = updates_of(t, "ma26 volley A slot 0 rows 0x6c..0x86");
        const std::vector<u32> a1 = updates_of(t, "ma26 volley A slot 0 rows 0x6d..0x87");
        const std::vector<u32> b0 = updates_of(t, "ma26 volley B slot 0 rows 0x29..0x43");
        ASSERT_EQ(a0.size(), 1u);
        ASSERT_EQ(a1.size(), 1u);
        ASSERT_EQ(b0.size(), 1u);
        EXPECT_LT(a0[0], a1[0]);
        EXPECT_LT(a1[0], b0[0]);
        // The mouth: asked, 40 updates of charge, 90 of fire with 45 probes
        // and one round, 30 of recovery; the second request while it still
        // runs ends at once.
        const std::vector<u32> req = updates_of(t, "ma26 mouth request slot 0");
        const std::vector<u32> charge = updates_of(t, "HorlakMouth charge slot 0");
        const std::vector<u32> fire = updates_of(t, "HorlakMouth fire slot 0");
        const std::vector<u32> rest = updates_of(t, "HorlakMouth rest slot 0");
        ASSERT_EQ(req.size(), 1u);
        ASSERT_EQ(charge.size(), 1u);
        ASSERT_EQ(fire.size(), 1u);
        ASSERT_EQ(rest.size(), 1u);
        EXPECT_LE(charge[0] - req[0], 1u);
        EXPECT_EQ(fire[0] - charge[0], 40u);
        EXPECT_EQ(rest[0] - fire[0], 90u + 30u);
        EXPECT_EQ(count_of(t, "HorlakMouth shots 45"), 1u);
    }
    if (!harness_compare_trace(t, r.name, "heavy/brontar/kinds/kind26")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Runs, HorlakFight,
                         ::testing::Values(FightRun{"cpu26", true, 1000, 420}, FightRun{"pad26", false, 1150, 880}),
                         [](const auto& info) { return std::string(info.param.name); });

// Thirteen rounds in the body guns: a click and no beam, the side kept.
TEST(Horlak, VolleyWithThirteenRoundsClicks) {
    reset();
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x26, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = "200 1 triangle\n";
    c.calls.push_back({190, HarnessPoint::kUpdateStart, [] { pl_work(0)->weapon[1].rounds = 13; }});
    for (u32 k = 1; k <= 230; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    BattleHarness h;
    h.start(c);
    h.run_updates(230);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_EQ(count_of(t, "ma26 volley A slot 0 click rounds 13"), 1u);
    EXPECT_EQ(count_of(t, "ma26 volley A slot 0 rows"), 0u);
    EXPECT_EQ(pl_work(0)->weapon[1].rounds, 13);
    ASSERT_FALSE(g_snaps.empty());
    EXPECT_EQ(g_snaps.back().beam_side, 0);
}

// A mouth attack asked for while the mouth still recovers from the last shot
// ends at once, without a request or a round; once the mouth is at rest the
// next one is taken. The unit's own attack is cut short the moment the mouth
// starts recovering, as a fall would cut it.
TEST(Horlak, MouthRefusedWhileRecovering) {
    reset();
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x26, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.script = "200 1 square\n345 1 square\n420 1 square\n";
    static u32 cut_at;
    cut_at = 0;
    for (u32 k = 1; k <= 600; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [k] {
                               PlWork* u = pl_work(0);
                               if (cut_at == 0 && ma26_scratch(u)->mouth_state == 4) {
                                   cut_at = k;
                                   MaSetNormal(u, 4);
                               }
                           }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(600);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_GT(cut_at, 0u);
    const std::vector<u32> req = updates_of(t, "ma26 mouth request slot 0");
    const std::vector<u32> refused = updates_of(t, "ma26 mouth refused slot 0 state 4");
    const std::vector<u32> rest = updates_of(t, "HorlakMouth rest slot 0");
    ASSERT_EQ(req.size(), 2u);
    ASSERT_EQ(refused.size(), 1u);
    ASSERT_EQ(rest.size(), 2u);
    EXPECT_LT(req[0], cut_at);
    EXPECT_GT(refused[0], cut_at);   // while the mouth recovers
    EXPECT_LT(refused[0], rest[0]);
    EXPECT_GT(req[1], rest[0]);      // the next one, once at rest
    EXPECT_EQ(count_of(t, "HorlakMouth shots 45"), 2u);
    // The refused attack asked the mouth for nothing: each charge follows a request.
    const std::vector<u32> charge = updates_of(t, "HorlakMouth charge slot 0");
    ASSERT_EQ(charge.size(), 2u);
    EXPECT_EQ(charge[0], req[0] + 1);
    EXPECT_EQ(charge[1], req[1] + 1);
}

// The mouth and the feet die with their unit: those of a unit that does not
// come back (pilot mark set, a CPU's) are erased, a human's start again with
// its next life.
class HorlakDeath : public ::testing::TestWithParam<bool> {};

TEST_P(HorlakDeath, PartsFollowTheUnit) {
    const bool cpu = GetParam();
    reset();
    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 1;
    c.units[0] = {0x26, 0, 0, 0, u8(cpu ? 1 : 0)};
    c.units[1] = {0x00, 0, 0, 1, 0};
    c.units[2] = {0x00, 0, 0, 0, 0};   // the side fights on, so the battle goes on after the death
    static std::vector<u32> parts_alive;   // mouth + feet alive at each update end
    parts_alive.clear();
    c.calls.push_back({200, HarnessPoint::kUpdateStart, [cpu] {
                           PlWork* u = pl_work(0);
                           // A unit that does not come back (the pilot mark a CPU
                           // takes outside a versus battle; the harness runs one).
                           if (cpu) u->final_death = 1;
                           u->obj.vital = 0;
                           u->obj.last_attacker = &pl_work(1)->obj;
                           MaDieSet(u);
                       }});
    for (u32 k = 1; k <= 1200; k++)
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [] {
                               const Parts p = find_parts();
                               u32 n = 0;
                               for (ObjWork* w : {p.mouth, p.foot[0], p.foot[1]})
                                   if (w && w->phase == PHASE_MAIN) n++;
                               parts_alive.push_back(n);
                           }});
    BattleHarness h;
    h.start(c);
    h.run_updates(1200);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_EQ(parts_alive.size(), 1200u);
    EXPECT_EQ(parts_alive[198], 3u);                  // before the death
    EXPECT_EQ(count_of(t, "HorlakMouth bursts slot 0"), 1u);
    if (cpu) {
        EXPECT_EQ(count_of(t, "HorlakMouth erased"), 1u);
        EXPECT_EQ(count_of(t, "HorlakFoot erased"), 2u);
        EXPECT_EQ(parts_alive.back(), 0u);
    } else {
        EXPECT_EQ(count_of(t, "HorlakMouth erased"), 0u);
        EXPECT_EQ(count_of(t, "ma_erase slot 0 new life"), 1u);
        EXPECT_EQ(parts_alive.back(), 3u);            // with the new life
    }
}

INSTANTIATE_TEST_SUITE_P(Pilots, HorlakDeath, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "cpu" : "human"); });

// Standing still, the feet are drawn on the floor under them: across the
// disc's 30-degree ramp (rising along +X, so the feet's floors lie 10.4
// apart) the hip sinks by the drop under the lower foot so that it reaches
// its floor, and the upper foot bends; on flat ground both stand level. On
// the edge of stage 6's plateau, foot A hangs over a drop of 52 (beyond the
// step height): it is not planted and the hip does not sink for it.
enum class Ground { kFlat, kRamp, kDrop };
struct Spot {
    const char* name;
    u8 stage;
    f32 x, z, probe_y;   // probe_y: the height the floor under the spot is looked up from
    Ground ground;
};
class HorlakFeet : public ::testing::TestWithParam<Spot> {};

const Spot* g_spot = nullptr;
void place_spot() {
    PlWork* u = pl_work(0);
    u->obj.pos[0] = g_spot->x;
    u->obj.pos[2] = g_spot->z;
    u->obj.ang[1] = 0;
    u->obj.pos[1] = g_spot->probe_y;   // the floor face nearest from above: the ramp's, not the ground's under it
    u->obj.pos[1] = GetFloorHit(u->obj.pos);
}

TEST_P(HorlakFeet, FeetFollowTheFloor) {
    const Spot& sp = GetParam();
    g_spot = &sp;
    reset();
    HarnessConfig c;
    c.stage = sp.stage;
    c.game_kind = 1;
    c.units[0] = {0x26, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 0};
    for (u32 k = 1; k <= 460; k++) {
        c.calls.push_back({k, HarnessPoint::kUpdateStart, [] { place_once(place_spot, true); }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, trace_kind});
    }
    BattleHarness h;
    h.start(c);
    h.run_updates(460);
    kx_golden_compare(h.shown_after_next_frame(), "heavy/brontar/kinds/kind26", sp.name);
    const std::vector<std::string> t = h.trace;
    h.stop();
    ASSERT_GT(g_placed_at, 0u);
    std::erase_if(g_snaps, [](const Snap& s) { return s.update < g_placed_at + 60; });   // settled on the spot
    ASSERT_GE(g_snaps.size(), 100u);
    check_rules(t);
    f32 spread = 0.0f;
    for (const Snap& s : g_snaps) {
        SCOPED_TRACE("update " + std::to_string(s.update));
        ASSERT_EQ(s.phase, PHASE_MAIN);
        ASSERT_EQ(s.move_kind, 0);   // standing
        // The planted feet are drawn where the floor check put them: the
        // foot nodes of the bent legs stand on the floor under them.
        for (int k = 0; k < 2; k++) {
            if (s.down[k] != 2) continue;
            EXPECT_NEAR(s.node[k][1], s.node_floor[k], 0.02f) << "foot " << k;
            for (int j = 0; j < 3; j++) EXPECT_NEAR(s.node[k][j], s.target[k][j], 0.02f) << "foot " << k;
        }
        // The hip: a twentieth of the way from its last height to the pose's,
        // less a twentieth of the support foot's drop.
        const f32 no_drop = (19.0f * s.hip_prev + s.pose_hip) / 20.0f;
        if (sp.ground == Ground::kDrop) {
            EXPECT_EQ(s.down[0], 2);   // foot B on the plateau
            EXPECT_EQ(s.down[1], 0);   // foot A over the drop: not planted,
            EXPECT_GT(s.node[1][1] - s.node_floor[1], 20.0f);   // not reaching down,
            EXPECT_NEAR(s.hip, no_drop, 1e-4f);                 // and the hip not sinking for it
        } else {
            EXPECT_EQ(s.down[0], 2);
            EXPECT_EQ(s.down[1], 2);
            spread = std::max(spread, std::fabs(s.node[1][1] - s.node[0][1]));
            // Across the ramp the hip sinks by the drop under the lower foot
            // (B, over the lower floor).
            if (sp.ground == Ground::kRamp) {
                EXPECT_LT(s.hip, no_drop - 0.15f);
            }
        }
    }
    if (sp.ground == Ground::kRamp) {
        EXPECT_NEAR(spread, 18.0f * std::tan(3.14159265f / 6.0f), 1.5f);
    }
    if (sp.ground == Ground::kFlat) {
        EXPECT_LT(spread, 0.01f);
    }
    if (!harness_compare_trace(t, sp.name, "heavy/brontar/kinds/kind26")) GTEST_SKIP() << "trace baseline written";
}

INSTANTIATE_TEST_SUITE_P(Spots, HorlakFeet,
                         ::testing::Values(Spot{"ramp", 0, 630.0f, 620.0f, 60.0f, Ground::kRamp},
                                           Spot{"flat", 0, 630.0f, 540.0f, 60.0f, Ground::kFlat},
                                           Spot{"drop", 6, 945.0f, 1180.0f, 100.0f, Ground::kDrop}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
