// Bazooka rockets and the blast end to end in the battle-update harness.
// A type-0x00 mech fires its row-0 rocket at a type-0x00 mech walking across
// its line of fire: the rocket turns in yaw and pitch by at most 0x100 every
// third frame for 150 frames and explodes on the target in a blast of list 2.
// A second rocket is shot down by a bullet of the target's right hand: sound
// 0x13, a blast, its shapes gone. A third explodes at its own muzzle: the
// blast damages its own shooter; golden frames at ages 3, 8, 13 and 40, and
// the blast's and the spark burst's random draws in the golden trace.
#include <cmath>

#include "tests/weapons/shells/shell_fixture.h"
#include "platform/vu0.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150, kRocket = 200, kSecond = 420, kUpdates = 620;

// The angle between two unit vectors, in fractions of a turn.
double turn_between(const std::string& a, const std::string& b) {
    double u[3], v[3];
    for (int j = 0; j < 3; j++) u[j] = field(a, "fwd", j), v[j] = field(b, "fwd", j);
    const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    const double cx = u[1] * v[2] - u[2] * v[1], cy = u[2] * v[0] - u[0] * v[2], cz = u[0] * v[1] - u[1] * v[0];
    return std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot) * 65536.0 / (2.0 * 3.14159265358979);
}

std::vector<std::string> lines_of(const std::vector<std::string>& t, u32 from, u32 to, const std::string& what) {
    std::vector<std::string> out;
    for (u32 n = from; n < to; n++)
        for (const std::string& l : harness_update_block(t, n))
            if (l.find(what) != std::string::npos) out.push_back(l + " @" + std::to_string(n));
    return out;
}

u32 update_of(const std::string& l) { return u32(std::stoul(l.substr(l.rfind('@') + 1))); }

// Slot 1 fires a row-6 bullet from its right hand along the line that meets
// the rocket: the hand is turned at the point where rocket and bullet arrive
// in the same update (within 1.5), and nothing is fired until there is one.
bool fired = false;
void shoot_down() {
    ObjWork* r = newest_shell(0x05);
    if (fired || !r || r->phase != 1) return;
    PlWork* b = pl_work(1);
    const f32* hand = b->parts_mtx[10][3];
    for (int n = 3; n < 30; n++) {
        f32 p[4] = {r->pos[0] + r->vec[0] * f32(n), r->pos[1] + r->vec[1] * f32(n), r->pos[2] + r->vec[2] * f32(n), 1};
        const f32 reach = gLength(p, hand) - 7.5f - 4.4f * f32(n);
        if (std::fabs(reach) < 1.5f) {
            point_hand(b, 10, p);
            b->obj.target = nullptr;
            Shl02Set(&b->obj, 6);
            fired = true;
            return;
        }
    }
}

TEST(RocketRun, HomesExplodesIsShotDownAndItsBlastHitsItsShooter) {
    fired = false;
    HarnessConfig c = duel();
    c.script = "150-330 2 up\n";
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(300.0f); }});
    for (u32 k = kRocket - 20; k <= kRocket; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kRocket, HarnessPoint::kUnitMove, [] { Shl05Set(&pl_work(0)->obj, 0); }});
    for (u32 k = kSecond - 20; k <= kSecond; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    c.calls.push_back({kSecond, HarnessPoint::kUnitMove, [] { Shl05Set(&pl_work(0)->obj, 0); }});
    for (u32 k = kSecond + 1; k < kSecond + 60; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, shoot_down});
    BattleHarness h;
    h.start(c);
    h.run_updates(kUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();

    // The first rocket: on main frames 3, 6, 9 ... its forward axis turns by
    // at most 0x100 in yaw and in pitch, never between them nor after 150.
    const std::vector<std::string> r = lines_of(t, kRocket, kSecond, "shl 05 row 0 phase 1");
    ASSERT_GT(r.size(), 20u);
    int turns = 0;
    for (std::size_t i = 1; i < r.size(); i++) {
        const double a = turn_between(r[i], r[i - 1]);
        EXPECT_LE(a, 0x100 * std::sqrt(2.0) + 2.0) << r[i];
        if (a > 4.0) {
            turns++;
            EXPECT_EQ((update_of(r[i]) - kRocket) % 3, 2u) << r[i];
            EXPECT_LT(update_of(r[i]) - kRocket, 150u) << r[i];
            EXPECT_NE(hex_field(r[i], "warn") | hex_field(r[i], "near"), 0) << r[i];
        }
    }
    EXPECT_GT(turns, 3);
    // It ends on the target in a blast of list 2 with sound 0x13.
    const std::vector<std::string> b1 = lines_of(t, kRocket, kSecond, "Shl06Set type 5 row 2");
    ASSERT_EQ(b1.size(), 1u);
    const u32 end1 = update_of(b1[0]);
    EXPECT_EQ(count(harness_update_block(t, end1), "sound 19 "), 1);
    EXPECT_EQ(count(harness_update_block(t, end1 + 1), "shl 05 row 0 phase 1"), 0);

    // The second rocket is brought down by the bullet: it dies with its hit
    // result set, a blast of list 2 and sound 0x13, before reaching the target.
    const std::vector<std::string> b2 = lines_of(t, kSecond, kUpdates, "Shl06Set type 5 row 2");
    ASSERT_EQ(b2.size(), 1u);
    const u32 end2 = update_of(b2[0]);
    bool downed = false;
    for (const std::string& l : harness_update_block(t, end2 - 1))
        if (l.find("shl 02 row 6 ") != std::string::npos) downed = true;
    EXPECT_TRUE(downed);
    EXPECT_EQ(count(harness_update_block(t, end2), "sound 19 "), 1);
    if (!harness_compare_trace(t, "rocket_run", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

// A rocket brought down at its own muzzle (once the battle's entry
// protection is over): its blast swells for 18 frames,
// hits its own shooter, runs its waves at ages 3, 8 and 13 and ends once the
// tenth particle (the smoke) has ended.
TEST(RocketRun, BlastAtTheMuzzle) {
    constexpr u32 kShot = 220;
    HarnessConfig c = duel();
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] { walking_target(300.0f); }});
    c.calls.push_back({kShot, HarnessPoint::kUnitMove, [] {
                           ObjWork* r = Shl05Set(&pl_work(0)->obj, 0);
                           if (r) r->hit_result = 0x01;
                           KX_TRACE("shooter vital %d", pl_work(0)->obj.vital);
                       }});
    for (u32 age : {3u, 8u, 13u, 40u})
        c.calls.push_back({kShot + age, HarnessPoint::kUpdateEnd, [] {
                               ObjWork* w = newest_shell(0x06);
                               const s32 yaw = pl_work(0)->obj.ang[1];   // from in front of the shooter
                               if (w) set_camera(w->pos, 50.0f * gSin(yaw), 12.0f, 50.0f * gCos(yaw));
                           }});
    c.calls.push_back({kShot + 30, HarnessPoint::kUpdateEnd, [] { KX_TRACE("shooter vital %d", pl_work(0)->obj.vital); }});
    BattleHarness h;
    h.start(c);
    for (u32 age : {3u, 8u, 13u, 40u}) {
        h.run_updates(kShot + age);
        kx_golden_compare(h.shown_after_next_frame(), "weapons/shells", ("blast_age" + std::to_string(age)).c_str());
    }
    h.run_updates(kShot + 140);
    const std::vector<std::string> t = h.trace;
    h.stop();
    const std::vector<std::string> blast = lines_of(t, kShot, kShot + 140, "shl 06 row 2 ");
    ASSERT_FALSE(blast.empty());
    EXPECT_EQ(update_of(blast[0]), kShot);
    // Ten particles in all: the flash, then three a wave.
    EXPECT_EQ(field(lines_of(t, kShot + 2, kShot + 3, "shl 06")[0], "live"), 1);
    EXPECT_EQ(field(lines_of(t, kShot + 3, kShot + 4, "shl 06")[0], "live"), 4);
    EXPECT_EQ(field(lines_of(t, kShot + 8, kShot + 9, "shl 06")[0], "live"), 6);
    EXPECT_EQ(field(lines_of(t, kShot + 13, kShot + 14, "shl 06")[0], "live"), 9);
    // It ends after its smoke, past age 120.
    EXPECT_GT(update_of(blast.back()), kShot + 120);
    EXPECT_LT(update_of(blast.back()), kShot + 135);
    // Its own shooter took the blast.
    const std::vector<std::string> v = lines_of(t, kShot, kShot + 31, "shooter vital");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_LT(field(v[1], "vital"), field(v[0], "vital"));
    if (!harness_compare_trace(t, "rocket_blast", "weapons/shells")) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
