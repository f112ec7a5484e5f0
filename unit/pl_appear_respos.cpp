// pl_res_pos_tbl: the eight restart offsets (x, z), radius 300, an eighth of a
// turn apart.
#include "unit/pl_appear.h"

const s16 pl_res_pos_tbl[8][2] = {
    {300, 0}, {212, 212}, {0, 300}, {-212, 212}, {-300, 0}, {-212, -212}, {0, -300}, {212, -212},
};
