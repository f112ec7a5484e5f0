// The attack choice: family order, empty cells, the request held while the
// camera swings, the stance of kind 0x21, and what the entries set.
#include "heavy/brontar/ma_attack.h"
#include "tests/heavy/brontar/ai/b2_fixture.h"

namespace {

using b2::Kit;
class Choice : public Kit {};

TEST_F(Choice, FamiliesInOrderAndEmptyCellsPassOn) {
    struct Case {
        u8 type;
        u32 cmd;
        s32 started;
        u8 atk_kind;
        s8 mode_u;
        s8 action_u;
        u16 flags;
    };
    const Case cases[] = {
        {0x20, 0x04 | 0x01, 1, 2, 2, 0, 0x0001},   // sub weapon over the close attack
        {0x20, 0x02 | 0x01, 1, 1, 1, 0, 0x0001},   // main weapon over the close attack
        {0x20, 0x01, 1, 0, 0, 0, 0x0001},
        {0x21, 0x04 | 0x02, 1, 1, 1, 0, 0x0001},   // 0x21's sub cells are empty: the main weapon (standing shot)
        {0x21, 0x04 | 0x01, 1, 0, 0, 0, 0x0003},   // ... or the charge, which takes both halves
        {0x21, 0x04, 0, 2, -2, 0, 0x0000},         // nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " cmd " << c.cmd);
        PlWork* u = kind(c.type);
        u->mode_u = -2;
        u->mode_l = 0;
        u->act = 0;
        u->act_flags = 0;
        u->cmd = c.cmd;
        EXPECT_EQ(Ckma_ToAttack(u), c.started);
        EXPECT_EQ(u->atk_kind, c.atk_kind);
        EXPECT_EQ(u->mode_u, c.mode_u);
        EXPECT_EQ(u->act_u.action, u8(c.action_u));
        EXPECT_EQ(u->act_flags & 3, c.flags & 3);
        // Both halves: no lower state, act kept (-1 in the entry).
        EXPECT_EQ(u->mode_l, (c.flags & 2) ? kMaNone : 0);
        EXPECT_EQ(u->act, 0);
    }
}

TEST_F(Choice, BusyOrAutoPilotOrNoRequestStartsNothing) {
    for (int k = 0; k < 4; k++) {
        PlWork* u = kind(0x20);
        u->mode_u = -2;
        u->cmd = k == 3 ? 0x40 : 0x01;
        u->atk_hold = k == 0 ? 3 : 0;
        u->act_flags = k == 1 ? 1 : 0;
        u->auto_pilot = k == 2 ? 1 : 0;
        EXPECT_EQ(Ckma_ToAttack(u), 0) << k;
        EXPECT_EQ(u->mode_u, -2) << k;
    }
}

TEST_F(Choice, ARequestDuringTheSwingIsReplayedAfterItAndASecondDropped) {
    PlWork* u = kind(0x21);   // main weapon of choice type 1
    u->mode_u = -2;
    u->lock_on_sw = 1;
    u->cmd = 0x02 | 0x10;
    EXPECT_EQ(Ckma_ToAttack(u), 0);
    EXPECT_EQ(u->pending_req, 0x12);
    EXPECT_EQ(u->cmd & 0x3f, 0u);
    u->cmd = 0x02;   // a second request while it still swings
    EXPECT_EQ(Ckma_ToAttack(u), 0);
    EXPECT_EQ(u->pending_req, 0x12);
    EXPECT_EQ(u->mode_u, -2);
    u->lock_on_sw = 0;   // the swing ends
    u->cmd = 0;
    EXPECT_EQ(Ckma_ToAttack(u), 1);
    EXPECT_EQ(u->pending_req, 0);
    EXPECT_EQ(u->atk_kind, 1);
    EXPECT_EQ(u->mode_u, 1);
}

TEST_F(Choice, Kind21InTheStanceStartsNoLeverAttackButTheStanceShot) {
    PlWork* u = kind(0x21);
    u->mode_u = -2;
    u->act_flags = 0x20;
    u->cmd = 0x01;
    EXPECT_EQ(Ckma_ToAttack(u), 0);
    EXPECT_EQ(u->mode_u, -2);
    u->cmd = 0x02;
    EXPECT_EQ(Ckma_ToAttack(u), 1);
    EXPECT_EQ(u->mode_u, 6);
    EXPECT_EQ(u->atk_row, 2);
    // In the air: the air shot of row 1 with act 9.
    u = kind(0x21);
    u->mode_u = -2;
    u->act_flags = 0;
    u->air_state = 1;
    u->cmd = 0x02;
    EXPECT_EQ(Ckma_ToAttack(u), 1);
    EXPECT_EQ(u->act_u.action, 2);
    EXPECT_EQ(u->act, 9);
    EXPECT_EQ(u->mode_l, kMaNone);
}

TEST_F(Choice, AnUpperOnlyAttackRestoresTheDirectionWords) {
    PlWork* u = kind(0x20);
    u->mode_u = -2;
    u->target_dir = 0x1234;
    u->target_octant = 0x4000;
    spin_y(u) = 77;
    u->cmd = 0x01;
    EXPECT_EQ(Ckma_ToAttack(u), 1);
    EXPECT_EQ(u->target_dir, 0x1234);
    EXPECT_EQ(u->target_octant, 0x4000);
    EXPECT_EQ(spin_y(u), 77);
}

}  // namespace
