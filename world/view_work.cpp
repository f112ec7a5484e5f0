/*
 * Builds the start-up view block, starts drawing on its full-screen record, and derives the
 * inverse rotation of the view being drawn.
 */
#include "world/view_work.h"

#include <cstring>

namespace {

void unit_matrix(f32 (*m)[4]) {
    std::memset(m, 0, 64);
    for (int i = 0; i < 4; i++) m[i][i] = 1.0f;
}

}  // namespace

// Until the view set-up runs, every view looks from the origin along +z with
// unit matrices, dry and unlit.
ViewBlock start_view_block() {
    ViewBlock b{};
    for (ViewWork& v : b.view) {
        unit_matrix(v.clip_screen);
        unit_matrix(v.view_screen);
        unit_matrix(v.view_clip);
        unit_matrix(v.world_view);
        unit_matrix(v.world_screen);
        unit_matrix(v.world_clip);
        v.eye[3] = 1.0f;
        v.at[2] = 1.0f;
        v.at[3] = 1.0f;
        v.up[1] = 1.0f;
        v.up[3] = 1.0f;
    }
    b.screen_distance = 598.9f;
    b.near_limit = 1.0f;
    b.far_limit = 2097125.0f;
    b.view_dir[2] = 1.0f;
    return b;
}

ViewBlock view_block = start_view_block();
ViewWork* crr_view = &view_block.view[0];

// Transposing a pure rotation inverts it. The identity is written first, so the fourth row and
// column stay (0, 0, 0, 1) and the camera's translation is left out.
void view_rotation_inverse(f32 (*out)[4]) {
    unit_matrix(out);
    if (!crr_view) return;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) out[i][j] = crr_view->world_view[j][i];
}
