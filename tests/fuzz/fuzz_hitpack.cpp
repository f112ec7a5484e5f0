// Hit data of any bytes: the first byte chooses a collision block, the next
// 0x6000 bytes are that block (copied into all 28 blocks), the next 0x1000 an
// attack block, copied into every attack block. The load check runs; then
// every list of every group of the chosen block is registered on a mech and
// on a small enemy, their shapes are advanced over several updates while the
// nodes move, and every pair of built shapes on the stacks is put through the
// attack and push tests and the segment tests. Freeing both records must give
// back every hit entry. One block per input keeps each input cheap.
#include <cstdint>
#include <cstring>

#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/battle_loaders.h"
#include "services/load_map.h"
#include "unit/pl_work.h"
#include "world/hit_push.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_push.h"
#include "world/shape_test.h"

namespace {

void pair_up(HitEntry* const* a, u16 na, HitEntry* const* b, u16 nb, const u8* table, const ShapeTestFn* fns) {
    for (u16 i = 0; i < na; i++)
        for (u16 j = 0; j < nb; j++) {
            HitShape* x = &a[i]->shape;
            HitShape* y = &b[j]->shape;
            if (u32(x->kind) > 4 || u32(y->kind) > 4) __builtin_trap();   // the builders make only kinds 0 to 4
            const u8 v = table[x->kind * 16 + y->kind];
            if (v == 0xff) continue;
            if (v & 0x80) fns[v & 0x7f](y, x);
            else fns[v & 0x7f](x, y);
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    const s32 chosen = s32(data[0] % kCollisionBlocks);
    data++;
    size--;
    static std::uint8_t block[kCollisionBlockSize], atck[kAtckBlockSize];
    std::memset(block, 0, sizeof block);
    std::memset(atck, 0, sizeof atck);
    if (size) std::memcpy(block, data, size < sizeof block ? size : sizeof block);
    if (size > sizeof block)
        std::memcpy(atck, data + sizeof block, size - sizeof block < sizeof atck ? size - sizeof block : sizeof atck);
    for (u32 n = 0; n < kCollisionBlocks; n++)
        std::memcpy(ee_ptr(kHitCollisionArea + n * kCollisionBlockSize), block, sizeof block);
    for (u32 a = kHitAttackArea; a < load_region_end(kHitAttackArea); a += kAtckBlockSize)
        std::memcpy(ee_ptr(a), atck, sizeof atck);
    AddHitOffset();
    for (u32 a = kHitAttackArea; a < load_region_end(kHitAttackArea); a += 16) {
        const u8* row = ee_ptr(a);
        if (row[2] > 3 || row[3] > 3 || row[8] > 15 || row[9] > 7) __builtin_trap();   // masked at load
    }

    Sys->stage_no = s8(size % 3);
    Sys->space_stage = s8(size & 1);
    HitInitAll();
    PlWork* u = pl_work(0);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->obj.pool = -1;
    u->obj.alive = 1;
    u->obj.root = &u->obj;
    u->mot_u.rate = 1.0f;
    for (auto& m : u->parts_mtx)
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) m[i][j] = i == j ? 1.0f : 0.0f;
    static ObjWork obj;
    std::memset(static_cast<void*>(&obj), 0, sizeof obj);
    obj.pool = 1;
    obj.alive = 1;
    obj.kind = OBJ_ENEMY;
    obj.root = &obj;
    obj.atck_mask = 0x01;   // acts for itself as its own root
    for (int i = 0; i < 4; i++) obj.mtx[i][i] = 1.0f;

    {
        PlCollisionInit(&u->obj, chosen);
        obj.collision = u->obj.collision;
        for (s32 g = 0; g < 5; g++)
            for (s32 l = -1; l < 17; l++) {
                PlHitSet(&u->obj, g, l);
                ObjHitSet(&obj, l);
            }
        HitScaleSet(&obj, 0.25f, -1.0f);
        HitScaleSet(&u->obj, 0.5f, 3.0f);
        for (int t = 0; t < 6; t++) {
            HitCheckReset();
            u->mot_u.elapsed = f32(t * 4);
            if (t == 4) u->mot_u.motion++;
            for (auto& m : u->parts_mtx) m[3][0] += 0.7f * f32(t);
            obj.mtx[3][2] -= 0.5f;
            HitMove(&obj);
            HitMove(&u->obj);
            const int h = HitDbi;
            pair_up(AtckStack[h], AtckStackPtr[h], DamgStack[h], DamgStackPtr[h], check_atck_no, check_atck_tbl);
            pair_up(AtckStack[h], AtckStackPtr[h], ShldStack[h], ShldStackPtr[h], check_atck_no, check_atck_tbl);
            pair_up(PushStack[h], PushStackPtr[h], PushStack[h], PushStackPtr[h], check_oshi_no, check_oshi_tbl);
            const f32 p0[4] = {-20, 3, -20, 1}, p1[4] = {20, -3, 20, 1};
            CheckLine_Push(p0, p1, 3);
            GetHitHeight(&obj);
        }
        PushHitWork(&u->obj);
        PushHitWork(&obj);
        if (WorkFreeNumH != kHitEntries) __builtin_trap();   // every entry came back
    }
    return 0;
}
