#include "engine/unit_ex.h"

#include <cstring>

#include "engine/draw_pass.h"
#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/unit_model.h"

VtxWorkSlot Vtx_work[kExSlots];
VerWorkRec VerWork[kExModels];
f32 CaterWork[2][7];
f32 pl11_st_scr[4];
// Set again by every model binding; starts at the area so that an EX draw
// before the first binding still writes into it.
u32 P_trEX_Pkt_ptr = EE_PL_EX_PKT;

namespace {

s32 unit_slot(const PlWork* unit) { return unit->cfg.slot < kExSlots ? unit->cfg.slot : 0; }

// Rows of a list as qwords.
const f32 (*qwords(const ExVertex* table))[4] { return reinterpret_cast<const f32(*)[4]>(table); }

// A qword index names a vertex's position qword inside a list of n vertices.
bool valid_index(s32 k, s32 n) { return k >= 0 && (k & 3) == 0 && k < 4 * n; }

void copy4(f32* dst, const f32* src) { std::memcpy(dst, src, 16); }

}  // namespace

// ---- binding ---------------------------------------------------------------------------

u32 pl_ex_packet_area(s32 slot) {
    const u32 parity = Ps2_w ? (Ps2_w->draw_index & 1) : 0;
    return P_trEX_Pkt_ptr + (parity * kExSlots + u32(slot)) * kExPktSlotBytes;
}

s32 pl_ex_model_number(const PlWork* unit) {
    const u32 addr = pl_mdl_work[unit_slot(unit)].model_record;
    const u32 size = sizeof(PlMdlRecord);
    if (addr < EE_PL_MDL_TBL || (addr - EE_PL_MDL_TBL) % size != 0) return -1;
    const u32 n = (addr - EE_PL_MDL_TBL) / size;
    return n < u32(kExModels) ? s32(n) : -1;
}

void PlEX_vrtx_init(PlWork* unit) {
    P_trEX_Pkt_ptr = EE_PL_EX_PKT;
    // Battleships (0x30 and up) are bound through the same path; they have no lists.
    const u8 type = unit->cfg.unit_type;
    if (type >= kExTypes || !PlVtxTbl[type]) return;
    const s32 slot = unit_slot(unit);
    VtxWorkSlot& w = Vtx_work[slot];
    u32 copy = PltransEx_Vtx(slot);
    const u32 end = copy + kExVtxSlotBytes;
    s32 n = 0;
    for (const PlVtxDesc* d = PlVtxTbl[type]; d->table && n < kExListsMax; d++) {
        const u32 bytes = u32(d->count) * sizeof(ExVertex);
        if (copy + bytes > end) {
            kx_log("unit_ex", "type 0x%02x: list %d does not fit the slot's buffer; left out", type, n);
            break;
        }
        std::memcpy(ee_ptr(copy), d->table, bytes);
        w.entry[n] = VtxWorkEntry{d->part, d->texture, d->count, d->table, copy};
        copy += bytes;
        n++;
    }
    w.count = n;
}

u32 Vtx_work_adrs(const PlWork* unit, s32 n) {
    const VtxWorkSlot& w = Vtx_work[unit_slot(unit)];
    if (n < 0 || n >= w.count || n >= kExListsMax) return 0;
    return w.entry[n].copy;
}

// ---- rest data ---------------------------------------------------------------------------

namespace {

// Copies the rest position (qword k) and rest normal (qword k + 1) of the
// first count vertices a list names.
void take_rest(const s16* list, s32 count, const ExVertex* table, s32 n, sceVu0FVECTOR* pos, sceVu0FVECTOR* nrm) {
    const f32 (*q)[4] = qwords(table);
    for (s32 k = 0; k < count; k++) {
        const s32 i = list[k];
        if (!valid_index(i, n)) {
            if (pos) std::memset(pos[k], 0, 16);
            std::memset(nrm[k], 0, 16);
            continue;
        }
        if (pos) copy4(pos[k], q[i]);
        copy4(nrm[k], q[i + 1]);
    }
}

u8 room(u8 count) { return count < kVerRoom ? count : u8(kVerRoom); }

s32 list_count(const PlVtxDesc* lists) {
    s32 n = 0;
    while (lists[n].table && n < kExListsMax) n++;
    return n;
}

}  // namespace

void P_PlVerInit(s32 model, s32 type) {
    if (u32(model) >= u32(kExModels)) return;
    VerWorkRec& r = VerWork[model];
    // Only the unit types of the tables have a kind; battleships (0x30 and
    // up) and anything else get none.
    r.kind = u32(type) < u32(kExTypes) ? PlVerType[type] : 0;
    r.count = 0;
    if (r.kind == 0 || r.kind == 4) return;
    const PlVtxDesc* lists = PlVtxTbl[type];
    if (!lists) return;
    const s32 nlists = list_count(lists);
    if (r.kind == 3) {
        s32 i = 0;
        for (; i < 2 && i < nlists; i++) {
            const Pl0cVerDesc& d = pl0c_ver_tbl[i];
            VerEntry& e = r.entry[i];
            e.quarter = d.quarter, e.half = d.half, e.three_quarter = d.three_quarter, e.full = d.full;
            e.full_pos = d.full_pos;
            e.a = d.a, e.b = d.b, e.e = d.e;
            e.half_count = room(d.half_count), e.quarter_count = room(d.quarter_count);
            e.three_quarter_count = room(d.three_quarter_count);
            e.full_count = 8;
            e.source = lists[i].table;
            const s32 n = lists[i].count;
            take_rest(e.quarter, e.quarter_count, e.source, n, e.quarter_pos, e.quarter_nrm);
            take_rest(e.half, e.half_count, e.source, n, e.half_pos, e.half_nrm);
            take_rest(e.three_quarter, e.three_quarter_count, e.source, n, e.tq_pos, e.tq_nrm);
            for (s32 k = 0; k < 8; k++) copy4(e.full_pos_b[k], d.full_pos[k]);
            take_rest(e.full, 8, e.source, n, nullptr, e.full_nrm);
        }
        r.count = i;
        return;
    }
    const PlVerDesc* descs = PlVerTbl[type];
    if (!descs) return;
    s32 i = 0;
    for (; descs[i].half && i < kExListsMax && i < nlists; i++) {
        const PlVerDesc& d = descs[i];
        VerEntry& e = r.entry[i];
        e.quarter = e.three_quarter = nullptr;
        e.half = d.half, e.full = d.full, e.full_pos = d.full_pos;
        e.a = d.a, e.b = d.b, e.e = d.e;
        e.half_count = room(d.half_count), e.full_count = room(d.full_count);
        e.quarter_count = e.three_quarter_count = 0;
        e.source = lists[i].table;
        const s32 n = lists[i].count;
        take_rest(e.half, e.half_count, e.source, n, e.half_pos, e.half_nrm);
        for (s32 k = 0; k < e.full_count; k++) copy4(e.full_pos_b[k], d.full_pos[k]);
        take_rest(e.full, e.full_count, e.source, n, nullptr, e.full_nrm);
    }
    r.count = i;
}

// ---- joint bending -----------------------------------------------------------------------

namespace {

// m := R x m: a rotation in m's own frame, as the matrix library turns the
// current matrix (rows a and b mix).
void rotate_local(sceVu0FMATRIX m, int a, int b, s32 angle) {
    const f32 c = gCos(angle), s = gSin(angle);
    for (int j = 0; j < 4; j++) {
        const f32 ra = m[a][j], rb = m[b][j];
        m[a][j] = c * ra + s * rb;
        m[b][j] = -s * ra + c * rb;
    }
}
void rot_x(sceVu0FMATRIX m, s32 a) { rotate_local(m, 1, 2, a); }
void rot_y(sceVu0FMATRIX m, s32 a) { rotate_local(m, 2, 0, a); }
void rot_z(sceVu0FMATRIX m, s32 a) { rotate_local(m, 0, 1, a); }

// (x, y, z, w) x m x inv.
void transform(const sceVu0FMATRIX m, const sceVu0FMATRIX inv, const f32* in, f32 w, f32* out) {
    const sceVu0FVECTOR p = {in[0], in[1], in[2], w};
    sceVu0FVECTOR t;
    sceVu0ApplyMatrix(t, m, p);
    sceVu0ApplyMatrix(out, inv, t);
}

// One bent vertex: its position and normal in the frame of part E.
struct Bent {
    sceVu0FVECTOR pos, nrm;
};

// The slot's copy of one EX list.
struct ListCopy {
    u32 addr;
    s32 count;
};

void write_vertex(const ListCopy& c, s32 k, const Bent& b) {
    if (!valid_index(k, c.count)) return;
    u8* p = ee_ptr(c.addr + u32(k) * 16);
    std::memcpy(p, b.pos, 12);          // w untouched
    std::memcpy(p + 16, b.nrm, 12);
}

// Vertex j to the index at position j.
void write_direct(const ListCopy& c, const s16* list, const Bent* v, s32 count) {
    for (s32 j = 0; j < count; j++) write_vertex(c, list[j], v[j]);
}

// After its first count entries the list holds one group per vertex, each
// ended by the end mark (0, or any negative index); vertex j goes to every
// index of group j.
void write_groups(const ListCopy& c, const s16* list, const Bent* v, s32 count, bool zero_ends) {
    constexpr s32 kGroupMax = 64;   // no group of our lists is longer
    const s16* p = list + count;
    for (s32 j = 0; j < count; j++) {
        for (s32 g = 0; g < kGroupMax; g++) {
            const s32 k = *p++;
            if (zero_ends ? k == 0 : k < 0) break;
            write_vertex(c, k, v[j]);
        }
    }
}

// D = angles(A) - angles(B), each reduced to 16 bits; d[0..2] = x, y, z.
void angle_difference(const PlWork* unit, s32 a, s32 b, s32* d) {
    s32 ra[3], rb[3];   // Z, Y, X
    GetAngleFromMat(unit->parts_mtx[a], ra);
    GetAngleFromMat(unit->parts_mtx[b], rb);
    d[0] = s16(ra[2] - rb[2]);
    d[1] = s16(ra[1] - rb[1]);
    d[2] = s16(ra[0] - rb[0]);
}

bool parts_valid(const VerEntry& e) { return e.a < kPlPartsMax && e.b < kPlPartsMax && e.e < kPlPartsMax; }

ListCopy list_copy(const PlWork* unit, s32 i) {
    const VtxWorkSlot& w = Vtx_work[unit_slot(unit)];
    if (i >= w.count || i >= kExListsMax) return {0, 0};
    return {w.entry[i].copy, w.entry[i].count};
}

void bend(const sceVu0FMATRIX m, const sceVu0FMATRIX inv, const sceVu0FVECTOR* pos, const sceVu0FVECTOR* nrm,
          s32 count, Bent* out) {
    for (s32 k = 0; k < count; k++) {
        transform(m, inv, pos[k], 1.0f, out[k].pos);
        transform(m, inv, nrm[k], 0.0f, out[k].nrm);
    }
}

// The full vertices: positions carried by part B, normals turned by the
// whole joint angle (rot); both back into part E's frame.
void bend_full(const PlWork* unit, const VerEntry& e, const sceVu0FMATRIX rot, const sceVu0FMATRIX inv,
               Bent* out) {
    for (s32 k = 0; k < e.full_count; k++) {
        transform(unit->parts_mtx[e.b], inv, e.full_pos_b[k], 1.0f, out[k].pos);
        transform(rot, inv, e.full_nrm[k], 0.0f, out[k].nrm);
    }
}

// Kinds 1, 2 and 5: the half ring turns by -D/2, the full vertices follow B.
void bend_xyz(const PlWork* unit, const VerEntry& e, const s32* d, const ListCopy& c, bool groups) {
    const f32 (*pe)[4] = unit->parts_mtx[e.e];
    sceVu0FMATRIX inv, half, full;
    sceVu0InversMatrix(inv, pe);
    sceVu0CopyMatrix(half, pe);
    rot_x(half, -(d[0] / 2));
    rot_y(half, -(d[1] / 2));
    rot_z(half, -(d[2] / 2));
    sceVu0CopyMatrix(full, pe);
    rot_x(full, -d[0]);
    rot_y(full, -d[1]);
    rot_z(full, -d[2]);
    Bent h[kVerRoom], f[kVerRoom];
    bend(half, inv, e.half_pos, e.half_nrm, e.half_count, h);
    bend_full(unit, e, full, inv, f);
    if (groups) {
        write_groups(c, e.half, h, e.half_count, false);
        write_groups(c, e.full, f, e.full_count, false);
    } else {
        write_direct(c, e.half, h, e.half_count);
        write_direct(c, e.full, f, e.full_count);
    }
}

const VerWorkRec* ver_record(const PlWork* unit) {
    const s32 m = pl_ex_model_number(unit);
    return m < 0 ? nullptr : &VerWork[m];
}

// Kinds 1 and 5: the angle difference of each entry's parts A and B.
void bend_by_parts(PlWork* unit, bool groups) {
    if (const VerWorkRec* r = ver_record(unit)) {
        for (s32 i = 0; i < r->count && i < kExListsMax; i++) {
            const VerEntry& e = r->entry[i];
            if (!parts_valid(e)) continue;
            s32 d[3];
            angle_difference(unit, e.a, e.b, d);
            bend_xyz(unit, e, d, list_copy(unit, i), groups);
        }
    }
    pPPartsPutEx(unit, 0);
}

}  // namespace

void pl_ver_mv10(PlWork* unit) { bend_by_parts(unit, false); }

void pl_ver_mv50(PlWork* unit) { bend_by_parts(unit, true); }

// Kind 2: the joint covers of type 0x06 follow the pose angles of joint 12.
void pl_ver_mv20(PlWork* unit) {
    if (const VerWorkRec* r = ver_record(unit)) {
        const s32* zyx = unit->node_ang[12];
        const s32 d[3] = {s16(zyx[2]), s16(zyx[1]), s16(zyx[0])};
        for (s32 i = 0; i < r->count && i < 2; i++) {
            const VerEntry& e = r->entry[i];
            if (parts_valid(e)) bend_xyz(unit, e, d, list_copy(unit, i), false);
        }
    }
    pPPartsPutEx(unit, 0);
}

// Kind 3: the skirt of type 0x0c bends in quarters about X and Z.
void pl_ver_mv30(PlWork* unit) {
    if (const VerWorkRec* r = ver_record(unit)) {
        for (s32 i = 0; i < r->count && i < 2; i++) {
            const VerEntry& e = r->entry[i];
            if (!parts_valid(e)) continue;
            s32 d[3];
            angle_difference(unit, e.a, e.b, d);
            const s32 qx = -(d[0] / 4), qz = -(d[2] / 4);
            const f32 (*pe)[4] = unit->parts_mtx[e.e];
            sceVu0FMATRIX inv, step[3], full;
            sceVu0InversMatrix(inv, pe);
            sceVu0CopyMatrix(step[0], pe);
            rot_x(step[0], qx);
            rot_z(step[0], qz);
            for (int s = 1; s < 3; s++) {
                sceVu0CopyMatrix(step[s], step[s - 1]);
                rot_x(step[s], qx);
                rot_z(step[s], qz);
            }
            sceVu0CopyMatrix(full, pe);
            rot_x(full, -d[0]);
            rot_z(full, -d[2]);
            const ListCopy c = list_copy(unit, i);
            Bent v[kVerRoom];
            bend(step[0], inv, e.quarter_pos, e.quarter_nrm, e.quarter_count, v);
            write_groups(c, e.quarter, v, e.quarter_count, true);
            bend(step[1], inv, e.half_pos, e.half_nrm, e.half_count, v);
            write_groups(c, e.half, v, e.half_count, true);
            bend(step[2], inv, e.tq_pos, e.tq_nrm, e.three_quarter_count, v);
            write_groups(c, e.three_quarter, v, e.three_quarter_count, true);
            bend_full(unit, e, full, inv, v);
            write_groups(c, e.full, v, e.full_count, true);
        }
    }
    pPPartsPutEx(unit, 0);
}

// ---- track scroll ---------------------------------------------------------------------

namespace {

// Speeds of track 0 and 1 for one frame.
void track_speeds(PlWork* unit, u8 pivot_mode, f32* s) {
    s[0] = s[1] = 0.0f;
    if (unit->track_move == 0) return;
    unit->track_move = 0;
    const u8 mode = u8(unit->mode_l);
    const s32 r = unit->obj.turn[1];   // the yaw turned this frame
    auto set = [&](f32 a, f32 b) { s[0] = a, s[1] = b; };
    if (mode == pivot_mode) {
        if (r > 0) set(-0.015f, 0.015f);
        else if (r < 0) set(0.015f, -0.015f);
    } else if (mode == 0x20) {
        if (r > 0x200) set(-0.01f, 0.01f);
        else if (r < -0x200) set(0.01f, -0.01f);
        else set(0.005f, 0.005f);
    } else if (mode == 0x21) {
        if (r > 0x100) set(0.0025f, 0.01f);
        else if (r > 0xa0) set(0.005f, 0.01f);
        else if (r < -0x100) set(0.01f, 0.0025f);
        else if (r < -0xa0) set(0.01f, 0.005f);
        else set(0.01f, 0.01f);
    }
}

void track_scroll(PlWork* unit, u8 pivot_mode) {
    f32 s[2];
    track_speeds(unit, pivot_mode, s);
    if (unit->act_flags & 0x100) {
        const f32 t0 = s[0];
        s[0] = -s[1];
        s[1] = -t0;
    }
    const s32 slot = unit_slot(unit);
    for (int t = 0; t < 2; t++) {
        f32& o = CaterWork[t][slot];
        o += s[t];
        if (o < 0.0f) o += 1.0f;
        else if (o > 2.0f) o -= 1.0f;
    }
    pPPartsPutEx(unit, 0);
}

}  // namespace

void pl_ver_mv40(PlWork* unit) { track_scroll(unit, 0x31); }
void pl_ver_mv60(PlWork* unit) { track_scroll(unit, 1); }

void P_PlVerMove(PlWork* unit) {
    const VerWorkRec* r = ver_record(unit);
    if (!r) return;
    switch (r->kind) {
        case 1: pl_ver_mv10(unit); break;
        case 2: pl_ver_mv20(unit); break;
        case 3: pl_ver_mv30(unit); break;
        case 4: pl_ver_mv40(unit); break;
        case 5: pl_ver_mv50(unit); break;
        case 6: pl_ver_mv60(unit); break;
        default: break;
    }
}

// ---- EX draw dispatch -------------------------------------------------------------------

namespace {
constexpr PlTransExFn EX00 = Player_transEX00, EX06 = Player_transEX06, EXjc = Player_transEXjc,
                      EX11 = Player_transEX11, EX29 = Player_transEX29, EX99 = Player_transEX99;
}  // namespace

// No unit of the types without an entry exists.
const PlTransExFn Player_transEX_jmp[kExJumpTypes] = {
    EX00,    EX99,    EX99,    EX99,    EXjc,    EXjc,    EX06,    EX99,      // 0x00
    EX99,    EX99,    EX99,    EX99,    EXjc,    EXjc,    EXjc,    EXjc,      // 0x08
    EX99,    EX11,    EX99,    EX99,    EX99,    nullptr, nullptr, nullptr,   // 0x10
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,   // 0x18
    EX99,    EX99,    EX99,    EXjc,    EX99,    EX99,    EX99,    EX99,      // 0x20
    EX99,    EX29,    nullptr, nullptr,                                       // 0x28
};

void Player_transEX(PlWork* unit, s32 ex_no) {
    if (!unit) return;
    const u8 type = unit->cfg.unit_type;
    if (type >= kExJumpTypes) return;
    if (const PlTransExFn f = Player_transEX_jmp[type]) f(unit, ex_no);
}

void Player_transEX99(PlWork*, s32) {}
