// The stand-by scene's faces: the local pilot at the lower left and the
// operator of the pilot's team at the upper right, one effect record that
// speaks the scene's voice lines one after another on the two mono voice
// channels and moves the mouth of the face that speaks.
#pragma once
#include "platform/types.h"

struct ObjWork;

constexpr int kSbyPilotFaces = 19;     // pilot face types 0 to 18
constexpr int kSbyVoiceScenes = 15;    // demo numbers 0 to 9 and five stage scenes
constexpr int kSbyVoiceRowWords = 12;
constexpr int kSbyVoiceBlockWords = 4 * kSbyVoiceRowWords;
constexpr int kSbyMouthFaces = 28;
constexpr s32 kSbyOpeLine = 0x2000;    // entries from here are operator lines
constexpr s32 kSbyGapEnd = 0xff;

// Per pilot face type x 15 scenes: the voice array (rows of 12 words, in
// blocks of four rows, one row per operator row).
extern const s32* const* const SbyPilotVoiceTbl;
// The words of each array, for the data check.
extern const s32* const SbyPilotVoiceWords;
// Face 0's array (eight blocks); row 0 is the operator's telling row.
extern const s32* const SbyPilot000_Tbl;

// Per face type, mouth shapes 1 and 2: u, v, w, h, dx, dy, dw, dh.
extern const u16 (&kuchi_paku_tbl)[kSbyMouthFaces][2][8];
extern s32 voice_type;

// The record's own fields.
struct SbyFaceRec {
    s8 ope_face;       // face B
    s8 cont;           // 1 while further lines follow
    s8 pilot_talk;
    s8 ope_talk;
    s32 entry;         // the line entry last read
    s32 hide_pilot;
    s32 hide_ope;
    s16 read_index;
    s16 mouth;         // 0 closed, 1 or 2
    s16 mouth_clock;   // updates spent in step 2
    s16 read_count;
    s8 row;
    s8 scene;
    const s32* array;  // the voice array chosen at the set-up
};

SbyFaceRec& sby_face_rec(ObjWork* w);

void SbyFaceSet();
void efct14_move(ObjWork* w);
void efct14_trans(ObjWork* w);
