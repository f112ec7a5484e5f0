// The stand-by faces' operator lines by team: the face draws the operator's
// mouth only for a line of the operator's own voice set, so each row's
// operator lines name the table of the set that reads that row.
#include <gtest/gtest.h>

#include <string>

#include "demo/sby_face.h"

namespace {

// Faces from 9 on fly on team 1 only (voice sets 4 and 5 read rows 0 and 1);
// faces 1 to 8 on team 0 (sets 0 to 3 read rows 0 to 3).
TEST(SbyFaceTeams, OperatorLinesAreInTheTableOfTheSetThatReadsTheRow) {
    int checked = 0;
    for (int f = 1; f < kSbyPilotFaces; f++) {
        const bool team1 = f >= 9;
        const int blocks = SbyPilotVoiceWords[f * kSbyVoiceScenes] / kSbyVoiceBlockWords;
        for (int s = 0; s < kSbyVoiceScenes; s++) {
            const s32* a = SbyPilotVoiceTbl[f * kSbyVoiceScenes + s];
            for (int b = 0; b < blocks; b++)
                for (int r = 0; r < (team1 ? 2 : 4); r++) {
                    const s32* w = a + b * kSbyVoiceBlockWords + r * kSbyVoiceRowWords;
                    for (int i = 3; i < kSbyVoiceRowWords; i += 2) {
                        if (w[i] < kSbyOpeLine) continue;
                        EXPECT_EQ((w[i] - kSbyOpeLine) >> 8, team1 ? r + 4 : r)
                            << "face " << f << " scene " << s << " block " << b << " row " << r << " word " << i;
                        checked++;
                    }
                }
        }
    }
    EXPECT_GT(checked, 1000);
}

}  // namespace
