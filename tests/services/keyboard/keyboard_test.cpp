/*
 * Checks the on-screen keyboard from its tables and text helpers up to complete name entries. The
 * table and text tests call the lookups and helpers directly. The KbdTest cases start from a
 * freshly reset machine and advance it frame by frame: a pad word goes in, gkb_input_sub runs,
 * then the keyboard's objects move. name_init00, called directly or through open(), has to come
 * before any input, and finish() confirms and runs to the close; the outcome is then read from kb,
 * basebuf, KbdTmpBuff and the player fields of Sys2. Many checks count exact frames, so an added
 * frame() call shifts them.
 */
#include <algorithm>

#include "kbd_fixture.h"

// ---- tables and text helpers ------------------------------------------------------------

TEST(KbdTables, CursorWrapsAroundTheGridAndTheCommandColumn) {
    // The order of the names is the column order of csr_next. Keys 5 to 64 form five rows of
    // twelve, and keys 0 to 4 the command column, which runs 0, 2, 3, 1, 4 from the top: left from
    // 5, 17, 29 and 41 leads to 0, 2, 3 and 1.
    enum { L, R, U, D };
    struct Case {
        u8 key, dir, next;
    } cases[] = {
        {5, L, 0},   {16, R, 0},  {0, L, 16},  {0, R, 5},  {5, U, 53},  {53, D, 5},  {0, U, 4},
        {4, D, 0},   {17, L, 2},  {2, R, 17},  {29, L, 3}, {3, R, 29},  {41, L, 1},  {1, R, 41},
        {64, R, 4},  {4, L, 64},  {2, U, 0},   {1, D, 4},  {6, D, 18},  {64, D, 16}, {16, U, 64},
    };
    for (const Case& c : cases) EXPECT_EQ(csr_next[c.key][c.dir], c.next) << int(c.key) << " dir " << int(c.dir);
    // Every move is undone by the opposite one.
    for (int k = 0; k < KB_KEYS; k++) {
        // If left can be undone from every key, no two keys share a left neighbour, so right
        // followed by left returns to the start as well. The same holds for up and down.
        EXPECT_EQ(csr_next[csr_next[k][L]][R], k);
        EXPECT_EQ(csr_next[csr_next[k][U]][D], k);
    }
}

TEST(KbdTables, PlanesHoldSixtyTwoByteCharacters) {
    for (int l = 0; l < KB_LANGUAGES; l++) {
        EXPECT_STREQ(skb_zen_moji[l][0], "");
        EXPECT_STREQ(skb_zen_moji[l][1], "");
        for (int p = 2; p < 4; p++) {
            const char* s = skb_zen_moji[l][p];
            // This has to stop the test on failure, since the loop below reads 120 bytes: 60
            // characters of two bytes.
            ASSERT_EQ(std::strlen(s), 120u) << l << " " << p;
            for (int i = 0; i < 120; i += 2) EXPECT_EQ(kb_char_size(u8(s[i])), 2) << l << " " << p << " " << i;
        }
    }
    const std::string en2 = skb_zen_moji[0][2], fr3 = skb_zen_moji[1][3], es2 = skb_zen_moji[4][2];
    EXPECT_EQ(en2.substr(0, 24), zen("1234567890-="));
    // Byte 96 is key 48, the start of the last row of twelve. Accented letters are two plain bytes
    // such as "^A", not full-width codes, yet they fill one key like the others.
    EXPECT_EQ(en2.substr(96), zen("UVWXYZ,.<>/ "));
    EXPECT_EQ(fr3.substr(72, 24), zen("uvwxyz") + "^A^K~N^B" + zen("!?"));
    EXPECT_EQ(es2.substr(96), std::string("^Z~A~B~C~D~G~L~K~J") + zen("<> "));
}

TEST(KbdTables, DefaultPilotsAreTheReservedNames) {
    // Entry i is the same pilot in both name tables, and face00j_no_tbl[i] is its face number.
    // Later tests rely on this when they turn a position in omakase_pilot_str into a face.
    for (int i = 0; i < 15; i++) {
        EXPECT_STREQ(omakase_pilot_str[i], face00j_name_tbl[i]);
        EXPECT_EQ(PiFaceTypeCheck(-1, omakase_pilot_str[i]), face00j_no_tbl[i]);
    }
    EXPECT_EQ(std::string(omakase_pilot_str[11]), zen("D'VARO"));
    EXPECT_EQ(std::string(omakase_pilot_str[11]).substr(2, 2), "\x81\x66");
}

TEST(KbdText, TrailingFullWidthSpacesAreRemoved) {
    const std::string sp = zen(" ");
    struct Case {
        std::string in, out;
        s32 result;
    } cases[] = {
        {zen("AB") + sp + sp, zen("AB"), 0},
        {sp + sp, "", 1},
        {"", "", 1},
        {"A", "A", 1},
        {sp + zen("A"), sp + zen("A"), 0},
        {"A" + sp, "A", 1},   // only one byte left in front of the space
    };
    // The result is 1 when fewer than two bytes remain, so a lone "A" counts like an empty name.
    // Spaces in front of a letter stay.
    for (const Case& c : cases) {
        char buf[KB_BUFF] = {};
        std::memcpy(buf, c.in.data(), c.in.size());
        EXPECT_EQ(name_space_ck(buf), c.result) << c.in;
        EXPECT_EQ(std::string(buf), c.out);
    }
}

TEST(KbdText, InsertCutsTheAdditionToEvenBytesUnderTheLimit) {
    struct Case {
        const char* text;
        const char* add;
        s32 pos, limit, inserted;
        const char* out;
    } cases[] = {
        {"abcd", "XY", 2, 16, 2, "abXYcd"},
        {"abcdefghijklmn", "WXYZ", 14, 16, 2, "abcdefghijklmnWX"},
        {"abcdefghijklmno", "XY", 15, 16, 0, "abcdefghijklmno"},
        {"abcdefghijklmnop", "XY", 16, 16, 0, "abcdefghijklmnop"},
        {"abcdefghijklmnopq", "XY", 17, 16, 0, "abcdefghijklmnopq"},   // already past the limit
        {"ab", "XY", 9, 16, 2, "abXY"},                                // position past the end
    };
    // The addition is cut to the room left, rounded down to an even count: 14 bytes under a limit
    // of 16 leave room for "WX", and 15 leave one byte and take nothing. Text already past the
    // limit must not produce a negative room.
    for (const Case& c : cases) {
        char buf[KB_BUFF] = {};
        std::strcpy(buf, c.text);
        EXPECT_EQ(insert(buf, c.add, c.pos, c.limit), c.inserted) << c.text;
        EXPECT_STREQ(buf, c.out);
    }
}

TEST(KbdText, DisplayedTextIsTheFirstSixteenBytesWholeCharacters) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {zen("ABCDEFGH"), zen("ABCDEFGH")},
        {"a" + zen("BCDEFGHI"), "a" + zen("BCDEFGH")},   // the last character crosses byte 16
        {std::string("abc\x82"), "abc"},                  // a lead byte without its second byte
        {std::string(20, 'x'), std::string(16, 'x')},    // no terminator within 16 bytes
    };
    // For "a" and eight full-width letters the text is 17 bytes; the eighth letter would need
    // bytes 15 and 16, so 15 bytes are shown.
    for (const Case& c : cases) {
        char out[KB_NAME_BYTES + 1];
        kb_disp_text(c.in.c_str(), out);
        EXPECT_EQ(std::string(out), c.out);
    }
}

// ---- typing -------------------------------------------------------------------------------

TEST_F(KbdTest, OpensWithFadeInAndInputLock) {
    Sys2->pl_side[0] = 0;
    Sys->entry_mask = 1;
    name_init00(0);
    EXPECT_EQ(kb->fade, 0.0f);
    // The low two bits select the character table, 2 or 3; the 4 stays set when the case changes.
    EXPECT_EQ(kb->plane, 2 | 4);
    EXPECT_EQ(kb->limit, 16);
    EXPECT_EQ(kb->panel_shown, 1);
    EXPECT_EQ(kb_objects_live(), 3);   // field window, panel, text line
    int n = 0;
    while (kb->state == 0) {
        frame(SW_CROSS);
        n++;
    }
    EXPECT_EQ(n, 20);
    EXPECT_EQ(Sys2->kbd_open, 1);
    EXPECT_EQ(kb_objects_live(), 2);   // the field window has removed itself
    kb->cursor = 5;
    // Odd frames press cross and even ones release it, so the lock has to swallow eight separate
    // presses. The last locked frame still holds cross, yet the tap that follows is expected to
    // type.
    for (int i = 0; i < 16; i++) frame(i & 1 ? SW_CROSS : 0);
    EXPECT_EQ(text(), "") << "the pad is ignored while the input is locked";
    tap(SW_CROSS);
    EXPECT_EQ(text(), zen("1"));
}

TEST_F(KbdTest, NameLimitKeepsEightCharactersPaddedWithZeros) {
    open(0);
    type("ABCDEFGHI");
    EXPECT_EQ(text(), zen("ABCDEFGH"));
    EXPECT_EQ(kb->length, 16);
    // The filler shows that all 16 bytes are written on closing. A full name leaves no terminator,
    // which is why stored() reads with a bound of 16.
    std::memset(Sys2->pl_name[0], 0x55, 16);
    finish();
    EXPECT_EQ(stored(0), zen("ABCDEFGH"));
    EXPECT_EQ(Sys2->pl_name_len[0], 8);
    EXPECT_STREQ(KbdTmpBuff, zen("ABCDEFGH").c_str());

    open(0);
    EXPECT_EQ(text(), zen("ABCDEFGH")) << "the keyboard opens on the current name";
    tap(SW_TRIANGLE);
    tap(SW_TRIANGLE);
    tap(SW_TRIANGLE);
    // The filler goes in after open(), which reads the current name from this field. Three of
    // eight characters were erased, so five remain in bytes 0 to 9 and the rest must become zero.
    std::memset(Sys2->pl_name[0], 0x55, 16);
    finish();
    EXPECT_EQ(Sys2->pl_name_len[0], 5);
    for (int i = 10; i < 16; i++) EXPECT_EQ(Sys2->pl_name[0][i], 0) << i;
}

TEST_F(KbdTest, BackspaceByKeyAndTriangle) {
    open(0);
    tap(SW_TRIANGLE);
    press_key(KEY_BS);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(kb->length, 0);
    // Erasing from an empty text changes nothing and requests sound 0x2c, once for each way of
    // erasing.
    EXPECT_EQ(sounds(), (std::vector<int>{0x2c, 0x2c}));
    type("AB");
    press_key(KEY_BS);
    EXPECT_EQ(text(), zen("A"));
    type("C");
    tap(SW_TRIANGLE);
    EXPECT_EQ(text(), zen("A"));
    EXPECT_EQ(kb->state, 1) << "triangle does not close the keyboard";
}

TEST_F(KbdTest, AccentEscapeIsOneCharacter) {
    Sys->language = 1;   // French
    open(0);
    type("A");
    tap(SW_R1);   // lower case
    EXPECT_EQ(kb->plane & 3, 3);
    // In the French lower-case table "^A" follows "uvwxyz" in the row that starts at key 36, hence
    // 36 + 6. One backspace has to remove both of its bytes.
    press_key(u8(KEY_CHAR0 + 36 + 6));   // "^A"
    EXPECT_EQ(text(), zen("A") + "^A");
    press_key(KEY_BS);
    EXPECT_EQ(text(), zen("A"));
}

TEST_F(KbdTest, HeldDirectionRepeatsAfterThirtyThenEveryFour) {
    open(0);
    kb->cursor = 14;
    std::vector<int> moves;
    for (int f = 1; f <= 40; f++) {
        u8 before = kb->cursor;
        frame(SW_RIGHT);
        if (kb->cursor != before) moves.push_back(f);
    }
    // The press moves at once, the first repeat comes 30 frames later and further ones every four
    // frames.
    EXPECT_EQ(moves, (std::vector<int>{1, 31, 35, 39}));
    EXPECT_EQ(kb->cursor, 5) << "14, 15, 16, then the command key 0, then 5";
    EXPECT_EQ(sounds(), std::vector<int>(4, 0x2a));

    // Releasing stops the repeat; another button pressed ends it too.
    frame(0);
    frame(SW_DOWN);
    for (int f = 0; f < 10; f++) frame(SW_DOWN | SW_RIGHT);
    // Down moves from 5 to 17, then the added right is a new press and moves once to 18. Ten
    // frames are too few for another repeat.
    EXPECT_EQ(kb->cursor, 18);
}

TEST_F(KbdTest, ShoulderButtonsInNameEntry) {
    open(0);
    tap(SW_L1);
    EXPECT_EQ(kb->plane, 2 | 4) << "the width toggle is refused";
    EXPECT_EQ(sounds(), std::vector<int>{0x2c});
    tap(SW_R2);
    EXPECT_EQ(kb->plane, 2 | 4);
    tap(SW_R1);
    EXPECT_EQ(kb->plane, 3 | 4);
    // type() searches only the table now selected, so the case has to be switched before letters
    // of the other case are typed.
    type("ab");
    tap(SW_R1);
    type("C");
    press_key(KEY_LOWER);
    type("d");
    press_key(KEY_UPPER);
    EXPECT_EQ(kb->plane, 2 | 4);
    EXPECT_EQ(text(), zen("abCd"));
}

TEST_F(KbdTest, ConfirmBySquareStartOrEnterKey) {
    // The 0 stands for no button and selects the Enter key of the grid instead.
    for (u16 b : {SW_SQUARE, SW_START, u16(0)}) {
        // Without this the next round would open on the "OK" stored by the previous one.
        std::memset(Sys2->pl_name[0], 0, 16);
        open(0);
        type("OK");
        // Drops the typing sounds so that sound 4 of the confirmation is the only one left to
        // compare.
        sounds();
        if (b) tap(b);
        else press_key(KEY_ENTER);
        EXPECT_EQ(kb->state, 2);
        EXPECT_EQ(sounds(), std::vector<int>{4});
        int n = 0;
        while (frame() == 0) n++;
        EXPECT_EQ(n, 19);   // fade out, then the closing frame
        EXPECT_EQ(stored(0), zen("OK"));
        EXPECT_EQ(frame(), 1) << "stays closed";
        EXPECT_EQ(kb_objects_live(), 0);
        EXPECT_EQ(kb->panel_shown, 0);
    }
}

// ---- acceptance ---------------------------------------------------------------------------

TEST_F(KbdTest, TrailingSpacesAreNotStored) {
    open(0);
    type("AB  ");
    EXPECT_EQ(kb->length, 8);
    finish();
    EXPECT_EQ(stored(0), zen("AB"));
    EXPECT_EQ(Sys2->pl_name_len[0], 2);
    EXPECT_STREQ(KbdTmpBuff, zen("AB").c_str());
}

TEST_F(KbdTest, EmptyNameBecomesARandomPilotOfTheSide) {
    struct Case {
        u8 side, kind;
        int first, count;
    } cases[] = {{0, 0, 0, 6}, {1, 0, 6, 9}, {1, 1, 0, 15}, {0, 3, 0, 6}};
    // Positions 0 to 5 of omakase_pilot_str belong to side 0 and 6 to 14 to side 1; kind 1 draws
    // from all 15. Faces and entries are cleared each round so that no pilot counts as taken.
    for (const Case& c : cases) {
        std::memset(Sys2->pl_face, 0, 4);
        std::memset(Sys2->pl_name[0], 0, 16);
        Sys->entry_mask = 0;
        open(0, c.side, c.kind);
        type("   ");
        finish();
        std::string name = stored(0);
        int at = -1;
        for (int i = 0; i < 15; i++)
            if (name == omakase_pilot_str[i]) at = i;
        EXPECT_GE(at, c.first) << int(c.side) << " " << int(c.kind);
        EXPECT_LT(at, c.first + c.count);
        EXPECT_EQ(Sys2->pl_face[0], face00j_no_tbl[at]);
        EXPECT_EQ(Sys2->pl_name_len[0], name.size() / 2);
    }
}

TEST_F(KbdTest, RandomKeyStepsThroughTheSideSkippingTakenFaces) {
    Sys2->pl_side[1] = 1;
    Sys2->pl_face[1] = face00j_no_tbl[7];   // TORVI is taken by player 1
    Sys->entry_mask = 2;
    open(0, 1);
    std::vector<int> seen;
    // Side 1 has nine pilots and one is taken, so the ninth press has to come round to the first
    // pilot again.
    for (int i = 0; i < 9; i++) {
        press_key(KEY_OMAKASE);
        for (int j = 0; j < 15; j++)
            if (text() == omakase_pilot_str[j]) seen.push_back(j);
        EXPECT_EQ(kb->length, text().size());
    }
    ASSERT_EQ(seen.size(), 9u);
    for (size_t i = 1; i < seen.size(); i++) {
        // Position 14 wraps to 6, and 7 is passed over: after 13 come 14, 6, 8 and 9. The first
        // pick is left open, only the steps after it are fixed.
        int expect = seen[i - 1] == 14 ? 6 : seen[i - 1] + 1;
        if (expect == 7) expect = 8;
        EXPECT_EQ(seen[i], expect);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 7), 0);
}

TEST_F(KbdTest, LinkPlayKeepsAnEmptyName) {
    open(0, 0, 4);
    EXPECT_EQ(kb->fade, 1.0f);
    press_key(KEY_OMAKASE);
    EXPECT_NE(text(), "") << "the random key still works";
    while (kb->length) press_key(KEY_BS);
    // The filler proves that an empty name is written to name_link as 16 zero bytes rather than
    // skipped.
    std::memset(Sys2->name_link, 0x55, 16);
    int n = finish();
    EXPECT_EQ(n, 2) << "no fade-out in link play";
    EXPECT_EQ(stored(0), "");
    EXPECT_EQ(Sys2->pl_name_len[0], 0);
    for (int i = 0; i < 16; i++) EXPECT_EQ(Sys2->name_link[i], 0);

    open(0, 0, 4);
    type("TESKO");
    finish();
    EXPECT_EQ(Sys2->pl_face[0], 0) << "no faces in link play";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Sys2->name_link)), zen("TESKO"));
}

TEST_F(KbdTest, RememberedNamesByGameKind) {
    struct Case {
        u8 kind;
        u32 player;
        u8 side;
        u32 offset;
    } cases[] = {{1, 1, 0, 0x80}, {0, 1, 1, 0x40}, {3, 0, 1, 0x20}, {0, 0, 0, 0x10}};
    // The range covers offsets 0x10 to 0x8f and so all four places. The rows outside kind 1 fit
    // 0x10 + 0x20 * player + 0x10 * side: player 1 on side 1 gives 0x40.
    u8* names = reinterpret_cast<u8*>(Sys2) + 0x10;
    for (const Case& c : cases) {
        std::memset(names, 0, 0x80);
        // The keyboard opens on the current name, so the previous round's text has to go before
        // RAIN is typed.
        std::memset(Sys2->pl_name, 0, sizeof Sys2->pl_name);
        open(s32(c.player), c.side, c.kind);
        type("RAIN");
        finish();
        const u8* base = reinterpret_cast<const u8*>(Sys2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(base + c.offset)), zen("RAIN")) << int(c.kind);
    }
    // A reserved name (face) and the campaign leave the remembered names alone.
    std::memset(names, 0, 0x80);
    std::memset(Sys2->pl_name[0], 0, 16);
    open(0, 0, 0);
    type("OXA");
    finish();
    EXPECT_EQ(Sys2->pl_face[0], 2);
    EXPECT_EQ(Sys2->names_other[0][0][0], 0);
}

TEST_F(KbdTest, CampaignRefusesReservedAndEmptyNames) {
    open(0, 0, 2);
    press_key(KEY_OMAKASE);
    EXPECT_EQ(text(), "") << "no random names in the campaign";
    type("TESKO");
    // A single frame is used instead of finish(), because a refused name leaves the keyboard open.
    frame(SW_START);
    EXPECT_EQ(kb->entry_step, 1);
    EXPECT_EQ(kb->error, 1);
    EXPECT_EQ(stored(0), zen("TESKO")) << "stored all the same";
    EXPECT_EQ(Sys2->pl_face[0], 1);
    EXPECT_STREQ(name_err_str_tbl[kb->error - 1], "THIS PILOT NAME IS NOT AVAILABLE");
    EXPECT_EQ(kb_objects_live(), 3);

    // The window opens: sound 0x3c after 10 frames, fully shown after 28.
    int shown = 0, opened = 0;
    for (int f = 1; f <= 40 && !shown; f++) {
        frame(SW_CROSS);   // held since before the window: not a new press
        for (int s : sounds())
            if (s == 0x3c) opened = f;
        // The low bits of error keep the message number, and 0x80 is added once the window is
        // fully shown.
        if (kb->error & 0x80) shown = f;
    }
    EXPECT_EQ(opened, 9);   // the window moved once on the frame it was spawned
    EXPECT_EQ(shown, 27);
    EXPECT_EQ(text(), zen("TESKO"));
    // The button has to be released first, since the window is dismissed only by a new press.
    // Dismissing it also clears the refused text.
    frame(0);
    frame(SW_CIRCLE);
    EXPECT_EQ(kb->entry_step, 2);
    EXPECT_EQ(text(), "");
    int closed = 0;
    for (int f = 1; f <= 20 && kb->entry_step; f++) {
        frame(SW_CROSS);
        closed = f;
    }
    EXPECT_EQ(closed, 10);
    EXPECT_EQ(kb->error, 0);
    EXPECT_EQ(kb_objects_live(), 2);
    frame(SW_CROSS);
    EXPECT_EQ(text(), "") << "the held button is not a new press";

    frame(SW_START);
    EXPECT_EQ(kb->error, 2);
    EXPECT_STREQ(name_err_str_tbl[1], "ENTER THE PILOT NAME");
    // 40 frames are more than the window needs to open and the 12 after the tap more than it needs
    // to close, so NOVA is typed with input enabled again.
    for (int f = 0; f < 40; f++) frame();
    tap(SW_CROSS);
    for (int f = 0; f < 12; f++) frame();
    type("NOVA");
    EXPECT_GT(finish(), 10);
    EXPECT_EQ(stored(0), zen("NOVA"));
    EXPECT_EQ(Sys2->pl_face[0], 0);
    EXPECT_EQ(Sys2->names_other[0][0][0], 0) << "the campaign keeps no remembered name";
}

TEST_F(KbdTest, DuplicateFaceGetsASubstituteName) {
    Sys2->pl_side[1] = 0;
    Sys2->pl_face[1] = 1;   // player 1 of the same side is TESKO
    Sys->entry_mask = 2;
    open(0, 0);
    type("TESKO");
    finish();
    std::string name = stored(0);
    // Player 1 holds face 1 on side 0, so one of that side's three substitutes is stored, and the
    // length and KbdTmpBuff must follow the substitute, not the typed TESKO.
    EXPECT_TRUE(name == kaburi00j_name_tbl[0] || name == kaburi00j_name_tbl[1] || name == kaburi00j_name_tbl[2]);
    EXPECT_EQ(Sys2->pl_face[0], 0);
    EXPECT_EQ(Sys2->pl_name_len[0], name.size() / 2);
    EXPECT_STREQ(KbdTmpBuff, name.c_str());
}
