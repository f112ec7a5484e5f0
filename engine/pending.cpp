#include "engine/pending.h"

#define KX_PENDING __attribute__((weak))

KX_PENDING void cpVramInit() {}

// The view records are not built yet: the screen distance is kept here with
// its start-up value, and nothing else happens.
static f32 pending_screen_distance = 598.9f;
KX_PENDING ViewWork* view_record(s32) { return nullptr; }
KX_PENDING f32 view_screen_distance() { return pending_screen_distance; }
KX_PENDING void view_set_screen_distance(f32 distance) { pending_screen_distance = distance; }
KX_PENDING void P_SetViewScreenClipMatrix(ViewWork*, f32, f32, f32, f32) {}
