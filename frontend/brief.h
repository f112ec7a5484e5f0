// The briefing screen's elements (effect family 22 on move list 3): header,
// faction banner, map panels, stage title, operator window, unit markers and
// cards, grid, prompt band, entry arrows and notice band; and the briefing
// flow (BriefingDemo) that hosts them. docs/briefing.md describes them.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kBriefList = 3;
constexpr int kBriefTypes = 10;

// The family's fields in the record's family area (zero after spawn).
struct BriefWork {
    f32 end_x, end_y;   // type 8: end of the slide
    f32 fade;           // 0.0 to 1.0
    f32 fade_peak;      // type 6: highest fade reached
    s16 map_code;       // type 2: map code 35/38; type 8: entry style 24/36
    s16 wait;           // delay or slide counter
    s8 enemy;           // type 5: not the player's side
    s8 team_no;         // type 5: order within its side
    s8 card_no;         // type 5: card slot within its side
    s8 ring_off;        // type 5: side's entry style is 24
    s8 corner;          // type 8: chosen corner 0 to 3
    s8 unit_type;       // type 5: low byte of the unit type
    s8 se_done;         // type 5: appear sound played
    s8 arrow_no;        // type 8: arrow 0 to 2 of its side
    s8 card_group;      // type 5: 0 or 1
    s8 three_side;      // type 5: free battle, a side of three units
    s16 mouth;          // type 4: mouth picture 0 to 2
    s16 talk_clock;     // type 4: frames counted while talking
    s8 talking;         // type 4: a line is requested and not yet ended
    s8 line_no;         // type 4: voice lines spoken, 0 to 4
    s8 blink;           // type 7: 0 brightening, 1 holding or dimming
};
static_assert(sizeof(BriefWork) <= kObjFamilySize);
inline BriefWork* brief_work(ObjWork* w) { return family_of<BriefWork>(w); }

struct BriefTeamPos {
    f32 x, y, present;
};

// Shared state of the family (BriefSet clears the flags and team points).
extern u8 mark_disp_flag;
extern u8 yazi_disp_flag;
extern BriefTeamPos my_team_pos[4], em_team_pos[4];
extern f32 my_all_dist[4], em_all_dist[4];
extern s8 my_yazi_type, em_yazi_type;
extern s16 map_model, map_dir_z;
extern s16 sdemo_disp_flag;
extern s16 sdemo_end_flag;
extern s32 sdemo_load_flag;

// Constant tables that tests and the disc builder read.
extern const s16 auren_map_data[23][2];
extern const s16 ostrum_map_data[23][2];
extern const s16 type08_model_tbl[23][2];
constexpr int kOpeVoiceSets = 7;
// Per voice set, 23 stages x 4 voice numbers (0xff none).
extern const u32* const OpeVoiceTbl[kOpeVoiceSets];
// The highest voice number the briefing names (ope_str_tbl holds it).
constexpr int kOpeBriefVoiceMax = 0xa8;

void BriefSet();
void BriefSet1();
void BriefSet2();
void BriefSet3();
void BriefSet4();
void efct16_move(ObjWork* w);
void my_yazi_set(ObjWork* w);
void em_yazi_set(ObjWork* w);
// The marker's screen point of a world position on the published map.
void brief_map_point(f32 x, f32 z, f32* sx, f32* sy);

// The briefing flow: one frame per call, 1 when it has ended (what follows
// it is loaded by then).
s32 BriefingDemo();
