// pl_respos_stb: the eight fixed restart points (x, z) of stage 11.
#include "unit/pl_appear.h"

const s16 pl_respos_stb[8][2] = {
    {638, 653}, {968, 653}, {1298, 653}, {1298, 968}, {1298, 1283}, {968, 1283}, {638, 1283}, {638, 968},
};
