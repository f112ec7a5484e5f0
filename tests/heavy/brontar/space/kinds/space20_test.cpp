// Kind 0x20's flight through the battle-update harness on stage 12: on a pad
// script it pitches about the flight's up with the lever ahead or back and
// levels to the camera plane without; as a CPU unit under the space Brontar
// AI its flight stays level and a flight entered above the speed limit slows
// by 0.8 of the excess over the thrust.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/system_work.h"
#include "tests/heavy/brontar/space/kind21_runs/space_run.h"
#include "unit/sp_move.h"

namespace {

using SbRun = spbrontar::Run;
using spbrontar::Snap;

constexpr const char* kArea = "heavy/brontar/space/kinds";
constexpr u32 kUpdates = 1400;
constexpr f32 kMaxAir = 1.4f, kThrust = 0.1f;   // kind 0x20's air speed limit and flight thrust

struct Extra {
    std::array<f32, 3> cam_up{};
};

bool moved(const Snap& a, const Snap& b) { return a.pos[0] != b.pos[0] || a.pos[1] != b.pos[1] || a.pos[2] != b.pos[2]; }

// The flight's up as the state saw the camera: the camera moves after the
// units, so the state of update n reads the camera of update n - 1's end.
void expect_pitch_and_level(const SbRun& r, const std::vector<Extra>& extra, u32 from, u32 to, u32* pitched,
                            u32* levelled) {
    for (u32 n = from; n < to; n++) {
        const Snap& s = r.at(n);
        if (s.mode_l != 1 || r.at(n - 1).mode_l != 1 || !moved(s, r.at(n - 1))) continue;
        if (s.pad & 0x3000) {
            ++*pitched;
            for (int i = 0; i < 3; i++) ASSERT_EQ(s.mup[i], r.at(n - 1).mup[i]) << n;
        } else {
            ++*levelled;
            for (int i = 0; i < 3; i++) ASSERT_EQ(s.mup[i], extra[n - 2].cam_up[i]) << n;
        }
    }
}

std::vector<Extra>* record_extra(SbRun& r, u32 updates, std::vector<Extra>* extra) {
    for (u32 n = 1; n <= updates; n++)
        r.before.push_back({n, HarnessPoint::kUpdateEnd, [extra] {
                                const auto* m = sp_cam_mtx(pl_work(0));
                                extra->push_back({{m[1][0], m[1][1], m[1][2]}});
                            }});
    return extra;
}

// Kind 0x20 on a pad script: the lever ahead, then back, pitches the flight
// about its own up (the up stays, the body pitches and the path leaves the
// camera plane); released, the flight levels to the camera plane again.
TEST(SpaceBrontar20Flight, PitchAboutTheFlightsUpLevelledWithout) {
    // The pad is live from update 225 (the entrance and the opening over);
    // left alone the unit drifts out of the area and the auto-pilot takes
    // the pad from about update 530.
    SbRun r(0x20, false, "240-300 1 up\n340-400 1 down\n");
    r.pin_centre = true;
    std::vector<Extra> extra;
    record_extra(r, 500, &extra);
    r.run(500);
    const bool have = harness_compare_trace(r.trace, "pitch20", kArea);
    for (u32 n = 230; n <= 500; n++) ASSERT_EQ(r.at(n).auto_pilot, 0) << n;
    u32 pitched = 0, levelled = 0;
    expect_pitch_and_level(r, extra, 230, 500, &pitched, &levelled);
    EXPECT_GT(pitched, 100u);
    EXPECT_GT(levelled, 50u);
    EXPECT_GT(r.at(300).lean_x, 0x1000) << "the body pitched";
    EXPECT_LT(r.at(400).lean_x, -0x1000);
    f32 climb = 0.0f;
    for (int i = 0; i < 3; i++) climb += (r.at(300).pos[i] - r.at(240).pos[i]) * r.at(240).mup[i];
    EXPECT_GT(std::fabs(climb), 5.0f) << "the path left the camera plane";
    if (!have) GTEST_SKIP() << "baseline written";
}

TEST(SpaceBrontar20Cpu, LevelFlightAndOverSpeedEntry) {
    SbRun r(0x20, true, "");
    r.pin_centre = true;
    std::vector<Extra> extra;   // index n - 1
    record_extra(r, kUpdates, &extra);
    r.frames = {900};
    r.frame_name = "cpu20";
    r.area = kArea;
    r.run(kUpdates);
    const bool have = harness_compare_trace(r.trace, "cpu20", kArea);
    ASSERT_EQ(extra.size(), kUpdates);

    // Flight updates after the first: the AI's lever keeps the flight level
    // with the camera plane (it gives no pitch in this run; the pitch is the
    // pad run's above).
    u32 pitched = 0, levelled = 0;
    expect_pitch_and_level(r, extra, 600, kUpdates, &pitched, &levelled);
    EXPECT_GT(levelled, 100u);

    // A flight entered from the boost above the limit: the excess shrinks to
    // 0.8 of itself less the thrust each update until it is within the thrust.
    u32 entries = 0;
    for (u32 n = 600; n < kUpdates; n++) {
        if (r.at(n).mode_l != 1 || r.at(n - 1).mode_l != 2 || r.at(n).boost_speed <= kMaxAir + kThrust) continue;
        entries++;
        for (u32 k = n + 1; r.at(k).mode_l == 1 && r.at(k - 1).boost_speed > kMaxAir + kThrust; k++) {
            const f32 before = r.at(k - 1).boost_speed - kMaxAir, after = r.at(k).boost_speed - kMaxAir;
            EXPECT_GT(after, 0.0f) << k;
            EXPECT_LE(after, 0.8f * before + 1e-5f) << k;
            EXPECT_GE(after, 0.8f * (before - kThrust) - 1e-5f) << k;
        }
    }
    EXPECT_GT(entries, 0u) << "the AI leaves a boost above the limit";

    if (!have) GTEST_SKIP() << "baseline written";
}

}  // namespace
