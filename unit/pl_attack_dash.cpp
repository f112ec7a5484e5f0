// PlAtckDashData: per ground mech type the dash of a melee attack on the
// ground and in the air: speed, rise, time in frames. Types without a row of
// their own take type 0x00's (type 0x12, which dashes to no melee).
#include "unit/pl_attack.h"

#define ROW0 {{1.9f, 0.0f, 23.0f}, {2.5f, 2.5f, 15.0f}}
const f32 PlAtckDashData[kMechTypes][2][3] = {
    ROW0,
    {{1.4f, 0.0f, 23.0f}, {2.0f, 2.0f, 15.0f}},
    {{1.6f, 0.0f, 23.0f}, {2.3f, 2.3f, 15.0f}},
    {{1.48f, 0.0f, 23.0f}, {2.5f, 2.5f, 15.0f}},
    {{1.4f, 0.0f, 25.0f}, {2.3f, 2.3f, 15.0f}},
    {{1.4f, 0.0f, 25.0f}, {2.3f, 2.3f, 15.0f}},
    {{1.8f, 0.0f, 31.0f}, {2.5f, 2.5f, 15.0f}},      // 0x06
    {{1.435f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}},    // 0x07
    {{1.435f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}},    // 0x08
    {{1.7f, 0.0f, 30.0f}, {2.48f, 2.48f, 15.0f}},    // 0x09
    {{1.7f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}},      // 0x0a
    {{1.98f, 0.0f, 27.0f}, {2.5f, 3.0f, 15.0f}},     // 0x0b
    {{1.6f, 0.0f, 30.0f}, {2.0f, 2.0f, 15.0f}},      // 0x0c
    {{1.7f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}},      // 0x0d
    {{1.8f, 0.0f, 30.0f}, {2.48f, 2.48f, 15.0f}},    // 0x0e
    {{1.85f, 0.0f, 30.0f}, {2.4f, 2.4f, 15.0f}},     // 0x0f
    {{1.3f, 0.0f, 15.0f}, {2.0f, 2.0f, 15.0f}},      // 0x10
    {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},        // 0x11
    ROW0,                                            // 0x12
    {{1.5f, 0.0f, 38.0f}, {2.2f, 2.2f, 15.0f}},      // 0x13
    {{1.5f, 0.0f, 23.0f}, {2.1f, 2.1f, 15.0f}},      // 0x14
};
#undef ROW0
