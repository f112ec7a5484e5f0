// Bazooka rockets (family 0x05): a rocket model at a constant speed that
// turns toward its target in yaw and pitch for its homing frames, leaves a
// smoke trail, can be shot down, and explodes on any contact in a blast.
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "weapons/effects/missile_smoke.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// A record's phase indexes this table: init loads the row and launches the rocket, main runs once
// a frame, and die and erase release the record. Init must fill the guided work before it calls
// main, which reads the interval and blast from there and flies the rocket in the launch frame
// itself. In main the life check comes first, so a rocket that has ended neither smokes nor moves
// again.
constexpr ObjFunc shl05_jmp_tbl[4] = {shl05_init, shl05_main, shl05_die, shl05_erase};

const Shl05Param& row_of(const ObjWork* w) {
    const auto& t = Sys->space_stage ? shl05_param01_tbl : shl05_param00_tbl;
    return t[w->type < kShl05Rows ? w->type : 0];
}

}  // namespace

ObjWork* Shl05Set(ObjWork* shooter, s32 row) {
    if (row < 0 || row >= kShl05Rows) {
        kx_log("shell", "Shl05Set: row %d outside 0 to %d; nothing spawned", row, kShl05Rows - 1);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl05Set", shooter, 0x05, row, shl05_move, WkTrans);
    if (!w) return nullptr;
    w->owner = shooter;
    WorkModelSet(w, VariModelTbl(), 0, row == 0 || row == 5 ? 2 : 3);
    return w;
}

void shl05_move(ObjWork* w) {
    if (w->phase < 4) shl05_jmp_tbl[w->phase](w);
}

void shl05_init(ObjWork* w) {
    const Shl05Param& r = row_of(w);
    GuidedWork* g = guided_of(w);
    // Only space rockets get a fuse here: 150 homing frames give 180.
    if (Sys->space_stage) g->fuse = u16(r.homing_frames + 30);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->given_hit = 0;
    shell_hit_set(w, r.hit_list);
    g->interval = r.interval;
    g->step = r.step;
    g->fly_speed = r.speed;
    g->blast = r.blast;
    g->end_range = r.end_range;
    g->dist = 0.0f;
    w->timer[0] = r.homing_frames;
    guided_launch(w, r.bone, r.muzzle, r.ang, r.launch_turn);
    w->vital_max = w->vital = w->vital_back = 1;
    w->timer[1] = r.interval;
    shl05_main(w);
}

void shl05_main(ObjWork* w) {
    const s32 life = guided_life(w, kRocketFieldMin, kRocketFieldMax, Sys->space_stage != 0);
    if (life == 1) return;
    if (life == 2) {
        guided_explode(w, guided_of(w)->blast);
        return;
    }
    MissileSmokeSet(w);
    // Losing the target ends homing for good, since only init loads timer[0].
    if (!w->target) w->timer[0] = 0;
    if (w->timer[0] > 0) {
        w->timer[0]--;
        if (w->timer[1] > 0) w->timer[1]--;
        // Turns on every interval-th homing call: with 100 frames and an interval of 4 that makes
        // 25 turns, while guided_fly still moves the rocket on each call.
        if (w->timer[1] == 0) {
            w->timer[1] = guided_of(w)->interval;
            guided_turn(w);
        }
    }
    guided_fly(w);
}

void shl05_die(ObjWork* w) { w->phase++; }

void shl05_erase(ObjWork* w) { PshWork(w); }
