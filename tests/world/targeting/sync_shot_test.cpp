// The turning rifle shot's variant re-sync, end to end in the duel on stage
// 0: a type-0x00 unit locked on the dummy fires its rifle while the dummy is
// held beyond the arc of shot side 2, so the lower half turns and the fire
// motion takes side 2's variant. The dummy is then put over to side 1 in one
// update: the fire motion goes through its front variant for one update
// before it takes side 1's.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/unit/types/common/duel_fixture.h"
#include "engine/gmath.h"
#include "unit/pl_aim.h"
#include "unit/pl_work.h"

namespace {

using duel::Duel;

struct Rec {
    u32 update;
    s8 mode_u, mode_l;
    u8 phase_u;
    s16 mot_u;
    s32 code;
    u8 rerun;
};

// The dummy put 60 away at bearing `yaw` (turn units) level in bone 1's
// frame: the lock held on it keeps the aim point on its body.
void put_dummy(PlWork* u, s32 yaw) {
    const f32 l[4] = {60.0f * gSin(yaw), 0.0f, 60.0f * gCos(yaw), 1.0f};
    f32 w[4];
    sceVu0ApplyMatrix(w, u->parts_mtx[1], l);
    PlWork* d = pl_work(1);
    d->obj.pos[0] = d->obj.old_pos[0] = w[0];
    d->obj.pos[2] = d->obj.old_pos[2] = w[2];
}

TEST(SyncShot, ASideToSideChangePassesTheFront) {
    // The aim: beyond the arc on side 2 (the turning shot starts and the
    // fire motion takes side 2's variant), then on side 1.
    constexpr s32 kBeyond2 = -0x5800, kSide1 = 0x3c00;
    Duel d(0x00, 0, 60.0f);
    d.config.script = "300 1 square\n";
    std::vector<Rec> recs;
    static u32 switched;
    switched = 0;
    d.each_end = [&recs](u32 n) {
        PlWork* u = pl_work(0);
        recs.push_back({n, u->mode_u, u->mode_l, u->act_u.phase, u->mot_u.motion, PlShotMotCk(u, 1),
                        u8(u->shot_rerun)});

    };
    d.run(400, [](u32 n) {
        PlWork* u = pl_work(0);
        if (u->mode_u != 49) return;
        u->lock_target = &pl_work(1)->obj;
        if (!switched && u->act_u.phase == 3 && (u->shot_rerun & 1) && u->mot_u.motion == 7) switched = n;
        put_dummy(u, switched ? kSide1 : kBeyond2);
    });
    if (std::getenv("KX_SYNC_DUMP"))
        for (const Rec& r : recs)
            std::printf("%u m %d/%d ph %u mot %d code %d rerun %u\n", r.update, r.mode_u, r.mode_l, r.phase_u,
                        r.mot_u, r.code, r.rerun);
    ASSERT_NE(switched, 0u) << "the turning shot never fired side 2's variant";
    auto first = [&recs](u32 from, auto&& f) -> const Rec* {
        for (const Rec& r : recs)
            if (r.update >= from && f(r)) return &r;
        return nullptr;
    };
    // The aim beyond side 2's arc while aiming turns the shot: the lower half
    // takes the turning mode (54 on the ground) and the re-run bit is set.
    const Rec* turn = first(300, [](const Rec& r) { return r.mode_l == 54; });
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->rerun & 1, 1);
    EXPECT_EQ(turn->phase_u, 2);
    // Fired on side 2: the fire motion is its side-2 variant (5 + 2).
    const Rec* fired = first(300, [](const Rec& r) { return r.mode_u == 49 && r.phase_u == 3; });
    ASSERT_NE(fired, nullptr);
    EXPECT_EQ(fired->mot_u, 7);
    EXPECT_EQ(fired->code, 2);
    // The aim crosses to side 1: the first update that sees it sets the front
    // variant, the next one side 1's.
    const Rec* crossed = first(switched, [](const Rec& r) { return r.code == 1; });
    ASSERT_NE(crossed, nullptr);
    ASSERT_EQ(crossed->phase_u, 3);
    EXPECT_EQ((crossed - 1)->mot_u, 7);
    EXPECT_EQ(crossed->mot_u, 5);
    EXPECT_EQ((crossed + 1)->mot_u, 6);
    for (const Rec* r = fired + 1; r->phase_u == 3 && r->mode_u == 49; r++)
        EXPECT_FALSE((r - 1)->mot_u == 7 && r->mot_u == 6) << r->update;
    if (!harness_compare_trace(d.trace, "sync_shot", "world/targeting")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
