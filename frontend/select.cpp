/*
 * Runs the selection screens before a battle: side, stage or course, player name and units. The
 * caller runs a screen's entry function once a frame until it returns 1; Sys->step4 picks the
 * phase (init, move, exit), Sys->step5 the step inside it, and on the pad-driven screens
 * step[pad][0] follows one pad's progress. Choices are written to Sys2 when confirmed, while
 * cursors, timers and load flags stay in the SelectWork record. Loads are queued early and waited
 * for later: the team screen queues the stage pictures and the font, and a later screen holds
 * until the matching ready flag is set.
 */
#include "frontend/select.h"

#include <cstring>

#include "battle/free_main.h"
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
#include "frontend/select_panel.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyboard.h"
#include "services/load_map.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "weapons/screen/sbuff.h"
#include "world/view.h"
#include "world/work.h"
#include "world/work_trans.h"

// ---- tables -----------------------------------------------------------------------------------

const MobileTypeEntry mobile_type_tbl[kMobileEntries] = {
    {33, 0, -1}, {20, 1, -1}, {19, 4, 0}, {2, 0, 0},  {17, 0, 0}, {1, 0, 0},  {0, 2, 0}, {3, 1, 0},
    {4, 3, 0},   {5, 1, 0},   {6, 0, 0},  {11, 0, 0}, {7, 0, 0},  {8, 0, 0},  {16, 0, 0}, {14, 0, 0},
    {15, 0, 0},  {13, 0, 0},  {12, 0, 0}, {9, 0, -1}, {10, 0, -1}, {18, 0, 0},
};

namespace {
// Both ends are included, so bits(0, 6) is 0x7f. The upper end must stay below 32, the width of
// the shifted word.
constexpr u32 bits(s32 from, s32 to) {
    u32 m = 0;
    for (s32 i = from; i <= to; i++) m |= 1u << i;
    return m;
}
}  // namespace

namespace {
// Rows 0 and 1 are the entries allowed for a pad's first and second unit, rows 2 and 3 those
// allowed for side 0 and side 1. select_unit_mask ANDs one of each: first unit on side 0 leaves
// entries 1 to 6.
constexpr u32 kMaskTbl[4] = {
    bits(1, 12) | bits(14, 20),
    bits(0, 0) | bits(3, 9) | bits(11, 11) | bits(13, 13) | bits(19, 21),
    bits(0, 6),
    bits(7, 21),
};
}  // namespace
const u32 select_mask_tbl[4] = {kMaskTbl[0], kMaskTbl[1], kMaskTbl[2], kMaskTbl[3]};

// Indexed by unit type, with type 33 read at index 21. Some types share a model, for example 4 and
// 5 both give 4, so having loaded one serves the other.
const s8 model_no_tbl[22] = {0, 1, 2, 3, 4, 4, 5, 6, 6, 7, 7, 8, 9, 10, 11, 11, 12, 13, 14, 15, 16, 17};
// Indexed by unit type up to 33; -1 plays nothing.
const s8 select_cpsnd_tbl[34] = {0,  1,  0,  4,  4,  4,  5,  4,  4,  4,  4,  4,  4,  4,  4,  4,  6,
                                 2,  4,  0,  0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 3};
// Indexed by face number; 0 means no line. The 128 does not fit a signed byte, so mobile_exit10
// reads entries back through u8.
const s8 sel_voice_tbl[18] = {0, s8(128), 53, 51, 39, 37, 42, 0, 0, 49, 44, 44, 33, 42, 53, 45, 41, 44};

// Indexed by the versus cursor; the first column is the picture number. Cursor 23, the random
// choice, lies past the end and is handled in select_shown_stage.
const s8 stage_vs_tbl[23][2] = {{0, 0},   {17, 1}, {12, 1}, {1, 0},  {2, 0},  {18, 0}, {19, 0}, {3, 0},
                                {22, 0},  {4, 0},  {5, 0},  {6, 0},  {20, 0}, {7, 0},  {8, 0},  {13, 1},
                                {14, 1},  {15, 1}, {9, 1},  {21, 0}, {16, 1}, {10, 1}, {11, 1}};
const s8 stage_course_first_tbl[4] = {0, 3, 7, 15};
// Cursor positions, not picture numbers. They are the 16 positions of stage_vs_tbl that
// select_stage_step can stop on, so a random draw cannot give a stage the cursor skips. A change
// to either table or to the skip rule must be carried over here.
const s8 stage_random_tbl[16] = {0, 2, 3, 4, 7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 20, 21};

namespace {
// Every list the cursors walk keeps an allowed entry, so their loops end.
constexpr bool masks_leave_an_entry() {
    for (s32 k = 0; k < 2; k++)
        for (s32 s = 0; s < 2; s++)
            if ((kMaskTbl[k] & kMaskTbl[2 + s]) == 0) return false;
    return true;
}
static_assert(masks_leave_an_entry());
// The cursors of unit 0 and unit 1 start on allowed entries.
static_assert(kMaskTbl[0] >> 6 & kMaskTbl[2] >> 6 & 1);
static_assert(kMaskTbl[0] >> 8 & kMaskTbl[3] >> 8 & 1);
static_assert(kMaskTbl[1] >> 6 & kMaskTbl[2] >> 6 & 1);
static_assert(kMaskTbl[1] >> 8 & kMaskTbl[3] >> 8 & 1);

constexpr u16 kLeft = 0x800, kRight = 0x400, kUp = 0x2000, kDown = 0x1000, kCross = 0x40;
// Takes in kCross and shares no bit with the four directions.
constexpr u16 kDecide = 0x82f0;
constexpr s8 kKindArcade = 0, kKindFree = 1, kKindCampaign = 2;

SelectWorkRec* sw() { return SelectWork(); }
bool arcade() { return Sys2->game_kind == kKindArcade; }
bool both_sides() { return Sys->side_humans[0] && Sys->side_humans[1]; }
bool active(s32 pad) { return (Sys->entry_mask >> pad & 1) != 0; }
// Any side other than 0 counts as side 1, including the -1 of a pad that has not chosen yet.
s32 side_of(s32 pad) { return Sys2->pl_side[pad & 3] == 0 ? 0 : 1; }
// The mask keeps the result usable as an index; a first_player of -1 would give 3.
s32 lead() { return Sys2->first_player & 3; }
void advance() { Sys->step5++; }
// step5 has to restart with the phase, because the step tables of each phase count from 0.
void to_phase(u8 phase) {
    Sys->step4 = phase;
    Sys->step5 = 0;
}
// The flag is cleared at once and set to 1 by the queued callback. The callback holds the flag's
// address, so the record must stay in place until it has run.
void queue_flag(u8* flag) {
    *flag = 0;
    BgFunc(bg_call<slct_bgload_flag_ctr>, 1, ee_addr(flag));
}
// model_load_check, queued behind the load, clears the loading bit and records the model as
// present.
void queue_model(SelectWorkRec* w, s32 model) {
    Game_Select_load(2, model);
    BgFunc(bg_call<model_load_check>, 2, ee_addr(w), u32(model));
}
// Counts a timer down; true once it has reached 0.
bool count_down(s16* t) {
    if (*t > 0) --*t;
    return *t <= 0;
}

void pads_info() {
    for (s32 p = 0; p < 2; p++) MakePadInfo(&sw()->pad[p], Psw[p].held);
}

using PhaseFn = s32 (*)(SelectWorkRec*);
using StepFn = void (*)(SelectWorkRec*);
using PadFn = void (*)(SelectWorkRec*, s32);

// The frame every screen but the name select runs.
s32 select_frame(const char* screen, const PhaseFn* phases) {
    pads_info();
    WorkTransReset();
    // Read once before the call, so a phase change made inside takes effect on the next frame and
    // one call never runs two phases.
    const u8 phase = Sys->step4;
    const s32 r = phase < 3 ? phases[phase](sw()) : 0;
    WorkMove(6);
    WorkTransSetMove(6);
    GameTransSet(WorkTrans);
    select_trace(screen);
    return r;
}

// Runs one step a frame. A step number past the table does nothing, so the screen idles instead of
// reading beyond it.
void run_steps(const StepFn* table, s32 count, SelectWorkRec* w) {
    const u8 s = Sys->step5;
    if (s < count) table[s](w);
}

// The pads advance independently: one may still be choosing while the other waits in step 3.
void run_pads(const PadFn* table, SelectWorkRec* w) {
    for (s32 p = 0; p < 2; p++) {
        if (!active(p)) continue;
        const u8 s = w->step[p][0];
        if (s < 4) table[s](w, p);
    }
}

// The masks must match bit for bit: with entry_mask 3, a done_mask of 1 keeps the screen open
// until pad 1 is done too.
bool all_done(const SelectWorkRec* w) { return w->done_mask == Sys->entry_mask; }

void trace_sys2(const char* what, s32 pad, s32 value) { KX_TRACE("select write %s %d = %d", what, pad, value); }

// ---- team select --------------------------------------------------------------------------------

void team_main_init(SelectWorkRec* w, s32 pad) {
    // A pad that already has a side skips the choice but must still be counted, since team_init00
    // has zeroed side_humans and both_sides() depends on it.
    if (Sys2->pl_side[pad] >= 0) {
        w->step[pad][0] = 3;
        Sys->side_humans[Sys2->pl_side[pad] & 1]++;
        return;
    }
    w->step[pad][0] = 1;
    w->side_cursor[pad] = s8(pad & 1);
}

void team_main_move(SelectWorkRec* w, s32 pad) {
    const MenuPadRec& in = w->pad[pad];
    // Kept so that the sound plays only when the cursor really moves, not when left is pressed on
    // side 0 again.
    const s8 before = w->side_cursor[pad];
    if (in.pressed & kLeft) w->side_cursor[pad] = 0;
    else if (in.pressed & kRight) w->side_cursor[pad] = 1;
    if (w->side_cursor[pad] != before) CpSnd_comn_se(nullptr, 40);
    // Arcade accepts the whole button group, the other kinds kCross alone.
    const u16 decide = arcade() ? kDecide : kCross;
    if (!(in.pressed & decide)) return;
    w->step[pad][0] = 2;
    w->timer[pad] = 32;
    w->decision[pad] = 1;
    CpSnd_comn_se(nullptr, 4);
    const s8 side = w->side_cursor[pad];
    Sys2->pl_side[pad] = side;
    trace_sys2("side", pad, side);
    Sys->side_humans[side & 1]++;
    // Records who confirmed first; stage_init00 gives that pad the stage cursor. Pads with a side
    // set beforehand do not enter the list, so its first entry can stay -1.
    if (w->decided_count < 4) w->decision_order[w->decided_count++] = s8(pad);
    if (arcade()) nando_pl_set(s8(pad));
}

void team_main_wait(SelectWorkRec* w, s32 pad) {
    if (count_down(&w->timer[pad])) w->step[pad][0] = 3;
}

// Runs again every frame while the other pad is still choosing; setting the same bit twice changes
// nothing.
void main_exit(SelectWorkRec* w, s32 pad) { w->done_mask = u8(w->done_mask | 1u << pad); }

const PadFn team_main_jmp[4] = {team_main_init, team_main_move, team_main_wait, main_exit};

void team_init00(SelectWorkRec* w) {
    advance();
    WorkInitAll();
    // Has to come before the loads are queued, as it also wipes the ready flags and the model
    // mask.
    std::memset(w, 0, sizeof *w);
    SetPerspective(0);
    init_screen();
    cpVramClearEX();
    if (arcade()) SlctSndLoad();
    Game_Select_load(0, 0);
    w->caption_count = w->done_mask = w->screen_phase = w->decided_count = 0;
    for (s32 s = 0; s < 4; s++) {
        w->step[s][0] = w->step[s][1] = 0;
        w->decision[s] = 0;
        // 0 is a valid pad number, so -1 marks a free place.
        w->decision_order[s] = -1;
        const s8 side = Sys2->pl_side[s];
        w->side_cursor[s] = side >= 0 ? side : s8(s & 1);
        // Only a pad without a side loses its rank and its brief_mask bit; one that keeps its side
        // keeps both.
        if (side == -1) {
            Sys2->pl_rank[s] = 0;
            Sys2->brief_mask = u8(Sys2->brief_mask & ~(1u << s));
        }
    }
    // Recounted from zero as each pad passes team_main_init or team_main_move.
    Sys->side_humans[0] = Sys->side_humans[1] = 0;
    if (Sys2->game_kind != kKindCampaign && Sys2->music_req) CpSnd_stream_bgm_req(10);
    // The request is used up even where no music was started, as in the campaign.
    Sys2->music_req = 0;
}

void team_init10(SelectWorkRec* w) {
    // Nothing further is queued until the first load, started in team_init00, has finished.
    if (BgLoadStatus()) return;
    advance();
    if (arcade()) Stage_Select_load();
    // Queued after the stage pictures; stage_init10 waits on this flag.
    queue_flag(&w->stage_pic_ready);
    System_Font_load();
    Font_Skbd_Ask_load(1);
    queue_flag(&w->font_ready);
    if (arcade()) {
        // Cleared before the first model is queued, so no model from earlier counts as loaded.
        w->model_mask = 0;
        queue_model(w, 18);
    }
}

void team_init20(SelectWorkRec*) {
    advance();
    Pset01Set(0);
    FadeInit(0, 8);
}

void team_init30(SelectWorkRec* w) {
    if (!Fade(0)) return;
    to_phase(1);
    w->screen_phase++;
}

const StepFn team_init_jmp[4] = {team_init00, team_init10, team_init20, team_init30};

void move_caption_wait(SelectWorkRec* w) {
    // No input is read until the caption count, zeroed by the init steps, has become nonzero.
    if (!w->caption_count) return;
    advance();
    w->screen_phase++;
}

void team_move10(SelectWorkRec* w) {
    run_pads(team_main_jmp, w);
    if (!all_done(w)) return;
    to_phase(2);
    // With no recorded decision, when every pad came in with its side set, the lead pad stands in.
    const s32 first = w->decision_order[0] >= 0 ? w->decision_order[0] : lead();
    s32 featured = side_of(first);
    // With humans on both sides the featured side is the one opposite the first to decide: pad 0
    // confirming side 0 first gives player_side 1. With one side occupied it is that pad's own
    // side.
    if (both_sides()) featured ^= 1;
    Sys2->player_side = s8(featured);
    trace_sys2("featured side", first, featured);
    // Starting the unit data here lets it load while the next screens are up; mobile_init40 waits
    // for the flag.
    if (arcade()) {
        Mobile_Select_load(side_of(lead()));
        Game_Select_load(1, side_of(lead()));
        queue_flag(&w->unit_data_ready);
    }
}

const StepFn team_move_jmp[2] = {move_caption_wait, team_move10};

// Both conditions must hold, so a slow load extends the exit and a fast one does not shorten it.
s32 exit_count(bool ready) {
    if (Sys->timer2 > 0) Sys->timer2--;
    return Sys->timer2 <= 0 && ready ? 1 : 0;
}

s32 team_select_init(SelectWorkRec* w) {
    run_steps(team_init_jmp, 4, w);
    return 0;
}
s32 team_select_move(SelectWorkRec* w) {
    run_steps(team_move_jmp, 2, w);
    return 0;
}
s32 team_select_exit(SelectWorkRec*) {
    if (Sys->step5 == 0) {
        advance();
        // The count starts on this same call, so the screen ends on the 32nd exit call.
        Sys->timer2 = 32;
    }
    return exit_count(true);
}
const PhaseFn team_select_jmp[3] = {team_select_init, team_select_move, team_select_exit};

// ---- stage select -------------------------------------------------------------------------------

void stage_main_init(SelectWorkRec* w, s32 pad) { w->step[pad][0] = (w->stage_chooser >> pad & 1) ? 1 : 3; }

// Only the pad in stage_chooser gets here. The stage cursor is shared by the whole screen, unlike
// the side and unit cursors, which are kept per pad.
void stage_main_move(SelectWorkRec* w, s32 pad) {
    const MenuPadRec& in = w->pad[pad];
    const s8 before = w->stage_cursor;
    const bool versus = both_sides();
    const s32 dir = (in.repeat & kLeft) ? -1 : (in.repeat & kRight) ? 1 : 0;
    if (dir) w->stage_cursor = s8(select_stage_step(w->stage_cursor, dir, versus));
    w->shown_stage = s8(select_shown_stage(w->stage_cursor, versus));
    if (w->stage_cursor != before) CpSnd_comn_se(nullptr, 40);
    if (in.pressed & kDecide) {
        w->step[pad][0] = 2;
        w->timer[pad] = 32;
        w->decision[pad] = 1;
        CpSnd_comn_se(nullptr, 4);
        const s32 side = side_of(pad);
        if (versus) {
            // The random slot is replaced before it is stored. A draw of 5 gives cursor 9, which
            // becomes vs_stage 9 and shows picture 4. vs_stage is thus a cursor position, never
            // 23.
            if (w->stage_cursor == 23) w->stage_cursor = stage_random_tbl[Random() & 15];
            Sys2->vs_stage = w->stage_cursor;
            Sys2->side_vs_wins[side] = 0;
            trace_sys2("versus stage", pad, Sys2->vs_stage);
        } else {
            // Courses are stored from 1 (cursor 2 gives group 3); a negative group means that none
            // has been chosen.
            Sys2->side_group[side] = s8(w->stage_cursor + 1);
            Sys2->side_round[side] = 0;
            Sys2->cur_group = Sys2->side_group[side];
            Sys2->cur_round = 0;
            trace_sys2("course", side, Sys2->side_group[side]);
        }
    }
    // Checked after the decision so that a random draw, which changes the cursor, also loads its
    // picture.
    if (w->stage_cursor != before) stage_vram_trans(w, 1);
}

void stage_main_wait(SelectWorkRec* w, s32 pad) {
    if (count_down(&w->timer[pad])) w->step[pad][0] = 3;
}

const PadFn stage_main_jmp[4] = {stage_main_init, stage_main_move, stage_main_wait, main_exit};

void stage_init00(SelectWorkRec* w) {
    advance();
    w->caption_count = w->done_mask = w->screen_phase = 0;
    w->stage_cursor = 0;
    w->stage_chooser = 0;
    const s8 first = w->decision_order[0];
    // The first pad to decide chooses, and only if its side has no course yet. With no chooser
    // every pad goes straight to step 3 and the screen finishes without input.
    if (first >= 0 && Sys2->side_group[side_of(first)] < 0) w->stage_chooser = u8(1u << first);
    for (s32 s = 0; s < 4; s++) {
        w->step[s][0] = w->step[s][1] = 0;
        w->decision[s] = 0;
    }
}

void stage_init10(SelectWorkRec* w) {
    // The first picture is loaded in the next step, so the stage pictures must be in memory by
    // then.
    if (w->stage_pic_ready) advance();
}

void stage_init20(SelectWorkRec* w) {
    advance();
    Pset01Set(1);
    stage_vram_trans(w, 1);
}

void stage_init30(SelectWorkRec*) { to_phase(1); }

const StepFn stage_init_jmp[4] = {stage_init00, stage_init10, stage_init20, stage_init30};

void stage_move10(SelectWorkRec* w) {
    run_pads(stage_main_jmp, w);
    if (!all_done(w)) return;
    to_phase(2);
    GameStageNoSet(both_sides() ? 1 : 0);
    for (s32 s = 0; s < 2; s++) {
        // Fills in a course for an occupied side that has none. In versus this applies to both
        // sides if still unset, because stage_main_move stores only vs_stage there; stage_kind 0
        // gives course 1, any other kind 4.
        if (!Sys->side_humans[s] || Sys2->side_group[s] >= 0) continue;
        Sys2->side_group[s] = Sys->stage_kind == 0 ? 1 : 4;
        Sys2->side_round[s] = 0;
        trace_sys2("course", s, Sys2->side_group[s]);
    }
}

const StepFn stage_move_jmp[2] = {move_caption_wait, stage_move10};

s32 stage_select_init(SelectWorkRec* w) {
    run_steps(stage_init_jmp, 4, w);
    return 0;
}
s32 stage_select_move(SelectWorkRec* w) {
    run_steps(stage_move_jmp, 2, w);
    return 0;
}
s32 stage_select_exit(SelectWorkRec* w) {
    if (Sys->step5 == 0) {
        advance();
        Sys->timer2 = 32;
    }
    // The name screen that needs the font does not start before it is loaded.
    return exit_count(w->font_ready != 0);
}
const PhaseFn stage_select_jmp[3] = {stage_select_init, stage_select_move, stage_select_exit};

// ---- name select --------------------------------------------------------------------------------

using NamePhaseFn = s32 (*)(SelectWorkRec*, s32);

void name_init00(SelectWorkRec* w, s32 pad) {
    // Returns without advancing, so the step repeats each frame until the font is there.
    if (!w->font_ready) return;
    // Must come before the keyboard is opened on the name, as it fills or clears the name buffer.
    NameSelectInit(pad);
    advance();
    w->caption_count = w->done_mask = w->screen_phase = 0;
    ::name_init00(pad);   // the keyboard on the pad's name
}

void name_init10(SelectWorkRec*, s32) {
    to_phase(1);
    Pset01Set(2);
}

void name_move00(SelectWorkRec* w, s32) {
    // Compared after the update to catch the one frame on which the keyboard opens; screen_phase
    // then rises once, not on every frame it stays open.
    const u8 was_open = Sys2->kbd_open;
    // The leading :: is needed: the plain name would find this namespace's own name_move00.
    if (::name_move00()) {
        advance();
        Sys->timer2 = 32;
        NfNameTexMake();
        NfNameInit();
        w->screen_phase++;
    }
    if (!was_open && Sys2->kbd_open) w->screen_phase++;
}

void name_move10(SelectWorkRec*, s32) {
    if (!count_down(&Sys->timer2)) return;
    to_phase(2);
    // Only the campaign fades to black here; name_select_exit waits for that fade, while the other
    // kinds end at once.
    if (Sys2->game_kind == kKindCampaign) {
        CpSnd_stream_fade_out(2, 120, 1);
        FadeInit(1, 8);
    }
}

s32 name_select_init(SelectWorkRec* w, s32 pad) {
    if (Sys->step5 == 0) name_init00(w, pad);
    else name_init10(w, pad);
    return 0;
}
s32 name_select_move(SelectWorkRec* w, s32 pad) {
    if (Sys->step5 == 0) name_move00(w, pad);
    else name_move10(w, pad);
    return 0;
}
s32 name_select_exit(SelectWorkRec*, s32) {
    if (Sys2->game_kind == kKindCampaign) return Fade(1) ? 1 : 0;
    return 1;
}
const NamePhaseFn name_select_jmp[3] = {name_select_init, name_select_move, name_select_exit};

// ---- unit select --------------------------------------------------------------------------------

bool direct_entry(const SelectWorkRec* w) { return Sys->join_mask && !w->join_chain; }
// The variant an entry stores. Four entries (types 0x21, 0x14, 0x09, 0x0a)
// give -1, which names no unit pack, model or motion list: a unit chosen
// there would fight as an empty slot. They store the type's first variant.
s8 entry_variant(const MobileTypeEntry& e) { return e.variant < 0 ? 0 : e.variant; }
// Both starts are allowed for a first and a second unit on their side, which the static_asserts
// above check. select_unit_step can therefore begin from a valid entry.
s8 start_entry(s32 side) { return side == 0 ? 6 : 8; }

void mobile_main_init(SelectWorkRec* w, s32 pad) {
    // Pad p owns unit slots 2p and 2p + 1. A filled first slot means the pad has chosen already,
    // so it goes straight to done.
    if (Sys2->pl_unit[2 * pad] >= 0) {
        w->step[pad][0] = 3;
        return;
    }
    w->step[pad][0] = 1;
    w->step[pad][1] = 0;
    w->unit_index[pad] = 0;
    w->unit_mask[pad] = select_unit_mask(0, side_of(pad));
    w->unit_cursor[pad][0] = w->unit_cursor[pad][1] = start_entry(side_of(pad));
    mobile_vram_trans(w, pad);
}

void mobile_type_move(SelectWorkRec* w, s32 pad) {
    const MenuPadRec& in = w->pad[pad];
    const s32 k = w->unit_index[pad] & 1;
    s8& cursor = w->unit_cursor[pad][k];
    const s8 before = cursor;
    const s32 dir = (in.repeat & kLeft) ? -1 : (in.repeat & kRight) ? 1 : 0;
    // The mask is the one stored for the current unit, so it has to be renewed whenever unit_index
    // changes.
    if (dir) cursor = s8(select_unit_step(cursor, dir, w->unit_mask[pad]));
    if (cursor != before) {
        mobile_vram_trans(w, pad);
        CpSnd_comn_se(nullptr, 41);
    }
    if (!(in.pressed & kDecide)) return;
    const MobileTypeEntry& e = mobile_type_tbl[cursor];
    w->step[pad][1] = 1;
    w->timer[pad] = 32;
    // Two bits per unit: 2k for the type and 2k + 1 for the weapon. The first unit ends at 0x03,
    // and both units together at 0x0f.
    w->decision[pad] = u8(w->decision[pad] | 1u << (2 * k));
    w->weapon_cursor[pad][k] = 0;
    Sys2->pl_unit[2 * pad + k] = e.type;
    trace_sys2(k ? "unit 1 type" : "unit 0 type", pad, e.type);
    // A unit with no weapon choice skips the weapon list: the step and timer set just above are
    // overwritten, and weapon 0 is stored as if it had been picked.
    if (e.weapons == 0) {
        w->step[pad][1] = 3;
        w->timer[pad] = 64;
        w->decision[pad] = u8(w->decision[pad] | 1u << (2 * k + 1));
        Sys2->pl_weapon[2 * pad + k] = 0;
        Sys2->pl_variant[2 * pad + k] = entry_variant(e);
        trace_sys2(k ? "unit 1 weapon" : "unit 0 weapon", pad, 0);
        trace_sys2(k ? "unit 1 variant" : "unit 0 variant", pad, entry_variant(e));
    }
    const s8 n = select_cpsnd_tbl[e.type];
    if (n >= 0) {
        if (e.type < 32) CpSnd_demo_se(nullptr, n);
        else CpSnd_zako_se(nullptr, n);
    }
}

void mobile_type_wait(SelectWorkRec* w, s32 pad) {
    if (count_down(&w->timer[pad])) w->step[pad][1] = 2;
}

void mobile_weap_move(SelectWorkRec* w, s32 pad) {
    const MenuPadRec& in = w->pad[pad];
    const s32 k = w->unit_index[pad] & 1;
    const MobileTypeEntry& e = mobile_type_tbl[w->unit_cursor[pad][k]];
    s8& cursor = w->weapon_cursor[pad][k];
    if (in.repeat & kUp) {
        // weapons is the highest weapon index, not a count: a value of 2 offers 0, 1 and 2, and up
        // from 0 goes to 2.
        cursor = cursor == 0 ? e.weapons : s8(cursor - 1);
        CpSnd_comn_se(nullptr, 43);
    } else if (in.repeat & kDown) {
        cursor = cursor >= e.weapons ? 0 : s8(cursor + 1);
        CpSnd_comn_se(nullptr, 43);
    }
    if (!(in.pressed & kDecide)) return;
    w->step[pad][1] = 3;
    w->timer[pad] = 64;
    w->decision[pad] = u8(w->decision[pad] | 1u << (2 * k + 1));
    CpSnd_comn_se(nullptr, 4);
    s8 weapon = cursor, variant = entry_variant(e);
    // The third weapon of type 0 depends on the slot: the first unit stores 2, the second 3.
    if (e.type == 0 && weapon == 2) weapon = s8(2 + k);
    // The fourth choice of type 4 is not a weapon number but the other variant: it stores weapon 0
    // with variant 1.
    if (e.type == 4 && weapon == 3) {
        weapon = 0;
        variant = 1;
    }
    Sys2->pl_weapon[2 * pad + k] = weapon;
    Sys2->pl_variant[2 * pad + k] = variant;
    trace_sys2(k ? "unit 1 weapon" : "unit 0 weapon", pad, weapon);
    trace_sys2(k ? "unit 1 variant" : "unit 0 variant", pad, variant);
}

void mobile_weap_wait(SelectWorkRec* w, s32 pad) {
    if (w->timer[pad] > 0) w->timer[pad]--;
    // Halfway through the 64 frames the selection passes to the second unit, while the sub-step
    // stays here for the other 32. The index test keeps this from happening again after the second
    // unit.
    if (w->timer[pad] == 32 && w->unit_index[pad] == 0) {
        const s32 side = side_of(pad);
        w->unit_index[pad] = 1;
        w->unit_mask[pad] = select_unit_mask(1, side);
        s8 c = w->unit_cursor[pad][0];
        // Entry 12 is not allowed for a second unit, so the cursor moves to its neighbour 13 where
        // the side permits it.
        if (c == 12) c = 13;
        // Otherwise the first unit's position is kept if allowed. On side 1 without free choice,
        // 14 is not, so the cursor returns to 8.
        if (!(w->unit_mask[pad] >> c & 1)) c = start_entry(side);
        w->unit_cursor[pad][1] = c;
        w->weapon_cursor[pad][1] = 0;
    }
    if (w->timer[pad] > 0) return;
    // Steps 1 and 2 both run mobile_main_move, one for each unit, so this moves on to the second
    // unit and then to main_exit.
    w->step[pad][0]++;
    w->step[pad][1] = 0;
    mobile_vram_trans(w, pad);
}

const PadFn mobile_main_move_jmp[4] = {mobile_type_move, mobile_type_wait, mobile_weap_move, mobile_weap_wait};

void mobile_main_move(SelectWorkRec* w, s32 pad) {
    const u8 s = w->step[pad][1];
    if (s < 4) mobile_main_move_jmp[s](w, pad);
}

const PadFn mobile_main_jmp[4] = {mobile_main_init, mobile_main_move, mobile_main_move, main_exit};

void mobile_init00(SelectWorkRec* w) {
    if (direct_entry(w)) {
        advance();
        Sys->loading_disp = 1;
    } else {
        // Skips the wait for pending loads, which only a direct entry needs before it resets the
        // screen.
        Sys->step5 = u8(Sys->step5 + 2);
    }
}

void mobile_init10(SelectWorkRec*) {
    if (!BgLoadStatus()) advance();
}

void mobile_init20(SelectWorkRec* w) {
    advance();
    // The memset leaves join_chain at 0, which it already was for a direct entry, so the later
    // steps still get the same answer from direct_entry().
    if (direct_entry(w)) {
        WorkInitAll();
        std::memset(w, 0, sizeof *w);
        SetPerspective(0);
        init_screen();
        cpVramClearEX();
        Game_Select_load(0, 0);
        NfNameInit();
    }
    w->caption_count = w->done_mask = w->screen_phase = 0;
    w->free_choice[0] = w->free_choice[1] = 0;
    for (s32 s = 0; s < 4; s++) {
        w->step[s][0] = w->step[s][1] = 0;
        w->decision[s] = 0;
        w->unit_index[s] = 0;
        w->unit_cursor[s][0] = w->unit_cursor[s][1] = start_entry(Sys2->pl_side[s] == 0 ? 0 : 1);
        w->weapon_cursor[s][0] = w->weapon_cursor[s][1] = 0;
    }
    ViewWork* v = &view_block.view[0];
    // View_init comes first because the eye and target are written over its result: the view sits
    // at the origin and looks along negative z, slightly upwards.
    View_init(v);
    crr_view = v;
    const f32 eye[4] = {0, 0, 0, 1}, at[4] = {0, 0.22f, -1.0f, 1};
    std::memcpy(v->eye, eye, sizeof eye);
    std::memcpy(v->at, at, sizeof at);
    v->water = 0;
    v->under_water = 0;
}

void mobile_init30(SelectWorkRec* w) {
    advance();
    // Without a direct entry nothing is queued here; the unit data was requested earlier or is
    // still loaded from the previous joining pad.
    if (!direct_entry(w)) return;
    w->model_mask = 0;
    const s32 side = side_of(lead());
    Mobile_Select_load(side);
    Game_Select_load(1, side);
    queue_model(w, 18);
    SlctSndLoad();
    queue_flag(&w->unit_data_ready);
}

void mobile_init40(SelectWorkRec* w) {
    if (!w->unit_data_ready) return;
    FuncQueExec();
    advance();
    // A join has passed through no earlier screen, so the fade-in and the music start here.
    if (Sys->join_mask) {
        Pset01Set(4);
        FadeInit(0, 8);
        CpSnd_stream_bgm_req(10);
        // Only a direct entry switched the loading display on, so only that case switches it off.
        if (!w->join_chain) Sys->loading_disp = 0;
    }
    Pset01Set(3);
    mobile_vram_trans(w, lead());
    mobile_model_load(w, lead());
}

void mobile_init50(SelectWorkRec* w) {
    // The fade was started for a join alone; otherwise the phase changes at once.
    if (!Sys->join_mask || Fade(0)) to_phase(1);
    mobile_model_load(w, lead());
}

const StepFn mobile_init_jmp[6] = {mobile_init00, mobile_init10, mobile_init20,
                                   mobile_init30, mobile_init40, mobile_init50};

void mobile_move10(SelectWorkRec* w) {
    run_pads(mobile_main_jmp, w);
    if (all_done(w)) to_phase(2);
}

const StepFn mobile_move_jmp[2] = {move_caption_wait, mobile_move10};

void mobile_exit00(SelectWorkRec* w) {
    // Leaving has to wait for the model in progress, whose callback still writes to this record.
    if (!(w->model_mask & kSelectModelLoading)) advance();
}

void mobile_exit10(SelectWorkRec*) {
    advance();
    Sys->timer2 = 192;
    CpSnd_stream_fade_out(2, 100, 1);
    const s32 f = Sys2->pl_face[lead()];
    // Faces 1 to 17 can have a line. The range is tested before the table is read, so face 0 and
    // numbers from 18 up stay silent.
    if (f > 0 && f < 18 && sel_voice_tbl[f]) {
        const s32 line = u8(sel_voice_tbl[f]);
        KX_TRACE("select voice face %d line %d", f, line);
        CpSnd_stream_mono_req(kaiwa_str_tbl, 1, f - 1, line);
    }
}

void mobile_exit20(SelectWorkRec*) {
    if (!count_down(&Sys->timer2)) return;
    advance();
    FadeInit(1, 8);
    Fade(1);
}

void mobile_exit30(SelectWorkRec*) {
    // The objects and sounds are dropped only after the fade has finished.
    if (!Fade(1)) return;
    advance();
    WorkInitAll();
    CpSnd_all_off();
}

s32 mobile_exit40(SelectWorkRec* w) {
    const s32 pad = Sys2->first_player;
    // Must be read before the lead's bit is removed, or the last joining pad would look like an
    // ordinary entry.
    const bool joining = Sys->join_mask != 0;
    if (pad >= 0) {
        Sys2->player_mask = s8(Sys2->player_mask & ~(1 << pad));
        Sys->join_mask = u8(Sys->join_mask & ~(1u << pad));
    }
    // After a join the lead pad passes to the next joining pad; after the
    // arcade's own unit select it keeps naming the game's lowest pad, which
    // the rounds that follow read.
    s32 next = -1;
    // The lowest waiting pad goes first: a join_mask of 0x06 after the removal gives pad 1.
    for (s32 p = 0; p < 4; p++)
        if (Sys->join_mask >> p & 1) {
            next = p;
            break;
        }
    if (joining) Sys2->first_player = s8(next);
    if (next < 0) {
        for (s32 i = 0; i < kSelectPictureTex; i++) {
            // The textures are given back only when no further pad is waiting; a chained pad goes
            // on using them.
            if (w->texture[i]) cpPushVramW(ee_as<VramW>(w->texture[i]));
            w->texture[i] = 0;
        }
        w->texture[kSelectPictureTex] = 0;
        w->join_chain = 0;
        return 1;
    }
    // Starts the same screen over from its first step for the next pad. Returning 0 below keeps
    // the caller on this screen.
    Sys->step4 = Sys->step5 = Sys->step6 = 0;
    Sys->step7 = 0;
    Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0;
    Sys->entry_mask = u8(Sys->entry_mask | 1u << next);
    Sys2->player_mask = s8(Sys2->player_mask | 1 << next);
    MachinePlIdSet();
    // Makes direct_entry() false, so the next pass neither clears the record nor loads the data
    // again.
    w->join_chain = 1;
    return 0;
}

s32 mobile_select_init(SelectWorkRec* w) {
    run_steps(mobile_init_jmp, 6, w);
    return 0;
}
s32 mobile_select_move(SelectWorkRec* w) {
    run_steps(mobile_move_jmp, 2, w);
    mobile_model_load(w, lead());
    return 0;
}
s32 mobile_select_exit(SelectWorkRec* w) {
    switch (Sys->step5) {
        case 0: mobile_exit00(w); return 0;
        case 1: mobile_exit10(w); return 0;
        case 2: mobile_exit20(w); return 0;
        case 3: mobile_exit30(w); return 0;
        case 4: return mobile_exit40(w);
        default: return 0;
    }
}
const PhaseFn mobile_select_jmp[3] = {mobile_select_init, mobile_select_move, mobile_select_exit};

}  // namespace

// ---- shared ---------------------------------------------------------------------------------------

void slct_bgload_flag_ctr(u32 flag) { *ee_as<u8>(flag) = 1; }

void model_load_check(u32 record, u32 model) {
    SelectWorkRec* w = ee_as<SelectWorkRec>(record);
    w->model_mask &= ~kSelectModelLoading;
    // The bound keeps the shift inside the word; a model of 31 or more ends its load without being
    // recorded.
    if (model < 31) w->model_mask |= 1u << model;
}

u32 select_unit_mask(s32 k, s32 side) {
    u32 m = select_mask_tbl[k & 1];
    // free_choice lifts only the side's restriction; the list for the first or second unit still
    // applies.
    if (!SelectWork()->free_choice[side & 1]) m &= select_mask_tbl[2 + (side & 1)];
    return m;
}

s32 select_unit_step(s32 cursor, s32 dir, u32 mask) {
    // Without this test an empty mask would keep the loop running forever.
    if (!(mask & bits(0, kMobileEntries - 1))) return cursor;
    // Wraps at both ends and passes over barred entries: with 1 to 6 allowed, right from 6 runs
    // through 7 to 21 and 0 and stops on 1. dir must be 1 or -1.
    do {
        cursor += dir;
        if (cursor < 0) cursor = kMobileEntries - 1;
        if (cursor >= kMobileEntries) cursor = 0;
    } while (!(mask >> cursor & 1));
    return cursor;
}

s32 select_shown_stage(s32 cursor, bool versus) {
    // The random slot 23, like any position outside the table, shows picture 23.
    if (versus) return cursor >= 0 && cursor < 23 ? stage_vs_tbl[cursor][0] : 23;
    return stage_course_first_tbl[cursor & 3];
}

s32 select_stage_step(s32 cursor, s32 dir, bool versus) {
    const s32 n = versus ? 24 : 4;
    s32 shown;
    // Picture 11 and pictures 17 to 22 cannot be stopped on. In versus, right from cursor 4 passes
    // 5 (18) and 6 (19) and stops on 7 (3). The four courses have none of these, so they simply
    // wrap.
    do {
        cursor += dir;
        if (cursor < 0) cursor = n - 1;
        if (cursor >= n) cursor = 0;
        shown = select_shown_stage(cursor, versus);
    } while (shown == 11 || (shown >= 17 && shown <= 22));
    return cursor;
}

void stage_vram_trans(SelectWorkRec* w, s32 load) {
    w->shown_stage = s8(select_shown_stage(w->stage_cursor, both_sides()));
    // A missing picture is only traced; shown_stage has changed all the same. With load 0 just the
    // number is updated.
    if (load && !cpTim2PackLoadEZ(kSceneScratch2, &w->picture, w->shown_stage))
        KX_TRACE("select stage picture %d missing", w->shown_stage);
}

void mobile_vram_trans(SelectWorkRec* w, s32 pad) {
    const s32 k = w->unit_index[pad] & 1;
    const s32 entry = w->unit_cursor[pad][k];
    if (entry < 0 || entry >= kMobileEntries) return;
    const s8 type = mobile_type_tbl[entry].type;
    w->shown_type[pad][k] = type;
    // Type 33 lies outside the run of pictures and uses number 21, the same index
    // mobile_model_load takes for its model.
    const s32 picture = type == 33 ? 21 : type;
    if (!cpTim2PackLoadEZ(kUnitSelectPicture, &w->picture, picture))
        KX_TRACE("select unit picture %d missing", picture);
}

void mobile_model_load(SelectWorkRec* w, s32 pad) {
    const s32 k = w->unit_index[pad] & 1;
    const s8 type = w->shown_type[pad][k];
    if (type < 0) return;
    const s32 model = model_no_tbl[type == 33 ? 21 : type];
    // Called every frame, so a request dropped while another load runs is made again later, for
    // whatever type is shown by then. Types merely scrolled past need not be loaded.
    if (w->model_mask & kSelectModelLoading) return;
    if (w->model_mask >> model & 1) return;
    KX_TRACE("select model load %d", model);
    queue_model(w, model);
}

void select_trace(const char* screen) {
    if (!kx_trace_sink) return;
    const SelectWorkRec* w = SelectWork();
    KX_TRACE("select %s s%u.%u pads %u.%u %u.%u dec %02x %02x phase %u cap %u done %x models %08x", screen, Sys->step4,
             Sys->step5, w->step[0][0], w->step[0][1], w->step[1][0], w->step[1][1], w->decision[0], w->decision[1],
             w->screen_phase, w->caption_count, w->done_mask, w->model_mask);
}

s32 TeamSelect() { return select_frame("team", team_select_jmp); }
s32 StageSelect() { return select_frame("stage", stage_select_jmp); }

s32 MobileSelect() {
    pads_info();
    WorkTransReset();
    const u8 phase = Sys->step4;
    // Taken before the phase runs. The view is set up in init step 2, so during the first steps it
    // must not be moved yet.
    const bool view = phase > 0 || Sys->step5 >= 4;
    const s32 r = phase < 3 ? mobile_select_jmp[phase](sw()) : 0;
    WorkMove(6);
    WorkTransSetMove(6);
    GameTransSet(WorkTrans);
    select_trace("unit");
    // Skipped when another view has become the current one.
    if (view && crr_view == &view_block.view[0]) View_move(&view_block);
    return r;
}

s32 NameSelect(s8 pad) {
    WorkTransReset();
    const u8 phase = Sys->step4;
    const s32 r = phase < 3 ? name_select_jmp[phase](sw(), pad & 3) : 0;
    WorkMove(6);
    WorkTransSetMove(6);
    WorkMove(3);
    WorkTransSetMove(3);
    GameTransSet(WorkTrans);
    select_trace("name");
    return r;
}

void NameSelectInit(s32 pad) {
    const s32 p = pad & 3;
    NfStartUpNLoad();
    NfInit(3);
    if (Sys2->game_kind == kKindCampaign) {
        // The campaign starts with an empty name and arcade takes the one stored for the pad and
        // its side; free battle keeps the name as it is.
        std::memset(Sys2->pl_name[p], 0, 16);
        Sys2->pl_name_len[p] = 0;
    } else if (Sys2->game_kind != kKindFree && p < 2) {
        std::memcpy(Sys2->pl_name[p], Sys2->names_other[p][side_of(p)], 16);
    }
}

void FreePiFaceTypeSet() {
    if (Sys2->game_kind != kKindFree) return;
    for (s32 p = 0; p < 2; p++) {
        // Stays 0 when no name matches.
        Sys2->pl_face[p] = 0;
        // The length counts two-byte characters, so 4 characters compare 8 bytes.
        const size_t len = size_t(u8(Sys2->pl_name_len[p])) * 2;
        for (s32 i = 0; i < 15; i++) {
            const char* n = face00j_name_tbl[i];
            // Equal lengths are required first, so a name that only begins like a listed one does
            // not match. The limit of 16 keeps the comparison inside the name buffer.
            if (std::strlen(n) == len && len <= 16 && std::memcmp(n, Sys2->pl_name[p], len) == 0) {
                Sys2->pl_face[p] = s8(face00j_no_tbl[i]);
                break;
            }
        }
    }
}
