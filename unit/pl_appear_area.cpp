// pl_res_area_tbl: the obstacle areas a restart point is moved out of, by
// stage (x from, x to, z from, z to, or a circle). The first area holding the
// point is used; stage 2's circle only while its obstacle object stands.
#include "unit/pl_appear.h"

namespace {

constexpr PlResArea R(f32 x0, f32 x1, f32 z0, f32 z1) { return {x0, x1, z0, z1, 0.0f, 0.0f, 0.0f}; }
constexpr PlResArea C(f32 cx, f32 cz, f32 r) { return {0.0f, 0.0f, 0.0f, 0.0f, cx, cz, r}; }

const PlResArea area02[] = {C(983, 908, 280)};
const PlResArea area05[] = {R(700, 760, 782, 842), R(911, 971, 630, 690)};
const PlResArea area06[] = {R(1083, 1153, 698, 773), R(755, 835, 842, 922), R(778, 1038, 673, 753), R(793, 1023, 478, 843)};
const PlResArea area07[] = {R(1018, 1308, 1198, 1623)};
const PlResArea area08[] = {R(695, 775, 545, 625), R(845, 1180, 875, 1000), R(1280, 1750, 560, 1010), R(875, 970, 1100, 1195), R(830, 925, 1295, 1390), R(1040, 1120, 1265, 1360), R(150, 610, 910, 1280), R(1055, 1368, 150, 575)};
const PlResArea area09[] = {R(298, 768, 1063, 1203), R(943, 1338, 523, 1248), R(1198, 1308, 1093, 1578)};
const PlResArea area10[] = {C(968, 968, 190)};

}  // namespace

const PlResAreaList pl_res_area_tbl[kAppStages] = {
    {nullptr, 0},
    {nullptr, 0},
    {area02, 1},
    {nullptr, 0},
    {nullptr, 0},
    {area05, 2},
    {area06, 4},
    {area07, 1},
    {area08, 8},
    {area09, 3},
    {area10, 1},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
};
