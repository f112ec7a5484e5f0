// pl_app_rnd_tbl: the eight entry orders a round can take.
#include "unit/pl_appear.h"

const u8 pl_app_rnd_tbl[8][kAppOrders] = {
    {0, 1, 2, 3, 4}, {1, 2, 3, 4, 0}, {1, 0, 2, 3, 4}, {2, 3, 4, 1, 0},
    {2, 1, 0, 3, 4}, {3, 4, 2, 1, 0}, {3, 2, 1, 0, 4}, {4, 3, 2, 1, 0},
};
