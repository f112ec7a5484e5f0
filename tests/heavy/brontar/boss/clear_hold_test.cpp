// The battle end's move step: a unit the camera did not take in keeps still
// (no action frame: its record does not change) until the set piece's step 5.
#include <vector>

#include "engine/system_work.h"
#include "heavy/brontar/ma_states.h"
#include "tests/heavy/brontar/driver/brontar_fixture.h"

namespace {

constexpr u16 kLeverUp = 0x2000;

class ClearHold : public BrontarTest {
protected:
    static std::vector<u8> bytes(const PlWork* u) {
        const u8* p = reinterpret_cast<const u8*>(u);
        return std::vector<u8>(p, p + sizeof(PlWork));
    }
};

TEST_F(ClearHold, AUnitOutOfViewIsFrozenUntilStep5) {
    flat_floor();
    const s8 view = Sys->view_slot;
    Sys->view_slot = -1;   // no camera takes the unit in
    for (u8 step = 0; step <= 5; step++) {
        SCOPED_TRACE(int(step));
        PlWork* u = brontar(0x21);
        u->obj.alive = 1;
        u->obj.phase = PHASE_MAIN;
        u->obj.step = 3;
        u->obj.clear_hold = 1;
        u->mot_l.rate = u->mot_u.rate = 1.0f;
        u->time_rate = 1.0f;
        u->invul_time = 5.0f;
        Sys->clear_step = step;
        u->pad.held = kLeverUp;   // an action frame starts a run
        const std::vector<u8> before = bytes(u);
        mamv_clear(u);
        EXPECT_EQ(u->obj.clear_hold, 1);
        EXPECT_EQ(bytes(u) == before, step < 5);
        EXPECT_EQ(u->act, step < 5 ? 0 : 4);
    }
    // Without the hold it runs its frames at every step.
    PlWork* u = brontar(0x21);
    u->obj.alive = 1;
    u->obj.phase = PHASE_MAIN;
    u->obj.step = 3;
    u->mot_l.rate = u->mot_u.rate = 1.0f;
    u->time_rate = 1.0f;
    u->invul_time = 5.0f;
    Sys->clear_step = 2;
    u->pad.held = kLeverUp;
    mamv_clear(u);
    EXPECT_EQ(u->act, 4);
    Sys->clear_step = 0;
    Sys->view_slot = view;
}

}  // namespace
