// PlWeightType: the entry group of a unit by type and team. Rows 0x00 to 0x14
// are the mechs (the heavy types 0x0c to 0x11 in groups 1 and 3), rows from
// 0x18 the Brontars (type - 8).
#include "unit/pl_appear.h"

const u8 PlWeightType[0x28][2] = {
    {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2},
    {0, 2}, {0, 2}, {0, 2}, {0, 2}, {1, 3}, {1, 3}, {1, 3}, {1, 3},
    {1, 3}, {1, 3}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2},
    {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5},
    {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5}, {4, 5},
};
