/*
 * Collects the frame's 3D model parts as put records and later turns them into draw calls, queue
 * by queue. Wu_mdl_reset has to run before the first put of a frame: it rewinds the shared pool in
 * wu_mdl, picks the matrix packet half and empties the queues. The put functions then take records
 * and fill them, and each draw pass walks its own queue and sets its count to 0, which does not
 * give records back to the pool. The second half works apart from that pool: it builds strip model
 * records in the primitive buffer and links them into the cockpit layer or an ordering-table
 * layer.
 */
#include "engine/draw_pass.h"
#include "unit/pl_floor.h"

#include <cstring>

#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/light.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "engine/parts_trans.h"
#include "world/stage.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/stage_slot.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vu0_pipe.h"
#include "platform/memory.h"
#include "demo/demo_models.h"
#include "frontend/select_work.h"
#include "services/font.h"
#include "services/scene_loaders.h"
#include "services/unit_model.h"
#include "battle/stage_work.h"
#include "world/view_work.h"
#include "services/battle_loaders.h"
#include "engine/unit_ex.h"

WuMdlState wu_mdl;

namespace {

template <s32 N>
void clear(WuMdlStack<N>& s) { s.count = 0; }

// Takes the next record of the pool onto stack s; null when the pool or the
// stack is full.
template <s32 N>
WuMdlRecord* take(WuMdlStack<N>& s) {
    // Both limits are tested before anything changes, so a refused take uses up neither a record
    // nor a packet buffer. A record is not cleared and still holds values from earlier use, so the
    // caller must fill in every field its draw pass reads. Packet buffers follow the records: the
    // fourth one taken starts 3 x 544 = 1,632 bytes into the half.
    if (wu_mdl.remain <= 0 || s.count >= N) return nullptr;
    WuMdlRecord* r = wu_mdl.next++;
    wu_mdl.remain--;
    r->packet = wu_mdl.dma_mat_p;
    wu_mdl.dma_mat_p += kDmaMatrixBytes;
    s.rec[s.count++] = r;
    return r;
}

// (A, B, lo, hi) of fog set z.
void fog_qword(s32 z, f32* q) {
    const FogSet& f = Fog_ctrl[u32(z) & 1];
    q[0] = f.fog_a;
    q[1] = f.fog_b;
    q[2] = f.fog_far_value;
    q[3] = f.fog_near_value;
}

// Works in two steps: the light set and view direction give the common matrices, which are then
// combined with the block's world matrix. b->world must therefore be filled in before the call.
void light_matrices(PartsMatrixBlock* b, const LightSet* set) {
    sceVu0FMATRIX n, c, n2, c2;
    cpVu0SetLightMatrix(n, c, n2, c2, view_block.view_dir, set);
    cpVu0SetLocalLightMatrix(b->light_normal, b->light_colour, b->light_normal2, b->light_colour2, b->world, n, c, n2,
                             c2);
}

// The unsigned comparison also rejects negative groups, which turn into very large numbers.
bool valid_group(s32 g, s32 n) { return u32(g) < u32(n); }

// VU1 program id of a part record; 0 when the address names no record.
s32 part_program_id(u32 part) {
    const u8* p = ee_ptr_checked(part, sizeof(PmfPart));
    return p ? u16(reinterpret_cast<const PmfPart*>(p)->program) : 0;
}

// A slot outside the table falls back to record 0, so the result is always a valid element; unit
// itself must not be null.
PlMdlWork* slot_record(const PlWork* unit) { return &pl_mdl_work[unit->cfg.slot < kPlMdlSlots ? unit->cfg.slot : 0]; }

// Unit records live with the program, not in console memory: a put record
// names its unit by slot, 1 + slot (0 none).
u32 unit_word(const PlWork* unit) { return unit ? 1u + (unit->cfg.slot < kPlMdlSlots ? unit->cfg.slot : 0) : 0; }
// Undoes unit_word: slot 2 is stored as 3 and comes back as 2. The word 0 stands for no unit and
// has to be sorted out beforehand, as PP_ObjDraw does.
PlWork* record_unit(const WuMdlRecord* r) { return pl_work(s32((r->unit_or_clip - 1) % kPlMdlSlots)); }

// The container records of unit model record g, whose pictures
// cpTim2PackLoad_Pl uploads.
u32 pl_mdl_pictures(s32 g) { return pl_mdl_record(g) + u32(offsetof(PlMdlRecord, model)); }

u32 choose_part(const MdlPartRecord* r) { return pl_mdl_single_set(r->group) ? r->part1 : r->part2; }

// An address that names no part record counts as hidden, so a bad address leads to no put instead
// of a bad read.
bool part_hidden(u32 part) {
    const u8* p = ee_ptr_checked(part, sizeof(PmfPart));
    return !p || reinterpret_cast<const PmfPart*>(p)->hidden != 0;
}

}  // namespace

namespace {

// The part of a unit-model put both queues share: the record's identity and
// the part's matrices from the slot's pose entry.
void fill_unit_part(WuMdlRecord* r, PlWork* unit, PlMdlWork* s, u32 part, s32 n) {
    // An n outside the pose table takes its matrix from entry 0, while the record's number still
    // gets n cut to 8 bits.
    const s32 k = u32(n) < u32(kPlPartsMax) ? n : 0;
    r->kind = 0;
    r->number = s8(n);
    r->ex_mark = 0;
    r->unit_or_clip = unit_word(unit);
    r->part = part;
    // The world matrix has to be in place before CalcPartsMatrix works on the block.
    std::memcpy(r->block.world, s->parts[k].world, sizeof(r->block.world));
    CalcPartsMatrix(&r->block);
}

}  // namespace

void pPPartsPut(PlWork* unit, PlMdlWork* s, u32 part, s32 n) {
    // With a full pool, a full queue or a bad group number the part is silently left out of this
    // frame.
    WuMdlRecord* r = Get_wu_m_w_pp(pl_mdl_number(s->model_record));
    if (!r) return;
    fill_unit_part(r, unit, s, part, n);
    PlSetLightMatrix(unit, s, &r->block);
    LightSet copy;
    // cpSetDlightPlayer is given a local set, so what it does for part n is not carried over to
    // the next part through s->light.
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
    // pPPartsPut uses a plain 128, the same as factor 1 here; factor 0.5 gives 64. Unlike that
    // function, this one builds no light matrices.
    r->block.colour_scale = 128.0f * factor;
}

void pPPartsPutEx(PlWork* unit, s32 ex_no) {
    PlMdlWork* s = slot_record(unit);
    WuMdlRecord* r = Get_wu_m_w_pp(pl_mdl_number(s->model_record));
    if (!r) return;
    r->kind = 0;
    r->number = s8(ex_no);
    r->unit_or_clip = unit_word(unit);
    // Sends the record to Player_transEX in PP_ObjDraw. That path reads just the unit, the number
    // and the fog set, which is why the part address and the matrix block are left unfilled.
    r->ex_mark = 1;
    r->fog_set = s->fog_set;
}

void gPPartsPutUseViewMatrix(PlWork* unit, const MdlPartRecord* r) {
    // The hidden flag is taken from part1, before choose_part may settle on part2.
    if (!r || part_hidden(r->part1)) return;
    const u32 part = choose_part(r);
    if (unit) {
        PlMdlWork* s = slot_record(unit);
        const s32 n = r->part_no < kPlPartsMax ? r->part_no : 0;
        // The current matrix goes into the slot's pose entry first, because pPPartsPut copies the
        // world matrix from there. The pose entry keeps it after the call.
        gGetMatrix(s->parts[n].world);
        s->parts[n].fog = s->head.fog;
        pPPartsPut(unit, s, part, n);
        return;
    }
    // Without a unit the queue comes from the part record's own group, and the block is lit here
    // at put time, since PP_ObjDraw does no lighting of its own.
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
    // The return value is the fog set that goes with the chosen light, used below for both the fog
    // colour and the fog word.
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
    // The two halves alternate with draw_index, so this frame's matrices do not overwrite the
    // packets of the previous one. Each half is 376 x 544 = 204,544 bytes.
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
// A group out of range gives null just as a full queue does, so callers need a single check.
WuMdlRecord* Get_wu_m_w_pp(s32 g) { return valid_group(g, kPpGroups) ? take(wu_mdl.pp[g]) : nullptr; }
WuMdlRecord* Get_wu_m_w_ptl(s32 g) { return valid_group(g, kPpGroups) ? take(wu_mdl.ptl[g]) : nullptr; }
WuMdlRecord* Get_wu_m_w_em(s32 g) { return valid_group(g, kEmGroups) ? take(wu_mdl.em[g]) : nullptr; }

s32 draw_pass_fog_word(s32 z, const PartsMatrixBlock* block) {
    // Needs a block that CalcPartsMatrix has already worked on, as it reads local_screen. The
    // result has four fraction bits: a fog value of 200.5 becomes 3208.
    return s32(model_fog_value(z, block->local_screen[3][3]) * 16.0f);
}

void PP_ObjDraw(s32 g) {
    if (!valid_group(g, kPpGroups)) return;
    auto& s = wu_mdl.pp[g];
    if (s.count == 0) return;
    // Uploaded once for the whole group and ahead of its parts, which draw with these pictures; an
    // empty queue has already returned, so it costs no upload.
    if (pl_mdl_texture_use(g)) cpTim2PackLoad_Pl(pl_mdl_pictures(g));
    for (s32 i = 0; i < s.count; i++) {
        WuMdlRecord* r = s.rec[i];
        // Set for each record because parts in one queue may belong to different fog sets.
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
    // Emptying the queue keeps a second call in the same frame from drawing the parts again.
    s.count = 0;
}

void PP_ObjDrawTl(s32 g) {
    if (!valid_group(g, kPpGroups)) return;
    auto& s = wu_mdl.ptl[g];
    if (s.count == 0) return;
    if (pl_mdl_texture_use(g)) cpTim2PackLoad_Pl(pl_mdl_pictures(g));
    Gs_method_set(gs_alpha_on_tbl, 1, 0);
    for (s32 i = 0; i < s.count; i++) {
        WuMdlRecord* r = s.rec[i];
        f32 fog[4];
        fog_qword(r->fog_set, fog);
        // Only the set's two limits are passed on; the A and B terms are switched off for
        // translucent parts.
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
        // Matrices, light and fog are worked out here and not at put time, so whoever queues an
        // enemy part has to supply the world matrix and the part address. CalcPartsMatrix goes
        // first because the fog word depends on its result.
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
    // Walks from the last put to the first, the reverse of the unit and enemy passes.
    for (s32 i = s.count - 1; i >= 0; i--) {
        WuMdlRecord* r = s.rec[i];
        CalcPartsMatrix(&r->block);
        // The low seven bits choose the lighting and bit 7 chooses the drawing routine, so they
        // are separated here before kind is overwritten below.
        const u8 kind = u8(r->kind) & 0x7F;
        LightSet local;
        const LightSet* set;
        s32 z;
        if (kind == 0x12) {
            // Kind 0x12 follows the view alone: set 1 when the camera is under water, otherwise 0,
            // with no test of the object's own position. A missing view counts as above water.
            z = crr_view && crr_view->under_water == 1 ? 1 : 0;
            set = &view_block.light[z & 1];
        } else if (kind == 0x11) {
            z = EmSetLightMatrix(&r->block, &local);
            set = &local;
        } else {
            // Other kinds also get set 1 when the object itself is in the water, even with the
            // camera above it.
            z = crr_view && crr_view->under_water == 1 ? 1 : (WaterInCheck(r->block.world[3]) ? 1 : 0);
            set = &view_block.light[z & 1];
        }
        light_matrices(&r->block, set);
        stage_fogcol_set(z);
        f32 fog[4];
        fog_qword(z, fog);
        // Keeps just bit 7, so 0x92 becomes 0x80 and 0x12 becomes 0. The lighting choice has been
        // made by now and is lost from the record.
        r->kind = s8(u8(r->kind) & 0x80);
        if (u8(r->kind) & 0x80) {
            cpVu0mcPut(r, fog, 0);
        } else if (part_program_id(r->part) == 0x8000) {
            // Parts with program id 0x8000 add their number to that base: number 6 gives 0x8006.
            Parts_trans2(r->part, &r->block, r->packet, fog, 0x8000 + r->number);
        } else {
            // Only this branch stores a fog word in the block; the other two work from the fog
            // values passed as an argument.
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
    // Translucent objects use fog set 0 and light set 0 throughout, with no water test.
    fog_qword(0, fog);
    fog[0] = fog[1] = 0.0f;
    const f32 zero[4] = {0, 0, 0, 0};
    for (s32 i = s.count - 1; i >= 0; i--) {
        WuMdlRecord* r = s.rec[i];
        CalcPartsMatrix(&r->block);
        light_matrices(&r->block, &view_block.light[0 & 1]);
        // Kind 0x12 without bit 7 is drawn with 0x8006 whatever its number or the part's program
        // id.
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

// ---- models drawn through the ordering tables ---------------------------------------

namespace {

constexpr u32 kStripKindCockpit = 0, kStripKind3D = 1;

u32 table_word(const u32* table, u32 count, u32 index) { return index < count ? table[index] : 0; }

// Word index of a list in console memory (0 for no list).
// A strip model record from the primitive buffer with its alpha mode,
// model, matrix and colour; null when the buffer is full.
StripMdlRecord* strip_record(u32 alpha, u32 model, const f32 (*matrix)[4], const f32* colour,
                             u32* flags, u32* extra) {
    // The record comes back cleared apart from what is set here, so texture, fog and count stay 0
    // unless the caller fills them in. flags and extra start the tally that finish_control packs:
    // alpha adds one extra register, and fog adds another later.
    const u32 a = Get_primbuff_a16(s32(sizeof(StripMdlRecord)));
    if (!a) return nullptr;
    StripMdlRecord* r = ee_as<StripMdlRecord>(a);
    std::memset(r, 0, sizeof *r);
    r->link = u32(kLinkStrip3D) << 28;   // the insert keeps the kind and links the rest
    *flags = 0;
    *extra = 0;
    if (alpha) {
        *flags |= kPrimAlpha;
        (*extra)++;
    }
    r->model = model;
    if (matrix) {
        std::memcpy(r->matrix, matrix, sizeof r->matrix);
    } else {
        // The record is already zero, so setting the diagonal is enough to make an identity
        // matrix.
        for (int i = 0; i < 4; i++) r->matrix[i][i] = 1.0f;
    }
    std::memcpy(r->colour, colour, sizeof r->colour);
    return r;
}

void finish_control(StripMdlRecord* r, u32 kind, u32 flags, u32 alpha, u32 extra) {
    // Reads r->fog_set, so it has to be called after the fog has been worked out.
    r->control = prim_flags(kind, flags, alpha, r->fog_set, extra);
}

// Float to integer without overflow (NaN gives 0).
s64 to_s64(f32 f) {
    if (!(f == f)) return 0;
    // The limits lie just inside the 64-bit range, because converting a float beyond it is
    // undefined.
    if (f >= 9.2e18f) return INT64_MAX;
    if (f <= -9.2e18f) return INT64_MIN;
    return s64(f);
}

// The colour word's four bytes (R lowest) as floats.
void colour_floats(const u32* colours, f32* out) {
    // Without colours each channel becomes 128. The word 0x80402010 gives 16, 32, 64, 128.
    const u32 c = colours ? colours[0] : 0x80808080u;
    for (int i = 0; i < 4; i++) out[i] = f32((c >> (8 * i)) & 0xff);
}

u32 ee_addr_or_0(const void* p) { return p ? ee_addr(p) : 0; }

enum class StripMode { Normal, Fixed, Blend };

s32 ot_mdl_strip(DrawParamRec* p, StripMode mode) {
    f32 colour[4];
    colour_floats(p->colours, colour);
    const u32 alpha = mode == StripMode::Blend ? 2 : p->alpha_mode;
    u32 flags, extra;
    StripMdlRecord* r = strip_record(alpha, ee_addr_or_0(p->model), p->matrix, colour, &flags, &extra);
    if (!r) return 0;
    if (p->texture) {
        r->texture = ee_addr(p->texture);
        flags |= kPrimTextured | kPrimUv;
    }
    r->count = p->count;
    if (mode != StripMode::Blend && p->fog_point) {
        const u16 c = Fog_coef_calc(p->fog_point);
        // The result carries two bytes: 0x7F01 means fog set 1 with value 127.
        r->fog_set = u8(c & 0xff);
        r->fog_value = u8(c >> 8);
        flags |= kPrimFog;
        extra++;
    }
    finish_control(r, kStripKind3D, flags, alpha, extra);
    s32 layer = s32(p->layer);
    u32 depth = p->depth;
    if (mode == StripMode::Blend) {
        // The first vertex is used as a world point, without the model's matrix. With no vertices
        // the record's own depth stays.
        if (p->vertices) depth = ot_mdl_depth(static_cast<const f32*>(p->vertices));
    } else if (mode == StripMode::Normal && layer == Ot_Translucent) {
        // Taken from the strip record and not from p->matrix, which may be null; the identity
        // matrix then places the model at the origin.
        const f32* pos = r->matrix[3];
        depth = ot_mdl_depth(pos);
        layer = DrawWinChk(pos);
    }
    AddPrim0(layer, depth, r);
    return 1;
}

}  // namespace

u32 cock_mdl_texture(u32 set, u32 index) {
    switch (set) {
        case 1: return table_word(Brisval_texture, 84, index);
        case 2: return table_word(SelectWork()->texture, kSelectTextures, index);
        case 3: return table_word(stage_slot(0)->textures, kStageTextureWords, index);
        case 4: return table_word(Menu_texture, 7, index);
        case 5: return table_word(Ranking_texture, 3, index);
        case 6: return table_word(Opening_texture, 14, index);
        case 7: return table_word(EndingMdlTbl()->tex, kEndingTextures, index);
        case 8: return table_word(One_open_texture, 4, index);
        case 9: return ee_addr_or_0(NfName_texture);   // one picture: the index is not used
        default: {                                      // 0 and 10 to 15: the cockpit's eight words
            u32 words[8];
            std::memcpy(words, CockpitWork, sizeof words);
            return table_word(words, 8, index);
        }
    }
}

void CockMdlPut(const CockMdlRecord* record, const f32 (*matrix)[4], const f32* colour) {
    CockMdlPut_P(record, matrix, colour, record->depth);
}

void CockMdlPut_P(const CockMdlRecord* record, const f32 (*matrix)[4], const f32* colour, u32 depth) {
    u32 flags, extra;
    StripMdlRecord* r = strip_record(record->alpha, record->model, matrix, colour, &flags, &extra);
    if (!r) return;
    // The cockpit layer's y and z run the other way.
    for (auto& row : r->matrix) {
        // Flips these two columns in all four rows, so a translation of (1, 2, 3) becomes (1, -2,
        // -3). The caller's matrix is untouched, as this is the record's copy.
        row[1] = -row[1];
        row[2] = -row[2];
    }
    if (record->texture >= 0) {
        // For example, 0x00030005 selects set 3, index 5.
        r->texture = cock_mdl_texture((u32(record->texture) >> 16) & 15, u32(record->texture) & 0xff);
        flags |= kPrimTextured | kPrimUv;
    }
    r->count = record->count;
    r->view = 0;
    r->fan = record->fan;
    finish_control(r, kStripKindCockpit, flags, record->alpha, extra);
    AddPrimCo(depth, r);
}

u32 ot_mdl_depth(const f32* point) {
    const f32 p[4] = {point[0], point[1], point[2], 1.0f};
    f32 q[4];
    sceVu0ApplyMatrix(q, crr_view->world_screen, p);
    // The shift by 11 fits a 24-bit z into 8,192 steps: 1,000,000 gives 488. If w is 0, the
    // division gives infinity or NaN, which to_s64 turns into a number that the next line can
    // clamp.
    const s64 d = to_s64(q[2] / q[3]) >> 11;
    return u32(d < 0 ? 0 : d > 8191 ? 8191 : d);
}

s32 DrawOtMdlStrip(DrawParamRec* p) { return ot_mdl_strip(p, StripMode::Normal); }
s32 DrawOtMdlStrip_P(DrawParamRec* p) { return ot_mdl_strip(p, StripMode::Fixed); }
s32 DrawOtMdlStrip_BM(DrawParamRec* p) { return ot_mdl_strip(p, StripMode::Blend); }
