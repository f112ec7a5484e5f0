// The round set-up: stage of the course, unit records of humans and CPU
// units, the model list, faces, the operator voice set and the music.
#include "rules_fixture.h"

#include "battle/game_setup.h"
#include "engine/random.h"
#include "services/sound.h"
#include "unit/pl_appear.h"

namespace {

// The music file last asked for on the music stream.
s32 last_music() {
    for (u32 i = qs_w.stream_w; i-- > 0;)
        if (qs_w.ops[i % 32].op == 0 && qs_w.ops[i % 32].channel == 2) return qs_w.ops[i % 32].file;
    return -1;
}

class RoundSetUp : public FlowRules {
protected:
    // Players 0 and 1 with their sides (-1 not playing) and ground units.
    void players(s8 side0, s8 side1, s8 unit0 = 0, s8 unit1 = 2, s8 var0 = 0, s8 var1 = 0) {
        const s8 sides[2] = {side0, side1}, units[2] = {unit0, unit1}, vars[2] = {var0, var1};
        Sys->entry_mask = 0;
        Sys->side_humans[0] = Sys->side_humans[1] = 0;
        for (int p = 0; p < 2; p++) {
            Sys2->pl_side[p] = sides[p];
            if (sides[p] < 0) continue;
            Sys->entry_mask = u8(Sys->entry_mask | (1 << p));
            Sys->side_humans[sides[p]]++;
            Sys2->pl_unit[2 * p] = units[p];
            Sys2->pl_variant[2 * p] = vars[p];
            Sys2->pl_weapon[2 * p] = 0;
        }
        Sys2->versus = Sys->side_humans[0] && Sys->side_humans[1];
    }
    void round(s8 stage, s8 rnd) {
        Sys->stage_no = stage;
        Sys->stage_kind = 0;
        Sys->round_rnd = rnd;
        Sys2->cur_round = 0;
        GameKXTypeSet();
    }
    std::vector<int> slot(int side, int e) { return {Sys->cpu_slot[side][e][0], Sys->cpu_slot[side][e][1]}; }
    int models() {
        int n = 0;
        for (s8 t : Sys->load_type) n += t != -1;
        return n;
    }
};

TEST_F(RoundSetUp, OneHumanOnSideZeroGetsFourCpuEntriesAndTargetRowZero) {
    players(0, -1);
    round(7, 0x06);   // choice 2, target choice 1
    EXPECT_EQ(slot(0, 0), (std::vector<int>{0x13, 4}));
    EXPECT_EQ(slot(0, 1), (std::vector<int>{0x00, 0}));
    EXPECT_EQ(slot(1, 0), (std::vector<int>{0x06, 0}));
    EXPECT_EQ(slot(1, 1), (std::vector<int>{0x0c, 0}));
    EXPECT_EQ(slot(1, 2), (std::vector<int>{0x0e, 0}));   // target row 0 of stage 7, on side 1
    EXPECT_EQ(slot(0, 2), (std::vector<int>{-1, -1}));
    EXPECT_EQ(Sys->side_cpu_units[0], 1);
    EXPECT_EQ(Sys->side_cpu_units[1], 2);
    EXPECT_EQ(Sys2->side_cpu_need[0], 1);
    EXPECT_EQ(Sys->dual_play, 0);
    const PlWork* h = pl_work(0);
    EXPECT_EQ(h->obj.alive, 1);
    EXPECT_EQ(h->cfg.cpu_pilot, 0);
    EXPECT_EQ(StorePlWork[0].live, 1);
    EXPECT_EQ(AppDemoWork[0].present, 1);
}

TEST_F(RoundSetUp, HumansOnBothSidesAndOnOneSide) {
    players(0, 1);
    round(0, 0);
    EXPECT_EQ(slot(0, 0)[0], 0x02);
    EXPECT_EQ(slot(0, 1)[0], -1);
    EXPECT_EQ(slot(1, 0)[0], 0x04);
    EXPECT_EQ(slot(1, 1)[0], -1);
    EXPECT_EQ(slot(1, 2)[0], 0x03);   // target row 2 of stage 0
    EXPECT_EQ(Sys->dual_play, 1);
    EXPECT_EQ(Sys2->prev_side_humans[1], 1);

    players(0, 0);
    round(8, 0x0c);   // target row 1, choice 3
    EXPECT_EQ(slot(0, 0)[0], -1);
    EXPECT_EQ(slot(1, 0)[0], 0x0d);
    EXPECT_EQ(slot(1, 1)[0], 0x0f);
    EXPECT_EQ(slot(1, 2)[0], 0x10);
    EXPECT_EQ(Sys->side_cpu_units[1], 2);
}

TEST_F(RoundSetUp, EqualChoicesShareAModelEntryOnOneSideOnly) {
    players(0, 0, 0x02, 0x02);
    round(8, 0);   // side 1's CPU entries are 0x0d and 0x0f, target 0x10 on side 1
    EXPECT_EQ(models(), 4);
    EXPECT_EQ(Sys->load_type[0], 0x02);
    EXPECT_EQ(Sys->load_side[0], 0);
    players(0, 1, 0x02, 0x02);
    round(8, 0);   // 0x02 on both sides, side 0's 0x02 CPU shares the human's entry
    EXPECT_EQ(Sys->load_type[1], 0x02);
    EXPECT_EQ(Sys->load_side[1], 1);
    // A different variant is another model.
    players(0, 0, 0x02, 0x02, 0, 1);
    round(8, 0);
    EXPECT_EQ(Sys->load_var[1], 1);
}

TEST_F(RoundSetUp, TheCourseGivesStageAndKindAndTheStageFlags) {
    const struct {
        s8 group, column, versus, stage, kind, class_flag, space;
    } cases[] = {{3, 0, 0, 7, 0, 0, 0}, {3, 1, 0, 8, 0, 0, 0}, {3, 2, 0, 6, 0, 0, 0}, {3, 3, 0, 12, 1, 0, 1},
                 {1, 12, 0, 11, 1, 1, 0}, {0, 18, 1, 9, 1, 1, 0}};
    for (auto c : cases) {
        Sys2->cur_group = c.group;
        Sys2->cur_round = c.column;
        Sys2->vs_stage = c.column;
        GameStageNoSet(c.versus);
        EXPECT_EQ(Sys->stage_no, c.stage);
        EXPECT_EQ(Sys->stage_kind, c.kind);
        EXPECT_EQ(Sys->class_flag, c.class_flag);
        EXPECT_EQ(Sys->space_stage, c.space);
    }
    // The versus column past the row keeps the stage.
    Sys2->vs_stage = 23;
    GameStageNoSet(1);
    EXPECT_EQ(Sys->stage_no, 9);
}

TEST_F(RoundSetUp, FacesOperatorVoiceAndTheSpecialMusicOncePerGame) {
    players(0, -1);
    Sys2->pl_face[0] = 9;
    Sys->stage_no = 3;
    GameFaceTypeSet();
    EXPECT_EQ(Sys->face_no[0], 9);
    EXPECT_GE(Sys->side_face[0], 19);
    EXPECT_EQ(Sys->side_face[1], 18);   // stage 3 always
    const s8 f = Sys->side_face[0];
    EXPECT_EQ(Sys->ope_voice_no, f <= 22 ? f - 19 : 6);
    Sys2->player_side = 1;
    GameFaceTypeSet();
    EXPECT_EQ(Sys->ope_voice_no, 4);

    qs_w.stream_w = qs_w.stream_r = 0;
    // A random state whose next draw picks music 3 from the random row (its
    // file differs from music 9's).
    u8 hi = 1, lo = 0;
    for (;; hi++) {
        Krnd0 = hi;
        Krnd1 = lo;
        if ((Rnd() & 3) == 0) break;
    }
    int nines = 0;
    for (int battle = 0; battle < 3; battle++) {
        Sys->stage_no = 0;
        Krnd0 = hi;
        Krnd1 = lo;
        GameBgmSet();
        nines += last_music() == stream_req_tbl[9];
    }
    EXPECT_EQ(nines, 1);
    Sys->stage_no = 7;   // the stage's own music, whatever the faces
    Sys2->bgm_special_done = 0;
    GameBgmSet();
    EXPECT_EQ(last_music(), stream_req_tbl[7]);
}

}  // namespace
