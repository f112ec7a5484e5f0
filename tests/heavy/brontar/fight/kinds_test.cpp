// Kinds 0x23, 0x24, 0x25, 0x28 and 0x2a on their own: each attack machine
// driven update by update with its shots, sounds and ends counted from the
// trace, the hooks' part bits, arm angle, ceiling and water hold.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/kinds/ma23.h"
#include "heavy/brontar/kinds/ma24.h"
#include "heavy/brontar/kinds/ma25.h"
#include "heavy/brontar/kinds/ma28.h"
#include "heavy/brontar/kinds/ma2a.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::count;
using b2::lines;

// The rows of the spawner lines of `name` ("Shl02Set type T row R at ...").
std::vector<int> rows(const char* name) {
    std::vector<int> r;
    // The trailing " type " is part of the match, so a name that merely begins another one does
    // not pick up the other's lines.
    const std::string p = std::string(name) + " type ";
    for (const std::string& l : lines()) {
        if (l.rfind(p, 0) != 0) continue;
        int t = 0, row = 0;
        // Both numbers are read in decimal, so a row expected as 0x80 stands as 128 in the trace.
        // A line where either number fails to parse is left out, and the rows keep the order of
        // the trace.
        if (std::sscanf(l.c_str() + p.size(), "%d row %d", &t, &row) == 2) r.push_back(row);
    }
    return r;
}

// Each test puts a unit into one attack with attacker, sets its aim, then calls the attack's
// function directly once per update and reads the result from the unit's fields and from the trace
// lines.
class Kinds3 : public b2::Kit {
protected:
    // A unit of `type` starting upper state `mode` on a flat floor, with
    // `r0`/`r1` rounds in its weapons.
    PlWork* attacker(u8 type, s8 mode, s16 r0 = 10, s16 r1 = 10) {
        flat_floor();
        PlWork* u = kind(type);
        // The table is indexed from kind 0x20, so `type` must not be below that.
        u->unit_height = MaHeightData[type - 0x20][0];
        u->weapon[0].rounds = r0;
        u->weapon[0].capacity = 10;
        u->weapon[1].rounds = r1;
        u->weapon[1].capacity = 10;
        // The upper state and a zeroed action word go together: the machine has to begin at phase
        // 0, or a new attack would enter in the middle of its steps.
        u->mode_u = mode;
        u->act_u = PlActWord{};
        u->act_flags = 1;
        u->atk_hold = 0;
        u->gravity = -0.07f;
        // Cleared last, so the set-up's own lines are dropped and a test that loops over cases
        // counts each case from zero.
        lines().clear();
        return u;
    }
    // A live target at `d` from the unit.
    ObjWork target{};
    // The offsets are along the world axes from where the unit stands now; the point does not
    // follow the unit afterwards. There is one target per fixture, so a second call moves the
    // target of an earlier unit too. search_pos[3] is left alone, and tests that need it set it
    // themselves.
    void aim(PlWork* u, f32 dx, f32 dy, f32 dz) {
        target = ObjWork{};
        target.alive = 1;
        u->lock_target = &target;
        for (int i = 0; i < 3; i++) u->lock_point[i] = target.pos[i] = u->obj.pos[i] + (i == 0 ? dx : i == 1 ? dy : dz);
        u->search_pos[0] = u->lock_point[0], u->search_pos[1] = u->lock_point[1], u->search_pos[2] = u->lock_point[2];
    }
    // Runs upper state `fn` until the unit leaves `mode` (at most `limit`
    // updates); calls `each`(n) before update n (1 the first).
    template <class F>
    static int run(PlWork* u, void (*fn)(PlWork*), s8 mode, int limit, F each) {
        // The result is the number of the update that left `mode`. A machine that never ends
        // returns `limit`, which is why callers pass a limit well above the end they expect.
        int n = 0;
        while (u->mode_u == mode && n < limit) {
            n++;
            // The callback runs before the update, so it can set the input for update n, but the
            // trace it sees reaches only to update n - 1.
            each(n);
            fn(u);
        }
        return n;
    }
    static int run(PlWork* u, void (*fn)(PlWork*), s8 mode, int limit) {
        return run(u, fn, mode, limit, [](int) {});
    }
    // The update of each trace line beginning with `prefix`.
    struct Clock {
        // One entry per line, not per update: two matching lines in the same update push the same
        // number twice.
        std::vector<int> at;
        int seen = 0;
        // Lines that came since the last tick are all put down to `n`. `seen` only grows, so a
        // Clock has to be made after the trace was cleared and serves one case.
        void tick(const char* prefix, int n) {
            const int c = count(prefix);
            for (; seen < c; seen++) at.push_back(n);
        }
    };
};

// ---- kind 0x23 -----------------------------------------------------------------------------------

TEST_F(Kinds3, Kind23CeilingHoldsTheBodyTopAtTen) {
    PlWork* u = kind(0x23);
    u->unit_height = 23.0028f;
    struct Case {
        f32 y, want;
    };
    // The limit is 10.0 - 23.0028 = -13.0028. A unit at 0.0 or just above the limit at -13.0 is
    // pulled down to it, one exactly on it stays, and those below it at -13.01 and -20.0 are not
    // moved.
    for (const Case c : {Case{0.0f, 10.0f - 23.0028f}, Case{-13.0028f, 10.0f - 23.0028f}, Case{-13.0f, 10.0f - 23.0028f},
                         Case{-20.0f, -20.0f}, Case{-13.01f, -13.01f}}) {
        u->obj.pos[1] = c.y;
        Ma23_EffMoveAfter(u);
        EXPECT_FLOAT_EQ(u->obj.pos[1], c.want) << c.y;
        // The small slack covers float rounding in the subtraction of the height.
        EXPECT_LE(u->obj.pos[1], -13.0028f + 1e-4f);
    }
}

TEST_F(Kinds3, Kind23LungeRiseKeepsItsRootAndItsLimit) {
    // The root taken is the far one (about 3950 frames for 100.0): the lunge
    // barely climbs.
    EXPECT_NEAR(ma23_lunge_rise(100.0f, 40.0f, 2.0f, -0.001f), 0.0101f, 5e-5f);
    const f32 v = 2.0f, a = -0.001f, h = 100.0f;
    // The root with the minus sign: (-4.001 - 3.8997) / -0.002 is about 3950. The plus sign would
    // give the near root, about 51 frames, and a rise of about 0.79 instead of 0.0101.
    const f32 t = ((a - 2 * v) - std::sqrt((a - 2 * v) * (a - 2 * v) + 8 * a * h)) / (2 * a);
    EXPECT_NEAR(t, 3950.0f, 1.0f);
    EXPECT_NEAR(ma23_lunge_rise(h, 40.0f, v, a) * t, 40.0f, 0.01f);
    EXPECT_EQ(ma23_lunge_rise(h, 0.0f, v, a), 0.0f);
    // The rise is capped at 2.0 either way: for a distance of 1.0 the far root is about 4000
    // frames, so a height of 1e5 would ask for about 25 a frame.
    EXPECT_EQ(ma23_lunge_rise(1.0f, 1e5f, v, a), 2.0f);
    EXPECT_EQ(ma23_lunge_rise(1.0f, -1e5f, v, a), -2.0f);
}

TEST_F(Kinds3, Kind23RamTurnsAtMostTenThenLungesUntilItsMotionAndTwentyUpdates) {
    struct Case {
        const char* what;
        f32 dx, dy, dz;
        bool target;
        int turn;   // updates of the turn phase
    };
    for (const Case c : {Case{"ahead", 0.0f, 40.0f, 100.0f, true, 1}, Case{"behind", 0.0f, 0.0f, -100.0f, true, 10},
                         Case{"none", 0.0f, 0.0f, 0.0f, false, 1}}) {
        SCOPED_TRACE(c.what);
        PlWork* u = attacker(0x23, 0);
        // Set after attacker, which leaves act_flags at 1.
        u->act_flags = 3;
        if (c.target) aim(u, c.dx, c.dy, c.dz);
        else u->lock_target = nullptr;
        int turn = 0, lunge = 0, n = 0;
        // A start value that no case expects, so a ram that never passes from turn to lunge fails
        // the checks on the rise below.
        f32 rise = -1.0f;
        while (u->mode_u == 0 && n < 200) {
            // Phase and motion status are taken before the call, so an update counts for the phase
            // it began in, even when that update moves on to the next phase.
            const u8 ph = u->act_u.phase;
            const s8 status = u->mot_u.status;
            ma23_norm_atck(u);
            n++;
            if (ph == 1) turn++;
            if (ph == 2) {
                lunge++;
                // Still being in phase 2 after the call means the motion had not ended before it:
                // once the status is no longer 0 the lunge has to leave in that same update, as
                // the twenty updates are long over by then.
                if (u->act_u.phase == 2) {
                    EXPECT_EQ(status, 0) << n;   // the lunge motion still plays
                }
            }
            if (ph == 1 && u->act_u.phase == 2) {
                EXPECT_FLOAT_EQ(u->obj.speed, 2.0f);
                rise = speed_y(u);
            }
            EXPECT_EQ(thrust_hold(u), 2);
        }
        EXPECT_EQ(turn, c.turn);
        if (std::string(c.what) == "ahead") {
            EXPECT_NEAR(rise, 0.0101f, 5e-5f);
        }
        // Neither other case has a height to climb: the target behind is level with the unit, and
        // with no target there is nothing to rise to.
        if (std::string(c.what) != "ahead") {
            EXPECT_EQ(rise, 0.0f);
        }
        EXPECT_GE(lunge, 20);
        // The turn eats into the same 60 frames: ahead gives 1 + 59, behind gives 10 + 50. Both
        // lunges are therefore well past the minimum of 20.
        EXPECT_EQ(turn + lunge, 60);   // the lunge motion's 60 frames from the ram's start
        EXPECT_EQ(u->mode_u, -2);
        EXPECT_EQ(u->atk_hold, 21);
        EXPECT_EQ(count("ma23 lunge"), 1);
    }
}

TEST_F(Kinds3, Kind23BurstPairsEveryThreeUpdatesWhileHeld) {
    struct Case {
        const char* what;
        s16 rounds;
        int release;                 // cmd 0x200 cleared from this update on (0 never)
        std::vector<int> pairs;      // updates with a pair
        std::vector<int> bullets;    // rows fired
        int end;
        int clicks;
    };
    // Held, the burst stops after four pairs. Released from update 2 on, the first pair still
    // comes on 3 and the burst ends on 4. A single round still fires a whole pair, and the burst
    // ends on 6, where the second pair would be due.
    const Case cases[] = {
        {"held", 10, 0, {3, 6, 9, 12}, {0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87}, 13, 0},
        {"released", 10, 2, {3}, {0x80, 0x81}, 4, 0},
        {"one round", 1, 0, {3}, {0x80, 0x81}, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlWork* u = attacker(0x23, 1, c.rounds);
        Clock pairs;
        const int n = run(u, ma23_main_shot, 1, 50, [&](int k) {
            u->cmd = (c.release && k >= c.release) ? 0 : 0x200;
            // This runs before update k, so whatever is new in the trace was written by update k -
            // 1.
            pairs.tick("ma23 burst", k - 1);
        });
        // No callback follows the last update, so its lines are collected here; without this a
        // pair fired on the ending update would be missed.
        pairs.tick("ma23 burst", n);
        EXPECT_EQ(pairs.at, c.pairs);
        EXPECT_EQ(rows("Shl02Set"), c.bullets);
        EXPECT_EQ(n, c.end);
        EXPECT_EQ(u->mode_u, -2);
        EXPECT_EQ(u->atk_hold, 21);
    }
}

TEST_F(Kinds3, Kind23SubShotsBothInTheFirstUpdateThenFiveOfHold) {
    for (s16 r1 : {2, 1, 0}) {
        SCOPED_TRACE(r1);
        PlWork* u = attacker(0x23, 2, 10, r1);
        ma23_sub_shot(u);
        // One round is enough for both shots, and the weapon stands at 0 afterwards in each of the
        // three cases.
        EXPECT_EQ(rows("Shl09Set"), r1 ? std::vector<int>({0, 1}) : std::vector<int>{});
        EXPECT_EQ(u->weapon[1].rounds, 0);
        // The count starts afresh after the first call above, so the whole attack lasts 6 updates.
        const int n = run(u, ma23_sub_shot, 2, 20);
        EXPECT_EQ(n, 5);
    }
}

// ---- kind 0x24 -----------------------------------------------------------------------------------

// Runs the melee to its end with the melee request held on the update whose
// lower frame lands on `press` (-1 never); true when the second strike came.
bool melee_combo(PlWork* u, f32 press) {
    int n = 0;
    bool second = false;
    while (u->mode_u == 0 && n < 300) {
        n++;
        // Cleared on every pass, so the request lasts for one update only and a second strike can
        // be traced to the frame it was made on.
        u->cmd = 0;
        if (u->act_u.phase == 3 && press >= 0.0f) {
            const f32 next = u->mot_l.key_time + 1.0f;
            const f32 frac = press - std::floor(press);
            // A fractional frame is reached by shortening one step: for 16.9 the rate becomes 0.9
            // while the key time is exactly 16.0. The exact comparison holds because the key time
            // has moved in whole frames up to there.
            if (frac != 0.0f && std::floor(press) == u->mot_l.key_time) {
                u->mot_u.rate = u->mot_l.rate = frac;   // this update lands on `press`
                u->cmd = 1;
            } else if (frac == 0.0f && next == press) {
                u->cmd = 1;
            }
        }
        const u8 ph = u->act_u.phase;
        const f32 before = u->mot_l.key_time;
        ma24_norm_atck(u);
        if (ph == 3 && u->act_u.phase == 4) {
            second = true;
            EXPECT_LT(before, 37.0f);   // the update in which frame 37 passes
            // For a request on 30 the change comes on the step from 36 to 37. For one on 36.9 the
            // next full step runs from 36.9 to 37.9, so the frame is passed rather than hit.
            EXPECT_GE(before + u->mot_l.rate, 37.0f);
        }
        // Back to full steps after the one shortened update; both halves of the body get the same
        // rate so that they stay in step.
        u->mot_u.rate = u->mot_l.rate = 1.0f;
    }
    // Shows that the melee ended by itself and did not just run into the limit of 300.
    EXPECT_EQ(u->mode_u, -2);
    return second;
}

TEST_F(Kinds3, Kind24SecondStrikeOnlyForARequestInsideFrames17To37) {
    struct Case {
        f32 press;
        bool second;
    };
    // 16.9 is refused and 17.0 taken, so the window includes its first frame; 36.9 shows that a
    // request just before the end still counts.
    for (const Case c : {Case{-1.0f, false}, Case{16.9f, false}, Case{16.0f, false}, Case{17.0f, true}, Case{36.9f, true},
                         Case{30.0f, true}}) {
        SCOPED_TRACE(c.press);
        PlWork* u = attacker(0x24, 0);
        u->act_flags = 3;
        // A target this near ends the dash on its first update, so the first strike follows at
        // once.
        aim(u, 0.0f, 0.0f, 5.0f);
        EXPECT_EQ(melee_combo(u, c.press), c.second);
        EXPECT_EQ(count("ma24 second strike"), c.second ? 1 : 0);
        EXPECT_EQ(u->atk_hold, 49);
    }
}

TEST_F(Kinds3, Kind24TargetWithinTenAtTheDashStrikesOnItsFirstUpdate) {
    struct Case {
        f32 dz;
        bool live;
        int dash;   // updates in the dash
    };
    // At 200.0 the dash lasts 16 updates. With no target no update starts in phase 2 at all: the
    // unit goes to the strike without a dash.
    for (const Case c : {Case{5.0f, true, 1}, Case{200.0f, true, 16}, Case{0.0f, false, 0}}) {
        SCOPED_TRACE(c.dz);
        PlWork* u = attacker(0x24, 0);
        u->act_flags = 3;
        if (c.live) aim(u, 0.0f, 0.0f, c.dz);
        else u->lock_target = nullptr;
        int dash = 0;
        const f32 z0 = u->obj.pos[2];
        f32 z_at_strike = 0.0f;
        for (int n = 0; n < 40 && u->act_u.phase < 3; n++) {
            const u8 ph = u->act_u.phase;
            ma24_norm_atck(u);
            if (ph == 2) dash++;
            if (u->act_u.phase == 3) z_at_strike = u->obj.pos[2];
        }
        EXPECT_EQ(dash, c.dash);
        EXPECT_EQ(u->act_u.phase, 3);
        // Holds in all three cases, so the speed during the strike does not depend on whether
        // there was a dash.
        EXPECT_FLOAT_EQ(u->obj.speed, 1.0f);
        if (c.dash == 1) {
            EXPECT_FLOAT_EQ(z_at_strike, z0);   // struck without moving
        }
    }
}

TEST_F(Kinds3, Kind24MissilePairsEverySixteenUpdatesWhileHeld) {
    struct Case {
        const char* what;
        s16 rounds;
        int release;
        std::vector<int> pairs;
        std::vector<int> missiles;
        int end;
        s16 hold;
    };
    // Pairs start on 5 and follow 16 updates apart, up to four while held, and the attack ends one
    // update after the last. Released from 2 on, the first pair still comes. With no rounds it
    // ends on 5, where the first pair would be due, with the shorter hold of 21.
    const Case cases[] = {
        {"held", 10, 0, {5, 21, 37, 53}, {30, 31, 32, 33, 34, 35, 36, 37}, 54, 49},
        {"released", 10, 2, {5}, {30, 31}, 6, 49},
        {"empty", 0, 0, {}, {}, 5, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The missiles draw on weapon 1, so the case's rounds go into the last argument.
        PlWork* u = attacker(0x24, 1, 10, c.rounds);
        Clock pairs;
        const int n = run(u, ma24_main_shot, 1, 100, [&](int k) {
            u->cmd = (c.release && k >= c.release) ? 0 : 0x200;
            pairs.tick("ma24 missiles", k - 1);
        });
        pairs.tick("ma24 missiles", n);
        EXPECT_EQ(pairs.at, c.pairs);
        EXPECT_EQ(rows("Shl1dSet"), c.missiles);
        EXPECT_EQ(n, c.end);
        EXPECT_EQ(u->atk_hold, c.hold);
    }
}

TEST_F(Kinds3, Kind24AimedShotTenUpdatesAfterFacingHoweverLongTheTurn) {
    // Straight ahead, then behind to either side, so that both turning directions and turns of
    // different length are covered.
    for (f32 side : {0.0f, 1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        PlWork* u = attacker(0x24, 2);
        u->act_flags = 3;
        // A speed to lose: without it the check for 0.0 at the end would not show that the attack
        // stops the unit.
        u->obj.speed = 1.0f;
        aim(u, 100.0f * side, 0.0f, side == 0.0f ? 100.0f : -100.0f);   // ahead, or behind to one side
        int faced = -1, shot = -1, n = 0;
        while (u->mode_u == 2 && n < 200) {
            const u8 ph = u->act_u.phase;
            ma24_sub_shot(u);
            n++;
            if (ph == 1 && u->act_u.phase == 2) faced = n;
            if (ph == 2 && u->act_u.phase == 3) shot = n;
        }
        // Measured from the update that finished the turn, so the turn's length drops out. If
        // either change of phase never came, the values of -1 make this fail.
        EXPECT_EQ(shot - faced, 10);
        EXPECT_EQ(n - shot, 5);
        EXPECT_EQ(rows("Shl0bSet"), std::vector<int>({0}));
        EXPECT_EQ(u->obj.speed, 0.0f);
        EXPECT_EQ(u->atk_hold, 49);
    }
}

// ---- kind 0x25 -----------------------------------------------------------------------------------

TEST_F(Kinds3, Kind25VolleyPairsOnThreeNineteenThirtyFiveFiftyOne) {
    struct Case {
        const char* what;
        s16 rounds;
        int release;
        std::vector<int> pairs;
        std::vector<int> missiles;
        int end;
    };
    const Case cases[] = {
        {"held", 10, 0, {3, 19, 35, 51}, {0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d}, 52},
        {"released before the first", 10, 1, {3}, {0x26, 0x27}, 4},
        {"one round", 1, 0, {3}, {0x26, 0x27}, 19},
    };
    // With one round the volley fires its pair on 3 and ends on 19, the update on which the second
    // pair would be due.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlWork* u = attacker(0x25, 1, 10, c.rounds);
        Clock pairs;
        const int n = run(u, ma25_main_shot, 1, 100, [&](int k) {
            // The comparison is strict here: with `release` 1 the input is held for update 1 and
            // gone from update 2 on.
            u->cmd = (c.release && k > c.release) ? 0 : 0x200;
            pairs.tick("ma25 volley", k - 1);
        });
        pairs.tick("ma25 volley", n);
        EXPECT_EQ(pairs.at, c.pairs);
        EXPECT_EQ(rows("Shl1dSet"), c.missiles);
        EXPECT_EQ(n, c.end);
        EXPECT_EQ(u->atk_hold, 49);
    }
}

TEST_F(Kinds3, Kind25CannonDeploysFiresTenAfterFacingAndStowsTwentyLater) {
    PlWork* u = attacker(0x25, 2);
    u->act_flags = 3;
    Ma25_Init(u);
    // Masking both bits and comparing with one of them checks that the one is set and the other
    // clear, so the two cannons are never shown together.
    EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Stowed);
    aim(u, 100.0f, 0.0f, -50.0f);
    int faced = -1, shot = -1, n = 0;
    while (u->mode_u == 2 && n < 200) {
        const u8 ph = u->act_u.phase;
        ma25_sub_shot(u);
        n++;
        // The update that ends the attack has already stowed the cannon again, so only updates
        // that stay in the attack are checked.
        if (u->mode_u == 2) {
            EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Deployed) << n;
        }
        if (ph == 1 && u->act_u.phase == 2) faced = n;
        if (ph == 2 && u->act_u.phase == 3) shot = n;
    }
    EXPECT_EQ(shot - faced, 10);
    EXPECT_EQ(n - shot, 20);
    EXPECT_EQ(rows("Shl01Set"), std::vector<int>({0x28}));
    EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Stowed);
}

TEST_F(Kinds3, Kind25AHitDuringTheShotShowsTheStowedCannonAgain) {
    PlWork* u = attacker(0x25, 2);
    Ma25_Init(u);
    aim(u, 0.0f, 0.0f, 100.0f);
    // Two updates bring the shot far enough for the cannon to be out but not yet fired, which is
    // the state the hit has to clean up.
    ma25_sub_shot(u);
    ma25_sub_shot(u);
    EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Deployed);
    Ma25_DamageInit(u);
    EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Stowed);
    // Any other interruption: the first idle update stows it; a busy one leaves it out.
    ma25_cannon_deploy(u);
    u->act_flags = 1;
    Ma25_EffMoveAfter(u);
    EXPECT_EQ(u->part_bits & kMa25Deployed, kMa25Deployed);
    u->act_flags = 0;
    Ma25_EffMoveAfter(u);
    EXPECT_EQ(u->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Stowed);
}

TEST_F(Kinds3, Kind25ChargeTurnsTenThenDashesToWithin35) {
    PlWork* u = attacker(0x25, 0);
    u->act_flags = 3;
    aim(u, 0.0f, 0.0f, -150.0f);   // behind: the turn runs out its 10 updates
    int turn = 0, n = 0;
    while (u->mode_u == 0 && n < 300) {
        const u8 ph = u->act_u.phase;
        ma25_norm_atck(u);
        n++;
        if (ph == 1) turn++;
    }
    EXPECT_EQ(turn, 10);
    EXPECT_EQ(u->mode_u, -2);
    EXPECT_EQ(u->atk_hold, 49);
}

TEST_F(Kinds3, Kind25SpaceChargeTurnEndsOnlyBelowZeroAndTheShotWaitsForItsTurn) {
    // The space attacks get an identity base matrix, so the unit's own axes are the world's and
    // the aim offsets can be read directly as directions.
    auto space = [](PlWork* u) {
        u->in_space = 1;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) u->base_mat[i][j] = i == j ? 1.0f : 0.0f;
    };
    // A target straight behind: the turn of 0xa00 a step is not done in 11
    // updates; the timer of 10 ends it once below zero, on the 11th.
    PlWork* u = attacker(0x25, 3);
    space(u);
    // Half a turn is 0x8000, which at 0xa00 a step takes 12.8 steps, so it is the timer and not
    // the facing that ends this turn.
    aim(u, 0.0f, 0.0f, -150.0f);
    int turn = 0;
    for (int n = 0; n < 40 && u->act_u.phase < 3; n++) {
        const u8 ph = u->act_u.phase;
        sma25_norm_atck(u);
        if (ph == 1) turn++;
        EXPECT_EQ(thrust_hold(u), 2);
    }
    EXPECT_EQ(turn, 11);
    EXPECT_FLOAT_EQ(u->obj.speed, 2.0f);

    // The cannon shot waits for its turn toward the aim point however long.
    PlWork* w = attacker(0x25, 5);
    space(w);
    Ma25_Init(w);
    w->search_pos[0] = 0.0f, w->search_pos[1] = 0.0f, w->search_pos[2] = -100.0f, w->search_pos[3] = 1.0f;
    int faced = -1, shot = -1, n = 0;
    // The end is read from the trace here instead of from mode_u. It works because attacker
    // cleared the trace for this second unit.
    while (count("SpMaSetNormal") == 0 && n < 200) {
        const u8 ph = w->act_u.phase;
        sma25_sub_shot(w);
        n++;
        if (ph == 1 && w->act_u.phase == 2) faced = n;
        if (ph == 2 && w->act_u.phase == 3) shot = n;
        if (count("SpMaSetNormal") == 0) {
            EXPECT_EQ(w->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Deployed) << n;
        }
    }
    EXPECT_GT(faced, 5);
    EXPECT_EQ(shot - faced, 10);
    EXPECT_EQ(n - shot, 20);
    EXPECT_EQ(rows("Shl01Set"), std::vector<int>({0x28}));
    EXPECT_EQ(w->part_bits & (kMa25Stowed | kMa25Deployed), kMa25Stowed);
}

TEST_F(Kinds3, Kind24SpaceShotAndMeleeFollowTheGroundTimes) {
    auto space = [](PlWork* u) {
        u->in_space = 1;
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) u->base_mat[i][j] = i == j ? 1.0f : 0.0f;
    };
    PlWork* u = attacker(0x24, 5);
    space(u);
    u->search_pos[0] = 100.0f, u->search_pos[2] = -100.0f, u->search_pos[3] = 1.0f;
    int faced = -1, shot = -1, n = 0;
    while (count("SpMaSetNormal") == 0 && n < 200) {
        const u8 ph = u->act_u.phase;
        sma24_sub_shot(u);
        n++;
        if (ph == 1 && u->act_u.phase == 2) faced = n;
        if (ph == 2 && u->act_u.phase == 3) shot = n;
    }
    // Only a lower bound: the turn has to take several updates, or the wait for facing would not
    // be tested.
    EXPECT_GT(faced, 2);
    EXPECT_EQ(shot - faced, 10);
    EXPECT_EQ(n - shot, 5);
    EXPECT_EQ(rows("Shl0bSet"), std::vector<int>({0}));

    // A target within 10.0 as the dash starts: struck on the dash's first update.
    PlWork* w = attacker(0x24, 3);
    space(w);
    aim(w, 0.0f, 0.0f, 5.0f);
    int dash = 0;
    for (int k = 0; k < 40 && w->act_u.phase < 3; k++) {
        const u8 ph = w->act_u.phase;
        sma24_norm_atck(w);
        if (ph == 2) dash++;
    }
    // The dash is left on the update that entered it, as on the ground.
    EXPECT_EQ(dash, 1);
    EXPECT_EQ(w->act_u.phase, 3);
    EXPECT_FLOAT_EQ(w->obj.speed, 1.0f);
}

// ---- kinds 0x28 and 0x2a -------------------------------------------------------------------------

TEST_F(Kinds3, Kind28ArmInWholeDegreesMissilesEightAndTwentyEightAfterItIsUp) {
    PlWork* u = attacker(0x28, 0, 10, 10);
    std::vector<s32> arm;
    int up = -1, n = 0;
    Clock missiles;
    while (u->mode_u == 0 && n < 200) {
        const u8 ph = u->act_u.phase;
        ma28_atck_norm(u);
        n++;
        // Called after the update in this loop, so the lines belong to update n itself, not to n -
        // 1 as in the callbacks of run.
        missiles.tick("ma28 missile", n);
        arm.push_back(ma28_arm(u));
        if (ph == 1 && u->act_u.phase == 2) up = n;
    }
    for (s32 a : arm) {
        // Every angle is a whole number of degrees.
        const s32 deg = s32(std::lround(double(a) * 360.0 / 65536.0));
        EXPECT_EQ(a, s32(0.5 + 65536.0 * deg / 360.0)) << a;
    }
    EXPECT_EQ(arm[0], 0);   // the start update sets the clock only
    EXPECT_EQ(arm[1], 0x4000 - ma28_arm_angle(14.0f));
    // arm[0] belongs to update 1, so the angle after update `up` is at index up - 1.
    EXPECT_EQ(arm[up - 1], 0x4000);
    EXPECT_EQ(missiles.at, std::vector<int>({up + 8, up + 28}));
    EXPECT_EQ(rows("Shl1dSet"), std::vector<int>({0x2e, 0x2f}));
    // After the arm is up come 48 updates with it raised and 15 to lower it.
    EXPECT_EQ(n, up + 48 + 15);
    EXPECT_EQ(arm.back(), 0);
    EXPECT_EQ(u->atk_hold, 31);
    EXPECT_EQ(ma28_arm_angle(15.0f), 0x4000);
    EXPECT_EQ(ma28_arm_angle(0.5f), 546);   // 3 degrees
    EXPECT_EQ(ma28_arm_angle(1.0f), 1092);   // 6 degrees
}

TEST_F(Kinds3, Kind28ArmUpWithoutMissilesClicksAndLowers) {
    PlWork* u = attacker(0x28, 0, 10, 0);
    const int n = run(u, ma28_atck_norm, 0, 200);
    // One update to start, 15 to raise the arm and 15 to lower it: with no missiles the 48 updates
    // with the arm up fall away.
    EXPECT_EQ(n, 1 + 15 + 15);
    EXPECT_TRUE(rows("Shl1dSet").empty());
    // The arm eases back by 0.9 a free update; damage drops it at once.
    ma28_arm(u) = 0x4000;
    u->act_flags = 0;
    Ma28_EffMoveAfter(u);
    // 0x4000 is 16384, and 0.9 of it is 14745.6; the fraction is cut off, which leaves 14745 or
    // 0x3999.
    EXPECT_EQ(ma28_arm(u), 0x3999);
    u->act_flags = 1;
    Ma28_EffMoveAfter(u);
    EXPECT_EQ(ma28_arm(u), 0x3999);
    Ma28_DamageInit(u);
    EXPECT_EQ(ma28_arm(u), 0);
}

TEST_F(Kinds3, Kind28TwinBeamNeedsTwoRounds) {
    // One round fires neither beam instead of a single one, yet the attack still ends in its first
    // update with the same hold.
    for (s16 r0 : {2, 1}) {
        PlWork* u = attacker(0x28, 1, r0);
        ma28_atck_mshl(u);
        EXPECT_EQ(rows("Shl01Set"), r0 == 2 ? std::vector<int>({0x4e, 0x4f}) : std::vector<int>{});
        EXPECT_EQ(u->mode_u, -2);
        EXPECT_EQ(u->atk_hold, 49);
    }
}

TEST_F(Kinds3, Kind2aMissilePairAndAlternatingBurst) {
    PlWork* u = attacker(0x2a, 0, 10, 2);
    ma2a_atck_norm(u);
    EXPECT_EQ(rows("Shl1dSet"), std::vector<int>({0x4e, 0x51}));
    EXPECT_EQ(u->atk_hold, 31);
    struct Case {
        s16 rounds;
        std::vector<int> at;
        std::vector<int> guns;
        int end;
    };
    // Shots come every 4 updates and the guns take turns. Four rounds end together with the fourth
    // shot on 13; two rounds end on 9, where the third would be due.
    for (const Case& c : {Case{4, {1, 5, 9, 13}, {0x91, 0x92, 0x91, 0x92}, 13}, Case{2, {1, 5}, {0x91, 0x92}, 9}}) {
        SCOPED_TRACE(c.rounds);
        PlWork* w = attacker(0x2a, 1, c.rounds);
        Clock shots;
        const int n = run(w, ma2a_atck_mshl, 1, 50, [&](int k) { shots.tick("ma2a bullet", k - 1); });
        shots.tick("ma2a bullet", n);
        EXPECT_EQ(shots.at, c.at);
        EXPECT_EQ(rows("Shl02Set"), c.guns);
        EXPECT_EQ(n, c.end);
        EXPECT_EQ(w->weapon[0].rounds, 0);
    }
}

TEST_F(Kinds3, FloatersHeldAtTheSurfaceOnlyOnWaterStages) {
    struct Case {
        u8 stage;
        s8 space, klass;
        f32 y, want;
    };
    // Below height 0 is water on every ground stage but the dry areas (WaterInCheck).
    for (u8 type : {0x28, 0x2a}) {
        // Stage 8's dry strip (z up to 500) is no water either.
        for (const Case c : {Case{0, 0, 0, -5.0f, 0.0f}, Case{0, 0, 0, 3.0f, 3.0f}, Case{0, 1, 0, -5.0f, -5.0f},
                             Case{0, 0, 1, -5.0f, -5.0f}, Case{8, 0, 0, -5.0f, -5.0f}}) {
            PlWork* u = kind(type);
            // All three stage fields are set for each case, so no case depends on what the one
            // before it left behind.
            Sys->stage_no = s8(c.stage);
            Sys->space_stage = c.space;
            Sys->class_flag = c.klass;
            u->obj.pos[1] = c.y;
            // Goes through the table by kind instead of calling the hooks by name, so the entries
            // for 0x28 and 0x2a are checked as well.
            MAEffMvAfter_jmp[type - 0x20](u);
            EXPECT_EQ(u->obj.pos[1], c.want) << int(type) << " " << c.y << " " << int(c.space) << int(c.klass);
        }
    }
}

}  // namespace
