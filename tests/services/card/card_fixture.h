// A clean machine and an empty save folder for each card test, and a frame
// driver for the card screens (server, screen step, panels, pad snapshot).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "battle/one_work.h"
#include "platform/adxt.h"
#include "battle/rank_work.h"
#include "world/work.h"
#include "frontend/panel.h"
#include "frontend/pset05.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "platform/cd.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/mc.h"
#include "platform/memory.h"
#include "platform/vclock.h"
#include "services/card_screens.h"
#include "services/mc_server.h"
#include "services/adx_setup.h"
#include "services/bgload.h"
#include "services/save_image.h"
#include "tests/common/test_disc.h"
#include "tools/lib/card_icons.h"

namespace fs = std::filesystem;

constexpr u16 kUp = 0x2000, kDown = 0x1000, kLeft = 0x800, kRight = 0x400, kDecide = 0x40, kCancel = 0x100;
inline const char* kDir = "BESLES-00000";

class CardTest : public ::testing::Test {
protected:
    std::string root;
    u16 press = 0;

    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        Work_init();
        SystemWorkInit();
        ps2_work_init();
        WorkInitAll();
        soft_reset_init();
        char tmpl[] = "/tmp/kx-card-XXXXXX";
        root = mkdtemp(tmpl);
        kx_mc_set_save_dir(root);
        kx_mc_reset();
        kx_mc_set_latency(2);
        sceCdCLOCK clock{0, 0x56, 0x34, 0x12, 0, 0x28, 0x02, 0x24};
        kx_cd_set_clock(&clock);
        std::memset(&McWork_, 0, sizeof McWork_);
        std::memset(McPortInfo_, 0, sizeof McPortInfo_);
        std::memset(Tsw, 0, sizeof Tsw);
        std::memset(&CS_Option_Work, 0, sizeof CS_Option_Work);
        std::memset(&RankWork, 0, sizeof RankWork);
        std::memset(&OneWork, 0, sizeof OneWork);
        // The screens read the icon files from the test disc's pack 467
        // through the background queue, which frame() works.
        kx_test_disc();
        kx_adxf_reset();
        kx_adxt_reset();
        kx_adxf_set_latency(0);
        ps2CriadxInit();
        adxCreate();
        BgLoadInit();
        McControlInitSub();
        ASSERT_TRUE(queue_done());
    }
    // Works the background queue until it is idle (false after `limit` steps).
    static bool queue_done(int limit = 600) {
        for (int i = 0; i < limit && BgLoadStatus(); i++) BgLoad();
        return BgLoadStatus() == 0;
    }
    void TearDown() override {
        kx_mc_set_commit_hook(nullptr);
        kx_mc_set_fault(0);
        kx_cd_set_clock(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    fs::path card_dir(int port) { return fs::path(kx_mc_port_dir(port)) / kDir; }
    fs::path data_file(int port) { return card_dir(port) / kDir; }

    static std::vector<u8> read_file(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write_file(const fs::path& p, const std::vector<u8>& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // A sound save on the card: icon files and a data file with the given slots.
    void make_save(int port, std::vector<int> used_slots, u8 option0 = 0x11) {
        std::vector<u8> img(kMcImageSize, 0);
        auto* im = reinterpret_cast<McSaveImage*>(img.data());
        for (int s : used_slots) {
            im->slot[s].used = 1;
            std::memset(im->slot[s].one, 0xA0 + s, 0xE00);
        }
        im->slot_count = u8(used_slots.size());
        im->option[0] = option0;
        ee_st16(im->sum, mc_crc(img.data(), kMcSumLength));
        write_file(data_file(port), img);
        write_file(card_dir(port) / "icon.sys", card_icon_sys());
        write_file(card_dir(port) / "pelmar00.ico", card_icon_file());
    }

    // One frame of a card screen: the pad snapshot, the background queue, the
    // screen (server first), the panels.
    s32 frame(const std::function<s32()>& step) {
        Tsw[0].press = press;
        press = 0;
        BgLoad();
        s32 r = step();
        WorkMove(6);
        Tsw[0].press = 0;
        return r;
    }
    // Runs frames until `until` holds (or the screen returns); false after `limit` frames.
    bool run_until(const std::function<s32()>& step, const std::function<bool()>& until, int limit = 600) {
        for (int i = 0; i < limit; i++) {
            if (until()) return true;
            last = frame(step);
            if (last) return until();
        }
        return until();
    }
    s32 last = 0;
    // Message `id` is open: its window reported it (a cleared record also
    // reads 0, so the window itself must be there).
    static bool window_open(s32 id) {
        for (ObjWork* w = WorkMoveHead[6]; w; w = w->next)
            if (w->kind == kPanelKind && w->number == 5 && w->type == 4 && w->phase < PHASE_DIE &&
                panel_area<Pset05Area>(w).key == id && w->step >= 3)
                return true;
        return false;
    }
    bool shown(s32 id) { return Mc->mode >= 1 && Mc->scr.message_shown == id && Mc->scr.message == id && Mc->posted_count == 0 && window_open(id); }
    // Waits for a message and a few frames more, then presses.
    void answer(const std::function<s32()>& step, s32 id, std::vector<u16> keys) {
        ASSERT_TRUE(run_until(step, [&] { return shown(id); })) << "message " << id << " never shown; got "
                                                                  << int(Mc->scr.message);
        for (int i = 0; i < 6; i++) frame(step);
        // A question's cursor takes keys once it has faded in.
        ASSERT_TRUE(run_until(step, [] { return Mc->scr.cursor_step != 1; }, 60));
        for (u16 k : keys) {
            press = k;
            frame(step);
            for (int i = 0; i < 3; i++) frame(step);
        }
    }
};
