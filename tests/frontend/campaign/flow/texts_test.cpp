// The campaign's texts against the data they describe: every mission's
// window names its stage's kind and the goal its clear condition sets (with
// the count or the time it needs), every map event's pages say what its
// content row does; no line is empty or wider than the windows take.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/game_clear.h"
#include "battle/one_kx.h"
#include "battle/one_work.h"
#include "frontend/ocock.h"

namespace {

// Holds the campaign's window texts against the tables that set the rules, so a count, time or
// grade changed in one place but not in the other fails here. Both tests walk the two factions (f
// 0 takes the R tables, 1 the Z tables), check each line's length, join a window's lines into one
// string and search it for words built from the table's numbers. A phrase therefore has to stand
// on one line, since the join puts a newline between lines.
constexpr size_t kWidest = 44;   // characters a window line takes

bool has(const std::string& line, const char* word) { return line.find(word) != std::string::npos; }

TEST(CampaignTexts, MissionWindowsNameTheStageAndTheGoalOfTheClearCondition) {
    for (s32 f = 0; f < 2; f++) {
        const s32 n = f ? kMissionsZ : kMissionsR;
        const char* const* text = mission_text_tbl(f);
        for (s32 m = 0; m < n; m++) {
            const MisnConvRec& r = (f ? MisnConvTblZ : MisnConvTblR)[m];
            const MisnTextRec& t = Mission_data_tbl[f][m];
            const std::string what = std::string(f ? "Z" : "R") + std::to_string(m);
            // Stops the test before the place and goal lines are read, as they are taken from the
            // first two lines of the range.
            ASSERT_GE(t.lines, 3) << what;
            ASSERT_LE(t.lines, 6) << what;
            for (s32 l = 0; l < t.lines; l++) {
                const std::string line = text[t.first + l];
                EXPECT_FALSE(line.empty()) << what;
                EXPECT_LE(line.size(), kWidest) << what << ": " << line;
            }
            const std::string where = text[t.first], goal = text[t.first + 1];
            // Space is tested first because its stages 12 to 16 lie inside the range 9 to 17; sky
            // is what remains of it, stages 9, 10, 11 and 17. Any other stage is ground.
            const bool space = r.stage >= 12 && r.stage <= 16, sky = !space && r.stage >= 9 && r.stage <= 17;
            EXPECT_TRUE(has(where, space ? "SPACE" : sky ? "SKY" : "GROUND")) << what << ": " << where;
            ASSERT_LT(r.clear_index, kClearMasks);
            const u32 mask = OneClearTable[r.clear_index];
            const s32 enemy = f ^ 1;
            // The number to destroy is stored under the enemy's side, while the escape count below
            // is stored under the player's own.
            const std::string need = std::to_string(r.defeat_need[enemy]);
            // The goal lines name every win condition of the mask, with its
            // count or time.
            std::string all;
            for (s32 l = 0; l < t.lines; l++) all += std::string(text[t.first + l]) + "\n";
            EXPECT_EQ(goal.rfind("GOAL: ", 0), 0u) << what << ": " << goal;
            const struct {
                u32 bit;
                std::string words;
            } named[] = {
                {0x01, "ENEMY FORCE GAUGE"},
                {0x02, "DESTROY " + need},
                {0x04, "SEE " + std::to_string(r.escape_need[f])},
                {0x08, "DRIVE THE MARKED ENEMY OFF"},
                {0x10, "HOLD OUT FOR " + std::to_string(r.time_limit)},
                // Ways to lose besides the player's fall.
                {0x0200, "OWN FORCE GAUGE EMPTIES"},
                {0x0400, "OWN MARKED UNIT IS LOST"},
                {0x0800, "MARKED ENEMY ESCAPES"},
                {0x1000, "CLOCK"},
            };
            // The check runs one way: a bit set in the mask needs its words, but words without
            // their bit pass. With mask 0x12 the text needs both the destroy count and the time to
            // hold out.
            for (const auto& n : named)
                EXPECT_TRUE(!(mask & n.bit) || has(all, n.words.c_str())) << what << " misses " << n.words;
        }
    }
}

TEST(CampaignTexts, EventPagesSayWhatTheEventDoes) {
    for (s32 f = 0; f < 2; f++) {
        const s16* records = Event_data_tbl[f];
        const char* const* lines = Event_tbl[f];
        const s16 (*content)[4] = f ? event_contZ_tbl : event_contR_tbl;
        for (s32 e = 0; e < kEventRecords[f]; e++) {
            const s16* r = records + e * kEventWords;
            const std::string what = std::string(f ? "Z" : "R") + " event " + std::to_string(e);
            ASSERT_GE(r[0], 1) << what;
            std::string all;
            s32 at = r[1];
            for (s32 p = 0; p < r[0]; p++) {
                ASSERT_GE(r[2 + 2 * p], 1) << what;
                ASSERT_LE(r[2 + 2 * p], 3) << what;
                for (s32 l = 0; l < r[2 + 2 * p]; l++, at++) {
                    const std::string line = lines[at];
                    EXPECT_FALSE(line.empty()) << what;
                    EXPECT_LE(line.size(), kWidest) << what << ": " << line;
                    all += line + "\n";
                }
            }
            if (e == 0) continue;   // the campaign's prologue
            const std::string p1 = std::to_string(content[e][1]), p2 = std::to_string(content[e][2]);
            switch (content[e][0]) {
                case 0: EXPECT_TRUE(has(all, "NEW UNIT") && has(all, ("GRADE " + p2).c_str())) << what; break;
                case 1: EXPECT_TRUE(has(all, (p2 + " LOADOUTS").c_str())) << what; break;
                // The space before the number keeps a longer one from matching: for 50, "150
                // VITAL" doesn't count.
                case 2: EXPECT_TRUE(has(all, "RESTORE") && has(all, (" " + p1 + " VITAL").c_str())) << what; break;
                case 3: EXPECT_TRUE(has(all, "COMMAND")) << what; break;
                case 4: EXPECT_TRUE(has(all, ("ARCHIVE " + p1).c_str())) << what; break;
                default: ADD_FAILURE() << what << ": kind " << content[e][0];
            }
        }
    }
}

}  // namespace
