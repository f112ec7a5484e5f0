// A motion pack of any bytes: the pack check of every motion the type-0x00,
// damage and demo tables name; each motion it takes is then started (plain
// and blended, from several frames) and stepped on both channels with the
// pose built after every step; the Brontar key-frame motions likewise.
// Everything must end, and the checks must take the disc's packs.
#include <cstdint>
#include <cstring>

#include "engine/gmath.h"
#include "heavy/brontar/ma_motion.h"
#include "heavy/brontar/ma_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/unit_loaders.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"
#include "world/pose.h"

namespace {

constexpr u32 kAt = kBattleMotionArea;
constexpr u32 kMax = 1u << 20;

bool motion_ok(u32 end, s32 file, s32 index) {
    char why[160];
    return MotPackCheckMotion(kAt, end, file, index, why, sizeof why);
}

void play(PlWork* u, const PlMotList& list, s32 group, u32 end) {
    for (s32 e = 0; e < list.count; e++) {
        const PlMotEntry& m = list.entry[e];
        if (!motion_ok(end, m.file_u, m.motion_u) || !motion_ok(end, m.file_l, m.motion_l)) continue;
        const s32 blend = e % 3 == 0 ? 0 : 2 + e % 5;
        const f32 start = f32(e % 7) * 3.5f;
        if (group == MOT_DEMO) DmMotSetAll(u, group, e, blend, start);
        else PlMotSetAll(u, group, e, blend, start);
        u->mot_u.rate = e % 4 == 0 ? 7.5f : 1.0f;
        for (int k = 0; k < 12; k++) {
            for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
                c->elapsed_prev = c->elapsed;
                c->key_time_prev = c->key_time;
            }
            PlMotMoveAll(u);
            PlTrnDataToWork(u);
            PlIKposToWorld(u);
            PlMakeMat1(u);
        }
    }
}

// The Brontar key-frame format: every kind with motions whose tables the
// pack passes, each motion started plain and blended and stepped.
void play_brontar(PlWork* u, u32 end) {
    for (s32 type = kBrontarFirst; type < kBrontarFirst + kBrontarTypes; type++) {
        char why[160];
        if (!ma_motion_table(type, false) || !MaMotPackCheck(kAt, end, type, why, sizeof why)) continue;
        u->cfg.unit_type = u8(type);
        for (int space = 0; space < 2; space++) {
            u->in_space = s8(space);
            const MaMotGroupTbl* t = ma_motion_table(type, space != 0);
            for (s32 g = 0; g < kMaMotGroups; g++)
                for (s32 m = 0; m < t->count[g]; m++) {
                    MaMotBaseSet(u);
                    u->mot_u.rate = u->mot_l.rate = m % 4 == 0 ? 7.5f : 1.0f;
                    MaMotSet(u, g, m, m % 3 == 0 ? 0 : 2 + m % 5, f32(m % 7) * 13.5f);
                    for (int k = 0; k < 12; k++) {
                        MaMotMove(u);
                        MaTrnDataToWork(u);
                    }
                }
        }
    }
    u->in_space = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        kx_log_set_quiet(true);
        ee_memory_reset();
        N_InitMatrix();
        return true;
    }();
    (void)once;
    if (size > kMax) size = kMax;
    std::memset(ee_ptr(kAt), 0xff, kMax + 64);
    if (size) std::memcpy(ee_ptr(kAt), data, size);
    const u32 end = kAt + u32(size);

    PlWork* u = pl_work(0);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->mot_pack = u->dmg_mot_pack = kAt;
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    for (int l = 0; l < 4; l++) u->ik_bend[l][2] = -1.0f;
    for (int n = 1; n < kPlNodes; n++) u->rest_trn[n][1] = -3.0f;
    play(u, Plmot_damage, MOT_DAMAGE, end);
    for (s32 g = 0; g < 4; g++) play(u, PlMotionTable[0]->group[g], g, end);
    play(u, Pldm_Mot_Tbl[0], MOT_DEMO, end);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->mot_pack = kAt;
    play_brontar(u, end);
    return 0;
}
