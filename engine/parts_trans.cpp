#include "engine/parts_trans.h"

#include <cstddef>
#include <cstring>

#include "engine/dma_queue.h"
#include "engine/draw_pass.h"
#include "engine/light.h"
#include "engine/light_matrix.h"
#include "engine/model.h"
#include "engine/model_env.h"
#include "platform/memory.h"
#include "platform/vu0.h"
#include "services/unit_model.h"
#include "unit/pl_work.h"
#include "vu1/vu1_programs.h"
#include "world/view_work.h"

namespace {

constexpr s32 kChannel = 1;

// The part record at a console address; null for 0 or an address whose
// record would not fit in console memory.
const PmfPart* part_record(u32 part) {
    if (!part) return nullptr;
    return reinterpret_cast<const PmfPart*>(ee_ptr_checked(part, sizeof(PmfPart)));
}

// The model record a slot is bound to, or null.
const PlMdlRecord* slot_model(const PlMdlWork* s) {
    const s32 n = pl_mdl_number(s->model_record);
    return n < 0 ? nullptr : &PlMdlTbl()[n];
}

PlMdlWork* unit_slot(const PlWork* unit) {
    return unit && unit->cfg.slot < kPlMdlSlots ? &pl_mdl_work[unit->cfg.slot] : nullptr;
}

// Walks the parts of a unit that the combined mask lets through and the part
// records do not hide, in ascending part number.
template <class Put>
void each_visible_part(PlWork* unit, bool first_set, Put put) {
    PlMdlWork* s = unit_slot(unit);
    if (!s) return;
    const PlMdlRecord* rec = slot_model(s);
    if (!rec) return;
    const bool set_a = first_set || s->single != 0;
    const u32 first = ee_addr(set_a ? rec->model.parts_a : rec->model.parts_b);
    u32 mask = rec->part_mask & unit->part_bits & u32(s->part_mask);
    for (s32 n = 0; mask && n < kPmfUnitParts; n++, mask >>= 1) {
        const u32 part = first + u32(n) * sizeof(PmfPart);
        if (part_record(part)->hidden) continue;
        if (mask & 1) put(s, part, n);
    }
}

const f32 kNoFog[4] = {0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void Player_Parts_Trans(PlWork* unit) {
    each_visible_part(unit, false, [&](PlMdlWork* s, u32 part, s32 n) { pPPartsPut(unit, s, part, n); });
}

void Player_Parts_Trans_Trnsl(PlWork* unit, f32 factor) {
    each_visible_part(unit, true,
                      [&](PlMdlWork* s, u32 part, s32 n) { pPPartsPutTrnsl(unit, s, part, n, factor); });
}

void CalcPartsMatrix(PartsMatrixBlock* b) {
    sceVu0MulMatrix(b->local_screen, crr_view->world_screen, b->world);
    sceVu0MulMatrix(b->local_clip, crr_view->world_clip, b->world);
}

void Parts_transPL(u32 part, PartsMatrixBlock* block, u32 packet, s32 slot, s32 number) {
    PlightInfo light;
    cpGetPlightInfo(&light, block->world, slot, number);
    block->colour_scale = 128.0f;
    const PmfPart* p = part_record(part);
    Parts_trans_sub(part, block, packet, &light, kNoFog, p ? p->program : 0);
}

void Parts_trans(u32 part, PartsMatrixBlock* block, u32 packet) {
    PlightInfo light;
    cpGetPlightInfo(&light, block->world, -1, -1);
    block->colour_scale = 128.0f;
    Parts_trans_sub(part, block, packet, &light, kNoFog, 1);
}

void Parts_trans1(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program) {
    PlightInfo light;
    cpGetPlightInfo(&light, block->world, -1, -1);
    block->colour_scale = 128.0f;
    Parts_trans_sub(part, block, packet, &light, fog, program);
}

void Parts_trans2(u32 part, PartsMatrixBlock* block, u32 packet, const f32* fog, s32 program) {
    // The second-table programs do not read the point light.
    PlightInfo light{};
    if (!(program & 0x8000)) cpGetPlightInfo(&light, block->world, -1, -1);
    Parts_trans_sub(part, block, packet, &light, fog, program);
}

void Parts_trans_sub(u32 part, PartsMatrixBlock* block, u32 packet, const PlightInfo* light, const f32* fog,
                     s32 program) {
    const PmfPart* p = part_record(part);
    if (!p || p->hidden != 0 || p->chain == 0) return;
    // Ids are 16-bit; the cache holds them sign-extended.
    const s32 id = s16(program);
    // A damaged model may name a program that does not exist: its chain is
    // not sent (cpMdlAddVU1MicroCode says which id).
    const u32 code = Now_micro_code != id ? cpMdlAddVU1MicroCode(id) : 0;
    if (Now_micro_code != id && !code) return;

    static_assert(offsetof(PartsMatrixBlock, colour_scale) == offsetof(PartsMatrixBlock, fog) + 12);
    cpMdlPacketAddMatrix(packet, &block->local_screen[0][0], &block->local_clip[0][0],
                         &crr_view->clip_screen[0][0], &block->light_normal[0][0],
                         &block->light_colour[0][0], &block->light_normal2[0][0], &block->light_colour2[0][0],
                         light->offset, fog, reinterpret_cast<const u32*>(&block->fog));
    cpDmaAddQueue(dma_que_word(kDmaQueChain, packet), kChannel);
    if (Now_micro_code != id) {
        Now_micro_code = id;
        cpDmaAddQueue(dma_que_word(kDmaQueChain, code), kChannel);
    }
    cpDmaAddQueue(dma_que_word(kDmaQueChain, p->chain), kChannel);
}
