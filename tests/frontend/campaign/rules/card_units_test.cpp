// A campaign record read back from a card is outside input: a saved unit list
// with a unit of no known type and one with no full vital goes through the
// save image and back; the load disables and unmarks the two, and the next
// hangar exit places the player's next flagged unit instead.
#include <cstring>

#include "battle/one_work.h"
#include "opponents/em_kx_set1st.h"
#include "services/save_image.h"
#include "tests/opponents/pilot/opponents_fixture.h"

namespace {

KxDataRec entry(s8 type, s8 grade, bool player, s16 vital_max = 500) {
    KxDataRec e{};
    e.type = type;
    e.pilot_grade = grade;
    e.vital_max = e.vital = vital_max;
    e.pilot_sel = player ? 1 : 0;
    e.partner_sel = player ? 0 : 1;
    return e;
}

class CardUnits : public OpponentsTest {};

TEST_F(CardUnits, UnusableUnitsReadFromTheSaveImageAreDisabledAndTheSortieSkipsThem) {
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.faction = 0;
    OneWork.mission_no = 10;
    OneWork.unit_list[0] = entry(99, 0, true);          // no such type
    OneWork.unit_list[1] = entry(0x02, 0, true, 0);     // no full vital
    OneWork.unit_list[2] = entry(0x04, 1, true);
    OneWork.unit_list[3] = entry(0x00, 2, false);
    OneWork.unit_list[4].type = 41;
    OneWork.unit_count = 4;
    mc_data_set(1, 2);
    ASSERT_EQ(mc_image_check(reinterpret_cast<const u8*>(McBuff), kMcImageSize), 1);
    std::memset(static_cast<void*>(&OneWork), 0x5a, kOneSavedSize);
    mc_data_set(0, 2);

    EXPECT_EQ(OneWork.unit_count, 4);
    for (int i : {0, 1}) {
        EXPECT_EQ(OneWork.unit_list[i].disabled, 1) << i;
        EXPECT_EQ(OneWork.unit_list[i].pilot_sel, 0) << i;
    }
    EXPECT_EQ(OneWork.unit_list[2].disabled, 0);
    EXPECT_EQ(OneWork.unit_list[2].pilot_sel, 1);

    Sys2->game_kind = 2;
    Sys2->local_slot = 0;
    Sys->entry_mask = 1;
    EmKxSet1stInit();
    EXPECT_EQ(pl_work(0)->cfg.unit_type, 0x04);
    EXPECT_EQ(pl_work(0)->cfg.cpu_pilot, 0);
    EXPECT_EQ(pl_work(1)->cfg.unit_type, 0x00);
    EXPECT_EQ(pl_work(1)->cfg.cpu_pilot, 1);
    for (s32 i = 0; i < 6; i++) EXPECT_NE(Sys->load_type[i], 99) << i;
}

}  // namespace
