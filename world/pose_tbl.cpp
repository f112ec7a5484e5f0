// The option-part lists of the mech and Brontar types (node, reference node,
// kind), read by the option-part builders and by the test-disc builder, which
// hangs each option part of a model on its reference node.
#include "world/pose.h"

namespace {

// No count is stored with a list, so the record with node -1 is the only mark of its end, and a
// new list must close with it.
#define OPT_END {-1, 0, 0, 0}

// In each list the nodes run upward from 19 without a gap. The first record here reads as node 19,
// hung on reference node 4, with kind 3.
const OptPartRec opt00[] = {{19, 4, 3, 0}, {20, 2, 1, 0}, {21, 8, 3, 0}, {22, 2, 1, 0}, {23, 11, 1, 0}, OPT_END};
const OptPartRec opt01[] = {{19, 4, 6, 0}, {20, 2, 5, 0}, {21, 8, 6, 0}, {22, 2, 5, 0}, {23, 11, 1, 0}, OPT_END};
const OptPartRec opt02[] = {{19, 4, 3, 0}, {20, 2, 1, 0}, {21, 8, 3, 0}, {22, 11, 1, 0}, OPT_END};
const OptPartRec opt03[] = {{19, 4, 6, 0}, {20, 8, 6, 0}, {21, 11, 1, 0}, {22, 11, 4, 0}, OPT_END};
const OptPartRec opt04[] = {{19, 4, 6, 0},  {20, 14, 1, 0}, {21, 14, 1, 0}, {22, 8, 6, 0}, {23, 17, 1, 0},
                            {24, 17, 1, 0}, {25, 11, 1, 0}, {26, 11, 4, 0}, {27, 8, 8, 0}, OPT_END};
const OptPartRec opt05[] = {{19, 4, 6, 0},  {20, 14, 1, 0}, {21, 8, 6, 0}, {22, 17, 1, 0},
                            {23, 11, 1, 0}, {24, 11, 4, 0}, {25, 8, 8, 0}, OPT_END};
const OptPartRec opt06[] = {{19, 4, 6, 0}, {20, 12, 1, 0}, {21, 8, 6, 0}, {22, 12, 1, 0}, {23, 11, 4, 0}, OPT_END};
const OptPartRec opt07[] = {{19, 4, 3, 0}, {20, 8, 3, 0}, {21, 2, 1, 0}, {22, 11, 4, 0}, OPT_END};
const OptPartRec opt09[] = {{19, 4, 3, 0}, {20, 2, 1, 0}, {21, 8, 3, 0}, {22, 11, 1, 0}, {23, 11, 4, 0}, OPT_END};
const OptPartRec opt0b[] = {{19, 4, 7, 0}, {20, 8, 7, 0}, {21, 11, 4, 0}, OPT_END};
const OptPartRec opt0c[] = {{19, 4, 3, 0}, {20, 5, 1, 0}, {21, 8, 3, 0}, {22, 9, 1, 0}, {23, 11, 4, 0}, OPT_END};
const OptPartRec opt0d[] = {{19, 5, 1, 0}, {20, 9, 1, 0}, {21, 11, 4, 0}, OPT_END};
const OptPartRec opt0e[] = {{19, 5, 1, 0}, {20, 14, 1, 0}, {21, 9, 1, 0}, {22, 17, 1, 0}, {23, 2, 4, 0}, OPT_END};
const OptPartRec opt10[] = {{19, 2, 4, 0}, OPT_END};
const OptPartRec opt11[] = {{19, 4, 6, 0}, {20, 2, 5, 0}, {21, 12, 1, 0},
                            {22, 8, 6, 0}, {23, 2, 5, 0}, {24, 12, 1, 0}, OPT_END};
const OptPartRec opt13[] = {{19, 4, 3, 0}, {20, 14, 11, 0}, {21, 8, 3, 0}, {22, 11, 1, 0}, OPT_END};
const OptPartRec opt14[] = {{19, 4, 3, 0}, {20, 14, 11, 0}, {21, 8, 3, 0}, OPT_END};

const OptPartRec opt20[] = {{19, 1, 1, 0}, {20, 1, 1, 0}, {21, 1, 1, 0}, {22, 1, 1, 0}, {23, 1, 5, 0}, {24, 1, 5, 0},
                            OPT_END};
// A reference node may itself be an option part: node 20 hangs on node 19. The lists place such a
// parent ahead of its child.
const OptPartRec opt21[] = {{19, 1, 12, 0}, {20, 19, 5, 0}, OPT_END};
// Holds the end record alone: the type has a list, but no option parts in it. This differs from
// the null that PlOptList returns for a number outside both tables.
const OptPartRec opt_none[] = {OPT_END};
const OptPartRec opt23[] = {{19, 3, 1, 0}, {20, 4, 1, 0}, {21, 7, 1, 0}, {22, 8, 1, 0}, {23, 1, 1, 0}, OPT_END};
const OptPartRec opt25[] = {{19, 3, 1, 0}, {20, 6, 1, 0}, {21, 1, 1, 0}, {22, 1, 1, 0},
                            {23, 1, 1, 0}, {24, 1, 1, 0}, {25, 1, 1, 0}, OPT_END};
// Chains in pairs: 20 hangs on 19, 22 on 21, and so on up to 30 on 29, while 31 hangs directly on
// node 2.
const OptPartRec opt26[] = {{19, 5, 9, 0},  {20, 19, 9, 0}, {21, 5, 9, 0},  {22, 21, 9, 0}, {23, 5, 9, 0},
                            {24, 23, 9, 0}, {25, 8, 9, 0},  {26, 25, 9, 0}, {27, 8, 9, 0},  {28, 27, 9, 0},
                            {29, 8, 9, 0},  {30, 29, 9, 0}, {31, 2, 1, 0},  OPT_END};
const OptPartRec opt27[] = {{19, 2, 10, 0}, {20, 3, 10, 0}, {21, 4, 10, 0}, {22, 5, 10, 0},
                            {23, 6, 10, 0}, {24, 7, 10, 0}, {25, 8, 10, 0}, {26, 9, 10, 0}, OPT_END};
const OptPartRec opt28[] = {{19, 5, 1, 0}, OPT_END};
const OptPartRec opt29[] = {{19, 1, 5, 0}, {20, 12, 1, 0}, {21, 12, 1, 0}, OPT_END};

#undef OPT_END

}  // namespace

// Indexed by the mech unit type itself, so the order of the entries matters. Types may share a
// list: entries 7 and 8 both use opt07, and entry 0x12 reuses opt0c.
const OptPartRec* const PlopDataTbl[kMechTypes] = {
    opt00, opt01, opt02, opt03, opt04, opt05, opt06, opt07, opt07, opt09, opt09,
    opt0b, opt0c, opt0d, opt0e, opt0e, opt10, opt11, opt0c, opt13, opt14,
};

// Indexed by the unit type less kBrontarFirst. Entries 2, 4 and 10 have no option parts.
const OptPartRec* const MaopDataTbl[kBrontarTypes] = {
    opt20, opt21, opt_none, opt23, opt_none, opt25, opt26, opt27, opt28, opt29, opt_none,
};

const f32 claw_height_tbl[2] = {3.1498f, 2.2094f};

// Numbers the lists from 1, mechs first and Brontars directly after them, which leaves 0 to mean
// no list. A mech of type 0x12 gives 19; a Brontar of type kBrontarFirst gives 1 + kMechTypes.
u32 PlOptDataOf(s32 unit_type) {
    if (unit_is_mech(unit_type)) return u32(1 + unit_type);
    if (unit_is_brontar(unit_type)) return u32(1 + kMechTypes + unit_type - kBrontarFirst);
    return 0;
}

// Undoes the numbering of PlOptDataOf by taking the 1 off again: 19 reads entry 18, which is
// opt0c. Zero and numbers past the last Brontar give null, so a caller must test the result before
// walking it.
const OptPartRec* PlOptList(u32 opt_data) {
    if (opt_data >= 1 && opt_data <= u32(kMechTypes)) return PlopDataTbl[opt_data - 1];
    if (opt_data > u32(kMechTypes) && opt_data <= u32(kMechTypes + kBrontarTypes))
        return MaopDataTbl[opt_data - 1 - kMechTypes];
    return nullptr;
}
