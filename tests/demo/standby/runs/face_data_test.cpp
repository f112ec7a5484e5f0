// The stand-by faces' voice data walked through, and the choices the face
// record makes at its set-up (team, scene, block, row).
#include <gtest/gtest.h>

#include <string>

#include "demo/sby_face.h"
#include "engine/system_work.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "engine/dbuff.h"
#include "tests/common/console_reset.h"
#include "tools/lib/sound_disc.h"
#include "world/obj_work.h"

namespace {

// Faces whose team-0 pilots choose a block by the planned unit: eight blocks.
int blocks_of(int face) { return face < 7 ? 8 : 1; }

const VoiceLine* line_of(s32 entry) {
    if (entry < kSbyOpeLine) {
        const s32 t = entry >> 8, l = entry & 0xff;
        if (t < 0 || t >= 21 || l >= kKaiwaStrLines) return nullptr;
        return &kaiwa_str_tbl[t][l];
    }
    const s32 t = (entry - kSbyOpeLine) >> 8, l = entry & 0xff;
    if (t < 0 || t >= 7 || l >= kOpeStrLines) return nullptr;
    return &ope_str_tbl[t][l];
}

// Every face, scene, block and row: the hide words are 0 or 1, the first
// delay at least 1, every line names a line of its table whose stream is on
// the test disc, and the row ends by a gap of 0xff or after its fifth line
// without reading past its 12 words.
TEST(SbyFaceData, EveryVoiceRowIsWellFormed) {
    int rows = 0, lines = 0, lip = 0;
    for (int f = 0; f < kSbyPilotFaces; f++)
        for (int s = 0; s < kSbyVoiceScenes; s++) {
            const s32* a = SbyPilotVoiceTbl[f * kSbyVoiceScenes + s];
            ASSERT_NE(a, nullptr) << f << " " << s;
            ASSERT_EQ(SbyPilotVoiceWords[f * kSbyVoiceScenes + s], blocks_of(f) * kSbyVoiceBlockWords) << f << " " << s;
            for (int b = 0; b < blocks_of(f); b++)
                for (int r = 0; r < 4; r++) {
                    SCOPED_TRACE("face " + std::to_string(f) + " scene " + std::to_string(s) + " block " +
                                 std::to_string(b) + " row " + std::to_string(r));
                    const s32* w = a + b * kSbyVoiceBlockWords + r * kSbyVoiceRowWords;
                    rows++;
                    EXPECT_TRUE(w[0] == 0 || w[0] == 1);
                    EXPECT_TRUE(w[1] == 0 || w[1] == 1);
                    EXPECT_GE(w[2], 1);
                    EXPECT_LE(w[2], 0xff);
                    int i = 3;
                    for (;;) {
                        const VoiceLine* l = line_of(w[i]);
                        ASSERT_NE(l, nullptr) << "word " << i << " 0x" << std::hex << w[i];
                        EXPECT_NE(sound_disc_stream(l->file), nullptr) << "word " << i;
                        lines++;
                        lip += l->lip != nullptr;
                        if (i == 11) break;
                        const s32 gap = w[i + 1];
                        EXPECT_GE(gap, 0);
                        EXPECT_LE(gap, 0xff);
                        if (gap == kSbyGapEnd) break;
                        i += 2;
                    }
                }
        }
    EXPECT_EQ(rows, 4 * (7 * 8 + 12 * 1) * kSbyVoiceScenes);
    EXPECT_GT(lip, 0);
    EXPECT_LT(lip, lines);   // some lines move the mouth at random
}

TEST(SbyFaceData, TheTellingRowAndTheMouthTable) {
    const s32 row0[12] = {1, 0, 0x30, 0x2067, 0x30, 0x202f, 0x40, 0x206e, 0xff, 0, 0, 0};
    for (int i = 0; i < 12; i++) EXPECT_EQ(SbyPilot000_Tbl[i], row0[i]) << i;
    EXPECT_EQ(SbyPilotVoiceTbl[0], SbyPilot000_Tbl);
    const struct {
        int face;
        u16 shape1[8];
        u16 u2;
    } rows[] = {{0, {0, 0, 16, 32, 77, 35, 16, 16}, 0},
                {13, {0, 193, 72, 56, 117, 48, 72, 28}, 72},
                {18, {180, 1, 16, 32, 63, 25, 16, 16}, 196},
                {24, {180, 1, 16, 32, 63, 28, 16, 16}, 196},
                {27, {180, 1, 16, 32, 64, 26, 16, 16}, 196}};
    for (const auto& r : rows) {
        for (int i = 0; i < 8; i++) {
            EXPECT_EQ(kuchi_paku_tbl[r.face][0][i], r.shape1[i]) << r.face << " " << i;
            EXPECT_EQ(kuchi_paku_tbl[r.face][1][i], i == 0 ? r.u2 : r.shape1[i]) << r.face << " " << i;
        }
    }
}

// The set-up's choices: the row by the operator voice number and team, the
// block by the planned unit (team-0 pilots of faces below 7 only), the scene
// by demo and stage, and face 18's lines for a team-1 pilot of face 0.
class SbyFaceInit : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        Sys2->local_slot = 0;
    }
    // The record after its set-up.
    SbyFaceRec& init(s8 face, s8 side, u8 ope_voice, s8 demo, s8 stage, s8 planned) {
        w_ = ObjWork{};
        Sys->demo_face[0] = face;
        Sys2->pl_side[0] = side;
        Sys->ope_voice_no = ope_voice;
        Sys->demo_no = demo;
        Sys->stage_no = stage;
        Sys->load_type[0] = planned;
        w_.type = u8(face);
        efct14_move(&w_);
        return sby_face_rec(&w_);
    }
    ObjWork w_{};
};

TEST_F(SbyFaceInit, RowBlockAndScene) {
    const struct {
        s8 face, side;
        u8 ope;
        s8 demo, stage, planned;
        s8 row, scene;
        s16 first_word;   // read index after the three head words: block x 48 + 3
    } cases[] = {
        {1, 0, 2, 3, 3, 0x11, 2, 12, 144 + 3},   // the arcade run's scene
        {1, 0, 0, 3, 7, 0x13, 0, 13, 192 + 3},
        {3, 0, 1, 3, 15, 0x21, 1, 14, 288 + 3},
        {6, 0, 3, 2, 7, 0x05, 3, 10, 336 + 3},  // any other type: the last block
        {2, 0, 0, 2, 15, 0x00, 0, 11, 0 + 3},
        {7, 0, 0, 4, 3, 0x11, 0, 4, 3},          // face 7 and up: no block
        {2, 1, 5, 1, 3, 0x11, 1, 1, 3},          // team 1: no block, row = voice number - 4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("face " + std::to_string(c.face) + " demo " + std::to_string(c.demo));
        SbyFaceRec& r = init(c.face, c.side, c.ope, c.demo, c.stage, c.planned);
        EXPECT_EQ(w_.phase, PHASE_MAIN);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.scene, c.scene);
        EXPECT_EQ(r.read_index, c.first_word);
        EXPECT_EQ(r.read_count, 3);
        EXPECT_EQ(r.array, SbyPilotVoiceTbl[c.face * kSbyVoiceScenes + c.scene]);
        const s32* row = r.array + (c.first_word - 3) + c.row * kSbyVoiceRowWords;
        EXPECT_EQ(r.hide_pilot, row[0]);
        EXPECT_EQ(r.hide_ope, row[1]);
        EXPECT_EQ(w_.timer[0], row[2]);
        EXPECT_EQ(w_.trans, efct14_trans);
    }
}

TEST_F(SbyFaceInit, ATeamOnePilotOfFaceZeroSpeaksFaceEighteensLines) {
    SbyFaceRec& r = init(0, 1, 4, 0, 0, 0);
    EXPECT_EQ(Sys->demo_face[0], 18);
    EXPECT_EQ(w_.type, 0);   // the record's face stays 0: no face is drawn
    EXPECT_EQ(r.array, SbyPilotVoiceTbl[18 * kSbyVoiceScenes]);
    EXPECT_EQ(r.row, 0);
}

}  // namespace
