// The card-screen panels on their own: message windows of every language
// end at line 207, the teardown byte erases every panel in one frame, an
// abort drops the cursors and the dialog without the decide flash, and a
// save-slot row copies its pilot name into a terminated buffer.
#include <string>
#include <vector>

#include "engine/trace.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/pset05.h"
#include "tests/services/card/card_fixture.h"

namespace {

class CardPanels : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        lines().clear();
        kx_trace_sink = [](TraceKind, const char* text) { lines().emplace_back(text); };
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        CardTest::TearDown();
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static int sounds(int n) {
        const std::string key = "bank 1 sound " + std::to_string(n) + " ";
        int c = 0;
        for (const std::string& l : lines()) c += l.find(key) != std::string::npos;
        return c;
    }
    static void frames(int n) {
        for (int i = 0; i < n; i++) WorkMove(6);
    }
    // Card panels on move list 6 (of a type, -1 any); `live` counts only
    // those before their die phase (the ones still drawn).
    static int panels(int type = -1, bool live = false) {
        int n = 0;
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
            n += w->kind == kPanelKind && w->number == 5 && (type < 0 || w->type == type) &&
                 (!live || w->phase < PHASE_DIE);
        return n;
    }
    static int live(int type) { return panels(type, true); }
    static ObjWork* live_one(int type) {
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
            if (w->kind == kPanelKind && w->number == 5 && w->type == type && w->phase < PHASE_DIE) return w;
        return nullptr;
    }
};

// Every message of every language fits its table and its window ends at
// line 207 however many lines it has; German keys 3 to 6 have four lines
// and start at line 147.
TEST_F(CardPanels, MessageWindowsEndAtLine207) {
    for (int language = 0; language < kMcLanguages; language++) {
        Sys->language = s8(language);
        for (int key = 0; key < kMcMessages; key++) {
            int n = 0;
            while (mc_msg_tbl_tbl[language][key][n]) n++;
            ASSERT_GE(n, 1);
            ASSERT_LE(n, kMcMaxLines) << language << " " << key;
            ObjWork* w = Pset05Set(4, key, nullptr);
            ASSERT_NE(w, nullptr);
            frames(1);
            const Pset05Area& a = panel_area<Pset05Area>(w);
            EXPECT_EQ(a.count, n);
            EXPECT_EQ(s32(a.rect[1] + a.rect[4]), 207) << "language " << language << " key " << key;
            if (language == 2 && key >= 3 && key <= 6) {
                EXPECT_EQ(s32(a.rect[1]), 147) << key;
            }
            PshWork(w);
        }
        for (int key = 0; key < kAmcMessages; key++) {
            int n = 0;
            while (amc_msg_tbl_tbl[language][key][n]) n++;
            EXPECT_LE(n, kAmcMaxLines) << language << " " << key;
        }
    }
}

// A message window opens in 24 frames and reports its key; another message
// replaces it at once; a negative message closes it over 8 frames.
TEST_F(CardPanels, MessageWindowOpensReportsAndCloses) {
    mc_msg_set(13);
    frames(24);
    EXPECT_EQ(Mc->scr.message_shown, -1);
    frames(1);
    EXPECT_EQ(Mc->scr.message_shown, 13);
    mc_msg_set(12);
    frames(1);
    ASSERT_EQ(live(4), 1);
    EXPECT_EQ(panel_area<Pset05Area>(live_one(4)).key, 12);
    EXPECT_EQ(panel_elem(live_one(4)).factor1, 0.0f);   // the new one, from a closed line
    frames(30);
    EXPECT_EQ(Mc->scr.message_shown, 12);
    Mc->scr.message = -1;
    frames(8);
    EXPECT_EQ(live(4), 1);
    frames(2);
    EXPECT_EQ(live(4), 0);
}

// One of each type, then the teardown byte: all are erased in one frame.
TEST_F(CardPanels, TeardownErasesEveryPanelInOneFrame) {
    McBuff->slot[0].used = 1;
    Mc->step = 7;   // the slot select: rows and date lines stay
    for (int type = 0; type < kPset05Types; type++)
        ASSERT_NE(Pset05Set(type, type == 2 ? 1 : 0,
                            type == 5 || type == 8 ? static_cast<void*>(&McBuff->slot[0])
                            : type == 2            ? static_cast<void*>(&Mc->scr.port)
                                                   : static_cast<void*>(&Mc->scr.panel_fade)),
                  nullptr);
    Mc->scr.panel_fade = 1.0f;
    frames(12);
    EXPECT_EQ(panels(), kPset05Types);
    Mc->scr.close_panels = 1;
    frames(1);
    EXPECT_EQ(panels(), 0);
}

// Decision -4: the cursor goes at once without the decide sound or flash,
// the dialog box fades out and reports; -1 flashes 32 frames first.
TEST_F(CardPanels, AbortDropsCursorAndDialogWithoutTheFlash) {
    Mc->scr.panel_fade = 1.0f;
    Mc->scr.ack = 0;
    Pset05Set(2, 3, &Mc->scr.cursor_value);
    Pset05Set(7, 0, &Mc->scr.panel_fade);
    frames(11);
    EXPECT_EQ(Mc->scr.ack, 1);   // the cursor has faded in
    Mc->scr.ack = 0;
    Mc->scr.panel_command = -4;
    frames(1);
    EXPECT_EQ(live(2), 0);
    EXPECT_EQ(live(7), 1);
    frames(11);
    EXPECT_EQ(live(7), 0);
    EXPECT_EQ(Mc->scr.ack, 1);   // the dialog only
    EXPECT_EQ(sounds(4), 0);
    EXPECT_EQ(sounds(53), 0);

    Mc->scr.panel_command = 0;
    Pset05Set(2, 3, &Mc->scr.cursor_value);
    frames(11);
    Mc->scr.panel_command = -1;
    frames(30);
    EXPECT_EQ(live(2), 1);   // still flashing
    EXPECT_EQ(sounds(4), 1);
    frames(16);
    EXPECT_EQ(live(2), 0);
}

// The pilot name on the card fills all 16 bytes and the bytes after it are
// not zero: the row prints exactly the 16 name bytes. Turns above 998
// missions show as 999; an empty slot keeps only its number.
TEST_F(CardPanels, SlotRowNameIsTerminatedAndTurnsCapAt999) {
    struct Case {
        s16 missions;
        s16 turn;
    };
    const Case cases[] = {{0, 1}, {41, 42}, {998, 999}, {999, 999}};
    for (const Case& c : cases) {
        McSaveSlot& s = McBuff->slot[1];
        std::memset(s.one, 'A', sizeof s.one);
        std::memcpy(s.one + kOneNameOffset, "PILOTNAME16BYTES", 16);
        std::memcpy(s.one + kOneMissionsOffset, &c.missions, 2);
        s.one[kOneFactionOffset] = 1;
        s.used = 1;
        Mc->scr.slot_panels = 1;
        ObjWork* w = Pset05Set(5, 1, &s);
        ASSERT_NE(w, nullptr);
        frames(1);
        const Pset05Area& a = panel_area<Pset05Area>(w);
        EXPECT_EQ(std::string(a.name), "PILOTNAME16BYTES");
        EXPECT_EQ(a.turn, c.turn) << c.missions;
        EXPECT_EQ(a.faction, 1);
        // The row ends when the screen goes back to the port select and
        // counts itself off.
        Mc->step = 0;
        frames(25);
        EXPECT_EQ(live(5), 0);
        EXPECT_EQ(Mc->scr.slot_panels, 0);
        Mc->step = 7;
    }
}

// Menu items spawned while MenuWork's page differs from the one they copied
// die at once; the title bar follows the fade level and dies at 0.
TEST_F(CardPanels, ItemsAndTitleFollowPageAndFade) {
    MenuWork menu{};
    MenuWork* const saved = Mw;
    Mw = &menu;
    menu.page = 3;
    Mc->scr.panel_fade = 0.5f;
    Pset05Set(0, 0, &Mc->scr.panel_fade);
    Pset05Set(1, 0, &Mc->scr.panel_fade);
    menu.page = 1;
    frames(2);
    EXPECT_EQ(live(0) + live(1), 0);
    menu.page = 3;
    Pset05Set(0, 0, &Mc->scr.panel_fade);
    frames(3);
    EXPECT_EQ(live(0), 1);
    Mc->scr.panel_fade = 0.0f;
    frames(1);
    EXPECT_EQ(live(0), 0);
    Mw = saved;
}

// On the auto-save setting screen the choice of each committed port, or
// "off" when none is committed, is orange; a slot without a usable card is
// dimmed.
TEST_F(CardPanels, AutoSaveChoicesShowTheCommittedPorts) {
    constexpr u32 kOrange = 0x80006480u, kWhite = 0x80808080u, kDim = 0x80404040u;
    struct Case {
        u8 mask;
        u32 colour[3];
    };
    const Case cases[] = {{0, {kWhite, kWhite, kOrange}},
                          {1, {kOrange, kWhite, kWhite}},
                          {2, {kWhite, kOrange, kWhite}},
                          {3, {kOrange, kOrange, kWhite}}};
    Mc->scr.screen_kind = 2;
    Mc->mode = 2;
    for (const Case& c : cases) {
        Sys2->autosave_ports = c.mask;
        Mc->port_state[0] = Mc->port_state[1] = kMcStateOk;
        ObjWork* w[3];
        for (int i = 0; i < 3; i++) w[i] = Pset05Set(3, i, nullptr);
        frames(2);
        for (int i = 0; i < 3; i++) EXPECT_EQ(panel_area<Pset05Area>(w[i]).colour, c.colour[i]) << int(c.mask) << " " << i;
        Mc->port_state[1] = kMcStateNoCard;
        frames(1);
        EXPECT_EQ(panel_area<Pset05Area>(w[1]).colour, kDim);
        for (ObjWork* e : w) PshWork(e);
    }
}

}  // namespace
