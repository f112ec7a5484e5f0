// End to end in the battle-update harness: the disc's type-0 mech set up by
// Pl_Init_Ground in slot 0, then a scripted run: the walk blended in over 8
// frames, a mirrored damage motion, and back to the walk (the limbs re-based
// out of the damage group). The trace holds both motion channels and nodes
// 0, 6, 10, 15 and 18 of every update; frames are kept at updates 8, 30 and
// 31 and of the mirrored pose.
//
// This test program's unit driver (unit_driver below, put in PlayerMoveMain's
// hook for every test of the program) takes the place of the game's pass: it sets the unit up, starts the motions the pad asks
// for, steps them and builds the pose as the driver does after the actions.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "unit/pl_floor.h"
#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "unit/pl_trans.h"
#include "services/unit_loaders.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/pose.h"

namespace {

// What the entry initialisation does before a unit's first motion.
void entry(PlWork* u) {
    pl_parmset(u);
    pl_parmset1(u);
    u->obj.trans = PlayerTrans;
    u->weapon_in_hand = 1;
    u->hand_model[0] = u->hand_model[1] = 0xff;
    u->part_bits = PlTransBit[u->cfg.unit_type];
    PlMotBaseSet(u);
    PlMotSetAll(u, MOT_COMMON, 0, 0, 0.0f);
    PlMakeMatNow(u);
}

void trace_pose(const PlWork* u) {
    for (const PlMotChannel* c : {&u->mot_u, &u->mot_l})
        KX_TRACE("%s group %d motion %d frame %.2f time %.2f status %d blend %d mirror %d", c == &u->mot_u ? "U" : "L",
                 c->group, c->motion, double(c->elapsed), double(c->key_time), c->status, c->blend, c->mirror);
    for (int n : {0, 6, 10, 15, 18}) {
        const f32* t = u->parts_mtx[n][3];
        KX_TRACE("node %d %.3f %.3f %.3f", n, double(t[0]), double(t[1]), double(t[2]));
    }
}

// The run's motion script by battle update; the battle set-up's call, the
// first, is update 0.
u32 update_no = 0;
bool set_up_done = false;

void frame(PlWork* u) {
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed_prev = c->elapsed;
        c->key_time_prev = c->key_time;
    }
    switch (update_no) {
    case 1: PlMotSetAll(u, MOT_COMMON, 1, 8, 0.0f); break;    // the walk, blended over 8
    case 45: PlMotSetAll(u, MOT_DAMAGE, 3, 4, 0.0f); break;   // a damage motion, mirrored
    case 90: PlMotSetAll(u, MOT_COMMON, 0, 8, 0.0f); break;   // back to the stand
    default: break;
    }
    PlMotMoveAll(u);
    PlTrnDataToWork(u);
    PlIKposToWorld(u);
    PlFloorCheck(u);
    PlMakeMat1(u);
    PlOptMakeMat(u);
    std::memcpy(u->obj.mtx, u->parts_mtx[0], sizeof u->obj.mtx);
    u->obj.trans_req = 1;
    trace_pose(u);
}


// A battleship or a Brontar: the model bound, the rest translations from it,
// turned and placed.
void carrier_setup(PlWork* u) {
    const bool ship = unit_is_ship(u->cfg.unit_type);
    u->obj.phase = 1;
    u->obj.kind = ship ? OBJ_BATTLESHIP : OBJ_BRONTAR;
    u->obj.trans = ship ? BattleShipTrans : BrontarTrans;
    u->part_bits = 0xffffffffu;
    u->cfg.opt_data = PlOptDataOf(u->cfg.unit_type);
    PlayerMdlSet(u);
    PlMotTransInit(u);
    if (ship) {
        u->obj.ang[1] = 0x1800;
    } else {
        u->obj.pos[0] = 45.0f;
        u->obj.pos[2] = 40.0f;
        u->obj.ang[1] = 0xa000;
    }
}

// The turrets turn and raise their guns; the Brontar sways.
void carrier_frame(PlWork* u) {
    const s32 k = s32(update_no);
    if (unit_is_ship(u->cfg.unit_type)) {
        for (int n = 1; n < BsNodeCount(u->cfg.unit_type); n++) {
            if (BsNodeParent(u->cfg.unit_type, n) == 0) u->node_ang[n][1] = 0x180 * k + 0x2000 * n;
            else u->node_ang[n][2] = -0x100 * (k % 24);
        }
        BsMakeMat(u);
        SetBaseMat(u);
    } else {
        u->node_ang[1][1] = 0x80 * k;
        u->node_ang[2][0] = 0x1000;
        u->node_ang[4][2] = -0x1800;
        u->node_ang[8][2] = 0x1800;
        MaMakeMat(u);
        PlOptMakeMat(u);
    }
    std::memcpy(u->obj.mtx, u->parts_mtx[0], sizeof u->obj.mtx);
    u->obj.trans_req = 1;
}

// Battleships, then Brontars, then mechs.
void unit_driver() {
    KX_TRACE_CALL("PlayerMoveMain");
    if (set_up_done) update_no++;
    set_up_done = true;
    for (int pass = 2; pass >= 0; pass--)
        for (int slot = 0; slot < kPlayerWorkCount; slot++) {
            PlWork* u = pl_work(slot);
            const s32 type = u->cfg.unit_type;
            const int kind = unit_is_ship(type) ? 2 : unit_is_brontar(type) ? 1 : 0;
            if (pass == 2) u->obj.trans_req = 0;
            if (u->obj.alive != 1 || kind != pass || !unit_exists(type)) continue;
            if (kind == 0) {
                if (u->obj.phase == 0) {
                    Pl_Init_Ground(u);
                    entry(u);
                }
                frame(u);
            } else {
                if (u->obj.phase == 0) carrier_setup(u);
                carrier_frame(u);
            }
        }
}

// Every test of this program runs its units through the driver above.
const bool unit_driver_in = (PlayerMoveMain_hook = unit_driver, true);

HarnessConfig one_mech() {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};
    return c;
}

std::vector<std::string> block(const std::vector<std::string>& t, u32 n) { return harness_update_block(t, n); }
std::string line(const std::vector<std::string>& b, const std::string& prefix) {
    for (const auto& l : b)
        if (l.rfind(prefix, 0) == 0) return l;
    return "";
}

TEST(UnitHarness, AMechWalksTakesAHitAndWalksOn) {
    BattleHarness h;
    update_no = 0;
    set_up_done = false;
    h.start(one_mech());
    for (u32 at : {8u, 30u, 31u, 61u}) {
        h.run_updates(at);
        const GsPicture pic = h.shown_after_next_frame();
        kx_golden_compare(pic, "unit/core", ("walk_hit_" + std::to_string(at)).c_str());
    }
    h.run_updates(120);
    const std::vector<std::string> t = h.trace;
    h.stop();

    // The set-up before the first update.
    std::vector<std::string> first;
    for (const auto& l : t) {
        if (l.rfind("update ", 0) == 0) break;
        first.push_back(l);
    }
    EXPECT_NE(line(first, "  RockOnSet slot 0"), "");
    EXPECT_NE(line(first, "  Set05Set slot 0 variant 0"), "");   // type 0x00's set-up: its shield
    // The blend: motion time 0 through update 7, the walk's frame 0 at update 8.
    EXPECT_NE(line(block(t, 7), "  U group 0 motion 1 frame 7.00 time 0.00 status 0 blend 8"), "");
    EXPECT_NE(line(block(t, 8), "  U group 0 motion 1 frame 8.00 time 0.00 status 0 blend 0"), "");
    // The loop: 30, then 0 with status 1.
    EXPECT_NE(line(block(t, 38), "  L group 0 motion 1 frame 38.00 time 30.00 status 1"), "");
    EXPECT_NE(line(block(t, 39), "  L group 0 motion 1 frame 39.00 time 0.00 status 1"), "");
    // The damage motion mirrored, then the walk again.
    EXPECT_NE(line(block(t, 45), "  U group 4 motion 3 frame 1.00 time 0.00 status 0 blend 4 mirror 1"), "");
    EXPECT_NE(line(block(t, 90), "  L group 0 motion 0 frame 1.00 time 0.00 status 0 blend 8 mirror 0"), "");
    const bool compared = harness_compare_trace(t, "walk_hit", "unit/core");
    if (!compared) GTEST_SKIP() << "trace baseline written";
}

TEST(UnitHarness, APosedBattleshipAndBrontar) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x32, 0, 0, 0, 1};
    c.units[1] = {0x29, 0, 0, 1, 1};
    // The picture's own camera: behind and above the battleship, whose
    // camera keeps it 500 away.
    for (u32 n = 1; n <= 24; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               const PlWork* u = pl_work(0);
                               const f32 yaw = f32(u->obj.ang[1] & 0xffff) * (6.2831853f / 65536.0f);
                               const f32 s = std::sin(yaw), k = std::cos(yaw);
                               const f32* p = u->obj.pos;
                               const f32 eye[3] = {p[0] - s * 110.0f, p[1] + 45.0f, p[2] - k * 110.0f};
                               const f32 at[3] = {p[0] + s * 40.0f, p[1] + 15.0f, p[2] + k * 40.0f};
                               kxtest::look_at(eye, at);
                           }});
    BattleHarness h;
    update_no = 0;
    set_up_done = false;
    h.start(c);
    h.run_updates(24);
    kx_golden_compare(h.shown_after_next_frame(), "unit/core", "ship_brontar_24");
    h.stop();
}

}  // namespace
