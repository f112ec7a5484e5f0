/*
 * Resets unit records in two depths, a full clear and one that stops before the configuration;
 * both then restore pool -1 and the unit matrix, which a clear leaves zero.
 */
#include "unit/pl_work.h"

#include <cstring>

PlWork PlayerWork[kPlayerWorkCount];

namespace {

const u8 pl_id_tbl[kPlayerWorkCount] = {0, 1, 2, 3, 4};
const u8 pl_flag_tbl[kPlayerWorkCount] = {1, 2, 4, 8, 16};

// What every clear of a unit record sets again.
void record_defaults(PlWork* u) {
    u->obj.kind = OBJ_MECH;
    u->obj.pool = -1;
    std::memset(u->base_mat, 0, sizeof u->base_mat);
    for (int i = 0; i < 4; i++) u->base_mat[i][i] = 1.0f;
}

}  // namespace

void PlWorkInit1(s32 slot) {
    if (slot < 0 || slot >= kPlayerWorkCount) return;
    PlWork* u = &PlayerWork[slot];
    // The clear comes first, since it would wipe the defaults and slot values set below.
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    record_defaults(u);
    u->cfg.slot = pl_id_tbl[slot];
    u->cfg.slot_bit = pl_flag_tbl[slot];
}

void PlayerWorkInit() {
    for (s32 i = 0; i < kPlayerWorkCount; i++) PlWorkInit1(i);
}

void PlWorkInit() {
    for (PlWork& u : PlayerWork) {
        // cfg is the last member, so everything before it is cleared.
        std::memset(static_cast<void*>(&u), 0, offsetof(PlWork, cfg));
        record_defaults(&u);
    }
}
