/*
 * Chooses the stand-by scene and fills the scene state it starts from. DemoWorkSet derives a demo
 * number from the player's side, stage and unit type, stores it in Sys, then uses it to pick the
 * channel 0 script, the model set and the cast. The accessors and SetDemoPerspective index their
 * tables by that stored number, so it has to be written before they are called. The cinema bars
 * and the random numbers run on globals that DemoWorkSet resets.
 */
#include "demo/demo_work.h"

#include <array>
#include <cstring>

#include "demo/demo_cmd.h"
#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "world/hit_resolve.h"
#include "world/view.h"

// ---- per-demo data sets (filled by the scene sources) ---------------------------------

// (the tables themselves are in demo/demo_scenes.cpp)

const f32* demo_point(s32 i) { return SrDemoPointTbl[Sys->demo_no][i]; }
// Neither index is checked here: the current demo must have an angle table, since the entry is
// null for one without, and i must lie inside it.
const s32* demo_angle(s32 i) { return SrDemoAngleTbl[Sys->demo_no][i]; }
f32 demo_float(s32 i) { return SrDemoFloatTbl[Sys->demo_no][i]; }

// ---- scene choice ------------------------------------------------------------------------

namespace {

constexpr int kStages = kDemoStages, kTypes = kDemoUnitTypes;

// Team 0: the stand-by demo by stage and unit type.
constexpr s8 type_team0(int stage, int type) {
    // Of the types from 21 up only 0x21 gets past this test, so the catch-all returns below cover
    // just the low types and, where it is not sent to 0 first, 0x21.
    if (type >= 21 && type != 0x21) return 0;
    if (stage >= 3 && stage <= 6) {
        if (type == 0x21) return 0;
        if (type == 0 || type == 1) return 2;
        if (type == 0x11) return 3;
        if (type == 0x12) return 0;
        return 8;
    }
    if (stage == 7 || stage == 8) {
        if (type == 0x21) return 0;
        if (type == 0 || type == 1) return 2;
        if (type == 0x10) return 6;
        if (type == 0x11) return 3;
        if (type == 0x12) return 0;
        return 9;
    }
    if (stage >= 9 && stage <= 17) {
        if (type == 0 || type == 1) return 2;
        if (type == 0x10) return 7;
        if (type == 0x11) return 3;
        if (type == 0x12) return 5;
        return 4;   // type 0x21 too
    }
    return 0;
}

constexpr s8 type_team1(int stage, int type) {
    if (type >= 21 && type != 0x21) return 0;
    if (stage >= 3 && stage <= 6) {
        if (type == 0x21) return 0;
        if (type >= 9 && type <= 0x0f) return 1;
        if (type == 0x12) return 0;
        return 7;
    }
    if (stage == 7 || stage == 8) {
        if (type == 0x21) return 0;
        if (type == 0x10) return 6;
        if (type == 0x12) return 0;
        return 1;
    }
    if (stage >= 9 && stage <= 16) return 5;   // type 0x21 too
    return 0;
}

// The result is a row of DemoMdlLoadDataTbl, 0 to 12. Stage 3 with demo 2 gives row 1, which holds
// 1, 10, -1, -1.
constexpr s8 model_set(int stage, int demo) {
    if (stage >= 3 && stage <= 6) {
        if (demo == 1) return 5;
        if (demo == 2 || demo == 3) return 1;
        if (demo == 7 || demo == 8) return 10;
        return 0;
    }
    if (stage == 7 || stage == 8) {
        if (demo == 1) return 6;
        if (demo == 2 || demo == 3) return 4;
        if (demo == 6) return 11;
        if (demo == 9) return 8;
        return 0;
    }
    if (stage >= 9 && stage <= 16) {
        if (demo == 2 || demo == 3) return 3;
        if (demo == 4) return 12;
        if (demo == 5) return 9;
        return 0;
    }
    return 0;
}

// Flattens a rule function into a table with the stage as row. With 43 types, stage 7 and type
// 0x10 land at 7 * 43 + 16 = 317, the same index DemoWorkSet computes.
template <s8 (*F)(int, int), int R, int C>
constexpr std::array<s8, R * C> build() {
    std::array<s8, R * C> a{};
    for (int r = 0; r < R; r++)
        for (int c = 0; c < C; c++) a[r * C + c] = F(r, c);
    return a;
}


}  // namespace

const std::array<s8, kDemoStages * kDemoUnitTypes> DemoTypeTbl = build<type_team0, kStages, kTypes>();
const std::array<s8, kDemoStages * kDemoUnitTypes> DemoTypeTbl2 = build<type_team1, kStages, kTypes>();
const std::array<s8, kDemoStages * kDemoStandbyCount> DemoMdlLoadTypeTbl =
    build<model_set, kStages, kDemoStandbyCount>();

// One row per demo, for cast slots 1 to 4. Values from 0 up are unit types taken with variant 0;
// the negative ones are codes resolved by the switch in DemoWorkSet.
const s8 DemoPlayerTbl[kDemoStandbyCount * 4] = {
    -1, -1, -1, -1,   // 0
    -3, 54, 54, -3,   // 1
    -2, 48, -1, -1,   // 2
    1,  48, -1, -1,   // 3
    2,  2,  2,  52,   // 4
    -4, -1, -1, -1,   // 5
    -1, -1, -1, -1,   // 6
    4,  -1, -1, -1,   // 7
    2,  -5, -5, 2,    // 8
    2,  -1, -1, -1,   // 9
};
const s8 DemoZakoTbl[kDemoStandbyCount * 4] = {
    2,  -1, -1, -1,   // 0
    2,  -1, -1, -1,   // 1
    13, -1, -1, -1,   // 2
    13, -1, -1, -1,   // 3
    13, -1, -1, -1,   // 4
    13, -1, -1, -1,   // 5
    2,  -1, -1, -1,   // 6
    1,  0,  7,  2,    // 7
    3,  4,  -1, -1,   // 8
    2,  -1, -1, -1,   // 9
};
const s8 DemoMdlLoadDataTbl[13 * 4] = {
    0, 4,  -1, -1,  1, 10, -1, -1,  1, 9,  -1, -1,  1, 7, -1, -1,  1, 8, -1, -1,
    2, 10, -1, -1,  2, 9,  -1, -1,  2, 8,  -1, -1,  3, 9, -1, -1,  3, 7, -1, -1,
    5, -1, -1, -1,  6, -1, -1, -1,  7, -1, -1, -1,
};

// ---- cinema bars, random numbers, projection ----------------------------------------------

u16 DemoCinescoAlpha;
s16 DemoCinescoAlpha_G;
u16 DemoRnd;
s32 DemoPersNo;

void demo_channels_start(const u8* ch0, const u8* ch1, const u8* ch2, const u8* ch3) {
    DemoCmdPtr[0] = ch0;
    DemoCmdPtr[1] = ch1;
    DemoCmdPtr[2] = ch2;
    DemoCmdPtr[3] = ch3;
    std::memset(DemoTimer, 0, sizeof DemoTimer);
    std::memset(DemoRNO, 0, sizeof DemoRNO);
}

void DemoCinescoMove() {
    // A fade below zero wraps in 16 bits and so also meets the test for 256 or more; the sign of
    // the step then tells which end was passed. Alpha 5 with step -8 becomes 65533 and is set to
    // 0. Clearing the step ends the fade.
    DemoCinescoAlpha = u16(DemoCinescoAlpha + DemoCinescoAlpha_G);
    if (DemoCinescoAlpha >= 256) {
        DemoCinescoAlpha = DemoCinescoAlpha_G >= 0 ? 255 : 0;
        DemoCinescoAlpha_G = 0;
    }
}

namespace {
// The addresses put into DrawParam point at locals and at the colour parameter, so they are valid
// only until this function returns.
void bar(s32 y, s32 h, u32 colour) {
    const s32 v[1][4] = {{0, y, 9, 1}};
    // Width goes in the low half and height in the high half: a height of 28 gives 0x001C0280.
    const u32 size = 640u | (u32(h) << 16);
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = nullptr;
    d.colours = &colour;
    d.tile_size = &size;
    d.texture = nullptr;
    d.layer = 3;
    d.depth = 9;
    d.alpha_mode = 1;
    DrawTile2D(&d);
}
}  // namespace

void DemoCinescoTrans() {
    if (!DemoCinescoAlpha) return;
    // Rescales 0 to 255 into 0 to 128 in the top byte, leaving the colour bits zero: 255 gives
    // 0x80, 100 gives 50.
    const u32 colour = u32(DemoCinescoAlpha * 128 / 255) << 24;
    bar(0, 28, colour);
    bar(193, 32, colour);
}

void SetDemoPerspective(s32 row) {
    DemoPersNo = row;
    const DemoPersRow& r = SrDemoPersTbl[Sys->demo_no][row];
    SetClipPlane(r.near_clip, kDemoFarClip);
    // Mode 1 is selected at the end whatever was selected before, so a caller working in another
    // mode has to select it again.
    gMatrixMode(3);
    gUnitMatrix();
    nlPerspective(r.fov, r.aspect, r.near_clip, kDemoFarClip);
    gMatrixMode(1);
}

u16 DemoGetRandom() {
    // The sum wraps at 65536 and runs through all 65536 values before repeating. The increment is
    // odd, so the lowest bit simply alternates from call to call.
    DemoRnd = u16(DemoRnd * 5 + 0x3711);
    return DemoRnd;
}

// ---- the stand-by scene's choice and cast ---------------------------------------------------

namespace {

struct Cast {
    s8 type, var;
};

bool one_of(s32 t, s32 a, s32 b, s32 c) { return t == a || t == b || t == c; }

// The first planned unit that is not the player's own (T, V), is a mech of
// team f; false when there is none.
bool partner(s32 T, s32 V, s32 f, Cast* out) {
    for (int i = 0; i < 6; i++) {
        const s8 t = Sys->load_type[i], v = Sys->load_var[i];
        // Type and variant must both match to be skipped, so a unit of the player's type with
        // another variant can still be the partner.
        if (t == T && v == V) continue;
        // Has to come before the team lookup, which would otherwise be indexed with a negative
        // type turned into a huge unsigned number.
        if (t < 0 || t >= 0x20) continue;   // no unit, or not a mech
        if (DemoTeamTypeTbl[u32(t)] != f) continue;
        *out = {t, v};
        return true;
    }
    return false;
}

Cast rule_partner(s32 T, s32 V, s32 f) {
    Cast c{};
    if (partner(T, V, f, &c)) {
        // Replaces partners too close to the player's type. For T 0x0a and a partner 0x0f the
        // result is 9, variant 0.
        if (T == 0x0b && c.type == 0x0b) c = {4, 0};
        else if (one_of(T, 0x0f, 0x0a, 5) && one_of(c.type, 5, 0x0a, 0x0f)) c = {s8(T - 1), 0};
        if (c.type == 0x10) c = {4, 0};
        return c;
    }
    // With no partner found, side 0 falls back to type 2; side 1 gets T - 1 for these three types
    // and 4 for the others.
    if (one_of(T, 0x0f, 0x0a, 5)) return f ? Cast{s8(T - 1), 0} : Cast{2, 0};
    return f ? Cast{4, 0} : Cast{2, 0};
}

Cast rule_partner2(s32 T, s32 V, s32 f) {
    Cast c{};
    if (partner(T, V, f, &c)) {
        // Unlike rule_partner, this also handles T 0x12, substitutes 8 for a twin, leaves T 0x0f
        // to the general case and keeps a partner of type 0x10.
        if ((T == 0x12 || T == 0x0b) && c.type == T) c = {8, 0};
        else if ((T == 0x0a || T == 5) && one_of(c.type, 5, 0x0a, 0x0f)) c = {s8(T - 1), 0};
        return c;
    }
    if (T == 0x12 || T == 0x0b) return f ? Cast{8, 0} : Cast{2, 0};
    if (T == 0x0a || T == 5) return f ? Cast{s8(T - 1), 0} : Cast{2, 0};
    return f ? Cast{4, 0} : Cast{2, 0};
}

}  // namespace

void DemoWorkSet() {
    const s32 p = Sys2->local_slot & 3;
    const s32 k = Sys->stage_kind ? 1 : 0;
    const s32 stage = Sys->stage_no;
    const s32 F = Sys2->pl_side[p] ? 1 : 0;
    const s8 T = Sys2->pl_unit[2 * p + k], V = Sys2->pl_variant[2 * p + k];
    const s32 at = stage * kDemoUnitTypes + T;
    // Guards both table lookups; a stage or type outside the tables gives demo 0 and model set 0.
    const bool in_table = stage >= 0 && stage < kDemoStages && T >= 0 && T < kDemoUnitTypes;
    const s32 demo = in_table ? (F ? DemoTypeTbl2 : DemoTypeTbl)[at] : 0;
    Sys->demo_no = s8(demo);

    DemoCinescoAlpha = 255;
    DemoCinescoAlpha_G = 0;
    // Seeded from the frame counter's low 16 bits, so equal counts there give the same random
    // sequence.
    DemoRnd = u16(u32(Sys->game_frames & 0xffff) * 0x1305u);
    demo_channels_start(SrDemoSetTbl[demo], nullptr, nullptr, nullptr);

    const s32 set = in_table ? DemoMdlLoadTypeTbl[stage * kDemoStandbyCount + demo] : 0;
    for (int i = 0; i < 4; i++) Sys->demo_sortie[i] = DemoMdlLoadDataTbl[set * 4 + i];
    // Must follow the copy loop: it replaces the third entry, -1 in every row, with the set number
    // itself.
    Sys->demo_sortie[2] = s8(set);
    for (int i = 0; i < 4; i++) Sys->demo_enemy[i] = DemoZakoTbl[demo * 4 + i];

    for (int i = 0; i < 6; i++) Sys->demo_face[i] = 0;
    Sys->demo_face[p] = Sys->face_no[p];
    if (F == 0) Sys->demo_face[4] = Sys->side_face[0];
    else Sys->demo_face[5] = Sys->side_face[1];

    for (int i = 0; i < 6; i++) Sys->demo_team[i] = s8(F);
    Sys->demo_type[0] = T;
    Sys->demo_var[0] = V;
    // Slot 0 is the player, so rule k4 fills slot k4 + 1. Demo 8 has 2, -5, -5, 2: slots 2 and 3
    // copy the player's type and variant, slots 1 and 4 are type 2.
    for (int k4 = 0; k4 < 4; k4++) {
        const s8 rule = DemoPlayerTbl[demo * 4 + k4];
        Cast c{};
        switch (rule) {
        case -1: c = {-1, 0}; break;
        case -5: c = {T, V}; break;
        // Types 0 and 1 stand in for each other here: a player of type 0 gets 1, any other gets 0.
        case -2: c = {s8(T == 0 ? 1 : 0), 0}; break;
        case -3: c = rule_partner(T, V, F); break;
        case -4: c = rule_partner2(T, V, F); break;
        default: c = {rule, 0}; break;
        }
        Sys->demo_type[1 + k4] = c.type;
        Sys->demo_var[1 + k4] = c.var;
    }
    // No rule covers the sixth slot, so it is marked empty for every demo.
    Sys->demo_type[5] = -1;
    Sys->demo_var[5] = 0;
}
