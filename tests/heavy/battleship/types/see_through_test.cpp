// A battleship drawn see-through while it stands between the camera and the
// camera's look-at point: the cruising 0x30 of scenario 8 runs in along z at
// 3.0 an update and crosses the line of a fixed camera that looks across its
// course. Before its hull reaches the line and once it is past, its parts are
// put solid; while its push shapes cross the line, see-through (colour scale
// 0.2). A golden frame of the ship half across.
#include <string>

#include "engine/draw_pass.h"
#include "engine/light_matrix.h"
#include "tests/heavy/battleship/types/bs_fixture.h"

namespace {

// Across the ship's course (x 968, from z 1697 on down), from above its
// deck down through its hull.
constexpr f32 kEye[3] = {800.0f, 98.0f, 1400.0f};
constexpr f32 kAt[3] = {1136.0f, 30.0f, 1400.0f};
constexpr u32 kUpdates = 200;
constexpr u32 kFrameAt = 100;

void fixed_camera() { kxtest::look_at(kEye, kAt); }

// The ship's part records of the frame just drawn: put solid, or
// see-through (colour scale 0.2).
struct ShipParts {
    int solid = 0, through = 0;
};
ShipParts ship_parts() {
    ShipParts p;
    for (const WuMdlRecord* r = wu_mdl_work(); r < wu_mdl.next; r++) {
        if (r->kind != 0 || r->ex_mark || r->unit_or_clip != 2) continue;   // a part of slot 1
        if (r->block.colour_scale == 128.0f * 0.2f) p.through++;
        else p.solid++;
    }
    return p;
}

TEST(ShipSeeThrough, DrawnSeeThroughWhileCrossingTheCameraLine) {
    static const ShipRun r{"s30_see_through", 0x30, 8, kUpdates, {}, {968, 60, 1700}, 0x8000};
    HarnessConfig c = ship_config(r, 0, [] {});
    for (u32 k = 1; k <= kUpdates; k++) c.calls.push_back({k, HarnessPoint::kUpdateEnd, fixed_camera});
    g_ship_run = &r;
    BattleHarness h;
    h.start(c);
    // Per frame: the ship's z and how its parts were drawn.
    enum Drawn { kNone, kSolid, kThrough };
    std::vector<std::pair<f32, Drawn>> seen;
    for (u32 k = 1; k <= kUpdates; k++) {
        h.run_updates(k);
        ASSERT_EQ(pl_work(1)->obj.alive, 1);
        const ShipParts parts = ship_parts();
        // The whole ship one way or the other.
        EXPECT_TRUE(parts.solid == 0 || parts.through == 0) << "update " << k;
        const Drawn d = parts.through ? kThrough : parts.solid ? kSolid : kNone;
        seen.emplace_back(pl_work(1)->obj.pos[2], d);
        if (k == kFrameAt) {
            EXPECT_EQ(d, kThrough);
            kx_golden_compare(h.shown_after_next_frame(), "heavy/battleship/types", "s30_see_through");
        }
    }
    h.stop();
    // Solid, then see-through over one stretch of its course, then solid.
    std::size_t first = seen.size(), last = 0;
    for (std::size_t i = 0; i < seen.size(); i++)
        if (seen[i].second == kThrough) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, seen.size());
    ASSERT_GT(first, 0u);
    ASSERT_LT(last + 1, seen.size());
    EXPECT_EQ(seen[first - 1].second, kSolid);
    EXPECT_EQ(seen[last + 1].second, kSolid);
    for (std::size_t i = first; i <= last; i++) EXPECT_EQ(seen[i].second, kThrough) << "update " << i + 1;
    // The stretch spans the line: it begins with the ship short of it and
    // ends with the ship past it.
    EXPECT_GT(seen[first].first, kEye[2]);
    EXPECT_LT(seen[last].first, kEye[2]);
}

}  // namespace
