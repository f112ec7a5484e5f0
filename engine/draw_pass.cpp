#include "engine/draw_pass.h"

#include <cstring>

#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light.h"
#include "engine/model_env.h"
#include "engine/pending.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/model.h"
#include "platform/memory.h"

WuMdlState wu_mdl;

namespace {

template <s32 N>
void clear(WuMdlStack<N>& s) { s.count = 0; }

// Takes the next record of the pool onto stack s; null when the pool or the
// stack is full.
template <s32 N>
WuMdlRecord* take(WuMdlStack<N>& s) {
    if (wu_mdl.remain <= 0 || s.count >= N) return nullptr;
    WuMdlRecord* r = wu_mdl.next++;
    wu_mdl.remain--;
    r->packet = wu_mdl.dma_mat_p;
    wu_mdl.dma_mat_p += kDmaMatrixBytes;
    s.rec[s.count++] = r;
    return r;
}

f32 fog_field(s32 set, u32 offset) {
    f32 v;
    std::memcpy(&v, Fog_ctrl + 48 * (u32(set) & 1) + offset, 4);
    return v;
}

// (A, B, lo, hi) of fog set z.
void fog_qword(s32 z, f32* q) {
    q[0] = fog_field(z, 16);
    q[1] = fog_field(z, 20);
    q[2] = fog_field(z, 0);
    q[3] = fog_field(z, 4);
}

void light_matrices(PartsMatrixBlock* b, const LightSet* set) {
    sceVu0FMATRIX n, c, n2, c2;
    cpVu0SetLightMatrix(n, c, n2, c2, view_direction(), set);
    cpVu0SetLocalLightMatrix(b->light_normal, b->light_colour, b->light_normal2, b->light_colour2, b->world, n, c, n2,
                             c2);
}

bool valid_group(s32 g, s32 n) { return u32(g) < u32(n); }

// VU1 program id of a part record; 0 when the address names no record.
s32 part_program_id(u32 part) {
    const u8* p = ee_ptr_checked(part, sizeof(PmfPart));
    return p ? u16(reinterpret_cast<const PmfPart*>(p)->program) : 0;
}

PlMdlWork* slot_record(const PlWork* unit) { return &pl_mdl_work[unit->cfg.slot < kPlMdlSlots ? unit->cfg.slot : 0]; }

// Unit records live with the program, not in console memory: a put record
// names its unit by slot, 1 + slot (0 none).
u32 unit_word(const PlWork* unit) { return unit ? 1u + (unit->cfg.slot < kPlMdlSlots ? unit->cfg.slot : 0) : 0; }
PlWork* record_unit(const WuMdlRecord* r) { return pl_work(s32((r->unit_or_clip - 1) % kPlMdlSlots)); }

u32 choose_part(const MdlPartRecord* r) { return pl_mdl_single_set(r->group) ? r->part1 : r->part2; }

bool part_hidden(u32 part) {
    const u8* p = ee_ptr_checked(part, sizeof(PmfPart));
    return !p || reinterpret_cast<const PmfPart*>(p)->hidden != 0;
}

}  // namespace

namespace {

// The part of a unit-model put both queues share: the record's identity and
// the part's matrices from the slot's pose entry.
void fill_unit_part(WuMdlRecord* r, PlWork* unit, PlMdlWork* s, u32 part, s32 n) {
    const s32 k = u32(n) < u32(kPlPartsMax) ? n : 0;
    r->kind = 0;
    r->number = s8(n);
    r->ex_mark = 0;
    r->unit_or_clip = unit_word(unit);
    r->part = part;
    std::memcpy(r->block.world, s->parts[k].world, sizeof(r->block.world));
    CalcPartsMatrix(&r->block);
}

}  // namespace

void pPPartsPut(PlWork* unit, PlMdlWork* s, u32 part, s32 n) {
    WuMdlRecord* r = Get_wu_m_w_pp(pl_mdl_number(s->model_record));
    if (!r) return;
    fill_unit_part(r, unit, s, part, n);
    PlSetLightMatrix(unit, s, &r->block);
    LightSet copy;
    cpVu0InitLight(&copy, &s->light);
    cpSetDlightPlayer(&copy, unit, n);
    light_matrices(&r->block, &copy);
    r->fog_set = s->fog_set;
    r->block.fog = s->head.fog;
    r->block.colour_scale = 128.0f;
}

void pPPartsPutTrnsl(PlWork* unit, PlMdlWork* s, u32 part, s32 n, f32 factor) {
    WuMdlRecord* r = Get_wu_m_w_ptl(pl_mdl_number(s->model_record));
    if (!r) return;
    fill_unit_part(r, unit, s, part, n);
    r->fog_set = s->fog_set;
    r->block.fog = s->head.fog;
    r->block.colour_scale = 128.0f * factor;
}

void pPPartsPutEx(PlWork* unit, s32 ex_no) {
    PlMdlWork* s = slot_record(unit);
    WuMdlRecord* r = Get_wu_m_w_pp(pl_mdl_number(s->model_record));
    if (!r) return;
    r->kind = 0;
    r->number = s8(ex_no);
    r->unit_or_clip = unit_word(unit);
    r->ex_mark = 1;
    r->fog_set = s->fog_set;
}

void gPPartsPutUseViewMatrix(PlWork* unit, const MdlPartRecord* r) {
    if (!r || part_hidden(r->part1)) return;
    const u32 part = choose_part(r);
    if (unit) {
        PlMdlWork* s = slot_record(unit);
        const s32 n = r->part_no < kPlPartsMax ? r->part_no : 0;
        gGetMatrix(s->parts[n].world);
        s->parts[n].fog = s->head.fog;
        pPPartsPut(unit, s, part, n);
        return;
    }
    WuMdlRecord* q = Get_wu_m_w_pp(r->group);
    if (!q) return;
    gGetMatrix(q->block.world);
    q->kind = s8(r->kind);
    q->number = s8(r->part_no);
    q->ex_mark = 0;
    q->unit_or_clip = 0;
    q->part = part;
    CalcPartsMatrix(&q->block);
    LightSet set;
    const s32 z = EmSetLightMatrix(&q->block, &set);
    light_matrices(&q->block, &set);
    q->fog_set = s8(z);
    q->block.fog = draw_pass_fog_word(z, &q->block);
    q->block.colour_scale = 128.0f;
}

WuMdlRecord* wu_mdl_work() { return ee_as<WuMdlRecord>(EE_WU_MDL_WORK); }

void Wu_mdl_reset() {
    wu_mdl.next = wu_mdl_work();
    wu_mdl.remain = kWuMdlRecords;
    wu_mdl.dma_mat_p = EE_DMA_MATRIX + (Ps2_w->draw_index & 1) * kWuMdlRecords * kDmaMatrixBytes;
    for (auto& s : wu_mdl.pp) clear(s);
    for (auto& s : wu_mdl.ptl) clear(s);
    for (auto& s : wu_mdl.em) clear(s);
    clear(wu_mdl.op);
    clear(wu_mdl.tl);
    Ps2_w->draw_pass_flags |= (1u << 1) | (1u << 4);
}

WuMdlRecord* Get_wu_m_w_op() { return take(wu_mdl.op); }
WuMdlRecord* Get_wu_m_w_tl() { return take(wu_mdl.tl); }
WuMdlRecord* Get_wu_m_w_pp(s32 g) { return valid_group(g, kPpGroups) ? take(wu_mdl.pp[g]) : nullptr; }
WuMdlRecord* Get_wu_m_w_ptl(s32 g) { return valid_group(g, kPpGroups) ? take(wu_mdl.ptl[g]) : nullptr; }
WuMdlRecord* Get_wu_m_w_em(s32 g) { return valid_group(g, kEmGroups) ? take(wu_mdl.em[g]) : nullptr; }

s32 draw_pass_fog_word(s32 z, const PartsMatrixBlock* block) {
    return s32(model_fog_value(z, block->local_screen[3][3]) * 16.0f);
}

void PP_ObjDraw(s32 g) {
    if (!valid_group(g, kPpGroups)) return;
    auto& s = wu_mdl.pp[g];
    if (s.count == 0) return;
    if (pl_mdl_texture_use(g)) cpTim2PackLoad_Pl(pl_mdl_record(g));
    for (s32 i = 0; i < s.count; i++) {
        WuMdlRecord* r = s.rec[i];
        stage_fogcol_set(r->fog_set);
        if (r->unit_or_clip == 0) {
            Parts_trans(r->part, &r->block, r->packet);
        } else {
            PlWork* unit = record_unit(r);
            if (!r->ex_mark)
                Parts_transPL(r->part, &r->block, r->packet, unit->cfg.slot, r->number);
            else
                Player_transEX(unit, r->number);
        }
    }
    s.count = 0;
}

void PP_ObjDrawTl(s32 g) {
    if (!valid_group(g, kPpGroups)) return;
    auto& s = wu_mdl.ptl[g];
    if (s.count == 0) return;
    if (pl_mdl_texture_use(g)) cpTim2PackLoad_Pl(pl_mdl_record(g));
    Gs_method_set(gs_alpha_on_tbl, 1, 0);
    for (s32 i = 0; i < s.count; i++) {
        WuMdlRecord* r = s.rec[i];
        f32 fog[4];
        fog_qword(r->fog_set, fog);
        fog[0] = fog[1] = 0.0f;
        Parts_trans2(r->part, &r->block, r->packet, fog, 3);
    }
    s.count = 0;
}

void Em_ObjDraw(s32 g) {
    if (!valid_group(g, kEmGroups)) return;
    auto& s = wu_mdl.em[g];
    if (s.count == 0) return;
    cpTim2PackLoad_Em(em_mdl_record(g));
    for (s32 i = 0; i < s.count; i++) {
        WuMdlRecord* r = s.rec[i];
        CalcPartsMatrix(&r->block);
        LightSet set;
        const s32 z = EmSetLightMatrix(&r->block, &set);
        light_matrices(&r->block, &set);
        stage_fogcol_set(z);
        r->block.fog = draw_pass_fog_word(z, &r->block);
        Parts_trans(r->part, &r->block, r->packet);
    }
    s.count = 0;
}

void ObjDraw() {
    auto& s = wu_mdl.op;
    if (s.count == 0) return;
    for (s32 i = s.count - 1; i >= 0; i--) {
        WuMdlRecord* r = s.rec[i];
        CalcPartsMatrix(&r->block);
        const u8 kind = u8(r->kind) & 0x7F;
        LightSet local;
        const LightSet* set;
        s32 z;
        if (kind == 0x12) {
            z = crr_view && view_under_water_flag(crr_view) ? 1 : 0;
            set = view_light_set(crr_view, z);
        } else if (kind == 0x11) {
            z = EmSetLightMatrix(&r->block, &local);
            set = &local;
        } else {
            z = crr_view && view_under_water_flag(crr_view) ? 1 : (WaterInCheck(r->block.world[3]) ? 1 : 0);
            set = view_light_set(crr_view, z);
        }
        light_matrices(&r->block, set);
        stage_fogcol_set(z);
        f32 fog[4];
        fog_qword(z, fog);
        r->kind = s8(u8(r->kind) & 0x80);
        if (u8(r->kind) & 0x80) {
            cpVu0mcPut(r, fog, 0);
        } else if (part_program_id(r->part) == 0x8000) {
            Parts_trans2(r->part, &r->block, r->packet, fog, 0x8000 + r->number);
        } else {
            r->block.fog = draw_pass_fog_word(z, &r->block);
            Parts_trans1(r->part, &r->block, r->packet, fog, r->number);
        }
    }
    s.count = 0;
}

void ObjDrawTl() {
    auto& s = wu_mdl.tl;
    if (s.count == 0) return;
    Gs_method_set(gs_alpha_on_tbl, 1, 0);
    f32 fog[4];
    fog_qword(0, fog);
    fog[0] = fog[1] = 0.0f;
    const f32 zero[4] = {0, 0, 0, 0};
    for (s32 i = s.count - 1; i >= 0; i--) {
        WuMdlRecord* r = s.rec[i];
        CalcPartsMatrix(&r->block);
        light_matrices(&r->block, view_light_set(crr_view, 0));
        if ((u8(r->kind) & 0x7F) == 0x12 && !(u8(r->kind) & 0x80)) {
            Parts_trans2(r->part, &r->block, r->packet, fog, 0x8006);
            continue;
        }
        r->kind = s8(u8(r->kind) & 0x80);
        if (u8(r->kind) & 0x80)
            cpVu0mcPut(r, zero, 1);
        else if (part_program_id(r->part) == 0x8000)
            Parts_trans2(r->part, &r->block, r->packet, fog, 0x8000 + r->number);
        else
            Parts_trans2(r->part, &r->block, r->packet, fog, r->number);
    }
    s.count = 0;
}
