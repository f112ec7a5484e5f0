// The selection screens before an arcade battle: team, stage, name and unit
// select. Each screen function runs one frame and answers 1 on the frame it
// has finished, 0 before. The screens share SelectWork: a step machine over
// the step bytes 4 and 5 of SystemWork, one small machine per pad inside it,
// and the panel elements of Pset01Set, which read the record every frame and
// answer through its hand-shake bytes (screen phase, caption count).
#pragma once
#include "frontend/select_work.h"
#include "platform/types.h"

s32 TeamSelect();
s32 StageSelect();
s32 NameSelect(s8 pad);
void NameSelectInit(s32 pad);
s32 MobileSelect();
void FreePiFaceTypeSet();

// Background-load hand-shakes, queued with BgFunc behind the loads they stand
// for. Both take console addresses: the flag byte, and the record.
void slct_bgload_flag_ctr(u32 flag);
void model_load_check(u32 record, u32 model);

void stage_vram_trans(SelectWorkRec* w, s32 load);
void mobile_vram_trans(SelectWorkRec* w, s32 pad);
void mobile_model_load(SelectWorkRec* w, s32 pad);

// One line of the selection trace: steps, per-pad steps, decisions, screen
// phase, caption count, done mask and model mask.
void select_trace(const char* screen);

// Unit list: type, highest weapon-set index, variant.
struct MobileTypeEntry {
    s8 type, weapons, variant;
};
constexpr int kMobileEntries = 22;
extern const MobileTypeEntry mobile_type_tbl[kMobileEntries];
// Unit 0 list, unit 1 list, side 0, side 1.
extern const u32 select_mask_tbl[4];
extern const s8 model_no_tbl[22];
extern const s8 select_cpsnd_tbl[34];
extern const s8 sel_voice_tbl[18];

// The stage select's versus list: stage number per cursor entry (0 to 22)
// and the sixteen entries the random entry picks from.
extern const s8 stage_vs_tbl[23][2];
extern const s8 stage_course_first_tbl[4];
extern const s8 stage_random_tbl[16];

// Unit mask of a slot for unit k of a pad on side `side`.
u32 select_unit_mask(s32 k, s32 side);
// Moves a unit cursor left (-1) or right (+1) to the next entry the mask allows.
s32 select_unit_step(s32 cursor, s32 dir, u32 mask);
// The stage cursor one step left or right over the chooseable entries.
s32 select_stage_step(s32 cursor, s32 dir, bool versus);
// The shown stage of a stage cursor entry.
s32 select_shown_stage(s32 cursor, bool versus);
