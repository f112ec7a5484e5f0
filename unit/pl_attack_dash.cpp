// PlAtckDashData: per ground mech type the dash of a melee attack on the
// ground and in the air: speed, rise, time in frames. Types without a row of
// their own take type 0x00's.
#include "unit/pl_attack.h"

#define ROW0 {{1.9f, 0.0f, 23.0f}, {2.5f, 2.5f, 15.0f}}
const f32 PlAtckDashData[kMechTypes][2][3] = {
    ROW0,
    {{1.4f, 0.0f, 23.0f}, {2.0f, 2.0f, 15.0f}},
    {{1.6f, 0.0f, 23.0f}, {2.3f, 2.3f, 15.0f}},
    {{1.48f, 0.0f, 23.0f}, {2.5f, 2.5f, 15.0f}},
    {{1.4f, 0.0f, 25.0f}, {2.3f, 2.3f, 15.0f}},
    {{1.4f, 0.0f, 25.0f}, {2.3f, 2.3f, 15.0f}},
    ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0, ROW0,
};
#undef ROW0
