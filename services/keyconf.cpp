/*
 * Keeps the option record and turns raw pad words into action bits through each pad's button
 * assignment, beside small polling helpers for menus. Defaults are written into CS_Option_Work
 * first, and CsSysConfSet then pushes them out to Sys, the screen position and the sound driver.
 * The decide, cancel and cursor helpers work on the shared Tsw pad records, so their answers hold
 * for the current pad update. The cursor functions keep no state: the caller passes in the old
 * position and stores the returned one.
 */
#include "services/keyconf.h"

#include <cstring>

#include "engine/dbuff.h"
#include "services/sound.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"

CsOptionWork CS_Option_Work;
u8 CSCF_dmg;
u8 CSCF_nando;
u8 CSCF_timersp;
u8 CSCF_stereo;
u16 Net_Key_Conf[2][8];

// The configurable buttons: square, triangle, L1, cross, circle, R1, L2, R2.
const u16 init_key_tbl[8] = {SW_SQUARE, SW_TRIANGLE, SW_L1, SW_CROSS, SW_CIRCLE, SW_R1, SW_L2, SW_R2};
// Output bits of each action.
const u16 key_data_tbl[KEY_ACTIONS] = {0x200, 0x100, 0x040, 0x080, 0x300, 0x180, 0x280, 0x020, 0};
// Indexed like init_key_tbl, so entry 5 gives R1 action 4, whose bits 0x300 are those of actions 0
// and 1 together: by default R1 equals square plus triangle.
const u16 default_key_conf[8] = {0, 1, 7, 3, 2, 4, 6, 5};
u16 key_data_buf[2][8];

u8 PalTurboFlag;
u8 PalTurboCnt;
u8 PalTurboExec;
u8 PatchWork[0x2000];

namespace {

constexpr u8 kDefaultDamage = 2;
constexpr u8 kDefaultDifficulty = 3;
constexpr u8 kDefaultTimerSpeed = 2;
constexpr u8 kDefaultVolume = 4;
constexpr u16 kPassThrough = 0xbc00;   // the four directions and start
// Both count calls with unchanged buttons: the first repeat comes on the 36th, and restarting from
// 30 makes later ones follow every 6 calls.
constexpr int kRepeatFirst = 36;
constexpr int kRepeatReload = 30;
constexpr u8 kPalTurboPeriod = 6;

// Actions are ORed together, so buttons sharing an action merge. With the default assignment
// square and cross give 0x200 | 0x080 = 0x280, the same word as L2 alone. Bits that are neither a
// configurable button nor in kPassThrough are dropped.
u16 conv(const u16 conf[8], u16* buf, u16 word) {
    u16 out = 0;
    for (int i = 0; i < 8; i++) {
        // Stored before the test, so the buffer also gets a 0 for each button that is up and keeps
        // nothing from the previous call.
        buf[i] = word & init_key_tbl[i];
        if (!buf[i]) continue;
        // The action numbers come from the saved option record; a number out of
        // range means no action rather than a read past the table.
        const u16 action = conf[i];
        if (action < KEY_ACTIONS) out |= key_data_tbl[action];
    }
    return out | (word & kPassThrough);
}

int pads_pressed(int mask, u16 bit) {
    for (int pad = 0; pad < 2; pad++)
        if (((mask >> pad) & 1) && (Tsw[pad].press & bit)) return 1;
    return 0;
}

}  // namespace

void CS_Init() {
    CS_ConfDefault(255);
    CsSysConfSet();
}

// Bits 0 to 2 of the mask choose what is reset: game and sound settings, both pads' buttons,
// screen position. The difficulty, damage, timer and output values reach Sys only through
// CsSysConfSet.
void CS_ConfDefault(int mask) {
    CsOptionWork& o = CS_Option_Work;
    if (mask & 1) {
        o.damage_level = kDefaultDamage;
        o.difficulty = kDefaultDifficulty;
        o.timer_speed = kDefaultTimerSpeed;
        o.sound_output = 0;
        o.bgm_volume = kDefaultVolume;
        o.se_volume = kDefaultVolume;
        o.voice_volume = kDefaultVolume;
        CSCF_dmg = o.damage_level;
        CSCF_nando = o.difficulty;
        CSCF_timersp = o.timer_speed;
        CSCF_stereo = o.sound_output;
    }
    if (mask & 2) {
        std::memcpy(o.key_conf[0], default_key_conf, sizeof o.key_conf[0]);
        std::memcpy(o.key_conf[1], default_key_conf, sizeof o.key_conf[1]);
    }
    if (mask & 4) {
        o.screen_x = 0;
        o.screen_y = 0;
        P_ScreenAdjust();
    }
    // An exact comparison, not a bit test: mask 7 resets all three groups yet keeps the player's
    // auto-save and vibration choices.
    if (mask == 255) {
        o.auto_save = 0;
        o.vibration = 0;
    }
}

void CsSysConfSet() {
    Sys->opt_difficulty = CS_Option_Work.difficulty;
    Sys->opt_damage_level = CS_Option_Work.damage_level;
    Sys->opt_timer = CS_Option_Work.timer_speed;
    Sys->sound_output = CS_Option_Work.sound_output;
    P_ScreenAdjust();
    CpSnd_stream_bgm_vol_chg();
    CpSnd_OutPutMode(CS_Option_Work.sound_output);
}

u16 sw_data_conv_sub(int pad, u16 word) { return conv(CS_Option_Work.key_conf[pad], key_data_buf[pad], word); }

u16 net_sw_data_conv_sub(int pad, u16 word) { return conv(Net_Key_Conf[pad], key_data_buf[pad], word); }

u16 sw_data_convert(int pad, u16 word) {
    if (Sys2->game_kind == 4) return net_sw_data_conv_sub(pad, word);
    return sw_data_conv_sub(pad, word);
}

u16 JoyOkCkSub(int) { return SW_CROSS; }
int JoyOkCk() { return pads_pressed(3, SW_CROSS); }
int JoyOkCkId(int mask) { return pads_pressed(mask, SW_CROSS); }
int JoyCancelCk() { return pads_pressed(3, SW_TRIANGLE); }
int JoyCancelCkId(int mask) { return pads_pressed(mask, SW_TRIANGLE); }

u16 GetSwData(int mask) {
    u16 word = 0;
    // Directions also count when they auto-repeat, so a held direction keeps moving a cursor,
    // while other buttons count only on the press.
    for (int pad = 0; pad < 2; pad++)
        if ((mask >> pad) & 1) word |= Tsw[pad].press | (Tsw[pad].repeat & SW_DIRECTIONS);
    return word;
}

// The last valid index is max itself, not a count: with max 4, forward from 4 gives 0 when
// wrapping and stays at 4 otherwise. The direction must match exactly, so a diagonal leaves the
// cursor where it is.
static int move_cursor(u16 word, int cursor, int max, int wrap, u16 back, u16 forward) {
    const u16 dir = word & SW_DIRECTIONS;
    if (dir == back) {
        cursor--;
        if (cursor < 0) cursor = wrap ? max : 0;
    } else if (dir == forward) {
        cursor++;
        if (cursor > max) cursor = wrap ? 0 : max;
    }
    return cursor;
}

int move_cursol_ud_sub(u16 word, int cursor, int max, int wrap) {
    return move_cursor(word, cursor, max, wrap, SW_UP, SW_DOWN);
}

int move_cursol_lr_sub(u16 word, int cursor, int max, int wrap) {
    return move_cursor(word, cursor, max, wrap, SW_LEFT, SW_RIGHT);
}

int MoveCursorUD(u16 word, int cursor, int max) { return move_cursol_ud_sub(word, cursor, max, 1); }
int MoveCursorUD2(u16 word, int cursor, int max) { return move_cursol_ud_sub(word, cursor, max, 0); }
int MoveCursorLR2(u16 word, int cursor, int max) { return move_cursol_lr_sub(word, cursor, max, 0); }

void CS_key_repeat(PadSwWork* record) {
    // Cleared on every call, so a repeat is visible for one call only.
    record->repeat = 0;
    if (record->held == record->prev) {
        record->repeat_count++;
        if (record->repeat_count >= kRepeatFirst) {
            record->repeat = record->held;
            record->repeat_count = kRepeatReload;
        }
    } else {
        // Any change of buttons, even one more pressed beside a held one, starts the long first
        // delay again.
        record->repeat_count = 0;
    }
}

int CS_SoftResetCheck() {
    if (Ps2_w->card_busy || Sys2->soft_reset_block) return 0;
    for (int pad = 0; pad < 2; pad++) {
        if (Reset_di_flag) continue;
        // Select must already be down or go down together with start, and both on the same pad;
        // holding start first and then adding select does not trigger it.
        if ((Psw[pad].held & SW_SELECT) && (Psw[pad].press & SW_START)) {
            CS_ResetReq = 1;
            return 1;
        }
    }
    return 0;
}

void SoftResetDisable() { Reset_di_flag = 1; }
void SoftResetEnable() { Reset_di_flag = 0; }

void PatchInit() { std::memset(PatchWork, 0, sizeof PatchWork); }

// Has to run before PalTurboSub counts, since a counter still at 0 would wrap to 255 on the first
// decrement.
void PalTurboInit() {
    PalTurboFlag = kPalTurboPeriod;
    PalTurboCnt = kPalTurboPeriod;
    PalTurboExec = 0;
}

// Returns 1 on every sixth call when Sys->ntsc is 0; otherwise the counter stands still and the
// result is 0. PalTurboExec keeps the latest result for readers that do not make the call, as a
// second call would advance the count.
int PalTurboSub(int) {
    int result = 0;
    if (!Sys->ntsc) {
        PalTurboCnt--;
        if (PalTurboCnt == 0) {
            PalTurboCnt = PalTurboFlag;
            result = 1;
        }
    }
    PalTurboExec = static_cast<u8>(result);
    return result;
}

void DemoReturn() {
    Sys->mode = 1;
    // The deeper steps are zeroed along with this so that no step number of the interrupted mode
    // carries over.
    Sys->step1 = 1;
    Sys->step2 = 0;
    Sys->step3 = 0;
    Sys->step4 = 0;
    Sys->step5 = 0;
    Sys->step6 = 0;
    Sys->step7 = 0;
    CpSnd_all_off();
}
