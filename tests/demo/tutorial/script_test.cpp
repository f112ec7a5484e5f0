// The tutorial's script and streams as data, the interpreter's reading and
// timing on the script itself, and the recorded-input player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/tutorial.h"
#include "battle/tutorial_window.h"
#include "engine/system_work.h"
#include "tests/common/startup_fixture.h"
#include "tools/lib/tuto_record.h"
#include "world/work.h"

namespace {

const u8* const kEnd = TutoData + kTutoDataSize;

// The instruction starting at p: its length, 0 for a byte that is none.
int length_at(const u8* p) {
    if (*p == kTuEndif || *p == kTuStop) return 1;
    return *p < kTutoOpcodes ? inst_size_tbl[*p] : 0;
}

TEST(TutoScript, EveryInstructionIsKnownEveryConditionClosesAndTheScriptEndsOnStop) {
    int conditions = 0, lessons = 0;
    const u8* p = TutoData;
    while (p < kEnd) {
        const int n = length_at(p);
        ASSERT_GT(n, 0) << "byte " << (p - TutoData) << " is no instruction";
        lessons += *p == kTuPause;
        if (*p >= kTuIfSpace && *p <= kTuIfLang) {
            conditions++;
            const u8* e = goto_endif(p + n);
            ASSERT_LT(e, kEnd) << "condition at " << (p - TutoData) << " has no ENDIF";
            EXPECT_EQ(*e, kTuEndif);
            // A skipped block holds only instructions of the size table.
            for (const u8* q = p + n; q < e; q += length_at(q)) ASSERT_GT(length_at(q), 0);
        }
        if (*p == kTuStop) {
            EXPECT_EQ(p + 1, kEnd);
            break;
        }
        p += n;
    }
    EXPECT_EQ(lessons, 13);
    EXPECT_EQ(conditions, 24);
}

TEST(TutoScript, SkippingStopsAtTheMatchingEndifOrAtTheScriptsEnd) {
    // Nested conditions inside a skipped block are skipped whole.
    // IFSPACE IFGROUND REPLAY 0 1 ENDIF ENDIF: from the byte after the first.
    const u8* ifground = nullptr;
    for (const u8* p = TutoData; p + 1 < kEnd; p += length_at(p))
        if (*p == kTuIfGround) {
            ifground = p;
            break;
        }
    ASSERT_NE(ifground, nullptr);
    EXPECT_EQ(goto_endif(ifground + 1), ifground + 1 + 3);   // past REPLAY 0 0 to its ENDIF
    // No ENDIF ahead: the skip ends at the last byte's end, never past it.
    EXPECT_EQ(goto_endif(kEnd - 2), kEnd);
    EXPECT_EQ(goto_endif(kEnd), kEnd);
}

TEST(TutoStreams, TheTableIsTheRecordingOfTheInputScripts) {
    for (int i = 0; i < kTutoStreams; i++) {
        SCOPED_TRACE(i);
        std::string error;
        const std::vector<u16> want = kxtools::tuto_record_stream(kxtools::tuto_stream_script(i), "s", &error);
        ASSERT_FALSE(want.empty()) << error;
        const u16* s = tuto_input_tbl[i];
        size_t k = 0;
        for (; k < want.size(); k++) ASSERT_EQ(s[k], want[k]) << "entry " << k << ": run build/tuto_record";
        // Every entry lasts at least one update; the closing pair ends it.
        for (size_t e = 0; e + 2 < want.size(); e += (want[e] & 64) ? 2 : 1)
            EXPECT_GT((want[e] & 63) + ((want[e] & 64) ? want[e + 1] : 0), 0);
        EXPECT_EQ(want[want.size() - 2], 0x007f);
        EXPECT_EQ(want.back(), 0xffc0);
    }
}

class TutoRun : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WorkInitAll();
        TutoWorkInit();
        Sys2->progress = 106;
        Sys->language = 0;
    }
};

TEST_F(TutoRun, ReplayGivesEachEntryForItsDurationThenSixtyFourIdleSteps) {
    // Stream 11: up for 60 updates.
    TutoReplayRec r{};
    tuto_replay_set(&r, 11);
    for (int i = 0; i < 60; i++) ASSERT_EQ(tuto_replay_sub(&r), 0x2000) << i;
    for (int i = 0; i < 64; i++) {
        ASSERT_NE(r.rp_stream, nullptr) << i;
        ASSERT_EQ(tuto_replay_sub(&r), 0) << i;
    }
    EXPECT_EQ(r.rp_stream, nullptr);
    // A new stream on a running record starts from its first entry.
    tuto_replay_set(&r, 11);
    tuto_replay_sub(&r);
    tuto_replay_set(&r, 9);
    EXPECT_EQ(tuto_replay_sub(&r), 0x1000);
    // The conversion of every button bit.
    EXPECT_EQ(tuto_replay_i_cnv(0xff80), 0x3fe0);
    EXPECT_EQ(tuto_replay_i_cnv(0x007f), 0);
}

TEST_F(TutoRun, TheScriptWaitsItsCountsAndReadsNothingBeforeTheOpening) {
    Sys2->progress = 105;
    TutoCtrlWrap();
    EXPECT_EQ(TutoWork.started, 0);
    Sys2->progress = 106;
    // LINES 2; LIVEOFF; WAIT 30 in the first update.
    TutoCtrlWrap();
    EXPECT_EQ(TutoWork.started, 1);
    EXPECT_EQ(TutoWork.lines, 2);
    EXPECT_EQ(TutoWork.pc, TutoData + 6);
    EXPECT_EQ(TutoWork.last_op, kTuWait);
    // WAIT 30 resumes on the 31st update: VOICE 1 1 85; WAIT 60.
    for (int i = 0; i < 30; i++) TutoCtrlWrap();
    EXPECT_EQ(TutoWork.pc, TutoData + 6);
    TutoCtrlWrap();
    EXPECT_EQ(TutoWork.pc, TutoData + 13);
    EXPECT_EQ(TutoWork.wait_count, 60);
    // KILL holds for its update only.
    TutoWork.kill_mask = 5;
    EXPECT_EQ(TutoKillCk(4), 4);
    TutoCtrlWrap();
    EXPECT_EQ(TutoKillCk(4), 0);
}

TEST_F(TutoRun, TextsAreCodesOfTheSheetEndedAndTheBoxesTakeTheirLines) {
    for (int l = 0; l < kTutoLanguages; l++)
        for (int t = 0; t < kTutoTexts; t++) {
            int lines = 1, n = 0;
            const u16* c = tuto_str_tbl_tbl[l][t];
            for (; *c != 0xffff && n < 64; c++, n++) {
                if (*c == 0x3001) lines++;
                else if (*c != 0x3000) {
                    ASSERT_LT(*c, kTutoGlyphs);
                }
            }
            ASSERT_EQ(*c, 0xffff);
            const bool three = (t == 20 || t == 21) ? l >= 2 : t == 10 || t == 11 ? l == 4
                               : (t == 15 || t == 17 || t == 18) ? (l == 2 || l == 3) : false;
            EXPECT_EQ(lines, three ? 3 : 2) << l << " " << t;
        }
}

}  // namespace
