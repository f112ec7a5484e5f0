// PlSlowDistance: the slow-down distances of every ground mech type.
#include "unit/pl_check.h"

const f32 PlSlowDistance[kMechTypes][2] = {
    {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f},
    {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f},
    {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f}, {20.0f, 80.0f},
};
