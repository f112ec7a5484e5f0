/*
 * Supplies what the effect families share: taking and returning work records, stepping them
 * through phases, preparing a draw and describing their state for the trace. A set function calls
 * efct_take, which fills a record from the table row its id selects; the family's move function
 * can then pass its step table to efct_phase, which runs one step per call until efct_erase
 * returns the record. Drawing goes through the global DrawParam, so efct_draw_begin has to come
 * before a family's own settings. The trace walks the effect list and picks a formatter by each
 * record's move function.
 */
#include "weapons/effects/effect.h"

#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/battle_loaders.h"
#include "weapons/effects/beam_fx.h"
#include "weapons/effects/effect_local.h"
#include "weapons/effects/demo_effects.h"
#include "weapons/effects/stage_efct.h"
#include "weapons/effects/stage_props.h"
#include "world/work.h"

// Indexed by EfctId, not by effect number, so the order of rows must match that enum; inserting a
// row shifts every id after it. Numbers repeat: 0x0c stands in three rows, one of the first series
// and two of the second, so a record's number alone does not identify its family. The assertions
// below check some of the rows.
constexpr EfctNumberRow efct_number_tbl[kEfctRows] = {
    {EfctSeries::kEfct, 0x02, 1, 1, "Efct02Set"},
    {EfctSeries::kEfct, 0x04, 0, 0, "KageSet"},
    {EfctSeries::kEfct, 0x05, 0, 0, "PlBombSet"},
    {EfctSeries::kEfct, 0x06, 0, 0, "BomTraceSet"},
    {EfctSeries::kEfct, 0x07, 0, 0, "BeamHitMarkSet, BeamHitMarkSet2"},
    {EfctSeries::kEfct, 0x08, 0, 0, "BomHitMarkSet"},
    {EfctSeries::kEfct, 0x09, 0, 0, "MuzzleFlashSet, MuzzleFlashSet2"},
    {EfctSeries::kEfct, 0x0a, 1, 0, "HibanaSet"},
    {EfctSeries::kEfct, 0x0b, 1, 0, "HahenSet"},
    {EfctSeries::kEfct, 0x0c, 1, 1, "BoostSet, BoostSet3"},
    {EfctSeries::kEfct, 0x0d, 1, 1, "BigBoostSet"},
    {EfctSeries::kEfct, 0x0e, 1, 1, "BoaboaSet"},
    {EfctSeries::kEfct, 0x0f, 0, 1, "Efct0fSet"},
    {EfctSeries::kEfct, 0x10, 0, 1, "BoostSet2"},
    {EfctSeries::kEfct, 0x11, 0, 0, "DashSmokeSet, DashSmokeSet2"},
    {EfctSeries::kEfct, 0x12, 0, 1, "Efct12Set"},
    {EfctSeries::kEfct, 0x13, 1, 0, "ExplHitMarkSet, ExplHitMarkSet2"},
    {EfctSeries::kEfct, 0x15, 1, 1, "PlSmokeSet"},
    {EfctSeries::kEfct, 0x17, 0, 0, "ElectricMarkSet"},
    {EfctSeries::kEfct, 0x18, 0, 1, "DieBreakSet"},
    {EfctSeries::kEfct, 0x19, 1, 1, "BreakPartsSet, BreakSmokeSet"},
    {EfctSeries::kEfct, 0x1a, 0, 1, "Efct1aSet"},
    {EfctSeries::kEfct, 0x1b, 0, 0, "MissileSmokeSet, MissileSmokeSet2"},
    {EfctSeries::kEfct, 0x1c, 0, 0, "ElectricMarkSet2"},
    {EfctSeries::kEfct, 0x1d, 0, 1, "MissileBoostSet"},
    {EfctSeries::kEfct, 0x1f, 0, 0, "PlBubbleSet, PlBubbleSet2"},
    {EfctSeries::kEfct, 0x20, 1, 0, "PlSplashUpSet"},
    {EfctSeries::kEfct, 0x21, 0, 1, "Efct21Set"},
    {EfctSeries::kEfct, 0x22, 1, 0, "PlSplashSet"},
    {EfctSeries::kEfct, 0x23, 1, 0, "PlSplashDownSet"},
    {EfctSeries::kEfct, 0x24, 0, 1, "Effect24Set"},
    {EfctSeries::kEfct, 0x25, 0, 0, "CannonSmokeSet"},
    {EfctSeries::kEfct, 0x26, 0, 0, "SandSmokeSet"},
    {EfctSeries::kEfct, 0x27, 1, 0, "SabelHitMarkSet"},
    {EfctSeries::kEfct, 0x28, 0, 1, "Efct28Set"},
    {EfctSeries::kEfct, 0x29, 0, 0, "PlRippleSet"},
    {EfctSeries::kEfct, 0x2a, 0, 0, "BeamHitToHitSet"},
    {EfctSeries::kEfct, 0x2b, 0, 1, "Efct2bSet"},
    {EfctSeries::kEfct, 0x2c, 0, 1, "ShieldBreakSet"},
    {EfctSeries::kEfct, 0x2d, 0, 1, "Efct2dSet"},
    {EfctSeries::kEfct, 0x2f, 0, 0, "CatapultSmokeSet"},
    {EfctSeries::kEfct, 0x30, 0, 0, "TankSmokeSet"},
    {EfctSeries::kEfct, 0x31, 0, 1, "Efct31Set"},
    {EfctSeries::kEfct, 0x33, 0, 0, "DemoVulcanSet"},
    {EfctSeries::kEfct, 0x34, 0, 1, "Efct34Set"},
    {EfctSeries::kEfct, 0x35, 0, 1, "HammerLandSet"},
    {EfctSeries::kEfct, 0x38, 0, 1, "SarnelHitSet"},
    {EfctSeries::kEfct, 0x39, 0, 1, "SarnelHitSet2"},
    {EfctSeries::kEfct, 0x3a, 0, 1, "VoraxLeaderEfct"},
    {EfctSeries::kPefct, 0x00, 0, 0, "PlBreakSmokeSet, MaBreakSmokeSet, BsBreakSmokeSet"},
    {EfctSeries::kPefct, 0x01, 0, 0, "PlBlackSmokeSet, MaBlackSmokeSet"},
    {EfctSeries::kPefct, 0x02, 0, 0, "PlBombSetPS2, MaBombSetPS2, BsBombSetPS2, ZakoBomSet"},
    {EfctSeries::kPefct, 0x06, 0, 0, "SandStormSet"},
    {EfctSeries::kPefct, 0x07, 0, 0, "SandStormSet2"},
    {EfctSeries::kPefct, 0x09, 0, 1, "BsPutSmokeSet"},
    {EfctSeries::kPefct, 0x0a, 0, 0, "BuildingBlackSmokeSet"},
    {EfctSeries::kPefct, 0x0b, 0, 1, "Pefct0bSet"},
    {EfctSeries::kPefct, 0x0c, 1, 1, "BsBoostSet"},
    {EfctSeries::kPefct, 0x0c, 0, 0, "DemoMuzzleFlashSet"},
    {EfctSeries::kPefct, 0x0d, 0, 0, "DrevoBoostSet"},
};

// The rows of the built families carry their own numbers and pools.
static_assert(efct_number_tbl[kEfct06].number == 0x06 && efct_number_tbl[kEfct07].number == 0x07 &&
              efct_number_tbl[kEfct08].number == 0x08 && efct_number_tbl[kEfct09].number == 0x09 &&
              efct_number_tbl[kEfct0a].number == 0x0a && efct_number_tbl[kEfct0b].number == 0x0b &&
              efct_number_tbl[kEfct13].number == 0x13 && efct_number_tbl[kEfct27].number == 0x27 &&
              efct_number_tbl[kEfct2a].number == 0x2a && efct_number_tbl[kEfct3a].number == 0x3a &&
              efct_number_tbl[kPefct0d].number == 0x0d && efct_number_tbl[kPefct0d].series == EfctSeries::kPefct);

// Scales 1.0 to 128 and cuts off the fraction, so 0.5 gives 64. Values below zero give 0, which
// absorbs the small negative rest a fade by repeated subtraction can leave. There is no upper
// clamp: the input must stay below 2.0, as 2.0 would make 256 and wrap to 0.
u8 efct_alpha(f32 f) {
    const f32 a = 128.0f * (f > 0.0f ? f : 0.0f);
    return u8(s32(a));
}

// Pool 0 has its own counter and any other number reads the second one. This compares a count and
// reserves nothing, so a later efct_take still needs its null check.
s32 efct_free_ok(s32 pool, s32 need) { return (pool == 0 ? WorkFreeNum0 : WorkFreeNum1) >= need ? 1 : 0; }

// Pool and list end come from the row, the behaviour from the two functions passed in. Returns
// null when PulWork gives no record. Position, parent and family data are left to the caller,
// which must fill in what the family's first step reads before that step runs.
ObjWork* efct_take(EfctId id, u8 sub_kind, ObjFunc move, ObjFunc trans) {
    const EfctNumberRow& row = efct_number_tbl[id];
    ObjWork* w = PulWork(row.pool, kEffectList, row.at_tail);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_EFFECT;
    w->number = row.number;
    w->type = sub_kind;
    w->move = move;
    w->trans = trans;
    return w;
}

// Does nothing but advance the phase, which keeps the record in its list for one more update
// between the last main step and efct_erase.
void efct_die(ObjWork* w) { w->phase++; }
// Gives the record back, so the caller must not use w afterwards.
void efct_erase(ObjWork* w) { PshWork(w); }

// Runs exactly one step per call: a step that raises the phase takes effect at the next call.
// Nothing touches w after the step, which matters because the last one may return the record. A
// phase of 4 or more runs nothing.
void efct_phase(ObjWork* w, const ObjFunc (&table)[4]) {
    if (w->phase < 4) table[w->phase](w);
}

// Builds an identity matrix with the point in row 3, where the matrices here keep their
// translation. Three floats of the point are read; the fourth element of that row stays 1.
void efct_translate_mtx(ObjWork* w, const f32* point) {
    std::memset(w->mtx, 0, sizeof w->mtx);
    w->mtx[0][0] = w->mtx[1][1] = w->mtx[2][2] = w->mtx[3][3] = 1.0f;
    w->mtx[3][0] = point[0];
    w->mtx[3][1] = point[1];
    w->mtx[3][2] = point[2];
}

// Common end of a main step. The position must be final before the call, since it is copied into
// the matrix here. The draw is requested even when done is set, so the last update still shows.
void efct_main_end(ObjWork* w, bool done) {
    if (done) w->phase++;
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

// Resets the settings a previous draw may have left in the shared record. Vertices, colours,
// texture coordinates, size, pivot, matrix and count are not touched and keep their old values, so
// the caller must set those its primitive needs.
void efct_draw_begin(s32 tex, u8 alpha_mode) {
    DrawParamRec& p = DrawParam;
    const u32 t = GetEfctTex(tex);
    // A texture word of zero becomes a null pointer, not an address.
    p.texture = t ? ee_as<VramW>(t) : nullptr;
    p.layer = Ot_Translucent;
    p.depth = 10;
    p.fog_point = nullptr;
    p.alpha_mode = alpha_mode;
    p.alpha_factor = 1.0f;
    p.offset = nullptr;
    p.scale[0] = p.scale[1] = 1.0f;
    p.rotation = 0.0f;
    p.orientation = 0;
}

void efct_draw_cell(const f32* size, const f32* pivot, const u16* uv) {
    // Static because DrawParam keeps the pointer after the return. The next call overwrites the
    // words, so each cell has to be drawn before another is prepared.
    static u32 words[2];
    // Two 16-bit coordinates per word, the first in the low half: {1, 33, 38, 62} becomes
    // 0x00210001 and 0x003e0026.
    words[0] = u32(uv[0]) | u32(uv[1]) << 16;
    words[1] = u32(uv[2]) | u32(uv[3]) << 16;
    DrawParam.size = size;
    DrawParam.pivot = pivot;
    DrawParam.uvs = words;
}

// Only the low 16 bits count, so negative and overlong angles wrap: -0x4000 is converted as 0xc000
// and 0x10000 as 0.
f32 efct_radians(s32 angle) { return f32(angle & 0xffff) * kAngleToRadian; }

// One colour per stage number, first byte lowest when packed. The length 23 is repeated as the
// bound in efct_stage_colour, so the two must change together.
const u8 efct_col_tbl[23][4] = {
    {110, 103, 87, 128}, {105, 90, 70, 128},  {55, 55, 60, 128},   {118, 109, 81, 128}, {52, 50, 40, 128},
    {112, 105, 83, 128}, {90, 84, 74, 128},   {77, 75, 58, 128},   {60, 56, 46, 128},   {78, 76, 64, 128},
    {78, 76, 64, 128},   {100, 100, 90, 128}, {110, 103, 87, 128}, {110, 103, 87, 128}, {110, 103, 87, 128},
    {110, 103, 87, 128}, {110, 103, 87, 128}, {78, 76, 64, 128},   {84, 80, 70, 128},   {106, 98, 87, 128},
    {96, 92, 85, 128},   {110, 88, 68, 128},  {120, 122, 128, 128},
};

// Stage numbers outside 0 to 22 fall back to row 0. That row, {110, 103, 87, 128}, packs to
// 0x8057676e; a caller with its own alpha replaces the top byte, as the tank smoke does.
u32 efct_stage_colour() {
    const s32 stage = Sys->stage_no;
    const u8* c = efct_col_tbl[stage >= 0 && stage < 23 ? stage : 0];
    return u32(c[0]) | u32(c[1]) << 8 | u32(c[2]) << 16 | u32(c[3]) << 24;
}

// Returns at once without a trace sink, so the list is not walked and no text is formatted when
// nobody listens. Records that are not alive are skipped.
void EffectTraceLines() {
    if (!kx_trace_sink) return;
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next) {
        if (!w->alive) continue;
        char alpha[96] = "";
        efct_trace_alpha(w, alpha, sizeof alpha);
        KX_TRACE("efct %02x sub %u phase %u ta %d tb %d req %u alpha %s", w->number, w->type, w->phase, w->timer[0],
                 w->timer[1], w->trans_req, alpha);
    }
}

// Appends to out, which must already hold a terminated string. Particles are separated by a slash
// and an inactive one shows as a dash: alphas 1.0, inactive and 0.5 give "128/-/64".
void efct_trace_particles(char* out, std::size_t n, const f32* alpha, const s8* active, s32 count) {
    std::size_t at = std::strlen(out);
    // The longest piece is a slash, three digits and the terminator, 5 bytes. Stopping while less
    // than that is certain to fit drops whole entries instead of cutting a number short.
    for (s32 i = 0; i < count && at + 5 < n; i++) {
        const int k = active[i] ? std::snprintf(out + at, n - at, "%s%u", at ? "/" : "", efct_alpha(alpha[i]))
                                : std::snprintf(out + at, n - at, "%s-", at ? "/" : "");
        if (k < 0) break;
        at += std::size_t(k);
    }
}

// Looks the record up by its move function, because effect numbers repeat between families.
// Several moves may share one formatter, which then has to tell them apart itself where their data
// differs. A family without a row here is traced as a dash.
void efct_trace_alpha(const ObjWork* w, char* out, std::size_t n) {
    static const struct {
        ObjFunc move;
        void (*trace)(const ObjWork*, char*, std::size_t);
    } families[] = {
        {efct06_move, efct06_trace}, {efct07_move, efct07_trace}, {efct08_move, efct08_trace},
        {efct09_move, efct09_trace}, {efct13_move, efct13_trace}, {efct27_move, efct27_trace},
        {efct2a_move, efct2a_trace}, {efct05_move, efct05_trace}, {pefct00_move, pefct00_trace},
        {pefct01_move, pefct01_trace}, {pefct02_move, pefct02_trace}, {efct19_move, efct19_trace},
        {efct1e_move, efct1e_trace}, {efct15_move, efct15_trace}, {efct11_move, efct11_trace},
        {efct25_move, efct_timed_trace}, {efct26_move, efct_timed_trace}, {efct04_move, efct04_trace}, {efct0e_move, efct0e_trace}, {pefct08_move, efct_bs_boost_trace}, {pefct0d_move, efct_bs_boost_trace}, {Pefct09Move, efct_smoke_trace}, {pefct0a_move, efct_smoke_trace}, {efct17_move, efct_electric_trace}, {efct1c_move, efct_electric_trace},
        {efct38_move, efct_electric_trace}, {efct39_move, efct_electric_trace}, {efct0c_move, efct0c_trace}, {efct35_move, efct35_trace}, {efct0d_move, efct0d_trace}, {efct10_move, efct10_trace},
        {efct1f_move, efct_water_trace}, {efct20_move, efct_water_trace}, {efct22_move, efct_water_trace},
        {efct23_move, efct_water_trace}, {efct29_move, efct_water_trace},
        {efct24_move, efct24_trace}, {efct34_move, efct34_trace}, {efct21_move, efct21_trace},
        {efct2b_move, efct_stage_trace}, {pefct06_move, efct_stage_trace}, {pefct07_move, efct_stage_trace},
        {efct12_move, efct_prop_trace}, {efct28_move, efct_prop_trace}, {efct31_move, efct_prop_trace}, {efct2c_move, efct_prop_trace},
        {efct2f_move, efct_demo_trace}, {pefct0c_move, efct_demo_trace}, {efct30_move, efct_demo_trace}, {efct33_move, efct_demo_trace},
    };
    // The formatter may append, so it must start from an empty string.
    out[0] = '\0';
    for (const auto& f : families)
        if (f.move == w->move) return f.trace(w, out, n);
    std::snprintf(out, n, "-");
}
