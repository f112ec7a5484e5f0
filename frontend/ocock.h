// The campaign map's screen elements: pool-0 records of kind 20, number 0 on
// move list 4, run through init, main, die and erase by Ocock_move. Each type
// has a main routine in Ocock_main_jmp and a draw routine in type_trans_tbl;
// the elements read the campaign record (OneWork) and the step bytes every
// frame and write back only their hand-shake bytes.
//
// Type 9 (the event window) is in ocock_event.cpp, the others in
// ocock_map.cpp; type 8 has empty routines.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr s32 kOcockTypes = 13;
constexpr u8 kOcockEventType = 9;

// The element area of a map element's record (laid over the family bytes).
struct OcockRec {
    f32 alpha;            // the window alpha of type 9
    f32 alpha2;
    f32 fade[6];
    f32 ring;
    u8 blink[2];
    u8 pulse_dir;
    u8 shown;
    u8 scroll_guard;
    u8 _pad0;
    s16 mission;
    // ---- type 9: the event window ----
    f32 band_alpha;
    f32 text_fade;
    s16 pages_left;
    s16 first_line;
    s16 lines;
    s16 voice_rec;
    s16 speaker;
    s16 voice_line;
    s16 delay;
    s16 face;
    s16 next_face;
    s16 mouth;
    s16 voice_ctr;
    s16 prompt_ctr;
    u8 voice_flag;
    u8 cursor;            // word index into the event record
    u8 prompt;
    u8 next_line;         // 3 to 5: word of the voice record
};
inline OcockRec* ocock_rec(ObjWork* w) { return family_of<OcockRec>(w); }
// The opening offset (timer 1) and the face fade (the height factor).
inline s16& ocock_open(ObjWork* w) { return w->timer[0]; }
inline f32& ocock_face_fade(ObjWork* w) { return w->scale[1]; }

extern ObjFunc const Ocock_jmp_tbl[4];
// The battle cockpit has a type_trans_tbl of its own: the map elements' tables
// live in their namespace.
namespace ocock {
extern ObjFunc const Ocock_main_jmp[kOcockTypes];
extern ObjFunc const type_trans_tbl[kOcockTypes];
}  // namespace ocock

// The start list of OneCockSet: (type, parameter) pairs ended by 127.
extern const u8 pul_ocock_tbl[11];
// Per stage point: map page, x, y, the stage whose missions the pips count
// (127: a page-switch point).
constexpr int kRingPoints = 23;
extern const u16 (&type02_param)[25][4];
// Per ring marker (bit n of new_marks): view-space x, y, map page, point.
extern const f32 (&type07_pos_tbl)[kRingPoints][4];
// The mission text lines of faction + 2 x language.
const char* const* mission_text_tbl(s32 index);

// The map's spawners: header, legend, points, cursor and rings after the
// pools were reset; the menu window, its cursor, the quit question and its
// cursor (each sets mapwin_ready once spawned); the mission list panel and
// the mission text box. An empty pool skips the element (logged).
void OneCockSet();
void MapWindowSet();
void MapWinCursorSet();
void MapWindow1Set();
void MapWin1CursorSet();
void MapMissionSet();

void Ocock_move(ObjWork* w);
void Ocock_init(ObjWork* w);
void Ocock_main(ObjWork* w);
void Ocock_die(ObjWork* w);
void Ocock_erase(ObjWork* w);

// Takes a record at the head of list 4 and makes it a map element of the
// given type and parameter; null when the pool is empty.
ObjWork* ocock_spawn(u8 type, u8 param);

// The event window (type 9) for an event number of the faction's list; the
// event-window-busy byte of OneWork is cleared when it ends (or at once when
// the pool is empty).
void MapEventSet(s32 event);
void ocock09_main(ObjWork* w);
void ocock09_trans(ObjWork* w);

// ---- event data ----
constexpr s32 kEventWords = 44;   // one record: 88 bytes
constexpr s32 kVoiceWords = 6;    // one voice record: 12 bytes
constexpr s16 kVoiceEnd = 255;
constexpr s32 kEventRecords[2] = {119, 128};
// By faction + 2 x language: the event records, the event texts, the voice
// records.
extern const s16* Event_data_tbl[10];        // record arrays
extern const char* const* Event_tbl[10];     // line tables
extern const s16* Voice_data_tbl[10];        // voice record arrays
// Face groups (the mouth's place) of faces 73 to 83, -1 for other numbers.
s32 face_group(s32 face);
extern const s16 mouth_pos_tbl[6][4];
