// The machine and the unit-core fields the special unit draws read, for the
// tests of this folder. The unit fields are set on every unit record at once
// (set_units), the stage light set in the view block.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "engine/draw_pass.h"
#include "engine/light_matrix.h"
#include "engine/model_env.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/unit_ex.h"
#include "platform/dma.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/unit_model.h"
#include "tests/common/console_reset.h"
#include "unit/pl_work.h"
#include "world/view_work.h"

// Sets a field of all five unit records.
template <class F>
inline void set_units(F f) {
    for (PlWork& u : PlayerWork) f(u);
}
inline void set_visible(u32 mask) {
    set_units([mask](PlWork& u) { u.part_bits = mask; });
}

class UnitExTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        SystemWorkInit();
        Ps2_w->draw_index = 0;
        PlayerWorkInit();
        set_visible(0xffffffffu);
        view_block.light[0] = view_block.light[1] = LightSet{};
        std::memset(pl_mdl_work, 0, sizeof pl_mdl_work);
        std::memset(Vtx_work, 0, sizeof Vtx_work);
        std::memset(VerWork, 0, sizeof VerWork);
        std::memset(CaterWork, 0, sizeof CaterWork);
        Wu_mdl_reset();
    }

    // Unit in slot `slot` of `type`, bound to model record `model`, every
    // pose the identity.
    static PlWork* unit(s32 slot, u8 type, s32 model) {
        PlWork* u = pl_work(slot);
        u->cfg.slot = u8(slot);
        u->cfg.unit_type = type;
        for (auto& m : u->parts_mtx) sceVu0UnitMatrix(m);
        pl_mdl_work[slot].model_record = pl_mdl_tbl_addr(model);
        std::memset(&PlMdlTbl()[model], 0, sizeof(PlMdlRecord));
        return u;
    }
    static PlWork* bound(s32 slot, u8 type, s32 model) {
        PlWork* u = unit(slot, type, model);
        PlEX_vrtx_init(u);
        P_PlVerInit(model, type);
        return u;
    }

    // The queue words of the frame being built.
    static std::vector<u32> queued() {
        const DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        std::vector<u32> v;
        for (s32 i = 0; i < q->count; i++) v.push_back(ee_ld32(ee_ptr(q->entries.addr + 4 * u32(i))));
        return v;
    }
    // EX records put this frame, over every group.
    static s32 ex_records() {
        s32 n = 0;
        for (const auto& g : wu_mdl.pp)
            for (s32 i = 0; i < g.count; i++) n += g.rec[i]->ex_mark;
        return n;
    }
};

inline u32 ld32(u32 addr) { return ee_ld32(ee_ptr(addr)); }
inline u64 ld64(u32 addr) { return ee_ld64(ee_ptr(addr)); }
inline f32 ldf(u32 addr) {
    f32 f;
    std::memcpy(&f, ee_ptr(addr), 4);
    return f;
}
