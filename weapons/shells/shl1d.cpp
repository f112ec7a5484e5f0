// Missiles (family 0x1d) and the fixed missile of type 0x0c (family 0x1c):
// a model at a constant speed along its forward axis that turns toward its
// target a little every few frames for its homing frames, trails smoke,
// carries an exhaust flame (family 0x1d), can be shot down and explodes on
// contact; in space it also explodes by its fuse.
#include "engine/system_work.h"
#include "engine/util.h"
#include "platform/log.h"
#include "unit/pl_homing.h"
#include "weapons/effects/missile_boost.h"
#include "weapons/effects/missile_smoke.h"
#include "weapons/shells/shell.h"
#include "weapons/vari_model_tbl.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr ObjFunc shl1d_jmp_tbl[4] = {shl1d_init, shl1d_main, shl1d_die, shl1d_erase};
constexpr ObjFunc shl1c_jmp_tbl[4] = {shl1c_init, shl1c_main, shl1c_die, shl1c_erase};

// The same row number means different data in space and on the ground. A type beyond the table
// falls back to row 0.
const Shl1dParam& row_of(const ObjWork* w) {
    const auto& t = Sys->space_stage ? shl1d_param01_tbl : shl1d_param00_tbl;
    return t[w->type < kShl1dRows ? w->type : 0];
}

// The fixed missile's launchers on bone 2.
constexpr f32 kLauncher[2][4] = {{2.082f, 0.5121f, 2.7629f, 1.0f}, {-2.082f, 0.5121f, 2.7629f, 1.0f}};

// The homing of a flight frame: with no target none; while timer A lasts, a
// turn whenever timer B has run out (then reloaded with the interval).
void homing(ObjWork* w) {
    // Clearing the timer ends the homing for good, as only the init functions load it.
    if (!w->target) w->timer[0] = 0;
    if (w->timer[0] <= 0) return;
    w->timer[0]--;
    if (w->timer[1] > 0) {
        w->timer[1]--;
        return;
    }
    // The turn comes on the frame after the wait reaches 0, so the period is one more than the
    // interval: an interval of 4 turns every fifth frame, 30 times in 150.
    w->timer[1] = guided_of(w)->interval;
    guided_turn(w);
}

}  // namespace

ObjWork* Shl1dSet(ObjWork* shooter, s32 row) {
    // The row becomes the record's type and later picks the parameter row, the model, the smoke
    // and the field limits, so a bad one is refused here.
    if (row < 0 || row >= kShl1dRows) {
        kx_log("shell", "Shl1dSet: row %d outside 0 to %d; nothing spawned", row, kShl1dRows - 1);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl1dSet", shooter, 0x1d, row, shl1d_move, WkTrans);
    if (!w) return nullptr;
    w->owner = shooter;
    // Rows 48 to 53 take their model from another group of the table; the same rows get their own
    // exhaust and smoke kinds in shl1d_init.
    if (row >= 48 && row <= 53) WorkModelSet(w, VariModelTbl(), 2, 5);
    else WorkModelSet(w, VariModelTbl(), 0, row >= 62 && row <= 65 ? 91 : 81);
    return w;
}

void shl1d_move(ObjWork* w) {
    if (w->phase < 4) shl1d_jmp_tbl[w->phase](w);
}

void shl1d_init(ObjWork* w) {
    const Shl1dParam& r = row_of(w);
    GuidedWork* g = guided_of(w);
    // The fuse outlasts the homing by 30 frames: a row with 150 homing frames gets 180.
    if (Sys->space_stage) g->fuse = u16(r.homing_frames + 30);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->given_hit = 0;
    // A row with -1 gets no hit shape at all and is not reported for it.
    if (r.hit_list != -1) {
        // Two sources of shapes: with registration set, the low seven bits go to PlHitSet, so 0x85
        // would ask for 5; otherwise the whole number goes to ObjHitSet.
        if (r.registration) PlHitSet(w, 3, r.hit_list & 0x7f);
        else ObjHitSet(w, r.hit_list);
        // Only logged: the missile still launches and flies without a shape.
        if (!w->hit_list) kx_log("shell", "missile row %d: hit list %d gave no shape", w->type, r.hit_list);
    }
    g->interval = r.interval;
    g->step = r.step;
    g->fly_speed = r.speed;
    g->blast = r.explosion;
    g->end_range = r.end_range;
    g->dist = 0.0f;
    w->timer[0] = r.homing_frames;
    guided_launch(w, r.bone, r.muzzle, r.ang, r.launch_turn);
    w->vital_max = w->vital = w->vital_back = 1;
    w->timer[1] = r.interval;
    MissileBoostSet(w, w->type >= 48 && w->type <= 53 ? 6 : 0);
    const s32 t = w->type;
    // Decided once at launch, since owner and row do not change the choice later. The value 1, for
    // missiles of a battleship or of the listed rows, makes shl1d_main use MissileSmokeSet2.
    g->smoke = (w->owner && w->owner->kind == OBJ_BATTLESHIP) || (t >= 30 && t <= 45) || (t >= 48 && t <= 53) ? 1 : 0;
    shl1d_main(w);
}

void shl1d_main(ObjWork* w) {
    // Rows 0 to 23 are checked against the ship missiles' field limits, the others against the
    // rockets'.
    const bool ship = w->type <= 23;
    const s32 life = guided_life(w, ship ? kShipMissileFieldMin : kRocketFieldMin,
                                 ship ? kShipMissileFieldMax : kRocketFieldMax, Sys->space_stage != 0);
    // The answer 1 ends the frame with nothing more to do; 2 sets off the explosion chosen by the
    // row. Only a missile with neither smokes, steers and flies.
    if (life == 1) return;
    if (life == 2) {
        guided_explode(w, guided_of(w)->blast);
        return;
    }
    if (guided_of(w)->smoke) MissileSmokeSet2(w);
    else MissileSmokeSet(w);
    homing(w);
    guided_fly(w);
}

void shl1d_die(ObjWork* w) { w->phase++; }
void shl1d_erase(ObjWork* w) { PshWork(w); }

ObjWork* Shl1cSet(ObjWork* shooter, s32 launcher, s32 variant) {
    // The launcher number indexes the two-entry muzzle table, so any other value is refused.
    if (launcher < 0 || launcher > 1) {
        kx_log("shell", "Shl1cSet: launcher %d is neither 0 nor 1; nothing spawned", launcher);
        return nullptr;
    }
    ObjWork* w = shell_take("Shl1cSet", shooter, 0x1c, launcher, shl1c_move, WkTrans);
    if (!w) return nullptr;
    w->owner = shooter;
    // Kept in the record because the launch angle is only worked out later, in shl1c_init.
    w->param[0] = u8(variant);
    WorkModelSet(w, VariModelTbl(), 0, 91);
    return w;
}

void shl1c_move(ObjWork* w) {
    if (w->phase < 4) shl1c_jmp_tbl[w->phase](w);
}

void shl1c_init(ObjWork* w) {
    GuidedWork* g = guided_of(w);
    w->phase++;
    w->atck_mask = 0x20;
    w->defence_mask = 0x60;
    w->timer[0] = 150;
    w->timer[1] = 4;
    w->given_hit = 0;
    PlHitSet(w, 3, 0);
    if (!w->hit_list) kx_log("shell", "fixed missile: hit list 0 gave no shape");
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    // The values a table row gives family 0x1d are fixed here; the interval matches the first wait
    // in timer[1].
    g->interval = 4;
    g->step = 0x100;
    g->fly_speed = 2.0f;
    g->end_range = 50.0f;
    g->blast = 1;
    g->dist = 0.0f;
    // Variant 0 launches at 0x3c00, about 84 degrees, and any other at 0x2c00, about 62 degrees.
    const s16 ang[3] = {s16(w->param[0] == 0 ? 0x3c00 : 0x2c00), 0, 0};
    guided_launch(w, 2, kLauncher[w->type & 1], ang, 0x600);
    w->vital_max = w->vital = w->vital_back = 1;
    shl1c_main(w);
}

void shl1c_main(ObjWork* w) {
    // The last argument is false even in space, where family 0x1d passes true; shl1c_init loads no
    // fuse either.
    const s32 life = guided_life(w, kRocketFieldMin, kRocketFieldMax, false);
    if (life == 1) return;
    if (life == 2) {
        guided_explode(w, guided_of(w)->blast);
        return;
    }
    MissileSmokeSet(w);
    homing(w);
    guided_fly(w);
}

void shl1c_die(ObjWork* w) { w->phase++; }
void shl1c_erase(ObjWork* w) { PshWork(w); }
