/*
 * Drives the menu through nested step counters: step1 selects init, main, jump or exit from a
 * table, and step2 walks the sub-steps inside the selected routine. Init loads resources and
 * spawns panels in batches, holding each next stage until Mw->pending is back at zero. Main turns
 * pad input into a decision, plays the decide countdown and fade, and stores the choice in
 * game_kind, from which jump picks the mode routine. Mw points nowhere until init's sub-step 2, so
 * code that reads it must run after that. The step routine runs before the panels move, so they
 * see its changes in the same frame.
 */
#include "frontend/main_menu.h"

#include <cstring>

#include "demo/backgrounds.h"
#include "engine/dma_queue.h"
#include "engine/fade.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/vram.h"
#include "frontend/option.h"
#include "frontend/panel.h"
#include "frontend/pset02.h"
#include "platform/log.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "world/work.h"
#include "world/work_trans.h"

MenuWork MenuWorkRec;
MenuWork* Mw;

namespace {

constexpr s32 kSeCursor = 42, kSeDecide = 4, kSeCancel = 53, kSeEnter = 39;
constexpr s32 kMenuMusic = 10;
constexpr s16 kDecideFrames = 32;
constexpr s16 kFadeFrames = 10;

SystemWork& sw() { return *Sys; }
SystemWork2& sw2() { return *Sys2; }

// The first index must be at least 1, because entry 0 is a null placeholder that keeps index and
// step number equal. With 3, step3 to step7 are zeroed while step1 and step2 survive.
void clear_steps_from(s32 first) {
    u8* steps[8] = {nullptr, &sw().step1, &sw().step2, &sw().step3, &sw().step4,
                    &sw().step5, &sw().step6, reinterpret_cast<u8*>(&sw().step7)};
    for (s32 i = first; i < 8; i++) *steps[i] = 0;
}

// Counts the spawn as pending only when a record was there for it: no
// step waits on an element that does not exist.
void spawn_counted(s32 type, s32 parameter) {
    if (Pset02Set(type, parameter)) {
        Mw->pending++;
    } else {
        kx_log("menu", "no free record for panel type %d parameter 0x%x: not waited for", type, parameter);
    }
}

void queue_title() {
    GameTransSet(pelmar_title_trans);
    GameTransSet(TitleBgTrans);
}

// Leaves the menu into a mode: the pools and the frame's draws are reset,
// queued transfers cancelled and VRAM cleared.
void leave_to(u8 mode) {
    sw().mode = mode;
    // Clearing from step1 makes the new mode start at its first step instead of inheriting the
    // menu's position.
    clear_steps_from(1);
    WorkInitAll();
    GameTransReset();
    cpDmaCancelQueue(1);
    cpVramClearEX();
}

}  // namespace

// ---- init -----------------------------------------------------------------------------------
void menu_init() {
    const bool kept = sw2().title_kept != 0;
    switch (sw().step2) {
        case 0:
            if (BgLoadStop()) return;   // the queue cannot stop yet: wait
            std::memset(reinterpret_cast<u8*>(Sys) + kSysBlockGame, 0, kSysWorkSize - kSysBlockGame);
            std::memset(reinterpret_cast<u8*>(Sys2) + kSysBlockGame, 0, kSysWorkSize - kSysBlockGame);
            sw().rank_disp[0] = sw().rank_disp[1] = 0;
            // Written after the two clears, so the step holds 1 whether or not the cleared range
            // covers it.
            sw().step2 = 1;
            if (kept) queue_title();
            else cpVramClearEX();
            return;
        case 1:
            // Raised before the fall-through, so the load is requested once and later frames enter
            // directly at the polling step.
            sw().step2 = 2;
            if (!kept) Game_Menu_load();
            [[fallthrough]];
        case 2: {
            if (BgLoadStatus()) return;
            std::memset(&MenuWorkRec, 0, sizeof MenuWorkRec);
            Mw = &MenuWorkRec;
            sw().step2 = 3;
            clear_steps_from(3);
            sw().entry_mask = 0;
            Mw->cursor = sw2().game_kind;
            // A stored choice outside 0 to 4 falls back to the first entry; 4 is kept, 5 becomes
            // 0.
            if (Mw->cursor < 0 || Mw->cursor >= kMenuChoices) Mw->cursor = 0;
            Mw->page = 0;
            Mw->fade = Mw->option_fade = 1.0f;
            sw().timer0 = 255;
            if (!kept) {
                WorkInitAll();
                sw().step7 = 0;
                sw().timer1 = kMenuIdleFrames;
                System_Font_load();
                Font_Skbd_Ask_load(1);
                CpSnd_comn_se(nullptr, kSeEnter);
            } else {
                // The byte is signed, so it holds -128; the u8 cast below turns it back into 128.
                // The panel parameters then become 0x85 and 0x86 rather than negative numbers.
                sw().step7 = s8(0x80);
                sw().timer1 = kMenuIdleFramesTitle;
            }
            Memory_tex_load();
            NfStartUpNLoad();
            NfInit(1);
            const s32 entry = u8(sw().step7);
            Pset02Set(0, 0);
            // Zeroed after the uncounted spawn and before the counted ones, so the next step waits
            // for at most these three elements.
            Mw->pending = 0;
            spawn_counted(1, 0);
            spawn_counted(1, entry | 5);
            spawn_counted(1, entry | 6);
            if (kept) queue_title();
            else CpSnd_stream_bgm_req(kMenuMusic);
            return;
        }
        case 3:
            if (Mw->pending) return;
            sw().step2 = 4;
            Pset02Set(4, u8(sw().step7));
            Mw->pending = 0;
            // The low bits carry the choice, giving parameters 0x80 to 0x84.
            for (s32 i = 0; i < kMenuChoices; i++) spawn_counted(2, 0x80 | i);
            return;
        case 4:
            if (Mw->pending) return;
            sw().step2 = 5;
            Mw->blink = 0x4000;
            Mw->decide_timer = 0;
            Pset02Set(3, 0x80);
            return;
        default:
            if (Mw->pending) return;
            sw().step1 = 1;
            sw().step2 = 0;
            sw().step7 = 0;
            sw2().title_kept = 0;
            // With the timer at 0, the first pass of menu_main goes below zero, is clamped, sets
            // the brightness to 1.0 and opens input at once; MenuReturn sets 10 instead to get a
            // visible fade.
            Mw->fade_timer = 0;
            return;
    }
}

// ---- main -----------------------------------------------------------------------------------
namespace {

void main_input() {
    const u16 word = GetSwData(3);
    s32 step = 0;
    if (word & SW_UP) step = -1;
    if (word & SW_DOWN) step = 1;
    if (step) {
        // Adding the count first keeps the remainder from going negative: up from 0 gives (0 + 5 -
        // 1) % 5 = 4, and down from 4 gives 10 % 5 = 0.
        Mw->cursor = (Mw->cursor + kMenuChoices + step) % kMenuChoices;
        Mw->blink = 0x4000;
        // A cursor move restores the full idle time, even if the title entry had started with the
        // shorter one.
        sw().timer1 = kMenuIdleFrames;
        CpSnd_comn_se(nullptr, kSeCursor);
    }
    constexpr u16 kDecide = SW_CROSS | SW_START;
    if ((Tsw[0].press | Tsw[1].press) & kDecide) {
        sw().step2 = 2;
        // Pad 1 wins when both pads press in the same frame. The value doubles as the active-pad
        // mask in main_commit: 1 is bit 0, 2 is bit 1.
        sw().step3 = (Tsw[0].press & kDecide) ? 1 : 2;
        Mw->decide_timer = kDecideFrames;
        CpSnd_comn_se(nullptr, kSeDecide);
        return;
    }
    // Counts down in the input sub-step alone, so the decide animation, the fade and the quit
    // prompt do not use up idle time.
    if (--sw().timer1 <= 0) {
        sw().step1 = 3;
        sw().step3 = 0;
        sw().step2 = 0;
    }
}

// Options skips the start settings and leaves the pad mask as it was. For the other choices step3
// must be copied to entry_mask before MachinePlIdSet reads the mask, and before the steps from
// step2 on are cleared.
void main_commit() {
    if (Mw->cursor == kMenuChoiceOptions) {
        Mw->page = 1;
    } else {
        sw2().game_start[0] = 0;
        sw2().game_start[1] = 1;
        sw2().game_start[2] = 1;
        sw().entry_mask = sw().step3;
        MachinePlIdSet();
        if (Mw->cursor == 2) Mw->page = 3;
    }
    sw().step1 = 2;
    clear_steps_from(2);
    sw2().game_kind = s8(Mw->cursor);
}

}  // namespace

void menu_main() {
    switch (sw().step2) {
        case 0:
            if (--Mw->fade_timer <= 0) {
                Mw->fade_timer = 0;
                sw().step2 = 1;
            }
            // Starting from 10, the first frame gives 1 - 9/10 = 0.1 and the tenth gives 1.0; the
            // fade-out in sub-step 3 runs from 0.9 to 0.0 in the same way.
            Mw->fade = 1.0f - f32(Mw->fade_timer) / 10.0f;
            break;
        case 1: main_input(); break;
        case 2:
            if (--Mw->decide_timer > 0) break;
            sw().step2 = 3;
            Mw->fade_timer = kFadeFrames;
            // Quit replaces the fade-out with the prompt, so the menu stays lit behind it and a
            // refusal can go straight back to input.
            if (Mw->cursor == kMenuChoiceQuit) {
                sw().step2 = 5;
                sw().step4 = 0;
            }
            break;
        case 3:
            if (--Mw->fade_timer <= 0) {
                Mw->fade_timer = 0;
                sw().step2 = 4;
            }
            Mw->fade = f32(Mw->fade_timer) / 10.0f;
            break;
        case 4: main_commit(); break;
        case 5: taiken_menu_ret_ck(); break;
        default: break;
    }
    // The 16-bit angle wraps by itself: a full turn takes 64 frames normally and 16 during the
    // decide countdown.
    Mw->blink = u16(Mw->blink + (Mw->decide_timer ? 0x1000 : 0x400));
    Random();
}

// step4 is the prompt's state and step5 its handshake with the window: the states that wait (1, 3
// and 4) go on when step5 reads 0, so whatever animates the window has to clear it.
void taiken_menu_ret_ck() {
    switch (sw().step4) {
        case 0:
            sw().step4 = 1;
            sw().timer2 = 1;
            Pset02Set(5, 0);
            Pset02Set(6, 0);
            sw().step5 = 1;
            return;
        case 1:
            if (sw().step5 == 0) sw().step4 = 2;
            return;
        case 2: {
            // step3 still holds the pad that chose quit, so the other pad cannot answer the
            // prompt.
            const s32 pad = sw().step3;
            const s32 was = sw().timer2;
            sw().timer2 = s16(MoveCursorLR2(GetSwData(pad), sw().timer2, 1));
            if (sw().timer2 != was) CpSnd_comn_se(nullptr, kSeCursor);
            // Tested before the confirm button, so cancel wins if both arrive in one frame.
            if (JoyCancelCkId(pad)) {
                sw().step4 = 3;
                // Stored as 255 in the unsigned byte, which is non-zero and therefore makes state
                // 3 wait.
                sw().step5 = u8(-1);
                CpSnd_comn_se(nullptr, kSeCancel);
            } else if (JoyOkCkId(pad)) {
                sw().step5 = 1;
                CpSnd_comn_se(nullptr, kSeDecide);
                // Confirming No (1) closes the prompt as a cancel does; Yes (0) goes on to the
                // fade and the reset request.
                sw().step4 = sw().timer2 == 1 ? 3 : 4;
            }
            return;
        }
        case 3:
            if (sw().step5 == 0) sw().step2 = 1;
            return;
        case 4:
            if (sw().step5 != 0) return;
            sw().step4 = 5;
            CpSnd_stream_fade_out(2, 120, 1);
            FadeInit(1, 8);
            return;
        case 5:
            if (!Fade(1)) return;
            // Moves to a state with no case of its own, so the reset below is requested once.
            sw().step4 = 6;
            CS_ResetReq = 1;
            WorkInitAll();
            GameTransReset();
            cpDmaCancelQueue(1);
            cpVramClearEX();
            CpSnd_all_off();
            return;
        default: return;
    }
}

// ---- jump -----------------------------------------------------------------------------------
void mode_arcade() {
    // The first call starts the fade and later calls poll it; leave_to then clears step2 along
    // with the other steps. The free and campaign routines share this pattern.
    if (sw().step2 == 0) {
        sw().step2 = 1;
        FadeInit(1, 8);
    } else if (Fade(1)) {
        leave_to(3);
        CpSnd_se_off();
    }
}

void mode_free() {
    if (sw().step2 == 0) {
        sw().step2 = 1;
        CpSnd_stream_fade_out(2, 120, 1);
        FadeInit(1, 8);
    } else if (Fade(1)) {
        leave_to(4);
        CpSnd_se_off();
    }
}

void mode_story() {
    if (sw().step2 == 0) {
        sw().step2 = 1;
        FadeInit(1, 8);
    } else if (Fade(1)) {
        sw2().campaign_start = 0;
        leave_to(5);
    }
}

void mode_option() { GameOption(); }
// Fills the slot of choice 4, which menu_main sends to the prompt before it could be committed.
void mode_net() {}

void (*const menu_jump_jmp_tbl[5])() = {mode_arcade, mode_free, mode_story, mode_option, mode_net};

void menu_jump() {
    const s32 choice = sw2().game_kind;
    if (choice < 0 || choice >= 5) return;
    menu_jump_jmp_tbl[choice]();
}

// ---- exit -----------------------------------------------------------------------------------
void menu_exit() {
    switch (sw().step2) {
        case 0:
            sw().step2 = 1;
            FadeInit(1, 8);
            CpSnd_stream_fade_out(2, 120, 1);
            return;
        case 1:
            if (!Fade(1)) return;
            sw().step2 = 2;
            WorkInitAll();
            GameTransReset();
            cpDmaCancelQueue(1);
            return;
        default:
            // Runs a frame after the pools were reset; step1 is written after the call so that the
            // value set here stands.
            DemoReturn();
            sw().step1 = 2;   // the attract loop starts at its ranking display
            cpVramClearEX();
            return;
    }
}

// ---- frame ----------------------------------------------------------------------------------
void menu_work_move_sub() {
    // Both lists are moved before either is registered for drawing, so the draw uses this frame's
    // positions.
    WorkTransReset();
    WorkMove(6);
    WorkMove(3);
    WorkTransSetMove(6);
    WorkTransSetMove(3);
}

void menu_work_trans_sub() { GameTransSet(WorkTrans); }

void (*const main_menu_jmp_tbl[4])() = {menu_init, menu_main, menu_jump, menu_exit};

void MainMenu() {
    // The mask keeps the index inside the four-entry table.
    main_menu_jmp_tbl[sw().step1 & 3]();
    menu_work_move_sub();
    menu_work_trans_sub();
}

// Needs Mw set by an earlier menu_init. Clearing step2 re-enters menu_main at its fade-in, with
// the cursor on the choice last committed.
void MenuReturn() {
    sw().step1 = 1;
    clear_steps_from(2);
    sw().entry_mask = 0;
    sw().timer1 = kMenuIdleFrames;
    Mw->cursor = sw2().game_kind;
    Mw->page = 0;
    Mw->fade = 0.0f;
    Mw->fade_timer = kFadeFrames;
}

void MachinePlIdSet() {
    sw2().local_slot = -1;
    const u8 mask = sw().entry_mask;
    // Scans from bit 0 and stops at the first hit: mask 6 (binary 110) gives slot 1.
    for (s32 p = 0; p < 4; p++) {
        if (!((mask >> p) & 1)) continue;
        sw2().local_slot = s8(p);
        sw().machine_pl_id = p;
        break;
    }
    KX_TRACE("MachinePlIdSet local slot %d", sw2().local_slot);
}

void pelmar_title_trans() {
    VramW* tex = Menu_texture[1] ? ee_as<VramW>(Menu_texture[1]) : nullptr;
    if (!tex) return;
    // The rectangle is 304 wide and 128 high while the texels span 304 x 256, so the logo is drawn
    // at half its texture height.
    static const s32 v[2][4] = {{309, 88, kPanelZ, 1}, {613, 216, kPanelZ, 1}};
    static const u32 uv[2] = {0, 304u | (256u << 16)};
    static const u32 c[1] = {0x80808080u};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.uvs = uv;
    p.colours = c;
    p.texture = tex;
    p.layer = kPanelLayer;
    p.depth = 2;
    p.alpha_mode = 1;
    DrawSprite2D2(&p);
}
