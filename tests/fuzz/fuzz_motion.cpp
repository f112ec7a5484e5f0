// A motion pack of any bytes after a leading choice byte. The pack check runs
// for every motion of the type-0x00, damage and demo tables and for the
// Brontar key-frame tables; the choice picks one of the motions it takes,
// which is then started (plain or blended, from a frame of its own) and
// stepped on both channels with the pose built after every step. Everything
// must end. One motion played per input keeps each input cheap.
#include <cstdint>
#include <cstring>
#include <vector>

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

// One motion of a mech table ...
struct MechJob {
    const PlMotList* list;
    s32 group, entry;
};
// ... or of a Brontar kind's.
struct BrontarJob {
    s32 type, space, group, motion;
};
struct Job {
    bool brontar;
    MechJob mech;
    BrontarJob ma;
};

const std::vector<Job>& jobs() {
    static const std::vector<Job> all = [] {
        std::vector<Job> j;
        auto add_list = [&](const PlMotList& list, s32 group) {
            for (s32 e = 0; e < list.count; e++) j.push_back({false, {&list, group, e}, {}});
        };
        add_list(Plmot_damage, MOT_DAMAGE);
        for (s32 g = 0; g < 4; g++) add_list(PlMotionTable[0]->group[g], g);
        add_list(Pldm_Mot_Tbl[0], MOT_DEMO);
        for (s32 type = kBrontarFirst; type < kBrontarFirst + kBrontarTypes; type++) {
            if (!ma_motion_table(type, false)) continue;
            for (s32 space = 0; space < 2; space++) {
                const MaMotGroupTbl* t = ma_motion_table(type, space != 0);
                for (s32 g = 0; g < kMaMotGroups; g++)
                    for (s32 m = 0; m < t->count[g]; m++) j.push_back({true, {}, {type, space, g, m}});
            }
        }
        return j;
    }();
    return all;
}

bool takes(const Job& job, u32 end) {
    if (job.brontar) {
        char why[160];
        return MaMotPackCheck(kAt, end, job.ma.type, why, sizeof why);
    }
    const PlMotEntry& m = job.mech.list->entry[job.mech.entry];
    return motion_ok(end, m.file_u, m.motion_u) && motion_ok(end, m.file_l, m.motion_l);
}

void play(PlWork* u, const MechJob& job) {
    const s32 e = job.entry;
    const s32 blend = e % 3 == 0 ? 0 : 2 + e % 5;
    const f32 start = f32(e % 7) * 3.5f;
    if (job.group == MOT_DEMO) DmMotSetAll(u, job.group, e, blend, start);
    else PlMotSetAll(u, job.group, e, blend, start);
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

// The Brontar key-frame format.
void play(PlWork* u, const BrontarJob& job) {
    u->cfg.unit_type = u8(job.type);
    u->in_space = s8(job.space);
    const s32 m = job.motion;
    MaMotBaseSet(u);
    u->mot_u.rate = u->mot_l.rate = m % 4 == 0 ? 7.5f : 1.0f;
    MaMotSet(u, job.group, m, m % 3 == 0 ? 0 : 2 + m % 5, f32(m % 7) * 13.5f);
    for (int k = 0; k < 12; k++) {
        MaMotMove(u);
        MaTrnDataToWork(u);
    }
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
    if (size < 1) return 0;
    const u8 choice = data[0];
    data++;
    size--;
    if (size > kMax) size = kMax;
    std::memset(ee_ptr(kAt), 0xff, kMax + 64);
    if (size) std::memcpy(ee_ptr(kAt), data, size);
    const u32 end = kAt + u32(size);

    // The checks of every motion (a Brontar kind's tables once for the kind).
    static std::vector<const Job*> taken;
    taken.clear();
    s32 checked_type = -1;
    bool type_ok = false;
    for (const Job& j : jobs()) {
        if (j.brontar && j.ma.type != checked_type) {
            checked_type = j.ma.type;
            type_ok = takes(j, end);
        }
        if (j.brontar ? type_ok : takes(j, end)) taken.push_back(&j);
    }
    if (taken.empty()) return 0;
    const Job& job = *taken[choice % taken.size()];

    PlWork* u = pl_work(0);
    std::memset(static_cast<void*>(u), 0, sizeof *u);
    u->mot_pack = kAt;
    u->mot_u.rate = u->mot_l.rate = 1.0f;
    if (job.brontar) {
        play(u, job.ma);
        return 0;
    }
    u->dmg_mot_pack = kAt;
    for (int l = 0; l < 4; l++) u->ik_bend[l][2] = -1.0f;
    for (int n = 1; n < kPlNodes; n++) u->rest_trn[n][1] = -3.0f;
    play(u, job.mech);
    return 0;
}
