// The set-object stage data: which stages place props, how many, and the
// shapes of their rows.
#include <gtest/gtest.h>

#include "world/stage_set.h"

namespace {

s32 placements(s32 stage) {
    const auto* e = reinterpret_cast<const StageSetEntry*>(StageSetTable[stage]);
    if (!e) return -1;
    s32 n = 0;
    while (e[n].type != -1) n++;
    return n;
}

TEST(StageSetData, PlacementCountsAndRowShapes) {
    // -1: no list.
    const s32 want[kStages] = {18, -1, 10, 10, -1, 14, 11, 9, 11, -1, 8, 8, -1, 6, 7, 12, 9, -1, 10, -1, 4, -1, -1};
    for (s32 s = 0; s < kStages; s++) {
        EXPECT_EQ(placements(s), want[s]) << "stage " << s;
        EXPECT_EQ(set00_parm_tbl[s] != nullptr, want[s] >= 0) << "stage " << s;
    }
    // Stage 0: eight rows of kind 0, one of kind 2, one indestructible; vital 320.
    s32 kinds[8] = {};
    for (s32 r = 0; r < set00_row_count[0]; r++) {
        const Set00Row& row = set00_parm_tbl[0][r];
        if (row.vital == 255) kinds[7]++;
        else {
            kinds[row.break_kind]++;
            EXPECT_EQ(row.vital * 4, 320);
        }
    }
    EXPECT_EQ(kinds[0], 8);
    EXPECT_EQ(kinds[2], 1);
    EXPECT_EQ(kinds[7], 1);
    // Stage 2: row 0 is the dome, indestructible.
    EXPECT_EQ(set00_parm_tbl[2][0].vital, 255);
    // Stage 20: three sinking wrecks on wreck rows, no debris, and one solid row.
    s32 wrecks = 0;
    for (s32 r = 0; r < set00_row_count[20]; r++) {
        const Set00Row& row = set00_parm_tbl[20][r];
        if (row.break_kind != 6) continue;
        wrecks++;
        EXPECT_LE(row.broken, 3);
        EXPECT_EQ(row.debris[0][0], -1);
        EXPECT_NE(stg14_break_ptr[row.broken], nullptr);
    }
    EXPECT_EQ(wrecks, 3);
    // Space stages: every row indestructible.
    for (s32 s = 13; s <= 16; s++)
        for (s32 r = 0; r < set00_row_count[s]; r++) EXPECT_EQ(set00_parm_tbl[s][r].vital, 255) << s;
    EXPECT_EQ(stg14_break_rnd[8], 1);
    EXPECT_EQ(stg14_break_rnd[31], 15);
    EXPECT_FLOAT_EQ(MirrorVertexTbl00[2].normal[3], 1.0f);
    EXPECT_FLOAT_EQ(MirrorVertexTbl01[23].pos[0], 97.34f);
}

}  // namespace
