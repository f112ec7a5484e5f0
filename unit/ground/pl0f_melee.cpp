// Unit type 0x0f: hooks, the single strike with its follow-up, the spin
// strike, and the melee slot running type 0x0e's families on type 0x0f's
// constants record.
#include <functional>

#include "unit/ground/pl0f.h"
#include "unit/ground/pl_common.h"
#include "unit/pl_act.h"
#include "unit/pl_check.h"
#include "unit/pl_motion.h"
#include "unit/pl_target.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "weapons/effects/boost.h"

// ---- hooks ------------------------------------------------------------------------------------

void Pl0f_SetUp(PlWork* u) {
    for (s32 id : pl0e::kBoostIds) BoostSet(u, id);
}
void Pl0f_Init(PlWork* u) { type_area_of<Pl0fArea>(u)->shot_aim = 1; }
void Pl0f_EffMoveBefore(PlWork*) {}
void Pl0f_EffMoveAfter(PlWork* u) { pl0e::trace_line(u); }
void Pl0f_DamageInit(PlWork*) {}

namespace pl0f {

namespace {

// One step of a track: row k to row k + 1, its frame the next mark, its
// value spread over its frames. The row of frame 999 ends the track.
void track_step(const PlKfRow* t, u8& row, f32& mark, f32& vel) {
    const s32 k = row;
    if (t[k].frame >= kKfLastFrame) return;
    row = u8(k + 1);
    mark = t[k + 1].frame;
    vel = t[k + 1].value / (t[k + 1].frame - t[k].frame);
}

}  // namespace

// The single strike; a melee press in its window starts the spin strike as
// frame 20 is crossed.
void norm_atck10_main(PlWork* u, Pl0fArea* a, const pl0e::Consts& c) {
    pl0e::face_and_move(u);
    if (c.norm_atck11 && pl0e::combo_branch(u, a, kSpinWindowFrom, kSpinBranch)) {
        u->act_l.phase++;
        a->combo_presses = 0;
        a->kf_table = c.norm_atck11;
        const PlKfRow* t = c.norm_atck11;
        u->act_l.sub = 0;
        u->act_timer = t[0].frame;
        u->obj.vec[2] = t[0].value / u->act_timer;
        u->act_l.flag = s8(kSideTrackRow);
        u->act_timer2 = t[kSideTrackRow].frame;
        u->obj.vec[0] = t[kSideTrackRow].value / u->act_timer2;
        u->act_timer3 = kSpinFrames;
        u->obj.turn[1] = kSpinStep;
        PlMotSetAll(u, MOT_MELEE, kSpinEntry, 0, 0.0f);
        u->obj.given_hit = 0;
        return;
    }
    pl0e::step_keys(u, a);
    if (u->mot_l.status != 0) pl0e::hit_end(u, 7);
}

// The spin strike: no turn toward the target; forward along `move_dir` at
// vel_z, sideways a quarter turn from it at vel_x, the body spinning until
// frame 25; each track steps on its own rows.
void norm_atck11_main(PlWork* u, Pl0fArea* a, const pl0e::Consts&) {
    ObjWork& o = u->obj;
    o.speed = o.vec[2];
    Pl_RateXZ(u, u->move_dir);
    o.speed = o.vec[0];
    Pl_RateXZ(u, (u->move_dir + 0x4000) & 0xffff);
    PlMotMoveAll(u);
    if (u->mot_l.key_time < u->act_timer3) o.ang[1] = (o.ang[1] + s32(f32(o.turn[1]) * u->mot_l.rate)) & 0xffff;
    const PlKfRow* t = a->kf_table;
    if (t && u->mot_l.key_time >= u->act_timer) track_step(t, u->act_l.sub, u->act_timer, o.vec[2]);
    if (t && u->mot_l.key_time >= u->act_timer2) {
        u8 row = u8(u->act_l.flag);
        track_step(t, row, u->act_timer2, o.vec[0]);
        u->act_l.flag = s8(row);
    }
    if (u->mot_l.status != 0) pl0e::hit_end(u, 8);
}

}  // namespace pl0f

// ---- type 0x0f's slot 0 -----------------------------------------------------------------------

void pl0fL_norm_atck(PlWork* u) { pl0e::norm_atck_slot(u, "pl0fL_norm_atck action", pl0e::kPl0f); }
