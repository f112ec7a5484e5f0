/*
 * Prepares a battle from fixed tables and the random bits of round_rnd. GameStageNoSet turns
 * course and round into a stage, and the other steps read that stage. GameKXTypeSet writes the
 * humans' choices into their unit records, picks CPU and target units by the number of humans on
 * each side, lists the models to load and sets the order of appearance. GameFaceTypeSet fills the
 * faces and GameBgmSet picks music partly from them, so the faces have to be set first. The
 * results are left in Sys, Sys2 and the unit records.
 */
#include "battle/game_setup.h"

#include <cassert>

#include "battle/nando.h"
#include "battle/one_work.h"
#include "opponents/em_control.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "services/sound.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"

s8 net_reload_flag = 0;
s8 net_boost_flag = 0;

namespace {


// Bit n of the mask stands for stage n. The range test comes first because shifting by a negative
// count or by 32 and more is undefined; such a stage is in no set.
bool stage_in(u32 mask) {
    const s32 s = Sys->stage_no;
    return s >= 0 && s < 32 && (mask >> s & 1);
}

bool taking_part(s32 slot) { return (Sys->entry_mask >> slot & 1) != 0; }

// Some taking-part slot plays with this face.
bool face_in_play(s8 face) {
    for (s32 slot = 0; slot < 4; slot++)
        if (taking_part(slot) && Sys->face_no[slot] == face) return true;
    return false;
}

// One unit model to load: an entry equal in type, variant and side is not
// listed twice; entries beyond six are dropped.
void list_model(s8 type, s8 variant, s8 side) {
    for (s32 i = 0; i < 6; i++) {
        if (Sys->load_type[i] == type && Sys->load_var[i] == variant && Sys->load_side[i] == side) return;
        // Entries fill from the front, so the first -1 ends the list and no equal entry can follow
        // it. This depends on the caller having reset the list to -1.
        if (Sys->load_type[i] == -1) {
            Sys->load_type[i] = type;
            Sys->load_var[i] = variant;
            Sys->load_side[i] = side;
            return;
        }
    }
}

}  // namespace

// Stages in number order; the second value is 1 for stages 9 to 17 in this row and in all the
// others.
const StageNoPair stage_no_row0[] = {
    {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 1}, {10, 1}, {11, 1},
    {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0},
};
// A course row is read by round, so course 1 starts with stages 0, 12 and 2.
const StageNoPair stage_no_row1[] = {
    {0, 0}, {12, 1}, {2, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {14, 1}, {15, 1}, {9, 1}, {16, 1},
    {11, 1},
};
const StageNoPair stage_no_row2[] = {
    {3, 0}, {1, 0}, {15, 1}, {9, 1}, {13, 1}, {2, 0}, {4, 0}, {5, 0}, {7, 0}, {8, 0}, {14, 1}, {16, 1},
    {11, 1},
};
const StageNoPair stage_no_row3[] = {
    {7, 0}, {8, 0}, {6, 0}, {12, 1}, {14, 1}, {4, 0}, {5, 0}, {13, 1}, {15, 1}, {9, 1}, {16, 1}, {10, 1},
    {11, 1},
};
const StageNoPair stage_no_row4[] = {
    {15, 1}, {9, 1}, {12, 1}, {0, 0}, {14, 1}, {1, 0}, {6, 0}, {7, 0}, {8, 0}, {13, 1}, {16, 1}, {10, 1},
    {11, 1},
};
// Holds all 23 stages once each. Rows 6 and 7 split the same sequence into its kind 0 and kind 1
// stages, so a change here usually concerns them too.
const StageNoPair stage_no_row5[] = {
    {0, 0}, {17, 1}, {12, 1}, {1, 0}, {2, 0}, {18, 0}, {19, 0}, {3, 0}, {22, 0}, {4, 0}, {5, 0}, {6, 0},
    {20, 0}, {7, 0}, {8, 0}, {13, 1}, {14, 1}, {15, 1}, {9, 1}, {21, 0}, {16, 1}, {10, 1}, {11, 1},
};
const StageNoPair stage_no_row6[] = {
    {0, 0}, {1, 0}, {2, 0}, {18, 0}, {19, 0}, {3, 0}, {22, 0}, {4, 0}, {5, 0}, {6, 0}, {20, 0}, {7, 0},
    {8, 0}, {21, 0},
};
const StageNoPair stage_no_row7[] = {
    {17, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {9, 1}, {16, 1}, {10, 1}, {11, 1},
};

// The counts are written by hand and GameStageNoSet bounds its column with them, so a row that
// changes length needs its count changed as well.
const StageNoRow StageNoTbl[kStageRows] = {
    {stage_no_row0, 23}, {stage_no_row1, 13}, {stage_no_row2, 13}, {stage_no_row3, 13},
    {stage_no_row4, 13}, {stage_no_row5, 23}, {stage_no_row6, 14}, {stage_no_row7, 9},
};
// A course is at least as long as the three battles of a game.
static_assert(sizeof stage_no_row1 / sizeof(StageNoPair) == 13 && sizeof stage_no_row4 / sizeof(StageNoPair) == 13);

// The rows that can occur; the others have nobody and no target unit.
const s8 KxEnemyTbl[25][7] = {
    {0, 0, 0, 0, 2, 0, 0}, {1, 1, 1, 1, 2, 2, 1}, {1, 1, 0, 0, 3, 2, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0},
    {1, 1, 1, 1, 0, 1, 2}, {1, 0, 1, 0, 2, 1, 1}, {1, 1, 0, 0, 2, 1, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0},
    {0, 0, 1, 1, 1, 0, 2}, {0, 0, 1, 1, 1, 0, 1}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0},
    {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0},
    {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0}, {0, 0, 0, 0, 4, 0, 0},
};

// The index is 4 x (2 x side + entry) + choice. On stage 17, side 1, entry 0, choice 1 is index 8
// + 1 = 9, which is type 0x03 with variant 0. Repeated pairs make a choice more likely or fixed.
const s8 KxTypeTbl[kStages][16][2] = {
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 0
     {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}},
    {{0x14, 1}, {0x14, 1}, {0x14, 1}, {0x14, 1}, {0x13, 3}, {0x13, 3}, {0x13, 3}, {0x13, 3},  // stage 1
     {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x05, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}},
    {{0x14, 0}, {0x14, 0}, {0x14, 0}, {0x14, 1}, {0x00, 1}, {0x00, 1}, {0x00, 1}, {0x00, 1},  // stage 2
     {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x05, 1}, {0x05, 1}, {0x05, 1}, {0x05, 1}},
    {{0x14, 1}, {0x14, 1}, {0x14, 1}, {0x14, 1}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0},  // stage 3
     {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x06, 0}, {0x06, 0}, {0x06, 0}, {0x06, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0},  // stage 4
     {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}},
    {{0x14, 0}, {0x14, 0}, {0x14, 0}, {0x14, 0}, {0x13, 4}, {0x13, 4}, {0x13, 4}, {0x13, 4},  // stage 5
     {0x04, 2}, {0x04, 2}, {0x04, 2}, {0x04, 2}, {0x07, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}},
    {{0x13, 2}, {0x13, 2}, {0x13, 2}, {0x13, 2}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 6
     {0x0e, 0}, {0x0e, 0}, {0x0e, 0}, {0x0e, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}},
    {{0x13, 4}, {0x13, 4}, {0x13, 4}, {0x13, 4}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0},  // stage 7
     {0x06, 0}, {0x06, 0}, {0x06, 0}, {0x06, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x13, 2}, {0x13, 2}, {0x13, 2}, {0x13, 2},  // stage 8
     {0x0d, 0}, {0x0d, 0}, {0x0d, 0}, {0x0d, 0}, {0x0f, 0}, {0x0f, 0}, {0x0f, 0}, {0x0f, 0}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x00, 1}, {0x00, 1}, {0x00, 1}, {0x00, 1},  // stage 9
     {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x0b, 0}, {0x0b, 0}, {0x0b, 0}, {0x0b, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 10
     {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x09, 0}},
    {{0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0},  // stage 11
     {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x12, 0}, {0x12, 0}, {0x12, 0}, {0x12, 0}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 12
     {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x04, 0}, {0x05, 1}, {0x05, 1}, {0x05, 1}, {0x05, 1}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0},  // stage 13
     {0x04, 0}, {0x04, 0}, {0x04, 1}, {0x04, 1}, {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x08, 0}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x00, 1}, {0x00, 1}, {0x00, 1}, {0x00, 1},  // stage 14
     {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x04, 1}, {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x08, 0}},
    {{0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0},  // stage 15
     {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x08, 0}, {0x0a, 0}, {0x0a, 0}, {0x0a, 0}, {0x0a, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0},  // stage 16
     {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x12, 0}, {0x12, 0}, {0x12, 0}, {0x12, 0}},
    {{0x02, 0}, {0x02, 0}, {0x02, 0}, {0x02, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0},  // stage 17
     {0x03, 1}, {0x03, 0}, {0x04, 1}, {0x04, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x13, 0}, {0x13, 0}, {0x13, 0}, {0x13, 0},  // stage 18
     {0x07, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}, {0x05, 0}},
    {{0x14, 1}, {0x14, 1}, {0x14, 1}, {0x14, 1}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 19
     {0x0d, 0}, {0x0d, 0}, {0x0d, 0}, {0x0d, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}, {0x0c, 0}},
    {{0x14, 0}, {0x14, 0}, {0x14, 0}, {0x14, 0}, {0x13, 3}, {0x13, 3}, {0x13, 3}, {0x13, 3},  // stage 20
     {0x0e, 0}, {0x0e, 0}, {0x0e, 0}, {0x0e, 0}, {0x10, 0}, {0x10, 0}, {0x0f, 0}, {0x0f, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0},  // stage 21
     {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x09, 0}, {0x0a, 0}, {0x0a, 0}, {0x0b, 0}, {0x0b, 0}},
    {{0x11, 0}, {0x11, 0}, {0x11, 0}, {0x11, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0}, {0x01, 0},  // stage 22
     {0x06, 0}, {0x06, 0}, {0x06, 0}, {0x06, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}, {0x07, 0}},
};
// The index is 4 x target row + choice, the row coming from column 4 of KxEnemyTbl. On stage 12,
// row 2 with choice 1 is index 9, type 0x34 for side 0. The second value is the side that owns the
// target, not a variant.
const s8 StTarTypeTbl[kStages][16][2] = {
    {{0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1},  // stage 0
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x36, 1}, {0x36, 1}, {0x31, 0}, {0x31, 0}, {0x36, 1}, {0x36, 1}, {0x31, 0}, {0x31, 0},  // stage 1
     {0x36, 1}, {0x36, 1}, {0x31, 0}, {0x31, 0}, {0x36, 1}, {0x36, 1}, {0x31, 0}, {0x31, 0}},
    {{0x36, 1}, {0x36, 1}, {0x30, 0}, {0x30, 0}, {0x36, 1}, {0x36, 1}, {0x30, 0}, {0x30, 0},  // stage 2
     {0x36, 1}, {0x36, 1}, {0x30, 0}, {0x30, 0}, {0x36, 1}, {0x36, 1}, {0x30, 0}, {0x30, 0}},
    {{0x37, 1}, {0x37, 1}, {0x27, 1}, {0x27, 1}, {0x27, 1}, {0x27, 1}, {0x27, 1}, {0x27, 1},  // stage 3
     {0x37, 1}, {0x31, 0}, {0x33, 0}, {0x31, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}},
    {{0x07, 1}, {0x07, 1}, {0x07, 1}, {0x07, 1}, {0x07, 1}, {0x07, 1}, {0x07, 1}, {0x07, 1},  // stage 4
     {0x28, 0}, {0x28, 0}, {0x31, 0}, {0x31, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}},
    {{0x3a, 1}, {0x3a, 1}, {0x32, 0}, {0x32, 0}, {0x3a, 1}, {0x3a, 1}, {0x32, 0}, {0x32, 0},  // stage 5
     {0x3a, 1}, {0x3a, 1}, {0x32, 0}, {0x32, 0}, {0x3a, 1}, {0x3a, 1}, {0x32, 0}, {0x32, 0}},
    {{0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1},  // stage 6
     {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}, {0x33, 0}},
    {{0x0e, 1}, {0x0e, 1}, {0x0e, 1}, {0x0e, 1}, {0x0e, 1}, {0x0e, 1}, {0x0e, 1}, {0x0e, 1},  // stage 7
     {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}},
    {{0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1}, {0x10, 1},  // stage 8
     {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}, {0x00, 0}},
    {{0x26, 1}, {0x26, 1}, {0x26, 1}, {0x26, 1}, {0x26, 1}, {0x26, 1}, {0x26, 1}, {0x26, 1},  // stage 9
     {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}, {0x21, 0}},
    {{0x22, 1}, {0x22, 1}, {0x22, 1}, {0x22, 1}, {0x22, 1}, {0x22, 1}, {0x22, 1}, {0x22, 1},  // stage 10
     {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}},
    {{0x38, 1}, {0x38, 1}, {0x30, 0}, {0x30, 0}, {0x38, 1}, {0x38, 1}, {0x30, 0}, {0x30, 0},  // stage 11
     {0x38, 1}, {0x38, 1}, {0x30, 0}, {0x30, 0}, {0x38, 1}, {0x38, 1}, {0x30, 0}, {0x30, 0}},
    {{0x35, 0}, {0x30, 0}, {0x39, 1}, {0x3b, 1}, {0x35, 0}, {0x30, 0}, {0x39, 1}, {0x3b, 1},  // stage 12
     {0x35, 0}, {0x34, 0}, {0x30, 0}, {0x39, 1}, {0x35, 0}, {0x34, 0}, {0x30, 0}, {0x39, 1}},
    {{0x24, 1}, {0x24, 1}, {0x24, 1}, {0x24, 1}, {0x24, 1}, {0x24, 1}, {0x24, 1}, {0x24, 1},  // stage 13
     {0x29, 0}, {0x29, 0}, {0x2a, 0}, {0x2a, 0}, {0x29, 0}, {0x29, 0}, {0x2a, 0}, {0x2a, 0}},
    {{0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0},  // stage 14
     {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}, {0x30, 0}},
    {{0x20, 1}, {0x20, 1}, {0x20, 1}, {0x20, 1}, {0x20, 1}, {0x20, 1}, {0x20, 1}, {0x20, 1},  // stage 15
     {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}},
    {{0x25, 1}, {0x25, 1}, {0x25, 1}, {0x25, 1}, {0x25, 1}, {0x25, 1}, {0x25, 1}, {0x25, 1},  // stage 16
     {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}, {0x28, 0}},
    {{0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1},  // stage 17
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1},  // stage 18
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x0d, 1}, {0x0d, 1}, {0x0d, 1}, {0x0d, 1}, {0x0d, 1}, {0x0d, 1}, {0x0d, 1}, {0x0d, 1},  // stage 19
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1}, {0x23, 1},  // stage 20
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1},  // stage 21
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
    {{0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1},  // stage 22
     {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}, {0x03, 1}},
};

// GameFaceTypeSet picks the row from three conditions and the column at random, so repeats act as
// weights: in row 5, faces 19 and 27 have three chances in eight each and face 20 has two.
const s8 auren_face_tbl[8][8] = {
    {19, 20, 21, 21, 22, 22, 27, 27}, {19, 19, 20, 20, 21, 21, 27, 27}, {19, 19, 20, 20, 21, 21, 22, 22},
    {19, 19, 19, 20, 21, 21, 21, 20}, {19, 19, 20, 20, 22, 22, 27, 27}, {19, 19, 19, 20, 27, 27, 27, 20},
    {19, 19, 19, 20, 22, 22, 22, 20}, {19, 19, 19, 19, 20, 20, 20, 20},
};

// Music by stage, used for the stages with fixed music and for the tutorial and the play demo.
const s32 bgm_num_tbl[kStages] = {3, 4, 5, 6, 3, 3, 5, 7, 7, 5, 3, 8, 3, 3, 3, 3, 8, 3, 3, 3, 3, 3, 3};
// The four pieces GameBgmSet draws from at random for the remaining battles.
const s32 bgm_num_tbl1[4] = {3, 4, 5, 6};

StorePlRec StorePlWork[5];

// A versus battle reads row 5 at the chosen vs_stage; otherwise the course gives the row and the
// round gives the column.
void GameStageNoSet(s8 versus) {
    const s32 row = versus ? 5 : Sys2->cur_group;
    const s32 column = versus ? Sys2->vs_stage : Sys2->cur_round;
    // Courses 1 to 4 and three battles a game never leave the table.
    assert(versus || (row >= 0 && row < kStageRows && column >= 0 && column < StageNoTbl[row].count));
    // With asserts compiled out, or with a bad versus column, this logs and returns, leaving the
    // previous stage and its flags in place.
    if (row < 0 || row >= kStageRows || column < 0 || column >= StageNoTbl[row].count) {
        kx_log("battle", "no stage at column %d of course %d", column, row);
        return;
    }
    const StageNoPair& p = StageNoTbl[row].pairs[column];
    // Has to be stored before the two flags below, because stage_in tests Sys->stage_no.
    Sys->stage_no = p.stage;
    Sys->stage_kind = p.kind;
    // The mask covers stages 9, 10, 11 and 17, and the next one stages 12 to 16. Together they are
    // exactly the stages of kind 1, and no stage sets both flags.
    Sys->class_flag = stage_in(0x20e00) ? 1 : 0;
    Sys->space_stage = stage_in(0x1f000) ? 1 : 0;
}

// Needs the stage from GameStageNoSet, the humans' choices in Sys2 and a fresh round_rnd. The
// steps depend on each other: human records first, then the CPU entries, then the load list built
// from both, and the appearance order last.
void GameKXTypeSet() {
    Sys->side_cpu_units[0] = Sys->side_cpu_units[1] = 0;
    // The places left on a side of two: one human leaves a need of 1.
    for (s32 side = 0; side < 2; side++) Sys2->side_cpu_need[side] = s8(2 - Sys->side_humans[side]);
    for (auto& side : Sys->cpu_slot)
        for (auto& e : side) e[0] = e[1] = -1;

    // Each human has a pair of choices, the ground unit at 2 x slot and the space unit at 2 x slot
    // + 1, and the stage kind selects between them.
    const s32 kind = Sys->stage_kind ? 1 : 0;
    for (s32 slot = 0; slot < 4; slot++) {
        if (!taking_part(slot)) continue;
        PlWork* u = pl_work(slot);
        u->obj.alive = 1;
        u->cfg.cpu_pilot = 0;
        u->cfg.link_cpu = 0;
        u->cfg.team = u8(Sys2->pl_side[slot] & 1);
        u->cfg.unit_type = u8(Sys2->pl_unit[2 * slot + kind]);
        u->cfg.variant = u8(Sys2->pl_variant[2 * slot + kind]);
        u->cfg.sub_kind = Sys2->pl_weapon[2 * slot + kind];
        u->cfg.pilot_rank = Sys2->pl_rank[slot];
        // Versus battles keep their own unit level, apart from the one used against the CPU.
        u->cfg.unit_level = Sys2->versus ? Sys2->pl_level_vs[slot] : Sys2->pl_level[slot];
    }
    stage_nando_ck();
    team_nando_ck();

    const s32 h0 = Sys->side_humans[0], h1 = Sys->side_humans[1];
    // One human on each side gives 1 x 5 + 1 = 6, the row with one CPU unit per side and target
    // row 2.
    const s32 index = h0 * 5 + h1;
    const s8* row = KxEnemyTbl[index >= 0 && index < 25 ? index : 0];
    Sys2->prev_side_humans[0] = Sys->side_humans[0];
    Sys2->prev_side_humans[1] = Sys->side_humans[1];
    Sys->side_cpu_units[0] = row[5];
    Sys->side_cpu_units[1] = row[6];
    // A stage outside the tables is treated as stage 0 to keep the lookups below in bounds.
    const s32 stage = Sys->stage_no >= 0 && Sys->stage_no < kStages ? Sys->stage_no : 0;
    // One choice serves all four groups of this battle, while bits 2 and 3 choose the target on
    // their own. A round_rnd of 6 gives unit choice 2 and target choice 1.
    const s32 choice = Sys->round_rnd & 3;
    for (s32 e = 0; e < 2; e++) {
        for (s32 side = 0; side < 2; side++) {
            if (!row[2 * side + e]) continue;
            const s8* pair = KxTypeTbl[stage][4 * (2 * side + e) + choice];
            Sys->cpu_slot[side][e][0] = pair[0];
            Sys->cpu_slot[side][e][1] = pair[1];
        }
    }
    // Row value 4 means no target. Otherwise the target takes entry 2 of its owner's side, behind
    // the two regular CPU entries, with variant 0.
    if (row[4] != 4) {
        const s8* pair = StTarTypeTbl[stage][(row[4] & 3) * 4 + ((Sys->round_rnd >> 2) & 3)];
        Sys->cpu_slot[pair[1] & 1][2][0] = pair[0];
        Sys->cpu_slot[pair[1] & 1][2][1] = 0;
    }

    // list_model needs this reset, both to find free entries and to avoid matching models of the
    // previous battle.
    for (s32 i = 0; i < 6; i++) {
        Sys->load_type[i] = -1;
        Sys->load_var[i] = 0;
        Sys->load_side[i] = -1;
    }
    // Humans are listed before the CPU units, so if the six entries ran out, a human's model would
    // not be the one dropped. A lone human with four CPU units and a target can fill the list
    // exactly.
    for (s32 slot = 0; slot < 4; slot++) {
        if (!taking_part(slot)) continue;
        const PlWork* u = pl_work(slot);
        list_model(s8(u->cfg.unit_type), s8(u->cfg.variant), s8(u->cfg.team));
    }
    for (s32 side = 0; side < 2; side++)
        for (const auto& e : Sys->cpu_slot[side])
            if (e[0] != -1) list_model(e[0], e[1], s8(side));

    PlAppRndPosSet();
    // The counters and entries of the last battle are cleared before the order of appearance is
    // set up again.
    for (s8& c : Sys->app_count) c = 0;
    for (AppDemoEntry& e : AppDemoWork) e = AppDemoEntry{};
    GameAppOrderSet(false);
    EmKxAppSet();
    // Copies the records as they stand now; a change made to a unit record afterwards does not
    // reach the copies.
    GameStorePlSet();
    // Counts humans on both sides together, so it is 1 for two partners as well as for two
    // opponents.
    Sys->dual_play = Sys->side_humans[0] + Sys->side_humans[1] >= 2 ? 1 : 0;
}

// The units' appearance order: the Brontars of each side first, then the
// mechs, each side counting on its own. With `with_cpu` the appearance entry
// also keeps the unit's CPU pilot.
void GameAppOrderSet(bool with_cpu) {
    // One counter per side, kept across both passes, so the second pass continues the numbering of
    // the first. With types 0x04, 0x21 and 0x02 in records 0, 1 and 2 of one side, record 1 gets
    // place 0, record 0 place 1 and record 2 place 2.
    s32 order[2] = {0, 0};
    for (s32 pass = 0; pass < 2; pass++) {
        for (s32 i = 0; i < kPlayerWorkCount; i++) {
            const PlWork* u = pl_work(i);
            const u8 type = u->cfg.unit_type;
            const bool brontar = type >= 0x20 && type < 0x30;
            // The second pass takes only types below 0x20, so a unit of type 0x30 or above gets no
            // place in either pass, nor does a record that is not alive.
            if (!u->obj.alive || (pass == 0 ? !brontar : type >= 0x20)) continue;
            PlKxAppSet(i, order[u->cfg.team & 1]++);
            if (with_cpu) AppDemoWork[i].cpu = s16(u->cfg.cpu_pilot);
        }
    }
}

// The copies of the unit records the stand-by scene rebuilds the units from.
void GameStorePlSet() {
    // Every record is copied, including those not alive, so that live also overwrites the value of
    // an earlier battle. The fields after unit_level are left as they were.
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* u = pl_work(i);
        StorePlRec& r = StorePlWork[i];
        r.live = s8(u->obj.alive);
        r.cpu_pilot = s8(u->cfg.cpu_pilot);
        r.unit_type = s8(u->cfg.unit_type);
        r.cfg_team = s8(u->cfg.team);
        r.variant = s8(u->cfg.variant);
        r.weapon_set = u->cfg.sub_kind;
        r.unit_level = u->cfg.unit_level;
    }
}

// The campaign returns at once and keeps the faces it already has. Otherwise the players' faces
// must be in face_no before the side faces are chosen, since face_in_play looks there.
void GameFaceTypeSet() {
    if (Sys2->game_kind == kGameKindCampaign) return;
    for (s8& f : Sys->face_no) f = 0;
    Sys->side_face[0] = Sys->side_face[1] = 0;
    if (Sys2->game_kind == kGameKindFree) {
        for (s32 p = 0; p < 2; p++) {
            s8& face = Sys2->pl_face[p];
            const s8 side = Sys2->pl_side[p];
            // Side 0 may use faces below 9 and side 1 faces from 7 up, so 7 and 8 suit both. A
            // face of the wrong side, or a player without a pad, is reset to 0 in Sys2 itself,
            // before the copy below.
            if ((side == 0 && face >= 9) || (side == 1 && face < 7) || Sys2->slot_pad[p] == -1) face = 0;
        }
    }
    for (s32 slot = 0; slot < 4; slot++)
        if (taking_part(slot)) Sys->face_no[slot] = Sys2->pl_face[slot];
    // In watch mode both side faces stay 0 and the operator voices are not touched.
    if (Sys2->watch_mode) return;

    // Builds the row from three bits: 1 for stages 0, 5 to 17, 20 and 21, 2 for stages 0, 3, 7 and
    // 15, and 4 when face 5 is in play. Stage 7 with face 5 gives 1 + 2 + 4 = 7, the row that
    // holds only faces 19 and 20.
    const s32 c = (stage_in(0x33ffe1) ? 1 : 0) | (stage_in(0x8089) ? 2 : 0) | (face_in_play(5) ? 4 : 0);
    Sys->side_face[0] = auren_face_tbl[c][Rnd() & 7];
    // Side 1 gets face 18 on stage 3, or on stages 0 to 8 and 11 when face 10 is in play;
    // otherwise it keeps the 0 set above.
    if (Sys->stage_no == 3 || (face_in_play(10) && stage_in(0x9ff))) Sys->side_face[1] = 18;

    const s8 f0 = Sys->side_face[0];
    // Faces 19 to 22 map to voices 0 to 3, and the remaining face of the table, 27, to voice 6.
    // Side 1 uses voice 4 with face 18 and voice 5 without it.
    const s8 a = f0 >= 19 && f0 <= 22 ? s8(f0 - 19) : s8(6);
    const s8 b = Sys->side_face[1] == 18 ? 4 : 5;
    Sys->ope_voice_no = u8(Sys2->player_side == 0 ? a : b);
    // In free battles the alternative is side 0's voice whichever side the player is on; in other
    // games it equals the main voice.
    Sys->ope_voice_alt = Sys2->game_kind == kGameKindFree ? a : s8(Sys->ope_voice_no);
}

// The branches are tried in order, so a stage with fixed music wins over the special piece of face
// 9. Reads face_no, so it belongs after GameFaceTypeSet.
void GameBgmSet() {
    KX_TRACE_CALL("GameBgmSet");
    s32 music;
    if (Sys2->game_kind == kGameKindCampaign) {
        const MisnConvRec* m = current_mission();
        // Without a mission record no request is sent.
        if (!m) return;
        music = m->music;
    } else if (stage_in(0x10980) || Sys->tutorial || Sys->play_demo) {
        // The mask in the condition covers stages 7, 8, 11 and 16, which give music 7, 7, 8 and 8.
        // The tutorial and the play demo come here on any stage, which keeps their music free of
        // chance.
        music = bgm_num_tbl[Sys->stage_no >= 0 && Sys->stage_no < kStages ? Sys->stage_no : 0];
    } else if (face_in_play(9) && !Sys2->bgm_special_done) {
        // Played once while face 9 is in play; the flag then sends later battles to the random
        // choice until it is cleared.
        music = 9;
        Sys2->bgm_special_done = 1;
    } else {
        music = bgm_num_tbl1[Rnd() & 3];
    }
    CpSnd_stream_bgm_req(music);
}
