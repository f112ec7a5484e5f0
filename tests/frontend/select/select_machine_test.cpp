// The per-pad machines and the panel elements on their own: the screens run in
// their move phase with pads held by the test, frame by frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/system_work.h"
#include "frontend/face.h"
#include "frontend/select.h"
#include "frontend/select_panel.h"
#include "frontend/select_work.h"
#include "services/pad.h"
#include "tests/common/startup_fixture.h"
#include "tests/frontend/select/select_pad.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

constexpr u16 kCross = SW_CROSS, kRight = SW_RIGHT, kDown = SW_DOWN, kSquare = SW_SQUARE;

class SelectMachine : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        select_pad::fresh();
    }
    static SelectWorkRec* w() { return SelectWork(); }
    static void unit_screen(int side) { select_pad::unit_screen(side); }
    static void hold(u16 buttons, s32 (*screen)() = MobileSelect) { select_pad::hold(buttons, screen); }
    static void press(u16 button, s32 (*screen)() = MobileSelect) { select_pad::press(button, screen); }
    static void frames(int n, s32 (*screen)() = MobileSelect) { select_pad::frames(n, screen); }
};

// A type with weapon sets: 32 frames, the weapon list, then the decision.
TEST_F(SelectMachine, TypeZeroWeaponSetTwoIsStoredAsTwoAndThree) {
    unit_screen(0);   // the cursors start on entry 6: type 0, weapon sets 0 to 2
    for (int k = 0; k < 2; k++) {
        press(kCross);
        EXPECT_EQ(w()->step[0][1], 1) << "unit " << k;
        frames(32);
        ASSERT_EQ(w()->step[0][1], 2) << "unit " << k;
        press(kDown);
        press(kDown);
        press(kCross);
        EXPECT_EQ(Sys2->pl_weapon[k], 2 + k) << "unit " << k;
        EXPECT_EQ(Sys2->pl_unit[k], 0);
        frames(64);
    }
    EXPECT_EQ(w()->decision[0], 15);
    EXPECT_EQ(w()->step[0][0], 3);
}

TEST_F(SelectMachine, TypeFourWeaponSetThreeBecomesSetZeroVariantOne) {
    unit_screen(1);   // entry 8: type 4, weapon sets 0 to 3
    press(kCross);
    frames(32);
    for (int i = 0; i < 3; i++) press(kDown);
    press(kCross);
    EXPECT_EQ(Sys2->pl_unit[0], 4);
    EXPECT_EQ(Sys2->pl_weapon[0], 0);
    EXPECT_EQ(Sys2->pl_variant[0], 1);
}

TEST_F(SelectMachine, ATypeWithoutWeaponSetsWaitsSixtyFourFramesWithBothBits) {
    unit_screen(1);
    press(kRight);    // entry 9: type 5, weapon sets 0 and 1
    press(kRight);    // entry 10: type 6, none
    ASSERT_EQ(w()->unit_cursor[0][0], 10);
    hold(kCross);
    EXPECT_EQ(w()->decision[0], 3);
    EXPECT_EQ(w()->step[0][1], 3);
    EXPECT_EQ(w()->timer[0], 64);
    EXPECT_EQ(Sys2->pl_unit[0], 6);
    EXPECT_EQ(Sys2->pl_weapon[0], 0);
    EXPECT_EQ(Sys2->pl_variant[0], 0);
    // Unit 1's list is set up 32 frames into the wait; its cursor: entry 10 is
    // not in unit 1's list, so the side's start entry.
    frames(31);
    EXPECT_EQ(w()->unit_index[0], 0);
    frames(1);
    EXPECT_EQ(w()->unit_index[0], 1);
    EXPECT_EQ(w()->unit_cursor[0][1], 8);
    frames(31);
    EXPECT_EQ(w()->step[0][0], 1);
    frames(1);
    EXPECT_EQ(w()->step[0][0], 2);
    EXPECT_EQ(w()->step[0][1], 0);
}

TEST_F(SelectMachine, UnitOneStartsOnThirteenAfterTwelve) {
    unit_screen(1);
    for (int i = 0; i < 4; i++) press(kRight);   // 8 -> 9 -> 10 -> 11 -> 12
    ASSERT_EQ(w()->unit_cursor[0][0], 12);
    press(kCross);
    frames(32);
    EXPECT_EQ(w()->unit_cursor[0][1], 13);
}

TEST_F(SelectMachine, AContinuingPadExitsAtOnceAndTheScreenEnds) {
    Sys2->pl_unit[0] = 3;
    unit_screen(0);
    frames(1);
    EXPECT_EQ(w()->step[0][0], 3);
    EXPECT_EQ(w()->done_mask, 1);
    EXPECT_EQ(Sys->step4, 2);
}

// The team select of the campaign decides with cross only.
TEST_F(SelectMachine, CampaignTeamSelectTakesOnlyCross) {
    struct Case {
        s8 kind;
        u16 button;
        bool decides;
    };
    const Case cases[] = {{2, kSquare, false}, {2, SW_START, false}, {2, SW_CIRCLE, false},
                          {2, kCross, true},   {0, kSquare, true},   {0, SW_START, true}};
    for (const Case& c : cases) {
        std::memset(w(), 0, sizeof(SelectWorkRec));
        Sys2->pl_side[0] = -1;
        Sys2->game_kind = c.kind;
        Sys2->progress = 97;
        Sys->step4 = 1;
        Sys->step5 = 1;
        Sys->side_humans[0] = Sys->side_humans[1] = 0;
        hold(0, TeamSelect);   // the pad's machine starts
        press(c.button, TeamSelect);
        EXPECT_EQ(w()->decision[0] != 0, c.decides) << "kind " << int(c.kind) << " button " << c.button;
    }
}

// ---- panel elements ----

ObjWork* element(int type) {
    for (ObjWork* o = WorkMoveHead[6]; o; o = o->next)
        if (o->alive && o->kind == 22 && o->number == 1 && o->type == type) return o;
    return nullptr;
}

TEST_F(SelectMachine, AModelWhoseLoadHasNotArrivedIsNeitherMovedNorDrawn) {
    unit_screen(0);
    w()->model_mask = kSelectModelLoading;   // model 0's load in flight: no second load starts
    w()->shown_type[0][0] = 0;
    Pset01Set(3);
    ObjWork* m = element(10);
    ASSERT_NE(m, nullptr);
    frames(3);
    const Pset01Area before = *family_of<Pset01Area>(m);
    EXPECT_EQ(m->step, 1);
    EXPECT_EQ(before.shown_type, 0);
    EXPECT_EQ(before.move_timer, 40);
    frames(5);
    EXPECT_EQ(family_of<Pset01Area>(m)->move_timer, 40);
    EXPECT_EQ(family_of<Pset01Area>(m)->pos[0], before.pos[0]);
    w()->model_mask = 1;   // model 0 arrives
    frames(1);
    EXPECT_EQ(family_of<Pset01Area>(m)->move_timer, 39);
}

TEST_F(SelectMachine, NamePlateRestsRightAlignedOnSideZero) {
    struct Case {
        int side, length, x;
    };
    for (const Case& c : {Case{0, 3, 383}, Case{0, 8, 273}, Case{1, 3, 193}}) {
        WorkInitAll();
        Sys2->pl_side[0] = s8(c.side);
        Sys2->pl_name_len[0] = s8(c.length);
        Sys2->progress = 100;   // a joining pad's unit select: the plate starts at rest
        Pset01Set(4);
        ObjWork* plate = element(7);
        ASSERT_NE(plate, nullptr);
        pset01_move(plate);
        EXPECT_EQ(family_of<Pset01Area>(plate)->f[1], f32(c.x)) << "side " << c.side << " length " << c.length;
    }
}

// The second pad's name row starts 24 texels down, as the name texture is written.
TEST(SelectPanel, NameCellsFollowTheNameTextureRows) {
    s16 u0, v0, u1, v1;
    pset01_name_cell(1, 2, &u0, &v0, &u1, &v1);
    EXPECT_EQ(u0, 41);
    EXPECT_EQ(v0, 25);
    EXPECT_EQ(u1, 61);
    EXPECT_EQ(v1, 47);
}

// ---- faces ----

std::string zen(const char* ascii) {
    std::string s;
    for (const char* c = ascii; *c; c++) {
        s += '\x82';
        s += char(0x60 + (*c - 'A'));
    }
    return s;
}

TEST_F(SelectMachine, FacesOfReservedNames) {
    Sys2->game_kind = 1;
    struct Case {
        const char* name;
        int face;
    };
    for (const Case& c : {Case{"VUX", 4}, Case{"VUXA", 0}}) {
        const std::string n = zen(c.name);
        std::memset(Sys2->pl_name[0], 0, 16);
        std::memcpy(Sys2->pl_name[0], n.data(), n.size());
        Sys2->pl_name_len[0] = s8(std::strlen(c.name));
        FreePiFaceTypeSet();
        EXPECT_EQ(Sys2->pl_face[0], c.face) << c.name;
    }
    // A second KELPA on side 0 in the arcade: no face, one of the side's substitutes.
    Sys2->game_kind = 0;
    Sys->entry_mask = 3;
    Sys2->pl_side[0] = Sys2->pl_side[1] = 0;
    char first[32] = {}, second[32] = {};
    std::memcpy(first, zen("KELPA").data(), 10);
    std::memcpy(second, first, 10);
    EXPECT_EQ(PiFaceTypeSet(0, first), 5);
    EXPECT_EQ(PiFaceTypeSet(1, second), 0);
    EXPECT_EQ(Sys2->pl_face[1], 0);
    bool substitute = false;
    for (int i = 0; i < 3; i++) substitute |= std::strcmp(second, kaburi00j_name_tbl[i]) == 0;
    EXPECT_TRUE(substitute);
}

}  // namespace
