// A clean machine on the test disc for the scene loader tests: console memory,
// DMA, the texture records, the archives and the background queue; a frame
// driver for the queue; the queue's contents as a trace; and the disc's own
// bytes of a file, to check what landed where.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "battle/free_work.h"
#include "battle/stage_model_tbl.h"
#include "services/battle_loaders.h"
#include "services/unit_loaders.h"
#include "unit/unit_model_tbl.h"
#include "weapons/vari_model_tbl.h"
#include "demo/demo_models.h"
#include "engine/dbuff.h"
#include "engine/dma_queue.h"
#include "battle/one_work.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/tim2.h"
#include "engine/vram.h"
#include "frontend/select_work.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "platform/dma.h"
#include "platform/gs_core.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/adx_setup.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/load_map.h"
#include "services/scene_loaders.h"
#include "services/scene_util.h"
#include "tests/common/test_disc.h"
#include "tests/common/console_reset.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_test_console_reset();
        Work_init();
        SystemWorkInit();
        cpVramInit();
        cpVramReserveTop(kVramHighBound);
        kx_adxf_reset();
        kx_adxt_reset();
        kx_test_disc();
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        PackFileEndAdrsInit();
        Sys->language = 0;
        std::memset(Menu_texture, 0, sizeof Menu_texture);
        std::memset(Opening_texture, 0, 4 * kOpeningTextureWords);
        std::memset(One_open_texture, 0, sizeof One_open_texture);
        std::memset(Brisval_texture, 0, sizeof Brisval_texture);
        std::memset(Briefing_texture, 0, sizeof Briefing_texture);
        std::memset(Ranking_texture, 0, sizeof Ranking_texture);
        std::memset(Ranking_miniKX, 0, sizeof Ranking_miniKX);
        std::memset(SoftKbd_texture, 0, sizeof SoftKbd_texture);
        std::memset(sby_face_data_ptr, 0, sizeof sby_face_data_ptr);
        std::memset(campaign_load_adrs_tbl, 0, sizeof campaign_load_adrs_tbl);
        std::memset(campaign_result_load_tbl, 0, sizeof campaign_result_load_tbl);
        std::memset(AppDemoWork, 0, sizeof AppDemoWork);
        std::memset(&OneWork, 0, sizeof OneWork);
        std::memset(Sys->demo_sortie, -1, 4);
        std::memset(Sys->demo_face, 0, 6);
        std::memset(Sys->side_face, 0, 2);
        for (int i = 0; i < 8; i++) cockpit_texture_set(i, 0);
        sortie_model_tbl_clr();
    }

    // One game frame: a step of the queue, then a V-blank; the frame's upload
    // packets and DMA queue are handed back as the game's frame would.
    void frame() {
        BgLoad();
        kx_vclock_advance_to_vblank();
        cpAllFreeImagePkt();
        DmaQueDesc* q = dma_que(Ps2_w->draw_index, 1);
        q->count = 0;
        q->write = 0;
    }
    // Runs the queue until it is idle; false when it does not end.
    bool run() {
        for (int i = 0; i < 5000; i++) {
            if (!BgLoadStatus()) return true;
            frame();
        }
        return false;
    }

public:
    // The unfinished queue entries: "file N @addr", "melt N @addr", "pack N",
    // "call" (deferred calls are told apart by their function).
    static std::vector<std::string> queue_trace() {
        std::vector<std::string> out;
        for (u8 i = Blw->index; i != Blw->count; i++) {
            const BgLdQue& q = BgLdQueBuff[i];
            char s[64];
            switch (q.kind) {
                case BG_FILE: std::snprintf(s, sizeof s, "file %d @%08x", q.file_no, q.dst); break;
                case BG_MELT: std::snprintf(s, sizeof s, "melt %d @%08x", q.file_no, q.dst); break;
                case BG_PACK: std::snprintf(s, sizeof s, "pack %d", q.file_no); break;
                default: std::snprintf(s, sizeof s, "call"); break;
            }
            out.push_back(s);
        }
        return out;
    }
    // The deferred calls waiting on the queue, in order.
    static std::vector<BgCallFn> queued_calls() {
        std::vector<BgCallFn> out;
        for (u8 i = Blw->index; i != Blw->count; i++)
            if (BgLdQueBuff[i].kind == BG_FUNC) out.push_back(BgLdQueBuff[i].func);
        return out;
    }
    static int function_queue_words() { return u8(FuncQueEnq - FuncQueDeq) % kBgRingWords; }

    // The disc's content of a file (a plain or packed file as loaded, or one
    // entry of a pack file) in the current language.
    static const DiscEntry& disc_entry(s32 no) {
        static const DiscSpec spec = test_disc_spec();
        for (const DiscEntry& e : spec.files)
            if (e.file_no == no) return e;
        ADD_FAILURE() << "file " << no << " is not on the test disc";
        return spec.files.front();
    }
    static std::vector<u8> disc_file(s32 no) { return disc_entry(no).make(Sys->language).bytes; }
    static std::vector<u8> disc_pack_entry(s32 no, int k) {
        return disc_entry(no).make(Sys->language).entries.at(std::size_t(k)).data;
    }
    static u32 disc_file_size(s32 no) { return sector_round(u32(disc_file(no).size())); }
    static bool bytes_at(u32 addr, const std::vector<u8>& b) {
        return !b.empty() && std::memcmp(ee_ptr(addr), b.data(), b.size()) == 0;
    }

    // Texture records taken from the pool.
    static int records_in_use() {
        int n = 0;
        for (const VramW& r : Ps2_system_work().vram_w) n += r.in_use != 0;
        return n;
    }
    // A texture word names an uploaded record whose pixels lie in [lo, hi).
    static bool uploaded_from(u32 word, u32 lo, u32 hi) {
        if (!word) return false;
        const VramW* r = ee_as<VramW>(word);
        return r->in_use == 1 && (r->status & kImgQueued) && r->pixels >= lo && r->pixels < hi;
    }
    // A record made in place (not uploaded) from pixels in [lo, hi).
    static bool made_from(const VramW& r, u32 lo, u32 hi) { return r.in_use == -1 && r.pixels >= lo && r.pixels < hi; }
};
