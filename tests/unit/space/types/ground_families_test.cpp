// The ground types that fight in space with their ground families (0x06,
// 0x0c to 0x10, 0x13 and 0x14), end to end on stage 12: every attack cell
// of their melee, main and sub tables (air rows included) started as
// attack selection starts it, one after the other, each ending by itself
// (no phase waits for a landing: space has no floor) with the unit's
// position finite and never snapped to the floor height 0; a rifle unit's
// reload row starting nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/unit/space/types/space_run.h"
#include "unit/pl_attack.h"
#include "unit/pl_work.h"
#include "unit/sp_approach.h"
#include "unit/sp_attack.h"
#include "unit/sp_move.h"

namespace {

constexpr u32 kFlown = 450;       // the fly-in is over
constexpr u32 kLongest = 400;     // an attack still running this long hangs
constexpr f32 kLow = -200.0f;     // the unit fights this far below the floor height 0

struct Cell {
    const char* table;
    s8 row, col;
    PlAtckEntry e;
};

// Space has a shooting stance (row 4, the stance's situation) only for
// these of the types.
bool stance_in_space(s8 type) { return type == 0x10 || type == 0x13; }

// The started cells of one table: per row the first column that starts a
// family of the type, each family (modes and actions) once.
void add_cells(std::vector<Cell>& out, const char* name, const PlAtckTable* t, s8 type) {
    for (s8 r = 0; r < kAtckSituations; r++)
        for (s8 c = 0; c < kAtckDirections; c++) {
            if (r == 4 && !stance_in_space(type)) break;
            const PlAtckEntry& e = t->entry[r][c];
            if (e.flags == kAtckEmpty || (e.mode_l < 48 && e.mode_u < 48)) continue;
            bool seen = false;
            for (const Cell& k : out)
                seen |= k.e.mode_l == e.mode_l && k.e.action_l == e.action_l && k.e.mode_u == e.mode_u &&
                        k.e.action_u == e.action_u;
            if (!seen) out.push_back({name, r, c, e});
            break;
        }
}

bool idle(const PlWork* u) { return u->mode_l < 46 && u->mode_u < 46 && !(u->act_flags & 3); }

struct Outcome {
    std::vector<std::string> lines;   // one per cell: what ran and for how long
    u32 started = 0, ended = 0;
    bool finite = true, snapped = false;
    std::string hung;
};

// Runs the cells of type `type` (weapon set `kind`) one after the other,
// the unit `kLow` below the floor height and the target 40 ahead.
Outcome run_cells(s8 type, u8 kind, const std::vector<Cell>& cells, u32 last) {
    HarnessConfig config;
    config.stage = 12;
    config.space = true;
    config.units[0] = {type, kind, 0, 0, 0};
    config.units[1] = {0x00, 0, 0, 1, 1};
    harness_hold_origin_centre(config);
    Outcome o;
    std::size_t next = 0;
    u32 begun = 0;
    bool running = false;
    f32 prev_y = 0.0f;
    for (u32 n = kFlown; n <= last; n++) {
        config.calls.push_back({n, HarnessPoint::kUpdateStart, [&, n] {
                                    PlWork* u = pl_work(0);
                                    PlWork* t = pl_work(1);
                                    if (n == kFlown) u->obj.pos[1] = kLow;
                                    // The target is held 40 ahead and the weapons full.
                                    for (int i = 0; i < 3; i++)
                                        t->obj.pos[i] = u->obj.pos[i] + u->base_mat[2][i] * 40.0f;
                                    t->obj.pos[1] = u->obj.pos[1];
                                    u->weapon[0].rounds = u->weapon[0].capacity;
                                    u->weapon[1].rounds = u->weapon[1].capacity;
                                    u->boost = kSpBoostFull;
                                    if (running || next >= cells.size() || n < kFlown + 3 || !idle(u)) return;
                                    const Cell& c = cells[next];
                                    u->atk_row = c.row;
                                    u->atk_col = c.col;
                                    const PlAtckTable* tbl = nullptr;
                                    const s32 k = u->cfg.variant;
                                    if (c.table[0] == 'N') tbl = SpAtDat_Normal[u->cfg.unit_type];
                                    if (c.table[0] == 'M') tbl = SpAtDat_Mshl[u->cfg.unit_type * kVariants + k];
                                    if (c.table[0] == 'S') tbl = SpAtDat_Sshl[u->cfg.unit_type];
                                    if (tbl->entry[c.row][c.col].mode_l == 48) SpaceAttackDirSet(u);
                                    if (space::AttackNumSet(u, tbl) == 2) {
                                        SpSearchNearRange(u);
                                        u->lock_target = u->near_target;
                                        u->obj.target = u->obj.target2 = u->near_hit;
                                        for (int i = 0; i < 4; i++) u->lock_point[i] = u->near_pos[i];
                                    }
                                    running = true;
                                    begun = n;
                                    o.started++;
                                }});
        config.calls.push_back({n, HarnessPoint::kUpdateEnd, [&, n] {
                                    const PlWork* u = pl_work(0);
                                    const f32 y = u->obj.pos[1];
                                    for (f32 p : u->obj.pos) o.finite &= std::isfinite(p);
                                    if (n > kFlown && std::fabs(prev_y) > 1.0f && y == 0.0f) o.snapped = true;
                                    prev_y = y;
                                    if (!running) return;
                                    if (idle(u)) {
                                        const Cell& c = cells[next];
                                        char line[160];
                                        std::snprintf(line, sizeof line,
                                                      "%s row %d col %d modes %d/%d actions %d/%d: %u updates, "
                                                      "y %+.1f",
                                                      c.table, c.row, c.col, c.e.mode_u, c.e.mode_l, c.e.action_u,
                                                      c.e.action_l, n - begun, double(y - kLow));
                                        o.lines.push_back(line);
                                        o.ended++;
                                        running = false;
                                        next++;
                                    } else if (n - begun > kLongest && o.hung.empty()) {
                                        const Cell& c = cells[next];
                                        o.hung = std::string(c.table) + " row " + std::to_string(c.row) + " mode " +
                                                 std::to_string(u->mode_l) + "/" + std::to_string(u->mode_u) +
                                                 " action " + std::to_string(u->act_l.action) + " phase " +
                                                 std::to_string(u->act_l.phase);
                                    }
                                }});
    }
    BattleHarness h;
    h.start(config);
    // In steps, stopping once every cell has ended (or one hangs).
    for (u32 n = kFlown + 20; n <= last; n += 20) {
        h.run_updates(n);
        if (o.ended == cells.size() || !o.hung.empty()) break;
    }
    h.stop();
    return o;
}

struct TypeCase {
    const char* name;
    s8 type;
    u8 kind;
};
class SpaceGroundFamilies : public ::testing::TestWithParam<TypeCase> {};

TEST_P(SpaceGroundFamilies, EveryCellEndsWithoutALanding) {
    const TypeCase c = GetParam();
    std::vector<Cell> cells;
    add_cells(cells, "Norm", SpAtDat_Normal[c.type], c.type);
    add_cells(cells, "Mshl", SpAtDat_Mshl[c.type * kVariants + c.kind], c.type);
    add_cells(cells, "Sshl", SpAtDat_Sshl[c.type], c.type);
    ASSERT_FALSE(cells.empty());
    const Outcome o = run_cells(c.type, c.kind, cells, kFlown + 10 + 160 * u32(cells.size()));
    EXPECT_EQ(o.hung, "");
    EXPECT_EQ(o.ended, cells.size());
    EXPECT_TRUE(o.finite);
    EXPECT_FALSE(o.snapped);
    std::vector<std::string> lines = o.lines;
    EXPECT_TRUE(harness_compare_trace(lines, (std::string("ground_families_") + c.name).c_str(), "unit/space/types"));
}

INSTANTIATE_TEST_SUITE_P(Types, SpaceGroundFamilies,
                         ::testing::Values(TypeCase{"t06", 0x06, 0}, TypeCase{"t0c", 0x0c, 0},
                                           TypeCase{"t0d", 0x0d, 0}, TypeCase{"t0e", 0x0e, 0},
                                           TypeCase{"t0f", 0x0f, 0}, TypeCase{"t10", 0x10, 0},
                                           TypeCase{"t13_rifle", 0x13, 0}, TypeCase{"t13_machine", 0x13, 1},
                                           TypeCase{"t13_bazooka", 0x13, 2}, TypeCase{"t13_cannon", 0x13, 3},
                                           TypeCase{"t13_rocket", 0x13, 4}, TypeCase{"t14_rifle", 0x14, 0},
                                           TypeCase{"t14_machine", 0x14, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// A rifle unit of types 0x13 and 0x14 takes the machine gun's table in
// space; its row 5 (the machine gun's reload) starts nothing.
TEST(SpaceGroundFamilies, ARifleUnitsReloadRowStartsNothing) {
    static PlWork u;
    for (s8 type : {s8(0x13), s8(0x14)}) {
        u = PlWork{};
        u.cfg.unit_type = u8(type);
        u.cfg.variant = 0;
        u.atk_row = 5;
        const PlAtckTable* t = SpAtDat_Mshl[type * kVariants];
        bool filled = false;
        for (s8 col = 0; col < kAtckDirections; col++) {
            filled |= t->entry[5][col].flags != kAtckEmpty;
            u.atk_col = col;
            u.mode_l = u.mode_u = 0;
            EXPECT_EQ(space::AttackNumSet(&u, t), 0) << int(type) << " " << int(col);
            EXPECT_EQ(u.mode_l, 0);
            EXPECT_EQ(u.mode_u, 0);
        }
        EXPECT_TRUE(filled) << "row 5 of the machine gun's table holds the reload";
        // The same row starts the reload for a machine-gun unit on the ground table.
        u.cfg.variant = 1;
        u.atk_col = 0;
        while (u.atk_col < kAtckDirections && t->entry[5][u.atk_col].flags == kAtckEmpty) u.atk_col++;
        EXPECT_NE(space::AttackNumSet(&u, t), 0) << int(type);
    }
}

}  // namespace

// ---- frames ---------------------------------------------------------------------------------------

// Pictures of the ground families mid-attack in space: 0x0d's double thrust
// with both arms out, 0x10's charge before its four beams, 0x13's cannon
// pitched at the target.
struct FrameCase {
    const char* name;
    s8 type;
    u8 kind;
    char table;
    s8 row;
    u32 last;
};
class SpaceGroundFamilyFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(SpaceGroundFamilyFrames, MidAttack) {
    const FrameCase c = GetParam();
    spacerun::SpaceRun r(c.kind, c.type);
    r.close = 40.0f;
    const PlAtckTable* t = c.table == 'N'   ? SpAtDat_Normal[c.type]
                           : c.table == 'M' ? SpAtDat_Mshl[c.type * kVariants + c.kind]
                                            : SpAtDat_Sshl[c.type];
    r.begin(r.settled(), t, c.row);
    r.run(c.last, nullptr, (std::string("ground_families_") + c.name).c_str());
    ASSERT_EQ(r.snaps.back().update, c.last);
    const spacerun::Snap& s = r.snaps.back();
    EXPECT_TRUE(s.mode_l >= 48 || s.mode_u >= 48) << "the attack is over before its picture";
}

INSTANTIATE_TEST_SUITE_P(Types, SpaceGroundFamilyFrames,
                         ::testing::Values(FrameCase{"t0d_norm00", 0x0d, 0, 'N', 6, 470},
                                           FrameCase{"t10_charge", 0x10, 0, 'M', 0, 468},
                                           FrameCase{"t13_cannon", 0x13, 3, 'M', 0, 480}),
                         [](const auto& i) { return std::string(i.param.name); });
