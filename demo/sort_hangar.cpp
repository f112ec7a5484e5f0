// The hangar and carrier scenery: model pieces that stand, drift or spin
// (family 00), doors and hatches opening on sync byte 0 (family 01), the
// catapult shuttle and the sliding deck plates (family 02).
#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/sort_common.h"
#include "engine/gmath.h"
#include "weapons/effects/demo_effects.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "world/pose.h"

namespace {

// The position tables of families 00 and 01 are relative to this point, which add_field puts back
// in. Family 02 holds full coordinates and is copied straight.
constexpr f32 kField[3] = {968.0f, 0.0f, 968.0f};

// Adds the field origin to x, y and z but copies the fourth value as it is. The offset {0, 2605,
// 0, 0} comes out as {968, 2605, 968, 0}.
void add_field(f32* p, const f32* t) {
    for (int i = 0; i < 3; i++) p[i] = t[i] + kField[i];
    p[3] = t[3];
}

// ---- family 00 ----------------------------------------------------------------------------

struct Sort00Row {
    f32 pos[4];
    f32 vel[4];
    // Angles count 65536 to a full turn, so 16384 is a quarter turn. The turn values below are
    // added once per update: 16 takes 4096 updates to come round.
    s16 ang[3];
    s16 turn[3];
    s16 model;
    s16 _pad;
};
static_assert(sizeof(Sort00Row) == 48);

// Indexed by type modulo 21, in step with trans_flag_tbl and sort00_parts_data, so a row added
// here needs an entry in those too. Several rows share a model and differ in mask: rows 16 to 18
// all bind model 11, where 16 draws parts 1 and 2 standing still, 17 spins part 0 and 18 draws
// part 3.
const Sort00Row sort00_data_tbl[21] = {
    {{0, 200, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 0, 0},     {{0, 400, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 1, 0},
    {{0, 400, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 2, 0},     {{0, 200, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 3, 0},
    {{0, 200, 0, 0}, {}, {0, 0, 16384}, {0, 0, 8}, 4, 0}, {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 5, 0},
    {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 6, 0},       {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 7, 0},
    {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 8, 0},       {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 9, 0},
    {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 10, 0},      {{0, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 10, 0},
    {{0, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 8, 0}, {{0, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 7, 0},
    {{0, 0, 0, 0}, {0, 0, -1, 0}, {0, 0, 0}, {0, 0, 0}, 9, 0}, {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 13, 0},
    {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 11, 0},      {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 16}, 11, 0},
    {{0, 0, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 11, 0},      {{0, 5, 0, 0}, {}, {0, 0, 0}, {0, 0, 0}, 12, 0},
    {{0, 2605, 0, 0}, {}, {0, 0, 0}, {0, 0, 6}, 13, 0},
};
// Bit i set means that part i is drawn. The bits left clear in rows 0 to 3 include the parts that
// family 01 moves and draws itself: 0x07bf leaves out part 6 of model 0, which is family 01's type
// 0. Setting such a bit would draw a second, unmoving copy.
const u16 trans_flag_tbl[21] = {0x07bf, 0x001f, 0x01ff, 0x003f, 0x0001, 0x0007, 0x003f, 0x0001, 0x0003, 0xffff, 0x0003,
                                0x0003, 0x0003, 0x0001, 0xffff, 0x0033, 0x0006, 0x0001, 0x0008, 0x0001, 0x0004};

// The translucent light strips over a piece: the strip, the strip word, the
// alpha mode, the part it sits on and the texture index in the model's list;
// a list ends with kDemoStrips.
struct StripEntry {
    DemoStrip strip;
    u16 word;
    u8 alpha;
    u8 part;
    u8 texture;
};
const StripEntry dm00_parts_data[] = {{kDm00M11, 72, 2, 11, 2}, {kDm00M13, 10, 1, 13, 2}, {kDemoStrips, 0, 0, 0, 0}};
const StripEntry dm01_parts_data[] = {{kDm01M11, 40, 2, 11, 3}, {kDm01M12, 144, 2, 12, 7}, {kDemoStrips, 0, 0, 0, 0}};
const StripEntry dm03_parts_data[] = {{kDm03M08, 792, 2, 8, 0}, {kDemoStrips, 0, 0, 0, 0}};
// Entries without an initialiser are null, as is entry 2, so a reader has to test the pointer
// before walking a list.
const StripEntry* const sort00_parts_data[21] = {dm00_parts_data, dm01_parts_data, nullptr, dm03_parts_data};

// A strip at its part: the matrix is taken as it stands (the caller loaded
// and moved it); fog at the matrix's position when asked for.
void put_strip_here(const StripEntry& e, u32 texture, bool fog) {
    static f32 m[4][4];
    gGetMatrix(m);
    sort_put_strip(m, e.strip, e.word, texture, e.alpha, fog ? m[3] : nullptr);
}

struct Sort00Work {
    s16 model;
    u16 mask;
    u32 row;
};

Sort00Work& w00(ObjWork* w) { return *family_of<Sort00Work>(w); }

// Draws the parts picked by the mask first, then the strips that lie on them. Nothing is drawn
// while the object has no part list.
void sort00_trans(ObjWork* w) {
    const u32* list = sort_object_list(w);
    if (!list) return;
    const u16 mask = w00(w).mask;
    // Stops at the 0xffffffff end mark or after 16 parts, the width of the mask.
    for (s32 i = 0; i < 16 && list[i] != 0xffffffffu; i++) {
        if (!(mask & (1u << i))) continue;
        sort_part_matrix(w, i);
        sort_put_object(w, i);
    }
    const StripEntry* e = sort00_parts_data[w->type % 21];
    for (; e && e->strip != kDemoStrips; e++) {
        sort_part_matrix(w, e->part);
        // The type serves as the model number here. That holds because the rows with strips, 0, 1
        // and 3, bind models 0, 1 and 3; strips on another row would need its model column
        // instead. Fog goes with alpha mode 1.
        put_strip_here(*e, sort_texture_word(w->type % 21, e->texture), e->alpha == 1);
    }
}

// Adds the fixed velocity and turn, with no end to the movement, then rebuilds the matrix that
// drawing depends on.
void sort00_main(ObjWork* w) {
    for (int i = 0; i < 3; i++) {
        w->pos[i] += w->vec[i];
        w->ang[i] += w->turn[i];
    }
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
    // The space centre is shared, so with several family 00 objects alive the one updated last
    // sets it.
    std::memcpy(Sys->space_centre, w->pos, sizeof Sys->space_centre);
}

// Copies the row into the object and runs the first update at once, so the object can be drawn in
// the frame it starts. A drifting row has therefore already moved one step: row 11 starts at z 968
// and is first seen at 967.
void sort00_init(ObjWork* w) {
    const Sort00Row& r = sort00_data_tbl[w->type % 21];
    add_field(w->pos, r.pos);
    for (int i = 0; i < 4; i++) w->vec[i] = r.vel[i];
    for (int i = 0; i < 3; i++) {
        w->ang[i] = r.ang[i];
        w->turn[i] = r.turn[i];
    }
    w00(w).model = r.model;
    sort_bind(w, r.model, 0);
    w00(w).row = w->mdl_entry;
    w00(w).mask = trans_flag_tbl[w->type % 21];
    w->trans = sort00_trans;
    w->phase = 1;
    sort00_main(w);
}

// In phase order: init moves the object on to phase 1, and main then runs until something else
// changes the phase.
const SortFn sort00_jmp_tbl[4] = {sort00_init, sort00_main, sort_die, sort_erase};

// ---- family 01 ----------------------------------------------------------------------------

const f32 sort01_pos_tbl[5][2][4] = {
    {{0, 200, 0, 0}, {0, 227, 0, 0}}, {{0, 400, 0, 0}, {0, 400, 0, 0}}, {{0, 400, 0, 0}, {0, 400, 0, 0}},
    {{0, 200, 0, 0}, {-14, 200, 0, 0}}, {{0, 200, 0, 0}, {14, 200, 0, 0}},
};
// Columns are the model, the first part, the number of moving parts and the length of the movement
// in updates. Types 3 and 4 are neighbouring parts of model 3 that slide apart, 14 units to either
// side.
const u8 sort01_data_tbl[5][4] = {{0, 6, 1, 180}, {1, 9, 2, 180}, {2, 11, 2, 180}, {3, 6, 1, 180}, {3, 7, 1, 180}};
// The first two columns are the start angles of the two parts, the last two their end angles. Type
// 1 turns back to zero while type 2 turns away from it.
const s32 sort01_angle_tbl[5][4] = {
    {0, 0, 0, 0}, {-20152, 9229, 0, 0}, {0, 0, -2912, 2912}, {0, 0, 0, 0}, {0, 0, 0, 0},
};

struct Sort01Work {
    f32 end[4];
    f32 step[4];
    u32 row;
    s32 ang[2];
    s32 end_ang[2];
    s32 ang_step[2];
    // Updates still to go. Zero means the movement is over, and main then leaves the position and
    // angles alone.
    s16 frames;
    s16 parts;
};

Sort01Work& w01(ObjWork* w) { return *family_of<Sort01Work>(w); }

const StripEntry dm00_m12_parts[] = {{kDm00M12, 24, 1, 12, 2}, {kDemoStrips, 0, 0, 0, 0}};
const StripEntry dm03_m09_parts[] = {{kDm03M09, 4, 1, 9, 0}, {kDemoStrips, 0, 0, 0, 0}};
const StripEntry dm03_m10_parts[] = {{kDm03M10, 4, 1, 10, 0}, {kDemoStrips, 0, 0, 0, 0}};
const StripEntry* const sort01_parts_data[5] = {dm00_m12_parts, nullptr, nullptr, dm03_m09_parts, dm03_m10_parts};

void sort01_turn(const ObjWork* w, s32 angle) {
    if (w->type == 2) gRotateAY(angle);
    else gRotateAX(angle);
}

// Draws up to two parts, counted on from param[0], each turned about its own origin by its own
// angle. Part numbers past the table or marked 0xffffffff are skipped.
void sort01_trans(ObjWork* w) {
    const u32* list = sort_object_list(w);
    if (!list) return;
    Sort01Work& d = w01(w);
    for (s32 k = 0; k < d.parts && k < 2; k++) {
        const s32 part = w->param[0] + k;
        if (part >= kSortieParts || list[part] == 0xffffffffu) continue;
        sort_part_matrix(w, part);
        sort01_turn(w, d.ang[k]);
        sort_put_object(w, part);
    }
    // The strips turn with the angle after the parts' own (zero in every row
    // that has strips).
    const s32 turn = d.parts < 2 ? d.ang[d.parts] : 0;
    const u8 model = sort01_data_tbl[w->type % 5][0];
    for (const StripEntry* e = sort01_parts_data[w->type % 5]; e && e->strip != kDemoStrips; e++) {
        sort_part_matrix(w, e->part);
        sort01_turn(w, turn);
        put_strip_here(*e, sort_texture_word(model, e->texture), true);
    }
}

// Waits at the start pose until sync byte 0 is 1, moves for the given number of updates, then
// writes 2 to the byte. The matrix is rebuilt in the waiting and finished states as well.
void sort01_main(ObjWork* w) {
    Sort01Work& d = w01(w);
    if (DemoRNO[0] == 1) {
        if (w->step == 0) {
            w->step = 1;
            // Type 4 stays silent because it moves together with type 3, which would otherwise
            // sound twice, both here and at the end.
            if (w->type != 4) CpSnd_demo_se(w, 10);
        }
        if (d.frames != 0) {
            d.frames--;
            if (d.frames != 0) {
                for (int i = 0; i < 2; i++) d.ang[i] += d.ang_step[i];
                for (int i = 0; i < 3; i++) w->pos[i] += d.step[i];
            } else {
                // The last update sets the end values instead of stepping. Angle steps are whole
                // numbers, so they fall short: type 1 goes from -20152 in steps of 111, which
                // after 179 steps leaves -283, and this line brings it to 0.
                for (int i = 0; i < 2; i++) d.ang[i] = d.end_ang[i];
                for (int i = 0; i < 4; i++) w->pos[i] = d.end[i];
                // The byte is shared, so from here on no family 01 object enters the moving
                // branch.
                DemoRNO[0] = 2;
                if (w->type != 4) CpSnd_demo_se(w, 0x15);
            }
        }
    }
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

void sort01_init(ObjWork* w) {
    const u32 t = w->type % 5;
    Sort01Work& d = w01(w);
    const u8* row = sort01_data_tbl[t];
    const s32 frames = row[3];
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    add_field(w->pos, sort01_pos_tbl[t][0]);
    add_field(d.end, sort01_pos_tbl[t][1]);
    // Must follow both add_field calls, since it needs the start and the end. Type 0 rises from
    // 200 to 227 in 180 updates, 0.15 at a time.
    for (int i = 0; i < 4; i++) d.step[i] = (d.end[i] - w->pos[i]) / f32(frames);
    for (int i = 0; i < 2; i++) {
        d.ang[i] = sort01_angle_tbl[t][i];
        d.end_ang[i] = sort01_angle_tbl[t][2 + i];
        d.ang_step[i] = (d.end_ang[i] - d.ang[i]) / frames;
    }
    d.frames = s16(frames);
    d.parts = row[2];
    w->param[0] = row[1];
    w->root_slot = 4;
    sort_bind(w, row[0], 0);
    d.row = w->mdl_entry;
    w->trans = sort01_trans;
    w->phase = 1;
    sort01_main(w);
}

const SortFn sort01_jmp_tbl[4] = {sort01_init, sort01_main, sort_die, sort_erase};

// ---- family 02 ----------------------------------------------------------------------------

const f32 sort02_pos_tbl[8][4] = {
    {973, 400, 969.8f, 0}, {963, 430, 968, 0}, {963, 401, 970, 0},          {963, 401, 953, 0},
    {995, 391, 665, 0},    {995, 391, 648, 0}, {960.988f, 422.19f, 966, 0}, {975.012f, 422.19f, 966, 0},
};
// Model and part for each type. One part is drawn per object, so a piece made of two parts takes
// two types.
const u8 sort02_parts_tbl[8][2] = {{1, 7}, {1, 8}, {1, 5}, {1, 6}, {1, 5}, {1, 6}, {2, 9}, {2, 10}};
const f32 cata_off_tbl[2][4] = {{-1.9f, -0.192f, 0.15f, 0}, {-2.0f, -0.192f, 0.15f, 0}};

void sort02_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gLoadMatrix(w->mtx);
    sort_put_object(w, w->param[0]);
}

// Runs on sync byte 1. At 1 the piece follows row 15 of unit 0's part matrices, lowered by the
// sole height; at 2 it waits, runs back along z and bounces to rest, then sets the byte to 3,
// which stops both branches.
void sort02_main00(ObjWork* w) {
    const PlWork* u = pl_work(0);
    if (DemoRNO[1] == 1) {
        if (w->step == 0 && pl_head(const_cast<PlWork*>(u))->thrust_state != 0) {
            w->step = 1;
            CpSnd_demo_se(w, 11);
        }
        const f32* off = cata_off_tbl[u->cfg.unit_type == 0 ? 0 : 1];
        for (int i = 0; i < 3; i++) w->pos[i] = u->parts_mtx[15][3][i] + off[i];
        w->pos[1] -= u->sole_height;
        const s16 a = w->timer[0];
        w->timer[0] = s16(a + 1);
        // Smoke comes on every fifth update once step is set. The timer also counts before that,
        // so the first puff need not wait five updates. timer[1] flips between 0 and 1 from puff
        // to puff.
        if (a >= 4 && w->step) {
            CatapultSmokeSet(w->pos, w->timer[1]);
            w->timer[0] = 0;
            w->timer[1] = s16(w->timer[1] ^ 1);
        }
    } else if (DemoRNO[1] == 2) {
        // Entered once to set the acceleration and a pause of ten updates. Both timers change
        // meaning here: timer[0] now counts bounces and timer[1] the pause.
        if (w->step2 == 0) {
            w->step2 = 1;
            w->vec2[2] = -0.1f;
            w->vec[2] = 0.0f;
            w->timer[0] = 0;
            w->timer[1] = 10;
        }
        if (w->timer[1] != 0) {
            w->timer[1]--;
            return;
        }
        w->vec[2] += w->vec2[2];
        w->pos[2] += w->vec[2];
        if (w->pos[2] <= 969.8f) {
            w->pos[2] = 969.8f;
            // Comes back with 30 percent of the speed, so arriving at -3 it leaves at 0.9. The
            // flash belongs to the first contact, and the fourth ends the movement.
            w->vec[2] = -0.3f * w->vec[2];
            if (w->timer[0] == 0) MuzzleFlashSet2(w, 0x5e);
            w->timer[0]++;
            if (w->timer[0] >= 4) DemoRNO[1] = 3;
        }
    }
}

// Step 0 waits for the given sync byte to be non-zero, step 1 moves 0.04 down z per update, step 2
// is rest. From 968 to a stop at 958 takes about 250 updates. The stop must lie below the start z,
// or the plate jumps to it at once.
void slide(ObjWork* w, s32 byte, f32 stop) {
    if (w->step == 0) {
        if (DemoRNO[byte] != 0) {
            w->step = 1;
            w->vec[2] = -0.04f;
        }
    } else if (w->step == 1) {
        w->pos[2] += w->vec[2];
        if (w->pos[2] <= stop) {
            w->pos[2] = stop;
            w->step = 2;
        }
    }
}
void sort02_main01(ObjWork* w) { slide(w, 0, 958.0f); }
void sort02_main02(ObjWork* w) { slide(w, 2, 951.0f); }
void sort02_mainXX(ObjWork*) {}

const SortFn sort02_main_tbl[8] = {sort02_main00, sort02_main01, sort02_mainXX, sort02_mainXX,
                                   sort02_mainXX, sort02_mainXX, sort02_main02, sort02_main02};

// The matrix is built after the type's own update, even when that returns early during its pause.
void sort02_main(ObjWork* w) {
    sort02_main_tbl[w->type % 8](w);
    WkMakeMatZYX(w, nullptr);
    w->trans_req = 1;
}

// Positions are taken without the field offset. Timers are cleared before the first update because
// sort02_main00 counts on from them.
void sort02_init(ObjWork* w) {
    const u32 t = w->type % 8;
    w->timer[0] = w->timer[1] = 0;
    w->ang[0] = w->ang[1] = w->ang[2] = 0;
    for (int i = 0; i < 4; i++) w->pos[i] = sort02_pos_tbl[t][i];
    w->root_slot = 3;
    w->param[0] = sort02_parts_tbl[t][1];
    sort_bind(w, sort02_parts_tbl[t][0], sort02_parts_tbl[t][1]);
    w->trans = sort02_trans;
    w->phase = 1;
    sort02_main(w);
}

const SortFn sort02_jmp_tbl[4] = {sort02_init, sort02_main, sort_die, sort_erase};

}  // namespace

void Sort00Move(ObjWork* w) { sort_phase(w, sort00_jmp_tbl); }
void Sort01Move(ObjWork* w) { sort_phase(w, sort01_jmp_tbl); }
void Sort02Move(ObjWork* w) { sort_phase(w, sort02_jmp_tbl); }
