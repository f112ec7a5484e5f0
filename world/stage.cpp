// The stage of a battle: set-up, the per-stage hooks, the fog sets, the
// space centre, the light zones and the animated stage texture.
#include "world/stage.h"

#include <cmath>
#include <cstring>

#include "engine/ipu_movie.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl_work.h"
#include "weapons/effects/stage_efct.h"
#include "weapons/screen/sbuff.h"
#include "world/view.h"
#include "world/work_trans.h"

// ---- tables ------------------------------------------------------------------------------------

namespace {
// Both light records start out equal. The centre's fourth component is 0 here, and Stage_init_sub
// replaces it in the slot.
constexpr StageDataRow row(f32 x, f32 y, f32 z) {
    const StageLightRow l{0, 0, {0, 0}, {x, y, z, 0}, {0, 0, 0}, 0};
    return {{l, l}, {968.0f, 0.0f, 968.0f, 0.0f}};
}
}  // namespace

const StageDataRow StageDataTbl[kStages] = {
    row(1, 1, 1),          row(1, 1, 0.95f),      row(0.85f, 0.85f, 0.8f), row(1, 1, 1),
    row(0.68f, 0.68f, 0.62f), row(1, 1, 0.95f),   row(0.85f, 0.8f, 0.85f), row(1, 1, 0.95f),
    row(0.9f, 0.82f, 1),   row(1, 1, 1),          row(1, 1, 1),            row(1, 0.95f, 0.9f),
    row(0.9f, 1, 1),       row(0.9f, 1, 1),       row(1, 1, 1),            row(1, 1, 1),
    row(1, 1, 1),          row(1, 1, 1),          row(1, 1, 0.95f),        row(1, 1, 1),
    row(1, 0.95f, 1),      row(1, 0.9f, 0.7f),    row(1, 1, 1),
};

// The values are near depth, far depth, value at far and value at near, as stage_fog_build reads
// them. FOG_ZERO leaves the second set without a depth range, which takes that function's no-fog
// branch.
#define FOG_SAME(n, f, vf, vn) {{n, f, vf, vn}, {n, f, vf, vn}}
#define FOG_ZERO(n, f, vf, vn) {{n, f, vf, vn}, {0, 0, 0, 0}}
const f32 stage_fograte_tbl[kStages][2][4] = {
    FOG_ZERO(280, 15000, 38, 210),  FOG_SAME(210, 10000, 126, 255), FOG_ZERO(160, 10000, 109, 255),
    FOG_ZERO(130, 10000, 57, 255),  FOG_ZERO(180, 100000, 47, 224), FOG_ZERO(310, 10000, 0, 229),
    {{300, 2400, 0, 150}, {140, 1000, 30, 132}},
    {{140, 51000, 0, 214}, {80, 1100, 14, 133}},
    FOG_SAME(460, 10000, 133, 255), FOG_SAME(2000, 150000, 0, 255), FOG_ZERO(500, 10000, 0, 255),
    FOG_SAME(120, 10000, 40, 255),  FOG_ZERO(400, 10000, 30, 255),  FOG_ZERO(400, 10000, 30, 255),
    FOG_ZERO(400, 10000, 30, 255),  FOG_ZERO(400, 10000, 30, 255),  FOG_ZERO(400, 10000, 30, 255),
    FOG_ZERO(500, 10000, 0, 255),   FOG_SAME(290, 10000, 21, 201),
    {{400, 12000, 0, 255}, {170, 800, 0, 125}},
    {{750, 2400, 0, 255}, {350, 10000, 0, 128}},
    FOG_ZERO(500, 7800, 95, 255),   FOG_ZERO(400, 150000, 0, 200),
};
#define COL_SAME(r, g, b) {{r, g, b, 0}, {r, g, b, 0}}
#define COL_ZERO(r, g, b) {{r, g, b, 0}, {0, 0, 0, 0}}
// Red, green and blue; the fourth value is not read by stage_fog_build, which also keeps just the
// low byte of each colour. The rows must stay in step with stage_fograte_tbl, since both are
// indexed by stage and set.
const u16 stage_fogcol_tbl[kStages][2][4] = {
    COL_ZERO(200, 232, 255), COL_SAME(213, 223, 226), COL_ZERO(0, 0, 0),      COL_ZERO(224, 208, 176),
    COL_ZERO(74, 74, 119),   COL_ZERO(179, 170, 156), {{89, 89, 96, 0}, {44, 57, 63, 0}},
    {{150, 181, 189, 0}, {35, 33, 32, 0}},
    COL_SAME(46, 62, 77),    COL_SAME(0, 0, 0),       COL_ZERO(0, 0, 0),      COL_SAME(20, 12, 11),
    COL_ZERO(0, 0, 0),       COL_ZERO(0, 0, 0),       COL_ZERO(0, 0, 0),      COL_ZERO(0, 0, 0),
    COL_ZERO(0, 0, 0),       COL_ZERO(0, 0, 0),       COL_SAME(125, 126, 127),
    {{50, 92, 102, 0}, {20, 32, 44, 0}},
    {{15, 47, 63, 0}, {26, 34, 49, 0}},
    COL_ZERO(212, 152, 121), COL_ZERO(140, 152, 179),
};
#undef FOG_SAME
#undef FOG_ZERO
#undef COL_SAME
#undef COL_ZERO

// ---- hooks --------------------------------------------------------------------------------------

namespace {

// Falls back to row 0 by itself because Stage_init_sub reads the number from Sys again, not the
// corrected copy held in Stage_init.
const StageDataRow& stage_row() {
    const s32 s = Sys->stage_no;
    return StageDataTbl[s >= 0 && s < kStages ? s : 0];
}

// The animated texture goes into slot 3's first texture record.
void stage_picture_start() {
    const u32 rec = stage_slot(3)->textures[0];
    // A zero record number is passed on as a null target.
    stage_ipu_init(movie_work_stage(), rec ? ee_as<VramW>(rec) : nullptr);
}
void stage_picture_move() { Stage_ipu_move(movie_work_stage()); }

// Bit n stands for slot n, so S1 | S3 is 0x0a and sets up slots 1 and 3. Slot 0 is not handled
// here; Stage_init sets it up on ground stages.
void activate(u32 slots) {
    for (s32 s = 1; s <= 3; s++)
        if (slots & (1u << s)) Stage_init_sub(s);
}

constexpr u8 S1 = 1u << 1, S2 = 1u << 2, S3 = 1u << 3;

}  // namespace

// By stage: 0 to 7, 8 to 15, 16 to 22.
const u8 stage_hook_slots[kStages] = {
    S2, S1 | S2 | S3, S1 | S2 | S3, S1 | S2, S1 | S2, S1 | S2, S1 | S2 | S3, S1 | S2 | S3,
    S3, S1, S1, S1, S1 | S3, S1 | S3, S1, S1 | S3,
    S1 | S3, S1, S1 | S2 | S3, S1 | S2 | S3, S1 | S2 | S3, S2, S1,
};

// The init hooks activate their slots, start the animated texture and the
// stage's effects; the move hooks step the animated texture.
#define STAGE_HOOKS(hex, stage, picture, sand)          \
    void stg##hex##_init() {                            \
        activate(stage_hook_slots[stage]);              \
        if (picture) stage_picture_start();             \
        if (sand) SandStormSet();                       \
    }                                                   \
    void stg##hex##_move() {                            \
        if (picture) stage_picture_move();              \
    }
// The first argument is the stage number in hexadecimal and only forms the names; the second is
// the same number in decimal and picks the slots, so 10 goes with 16. A stage with the picture
// flag must also list slot 3, whose texture the picture is written to.
STAGE_HOOKS(00, 0, false, false)
STAGE_HOOKS(01, 1, true, false)
STAGE_HOOKS(02, 2, false, false)
STAGE_HOOKS(03, 3, false, true)
STAGE_HOOKS(04, 4, false, false)
STAGE_HOOKS(05, 5, false, false)
STAGE_HOOKS(06, 6, true, false)
STAGE_HOOKS(07, 7, true, false)
STAGE_HOOKS(08, 8, true, false)
STAGE_HOOKS(09, 9, false, false)
STAGE_HOOKS(0a, 10, false, false)
STAGE_HOOKS(0b, 11, false, false)
STAGE_HOOKS(0c, 12, false, false)
STAGE_HOOKS(0d, 13, false, false)
STAGE_HOOKS(0e, 14, false, false)
STAGE_HOOKS(0f, 15, false, false)
STAGE_HOOKS(10, 16, false, false)
STAGE_HOOKS(11, 17, false, false)
STAGE_HOOKS(12, 18, true, false)
STAGE_HOOKS(13, 19, true, false)
STAGE_HOOKS(14, 20, true, false)
STAGE_HOOKS(15, 21, false, false)
STAGE_HOOKS(16, 22, false, true)
#undef STAGE_HOOKS

const StageHook Stage_init_jmp[kStages] = {
    stg00_init, stg01_init, stg02_init, stg03_init, stg04_init, stg05_init, stg06_init, stg07_init,
    stg08_init, stg09_init, stg0a_init, stg0b_init, stg0c_init, stg0d_init, stg0e_init, stg0f_init,
    stg10_init, stg11_init, stg12_init, stg13_init, stg14_init, stg15_init, stg16_init,
};
// Indexed by stage number like the init table, so both need the same order.
const StageHook Stage_move_jmp[kStages] = {
    stg00_move, stg01_move, stg02_move, stg03_move, stg04_move, stg05_move, stg06_move, stg07_move,
    stg08_move, stg09_move, stg0a_move, stg0b_move, stg0c_move, stg0d_move, stg0e_move, stg0f_move,
    stg10_move, stg11_move, stg12_move, stg13_move, stg14_move, stg15_move, stg16_move,
};

// ---- set-up ---------------------------------------------------------------------------------------

void Stage_init_sub(s32 slot) {
    StageSlot* s = stage_slot(slot);
    // The row's centre brings a fourth component of 0, so the 1 has to be written after the copy.
    std::memcpy(s->slot_pos, stage_row().centre, sizeof s->slot_pos);
    s->slot_pos[3] = 1.0f;
    std::memset(s->slot_rot, 0, sizeof s->slot_rot);
    for (f32& v : s->slot_scale) v = 1.0f;
    // A slot that has not been loaded stays inactive, so loading must come before this call.
    s->slot_active = s->slot_loaded;
}

void stage_fog_build(s32 set, const f32* rate, const u16* colour) {
    FogSet& fs = Fog_ctrl[set & 1];
    const f32 n = rate[0], f = rate[1], vf = rate[2], vn = rate[3];
    fs.fog_near = n;
    fs.fog_far = f;
    // The value at depth z is fog_a + fog_b / z, fitted to give vn at n and vf at f. Stage 0's
    // first set (280, 15000, 38, 210) gives about 34.73 and 49076: at 280 that is 34.73 + 175.27 =
    // 210, at 15000 it is 34.73 + 3.27 = 38. The test also keeps f - n from being zero in the
    // divisions.
    if (f > n) {
        fs.fog_far_value = vf;
        fs.fog_near_value = vn;
        fs.fog_a = ((vf + vn) + (vf - vn) * (n + f) / (f - n)) / 2.0f;
        fs.fog_b = n * f * (vn - vf) / (f - n);
    } else {
        // No depth range (the all-zero sets): no fog at any depth.
        fs.fog_far_value = fs.fog_near_value = 255.0f;
        fs.fog_a = 255.0f;
        fs.fog_b = 0.0f;
    }
    const u64 rgb = u64(colour[0] & 0xff) | u64(colour[1] & 0xff) << 8 | u64(colour[2] & 0xff) << 16;
    // The colour is the data half of a GS register write and the next word is the register number,
    // so the two must stay in this order.
    fs.fogcol_ad[0] = rgb;
    fs.fogcol_ad[1] = 0x3d;
    // Adds 0x80 in the byte above the three colour bytes, and sets bit 32.
    fs.back_rgbaq = rgb | 0x180000000ull;
}

void Stage_init() {
    KX_TRACE_CALL("Stage_init");
    s32 stage = Sys->stage_no;
    if (stage < 0 || stage >= kStages) {
        kx_log("stage", "no stage %d: stage 0's set-up is used", stage);
        stage = 0;
    }
    // Every slot is switched off first, so slots of the previous stage do not stay active; the
    // calls below switch on those this stage uses.
    for (s32 i = 0; i < kStageSlotCount; i++) stage_slot(i)->slot_active = 0;
    stage_draw_reset();
    if (!Sys->space_stage) Stage_init_sub(0);
    sbuff_request(1);
    // The hook runs before StageWork is cleared, so nothing a hook stores there would survive, and
    // hooks cannot read this stage's values from it.
    Stage_init_jmp[stage]();

    const StageDataRow& r = StageDataTbl[stage];
    std::memset(&StageWork, 0, sizeof StageWork);
    StageWork.set_list = StageSetTable[stage];
    std::memcpy(StageWork.stage_centre, r.centre, sizeof r.centre);
    StageWork.light_row[0] = &r.light[0];
    StageWork.light_row[1] = &r.light[1];
    if (Sys->space_stage) {
        std::memcpy(Sys->space_centre, StageWork.stage_centre, 16);
        std::memcpy(Sys->space_centre_prev, StageWork.stage_centre, 16);
        // The 0.01 keeps the previous centre different from the current one until the first
        // movement.
        Sys->space_centre_prev[1] -= 0.01f;
    }
    StageWork.transfer = 1;
    for (s32 set = 0; set < 2; set++) stage_fog_build(set, stage_fograte_tbl[stage][set], stage_fogcol_tbl[stage][set]);
    // Must follow the loop, which would write the table colour back. Only the background of set 0
    // turns black; its fog colour stays.
    if (stage == 8) Fog_ctrl[0].back_rgbaq = 0x180000000ull;
    Ps2_w->fog_last = 0xff;
    ViewLightInit();
}

// ---- per update -----------------------------------------------------------------------------------

namespace {

// A unit counts once its entry is done, while it is alive and not on auto pilot; a CPU pilot in
// retreat state 2 is left out so that it does not drag the centre along.
bool follows_centre(const PlWork* u) {
    return u->obj.alive && u->cfg.unit_type < 0x2b && u->entry_done && u->auto_pilot == 0 &&
           !(u->cfg.cpu_pilot && u->em.retreat_state == 2);
}

void space_centre_follow() {
    f32 sum[3] = {0, 0, 0};
    s32 n = 0;
    for (s32 i = 0; i < kPlayerWorkCount; i++) {
        const PlWork* u = pl_work(i);
        if (!follows_centre(u)) continue;
        for (s32 k = 0; k < 3; k++) sum[k] += u->obj.pos[k];
        n++;
    }
    // With no unit to follow the centre stays where it is, and the division by n is avoided.
    if (!n) return;
    f32* c = Sys->space_centre;
    f32 d[3];
    for (s32 k = 0; k < 3; k++) d[k] = sum[k] / f32(n) - c[k];
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Returning before the copy leaves the previous centre at the last different position, not at
    // the current one.
    if (len == 0.0f) return;
    std::memcpy(Sys->space_centre_prev, c, 16);
    // Moves at most 0.5 per call towards the mean position: 10 away gives a factor of 0.05 and a
    // move of 0.5, while 0.3 away gives 1 and lands on it.
    const f32 step = len <= 0.5f ? 1.0f : 0.5f / len;
    for (s32 k = 0; k < 3; k++) c[k] += d[k] * step;
    KX_TRACE("space_centre %.3f %.3f %.3f", double(c[0]), double(c[1]), double(c[2]));
}

// The props of a space stage stay within 200.0 of the centre.
void space_prop_hold() {
    const f32* c = Sys->space_centre;
    f32* p = Sys->space_prop_centre;
    f32 d[3];
    for (s32 k = 0; k < 3; k++) d[k] = p[k] - c[k];
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len <= 200.0f) return;
    // Pulls the point back along its own direction: 250 away is scaled by 0.8 to 200. The return
    // above also keeps a zero length out of the division.
    for (s32 k = 0; k < 3; k++) p[k] = c[k] + d[k] * (200.0f / len);
}

}  // namespace

void Stage_move() {
    KX_TRACE_CALL("Stage_move");
    if (Sys->space_stage) {
        // The centre moves before the props are held, so they are measured against this update's
        // centre.
        if (!Sys->opening && !Sys->centre_hold) space_centre_follow();
        if (!Sys->result) space_prop_hold();
    }
    const s32 stage = Sys->stage_no;
    // A number out of range runs no move hook, although Stage_init set it up as stage 0; that
    // stage's move hook does nothing either.
    if (stage >= 0 && stage < kStages) Stage_move_jmp[stage]();
}

void StageTransSet() {
    if (StageWork.transfer) GameTransSet(stage_trans);
}

// Draws nothing itself: it raises bit 3 of the pass flags when the queued call runs.
void stage_trans() { Ps2_w->draw_pass_flags |= 1u << 3; }

// Returns 1 inside an extra light zone of the current stage, else 0; stages without a case have no
// zone.
s32 ExtraLightInCheck(const f32* p) {
    const f32 x = p[0], y = p[1], z = p[2];
    switch (Sys->stage_no) {
        case 1:
        case 18: return y <= 0.0f ? 1 : 0;
        case 9:
            // Three rectangles in x and z with their borders excluded; height is not looked at.
            return ((950.0f < x && x < 1330.0f && 530.0f < z && z < 655.0f) ||
                    (305.0f < x && x < 760.0f && 1070.0f < z && z < 1195.0f) ||
                    (1190.0f < x && x < 1315.0f && 1085.0f < z && z < 1585.0f))
                       ? 1
                       : 0;
        case 11:
            // The rectangles meet at x = 803, which belongs to the first: a point there with z
            // 1000 is inside, but with z 1400 it is in neither.
            return ((528.0f <= x && x <= 803.0f && 548.0f <= z && z <= 1328.0f) ||
                    (803.0f < x && x <= 1133.0f && 966.0f < z && z <= 1578.0f))
                       ? 1
                       : 0;
        default: return 0;
    }
}
