// The language archives' label sheets. The pause menu reads its labels from
// the language's cockpit pack: a German battle's pause menu shows the German
// sheet's labels (DE) where the English one shows EN, the pad mark at the
// German place through the title's gap, and nothing else of the frame moves.
// (tests/battle/hud/end_pause checks every label cell of the five languages' HUD sheets.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/system_work.h"
#include "frontend/pause.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"

namespace {

// One battle in a language, paused by pad 1 as soon as the fight runs; the
// frame of the open menu.
GsPicture paused_frame(s8 language) {
    HarnessConfig c;
    c.stage = 0;
    c.units[0] = {0x00, 0, 0, 0, 0};   // human, pad 1
    c.units[1] = {0x02, 0, 0, 1, 0};   // human, pad 2
    c.before_loads = [language] { Sys->language = language; };
    BattleHarness h;
    h.start(c);
    while ((Sys->opening || Sys2->progress != 107) && h.updates() < 500) h.run_updates(h.updates() + 1);
    EXPECT_EQ(Sys2->progress, 107) << "the fight never started";
    // Pad 1's START as CS_PauseCheck takes it.
    CS_Pause_Work.req[0] = 2;
    for (int i = 0; i < 40 && !(CS_Pause_Work.state == 1 && CS_Pause_Work.phase == 1); i++) h.frame();
    EXPECT_EQ(CS_Pause_Work.state, 1);
    EXPECT_EQ(CS_Pause_Work.phase, 1);
    EXPECT_EQ(Sys->language, language);
    GsPicture p = h.shown_after_next_frame();
    h.stop();
    return p;
}

u32 pixel(const GsPicture& p, int x, int y) {
    const std::size_t at = (std::size_t(y) * p.width + std::size_t(x)) * 4;
    return u32(p.rgba[at]) | u32(p.rgba[at + 1]) << 8 | u32(p.rgba[at + 2]) << 16;
}

// Pixels of a field rectangle (end exclusive) that differ between two frames.
int differing(const GsPicture& a, const GsPicture& b, int x0, int y0, int x1, int y1) {
    const int sy = int(a.height) / 224;   // frame lines per field line
    int n = 0;
    for (int y = y0 * sy; y < y1 * sy; y++)
        for (int x = x0; x < x1; x++) n += pixel(a, x, y) != pixel(b, x, y);
    return n;
}

}  // namespace

TEST(LanguageSheets, GermanPauseMenuShowsTheGermanLabelsAndNothingElseMoves) {
    const GsPicture de = paused_frame(2);
    kx_golden_compare(de, "battle/hud/language", "pause_german");
    const GsPicture en = paused_frame(0);
    ASSERT_EQ(de.width, en.width);
    ASSERT_EQ(de.height, en.height);
    // The menu's labels: title (with the pad mark) and the three items.
    struct Box {
        int x0, y0, x1, y1;
        const char* what;
    };
    const StripEntry* t = arcade_pause_strip_tbl;
    const Box labels[] = {{t[0].x, t[0].y, t[0].x + t[0].w, t[0].y + t[0].h, "title"},
                          {t[3].x, t[3].y, t[3].x + t[3].w, t[3].y + t[3].h, "resume"},
                          {t[4].x, t[4].y, t[4].x + t[4].w, t[4].y + t[4].h, "key configuration"},
                          {t[5].x, t[5].y, t[5].x + t[5].w, t[5].y + t[5].h, "quit"}};
    for (const Box& b : labels) EXPECT_GT(differing(de, en, b.x0, b.y0, b.x1, b.y1), b.x1 - b.x0) << b.what;
    // The pad mark shows through the title's gap at the language's place:
    // each frame's mark columns differ from the other's.
    const int de_mark = p_pause_pos_x_tbl[2], en_mark = p_pause_pos_x_tbl[0], w = t[1].w;
    ASSERT_NE(de_mark, en_mark);
    EXPECT_GT(differing(de, en, de_mark, t[1].y, de_mark + w, t[1].y + t[1].h), w * t[1].h / 2);
    EXPECT_GT(differing(de, en, en_mark, t[1].y, en_mark + w, t[1].y + t[1].h), w * t[1].h / 2);
    // Outside the menu's panel (frame kind 0 with its border) nothing moves.
    const int all = differing(de, en, 0, 0, int(de.width), 224);
    EXPECT_EQ(all, differing(de, en, 248, 77, 392, 135));
}
