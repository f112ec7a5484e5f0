// The cracker (family 0x07): a grenade that rides in the thrower's hand until
// the release frame, flies to the target (or a point ahead), splits into six
// fragments that fly apart along the spinning grenade's axes and burst about
// ten frames later; the grenade and every fragment end in a blast.
#include <cstring>

#include "engine/gmath.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

// Steers each record through four phases by shl07_jmp_tbl, with w->type choosing the grenade's or
// the fragment's path in the init and main phases. The grenade's main phase is a step machine:
// step 0 follows the hand and polls the byte returned here, then release() picks step 1 and 2 on
// the ground or 3 and 4 in space. The turn from 1 to 2 or from 3 to 4 goes through split(), which
// spawns the fragments with the grenade as parent. Their init reads the parent's matrix and
// position, so the grenade must have been posed before it splits.
u8& CrackerRelease(PlWork* thrower) { return pl_head(thrower)->type_area[16]; }

// Angles about X, Y and Z, 0x10000 to a full turn. A fragment leaves along its own y axis, so the
// four Z turns of 0, 90, 180 and 270 degrees send four of them along both ways of the grenade's y
// and x axes, and the two X turns send the last two both ways along z.
const s32 shl07_init_ang[6][3] = {{0, 0, 0},      {0, 0, 0x4000}, {0, 0, 0x8000},
                                  {0, 0, 0xc000}, {0x4000, 0, 0}, {0xc000, 0, 0}};

namespace {

constexpr u8 kGrenade = 0, kFragment = 1;
constexpr f32 kFall = -0.05f;

void shl07_init(ObjWork* w);
void shl07_main(ObjWork* w);
// Each call of shl07_move runs one phase, so this is one idle frame between the end of main and
// the return of the record.
void shl07_die(ObjWork* w) { w->phase++; }
void shl07_erase(ObjWork* w) { PshWork(w); }
constexpr ObjFunc shl07_jmp_tbl[4] = {shl07_init, shl07_main, shl07_die, shl07_erase};

// The cast holds only for a record of pool -1 with a kind below OBJ_BATTLESHIP, the same test
// Shl07Set makes at the spawn. Callers must be ready for null.
PlWork* thrower_of(ObjWork* w) {
    ObjWork* o = w->owner;
    return o && o->pool == -1 && o->kind < OBJ_BATTLESHIP ? reinterpret_cast<PlWork*>(o) : nullptr;
}

// The blast lists by thrower type: the grenade's (scale 1.0), a fragment's (0.5).
s32 blast_list(const ObjWork* w) {
    // Read from the record and not from the thrower: the type is copied at the spawn and again to
    // each fragment, so the choice still works when the thrower is gone.
    const s8 t = cracker_of(w)->thrower_type;
    const bool fragment = w->type == kFragment;
    if (t == 3) return fragment ? 6 : 5;
    if (t == 4) return fragment ? 9 : 8;
    return fragment ? 12 : 11;
}

void burst(ObjWork* w) {
    w->phase++;
    PushHitWork(w);
    Shl06Set(w, w->pos, blast_list(w), w->type == kFragment ? 0.5f : 1.0f);
}

bool on_floor(const ObjWork* w) { return GetFloorHit(w->pos) >= w->pos[1]; }

// The spinning grenade's world matrix: translation, about Y by angle Y, about
// X by angle X, then (in space) the orientation.
void spin_matrix(ObjWork* w, const f32 (*orientation)[4]) {
    gPushUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAY(w->ang[1]);
    gRotateAX(w->ang[0]);
    if (orientation) gMultiMatrix(orientation);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
}

// Ground flight, before and after the split. Gravity is 0 until split() sets it, but the limit of
// -1.5 holds from the start, so a throw aimed steeply down is slowed to 1.5 a frame in y.
void shl07_sub00(ObjWork* w) {
    CrackerWork* c = cracker_of(w);
    if (w->vec[1] <= -1.5f) w->vec[1] = -1.5f;
    else w->vec[1] += c->gravity;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    // About 11 degrees a frame on both axes; the mask keeps the angle within one turn.
    w->ang[0] = (w->ang[0] + 0x7ff) & 0xffff;
    w->ang[1] = (w->ang[1] + 0x7ff) & 0xffff;
    spin_matrix(w, nullptr);
}

// Space flight: no gravity and no fall limit, and the spin is laid over the orientation the
// grenade had in the hand.
void shl07_sub00_s(ObjWork* w) {
    CrackerWork* c = cracker_of(w);
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    w->ang[0] = (w->ang[0] + 0x7ff) & 0xffff;
    w->ang[1] = (w->ang[1] + 0x7ff) & 0xffff;
    f32 rot[4][4];
    std::memcpy(rot, c->launch, sizeof rot);
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    spin_matrix(w, rot);
}

// A failed take loses just that fragment. The index still goes into param[0], so the others keep
// their own directions. The owner is the thrower, while the parent, read by the fragment's init,
// is the grenade.
void shl07_set1(ObjWork* grenade) {
    for (int i = 0; i < 6; i++) {
        ObjWork* f = shell_take("shl07_set1", grenade, 0x07, kFragment, shl07_move, WkTrans);
        if (!f) continue;
        f->owner = grenade->owner;
        f->param[0] = u8(i);
        cracker_of(f)->thrower_type = cracker_of(grenade)->thrower_type;
        WorkModelSet(f, VariModelTbl(), 0, 6);
    }
}

// Runs once per grenade, since the new step no longer leads here. The emptied grenade keeps half
// its sideways speed and starts to fall from rest; in space the gravity set here has no effect,
// because shl07_sub00_s does not read it.
void split(ObjWork* w, u8 next_step) {
    CrackerWork* c = cracker_of(w);
    shl07_set1(w);
    w->step = next_step;
    WorkModelSet(w, VariModelTbl(), 0, 5);
    w->hit_off = 1;
    w->vec[0] *= 0.5f;
    w->vec[2] *= 0.5f;
    w->vec[1] = 0.0f;
    c->gravity = kFall;
    PushHitWork(w);
    Shl06Set(w, w->pos, blast_list(w), 1.0f);
}

// The aim without a target in space: (0, 10, 200) through the thrower's base matrix.
void space_default_aim(const PlWork* u, f32* aim) {
    static const f32 ahead[4] = {0.0f, 10.0f, 200.0f, 1.0f};
    sceVu0ApplyMatrix(aim, u->base_mat, ahead);
    aim[3] = 1.0f;
}

// Turns the held grenade into a flying one. It needs w->mtx as step 0 has just built it from the
// hand, since both the start position and the launch orientation come from it. Movement begins on
// the next frame.
void release(ObjWork* w, PlWork* u, u8 how) {
    CrackerWork* c = cracker_of(w);
    std::memcpy(c->launch, w->mtx, sizeof c->launch);
    c->launch[3][0] = c->launch[3][1] = c->launch[3][2] = 0.0f;
    c->launch[3][3] = 1.0f;
    for (int j = 0; j < 3; j++) w->pos[j] = w->mtx[3][j];
    w->pos[3] = 1.0f;
    // Set before shell_target_centre is asked, which is given nothing but this record.
    w->target = u->obj.target;
    w->ang[1] = u->obj.ang[1];
    w->hit_off = 0;
    f32 aim[4] = {0, 0, 0, 1};
    const f32* t = shell_target_centre(w);
    const s32 yaw = u->obj.ang[1];
    if (!Sys->space_stage) {
        w->step = 1;
        if (t) {
            aim[0] = t[0], aim[1] = t[1] + 12.0f, aim[2] = t[2];
        } else {
            // Without a target, how 1 aims 80 ahead and 20 up, any other value 100 ahead at the
            // thrower's own height. With yaw 0 and how 1 the aim is (x, y + 20, z + 80).
            const f32 r = how == 1 ? 80.0f : 100.0f;
            aim[0] = u->obj.pos[0] + r * gSin(yaw);
            aim[1] = u->obj.pos[1] + (how == 1 ? 20.0f : 0.0f);
            aim[2] = u->obj.pos[2] + r * gCos(yaw);
        }
    } else {
        w->step = 3;
        if (t) std::memcpy(aim, t, sizeof(f32) * 3);
        else space_default_aim(u, aim);
        // A point on the grenade gives no direction: the aim without a target.
        if (gLength(aim, w->pos) == 0.0f) space_default_aim(u, aim);
    }
    f32 d[4] = {aim[0] - w->pos[0], aim[1] - w->pos[1], aim[2] - w->pos[2], 0.0f};
    const f32 len = gUnitVector(d);
    for (int j = 0; j < 3; j++) w->vec[j] = d[j] * 2.0f;
    w->vec[3] = 0.0f;
    c->gravity = 0.0f;
    c->dist = 0.0f;
    if (!Sys->space_stage) {
        c->range = len < 200.0f ? len : 200.0f;
        c->arc_gravity = kFall;
        // Start speed of an arc added on top of the straight path. For a range of 100, at 2 a
        // frame, the flight lasts 50 frames: the arc starts at 1.25, loses 0.05 a frame, peaks
        // about 15 up near frame 25 and is back close to the line at the split.
        c->arc_speed = 0.0125f * c->range;
    } else {
        // Splits 3 short of the aim, held between 10 and 300: a length of 100 gives 97, 8 gives 10
        // and 400 gives 300.
        const f32 r = len - 3.0f;
        c->range = r < 10.0f ? 10.0f : r > 300.0f ? 300.0f : r;
    }
}

void shl07_main00(ObjWork* w) {
    CrackerWork* c = cracker_of(w);
    // Tested before the step, so a contact ends the grenade in whichever step it is, and it is not
    // drawn that frame.
    if (w->hit_result != 0 || w->given_hit != 0) {
        burst(w);
        return;
    }
    switch (w->step) {
        case 0: {
            PlWork* u = thrower_of(w);
            if (!u) {
                w->phase++;
                break;
            }
            static const f32 grip[4] = {0.75f, -1.16f, 0.0f, 1.0f};
            gPushMatrix(u->parts_mtx[6]);
            gTranslate(grip[0], grip[1], grip[2]);
            gRotateAX(w->ang[0]);
            gGetMatrix(w->mtx);
            gPopMatrix(1);
            for (int j = 0; j < 3; j++) w->pos[j] = w->mtx[3][j];
            // The motion is compared with the one noted by Shl07Set, so the thrower has to stay in
            // that motion and in its main phase until the release byte is set.
            if (u->mot_u.group != c->mot_group || u->mot_u.motion != c->mot_no || u->obj.phase != PHASE_MAIN) {
                w->phase++;   // the throw was broken off: no blast
                break;
            }
            const u8 how = CrackerRelease(u);
            if (how != 0) release(w, u, how);
            break;
        }
        case 1:
            c->dist += gScalor(w->vec);
            // The split does not end the frame: the arc and the fall below still move the grenade,
            // now with the halved speed.
            if (c->dist >= c->range || on_floor(w)) split(w, 2);
            c->arc_speed += c->arc_gravity;
            w->pos[1] += c->arc_speed;
            shl07_sub00(w);
            break;
        case 2:
            // The blast was already set off by split(), so the empty grenade just ends on the
            // floor.
            if (on_floor(w)) w->phase++;
            else shl07_sub00(w);
            break;
        case 3:
            c->dist += gScalor(w->vec);
            if (c->dist >= c->range) {
                split(w, 4);
                // Ten more frames of drift after this one, then step 4 ends the record.
                w->timer[0] = 10;
            }
            shl07_sub00_s(w);
            break;
        case 4:
            if (w->timer[0] > 0) {
                w->timer[0]--;
                shl07_sub00_s(w);
            } else {
                w->phase++;
            }
            break;
        default: break;
    }
    w->trans_req = 1;
}

void shl07_main10(ObjWork* w) {
    CrackerWork* c = cracker_of(w);
    const bool landed = !Sys->space_stage && on_floor(w);
    // Tests come before the move, so a fragment with a timer of 10 moves on ten calls and bursts
    // on the eleventh, the one in its init included. In space the floor is not asked.
    if (landed || w->hit_result != 0 || w->given_hit != 0 || w->timer[0] == 0) {
        burst(w);
        return;
    }
    w->timer[0]--;
    if (w->vec[1] <= -2.0f) w->vec[1] = -2.0f;
    else w->vec[1] += c->gravity;
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void shl07_main(ObjWork* w) {
    if (w->type == kGrenade) shl07_main00(w);
    else shl07_main10(w);
}

void shl07_init(ObjWork* w) {
    CrackerWork* c = cracker_of(w);
    w->phase++;
    w->defence_mask = 0x60;
    w->given_hit = 0;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    w->vital_max = w->vital = w->vital_back = 1;
    if (w->type == kGrenade) {
        w->atck_mask = 0x20;
        PlHitSet(w, 3, 2);
        if (!w->hit_list) kx_log("shell", "cracker: hit list 2 gave no shape");
        // No contact while it is in the hand; release() clears this.
        w->hit_off = 1;
    } else {
        const ObjWork* g = w->parent;
        w->atck_mask = 0x24;
        PlHitSet(w, 3, 3);
        if (!w->hit_list) kx_log("shell", "cracker fragment: hit list 3 gave no shape");
        const s32* a = shl07_init_ang[w->param[0] % 6];
        gPushMatrix(g->mtx);
        gRotateAZ(a[2]);
        gRotateAY(a[1]);
        gRotateAX(a[0]);
        gGetMatrix(w->mtx);
        gPopMatrix(1);
        // Row 1 of the matrix is the fragment's y axis in the world. Index 0 has no turn and so
        // leaves along the grenade's own y axis at 1.8 a frame.
        for (int j = 0; j < 3; j++) w->vec[j] = w->mtx[1][j] * 1.8f;
        w->vec[3] = 0.0f;
        std::memcpy(w->pos, g->pos, sizeof w->pos);
        c->gravity = kFall;
        // 10 to 13 frames, so the six do not all burst together.
        w->timer[0] = s16(10 + (Rnd() & 3));
    }
    shl07_main(w);
}

}  // namespace

// Notes the thrower's motion and type at the moment of the call, so the throwing motion must
// already be running. A release byte that is not 0 by then lets the grenade go on its first held
// frame. Returns null for a wrong thrower or when no record is free.
ObjWork* Shl07Set(ObjWork* mech) {
    if (!mech || mech->pool != -1 || mech->kind >= OBJ_BATTLESHIP) {
        kx_log("shell", "Shl07Set: the thrower is no unit; no grenade");
        return nullptr;
    }
    ObjWork* w = shell_take("Shl07Set", mech, 0x07, kGrenade, shl07_move, WkTrans);
    if (!w) return nullptr;
    const PlWork* u = reinterpret_cast<const PlWork*>(mech);
    CrackerWork* c = cracker_of(w);
    w->owner = mech;
    c->mot_group = u->mot_u.group;
    c->mot_no = u->mot_u.motion;
    c->thrower_type = s8(u->cfg.unit_type);
    WorkModelSet(w, VariModelTbl(), 0, 4);
    return w;
}

void shl07_move(ObjWork* w) {
    if (w->phase < 4) shl07_jmp_tbl[w->phase](w);
}
