// Shared set-up of the sound tests: kernel, clock, memory, the remote-call and
// driver stand-ins, the kit, the system records and a connected client.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/system_work.h"
#include "world/obj_work.h"
#include "platform/adxf.h"
#include "platform/adxt.h"
#include "tests/common/test_disc.h"
#include "platform/kernel.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "platform/sif_rpc.h"
#include "platform/snddrv.h"
#include "platform/vclock.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "services/sound_driver.h"
#include "world/camera_work.h"
#include "world/view_work.h"
#include "unit/pl_work.h"

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        kx_log_set_quiet(true);
        kx_kernel_reset();
        kx_vclock_reset();
        ee_memory_reset();
        kx_sif_rpc_reset();
        kx_adxf_reset();
        kx_test_disc();
        kx_snddrv_reset();
        kx_adxt_reset();
        sdr_reset_for_tests();
        SystemWorkInit();
        std::memset(&qs_w, 0, sizeof qs_w);
        str_cont_w_clear(&qs_w);
        stmreq_no = -1;
        for (auto& a : adxt) a = nullptr;
        std::memset(CameraWork, 0, sizeof CameraWork);
        std::memset(view_block.view[0].world_screen, 0, sizeof view_block.view[0].world_screen);
        PlayerWorkInit();
        CS_Option_Work.bgm_volume = CS_Option_Work.se_volume = CS_Option_Work.voice_volume = 4;
        Sys->listener_camera = -1;
        if (connect) {
            ASSERT_EQ(SdrInit(), 0);
        }
    }
    void TearDown() override { kx_adxt_set_file_source(nullptr); }

    // Lets a V-blank pass (completions of earlier remote calls arrive).
    static void vblank() { kx_vclock_advance_to_vblank(); }

    // Sends the queued commands and returns what the driver parsed.
    static std::vector<KxSndCommand> send() {
        size_t before = kx_snddrv_log().size();
        EXPECT_EQ(SdrSendReq(1), 0);
        vblank();
        return std::vector<KxSndCommand>(kx_snddrv_log().begin() + long(before), kx_snddrv_log().end());
    }

    // A sound of a bank with a table entry.
    static void define_sound(int bank, int sound, u8 volume, u8 pan = 0, u8 voice_base = 255) {
        qsb2[bank][sound] = QsbEntry{1, pan, voice_base, volume};
    }

    bool connect = true;
};

// An object record as the sound layer reads it.
inline ObjWork* obj(ObjWork& h) { return &h; }
inline ObjWork make_obj(f32 x, f32 y, f32 z, u8 slot = 0, u8 cpu = 0, s8 bank = 3) {
    ObjWork h{};
    h.pos[0] = x;
    h.pos[1] = y;
    h.pos[2] = z;
    h.pos[3] = 1;
    h.root_slot = slot;
    h.root_cpu = cpu;
    h.root_bank = bank;
    return h;
}
// The unit record of a slot as a speaker of the campaign radio.
inline ObjWork& speaker_unit(u8 slot, u8 cpu, s8 speaker) {
    PlWork* u = pl_work(slot);
    u->obj = make_obj(0, 0, 0, slot, cpu, 3);
    u->obj.pool = -1;
    u->cfg.speaker = speaker;
    return u->obj;
}
