// Space units on records as the battle leaves them: the damage kit's units
// and attack rows, set in space with an upright camera in every slot.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/damage/damage_fixture.h"
#include "unit/pl_act.h"
#include "unit/sp_attack.h"
#include "unit/sp_die.h"
#include "unit/sp_move.h"
#include "world/camera_work.h"

namespace spkit {

class Space : public dmgkit::Kit {
protected:
    void SetUp() override {
        Kit::SetUp();
        Sys->space_stage = 1;
        for (int c = 0; c < kCameraWorkCount; c++) {
            std::memset(CameraWork[c].mtx, 0, sizeof CameraWork[c].mtx);
            for (int i = 0; i < 4; i++) CameraWork[c].mtx[i][i] = 1.0f;
        }
    }
    void TearDown() override {
        Sys->space_stage = 0;
        Kit::TearDown();
    }
    // A space mech: the damage kit's unit, in space, upright at the origin.
    PlWork* sp_unit(int slot, u8 type, u8 team, u8 cpu) {
        PlWork* u = unit(slot, type, team, cpu);
        u->in_space = 1;
        u->obj.kind = OBJ_MECH;
        std::memset(u->base_mat, 0, sizeof u->base_mat);
        for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
        u->mot_l.rate = u->mot_u.rate = 1.0f;
        u->env_rate = 1.0f;
        u->slow_rate[0] = u->slow_rate[1] = 0.6f;
        return u;
    }
};

}  // namespace spkit
