// PlAppParm: the entry points of every stage, 10 a stage: five for team 0 (the
// low Z side) and five for team 1. Each record: position (y a height above the
// floor), entry kind, facing (0 toward the stage centre). docs/unit-tables.md
// describes the lists.
#include "unit/pl_appear.h"

namespace {

// Gives each stage a list of ten entry points through PlAppParm. A unit's type and team pick a
// group in PlWeightType, group x 5 + order picks a number from 0 to 9 in PlAppType, and that
// number is the record here, so the record order matters. For example type 0x0c of team 1 at order
// 1 has group 3, cell 16 and record 7, which on stage 3 is (868, 1406) with kind 9.
const PlAppParmRec pl_app_parm_plain[10] = {
    {{968.0f, 0.0f, 530.0f, 1.0f}, 0, {}, 0, {}},
    {{868.0f, 0.0f, 530.0f, 1.0f}, 5, {}, 0, {}},
    {{1068.0f, 0.0f, 530.0f, 1.0f}, 15, {}, 0, {}},
    {{768.0f, 0.0f, 455.0f, 1.0f}, 1, {}, 0, {}},
    {{1168.0f, 0.0f, 455.0f, 1.0f}, 2, {}, 0, {}},
    {{968.0f, 0.0f, 1406.0f, 1.0f}, 0, {}, 0, {}},
    {{1068.0f, 0.0f, 1406.0f, 1.0f}, 5, {}, 0, {}},
    {{868.0f, 0.0f, 1406.0f, 1.0f}, 15, {}, 0, {}},
    {{1168.0f, 0.0f, 1481.0f, 1.0f}, 1, {}, 0, {}},
    {{768.0f, 0.0f, 1481.0f, 1.0f}, 2, {}, 0, {}},
};
// Records 5 to 9 are records 0 to 4 turned half round about (968, 968), as in the plain list:
// (768, 530) becomes (1168, 1406). Moving one point means moving its partner to keep the sides
// even.
const PlAppParmRec pl_app_parm_drop[10] = {
    {{968.0f, 300.0f, 600.0f, 1.0f}, 3, {}, 0, {}},
    {{868.0f, 0.0f, 530.0f, 1.0f}, 6, {}, 0, {}},
    {{1068.0f, 0.0f, 530.0f, 1.0f}, 9, {}, 0, {}},
    {{768.0f, 0.0f, 530.0f, 1.0f}, 0, {}, 0, {}},
    {{1168.0f, 0.0f, 455.0f, 1.0f}, 2, {}, 0, {}},
    {{968.0f, 300.0f, 1336.0f, 1.0f}, 3, {}, 0, {}},
    {{1068.0f, 0.0f, 1406.0f, 1.0f}, 6, {}, 0, {}},
    {{868.0f, 0.0f, 1406.0f, 1.0f}, 9, {}, 0, {}},
    {{1168.0f, 0.0f, 1406.0f, 1.0f}, 0, {}, 0, {}},
    {{768.0f, 0.0f, 1481.0f, 1.0f}, 2, {}, 0, {}},
};
// Not symmetric: records 0 and 1 put team 0 at Z 1230 and 1300, on team 1's side.
const PlAppParmRec pl_app_parm_water[10] = {
    {{1230.0f, 0.0f, 1230.0f, 1.0f}, 0, {}, 0, {}},
    {{1326.0f, 40.0f, 1300.0f, 1.0f}, 4, {}, 0, {}},
    {{868.0f, 0.0f, 530.0f, 1.0f}, 6, {}, 0, {}},
    {{768.0f, 0.0f, 530.0f, 1.0f}, 9, {}, 0, {}},
    {{1068.0f, 300.0f, 600.0f, 1.0f}, 3, {}, 0, {}},
    {{1355.0f, 10.0f, 1355.0f, 1.0f}, 10, {}, 0, {}},
    {{1068.0f, 0.0f, 1406.0f, 1.0f}, 0, {}, 0, {}},
    {{868.0f, 0.0f, 1406.0f, 1.0f}, 5, {}, 0, {}},
    {{968.0f, 300.0f, 1300.0f, 1.0f}, 3, {}, 0, {}},
    {{768.0f, 0.0f, 1481.0f, 1.0f}, 2, {}, 0, {}},
};
const PlAppParmRec pl_app_parm_space[10] = {
    {{968.0f, 0.0f, 668.0f, 1.0f}, 7, {}, 0, {}},
    {{668.0f, 0.0f, 668.0f, 1.0f}, 7, {}, 0, {}},
    {{1268.0f, 0.0f, 668.0f, 1.0f}, 7, {}, 0, {}},
    {{668.0f, 0.0f, 968.0f, 1.0f}, 7, {}, 0, {}},
    {{1268.0f, 0.0f, 968.0f, 1.0f}, 7, {}, 0, {}},
    {{968.0f, 0.0f, 1268.0f, 1.0f}, 7, {}, 0, {}},
    {{1268.0f, 0.0f, 1268.0f, 1.0f}, 7, {}, 0, {}},
    {{668.0f, 0.0f, 1268.0f, 1.0f}, 7, {}, 0, {}},
    {{968.0f, 0.0f, 968.0f, 1.0f}, 7, {}, 0, {}},
    {{1268.0f, 0.0f, 818.0f, 1.0f}, 7, {}, 0, {}},
};

}  // namespace

// Each list needs all ten records, since PlAppType yields numbers up to 9 for any stage.
const PlAppParmRec* const PlAppParm[kAppStages] = {
    pl_app_parm_plain, pl_app_parm_water, pl_app_parm_plain, pl_app_parm_drop,
    pl_app_parm_plain, pl_app_parm_plain, pl_app_parm_drop, pl_app_parm_plain,
    pl_app_parm_plain, pl_app_parm_drop, pl_app_parm_plain, pl_app_parm_drop,
    pl_app_parm_space, pl_app_parm_space, pl_app_parm_space, pl_app_parm_space,
    pl_app_parm_space, pl_app_parm_plain, pl_app_parm_plain, pl_app_parm_drop,
    pl_app_parm_plain, pl_app_parm_plain, pl_app_parm_drop,
};
