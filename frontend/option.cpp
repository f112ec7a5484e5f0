/*
 * Runs the options menu as a state machine kept in Sys, advancing it one step per call of
 * GameOption. step2 selects opening the top list, taking input on it, or leaving; step3 is the
 * stage inside that, and step4 to step7 belong to whichever page is open. Pages edit
 * CS_Option_Work in place and hand control back through to_top_list, so the list is rebuilt
 * without a new snapshot. On leaving, that snapshot decides whether an auto-save runs. The list
 * and the pages share Mw's fade, cursor and blink values, and wait on Mw counters and bits for the
 * panel elements they spawn.
 */
#include "frontend/option.h"

#include <cstring>

#include "battle/stage_model_tbl.h"
#include "engine/dbuff.h"
#include "engine/game_task.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/keyconf.h"
#include "frontend/main_menu.h"
#include "frontend/panel.h"
#include "frontend/pset04.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/autosave.h"
#include "services/battle_loaders.h"
#include "services/bgload.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/work_trans.h"

// KeyCfgInit zeroes this block and points Kcw at it, so Kcw is null until the button page has been
// opened once.
u8 KeyCnfWork[64];
u8* Kcw;

namespace {

constexpr s32 kSeDecide = 4, kSeCursor = 43, kSeCancel = 53, kSeValue = 57;
// Handshake with the cursor element through Mw->option_hs. The code here raises the decide and
// cancel bits, then waits for the shown bit to drop before it moves on.
constexpr u8 kHsShown = 0x80, kHsDecide = 0x01, kHsCancel = 0x02;
constexpr s16 kDecideFrames = 32;
constexpr s32 kVoiceChannel = 1;
constexpr u8 kGameOptions = 3;

SystemWork& sw() { return *Sys; }

// Elements the top list and the language list spawned and now wait for.
s32 labels_due = 0;

// Returns true once the fade is complete, after about ten calls from 0. Pinning the value to
// exactly 1 drops the rounding error of the repeated 0.1 steps.
bool fade_in() {
    Mw->option_fade += 0.1f;
    if (Mw->option_fade < 1.0f) return false;
    Mw->option_fade = 1.0f;
    return true;
}

bool fade_out() {
    Mw->option_fade -= 0.1f;
    if (Mw->option_fade > 0.0f) return false;
    Mw->option_fade = 0.0f;
    return true;
}

// A label counted by the pending count; one that finds no record is not
// waited for.
void spawn_counted(s32 type, s32 parameter) {
    if (Pset04Set(type, parameter)) labels_due++;
    else kx_log("options", "no record for panel type %d parameter 0x%x: not waited for", type, parameter);
}

// The phase is 16 bits wide and wraps by itself: 0x400 a call gives a cycle of 64 calls, 0x1000 a
// cycle of 16 while a decision is being shown.
void blink() { Mw->blink = u16(Mw->blink + (Mw->decide_timer ? 0x1000 : 0x400)); }

// Back to the top list with the cursor on the item just left.
void to_top_list() {
    sw().step2 = 0;
    // Stage 2 of opt_init skips the stages that reset option_item and retake the snapshot.
    // Entering at stage 1 instead would make the edits just made look like the starting values,
    // and opt_exit would not save them.
    sw().step3 = 2;
    sw().step4 = sw().step5 = sw().step6 = 0;
}

// A game-settings value moved with left and right over [lo, hi].
bool edit_value(u8& field, s32 lo, s32 hi) {
    const s32 was = field;
    s32 v = MoveCursorLR2(GetSwData(3), was, hi);
    // Only the upper bound goes to MoveCursorLR2, so the lower one is applied here. A volume of 1
    // that comes back as 0 is raised to 1 again and reported as unchanged, so no sound plays.
    if (v < lo) v = lo;
    field = u8(v);
    return v != was;
}

}  // namespace

// ---- top list ---------------------------------------------------------------------------------
void opt_init() {
    switch (sw().step3) {
        case 0:
            // This bit is merged into the label parameters on a fresh entry, giving 0x80 to 0x83,
            // and is cleared after use, so a return from a page spawns them with 0 to 3.
            Mw->label_entry = 0x80;
            Mw->option_item = 0;
            [[fallthrough]];
        case 1:
            // Snapshot that opt_exit compares against. The size is that of option_bak, so both
            // structures must keep the same layout.
            std::memcpy(Mw->option_bak, &CS_Option_Work, sizeof Mw->option_bak);
            [[fallthrough]];
        case 2:
            Mw->option_fade = 0.0f;
            Mw->cursor = Mw->option_item;
            Pset04Set(0, 0);
            sw().step3 = 3;
            return;
        case 3:
            if (!fade_in()) return;
            // Both counts restart together before the labels are spawned; a leftover value in
            // either would end the wait in the next stage too early or never.
            Mw->pending = 0;
            labels_due = 0;
            for (s32 i = 0; i < 4; i++) spawn_counted(7, Mw->label_entry | i);
            Mw->label_entry = 0;
            sw().step3 = 4;
            return;
        case 4:
            if (Mw->pending < labels_due) return;
            // Cleared before the cursor is spawned so that bits left from its last use cannot pass
            // for an answer from the new one.
            Mw->option_hs = 0;
            sw().step3 = 5;
            if (Pset04Set(8, 0)) return;
            kx_log("options", "no record for the list cursor: the list takes input without it");
            // With no cursor element there is nothing to raise the shown bit, so waiting for it
            // would hang the menu. option_hs stays without that bit, and the later wait for it to
            // drop also passes at once.
            sw().step2 = 1;
            sw().step3 = 0;
            return;
        default:
            if (!(Mw->option_hs & kHsShown)) return;
            sw().step2 = 1;
            sw().step3 = 0;
            return;
    }
}

void opt_main() {
    switch (sw().step3) {
        case 0:
            Mw->cursor = MoveCursorUD(GetSwData(3), Mw->cursor, 3);
            if (JoyCancelCk()) {
                sw().step2 = 2;
                sw().step3 = 0;
                Mw->option_hs |= kHsCancel;
            } else if (JoyOkCk()) {
                sw().step3 = 1;
                Mw->option_item = u8(Mw->cursor);
                Mw->option_hs |= kHsDecide;
            }
            return;
        case 1:
            if (!(Mw->option_hs & kHsShown)) sw().step3 = 2;
            return;
        case 2:
            if (!fade_out()) return;
            sw().step3 = 3;
            // Every page starts at step4 0 and relies on these being zero. step7 holds the row of
            // the game settings page, which therefore opens on its first row.
            sw().step4 = sw().step5 = sw().step6 = 0;
            sw().step7 = 0;
            return;
        default: {
            static void (*const sub[4])(CsOptionWork*) = {opt_game, opt_btn_conf2, opt_display_adj, opt_language};
            // The table order must match the list items 0 to 3. The page runs on each call until
            // it sets step2 back to 0.
            sub[Mw->option_item & 3](&CS_Option_Work);
            return;
        }
    }
}

void opt_exit() {
    switch (sw().step3) {
        case 0:
            if (fade_out()) sw().step3 = 1;
            return;
        case 1:
            sw().step3 = 3;
            // Compares contents rather than tracking edits, so a value changed and then put back
            // causes no save. Stage 3 is set first and replaced by the saving stage only when a
            // save is needed.
            if (CS_Option_Work.auto_save && std::memcmp(&CS_Option_Work, Mw->option_bak, sizeof Mw->option_bak) != 0) {
                sw().step3 = 2;
                AutoSaveControlInit();
                KX_TRACE("options: auto-save");
            }
            return;
        case 2:
            if (AutoSaveControl()) sw().step3 = 3;
            return;
        default:
            KX_TRACE("options: back to the main menu");
            MenuReturn();
            return;
    }
}

void (*const opt_jmp_tbl[3])() = {opt_init, opt_main, opt_exit};

void GameOption() {
    if (!Mw) return;
    // Any step2 above 2 is treated as leaving, which keeps the index inside the table.
    opt_jmp_tbl[sw().step2 < 3 ? sw().step2 : 2]();
}

// ---- game settings ----------------------------------------------------------------------------
void opt_game(CsOptionWork* o) {
    switch (sw().step4) {
        case 0:
            Pset04Set(0, 1);
            Pset04Set(1, 0);
            Pset04Set(2, 0);
            Pset04Set(3, 0);
            Pset04Set(4, 0);
            sw().step4 = 1;
            [[fallthrough]];
        case 1:
            if (fade_in()) sw().step4 = 2;
            break;
        case 2: {
            const s32 row = sw().step7;
            const s32 now = MoveCursorUD(GetSwData(3), row, 7);
            if (now != row) CpSnd_comn_se(nullptr, kSeCursor);
            sw().step7 = s8(now);
            bool changed = false;
            // Set by each row that edits a value. Row 7 restores the defaults and leaves it null,
            // which is fine because changed then stays false and the pointer is not read.
            u8* field = nullptr;
            switch (now) {
                case 0: changed = edit_value(*(field = &o->difficulty), 0, 7); break;
                case 1: changed = edit_value(*(field = &o->damage_level), 0, 3); break;
                case 2: changed = edit_value(*(field = &o->timer_speed), 0, 4); break;
                case 3:
                    changed = edit_value(*(field = &o->sound_output), 0, 1);
                    if (changed) sw().sound_output = o->sound_output;
                    break;
                case 4: changed = edit_value(*(field = &o->se_volume), 1, 4); break;
                case 5: changed = edit_value(*(field = &o->bgm_volume), 1, 4); break;
                case 6:
                    changed = edit_value(*(field = &o->voice_volume), 1, 4);
                    if (changed) CpSnd_stream_mono_req(kaiwa_str_tbl, kVoiceChannel, 0, 0);
                    break;
                default: break;
            }
            if (changed) {
                // The low bit of the new value picks one of two sounds, so neighbouring values
                // differ: 4 plays 57 and 5 plays 58.
                CpSnd_comn_se(nullptr, kSeValue + (*field & 1));
                CsSysConfSet();
            }
            if (JoyCancelCk()) {
                sw().step4 = 4;
                CpSnd_comn_se(nullptr, kSeCancel);
            } else if (JoyOkCk() && now == 7) {
                sw().step4 = 3;
                sw().step5 = sw().step6 = 0;
                CpSnd_comn_se(nullptr, kSeDecide);
            }
            break;
        }
        case 3:
            // step5 makes the defaults load once. The countdown starts in the same call, so this
            // stage lasts 32 calls before input resumes.
            if (sw().step5 == 0) {
                Mw->decide_timer = kDecideFrames;
                CS_ConfDefault(1);
                CsSysConfSet();
                sw().step5 = 1;
            }
            if (--Mw->decide_timer <= 0) {
                Mw->decide_timer = 0;
                sw().step4 = 2;
            }
            break;
        default:
            if (fade_out()) to_top_list();
            break;
    }
    blink();
}

// ---- button configuration ---------------------------------------------------------------------
void KeyCfgInit(u32 texture) {
    Kcw = KeyCnfWork;
    std::memset(KeyCnfWork, 0, sizeof KeyCnfWork);
    cockpit_texture_set(0, texture);
    CsPauseWork& p = CS_Pause_Work;
    p.idle_timer = kPauseIdleFrames;
    p.fade = 10;
    p.keyconf_open = 1;
    p.keyconf_phase = 0;
    CS_GmkeyInit();
}

s32 KeyCfg() {
    CS_KeyConf_Move(&CS_Pause_Work);
    if (Sys2->game_kind != kGameOptions) GameTransSet(KeyCfgBgDraw);
    // Nonzero once keyconf_open has dropped to 0, which tells the caller that the screen is
    // finished.
    return CS_Pause_Work.keyconf_open ^ 1;
}

void KeyCfgBgDraw() {
    const s32 t = CS_Pause_Work.fade;
    // The top byte of the colour grows as the fade counter falls: 10 gives 32 * 1 / 10 = 3, 5
    // gives 19 and 0 gives 35.
    panel_tile(0, 0, 640, 224, 0x202020u | (u32(u8(32 * (11 - t) / 10)) << 24), 12);
}

void opt_btn_conf2(CsOptionWork*) {
    // Setup and the first KeyCfg call share one frame. KeyCfgInit must come first, since it raises
    // the open flag that KeyCfg reports on.
    if (sw().step4 == 0) {
        sw().step4 = 1;
        KeyCfgInit(Menu_texture[0]);
    }
    if (KeyCfg()) to_top_list();
}

// ---- display adjustment -----------------------------------------------------------------------
void opt_display_adj(CsOptionWork* o) {
    switch (sw().step4) {
        case 0:
            Pset04Set(5, 0);
            sw().step5 = sw().step6 = 0;
            sw().step4 = 1;
            [[fallthrough]];
        case 1:
            if (fade_in()) sw().step4 = 2;
            break;
        case 2: {
            const s32 row = sw().step6;
            const s32 now = MoveCursorUD(GetSwData(3), row, 2);
            if (now != row) CpSnd_comn_se(nullptr, kSeCursor);
            sw().step6 = u8(now);
            if (JoyCancelCk()) {
                CpSnd_comn_se(nullptr, kSeCancel);
                sw().step4 = 4;
                P_ScreenAdjust();
            } else if (JoyOkCk()) {
                CpSnd_comn_se(nullptr, kSeDecide);
                sw().step4 = 3;
                // step5 is reused by the chosen row, as the toggle on row 1 and as the load-once
                // flag on row 2, so it has to start at 0.
                sw().step5 = 0;
                if (now == 1) Pset04Set(6, 0);
            }
            break;
        }
        case 3:
            if (sw().step6 == 0) {
                const u16 w = GetSwData(3);
                const s16 x = o->screen_x, y = o->screen_y;
                // Each direction is tested separately, so diagonals work, and both offsets stay
                // within -10 to 10. Comparing with the old pair keeps a push against the limit
                // silent.
                if ((w & SW_LEFT) && o->screen_x > -10) o->screen_x--;
                if ((w & SW_RIGHT) && o->screen_x < 10) o->screen_x++;
                if ((w & SW_UP) && o->screen_y > -10) o->screen_y--;
                if ((w & SW_DOWN) && o->screen_y < 10) o->screen_y++;
                if (o->screen_x != x || o->screen_y != y) {
                    CpSnd_comn_se(nullptr, kSeCursor);
                    P_ScreenAdjust();
                }
                if (JoyOkCk() || JoyCancelCk()) {
                    CpSnd_comn_se(nullptr, kSeDecide);
                    sw().step4 = 2;
                }
            } else if (sw().step6 == 1) {
                if (JoyCancelCk()) {
                    CpSnd_comn_se(nullptr, kSeCancel);
                    sw().step4 = 2;
                } else if (JoyOkCk()) {
                    sw().step5 ^= 1;
                    CpSnd_comn_se(nullptr, kSeCursor);
                }
            } else if (sw().step5 == 0) {
                // Unlike on the game settings page, the countdown begins on the next call, so this
                // takes 33 calls.
                Mw->decide_timer = kDecideFrames;
                CS_ConfDefault(4);
                sw().step5 = 1;
            } else if (--Mw->decide_timer <= 0) {
                Mw->decide_timer = 0;
                sw().step4 = 2;
                sw().step5 = 0;
            }
            break;
        default:
            if (fade_out()) to_top_list();
            break;
    }
    blink();
}

// ---- language ---------------------------------------------------------------------------------
void opt_language(CsOptionWork*) {
    switch (sw().step4) {
        case 0:
            Pset04Set(0, 2);
            Mw->cursor = CS_Language < 5 ? CS_Language : 0;
            // Remembers the language in use on entry. It later tells whether the choice changed
            // and which texture belongs to the old language.
            sw().step5 = u8(Mw->cursor);
            sw().step4 = 1;
            return;
        case 1:
            if (!fade_in()) return;
            Mw->pending = 0;
            labels_due = 0;
            for (s32 i = 0; i < 5; i++) spawn_counted(10, 0x80 | i);
            sw().step4 = 2;
            return;
        case 2:
            if (Mw->pending < labels_due) return;
            Mw->option_hs = 0;
            sw().step4 = 3;
            if (Pset04Set(8, 10)) return;
            kx_log("options", "no record for the language cursor: the list takes input without it");
            sw().step4 = 4;
            return;
        case 3:
            if (Mw->option_hs & kHsShown) sw().step4 = 4;
            return;
        case 4:
            Mw->cursor = MoveCursorUD(GetSwData(3), Mw->cursor, 4);
            if (JoyCancelCk()) {
                Mw->option_hs |= kHsCancel;
                sw().step4 = 5;
            } else if (JoyOkCk()) {
                Mw->option_hs |= kHsDecide;
                sw().step4 = 5;
                CS_Language = u8(Mw->cursor);
                sw().language = s8(Mw->cursor);
                if (Mw->cursor != sw().step5) {
                    KX_TRACE("options: language %d, the sheets reload", Mw->cursor);
                    // The loads are requested here while the list is still closing; their results
                    // are put to use in stage 8, after the fade.
                    Game_Menu_Reload_load();
                    Basic_Reload_load();
                }
            }
            return;
        case 5:
            if (!(Mw->option_hs & kHsShown)) sw().step4 = 6;
            return;
        case 6:
            // Without a change, stage 9 goes straight back to the list. Otherwise the old textures
            // are dealt with first, once the fade has reached 0.
            if (fade_out()) sw().step4 = sw().language == s8(sw().step5) ? 9 : 7;
            return;
        case 7: {
            auto push = [](u32 record) {
                if (record) cpPushVramW(ee_as<VramW>(record));
            };
            push(Menu_texture[0]);
            // Indexed by the old language, not the new one: entries 2 to 6 hold one texture per
            // language, so old language 3 uses entry 5.
            push(Menu_texture[2 + sw().step5 % 5]);
            cpPushVramW(&Ps2_w->vram_w[1]);
            sw().step4 = 8;
            return;
        }
        case 8:
            // Both set calls must wait until the background load reports 0, and the top list is
            // rebuilt only on the call after them.
            if (BgLoadStatus()) return;
            sw().step4 = 9;
            Basic_Reload_set();
            Game_Menu_Reload_set();
            return;
        default:
            to_top_list();
            return;
    }
}
