/*
 * Gives a player the face that belongs to a reserved pilot name, or a substitute name when another
 * entered player already holds that face. PiFaceTypeSet looks the name up with PiFaceTypeCheck and
 * keeps the result in Sys2->pl_face, against which later calls for other players are compared. The
 * name screens share KbdTmpBuff, so an init call must come before the step calls.
 */
#include "frontend/face.h"

#include <cstring>

#include "engine/random.h"
#include "engine/system_work.h"
#include "services/keyboard.h"

namespace {


constexpr ZenName face_names[15] = {
    zen_name("TESKO"), zen_name("OXA"),    zen_name("SULVEN"), zen_name("VUX"),   zen_name("KELPA"),
    zen_name("BRANTOK"), zen_name("VELD"), zen_name("TORVI"),  zen_name("HESK"),  zen_name("POLK"),
    zen_name("MIRDAN"), zen_name("D'VARO"), zen_name("NUREK"), zen_name("PRUSK"), zen_name("TOLVE"),
};
constexpr ZenName kaburi_names[7] = {
    zen_name("HASPE"), zen_name("QIR"),   zen_name("STORLEN"), zen_name("OBRINDA"),
    zen_name("FALK"),  zen_name("DASKO"), zen_name("MELTAVI"),
};

}  // namespace

const char* const face00j_name_tbl[15] = {
    face_names[0].s,  face_names[1].s,  face_names[2].s,  face_names[3].s,  face_names[4].s,
    face_names[5].s,  face_names[6].s,  face_names[7].s,  face_names[8].s,  face_names[9].s,
    face_names[10].s, face_names[11].s, face_names[12].s, face_names[13].s, face_names[14].s,
};
// Parallel to face00j_name_tbl; the numbers jump from 6 to 9, so index 6, the first name of side
// 1, gives face 9.
const u8 face00j_no_tbl[15] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17};
const char* const kaburi00j_name_tbl[7] = {
    kaburi_names[0].s, kaburi_names[1].s, kaburi_names[2].s, kaburi_names[3].s,
    kaburi_names[4].s, kaburi_names[5].s, kaburi_names[6].s,
};
char KbdTmpBuff[128];

s32 PiFaceTypeCheck(s32 side, const char* name) {
    // Name fields are 16 bytes and need not end in a zero byte.
    size_t len = strnlen(name, 16);
    s32 first = 0, last = 15;
    if (side == 0) last = 6;
    else if (side != -1) first = 6;
    for (s32 i = first; i < last; i++) {
        const char* r = face00j_name_tbl[i];
        // The lengths must agree, so a longer name that begins with a reserved one gets no face,
        // and an empty name matches nothing.
        if (std::strlen(r) == len && std::memcmp(r, name, len) == 0) return face00j_no_tbl[i];
    }
    return 0;
}

s32 PiFaceTypeSet(s32 player, char* name) {
    u32 me = u32(player) & 3;
    bool any_side = Sys2->game_kind == kGameKindFree;
    u8 side = Sys2->pl_side[me];
    s32 face = PiFaceTypeCheck(any_side ? -1 : side, name);
    Sys2->pl_face[me] = u8(face);
    if (face == 0) return 0;
    for (u32 p = 0; p < 4; p++) {
        if (p == me || !(Sys->entry_mask & (1u << p))) continue;
        // In a free battle a face is unique among all entered players, otherwise only within one
        // side.
        if (Sys2->pl_face[p] != face || (!any_side && Sys2->pl_side[p] != side)) continue;
        Sys2->pl_face[me] = 0;
        u32 first = any_side || side == 0 ? 0 : 3;
        u32 count = any_side ? 7 : side == 0 ? 3 : 4;
        // The unsigned cast keeps the index from going negative. Side 1 with a remainder of 2
        // takes entry 3 + 2 = 5.
        const char* sub = kaburi00j_name_tbl[first + u32(Random()) % count];
        std::memcpy(name, sub, std::strlen(sub) + 1);
        return 0;
    }
    return face;
}

void name_init00(s32 player) {
    u32 p = u32(player) & 3;
    std::memset(KbdTmpBuff, 0, sizeof KbdTmpBuff);
    // The cleared buffer leaves a zero byte after a name that fills all 16 bytes.
    std::memcpy(KbdTmpBuff, Sys2->pl_name[p], 16);
    Sys2->kbd_open = 0;
    gkb_input_init(0, 0, KbdTmpBuff, 16, 3, player);
}

void free_name_init(s32 player) { name_init00(player); }

s32 name_move00() { return gkb_input_sub(); }

s32 free_name_main() { return gkb_input_sub(); }
