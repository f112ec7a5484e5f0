// The title scene's mech: a 32-part model in unit record 0 that plays one
// long motion and lights up (the flare effect 0x2E on its back and eyes).
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;

constexpr int kTitleMechParts = 32;
// The sound-cue state (0 to 4) is the record's obj.step3.
// Parent of each part (part 0 stands at the mech's position).
extern const s8 demo_pelmar_parent[kTitleMechParts];

void demo_pelmar_init();
void demo_pelmar_main();
void demo_pelmar_trans();
void demo_pelmar_matrix(PlWork* unit);

// ---- the flare effect ----
constexpr int kEfct2eElems = 24;
struct Efct2eElem {
    s8 use;      // the object's type, -1 free
    u8 cg;       // graphic 0 to 8
    u8 mode;     // animation mode 0 to 5
    u8 scale_key;
    u8 alpha_key;
    u8 slot;     // placement 0 to 11
    u8 quarter;  // random quarter 0 to 3
    u8 age;
};
struct Efct2eWork {
    s16 frame;
    s16 cycle_pos;
    u8 cycles;
    u8 live;
    u8 _pad[2];
    f32 clock;
    Efct2eElem elem[kEfct2eElems];
};
Efct2eWork& efct2e_work(ObjWork* w);

// Spawns a flare object of `type` (0 right body, 1 left body, 2 right eye,
// 3 left eye) for the mech; nothing when pool 0 is empty.
ObjWork* Efct2eSet(PlWork* unit, s32 type);
void efct2e_move(ObjWork* w);
void efct2e_trans(ObjWork* w);
void efct2e_local_init(ObjWork* w, Efct2eElem* elems, s32 graphic_index, s32 mode, s32 slot);
s32 efct2e_local_move(ObjWork* w, Efct2eElem* elems);
// The scale (x, y) and alpha of an element at its age (for drawing).
void efct2e_values(const Efct2eElem& e, f32* sx, f32* sy, f32* alpha);
