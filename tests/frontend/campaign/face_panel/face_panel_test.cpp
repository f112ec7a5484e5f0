// The campaign's speaker face window and target panel.
//
// The requests the face window takes and refuses, with an empty pool among
// them; the window on a playing line (the mouth, the end of the line, the
// battle decided mid-line); the panel's rows by the mission's conditions and
// its flash; then faction 0's mission 10 run through the battle body as a mission
// won by destroying two enemy targets: its first radio line opens the face
// window, which talks while the line plays and closes when it ends; the two
// enemy units the mission's third list brings in are marked as the targets
// and brought down by the damage code; the panel counts 2, 1, 0, flashing
// green for 90 updates at the first kill, and the second kill wins the
// mission. Frames of the talking face and of the flashing panel, and a
// per-update trace of both, are compared with tests/data/frontend/campaign/face_panel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/cock_work.h"
#include "battle/game_clear.h"
#include "battle/one_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "opponents/em_kx_set1st.h"
#include "services/battle_loaders.h"
#include "services/sound.h"
#include "tests/frontend/campaign/missions/campaign_sortie.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/opponents/pilot/opponents_fixture.h"
#include "unit/pl_damage.h"
#include "unit/pl_work.h"
#include "world/work.h"

namespace {

ObjWork* face_window() {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == kOneFaceKind && w->phase < PHASE_DIE) return w;
    return nullptr;
}

ObjWork* target_panel() {
    for (ObjWork* w = WorkMoveHead[4]; w; w = w->next)
        if (w->kind == OBJ_COCKPIT && w->number == 0 && w->type == 30) return w;
    return nullptr;
}

constexpr s16 kMission = 10;

// ---- the requests -----------------------------------------------------------------------------

class FaceRequests : public OpponentsTest {
protected:
    void SetUp() override {
        OpponentsTest::SetUp();
        Sys2->game_kind = 2;
        const s8 faces[6] = {3, 6, 12, 0, 21, 28};
        std::memcpy(Sys->face_no, faces, 4);
        std::memcpy(Sys->side_face, faces + 4, 2);
        Sys->face_state = 0;
    }
};

TEST_F(FaceRequests, RefusedRequestsLeaveTheRequestByteAlone) {
    struct Case {
        const char* what;
        s32 face;
        s8 state_before;
        bool opens;
    };
    const Case cases[] = {
        {"face 0 is no face", 0, 0, false},
        {"face 28 never talks", 28, 0, false},
        {"a face not among the six", 7, 0, false},
        {"a window already speaks", 6, 8, false},
        {"a face of a slot", 12, 0, true},
        {"a face of a side", 21, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Sys->face_state = c.state_before;
        ObjWork* w = OneFaceSet(c.face, 0, 8, 0, 1);
        EXPECT_EQ(w != nullptr, c.opens) << c.what;
        EXPECT_EQ(Sys->face_state, c.opens ? 8 : c.state_before) << c.what;
        if (!w) continue;
        EXPECT_EQ(w->kind, OBJ_COCKPIT) << c.what;
        EXPECT_EQ(w->number, kOneFaceKind) << c.what;
        EXPECT_EQ(w->timer[0], 0) << c.what;   // the vram slot until the window starts
    }
}

// A request that finds the pool empty takes no request with it: once a
// record is free again, the next line's face opens.
TEST_F(FaceRequests, AnEmptyPoolRefusesOnlyThatRequest) {
    std::vector<ObjWork*> taken;
    while (ObjWork* w = PulWork(0, 4, 0)) {
        w->alive++;
        taken.push_back(w);
    }
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(OneFaceSet(3, 0, 8, 0, 1), nullptr);
    EXPECT_EQ(Sys->face_state, 0);
    PshWork(taken.back());
    ObjWork* w = OneFaceSet(6, 0, 8, 0, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Sys->face_state, 8);
}

// The window on a line that plays on: its mouth follows the line's lip-sync
// data, or without data changes on every 8th frame to another picture; it
// closes when the line goes quiet, or on the update the battle is decided
// while the line still plays.
TEST_F(FaceRequests, WindowTalksWithTheLineAndClosesOnItsEndOrTheResult) {
    struct Case {
        const char* what;
        s8 lip;          // the channel's mouth byte, -1 no lip-sync data
        bool quiet_end;  // the line ends (else the battle is decided)
    };
    for (const Case& c : {Case{"lip-sync, line ends", 2, true}, Case{"no lip-sync, line ends", -1, true},
                          Case{"battle decided mid-line", -1, false}}) {
        SetUp();
        StreamChannel& ch = qs_w.ch[1];
        ch.status = 1;
        ch.mouth = c.lip;
        ObjWork* w = OneFaceSet(3, 0, 8, 0, 1);
        ASSERT_NE(w, nullptr) << c.what;
        cock5_move(w);   // init
        cock5_move(w);   // takes the request
        const OneFaceWork& f = *one_face_work(w);
        s32 changes = 0, off_beat = 0;
        for (s32 i = 0; i < 40; i++) {
            const s16 before = f.mouth;
            cock5_move(w);
            EXPECT_EQ(w->phase, PHASE_MAIN) << c.what;
            EXPECT_EQ(w->trans_req, 2) << c.what;
            EXPECT_EQ(f.talking, 1) << c.what;
            if (c.lip >= 0) {
                EXPECT_EQ(f.mouth, 2) << c.what;
            } else if (f.mouth != before) {
                changes++;
                off_beat += (f.talk_frames & 7) != 0;
            }
            w->trans_req = 0;
        }
        if (c.lip < 0) {
            EXPECT_EQ(changes, 5) << c.what;   // frames 8, 16, ... 40, never to the same picture
            EXPECT_EQ(off_beat, 0) << c.what;
        }
        if (c.quiet_end) ch.status = 0;
        else Sys->result = 1;
        cock5_move(w);
        EXPECT_EQ(w->phase, PHASE_DIE) << c.what;
        EXPECT_EQ(Sys->face_state, 0) << c.what;
        ch.status = 0;
        ch.mouth = 0;
        Sys->result = 0;
    }
}

// ---- the panel's rows --------------------------------------------------------------------------

s32 mask_row(u32 mask) {
    for (s32 i = 0; i < kClearMasks; i++)
        if (OneClearTable[i] == mask) return i;
    return -1;
}

class PanelRows : public OpponentsTest {};

// Which rows a mission's conditions give the panel, and the counts it starts
// from (faction 0: side 1 is the enemy).
TEST_F(PanelRows, RowsFollowTheWinAndLoseConditions) {
    struct Case {
        const char* what;
        u32 mask;
        u8 defeat0, defeat1, escape0, escape1, show;
        bool lives;
        s8 rows;
        s8 left[4];
    };
    const Case cases[] = {
        {"12 enemy targets to destroy", 0x0102, 0, 12, 0, 0, 127, true, 1, {0, 0, 0, 12}},
        {"3 enemy escapes lose", 0x0802, 0, 5, 0, 3, 127, true, 3, {0, 3, 0, 5}},
        {"one unit to protect: its name only", 0x0501, 1, 0, 0, 0, 7, true, 0, {0, 0, 0, 0}},
        {"two own targets: a count row", 0x0501, 2, 0, 0, 0, 127, true, 4, {0, 0, 2, 0}},
        {"own escapes win, one needed: no row", 0x0504, 0, 0, 1, 0, 127, false, 0, {0, 0, 0, 0}},
        {"own escapes win, four needed", 0x0504, 0, 0, 4, 0, 127, true, 8, {4, 0, 0, 0}},
        {"no target condition, nobody to protect", 0x0101, 0, 0, 0, 0, 127, false, 0, {0, 0, 0, 0}},
    };
    const MisnConvRec saved = MisnConvTblR[kMission];
    for (const Case& c : cases) {
        SetUp();
        Sys2->game_kind = 2;
        std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
        OneWork.mission_no = kMission;
        MisnConvRec& m = MisnConvTblR[kMission];
        const s32 row = mask_row(c.mask);
        ASSERT_GE(row, 0) << c.what;
        m.clear_index = u8(row);
        m.defeat_need[0] = c.defeat0, m.defeat_need[1] = c.defeat1;
        m.escape_need[0] = c.escape0, m.escape_need[1] = c.escape1;
        m.target_show = c.show;
        ObjWork* w = cock_spawn(30, 0);
        ASSERT_NE(w, nullptr);
        w->phase = PHASE_MAIN;
        cock_type1e_main(w);
        EXPECT_EQ(w->phase == PHASE_MAIN, c.lives) << c.what;
        if (!c.lives) continue;
        const CockWork* k = cock_work(w);
        EXPECT_EQ(k->row_flags, c.rows) << c.what;
        EXPECT_EQ(std::memcmp(k->left, c.left, 4), 0) << c.what;
        EXPECT_EQ(k->protect_name, s8(c.show)) << c.what;
    }
    MisnConvTblR[kMission] = saved;
}

// Each change of a count flashes its row for 90 updates; an unchanged count
// does not.
TEST_F(PanelRows, ACountThatChangesFlashesNinetyUpdates) {
    const MisnConvRec saved = MisnConvTblR[kMission];
    Sys2->game_kind = 2;
    std::memset(static_cast<void*>(&OneWork), 0, sizeof OneWork);
    OneWork.mission_no = kMission;
    MisnConvTblR[kMission].clear_index = u8(mask_row(0x0802));
    MisnConvTblR[kMission].defeat_need[1] = 12;
    MisnConvTblR[kMission].escape_need[1] = 3;
    ObjWork* w = cock_spawn(30, 0);
    ASSERT_NE(w, nullptr);
    w->phase = PHASE_MAIN;
    const CockWork* k = cock_work(w);
    cock_type1e_main(w);
    for (s32 i = 0; i < 5; i++) cock_type1e_main(w);
    EXPECT_EQ(k->flash[3], 0);
    EXPECT_EQ(k->flash[1], 0);
    OneWork.target_defeated[1] = 1;
    s32 flashing = 0;
    for (s32 i = 0; i < 120; i++) {
        cock_type1e_main(w);
        flashing += k->flash[3] != 0;
        if (i == 0) {
            EXPECT_EQ(k->left[3], 11);
        }
    }
    EXPECT_EQ(flashing, 89);   // set to 90 and counted down in the update of the change
    EXPECT_EQ(k->flash[1], 0);
    OneWork.target_escaped[1] = 2;
    cock_type1e_main(w);
    EXPECT_EQ(k->left[1], 1);
    EXPECT_EQ(k->flash[1], 89);
    MisnConvTblR[kMission] = saved;
}

// ---- mission 10 as a target mission -----------------------------------------------------------

constexpr u8 kTargetsToWin = 2;

// The clear mask row that wins by destroying the enemy targets and loses
// when the player falls.
s32 target_mask_row() {
    for (s32 i = 0; i < kClearMasks; i++)
        if (OneClearTable[i] == 0x0102) return i;
    return -1;
}

// What the map and the hangar leave before the hangar exit: the mission, the
// player's unit and the partner, the mission set-up and the faces' loads.
void sortie() {
    campaign_test::faction0_sortie(kMission, 520);
    Campaign_Face_load(Sys->face_no);
}

struct Seen {
    s32 face_opened = 0, face_closed = 0, talking = 0, open_mouth_at = 0;
    s32 marked = 0, first_kill = 0, second_kill = 0;
    s32 flash_start = -1, flash_ended_at = 0, counts = 0;
    s32 left_after_first = -1, result = 0, won_at = 0;
};
Seen seen;

// Marks the enemy units as the mission's targets as they come in.
void mark_targets() {
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive == 1 && (u->cfg.team & 1) == 1 && u->cfg.cpu_pilot && !u->obj.target_mark) {
            u->obj.target_mark = 1;
            seen.marked++;
        }
    }
}

// One marked enemy unit brought down by a blow of the player's unit.
bool bring_down_a_target() {
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        PlWork* u = pl_work(i);
        if (u->obj.alive != 1 || u->obj.phase != PHASE_MAIN || !u->obj.target_mark || u->obj.vital <= 0) continue;
        u->obj.last_attacker_root = &pl_work(0)->obj;
        DamageAdd(&u->obj, u->obj.vital);
        return true;
    }
    return false;
}

void look(u32 update) {
    if (ObjWork* w = face_window()) {
        if (!seen.face_opened) seen.face_opened = s32(update);
        const OneFaceWork& v = *one_face_work(w);
        seen.talking += v.talking;
        KX_TRACE("  face ph %d st %d face %d ta %d talk %d mouth %d frames %d req %d state %d", w->phase, w->step,
                 v.face, w->timer[0], v.talking, v.mouth, v.talk_frames, w->trans_req, Sys->face_state);
    } else if (seen.face_opened && !seen.face_closed) {
        seen.face_closed = s32(update);
    }
    if (ObjWork* w = target_panel()) {
        const CockWork* c = cock_work(w);
        KX_TRACE("  panel st %d rows %d left %d %d %d %d flash %d %d %d %d defeated %d result %d", w->step, c->row_flags,
                 c->left[0], c->left[1], c->left[2], c->left[3], c->flash[0], c->flash[1], c->flash[2], c->flash[3],
                 OneWork.target_defeated[1], Sys->result);
        if (seen.first_kill && !seen.second_kill) {
            if (c->flash[3] == 89 && seen.flash_start < 0) seen.flash_start = s32(update);
            if (c->flash[3] > 0) seen.counts++;
            else if (!seen.flash_ended_at) seen.flash_ended_at = s32(update);
            seen.left_after_first = c->left[3];
        }
    }
    if (Sys->result && !seen.result) {
        seen.result = Sys->result;
        seen.won_at = s32(update);
    }
}

}  // namespace

TEST(TargetMission, RadioFaceTalksPanelCountsFlashesAndTheTargetsWin) {
    seen = Seen{};
    const s32 row = target_mask_row();
    ASSERT_GE(row, 0);
    const MisnConvRec saved = MisnConvTblR[kMission];
    MisnConvTblR[kMission].clear_index = u8(row);
    MisnConvTblR[kMission].defeat_need[1] = kTargetsToWin;

    HarnessConfig c;
    c.stage = 0;
    c.game_kind = 2;
    c.before_loads = sortie;
    // The first target falls on the first update both are in, the second
    // once the first one's flash is over.
    constexpr u32 kMaxUpdates = 320;
    constexpr s32 kFlashOver = 91;
    for (u32 k = 1; k <= kMaxUpdates; k++) {
        c.calls.push_back({k, HarnessPoint::kHitPass, [k] {
                               if (!seen.first_kill && seen.marked == 2) {
                                   if (bring_down_a_target()) seen.first_kill = s32(k);
                               } else if (seen.first_kill && !seen.second_kill && s32(k) >= seen.first_kill + kFlashOver) {
                                   if (bring_down_a_target()) seen.second_kill = s32(k);
                               }
                           }});
        c.calls.push_back({k, HarnessPoint::kUpdateEnd, [k] {
                               mark_targets();
                               look(k);
                           }});
    }
    BattleHarness h;
    h.start(c);
    // The first radio line opens the window; the frame is taken on the first
    // update its mouth is open.
    bool mouth_frame = false;
    while (h.updates() < 180 && !mouth_frame) {
        h.run_updates(h.updates() + 1);
        ObjWork* w = face_window();
        if (!w) continue;
        const OneFaceWork& v = *one_face_work(w);
        if (v.talking && (v.mouth == 1 || v.mouth == 2) && w->trans_req == 2) {
            seen.open_mouth_at = s32(h.updates());
            kx_golden_compare(h.shown_after_next_frame(), "frontend/campaign/face_panel", "face_window_mouth_open");
            mouth_frame = true;
        }
    }
    EXPECT_TRUE(mouth_frame);
    while (h.updates() < kMaxUpdates && !seen.first_kill) h.run_updates(h.updates() + 1);
    ASSERT_GT(seen.first_kill, 0);
    h.run_updates(u32(seen.first_kill) + 12);
    kx_golden_compare(h.shown_after_next_frame(), "frontend/campaign/face_panel", "target_panel_flashing");
    while (h.updates() < kMaxUpdates && !seen.result) h.run_updates(h.updates() + 1);
    h.run_updates(h.updates() + 2);
    std::vector<std::string> kept;
    for (const std::string& l : h.trace) {
        if (l.rfind("update", 0) == 0 || l.find(" face ph") != std::string::npos || l.find(" panel st") != std::string::npos ||
            l.find("OneFaceSet") != std::string::npos || l.find("face window") != std::string::npos ||
            l.find("kx1st radio") != std::string::npos)
            kept.push_back(l);
    }
    h.stop();
    MisnConvTblR[kMission] = saved;

    // The radio line of update 120 opened the window of face 3; it talked
    // while the line played and closed when the line ended.
    EXPECT_EQ(seen.face_opened, 120);
    EXPECT_GT(seen.talking, 10);
    EXPECT_GT(seen.open_mouth_at, seen.face_opened);
    EXPECT_GT(seen.face_closed, seen.open_mouth_at);
    EXPECT_EQ(Sys->face_state, 0);
    // The two enemy units were the targets; the first kill took the count
    // from 2 to 1 and flashed the row for 90 updates.
    EXPECT_EQ(seen.marked, 2);
    EXPECT_EQ(seen.left_after_first, 1);
    EXPECT_EQ(seen.counts, 89);
    EXPECT_GT(seen.flash_ended_at, seen.flash_start);
    // The second kill won the mission by its targets.
    EXPECT_EQ(seen.second_kill, seen.first_kill + kFlashOver);
    EXPECT_EQ(seen.won_at, seen.second_kill);
    EXPECT_EQ(seen.result, 1);
    EXPECT_EQ(OneWork.clear_outcome, 1);
    EXPECT_EQ(OneWork.clear_cond, 1);
    if (!harness_compare_trace(kept, "target_mission", "frontend/campaign/face_panel")) GTEST_SKIP() << "trace baseline written";
}
