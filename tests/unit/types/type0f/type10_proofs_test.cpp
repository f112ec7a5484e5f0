// Type 0x10's air and water runs: the jump beam (upper-body shot while the
// legs fall, ending in the fall or, once landed, in footwork), the beam and
// the sub beam under water, and the strike in water, each ending by the
// lever (neutral: the fall; held: the water movement).
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl10.h"
#include "unit/pl_act.h"
#include "unit/pl_common.h"
#include "unit/pl_work.h"

namespace {

using duel::calls_in;
using duel::in;

struct Rec : duel::MotionRec {
    s16 act;
    u16 act_flags;
    s8 air;
    s16 count;
    f32 pos[3];
};
Rec rec_of(u32 n) {
    PlWork* u = pl_work(0);
    Rec r{};
    duel::motion_rec_of(r, n, u);
    r.act = u->act;
    r.act_flags = u->act_flags;
    r.air = u->air_state;
    r.count = u->obj.timer[0];
    for (int i = 0; i < 3; i++) r.pos[i] = u->obj.pos[i];
    return r;
}
struct Type10Run : duel::RecRun<Rec> {
    explicit Type10Run(f32 distance) : RecRun(0x10, distance, 0, rec_of) {}
    void dump() const {
        if (!std::getenv("KX_DUEL_DUMP")) return;
        for (const Rec& x : recs)
            std::printf("%u m %d/%d a %u/%u u %u/%u mot %d/%d %.1f b%d | %d/%d %.1f b%d act %d fl %x air %d c %d y %.2f\n",
                        x.update, x.mode_u, x.mode_l, x.act_l, x.phase_l, x.act_u, x.phase_u, x.grp_l, x.mot_l,
                        double(x.key_l), x.blend_l, x.grp_u, x.mot_u, double(x.key_u), x.blend_u, x.act,
                        x.act_flags, x.air, x.count, double(x.pos[1]));
    }
};

// A lower family entered as attack selection starts it, or an upper one.
void enter_lower(PlWork* u, s8 mode, u8 action) { duel::enter_family(u, mode, action, 7, 0x10); }
void enter_upper(PlWork* u, s8 mode, u8 action) {
    u->mode_u = mode;
    u->act_u.action = action;
    u->act_u.phase = 0;
    u->act_flags = u16(u->act_flags | 0x1);
}

// The family entered at the end of the units' move in update 303, the lock
// held on the dummy. `water`: both units put into stage 1's basin at 300
// (the dummy 30 ahead); otherwise the unit is lifted by `lift` at 300.
struct Setup {
    bool water;
    f32 lift;
    bool lever;
    std::function<void(PlWork*)> enter;
};
void run(Type10Run& r, const Setup& s, u32 last) {
    if (s.water) r.d.config.stage = 1;
    if (s.lever) r.d.config.script = "300-700 1 up\n";
    for (u32 n = duel::kRecord; n <= last; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [n, s] {
                                        PlWork* u = pl_work(0);
                                        PlWork* d = pl_work(1);
                                        if (n == 300) {
                                            if (s.water) {
                                                Sys->class_flag = 0;   // the stage has water
                                                const f32 at[3] = {1326.0f, -60.0f, 1290.0f};
                                                for (int i = 0; i < 3; i++)
                                                    u->obj.pos[i] = u->obj.old_pos[i] = d->obj.pos[i] =
                                                        d->obj.old_pos[i] = at[i];
                                                d->obj.pos[2] = d->obj.old_pos[2] = at[2] + 30.0f;
                                                u->obj.ang[1] = u->move_dir = 0;
                                            } else {
                                                u->obj.pos[1] += s.lift;
                                                u->obj.old_pos[1] = u->obj.pos[1];
                                            }
                                            u->obj.speed = u->obj.vec[1] = 0.0f;
                                            PlSetFallL(u);
                                            PlSetFallU(u);
                                        }
                                        duel::hold_lock();
                                        for (int i = 0; i < 4; i++) u->search_pos[i] = u->lock_point[i];
                                        if (n == 303) s.enter(u);
                                    }});
    r.d.run(last);
    r.dump();
}

// ---- jump beam --------------------------------------------------------------------------------

// The four-beam shot from the air: the upper motion (3, 0) while the legs
// keep falling, 20 updates of charge, beams 9 to 12; still in the air at the
// end the unit falls on, landed it ends into footwork (lower blend 11,
// upper 0).
TEST(Type10Air, JumpBeamFiresOnTheUpperBodyAndEndsByWhereItIs) {
    for (const f32 lift : {400.0f, 20.0f}) {
        Type10Run r(60.0f);
        run(r, {false, lift, false, [](PlWork* u) { enter_lower(u, 49, 1); }}, 480);
        const Rec* main = r.first([](const Rec& x) { return in(x, 49, 1, 2); });
        ASSERT_NE(main, nullptr) << lift;
        EXPECT_EQ(main->grp_u, 3) << lift;
        EXPECT_EQ(main->mot_u, 0) << lift;
        EXPECT_NE(main->grp_l, 3) << lift;   // the legs keep their own motion
        const Rec* term = r.first([](const Rec& x) { return in(x, 49, 1, 3); });
        ASSERT_NE(term, nullptr) << lift;
        EXPECT_EQ(term->update - main->update, 20u) << lift;
        EXPECT_EQ(calls_in(r.d.trace, term->update, {"pl10 beams"}),
                  std::vector<std::string>{"pl10 beams slot 0 fired 4 rows 9-12 flashes 62-65"})
            << lift;
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, term->update);
        ASSERT_NE(end, nullptr) << lift;
        if (lift > 100.0f) {
            EXPECT_EQ(end->act, 23) << lift;   // the fall
            EXPECT_NE(end->air, 0) << lift;
        } else {
            EXPECT_EQ(end->act, 0) << lift;
            EXPECT_EQ(end->blend_l, 11) << lift;
            EXPECT_EQ(end->air, 0) << lift;
        }
    }
}

// ---- under water ------------------------------------------------------------------------------

// The beam under water: the float motion (0, 23) first, blended over 30;
// once the upper channel has played it, the turn and the upper shot motion
// (3, 0), 20 updates of charge, beams 9 to 12; the lever ends it.
TEST(Type10Water, AquaBeamFloatsThenFiresAndEndsByTheLever) {
    for (const bool lever : {false, true}) {
        Type10Run r(30.0f);
        run(r, {true, 0.0f, lever, [](PlWork* u) { enter_lower(u, 49, 2); }}, 560);
        const Rec* hokan = r.first([](const Rec& x) { return in(x, 49, 2, 1); });
        ASSERT_NE(hokan, nullptr) << lever;
        EXPECT_EQ(hokan->grp_l, 0);
        EXPECT_EQ(hokan->mot_l, 23);
        EXPECT_EQ(hokan->blend_l, 30);
        const Rec* main = r.first([](const Rec& x) { return in(x, 49, 2, 3); });
        ASSERT_NE(main, nullptr) << lever;
        EXPECT_EQ(main->grp_u, 3);
        EXPECT_EQ(main->mot_u, 0);
        const Rec* term = r.first([](const Rec& x) { return in(x, 49, 2, 4); });
        ASSERT_NE(term, nullptr) << lever;
        EXPECT_EQ(term->update - main->update, 20u);
        EXPECT_EQ(calls_in(r.d.trace, term->update, {"pl10 beams"}),
                  std::vector<std::string>{"pl10 beams slot 0 fired 4 rows 9-12 flashes 62-65"});
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 49; }, term->update);
        ASSERT_NE(end, nullptr) << lever;
        EXPECT_EQ(end->act, lever ? 26 : 23) << lever;
    }
}

// The sub beam under water: upper motion (3, 4), 20 updates of charge, beam
// 17 with flash 70, 20 updates of hold, the upper body handed back with a
// blend of 10.
TEST(Type10Water, SubBeamHandsBackWithBlend10) {
    Type10Run r(30.0f);
    run(r, {true, 0.0f, true, [](PlWork* u) { enter_upper(u, 50, 2); }}, 480);
    const Rec* init = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 1; });
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->grp_u, 3);
    EXPECT_EQ(init->mot_u, 4);
    EXPECT_NE(init->mode_l, 50);
    const Rec* fire = r.first([](const Rec& x) { return x.mode_u == 50 && x.phase_u == 2; });
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->update - init->update, 20u);
    EXPECT_EQ(calls_in(r.d.trace, fire->update, {"pl10 sub beam"}),
              std::vector<std::string>{"pl10 sub beam slot 0 row 17 flash 70"});
    const Rec* end = r.first([](const Rec& x) { return x.mode_u != 50; }, fire->update);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->update - fire->update, 20u);
    EXPECT_EQ(end->blend_u, 10);
}

// The strike in water: the float motion, the turn, the homing boost with
// the strike motion (2, 1) on the upper body, the strike, and the lever's
// end (neutral: the fall; held: the water movement).
TEST(Type10Water, StrikeInWaterEndsByTheLever) {
    for (const bool lever : {false, true}) {
        Type10Run r(30.0f);
        run(r, {true, 0.0f, lever, [](PlWork* u) { enter_lower(u, 48, 4); }}, 560);
        const Rec* hokan = r.first([](const Rec& x) { return in(x, 48, 4, 1); });
        ASSERT_NE(hokan, nullptr) << lever;
        EXPECT_EQ(hokan->grp_l, 0);
        EXPECT_EQ(hokan->mot_l, 23);
        const Rec* move = r.first([](const Rec& x) { return in(x, 48, 4, 3); });
        ASSERT_NE(move, nullptr) << lever;
        EXPECT_EQ(move->grp_u, 2);
        EXPECT_EQ(move->mot_u, 1);
        const Rec* strike = r.first([](const Rec& x) { return in(x, 48, 4, 4); });
        ASSERT_NE(strike, nullptr) << lever;
        EXPECT_FALSE(calls_in(r.d.trace, strike->update, {"pi_voice_set slot 0 event 2"}).empty());
        const Rec* end = r.first([](const Rec& x) { return x.mode_l != 48; }, move->update);
        ASSERT_NE(end, nullptr) << lever;
        EXPECT_EQ(end->act, lever ? 26 : 23) << lever;
    }
}

}  // namespace
