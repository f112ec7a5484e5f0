// The free-battle selection screen: joining, the four-item menu, the name
// entry, the stage list, the four battle slots edited by both players at
// once, the ready prompt; then the choices written into the game records and,
// at the round set-up, into the unit records.
#include <cstdio>
#include <cstring>

#include "battle/free_main.h"
#include "battle/free_work.h"
#include "battle/game_setup.h"
#include "battle/nando.h"
#include "engine/fade.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "frontend/face.h"
#include "frontend/main_menu.h"
#include "frontend/pset00.h"
#include "frontend/select.h"
#include "opponents/em_control.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyboard.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "unit/pl_appear.h"
#include "unit/pl_work.h"
#include "weapons/screen/sbuff.h"
#include "world/work.h"
#include "world/work_trans.h"

// Runs the free-battle selection screen and turns its choices into a battle. FreeModeSelect
// refreshes both pads, lets a new pad join, then calls one handler by Sys->step4 (loading, menu,
// open item, ready prompt), each with sub-steps in step5 and, for open items, step6. The choices
// sit in the FreeWork record, where index 0 of a slot field is the live value and index 1 the copy
// kept for cancelling. type_no_set has to turn a row into a kind before the side and stage checks
// read it. Once confirmed, free_ready_set fills the game records, from which FreeKXTypeSet later
// fills the unit records.
const s8 type_param_tbl[32][3] = {
    {0, 3, 0},   {1, 1, 0},   {17, 1, 0}, {2, 1, 0},  {19, 5, 0}, {20, 2, -1}, {33, 1, -1}, {40, 1, 0},
    {42, 1, 0},  {41, 1, -1}, {3, 2, 0},  {4, 4, 0},  {5, 2, 0},  {11, 1, 0},  {9, 1, -1},  {10, 1, -1},
    {6, 1, 0},   {7, 1, 0},   {12, 1, 0}, {14, 1, 0}, {15, 1, 0}, {16, 1, 0},  {13, 1, 0},  {8, 1, 0},
    {18, 1, 0},  {39, 1, 0},  {35, 1, 0}, {38, 1, 0}, {36, 1, 0}, {37, 1, 0},  {34, 1, -1}, {32, 1, 0},
};
// One bit per unit kind, one mask per side. The two are exact complements, so a kind belongs to
// one side and never to both; a new kind has to keep that.
const u32 free_select_mask_tbl[2] = {0xe05a0007u, 0x1fa5fff8u};
namespace {
constexpr u32 kEnGround = 0xf81bfeffu, kEnGround2 = 0xf91bfeffu, kEnSpace = 0xeee60f3fu, kEnSpace2 = 0xe6e60f3fu;
}
// Indexed by the stage number, not by the position in the stage list; a set bit lets that unit
// kind fight there. In kEnSpace bit 6 is clear, so kind 6 is refused on stage 9.
const u32 select_enable_tbl[23] = {
    kEnGround, kEnGround, kEnGround, kEnGround, kEnGround, kEnGround,   // 0-5
    kEnGround2, kEnGround2, 0x401bfeffu,                                 // 6-8
    kEnSpace, kEnSpace, 0x40460f3fu,                                     // 9-11
    kEnSpace2, kEnSpace2, kEnSpace2, kEnSpace2, kEnSpace2,               // 12-16
    kEnSpace, kEnGround, kEnGround2, kEnGround2, kEnGround, kEnGround,   // 17-22
};
// Indexed by the slot level, 0 to 4. The starting level 2 gives 4 and 12.
const s8 free_nando_tbl[5][2] = {{14, 4}, {10, 8}, {4, 12}, {2, 16}, {0, 20}};
// A player's own outer slot comes last or next to last, and the last two entries are slots 0 and
// 3, the ones a human can hold. team_select_check relies on that in its second pass.
const s8 team_search_tbl[2][4] = {{1, 2, 3, 0}, {2, 1, 0, 3}};

namespace {

// The random entry sits one past the last stage, so the list has 24 positions, 0 to 23.
constexpr s32 kFreeStages = 23, kRandomStage = 23;
// 32 is one past the last unit row and -1 one before the first, so stepping left or right reaches
// both without a special case.
constexpr s8 kRandomSel = 32, kEmptySel = -1;
constexpr s32 kSeCursor = 43, kSeDecide = 4, kSeCancel = 53, kSeRefused = 54;
constexpr u16 kUp = SW_UP, kDown = SW_DOWN, kLeft = SW_LEFT, kRight = SW_RIGHT, kDecide = SW_CROSS,
              kCancel = SW_TRIANGLE, kSquare = SW_SQUARE, kL1 = SW_L1, kR1 = SW_R1, kStart = SW_START;
constexpr u16 kHoldBits = SW_R1 | SW_L1;   // 0x90
constexpr s16 kPanelFrames = 16, kFlashFrames = 32, kPromptFrames = 64;

FreeWorkRec* fw() { return FreeWork(); }
void se(s32 n) { CpSnd_comn_se(nullptr, n); }
bool joined(const FreeWorkRec* f, s32 p) { return (f->entry_bits >> p & 1) != 0; }
s32 joined_count(const FreeWorkRec* f) { return (f->entry_bits & 1) + (f->entry_bits >> 1 & 1); }
const MenuPadRec& pad(const FreeWorkRec* f, s32 p) { return f->pad_rec[p & 1]; }
u8 bit(s32 n) { return u8(1u << n); }

void steps_to(u8 s4, u8 s5, u8 s6, s8 s7) {
    Sys->step4 = s4;
    Sys->step5 = s5;
    Sys->step6 = s6;
    Sys->step7 = s7;
}
void to_menu() { steps_to(1, 0, 0, 0); }

// Started at 16, it returns true on the 16th call. It stays at zero afterwards and keeps returning
// true, so the caller has to leave the step or restart the timer.
bool count_down(s16* t) {
    if (*t > 0) --*t;
    return *t <= 0;
}

// A number outside the table, such as the random entry 23, gets a mask with all bits set and so
// refuses nothing.
u32 stage_mask(s32 stage) { return stage >= 0 && stage < kFreeStages ? select_enable_tbl[stage] : 0xffffffffu; }

// Empty and random pass any mask; they are tested before the shift, which is only valid for 0 to
// 31.
bool kind_on(s8 kind, u32 mask) { return kind == kEmptySel || kind == kRandomSel || (kind >= 0 && kind < 32 && (mask >> kind & 1)); }

// These accessors return the live value by reference; the saved copy at index 1 is reached
// directly where it is needed.
s8& sel(FreeWorkRec* f, s32 s) { return f->slot_sel[s][0]; }
s8& side(FreeWorkRec* f, s32 s) { return f->slot_side[s][0]; }
s8& ctrl(FreeWorkRec* f, s32 s) { return f->slot_ctrl[s][0]; }
s8& level(FreeWorkRec* f, s32 s) { return f->slot_level[s][0]; }
s8& variant(FreeWorkRec* f, s32 s) { return f->slot_variant[s][0]; }
// Empty and random selections have no row in the table and count as zero variants.
s32 variants(s32 row) { return row >= 0 && row < 32 ? type_param_tbl[row][1] : 0; }

// A slot counts as busy from the press that claims it, through the opening pause, until its
// editing closes.
bool slot_busy(const FreeWorkRec* f, s32 s) { return ((f->slot_open | f->slot_opening) >> s & 1) != 0; }

// A slot that may not fight on the stage becomes random.
void make_random(FreeWorkRec* f, s32 s) {
    sel(f, s) = kRandomSel;
    variant(f, s) = 0;
    // The kind has to be renewed first, since the stage check below reads slot_kind and not the
    // selection.
    type_no_set(f, s);
    type_right_check(f, s);
}
// Reads slot_stage_ok, so stage_right_check has to run first after a change of stage.
void unfit_slots_random(FreeWorkRec* f) {
    for (s32 s = 0; s < 4; s++)
        if (!(f->slot_stage_ok >> s & 1)) make_random(f, s);
}

void stage_pic_load(const FreeWorkRec* f) {
    // The picture follows stage_id, so stage_right_check has to run before this. A picture missing
    // from the pack is only traced and the screen goes on.
    FreeWorkRec* w = fw();
    if (cpTim2PackLoadEZ(kFreePackEntry1, &w->stage_pic, f->stage_id) == 0)
        KX_TRACE("free stage picture %d not in the pack", f->stage_id);
}

void free_work_move() {
    WorkTransReset();
    WorkMove(6);
    WorkMove(3);
    WorkTransSetMove(6);
    WorkTransSetMove(3);
}
void free_work_trans() { GameTransSet(WorkTrans); }

void load_end_watch(u32 flag) { *ee_ptr(flag) = 1; }

void free_ready_check(FreeWorkRec* f, s32 p) {
    // The current steps are saved for prompt_cancel, so a caller first sets the steps it wants to
    // come back to.
    f->return_steps[0] = Sys->step4;
    f->return_steps[1] = Sys->step5;
    f->return_steps[2] = Sys->step6;
    f->return_steps[3] = u8(Sys->step7);
    steps_to(3, 0, 0, 0);
    // With two players in, the other one answers: a request by player 0 gives 0 ^ 1 = 1. A lone
    // player answers the prompt himself.
    f->prompt_player = u8(joined_count(f) < 2 ? p : p ^ 1);
    f->item_open = u8(f->item_open | 8);
    f->item_flash = u8(f->item_flash & ~8);
}

// ---- loading --------------------------------------------------------------------------------

void load_start(FreeWorkRec*) {
    Sys->step5 = 1;
    Sys->loading_disp = 1;
}
void load_wait1(FreeWorkRec*) {
    // A status of 0 means the loader is idle; the step is held until then.
    if (BgLoadStatus() == 0) Sys->step5 = 2;
}
void load_set(FreeWorkRec* f) {
    Sys->step5 = 3;
    WorkInitAll();
    SetPerspective(0);
    init_screen();
    cpVramClearEX();
    cpVramGetCramAllFmode();
    Free_Select_load();
    NameSelectInit(0);
    f->slot_cursor[0] = 0;
    f->slot_cursor[1] = 3;
    f->item_open = 0;
    f->slot_open = 0;
    f->menu_ready = 0;
    FreePiFaceTypeSet();
    Sys->entry_mask = 3;
    // The kinds have to be in place before the stage pick and the stage check below, which compare
    // them with the stage masks.
    for (s32 s = 0; s < 4; s++) type_no_set(f, s);
    // A random stage is drawn again on each entry, this time only among stages that accept all
    // four slots.
    if (f->stage_random) f->stage_sel = s8(stage_random_check(f));
    stage_right_check(f);
    for (s32 p = 0; p < 2; p++) {
        f->type[p].step = 0;
        f->type[p].row = 0;
        // On the first visit the cursor starts on the top item, on later ones on the ready item,
        // so the same set-up can be played again quickly. visits is counted below, after this
        // test.
        f->menu_cursor[p] = f->visits ? 3 : 0;
    }
    // The constant keeps bits 0 to 20 and 22. Side 0 is left with 0x005a0007, which is rows 0 to
    // 6, and side 1 with 0x0005fff8, which is rows 10 to 24.
    for (s32 s = 0; s < 2; s++) f->side_kinds[s] = 0x005fffffu & free_select_mask_tbl[s];
    if (f->visits < 99) f->visits++;
}
void load_wait2(FreeWorkRec* f) {
    if (BgLoadStatus() != 0) return;
    Sys->step5 = 4;
    cpCramLoadToVramAll();
    stage_pic_load(f);
    System_Font_load();
    Font_Skbd_Ask_load(1);
    // Cleared before the call is handed over, or the clear could wipe the mark that load_end_watch
    // sets. The name entry and the prompt wait for that mark.
    f->load_done = 0;
    BgFunc(bg_call<load_end_watch>, 1, ee_addr(&f->load_done));
    Sys->loading_disp = 0;
    Pset00Set(0);
    FadeInit(0, 8);
    CpSnd_stream_bgm_req(10);
}
void load_fade(FreeWorkRec* f) {
    // The menu takes no input until the fade has finished.
    if (!Fade(0)) return;
    Sys->step4 = 1;
    Sys->step5 = 0;
    f->menu_ready = 1;
}

using FreeStepFn = void (*)(FreeWorkRec*);
const FreeStepFn free_load_jmp[5] = {load_start, load_wait1, load_set, load_wait2, load_fade};

s32 free_loading(FreeWorkRec* f) {
    if (Sys->step5 < 5) free_load_jmp[Sys->step5](f);
    free_work_move();
    free_work_trans();
    return 0;
}

// ---- menu -----------------------------------------------------------------------------------

s32 free_menu(FreeWorkRec* f) {
    for (s32 p = 0; p < 2; p++) {
        if (!joined(f, p)) continue;
        const MenuPadRec& r = pad(f, p);
        if (r.repeat & kUp) {
            // The cursor wraps over the four items: up from 0 goes to 3, down from 3 to 0.
            f->menu_cursor[p] = s8(f->menu_cursor[p] == 0 ? 3 : f->menu_cursor[p] - 1);
            se(kSeCursor);
        } else if (r.repeat & kDown) {
            f->menu_cursor[p] = s8(f->menu_cursor[p] == 3 ? 0 : f->menu_cursor[p] + 1);
            se(kSeCursor);
        }
        // Once one player has chosen, step5 is 1, so the other cannot choose a second item, not
        // even later in the same frame.
        if (Sys->step5 != 0) continue;
        if (r.pressed & (kDecide | kStart)) {
            // Start is a short cut to the ready item from wherever the cursor stands.
            if (r.pressed & kStart) f->menu_cursor[p] = 3;
            Sys->step5 = 1;
            Sys->timer2 = kFlashFrames;
            f->menu_player = u8(p);
            f->item_flash = u8(f->item_flash | bit(f->menu_cursor[p]));
            Sys2->hold_bits = s8(r.cur & kHoldBits);
            se(kSeDecide);
        } else if ((r.pressed & kCancel) && joined_count(f) > 1) {
            f->entry_bits = u8(f->entry_bits & ~bit(p));
        }
    }
    if (Sys->step5 == 1 && count_down(&Sys->timer2)) {
        const s32 i = f->menu_cursor[f->menu_player & 1] & 3;
        if (i == 3) {
            // The steps go back to the plain menu before free_ready_check saves them. Saved with
            // step5 still 1 and the timer run out, a cancelled prompt would reopen at once.
            to_menu();
            free_ready_check(f, f->menu_player);
        } else {
            steps_to(2, u8(i), 0, 0);
            f->item_open = u8(f->item_open | bit(i));
            f->item_flash = u8(f->item_flash & ~bit(i));
            if (i == 1) {
                // Kept for a cancel. With a random stage the list opens on the random entry,
                // although stage_sel held the stage drawn earlier.
                f->stage_prev = f->stage_sel;
                if (f->stage_random) {
                    f->stage_sel = kRandomStage;
                    stage_right_check(f);
                    stage_pic_load(f);
                }
            } else if (i == 2) {
                f->slot_cursor[0] = 0;
                f->slot_cursor[1] = 3;
                for (auto& t : f->type) t.step = 0, t.row = 0;
            }
        }
    }
    free_work_move();
    free_work_trans();
    return 0;
}

// ---- the open items -------------------------------------------------------------------------

void item_close(FreeWorkRec* f) {
    // step5 names the open item and to_menu zeroes it, so it is read first.
    const u8 item = Sys->step5;
    to_menu();
    f->item_open = u8(f->item_open & ~bit(item));
}

void free_name(FreeWorkRec* f) {
    switch (Sys->step6) {
        case 0:
            // The name entry does not start until load_end_watch has set the mark.
            if (f->load_done != 1) return;
            Sys->step6 = 1;
            free_name_init(f->menu_player & 1);   // clears kbd_open, gives the keyboard the name
            Pset00Set(1);
            return;
        case 1:
            if (!free_name_main()) return;
            Sys->step6 = 2;
            Sys->timer2 = kPanelFrames;
            return;
        default:
            if (count_down(&Sys->timer2)) item_close(f);
            return;
    }
}

void free_stage(FreeWorkRec* f) {
    // No return here: the list takes input in the frame it opens.
    if (Sys->step6 == 0) Sys->step6 = 1;
    if (Sys->step6 == 1) {
        const s8 before = f->stage_sel;
        const MenuPadRec& r = pad(f, f->menu_player);
        if (r.repeat & kLeft) {
            // The random entry closes the ring: left from 0 gives 23, and right from 23 gives 0.
            f->stage_sel = s8(f->stage_sel <= 0 ? kRandomStage : f->stage_sel - 1);
            se(kSeCursor);
            stage_right_check(f);
        } else if (r.repeat & kRight) {
            f->stage_sel = s8(f->stage_sel >= kRandomStage ? 0 : f->stage_sel + 1);
            se(kSeCursor);
            stage_right_check(f);
        }
        if (r.pressed & kDecide) {
            Sys->step6 = 2;
            Sys->timer2 = kFlashFrames;
            f->item_flash = u8(f->item_flash | 2);
            f->stage_random = f->stage_sel == kRandomStage ? 1 : 0;
            if (f->stage_random) {
                // Up to 16 draws look for a stage other than the one held before the list opened.
                // After that the last draw stands, even if it is the same.
                for (s32 i = 0; i < 16; i++) {
                    f->stage_sel = s8(stage_random_set(f));
                    if (f->stage_sel != f->stage_prev) break;
                }
                stage_right_check(f);
            }
            // Only now, with the stage final, are slots replaced; while the list is browsed unfit
            // units are just marked in slot_stage_ok.
            unfit_slots_random(f);
            se(kSeDecide);
        } else if (r.pressed & kCancel) {
            item_close(f);
            f->stage_sel = f->stage_prev;
            stage_right_check(f);
            unfit_slots_random(f);
            se(kSeCancel);
        }
        // Compared over the whole frame, so a move, a random draw and a cancel all share this one
        // load.
        if (f->stage_sel != before) stage_pic_load(f);
        return;
    }
    if (count_down(&Sys->timer2)) {
        item_close(f);
        f->item_flash = u8(f->item_flash & ~2);
    }
}

// Player p's slot editing, sub-step 3.
void type_edit(FreeWorkRec* f, s32 p) {
    const s32 s = f->slot_cursor[p] & 3;
    const MenuPadRec& r = pad(f, p);
    // Slots 0 and 3 cannot be emptied, so at least two units remain to face each other; slots 1
    // and 2 can.
    const s8 lowest = (s == 0 || s == 3) ? 0 : kEmptySel;
    const s8 before_sel = sel(f, s);
    const s32 dir = (r.repeat & kLeft) ? -1 : (r.repeat & kRight) ? 1 : 0;
    if (dir) {
        // Selections the side may not take are skipped; random always fits.
        do {
            // From row 6 on side 0, right passes over rows 7 to 31, which that side may not take,
            // and stops at 32 (random). Another step right gives -1 in slots 1 and 2, or 0 in the
            // outer slots.
            s32 v = sel(f, s) + dir;
            if (v < lowest) v = kRandomSel;
            if (v > kRandomSel) v = lowest;
            sel(f, s) = s8(v);
            type_no_set(f, s);
        } while (!type_select_check(f, s));
        if (sel(f, s) != before_sel) se(kSeCursor);
        // Coming back to the unit the slot held when it was opened brings its variant back; any
        // other unit starts at 0, since variant counts differ by row.
        variant(f, s) = sel(f, s) == f->slot_sel[s][1] ? f->slot_variant[s][1] : 0;
    }

    const s8 side_before = side(f, s);
    // An empty slot has no side, controller or level to change.
    if (sel(f, s) != kEmptySel) {
        if (r.pressed & kUp) side(f, s) = 0;
        else if (r.pressed & kDown) side(f, s) = 1;
        if ((r.pressed & kSquare) && (s == 0 || s == 3)) {
            // Slot 0 can only go to player 0 and slot 3 to player 1, whoever is editing; the
            // button switches between that player and the CPU.
            const s8 mine = s8(s == 0 ? 0 : 1);
            ctrl(f, s) = ctrl(f, s) == -1 ? mine : -1;
            se(kSeCursor);
        }
        if ((r.repeat & kL1) && level(f, s) > 0) {
            level(f, s)--;
            se(kSeCursor);
        } else if ((r.repeat & kR1) && level(f, s) < 4) {
            level(f, s)++;
            se(kSeCursor);
        }
    }
    const bool side_moved = side(f, s) != side_before;
    bool undone = false;
    // A battle needs a unit on each side. The answer is 4 when that holds, a slot to move across
    // when it does not, or -1 when none can move.
    const s32 t = team_select_check(f, p);
    if (t < 0) {
        if (side_moved) {
            // Nobody can fill the side just left, so the move is taken back and the refusal sound
            // plays below.
            side(f, s) = side_before;
            undone = true;
        }
    } else if (t != 4) {
        // If slots 1 and 2 are empty and slot 0 joins side 1, slot 3 is sent to side 0. Its unit
        // belonged to the old side, so it usually becomes random.
        side(f, t) = s8(side(f, t) ^ 1);
        if (!type_select_check(f, t)) make_random(f, t);
    }
    // The edited slot may have changed sides as well, and its unit may not be allowed on the new
    // one.
    if (!type_select_check(f, s)) {
        sel(f, s) = kRandomSel;
        variant(f, s) = 0;
        type_no_set(f, s);
    }
    if (side_moved) se(undone ? kSeRefused : kSeCursor);
    type_right_check(f, s);

    if (r.pressed & kDecide) {
        // A unit that cannot fight on the chosen stage cannot be confirmed; the slot stays open
        // for editing.
        if (!(f->slot_stage_ok >> s & 1)) {
            se(kSeRefused);
            return;
        }
        f->type_timer[p] = kPanelFrames;
        // With fewer than two variants there is nothing more to choose, so the slot closes.
        // Otherwise step 4 leads through a pause to the variant choice.
        if (sel(f, s) == kEmptySel || sel(f, s) == kRandomSel || variants(sel(f, s)) < 2) {
            f->type[p].step = 0;
            f->slot_open = u8(f->slot_open & ~bit(s));
            variant(f, s) = 0;
        } else {
            f->type[p].step = 4;
            f->variant_opening = u8(f->variant_opening | bit(s));
        }
        se(kSeDecide);
    } else if (r.pressed & kCancel) {
        // The side is remembered because bringing the saved one back can leave the other side
        // without units.
        const s8 side_at_cancel = side(f, s);
        f->type[p].step = 0;
        f->type_timer[p] = kPanelFrames;
        f->slot_open = u8(f->slot_open & ~bit(s));
        f->slot_side[s][0] = f->slot_side[s][1];
        f->slot_sel[s][0] = f->slot_sel[s][1];
        f->slot_variant[s][0] = f->slot_variant[s][1];
        f->slot_ctrl[s][0] = f->slot_ctrl[s][1];
        f->slot_level[s][0] = f->slot_level[s][1];
        type_no_set(f, s);
        type_right_check(f, s);
        // team_select_right tries to send another slot over to the empty side. When it finds none,
        // the side held at the cancel is kept instead.
        if (side(f, s) != side_at_cancel && !team_select_right(f, p)) side(f, s) = side_at_cancel;
        // The stage may refuse the restored unit, as its fitness was worked out again above.
        if (!(f->slot_stage_ok >> s & 1)) make_random(f, s);
        se(kSeCancel);
    }
}

void type_choose(FreeWorkRec* f, s32 p) {
    const MenuPadRec& r = pad(f, p);
    auto& t = f->type[p];
    if (r.repeat & kUp) {
        if (t.row != 0) se(kSeCursor);
        t.row = 0;
    } else if (r.repeat & kDown) {
        if (t.row != 1) se(kSeCursor);
        t.row = 1;
    }
    if (t.row == 0) {
        if (r.repeat & kLeft) {
            // Adding 3 and masking steps back one with a wrap: from 0, (0 + 3) & 3 = 3.
            f->slot_cursor[p] = s8((f->slot_cursor[p] + 3) & 3);
            se(kSeCursor);
        } else if (r.repeat & kRight) {
            f->slot_cursor[p] = s8((f->slot_cursor[p] + 1) & 3);
            se(kSeCursor);
        }
    }
    // When player 0 presses OK, step6 becomes 2 before player 1 is handled in the same frame.
    // Player 1's cursor may still move, but presses no longer count.
    if (Sys->step6 != 1) return;
    const bool any_open = (f->slot_open | f->slot_opening) != 0;
    if (r.pressed & kDecide) {
        if (t.row == 0) {
            const s32 s = f->slot_cursor[p] & 3;
            if (slot_busy(f, s)) {
                se(kSeRefused);
                return;
            }
            t.step = 2;
            f->type_timer[p] = kPanelFrames;
            f->slot_editor[s] = s8(p);
            // The slot is claimed at once, before its pause ends, so the other player is refused
            // from this moment on.
            f->slot_opening = u8(f->slot_opening | bit(s));
            // All five live values are saved for a cancel, and the variant also for a return to
            // the same unit.
            f->slot_side[s][1] = f->slot_side[s][0];
            f->slot_ctrl[s][1] = f->slot_ctrl[s][0];
            f->slot_sel[s][1] = f->slot_sel[s][0];
            f->slot_level[s][1] = f->slot_level[s][0];
            f->slot_variant[s][1] = f->slot_variant[s][0];
            se(kSeDecide);
        } else {
            // OK waits until neither player has a slot open, so a half-edited slot never reaches
            // the prompt.
            if (any_open) {
                se(kSeRefused);
                return;
            }
            Sys->step6 = 2;
            Sys->timer2 = kFlashFrames;
            f->ok_player = u8(p);
            f->item_flash = u8(f->item_flash | 8);
            Sys2->hold_bits = s8(r.cur & kHoldBits);
            se(kSeDecide);
        }
    } else if ((r.pressed & kCancel) && p == f->menu_player) {
        if (any_open) {
            se(kSeRefused);
            return;
        }
        item_close(f);
        se(kSeCancel);
    }
}

void type_variant(FreeWorkRec* f, s32 p) {
    const s32 s = f->slot_cursor[p] & 3;
    const MenuPadRec& r = pad(f, p);
    const s32 n = variants(sel(f, s));
    s8& v = variant(f, s);
    const s8 before = v;
    // Wraps within the row's variants: row 4 has 5, so left from 0 gives 4 and right from 4 gives
    // 0.
    if (r.repeat & kLeft) v = s8(v - 1 < 0 ? n - 1 : v - 1);
    else if (r.repeat & kRight) v = s8(v + 1 > n - 1 ? 0 : v + 1);
    if (v != before) se(kSeCursor);
    if (r.pressed & kDecide) {
        f->type[p].step = 6;
        f->type_timer[p] = kPanelFrames;
        // Marks the closing pause too; type_pause clears it together with the open bits when step
        // 6 ends.
        f->variant_opening = u8(f->variant_opening | bit(s));
        se(kSeDecide);
    } else if (r.pressed & kCancel) {
        // Back to the pause before the slot editing, not out of the slot: slot_open stays set and
        // the saved copies are kept.
        f->type[p].step = 2;
        f->type_timer[p] = kPanelFrames;
        f->variant_open = u8(f->variant_open & ~bit(s));
        v = sel(f, s) == f->slot_sel[s][1] ? f->slot_variant[s][1] : 0;
        se(kSeCancel);
    }
}

// The 16-frame pauses between the sub-steps.
void type_pause(FreeWorkRec* f, s32 p) {
    if (!count_down(&f->type_timer[p])) return;
    const s32 s = f->slot_cursor[p] & 3;
    auto& t = f->type[p];
    // Even steps are pauses and odd ones take input: 0 leads to 1 (choose), 2 to 3 (edit), 4 to 5
    // (variant) and 6 back to 0.
    switch (t.step) {
        case 0:
            t.step = 1;
            t.row = 0;
            break;
        case 2:
            t.step = 3;
            f->slot_opening = u8(f->slot_opening & ~bit(s));
            f->slot_open = u8(f->slot_open | bit(s));
            break;
        case 4:
            t.step = 5;
            f->variant_opening = u8(f->variant_opening & ~bit(s));
            f->variant_open = u8(f->variant_open | bit(s));
            break;
        default:
            t.step = 0;
            // Step 0 is a pause of its own, so its timer is started again here; a confirmed
            // variant waits twice 16 frames before the next choice.
            f->type_timer[p] = kPanelFrames;
            f->slot_open = u8(f->slot_open & ~bit(s));
            f->variant_open = u8(f->variant_open & ~bit(s));
            f->variant_opening = u8(f->variant_opening & ~bit(s));
            break;
    }
}

void free_type(FreeWorkRec* f) {
    if (Sys->step6 == 0) {
        Sys->step6 = 1;
        f->type_timer[0] = f->type_timer[1] = kPanelFrames;
    }
    if (Sys->step6 == 2) {
        if (!count_down(&Sys->timer2)) return;
        // Set before the steps are saved, so a cancelled prompt returns to slot choosing and not
        // to a finished OK flash.
        Sys->step6 = 1;
        free_ready_check(f, f->ok_player);
        return;
    }
    for (s32 p = 0; p < 2; p++) {
        if (!joined(f, p)) continue;
        switch (f->type[p].step) {
            case 1: type_choose(f, p); break;
            case 3: type_edit(f, p); break;
            case 5: type_variant(f, p); break;
            default: type_pause(f, p); break;
        }
        if (Sys->step4 != 2) return;   // the item closed or the OK was pressed
    }
}

s32 free_item(FreeWorkRec* f) {
    switch (Sys->step5) {
        case 0: free_name(f); break;
        case 1: free_stage(f); break;
        case 2: free_type(f); break;
        default: break;
    }
    free_work_move();
    free_work_trans();
    return 0;
}

// ---- the ready prompt -----------------------------------------------------------------------

void prompt_cancel(FreeWorkRec* f) {
    // Goes back to where free_ready_check was called from, either the menu or the slot item.
    steps_to(f->return_steps[0], f->return_steps[1], f->return_steps[2], s8(f->return_steps[3]));
    f->item_open = u8(f->item_open & ~8);
    f->prompt_kind = 0;
    Sys2->hold_bits = 0;
}

s32 free_prompt(FreeWorkRec* f) {
    s32 answer = 0;
    switch (Sys->step5) {
        case 0:
            Sys->step5 = 1;
            Sys->timer3 = kPanelFrames;
            f->prompt_kind = 2;
            f->prompt_answer = 0;
            f->prompt_done = 0;
            Pset00Set(2);
            break;
        case 1:
            if (count_down(&Sys->timer3)) Sys->step5 = 2;
            break;
        case 2: {
            const MenuPadRec& r = pad(f, f->prompt_player);
            const u8 was = f->prompt_answer;
            if (r.repeat & kUp) f->prompt_answer = 0;
            else if (r.repeat & kDown) f->prompt_answer = 1;
            if (f->prompt_answer != was) se(kSeCursor);
            if (r.pressed & kDecide) {
                Sys->step5 = 3;
                Sys->timer3 = kPromptFrames;
                f->prompt_done = 1;
                // Added to the bits held when the prompt was asked for, so either press can
                // contribute.
                Sys2->hold_bits = s8(Sys2->hold_bits | (r.cur & kHoldBits));
                se(kSeDecide);
            } else if (r.pressed & kCancel) {
                prompt_cancel(f);
                se(kSeCancel);
            }
            break;
        }
        case 3:
            // While the load is unfinished the test stops before count_down, so the 64 frames
            // start only after it.
            if (f->load_done != 1 || !count_down(&Sys->timer3)) break;
            // Answer 0 starts the battle; answer 1 goes back like a cancel, after the same wait.
            if (f->prompt_answer == 0) {
                Sys->step5 = 4;
                CpSnd_stream_fade_out(2, 120, 1);
                FadeInit(1, 8);
            } else {
                prompt_cancel(f);
            }
            break;
        case 4:
            // The screen's work is torn down only once the fade is complete.
            if (!Fade(1)) break;
            Sys->step5 = 5;
            WorkInitAll();
            CpSnd_se_off();
            break;
        default:
            // This step does not advance by itself: the 1 it returns makes free_main_menu leave
            // the screen.
            free_ready_set();
            answer = 1;
            break;
    }
    free_work_move();
    free_work_trans();
    return answer;
}

using FreeModeFn = s32 (*)(FreeWorkRec*);
const FreeModeFn free_mode_jmp[4] = {free_loading, free_menu, free_item, free_prompt};

// One unit record filled from a slot.
void ready_unit(FreeWorkRec* f, s32 u, s32 s, s8 pad_no) {
    Sys2->slot_pad[u] = pad_no;
    Sys2->pl_cpu_level[u] = level(f, s);
    Sys2->pl_side[u] = side(f, s);
    s32 row = sel(f, s);
    s32 var = variant(f, s);
    // The draw is made here and not stored in the slot, so the slot stays random and a later
    // battle draws anew.
    if (row == kRandomSel) {
        row = type_random_set(f, side(f, s));
        var = weapon_random_set(f, row);
    }
    if (row < 0 || row >= 32) row = 0;   // not reached: an empty slot takes no record
    s8 type = type_param_tbl[row][0];
    s8 weapon = type_param_tbl[row][2];
    // The fourth choice of row 11 is no real variant: it becomes variant 0 with weapon set 1.
    if (type == 4 && var == 3) {
        var = 0;
        weapon = 1;
    } else if (type == 0 && var == 2) {
        // The third choice of row 0 depends on the stage: with stage_flag 1 it is written as 3
        // instead of 2.
        var += f->stage_flag;
    }
    Sys2->pl_unit[2 * u] = type;
    Sys2->pl_variant[2 * u] = s8(var);
    Sys2->pl_weapon[2 * u] = weapon;
    KX_TRACE("free unit %d slot %d pad %d side %d type %d variant %d weapon %d level %d", u, s, pad_no,
             side(f, s), type, var, weapon, level(f, s));
}

}  // namespace

// ---- pads -------------------------------------------------------------------------------------

void MakePadInfo(MenuPadRec* rec, u16 held) {
    // The old word has to move to prev before cur is overwritten, since both edge words below are
    // taken from it.
    rec->prev = rec->cur;
    rec->cur = held;
    rec->pressed = u16(held & ~rec->prev);
    rec->released = u16(rec->prev & ~held);
    rec->repeat = rec->pressed;
    for (s32 b = 0; b < 16; b++) {
        if (!(held >> b & 1)) {
            rec->hold[b] = 0;
            continue;
        }
        rec->hold[b]++;
        if (rec->hold[b] >= 31) {
            rec->repeat = u16(rec->repeat | 1u << b);
            // Five short of the limit of 31, so a button held from frame 1 reports on frames 1,
            // 31, 36, 41 and so on.
            rec->hold[b] = 26;
        }
    }
}

s32 FreeModeSelect() {
    FreeWorkRec* f = fw();
    f->pad_present = 0;
    for (s32 p = 0; p < 2; p++) {
        MakePadInfo(&f->pad_rec[p], Psw[p].held);
        if (Padinfo[p].busy == 0) f->pad_present = u8(f->pad_present | bit(p));
    }
    for (s32 p = 0; p < 2; p++) {
        MenuPadRec& r = f->pad_rec[p];
        // A pad can join with Start up to the prompt but not during it, so the player chosen to
        // answer stays right.
        if (joined(f, p) || Sys->step4 >= 3 || !(r.pressed & kStart) || !(f->pad_present >> p & 1)) continue;
        f->entry_bits = u8(f->entry_bits | bit(p));
        // The press is used up; left in place, the menu would read it this same frame as the short
        // cut to the prompt.
        r.pressed = u16(r.pressed & ~kStart);
        const s32 s = p == 0 ? 0 : 3;
        // The new player takes his outer slot over from the CPU; a slot already set to a player is
        // left as it is.
        if (ctrl(f, s) == -1) ctrl(f, s) = s8(p);
        KX_TRACE("free pad %d joins", p);
    }
    const u8 step = Sys->step4;
    // Taken before the handler runs, as the handler changes step5.
    const bool entering = step == 0 && Sys->step5 == 0;
    const s32 r = step < 4 ? free_mode_jmp[step](f) : 0;
    if (kx_trace_sink) {
        // One line whenever the screen's state changes (and on each entry).
        static char last[128];
        if (entering) last[0] = 0;
        char now[128];
        std::snprintf(now, sizeof now, "free s%u.%u.%u item %x/%x types %u.%u %u.%u slots %x/%x stage %d ready %u",
                      Sys->step4, Sys->step5, Sys->step6, f->item_open, f->item_flash, f->type[0].step, f->type[0].row,
                      f->type[1].step, f->type[1].row, f->slot_open, f->slot_opening, f->stage_sel, f->load_done);
        if (std::strcmp(now, last) != 0) {
            std::memcpy(last, now, sizeof last);
            KX_TRACE("%s", now);
        }
    }
    return r;
}

// ---- checks -----------------------------------------------------------------------------------

s32 free_unit_kind(s32 row) {
    // Out-of-range rows come back unchanged, so empty and random stay recognisable.
    if (row < 0 || row >= 32) return row;
    const s32 type = type_param_tbl[row][0];
    // The table's types are 0 to 20 and 32 to 42. Closing the gap (33 becomes 22, 42 becomes 31)
    // gives each its own bit in a 32-bit mask.
    return type < 32 ? type : type - 11;
}

void type_no_set(FreeWorkRec* f, s32 s) {
    const s8 v = sel(f, s);
    f->slot_kind[s] = v == kEmptySel || v == kRandomSel ? v : s8(free_unit_kind(v));
}

s32 type_select_check(FreeWorkRec* f, s32 s) {
    // Checks the side only; whether the stage accepts the unit is kept apart in slot_stage_ok.
    return kind_on(f->slot_kind[s], f->side_kinds[side(f, s) & 1]) ? 1 : 0;
}

void type_right_check(FreeWorkRec* f, s32 s) {
    // While the stage is still random no slot counts as unfit.
    const bool ok = f->stage_id == kRandomStage || kind_on(f->slot_kind[s], stage_mask(f->stage_id));
    f->slot_stage_ok = u8(ok ? f->slot_stage_ok | bit(s) : f->slot_stage_ok & ~bit(s));
}

void stage_right_check(FreeWorkRec* f) {
    f->stage_id = f->stage_sel;
    if (f->stage_sel < 0 || f->stage_sel >= kFreeStages) {
        // One bit per slot, all four set. stage_id keeps the list number here, and stage_flag
        // keeps its earlier value.
        f->slot_stage_ok = 15;
        return;
    }
    // The list position is turned into the real stage number, which indexes the stage masks, and
    // into the flag that ready_unit adds.
    const StageNoPair& e = StageNoTbl[5].pairs[f->stage_sel];
    f->stage_id = s8(e.stage);
    f->stage_flag = s8(e.kind);
    f->slot_stage_ok = 0;
    for (s32 s = 0; s < 4; s++) type_right_check(f, s);
}

s32 team_select_check(FreeWorkRec* f, s32 p) {
    s32 count[2] = {0, 0};
    for (s32 s = 0; s < 4; s++)
        if (sel(f, s) != kEmptySel) count[side(f, s) & 1]++;
    // 4 is one past the last slot number, so it cannot be mistaken for a slot to move.
    if (count[0] && count[1]) return 4;
    const s8* row = team_search_tbl[p & 1];
    auto movable = [&](s32 s, bool human) {
        // The slot being edited, one the other player has open and empty ones are never moved.
        return s != f->slot_cursor[p & 1] && !slot_busy(f, s) && sel(f, s) != kEmptySel &&
               (ctrl(f, s) == -1) != human;
    };
    // CPU slots go first, so a human is moved only when no CPU slot can be.
    for (s32 i = 0; i < 4; i++)
        if (movable(row[i], false)) return row[i];
    // Only the last two entries are tried, slots 0 and 3, as no other slot can belong to a player.
    for (s32 i = 2; i < 4; i++)
        if (movable(row[i], true)) return row[i];
    return -1;
}

s32 team_select_right(FreeWorkRec* f, s32 p) {
    const s32 r = team_select_check(f, p);
    // Nothing has been changed at this point, so the caller can simply put its own side back.
    if (r < 0) return 0;
    if (r != 4) {
        side(f, r) = s8(side(f, r) ^ 1);
        if (!type_select_check(f, r)) make_random(f, r);
    }
    const s32 s = f->slot_cursor[p & 1] & 3;
    if (!type_select_check(f, s)) make_random(f, s);
    return 1;
}

// ---- random picks -----------------------------------------------------------------------------

s32 stage_random_check(FreeWorkRec* f) {
    s8 cand[kFreeStages];
    s32 n = 0;
    for (s32 e = 0; e < kFreeStages; e++) {
        const u32 mask = stage_mask(StageNoTbl[5].pairs[e].stage);
        bool all = true;
        // Empty and random slots accept every stage, so with four random slots all 23 are
        // candidates.
        for (s32 s = 0; s < 4; s++) all = all && kind_on(f->slot_kind[s], mask);
        if (all) cand[n++] = s8(e);
    }
    // With no common stage the present one is kept if it is a real stage, otherwise position 0.
    if (n == 0) return f->stage_sel >= 0 && f->stage_sel < kFreeStages ? f->stage_sel : 0;
    return cand[(Random() & 255) % n];
}

// Ignores the slots, unlike stage_random_check; free_stage turns those that do not fit random
// afterwards.
s32 stage_random_set(FreeWorkRec*) { return (Random() & 255) % kFreeStages; }

s32 type_random_set(FreeWorkRec* f, s32 side_no) {
    // A unit has to be allowed both on its side and on the stage.
    const u32 mask = f->side_kinds[side_no & 1] & stage_mask(f->stage_id);
    s8 cand[32];
    s32 n = 0;
    for (s32 row = 0; row < 32; row++) {
        const s32 k = free_unit_kind(row);
        if (k >= 0 && k < 32 && (mask >> k & 1)) cand[n++] = s8(row);
    }
    if (n == 0) {
        KX_TRACE("free random unit: no row fits side %d on stage %d", side_no, f->stage_id);
        // Rows 0 and 10 are the first rows that side 0 and side 1 may take.
        return side_no ? 10 : 0;
    }
    return cand[(Random() & 255) % n];
}

s32 weapon_random_set(FreeWorkRec*, s32 row) {
    const s32 n = variants(row);
    // The mask keeps the value at zero or above before the remainder, so the result is always 0 to
    // n - 1.
    return n < 2 ? 0 : (Random() & 255) % n;
}

// ---- the battle written -----------------------------------------------------------------------

void free_ready_set() {
    FreeWorkRec* f = fw();
    for (s32 u = 0; u < 4; u++) {
        // -1 marks an unused record, which FreeKXTypeSet skips, so a battle with fewer than four
        // units leaves the rest out.
        Sys2->pl_side[u] = Sys2->slot_pad[u] = Sys2->pl_cpu_level[u] = -1;
        Sys2->pl_unit[2 * u] = Sys2->pl_variant[2 * u] = Sys2->pl_weapon[2 * u] = -1;
    }
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    Sys2->side_cpu_need[0] = Sys2->side_cpu_need[1] = 0;
    Sys->entry_mask = 0;

    bool taken[4] = {false, false, false, false};
    // Humans come first so that a player's unit is always the record of his own number, whichever
    // slot it came from.
    for (s32 q = 0; q < 2; q++) {
        for (s32 s = 0; s < 4; s++) {
            if (ctrl(f, s) != q) continue;
            if (sel(f, s) != kEmptySel) {
                ready_unit(f, q, s, s8(q));
                taken[q] = true;
                Sys->entry_mask = u8(Sys->entry_mask | bit(q));
                Sys->side_humans[side(f, s) & 1]++;
                nando_pl_set(s8(q));
            }
            // A pad takes one slot at most: the search ends at the first slot it controls.
            break;
        }
    }
    s32 next = 0;
    // CPU slots fill the free records in slot order. With player 1 in slot 3 as the only human,
    // record 1 is taken, so slots 0, 1 and 2 go to records 0, 2 and 3.
    for (s32 s = 0; s < 4; s++) {
        if (ctrl(f, s) != -1 || sel(f, s) == kEmptySel) continue;
        while (next < 4 && taken[next]) next++;
        if (next >= 4) break;
        ready_unit(f, next, s, -1);
        taken[next] = true;
        Sys2->side_cpu_need[side(f, s) & 1]++;
    }
    NfNameTexMake();
    // A battle without humans would leave no pad in the mask, so the joined pads are put back, or
    // both if none is joined.
    if (Sys->entry_mask == 0) Sys->entry_mask = f->entry_bits ? f->entry_bits : 3;
    MachinePlIdSet();
    // Each unit has a pair of entries; the second is copied only after all records are filled.
    for (s32 u = 0; u < 4; u++) {
        Sys2->pl_unit[2 * u + 1] = Sys2->pl_unit[2 * u];
        Sys2->pl_variant[2 * u + 1] = Sys2->pl_variant[2 * u];
        Sys2->pl_weapon[2 * u + 1] = Sys2->pl_weapon[2 * u];
    }
    Sys2->cur_group = 5;
    // The position in the list is stored, not stage_id; group 5 is the same table row that
    // stage_right_check reads.
    Sys2->cur_round = f->stage_sel;
    KX_TRACE("free ready stage %d entry %x humans %d %d cpu %d %d", f->stage_sel, Sys->entry_mask,
             Sys->side_humans[0], Sys->side_humans[1], Sys2->side_cpu_need[0], Sys2->side_cpu_need[1]);
}

void FreeKXTypeSet() {
    PlayerWorkInit();
    for (s32 i = 0; i < 6; i++) {
        Sys->load_type[i] = -1;
        Sys->load_var[i] = 0;
        Sys->load_side[i] = -1;
    }
    Sys2->player_side = -1;
    for (s32 u = 0; u < 4; u++) {
        if (Sys2->pl_unit[2 * u] == -1) continue;
        PlWork* w = pl_work(u);
        w->obj.alive = 1;
        w->cfg.cpu_pilot = Sys2->slot_pad[u] < 0 ? 1 : 0;
        w->cfg.team = u8(Sys2->pl_side[u] & 1);
        w->cfg.unit_type = u8(Sys2->pl_unit[2 * u]);
        w->cfg.variant = u8(Sys2->pl_variant[2 * u]);
        w->cfg.sub_kind = Sys2->pl_weapon[2 * u];
        w->cfg.pilot_rank = 0;
        // A level outside 0 to 4 counts as 2, which keeps the table index in range.
        const s32 lv = Sys2->pl_cpu_level[u] >= 0 && Sys2->pl_cpu_level[u] < 5 ? Sys2->pl_cpu_level[u] : 2;
        w->cfg.unit_level = free_nando_tbl[lv][0];
        w->em.level_offset = free_nando_tbl[lv][1];
        // The first human record decides, so player 0's side wins over player 1's.
        if (!w->cfg.cpu_pilot && Sys2->player_side < 0) Sys2->player_side = s8(w->cfg.team);
        // Collects each combination of type, variant and side once; two equal units on one side
        // share an entry. At most four units are entered, so six places are enough.
        for (s32 i = 0; i < 6; i++) {
            if (Sys->load_type[i] == s8(w->cfg.unit_type) && Sys->load_var[i] == s8(w->cfg.variant) &&
                Sys->load_side[i] == s8(w->cfg.team))
                break;
            // Entries are filled from the front, so the first -1 is the end of the list and no
            // match can follow it.
            if (Sys->load_type[i] == -1) {
                Sys->load_type[i] = s8(w->cfg.unit_type);
                Sys->load_var[i] = s8(w->cfg.variant);
                Sys->load_side[i] = s8(w->cfg.team);
                break;
            }
        }
    }
    // Only a battle without human units gets here with -1, and it takes a side at random.
    if (Sys2->player_side < 0) Sys2->player_side = s8(Random() & 1);
    PlAppRndPosSet();
    for (s8& c : Sys->app_count) c = 0;
    for (AppDemoEntry& e : AppDemoWork) e.present = 0;
    GameAppOrderSet(true);
    EmKxAppSet();
    GameStorePlSet();
}
