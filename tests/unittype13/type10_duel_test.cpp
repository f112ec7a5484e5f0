// Type 0x10 in the duel: the chest-then-body turn and the chest tilt ramp of
// the main beam, its 20-update charge and the four beams forward or (target
// beyond a quarter turn) backward, the click with fewer than four rounds, the
// sub beam, the return into the hover on a held lever; the stance four-beam
// shot; the ground strike's speed keys and hover loop; action 3; the tables.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unittype/duel_fixture.h"
#include "unit/ground/pl10.h"
#include "unit/pl_act.h"
#include "unit/pl_attack.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"

namespace {

struct Rec : duel::MotionRec {
    f32 speed, timer, timer2, timer3;
    f32 pos[3];
    s16 count, count2;
    s32 chest_yaw, chest_pitch, yaw, target_dir;
    s8 hover_hold, hand;
    s16 act;
    u16 act_flags;
    s16 rounds, sub_rounds;
    s32 cam;
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    r.speed = u->obj.speed;
    r.timer = u->act_timer;
    r.timer2 = u->act_timer2;
    r.timer3 = u->act_timer3;
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    r.count = u->obj.timer[0];
    r.count2 = u->obj.timer[1];
    r.chest_yaw = u->chest_yaw;
    r.chest_pitch = u->chest_pitch;
    r.yaw = u->obj.ang[1] & 0xffff;
    r.target_dir = u->target_dir;
    r.hover_hold = u->hover_hold;
    r.hand = u->weapon_in_hand;
    r.act = u->act;
    r.act_flags = u->act_flags;
    r.rounds = u->weapon[0].rounds;
    r.sub_rounds = u->weapon[1].rounds;
    return r;
}

struct Type10Run : duel::RecRun<Rec> {
    Type10Run(f32 distance, s32 side = 0) : RecRun(0x10, distance, side, rec_of) {}
    void dump() const {
        if (!std::getenv("KX_T10_DUMP")) return;
        for (const Rec& x : recs)
            std::printf("%u m %d/%d a %u/%u u %u/%u mot %d/%d %.2f b%d | %d/%d %.2f b%d sp %.3f t %.2f %.2f/%.2f c %d/%d "
                        "cy %d cp %d yaw %04x td %d hh %d act %d fl %x r %d/%d\n",
                        x.update, x.mode_u, x.mode_l, x.act_l, x.phase_l, x.act_u, x.phase_u, x.grp_u, x.mot_u,
                        double(x.key_u), x.blend_u, x.grp_l, x.mot_l, double(x.key_l), x.blend_l, double(x.speed),
                        double(x.timer), double(x.timer2), double(x.timer3), x.count, x.count2, x.chest_yaw,
                        x.chest_pitch, x.yaw, x.target_dir, x.hover_hold, x.act, x.act_flags, x.rounds, x.sub_rounds);
    }
};

using duel::calls_in;
using duel::hold_lock;
using duel::in;

TEST(Type10Beam, Explore) {
    Type10Run r(60.0f, 0x3000);
    r.d.config.script = "300 1 square\n";
    r.d.run(420, [](u32) { hold_lock(); });
    r.dump();
    for (u32 n : {302u, 312u, 332u, 392u})
        for (const auto& l : harness_update_block(r.d.trace, n)) std::printf("%u: %s\n", n, l.c_str());
}

}  // namespace
