#include "engine/pending.h"

#include "engine/light_matrix.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}

// The view records are not built yet: the screen distance is kept here with
// its start-up value, and nothing else happens.
static f32 pending_screen_distance = 598.9f;
KX_PENDING ViewWork* view_record(s32) { return nullptr; }
KX_PENDING f32 view_screen_distance() { return pending_screen_distance; }
KX_PENDING void view_set_screen_distance(f32 distance) { pending_screen_distance = distance; }
KX_PENDING void P_SetViewScreenClipMatrix(ViewWork*, f32, f32, f32, f32) {}

// No put-record pool yet: every take reports a full queue.
KX_PENDING WuMdlRecord* Get_wu_m_w_op() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_tl() { return nullptr; }
KX_PENDING WuMdlRecord* Get_wu_m_w_em(s32) { return nullptr; }
KX_PENDING void gPPartsPutUseViewMatrix(PlWork*, const MdlPartRecord*) {}

// The unit model records are not built yet: part matrices and light sets are
// kept here, 48 parts per slot.
static sceVu0FMATRIX pending_part_world[5][48];
static LightSet pending_light_set[5];
KX_PENDING f32 (*pl_mdl_part_world(s32 slot, s32 part))[4] {
    return pending_part_world[u32(slot) < 5 ? slot : 0][u32(part) < 48 ? part : 0];
}
KX_PENDING LightSet* pl_mdl_light_set(s32 slot) { return &pending_light_set[u32(slot) < 5 ? slot : 0]; }
