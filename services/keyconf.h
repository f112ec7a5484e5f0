// The option record and key configuration, and the menus' small input helpers:
// decide and cancel checks, cursor movement, key repeat, the soft-reset button
// combination, the 50 Hz compensation counter and the return to the attract mode.
#pragma once
#include <bit>
#include <cstddef>

#include "platform/types.h"
#include "services/pad.h"

static_assert(std::endian::native == std::endian::little, "the option record is saved little-endian as laid out");

// The option record (64 bytes), saved with the game.
struct CsOptionWork {
    u8 damage_level;     // +0x00 default 2
    u8 difficulty;       // +0x01 default 3
    u8 timer_speed;      // +0x02 default 2
    u8 sound_output;     // +0x03 default 0
    u8 bgm_volume;       // +0x04 music volume index 0 to 4, default 4
    u8 se_volume;        // +0x05 sound-effect volume index 0 to 4, default 4
    u8 voice_volume;     // +0x06 voice volume index 0 to 4, default 4
    u8 auto_save;        // +0x07 default 0
    u16 vibration;       // +0x08 bit 0 pad 1, bit 1 pad 2; default 0
    u8 _0a[6];
    s16 screen_x;        // +0x10 screen position x
    s16 screen_y;        // +0x12 screen position y (lines; doubled for the display)
    u8 _14[4];
    u16 key_conf[2][8];  // +0x18 pad 1, +0x28 pad 2: action number per configurable button
    u8 _38[8];
};
static_assert(sizeof(CsOptionWork) == 64);
static_assert(offsetof(CsOptionWork, vibration) == 0x08);
static_assert(offsetof(CsOptionWork, screen_x) == 0x10);
static_assert(offsetof(CsOptionWork, screen_y) == 0x12);
static_assert(offsetof(CsOptionWork, key_conf) == 0x18);
static_assert(offsetof(CsOptionWork, key_conf[1]) == 0x28);

constexpr int KEY_ACTIONS = 9;   // action numbers 0 to 8 (8: none)

extern CsOptionWork CS_Option_Work;
extern u8 CSCF_dmg;
extern u8 CSCF_nando;
extern u8 CSCF_timersp;
extern u8 CSCF_stereo;
extern u16 Net_Key_Conf[2][8];   // key configuration of game kind 4 (never filled)

extern const u16 init_key_tbl[8];
extern const u16 key_data_tbl[KEY_ACTIONS];
extern const u16 default_key_conf[8];
extern u16 key_data_buf[2][8];

extern u8 PalTurboFlag;
extern u8 PalTurboCnt;
extern u8 PalTurboExec;
extern u8 PatchWork[0x2000];

void CS_Init();
void CS_ConfDefault(int mask);
void CsSysConfSet();
u16 sw_data_convert(int pad, u16 word);
u16 sw_data_conv_sub(int pad, u16 word);
u16 net_sw_data_conv_sub(int pad, u16 word);
u16 JoyOkCkSub(int pad);
int JoyOkCk();
int JoyOkCkId(int mask);
int JoyCancelCk();
int JoyCancelCkId(int mask);
u16 GetSwData(int mask);
int move_cursol_ud_sub(u16 word, int cursor, int max, int wrap);
int move_cursol_lr_sub(u16 word, int cursor, int max, int wrap);
int MoveCursorUD(u16 word, int cursor, int max);
int MoveCursorUD2(u16 word, int cursor, int max);
int MoveCursorLR2(u16 word, int cursor, int max);
void CS_key_repeat(PadSwWork* record);
int CS_SoftResetCheck();
void SoftResetDisable();
void SoftResetEnable();
void PatchInit();
void PalTurboInit();
int PalTurboSub(int arg);
void DemoReturn();
