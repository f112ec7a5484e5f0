// Brontar kind 0x27 on its own: the facing rule by mode and aim angle, the
// cannons' elevation steps and limits (also for barrels whose product of
// unit vectors rounds past 1), the beam turrets' yaw and pitch limits, the
// attack machines' 30 frames and their shots, the one-net rule and the guns'
// rest drift.
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "heavy/brontar/kinds/ma27.h"
#include "heavy/brontar/ma_damage.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::count;
using b2::lines;

// The rows of the spawner lines of `name` ("Shl03Set type T row R at ...").
std::vector<int> rows(const char* name) {
    std::vector<int> r;
    const std::string p = std::string(name) + " type ";
    for (const std::string& l : lines()) {
        if (l.rfind(p, 0) != 0) continue;
        int t = 0, row = 0;
        if (std::sscanf(l.c_str() + p.size(), "%d row %d", &t, &row) == 2) r.push_back(row);
    }
    return r;
}

class Kind27 : public b2::Kit {
protected:
    PlWork* unit(s8 mode = 0, s16 r0 = 10, s16 r1 = 10) {
        PlWork* u = kind(0x27);
        u->mot_l.rate = 1.0f;
        u->weapon[0].rounds = r0;
        u->weapon[0].capacity = 10;
        u->weapon[1].rounds = r1;
        u->weapon[1].capacity = 10;
        u->mode_u = mode;
        u->act_u = PlActWord{};
        u->act_flags = 1;
        lines().clear();
        return u;
    }
    // The aim point at angle `a` (0x10000 a turn) from the unit's facing,
    // 100.0 away on the body node's height.
    static void aim_at(PlWork* u, s32 a) {
        const s32 yaw = u->obj.ang[1] + a;
        const f32* b = u->parts_mtx[1][3];
        u->search_pos[0] = u->lock_point[0] = b[0] + 100.0f * gSin(yaw);
        u->search_pos[1] = u->lock_point[1] = b[1];
        u->search_pos[2] = u->lock_point[2] = b[2] + 100.0f * gCos(yaw);
        u->search_pos[3] = u->lock_point[3] = 1.0f;
    }
};

TEST_F(Kind27, FacingPicksTheCornerOrSideAndTurnsAtTheKindsRate) {
    struct Case {
        s32 mode, turn_left, face, turn;   // turn: the whole body turn the rule makes
    };
    for (const Case c : {Case{1, 0, 0, -0x2000}, Case{1, 0x3000, 0, 0x1000}, Case{1, 0x3fff, 0, 0x1fff},
                         Case{1, -1, 1, 0x1fff}, Case{1, -0x4000, 1, -0x2000}, Case{1, -0x5000, 2, 0x1000},
                         Case{1, -0x8000, 2, -0x2000}, Case{1, 0x4000, 3, -0x2000}, Case{1, 0x5000, 3, -0x1000},
                         Case{0, 0, 0, 0}, Case{0, 0x1fff, 0, 0x1fff}, Case{0, -0x2000, 0, -0x2000},
                         Case{0, -0x2001, 1, 0x1fff}, Case{0, -0x6000, 1, -0x2000}, Case{0, 0x7fff, 2, -1},
                         Case{0, -0x8000, 2, 0}, Case{0, -0x6001, 2, 0x1fff}, Case{0, 0x2000, 3, -0x2000},
                         Case{0, 0x5fff, 3, 0x1fff}}) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.turn_left));
        PlWork* u = unit();
        u->obj.ang[1] = 0x1234;
        s32 turned = 0;
        for (int n = 0; n < 64; n++) {
            u->target_dir = c.turn_left - turned;   // what GetTargetDir2 gives as the body turns
            const s32 before = u->obj.ang[1];
            EXPECT_EQ(ma27_move_dir_y(u, c.mode), c.face);
            const s32 step = s32(s16((u->obj.ang[1] - before) & 0xffff));
            EXPECT_LE(std::abs(step), 256);
            turned += step;
        }
        EXPECT_EQ(turned, c.turn);
    }
}

TEST_F(Kind27, CornerAimAtPlus3000TurnsPlus1000InSixteenSteps) {
    PlWork* u = unit();
    u->obj.ang[1] = 0;
    int steps = 0;
    for (s32 tl = 0x3000; steps < 40; steps++) {
        u->target_dir = tl;
        const s32 before = u->obj.ang[1];
        ma27_move_dir_y(u, 1);
        const s32 step = s32(s16((u->obj.ang[1] - before) & 0xffff));
        if (step == 0) break;
        EXPECT_EQ(step, 256);
        tl -= step;
    }
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(u->obj.ang[1], 0x1000);
    // At half the lower motion's speed the step is 128.
    u->mot_l.rate = 0.5f;
    u->target_dir = 0x3000;
    ma27_move_dir_y(u, 1);
    EXPECT_EQ(u->obj.ang[1], 0x1080);
}

TEST_F(Kind27, CannonElevationStepsByAtMost256AndStopsAtItsLimits) {
    struct Case {
        s32 start, want, steps;   // no target: the shell asks for 0x1000
    };
    for (const Case c : {Case{0, 0x1000, 16}, Case{0x3000, 0x1000, 32}, Case{-0x1000, 0x1000, 32}}) {
        PlWork* u = unit();
        Ma27Scratch* s = ma27_scratch(u);
        s->cannon_elev[2] = c.start;
        int n = 0;
        for (; n < 100 && s->cannon_elev[2] != c.want; n++) {
            const s32 before = s->cannon_elev[2];
            ma27_cannon_angle(u, 2);
            EXPECT_LE(std::abs(s->cannon_elev[2] - before), 256);
            EXPECT_GE(s->cannon_elev[2], kMa27ElevLo);
            EXPECT_LE(s->cannon_elev[2], kMa27ElevHi);
        }
        // The measured elevation may differ from the stored one by a unit
        // of the arc cosine: one more step.
        EXPECT_GE(n, c.steps) << c.start;
        EXPECT_LE(n, c.steps + 1) << c.start;
        EXPECT_EQ(s->cannon_elev[0], 0);
    }
}

// Barrels a hair off the horizontal under many body turns: the product of
// the two unit vectors rounds past 1.0 for some; the elevation must still
// step toward the wanted 0x1000, never away from it.
TEST_F(Kind27, CannonElevationStaysSoundWhereTheProductRoundsPastOne) {
    int past_one = 0;
    for (s32 yaw = 0; yaw < 0x10000; yaw += 0x61) {
        for (s32 e : {1, 2, 3, -1, -2}) {
            PlWork* u = unit();
            f32(*m)[4] = u->parts_mtx[1];
            m[0][0] = gCos(yaw), m[0][2] = -gSin(yaw);
            m[2][0] = gSin(yaw), m[2][2] = gCos(yaw);
            const f32 sp = gSin(e), cp = gCos(e);
            f32 v[3];
            for (int j = 0; j < 3; j++) v[j] = sp * m[1][j] + cp * m[2][j];
            const f32 hl = std::sqrt(v[0] * v[0] + v[2] * v[2]);
            const f32 vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
            if ((v[0] * v[0] + v[2] * v[2]) / (hl * vl) > 1.0f) past_one++;
            Ma27Scratch* s = ma27_scratch(u);
            s->cannon_elev[1] = e;
            ma27_cannon_angle(u, 1);
            EXPECT_EQ(s->cannon_elev[1], e + 256) << yaw << " " << e;
        }
    }
    EXPECT_GT(past_one, 0);
}

TEST_F(Kind27, BeamTurretsTurnAtMost768AndHoldTheirPitchRange) {
    PlWork* u = unit();
    // The target far behind turret 0's node: the yaw step is cut to 768.
    u->lock_point[0] = 0.0f, u->lock_point[1] = 0.0f, u->lock_point[2] = -100.0f, u->lock_point[3] = 1.0f;
    ma27_beam_angleY(u, 0);
    EXPECT_EQ(std::abs(u->node_ang[kMa27TurretNode][1]), 0x300);
    EXPECT_EQ(u->node_ang[kMa27TurretNode + 1][1], 0);
    // A target straight above the muzzle: the pitch climbs by 256 and stops
    // at 0x1000; straight below it sinks to -0x3000 and stays.
    for (const f32 y : {1000.0f, -1000.0f}) {
        PlWork* v = unit();
        v->lock_point[0] = 0.0f, v->lock_point[1] = y, v->lock_point[2] = 1.0f, v->lock_point[3] = 1.0f;
        Ma27Scratch* s = ma27_scratch(v);
        for (int n = 0; n < 80; n++) {
            const s32 before = s->beam_pitch[3];
            ma27_beam_angleZ(v, 3);
            EXPECT_LE(std::abs(s->beam_pitch[3] - before), 256);
            EXPECT_GE(s->beam_pitch[3], kMa27PitchLo);
            EXPECT_LE(s->beam_pitch[3], kMa27PitchHi);
        }
        EXPECT_EQ(s->beam_pitch[3], y > 0 ? kMa27PitchHi : kMa27PitchLo);
    }
}

TEST_F(Kind27, CannonsFireTheCornersPairAfterThirtyFrames) {
    struct Case {
        s32 aim, corner;
        s16 rounds;
    };
    for (const Case c : {Case{0x1000, 0, 10}, Case{-0x1000, 1, 10}, Case{-0x7000, 2, 10}, Case{0x7000, 3, 10},
                         Case{0x1000, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.aim) + " rounds " + std::to_string(c.rounds));
        PlWork* u = unit(0, 10, c.rounds);
        aim_at(u, c.aim);
        int n = 0;
        while (u->mode_u == 0 && n < 100) {
            ma27_atck_norm(u);
            n++;
        }
        EXPECT_EQ(n, 32);   // the set-up, then 31 updates of 30 frames counted below zero
        if (c.rounds >= 2) {
            EXPECT_EQ(rows("Shl03Set"), (std::vector<int>{6 + 2 * c.corner, 7 + 2 * c.corner}));
            EXPECT_EQ(u->weapon[1].rounds, c.rounds - 2);
        } else {
            EXPECT_TRUE(rows("Shl03Set").empty());
            EXPECT_EQ(count("ma27 cannons slot 0 click"), 1);
            EXPECT_EQ(u->weapon[1].rounds, c.rounds);
        }
    }
}

TEST_F(Kind27, BeamsFireFromTheFaceAndTheNextTurret) {
    struct Case {
        s32 aim;
        s16 rounds;
        std::vector<int> want;
    };
    for (const Case& c : {Case{0, 10, {0x46, 0x47, 0x48, 0x49}}, Case{-0x4000, 10, {0x48, 0x49, 0x4a, 0x4b}},
                          Case{0x4000, 10, {0x4c, 0x4d, 0x46, 0x47}}, Case{-0x8000, 3, {0x4a, 0x4b}},
                          Case{0, 1, {}}}) {
        SCOPED_TRACE(std::to_string(c.aim) + " rounds " + std::to_string(c.rounds));
        PlWork* u = unit(1, c.rounds, 10);
        aim_at(u, c.aim);
        int n = 0;
        while (u->mode_u == 1 && n < 100) {
            ma27_atck_mshl(u);
            n++;
        }
        EXPECT_EQ(n, 32);
        EXPECT_EQ(rows("Shl01Set"), c.want);
        EXPECT_EQ(count("ma27 beams slot 0 click"), c.want.empty() ? 1 : 0);
    }
}

TEST_F(Kind27, IdleGunsEaseBackByATenthAnUpdate) {
    PlWork* u = unit();
    Ma27Scratch* s = ma27_scratch(u);
    s->cannon_elev[0] = 0x1000;
    s->beam_pitch[3] = -0x2000;
    u->node_ang[kMa27TurretNode + 1][1] = 0;
    u->act_flags = 1;   // busy: the guns hold
    Ma27_EffMoveAfter(u);
    EXPECT_EQ(s->cannon_elev[0], 0x1000);
    u->act_flags = 0;
    Ma27_EffMoveAfter(u);
    EXPECT_EQ(s->cannon_elev[0], 0xe66);
    EXPECT_EQ(s->beam_pitch[3], -0x1ccc);
    // Turret 1 rests at -0x6000: from 0 it moves a tenth of the way.
    EXPECT_EQ(u->node_ang[kMa27TurretNode + 1][1], s32(f32(0x6000) * 0.9f) - 0x6000);
    for (int n = 0; n < 200; n++) Ma27_EffMoveAfter(u);
    EXPECT_EQ(s->cannon_elev[0], 0);
    for (s32 k = 0; k < 4; k++) EXPECT_NEAR(u->node_ang[kMa27TurretNode + k][1], -(0x2000 + 0x4000 * k), 10) << k;
}

// The death burns: explosions on the kind's mark nodes (3 to 9) every 8
// updates, then the break list thrown whole.
TEST_F(Kind27, DeathBurnsWithItsMarksAndBreaksItsList) {
    PlWork* u = unit();
    u->part_bits = 0xffffffffu;
    Sys->gauge[1].gauge_now = 100;
    u->obj.team = 1;
    Sys2->game_kind = 0;
    MaDieSet(u);
    EXPECT_EQ(u->obj.phase, PHASE_DIE);
    int n = 0;
    while (u->obj.die_type != 11 && n < 400) {
        MaDieMov(u);
        n++;
    }
    EXPECT_GT(n, 1);
    EXPECT_GT(count("ma die bomb slot 0"), 1);
    std::set<int> marks;
    for (const std::string& l : lines()) {
        int node = -1;
        if (std::sscanf(l.c_str(), "ma die bomb slot 0 node %d", &node) == 1) marks.insert(node);
    }
    for (int m : marks) EXPECT_TRUE(m >= 3 && m <= 9) << m;
    for (int part : {2, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 22, 23, 24, 25, 26}) {
        const std::string p = "DieBreakSet slot 0 kind 2 part " + std::to_string(part);
        int seen = 0;
        for (const std::string& l : lines()) seen += l == p || l.rfind(p + " ", 0) == 0;
        EXPECT_EQ(seen, 1) << part;
    }
    EXPECT_EQ(count("DieBreakSet"), 16);
}

}  // namespace
