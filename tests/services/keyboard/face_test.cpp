/*
 * Checks how a pilot name becomes a face number, and how the keyboard handles saved names, limits,
 * players and languages outside the usual range. PiFaceTypeCheck looks a name up for a side;
 * PiFaceTypeSet also stores the face in Sys2->pl_face and, when another entered player holds that
 * face, writes a substitute from kaburi00j_name_tbl over the caller's name. The face tests call
 * these two directly with Sys and Sys2 set by hand. The later tests put bytes into Sys2->pl_name
 * or a buffer, start the keyboard and read back kb and basebuf.
 */
#include <memory>

#include "kbd_fixture.h"

// Side -1 searches both sides and side 2 finds nothing: OXA is face 2 for -1 and 0 for 2. TESK and
// TESKOX give 0, so the whole name has to match, not just its beginning.
TEST_F(KbdTest, FaceCheckBySide) {
    struct Case {
        const char* name;
        s32 side, face;
    } cases[] = {
        {"TESKO", 0, 1}, {"BRANTOK", 0, 6}, {"VELD", 0, 0},  {"TESKO", 1, 0},  {"VELD", 1, 9},
        {"TOLVE", 1, 17}, {"D'VARO", 1, 14}, {"TOLVE", -1, 17}, {"OXA", -1, 2}, {"OXA", 2, 0},
        {"TESK", -1, 0},  {"TESKOX", -1, 0}, {"", -1, 0},     {"HASPE", -1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PiFaceTypeCheck(c.side, zen(c.name).c_str()), c.face) << c.name << " " << c.side;
    EXPECT_EQ(PiFaceTypeCheck(-1, "TESKO"), 0) << "half-width letters are not the reserved name";
}

// A saved pilot name fills its 16-byte field without a terminator.
TEST_F(KbdTest, FaceCheckReadsSixteenBytesOfAField) {
    auto field = std::make_unique<char[]>(16);   // exactly the field: a read past it is caught
    std::string full = zen("ABCDEFGH");
    std::memcpy(field.get(), full.data(), 16);
    EXPECT_EQ(PiFaceTypeCheck(-1, field.get()), 0);
    std::memset(field.get(), 0, 16);
    // NUREK takes 10 bytes and the six zeros left by the memset end it, so a name shorter than the
    // field is matched up to its terminator.
    std::memcpy(field.get(), zen("NUREK").data(), 10);
    EXPECT_EQ(PiFaceTypeCheck(-1, field.get()), 15);
}

TEST_F(KbdTest, FaceSetBySideAndDuplicates) {
    char name[KB_BUFF];
    // The buffer is cleared and refilled for each call because PiFaceTypeSet may leave a
    // substitute in it, which the checks below read from name.
    auto set = [&](s32 player, const char* ascii) {
        std::memset(name, 0, sizeof name);
        std::strcpy(name, zen(ascii).c_str());
        return PiFaceTypeSet(player, name);
    };
    Sys2->pl_side[0] = 0;
    Sys2->pl_side[1] = 1;
    Sys2->pl_side[2] = 0;
    Sys->entry_mask = 0x7;
    EXPECT_EQ(set(0, "KELPA"), 5);
    EXPECT_EQ(Sys2->pl_face[0], 5);
    EXPECT_EQ(set(1, "KELPA"), 0) << "a side-0 name on side 1";
    EXPECT_EQ(Sys2->pl_face[1], 0);
    EXPECT_EQ(set(1, "MIRDAN"), 13);

    // Same face on the same side: a substitute of the side and face 0.
    for (int i = 0; i < 20; i++) {
        // Player 0 holds face 5 on side 0, so player 2 on the same side gets no face and one of
        // the first three substitutes.
        EXPECT_EQ(set(2, "KELPA"), 0);
        EXPECT_EQ(Sys2->pl_face[2], 0);
        std::string n = name;
        EXPECT_TRUE(n == kaburi00j_name_tbl[0] || n == kaburi00j_name_tbl[1] || n == kaburi00j_name_tbl[2]) << i;
    }
    // A player who has not entered does not count.
    Sys->entry_mask = 0x5 & ~1;
    // 0x5 & ~1 is 4, which leaves player 2 alone; player 0 still has 5 in pl_face but no longer
    // blocks it.
    EXPECT_EQ(set(2, "KELPA"), 5);
    // Side 1 substitutes.
    Sys->entry_mask = 0xf;
    Sys2->pl_side[3] = 1;
    std::vector<int> hits(7);
    for (int i = 0; i < 60; i++) {
        EXPECT_EQ(set(3, "MIRDAN"), 0);
        for (int k = 0; k < 7; k++) hits[k] += std::string(name) == kaburi00j_name_tbl[k];
    }
    EXPECT_EQ(hits[0] + hits[1] + hits[2], 0);
    EXPECT_EQ(hits[3] + hits[4] + hits[5] + hits[6], 60);
    // The product is above zero only if each of the four side 1 substitutes came up at least once
    // in the 60 calls.
    EXPECT_GT(hits[3] * hits[4] * hits[5] * hits[6], 0);
}

TEST_F(KbdTest, FaceSetInGameKindOneSpansSides) {
    char name[KB_BUFF] = {};
    Sys2->game_kind = 1;
    Sys2->pl_side[0] = 0;
    Sys2->pl_side[1] = 1;
    Sys->entry_mask = 3;
    std::strcpy(name, zen("VELD").c_str());
    EXPECT_EQ(PiFaceTypeSet(0, name), 9) << "side 1's name for a side-0 player";
    std::vector<int> hits(7);
    for (int i = 0; i < 80; i++) {
        // The previous call replaced the name with a substitute, so VELD has to be put back each
        // time.
        std::strcpy(name, zen("VELD").c_str());
        EXPECT_EQ(PiFaceTypeSet(1, name), 0) << "the face is held on the other side";
        EXPECT_EQ(Sys2->pl_face[1], 0);
        for (int k = 0; k < 7; k++) hits[k] += std::string(name) == kaburi00j_name_tbl[k];
    }
    for (int k = 0; k < 7; k++) EXPECT_GT(hits[k], 0) << k;
}

// ---- names from outside: saved data ---------------------------------------------------------

// A saved name whose 16 bytes are all used, with bytes the keyboard never types.
TEST_F(KbdTest, SavedNameWithForeignBytesStaysInBounds) {
    const u8 saved[16] = {'A', 'B', 0x82, 0x60, 0xff, 'x', 0x7e, 0x81, 'C', '^', 0x82, 0x61, 'z', 'y', 'q', 0x82};
    std::memcpy(Sys2->pl_name[0], saved, 16);
    std::memset(Sys2->pl_name[1], 0x41, 16);   // the next player's name follows without a gap
    open(0);
    EXPECT_EQ(kb->length, 16) << "read with a bound of 16";
    EXPECT_EQ(std::memcmp(basebuf, saved, 16), 0);
    EXPECT_EQ(basebuf[16], 0);

    // Backspace walks the characters; the trailing lead byte goes alone.
    const u8 after[] = {15, 14, 13, 12, 11, 9, 8, 6, 4, 2, 1, 0, 0};
    // The steps follow characters counted from the front: '^' pairs with 0x82, which leaves 0x61
    // alone (12 to 11, then 9), and 0x7e pairs with 0x81, which leaves 'C' alone (9 to 8, then 6).
    // The last step is a backspace on empty text.
    for (u8 len : after) {
        press_key(KEY_BS);
        EXPECT_EQ(kb->length, len);
        EXPECT_EQ(std::strlen(basebuf), len);
    }
    type("ABC");
    EXPECT_EQ(text(), zen("ABC"));
}

TEST_F(KbdTest, OddLengthSavedNameTypesNoHalfCharacters) {
    std::memcpy(Sys2->pl_name[0], "abcdefghijklmno", 15);
    open(0);
    EXPECT_EQ(kb->length, 15);
    type("Z");
    EXPECT_EQ(kb->length, 15) << "one byte of room takes no two-byte character";
    finish();
    EXPECT_EQ(stored(0), "abcdefghijklmno");
    // The length counts two-byte characters, so 15 bytes give 15 / 2 = 7.
    EXPECT_EQ(Sys2->pl_name_len[0], 7);
}

TEST_F(KbdTest, CallerBufferLongerThanTheLimitIsCut) {
    char buf[40];
    std::memset(buf, 'k', sizeof buf);   // no terminator at all
    Sys2->pl_side[0] = 0;
    // The limit of 16 also bounds the read of the caller's buffer, which has no zero to stop at.
    gkb_input_init(0, 0, buf, 16, 3, 0);
    EXPECT_EQ(kb->length, 16);
    EXPECT_EQ(std::string(basebuf), std::string(16, 'k'));
    char big[200];
    std::memset(big, 'k', sizeof big - 1);
    big[sizeof big - 1] = 0;
    gkb_input_init(0, 0, big, 500, 3, 0);
    EXPECT_EQ(kb->limit, 127);
    EXPECT_EQ(kb->length, 127);
}

// Players 2 and 3 have no pad and no remembered-name place in game kind 1.
TEST_F(KbdTest, PlayersWithoutPadOrSavedPlaceAreBounded) {
    for (u8 kind : {u8(1), u8(0)}) {
        std::memset(Sys2->brontar_block, 0x77, sizeof Sys2->brontar_block);
        std::memset(Sys2->name_link, 0x66, sizeof Sys2->name_link);
        std::memset(Sys2->saved_misc, 0x55, sizeof Sys2->saved_misc);
        std::memset(Sys2->pl_name_saved, 0x44, sizeof Sys2->pl_name_saved);
        std::memset(Sys2->pl_name, 0, sizeof Sys2->pl_name);
        // Cross is held on both real pads, so reading a neighbour's pad for player 2 would type a
        // character.
        Psw[0].held = Psw[1].held = SW_CROSS;
        pad = 2;
        Sys2->game_kind = kind;
        Sys2->pl_side[2] = 1;
        Sys->entry_mask = 4;
        name_init00(2);
        for (int i = 0; i < 40; i++) frame();
        EXPECT_EQ(kb->length, 0) << "no pad: nothing typed";
        // Without a pad nothing can press start, so the confirmation, the text and its length are
        // set by hand.
        kb->confirm = 1;
        std::strcpy(basebuf, zen("LUNA").c_str());
        kb->length = 8;
        while (frame() == 0) {
        }
        EXPECT_EQ(stored(2), zen("LUNA"));
        for (u8 b : Sys2->brontar_block) ASSERT_EQ(b, 0x77);
        for (u8 b : Sys2->name_link) ASSERT_EQ(b, 0x66);
        for (u8 b : Sys2->saved_misc) ASSERT_EQ(b, 0x55);
        if (kind == 0) {
            for (const auto& name : Sys2->pl_name_saved)
                for (u8 b : name) ASSERT_EQ(b, 0x44);
        }
    }
}

TEST_F(KbdTest, LanguageOutsideTheTablesReadsAsEnglish) {
    Sys->language = 9;
    open(0);
    // The key is pressed directly because type() looks its characters up in the table of
    // Sys->language, and there is no table 9.
    press_key(KEY_CHAR0);
    EXPECT_EQ(text(), zen("1"));
}
