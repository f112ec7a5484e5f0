// PlAppType: by stage, the entry point of each entry group and order (group x 5
// + order). Every stage shares one list: groups 0, 1 and 4 take team 0's
// points, groups 2, 3 and 5 team 1's.
#include "unit/pl_appear.h"

namespace {
const u8 pl_app_type_all[kAppGroups * kAppOrders] = {0, 1, 2, 3, 4, 1, 2, 3, 4, 0, 5, 6, 7, 8, 9, 6, 7, 8, 9, 5, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}  // namespace

const u8* const PlAppType[kAppStages] = {
    pl_app_type_all, pl_app_type_all, pl_app_type_all, pl_app_type_all,
    pl_app_type_all, pl_app_type_all, pl_app_type_all, pl_app_type_all,
    pl_app_type_all, pl_app_type_all, pl_app_type_all, pl_app_type_all,
    pl_app_type_all, pl_app_type_all, pl_app_type_all, pl_app_type_all,
    pl_app_type_all, pl_app_type_all, pl_app_type_all, pl_app_type_all,
    pl_app_type_all, pl_app_type_all, pl_app_type_all,
};
