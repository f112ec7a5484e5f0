// A clean machine for the keyboard tests and a frame driver: the pad word of
// the typing player, one keyboard step and the keyboard's objects.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/work.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "frontend/face.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/keyboard.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "services/sound_driver.h"

// The full-width form of an ASCII text (any length).
inline std::string zen(const char* ascii) {
    std::string s;
    for (; *ascii; ascii++) {
        u16 c = kb_zen_code(*ascii);
        s += char(c >> 8);
        s += char(c & 0xff);
    }
    return s;
}

class KbdTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        Work_init();
        SystemWorkInit();
        WorkInitAll();
        RndInit();
        std::memset(Psw, 0, sizeof Psw);
        sdr_reset_for_tests();
        for (int s = 0; s < kQsbSounds; s++) qsb2[1][s] = QsbEntry{1, 0, 255, 100};
        CS_Option_Work.se_volume = 4;
        Sys->language = 0;
    }

    // Sound numbers of the common bank requested since the last call.
    static std::vector<int> sounds() {
        std::vector<int> out;
        for (;;) {
            SdrQueEntry& e = sndque_tbl[sque_r_idx];
            if (e.command < 0) break;
            if (((e.command >> 16) & 0x7f) == 1) out.push_back((e.command >> 8) & 0x7f);
            e.command = -1;
            sque_r_idx = (sque_r_idx + 1) % kSdrQueSize;
        }
        return out;
    }

    // One frame with these buttons held on the player's pad.
    s32 frame(u16 held = 0) {
        if (pad < 2) Psw[pad].held = held;
        s32 r = gkb_input_sub();
        WorkMove(3);
        return r;
    }
    void tap(u16 button) {
        frame(button);
        frame(0);
    }
    void press_key(u8 key) {
        kb->cursor = key;
        tap(SW_CROSS);
    }
    // Key of a two-byte character on the current language and plane.
    static u8 key_of(const std::string& c) {
        const char* s = skb_zen_moji[Sys->language][kb->plane & 3];
        for (int k = 0; k < 60; k++)
            if (s[2 * k] == c[0] && s[2 * k + 1] == c[1]) return u8(KEY_CHAR0 + k);
        ADD_FAILURE() << "no key";
        return KEY_CHAR0;
    }
    void type(const char* ascii) {
        std::string z = zen(ascii);
        for (size_t i = 0; i < z.size(); i += 2) press_key(key_of(z.substr(i, 2)));
    }

    // Opens the name screen for a player and runs until the keyboard takes input.
    void open(s32 player, u8 side = 0, u8 kind = 0) {
        pad = u32(player);
        Sys2->game_kind = kind;
        Sys2->pl_side[player] = side;
        Sys->entry_mask |= u8(1u << player);
        name_init00(player);
        for (int i = 0; i < 60 && (kb->state != 1 || kb->input_lock); i++) frame();
        ASSERT_EQ(kb->state, 1);
        ASSERT_EQ(kb->input_lock, 0);
        sounds();
    }
    // Confirms with start and runs until the keyboard has closed; the frames taken.
    int finish() {
        frame(SW_START);
        int n = 1;
        while (frame() == 0 && n < 200) n++;
        return n;
    }
    std::string text() const { return std::string(basebuf); }
    std::string stored(u32 player) const {
        return std::string(reinterpret_cast<const char*>(Sys2->pl_name[player]),
                           strnlen(reinterpret_cast<const char*>(Sys2->pl_name[player]), 16));
    }

    u32 pad = 0;
};
