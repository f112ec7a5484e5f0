// Pieces the duel tests of the later unit types share beside the duel
// fixture: the unit's movement and weapon state recorded with its motion
// state, and the placement in stage 1's basin.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/pl_act.h"
#include "unit/pl_input.h"
#include "unit/pl_work.h"

namespace duel {

// The movement and weapon state of slot 0 at the end of an update, beside
// its motion state: what most type tests' own records start from.
struct BodyRec : MotionRec {
    f32 speed = 0, accel = 0, vel_y = 0;
    f32 timer = 0, timer2 = 0, clock = 0;   // act_timer, act_timer2, act_clock
    f32 pos[3] = {};
    s16 count = 0, count2 = 0;   // the unit's timers 0 and 1
    s8 air = 0;
    s16 act = 0;
    s16 rounds = 0, sub_rounds = 0;
};
inline void body_rec_of(BodyRec& r, u32 n, const PlWork* u) {
    motion_rec_of(r, n, u);
    r.speed = u->obj.speed;
    r.accel = u->obj.accel;
    r.vel_y = u->obj.vec[1];
    r.timer = u->act_timer;
    r.timer2 = u->act_timer2;
    r.clock = u->act_clock;
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    r.count = u->obj.timer[0];
    r.count2 = u->obj.timer[1];
    r.air = u->air_state;
    r.act = s16(u->act);
    r.rounds = u->weapon[0].rounds;
    r.sub_rounds = u->weapon[1].rounds;
}

// Stage 1's basin: both units placed under water (the stage's water on),
// the dummy `ahead` in front of slot 0, slot 0 facing it, stopped and
// falling.
inline void place_in_basin(f32 ahead) {
    PlWork* u = pl_work(0);
    PlWork* d = pl_work(1);
    Sys->class_flag = 0;   // the stage has water
    const f32 at[3] = {1326.0f, -60.0f, 1290.0f};
    for (int i = 0; i < 3; i++) u->obj.pos[i] = u->obj.old_pos[i] = d->obj.pos[i] = d->obj.old_pos[i] = at[i];
    d->obj.pos[2] = d->obj.old_pos[2] = at[2] + ahead;
    u->obj.ang[1] = u->move_dir = 0;
    u->obj.speed = u->obj.vec[1] = 0.0f;
    PlSetFallL(u);
    PlSetFallU(u);
}

// `fn`(n) in updates 299 to `last` once the units have moved (at the
// stage's move, before the hit pass): the next update's target search and
// move see what it leaves.
template <class R>
void before_move(RecRun<R>& r, u32 last, std::function<void(u32)> fn) {
    for (u32 n = kRecord; n <= last; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [fn, n] { fn(n); }});
}

// The first record from `from` on with neither half in `mode`: the end of
// that family.
template <class R>
const R* end_after(const RecRun<R>& r, const R* from, s8 mode) {
    return r.first([mode](const R& x) { return x.mode_l != mode && x.mode_u != mode; }, from->update);
}

// The recorded updates whose trace block has a line containing `what`, an
// update once for each such line.
template <class R>
std::vector<u32> updates_of(const RecRun<R>& r, const std::string& what) {
    std::vector<u32> out;
    for (const R& x : r.recs)
        for (const std::string& l : harness_update_block(r.d.trace, x.update))
            if (l.find(what) != std::string::npos) out.push_back(x.update);
    return out;
}

// A melee press given once slot 0 is in phase `phase` of melee action
// `action` (lower mode 48) with the upper motion's blend done and at frame
// `frame` or later.
inline Press melee_press_at(u8 action, u8 phase, f32 frame) {
    return {[action, phase, frame](const PlWork* u) {
                return u->mode_l == 48 && u->act_l.action == action && u->act_l.phase == phase &&
                       u->mot_u.blend == 0 && u->mot_u.key_time >= frame;
            },
            kPadMelee};
}

}  // namespace duel
