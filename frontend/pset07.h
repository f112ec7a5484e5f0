// Message windows (panel set 7): the language and TV-frequency choices of the
// boot and the feature messages of the game over. A window is made of
// separate elements on move list 6: a frame (type 1), a text (type 0, or
// type 3 for the game over) and, for a choice, a cursor (type 2) on the
// caller's cursor byte.
//
// The callers drive them through step bytes of SystemWork: +0x03 (while
// nonzero the type-0 text is not drawn), +0x05 (cursor handshake: the cursor
// adds 1 when it has faded in and again when it has faded out; the caller
// sets it to 0 to confirm the choice), +0x06 (the text stores its kind here
// once fully open) and +0x07 (wanted kind: a text ends when this is 0 or
// more and differs from its kind; -1 closes every window). The texts hide
// while the now-loading byte is set.
#pragma once
#include "platform/types.h"
#include "world/obj_work.h"

constexpr int kMsgKinds = 6;
constexpr int kMsgLanguages = 5;
constexpr int kMsgMaxLines = 11;

// Kind 0 language choice, 1 TV frequency choice, 2 to 5 feature messages;
// by language; each a null-ended list of lines.
extern const char* const* const msg_tbl[kMsgKinds][kMsgLanguages];

// Types: 0 text of kind `parameter`, 1 frame, 2 cursor with layout
// `parameter` (0 TV frequency, 1 language) on the signed byte at `pointer`,
// 3 text without the step-byte condition. The element, or null when pool 0
// is empty or the type is unknown.
ObjWork* Pset07Set(s32 type, s32 parameter, void* pointer);

void pset07_main(ObjWork* w);
extern void (*const pset07_main_jmp_tbl[4])(ObjWork*);
extern void (*const pset07_mov_jmp_tbl[4])(ObjWork*);
extern void (*const pset07_trans_tbl[4])(ObjWork*);

// The type-area of set 7.
struct Pset07Area {
    const char* const* lines;   // the text's lines
    u8 count;                   // lines taken (at most 11)
    u8 kind;                    // the text's message kind
    s8 last_seen;               // the cursor's last seen value, -1 at first
    u8 _pad;
    f32 x, y, side, middle, height;   // window rectangle
};
