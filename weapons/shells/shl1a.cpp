// Type 0x0b's launcher shells: the missiles of its volley (family 0x1a), ten
// tubes on a ring around the launcher's X axis, homing every third frame for
// 150 frames; and its drifting mines (family 0x1b), five tubes in a star,
// slowing to a creep of 0.1 while they bob, armed against their own side
// from then on, blowing up on contact, on the floor or when the fuse of 400
// to 431 frames runs out.
#include <cstring>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "unit/pl_homing.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/missile_boost.h"
#include "weapons/effects/missile_smoke.h"
#include "weapons/shells/boss.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

// All ten points lie 2.979 from the X axis and 36 degrees apart, so entries five apart face each
// other across the ring. The tube number is the index.
const f32 shl1a_offset_tbl[10][4] = {
    {1.08f, 2.979f, 0.0f, 1.0f},       {1.08f, 2.41f, -1.751f, 1.0f},   {1.08f, 0.9206f, -2.8332f, 1.0f},
    {1.08f, -0.9206f, -2.8332f, 1.0f}, {1.08f, -2.41f, -1.751f, 1.0f},  {1.08f, -2.979f, 0.0f, 1.0f},
    {1.08f, -2.41f, 1.751f, 1.0f},     {1.08f, -0.9206f, 2.8332f, 1.0f}, {1.08f, 0.9206f, 2.8332f, 1.0f},
    {1.08f, 2.41f, 1.751f, 1.0f},
};
// Five points 2.1293 from the X axis, 72 degrees apart, the same spacing as the 0x3333 a tube that
// shl1b_init turns by.
const f32 shl1b_offset_tbl[5][4] = {
    {1.7202f, 2.1293f, 0.0f, 1.0f},     {1.7202f, 0.658f, -2.025f, 1.0f}, {1.7202f, -1.7226f, -1.2516f, 1.0f},
    {1.7202f, -1.7226f, 1.2516f, 1.0f}, {1.7202f, 0.658f, 2.025f, 1.0f},
};

namespace {

constexpr ObjFunc shl1a_jmp_tbl[4] = {shl1a_init, shl1a_main, shl1a_die, shl1a_erase};
constexpr ObjFunc shl1b_jmp_tbl[4] = {shl1b_init, shl1b_main, shl1b_die, shl1b_erase};

constexpr f32 kMissileSpeed = 4.0f;
constexpr f32 kMissileEndRange = 20.0f;
constexpr s16 kMissileStep = 0x80;

// A shell of the unit fired from its launcher part: the unit's data copied,
// the part its shooter.
ObjWork* launcher_take(const char* name, PlWork* unit, ObjWork* part, u8 family, s32 tube, ObjFunc move) {
    if (!unit || !part) return nullptr;
    ObjWork* w = shell_take(name, &unit->obj, family, tube, move, WkTrans);
    if (!w) return nullptr;
    // The two links differ on purpose: owner names the unit, while parent is the launcher part
    // whose matrix the init functions read for the muzzle.
    w->owner = &unit->obj;
    w->parent = part;
    return w;
}

void vitals_one(ObjWork* w) { w->vital_max = w->vital = w->vital_shown = 1; }

Shl1bWork* mine_of(ObjWork* w) { return family_of<Shl1bWork>(w); }

}  // namespace

void Shl1aSet(PlWork* unit, ObjWork* part, s32 tube) {
    // The tube picks the row of the offset table, so others spawn nothing. A null unit gets as far
    // as the trace, which allows for it, and is turned away in launcher_take.
    if (tube < 0 || tube > 9) return;
    KX_TRACE("Shl1aSet slot %d muzzle %d", unit ? unit->cfg.slot : -1, tube);
    ObjWork* w = launcher_take("Shl1aSet", unit, part, 0x1a, tube, shl1a_move);
    if (w) WorkModelSet(w, VariModelTbl(), 0, 82);
}

void Shl1bSet(PlWork* unit, ObjWork* part, s32 tube) {
    if (tube < 0 || tube > 4) return;
    KX_TRACE("Shl1bSet slot %d shell %d", unit ? unit->cfg.slot : -1, tube);
    ObjWork* w = launcher_take("Shl1bSet", unit, part, 0x1b, tube, shl1b_move);
    if (w) WorkModelSet(w, VariModelTbl(), 0, 1);
}

// ---- the missile ------------------------------------------------------------------------------

void shl1a_move(ObjWork* w) {
    if (w->phase < 4) shl1a_jmp_tbl[w->phase](w);
}

void shl1a_init(ObjWork* w) {
    GuidedWork* g = guided_of(w);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->timer[0] = 150;
    w->timer[1] = 2;
    w->given_hit = 0;
    PlHitSet(w, 3, 0);
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    sceVu0ApplyMatrix(w->pos, w->parent->mtx, shl1a_offset_tbl[w->type % 10]);
    w->pos[3] = 1.0f;
    // Gives the floor sweep in shl1a_main a valid start at the muzzle on the first frame.
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    f32 rot[4][4];
    std::memcpy(rot, w->parent->mtx, sizeof rot);
    // Only the part's rotation is wanted for the direction; its position already went into pos.
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    rot[3][3] = 1.0f;
    gPushMatrix(rot);
    // A quarter turn about Z lays row 1 of the launch matrix along the part's X axis, the axis of
    // the ring. Row 1 is the direction of flight.
    gRotateAZ(0xc000);
    gGetMatrix(g->launch);
    gPopMatrix(1);
    g->fly_speed = kMissileSpeed;
    g->end_range = kMissileEndRange;
    g->step = kMissileStep;
    g->interval = 2;
    g->fuse = Sys->space_stage ? 180 : 0;
    w->speed = kMissileSpeed;
    for (int j = 0; j < 3; j++) w->vec[j] = g->launch[1][j] * kMissileSpeed;
    w->vec[3] = 0.0f;
    // One turn toward the target right at the launch. If HomingY answers nonzero, the velocity is
    // taken again from the turned row 1, since the one above belongs to the old direction.
    if (HomingY(w, g->launch, 0x1000))
        for (int j = 0; j < 3; j++) w->vec[j] = g->launch[1][j] * kMissileSpeed;
    vitals_one(w);
    MissileBoostSet(w, 1);
    shl1a_main(w);
}

void shl1a_main(ObjWork* w) {
    const s32 life = guided_life(w, kRocketFieldMin, kRocketFieldMax, Sys->space_stage != 0);
    if (life == 1) return;
    if (life == 2) {
        w->phase++;
        f32 hit[4] = {0, 0, 0, 1};
        // The mark is set where the last step from old_pos2 to pos crosses the floor; without a
        // crossing, as after a hit in the air, there is none.
        if (!Sys->space_stage && GetFloorHit2(w->old_pos2, w->pos, hit) == 0) ExplHitMarkSet2(hit);
        return;
    }
    MissileSmokeSet2(w);
    // The timer is not loaded again after init, so a missile that loses its target once flies
    // straight from then on.
    if (!w->target) w->timer[0] = 0;
    if (w->timer[0] > 0) {
        w->timer[0]--;
        // The wait runs 2, 1, 0 and the turn comes on the third frame, which makes 50 turns in the
        // 150 frames.
        if (w->timer[1] > 0) {
            w->timer[1]--;
        } else {
            w->timer[1] = 2;
            guided_turn(w);
        }
    }
    // Saved before the flight step, so that the next frame's check still has the start of this
    // step.
    std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
    guided_fly(w);
}

void shl1a_die(ObjWork* w) { w->phase++; }
void shl1a_erase(ObjWork* w) { PshWork(w); }

// ---- the mine ----------------------------------------------------------------------------------

void shl1b_move(ObjWork* w) {
    if (w->phase < 4) shl1b_jmp_tbl[w->phase](w);
}

void shl1b_init(ObjWork* w) {
    Shl1bWork* m = mine_of(w);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    // The low five bits add 0 to 31 frames, so mines fired together do not all run out together.
    w->timer[0] = s16(400 + (Rnd() & 0x1f));
    w->given_hit = 0;
    PlHitSet(w, 3, 1);
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    const s32 tube = w->type % 5;
    sceVu0ApplyMatrix(w->pos, w->parent->mtx, shl1b_offset_tbl[tube]);
    w->pos[3] = 1.0f;
    gPushMatrix(w->parent->mtx);
    // Turns to the tube's place in the star. The turn about Z is then 0x800, or 11.25 degrees,
    // short of bringing row 1 onto the X axis, so each mine leaves at a slight slant of its own.
    gRotateAX(tube * 0x3333);
    gRotateAZ(0xc800);
    gGetMatrix(m->orient);
    gPopMatrix(1);
    vitals_one(w);
    w->speed = 1.5f;
    m->decel = -0.025f;
    w->vec[0] = w->vec[1] = w->vec[2] = w->vec[3] = 0.0f;
    m->bob_change = 0.0f;
    shl1b_main(w);
}

void shl1b_main(ObjWork* w) {
    Shl1bWork* m = mine_of(w);
    const bool due = !Sys->space_stage && GetFloorHit(w->pos) >= w->pos[1];
    // The fuse is tested before it is counted down: a mine loaded with 400 moves on 400 frames and
    // blows up on the next.
    if (due || w->timer[0] == 0 || w->given_hit != 0 || w->hit_result != 0) {
        w->phase++;
        PushHitWork(w);
        Shl06Set(w, w->pos, 2, 1.0f);
        return;
    }
    w->timer[0]--;
    // The bob is a vertical speed kept in vec[1]. It is added to the height in world space, apart
    // from the movement along the mine's own axis.
    f32& bob = w->vec[1];
    if (w->step == 0) {
        // From 1.5 at 0.025 a frame, the creep of 0.1 is reached after about 56 frames.
        w->speed += m->decel;
        if (w->speed <= 0.1f) {
            w->step = 1;
            w->speed = 0.1f;
            // Adds bit 0x04 to the mask set in init, from the moment the mine has slowed down.
            w->atck_mask = 0x24;
            // Each row pairs a bob speed with a change of the opposite sign, so it heads toward
            // zero first. The random row keeps mines of one volley from bobbing in step.
            static const f32 start[4][2] = {{0.08f, -0.004f}, {-0.08f, 0.004f}, {0.04f, -0.002f}, {-0.04f, 0.002f}};
            const s32 k = Rnd() & 3;
            bob = start[k][0];
            m->bob_change = start[k][1];
        }
    } else {
        bob += m->bob_change;
        // At either limit the change becomes 0.004 the other way, so a sweep takes 40 frames. A
        // mine started at 0.04 with -0.002 needs 60 frames for its first one and then joins that
        // rhythm.
        if (m->bob_change < 0.0f && bob <= -0.08f) {
            bob = -0.08f;
            m->bob_change = 0.004f;
        } else if (m->bob_change >= 0.0f && bob >= 0.08f) {
            bob = 0.08f;
            m->bob_change = -0.004f;
        }
    }
    for (int j = 0; j < 3; j++) w->pos[j] += m->orient[1][j] * w->speed;
    w->pos[1] += bob;
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void shl1b_die(ObjWork* w) { w->phase++; }
void shl1b_erase(ObjWork* w) { PshWork(w); }
