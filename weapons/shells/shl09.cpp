// The sub missiles (family 0x09) of Brontar kind 0x23 (variants 0 and 1, its
// two launchers) and of a battleship turret's 3 x 3 deck grid (variants 2 to
// 10): a slow missile that rises from its launcher, flies straight through
// its launch delay, then turns toward its target every few frames while its
// homing frames last, and vanishes without an effect on contact.
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "weapons/effects/missile_smoke.h"
#include "weapons/shells/boss.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

// Muzzle points in the launcher bone's frame, one per variant and indexed by w->type, which is why
// Shl09Set refuses anything outside 0 to 10. Init copies the variant's numbers into the record,
// takes position and heading from the bone and runs main in the same frame. Main first checks the
// reasons to end, then counts down the launch delay and the homing frames, and closes with
// guided_fly. The heading lives in launch, whose row 1 is the direction of flight.
const f32 shl09_offset_tbl[11][4] = {
    {5.274f, 4.6886f, -4.766f, 1.0f}, {-5.274f, 4.6886f, -4.766f, 1.0f}, {-3.0f, 10.0f, 32.3f, 1.0f},
    {0.0f, 10.0f, 32.3f, 1.0f},       {3.0f, 10.0f, 32.3f, 1.0f},        {-3.0f, 10.0f, 36.0f, 1.0f},
    {0.0f, 10.0f, 36.0f, 1.0f},       {3.0f, 10.0f, 36.0f, 1.0f},        {-3.0f, 10.0f, 39.7f, 1.0f},
    {0.0f, 10.0f, 39.7f, 1.0f},       {3.0f, 10.0f, 39.7f, 1.0f},
};

namespace {

constexpr ObjFunc shl09_jmp_tbl[4] = {shl09_init, shl09_main, shl09_die, shl09_erase};

// The numbers that differ between the two users; init copies most of them into the record, where
// the main phase works on them.
struct Variant {
    s16 hit_list;
    s16 homing_frames, delay, interval;
    f32 speed;
    s16 step;
    f32 end_range;
    s32 bone;
    s32 turn_y;
    s32 model;
};
constexpr Variant kBrontar = {0x2f, 150, 25, 4, 2.85f, 0x1000, 80.0f, 1, 0, 83};
constexpr Variant kShip = {0x2d, 145, 50, 6, 2.2f, 0x1000, 100.0f, 0, 0x4000, 81};
const Variant& variant_of(s32 v) { return v <= 1 ? kBrontar : kShip; }

Shl09Work* work_of(ObjWork* w) { return family_of<Shl09Work>(w); }

// Needs launch and fly_speed to be set already, so init calls it last of the set-up steps.
void velocity(ObjWork* w) {
    Shl09Work* g = work_of(w);
    for (int j = 0; j < 3; j++) w->vec[j] = g->launch[1][j] * g->fly_speed;
    w->vec[3] = 0.0f;
}

}  // namespace

ObjWork* Shl09Set(ObjWork* shooter, s32 variant) {
    if (variant < 0 || variant > 10) {
        kx_log("shell", "Shl09Set: variant %d outside 0 to 10; nothing spawned", variant);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl09Set", shooter, 0x09, variant, shl09_move, WkTrans);
    if (!w) return nullptr;
    w->owner = shooter;
    WorkModelSet(w, VariModelTbl(), 0, variant_of(variant).model);
    return w;
}

void shl09_move(ObjWork* w) {
    if (w->phase < 4) shl09_jmp_tbl[w->phase](w);
}

void shl09_init(ObjWork* w) {
    const Variant& v = variant_of(w->type);
    Shl09Work* g = work_of(w);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->given_hit = 0;
    ObjHitSet(w, v.hit_list);
    w->timer[0] = v.homing_frames;
    g->delay = v.delay;
    g->interval = v.interval;
    g->fly_speed = v.speed;
    g->step = v.step;
    g->end_range = v.end_range;
    const f32(*frame)[4] = shell_bone_mtx(w->parent, v.bone);
    sceVu0ApplyMatrix(w->pos, frame, shl09_offset_tbl[w->type]);
    w->pos[3] = 1.0f;
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    f32 rot[4][4];
    std::memcpy(rot, frame, sizeof rot);
    // Only the rotation of the bone is kept for the heading; the position was taken from the full
    // frame above.
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    rot[3][3] = 1.0f;
    gPushMatrix(rot);
    // For the ship a quarter turn about the bone's Y; for the Brontar the angle is 0 and the turn
    // is skipped.
    if (v.turn_y) gRotateAY(v.turn_y);
    gGetMatrix(g->launch);
    gPopMatrix(1);
    velocity(w);
    w->speed = g->fly_speed;
    w->vital_max = w->vital = w->vital_shown = 1;
    w->timer[1] = g->interval;
    shl09_main(w);
}

void shl09_main(ObjWork* w) {
    Shl09Work* g = work_of(w);
    if (boss_space_out(w)) return;
    // Off the field: it still flies and is drawn this frame, then ends.
    if (w->pos[0] < kRocketFieldMin || w->pos[0] > kRocketFieldMax || w->pos[2] < kRocketFieldMin ||
        w->pos[2] > kRocketFieldMax)
        w->phase = PHASE_DIE;
    const f32 floor = GetFloorHit(w->pos);
    // Ends on the floor, at 500 or more above it, or on a contact. The early return leaves out the
    // smoke and the move for this frame.
    if (floor >= w->pos[1] || w->pos[1] - floor >= 500.0f || w->given_hit != 0 || w->hit_result != 0) {
        w->phase = PHASE_DIE;
        PushHitWork(w);
        return;
    }
    MissileSmokeSet2(w);
    // Losing the target uses up all the homing frames, so a target set later does not start the
    // homing again.
    if (!w->target) w->timer[0] = 0;
    // The homing frames do not run during the delay, so both are spent in full one after the
    // other.
    if (g->delay != 0) {
        g->delay--;
    } else if (w->timer[0] != 0) {
        w->timer[0]--;
        // The frame that turns does not count down, so a turn comes every interval + 1 frames.
        // With an interval of 4 the first falls on the fifth homing frame, and 150 homing frames
        // hold at most 30 turns.
        if (w->timer[1] == 0) {
            w->timer[1] = g->interval;
            guided_turn(w);
        } else {
            w->timer[1]--;
        }
    }
    guided_fly(w);
}

void shl09_die(ObjWork* w) { w->phase++; }
void shl09_erase(ObjWork* w) { PshWork(w); }
