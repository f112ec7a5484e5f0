// Type 0x12's remote pods drawn from the unit's option-part model: the
// weapon-model entry of the unit binds its list, whose parts 6 and 7 (model
// parts 32 and 33, past the 32-bit part mask of the parts pass) are the two
// pods. A pod launched on stage 0 (its unit-side bytes written as the sub
// weapon writes them) is bound to its part and drawn in flight: a golden
// frame as both pods leave for the route, on either side of the unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/load_tables.h"
#include "services/unit_model.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_work.h"
#include "unit/unit_model_tbl.h"
#include "weapons/shells/pods.h"
#include "weapons/shells/shell.h"
#include "world/work.h"

namespace {

constexpr u32 kLaunch = 300;

ObjWork* pod_rec(s32 pod) {
    for (ObjWork* w = WorkMoveHead[kShellList]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == kRemotePodFamily && w->type == pod) return w;
    return nullptr;
}

struct PodSeen {
    u32 update = 0;
    u8 step = 0;
    u32 part = 0;   // the bound part's model info
};

TEST(PodModel, BothPodsAreBoundToTheOptionPartModelAndDrawn) {
    // The parts pass leaves the whole option-part model to the pods.
    const PlPartsRule& r = kPlPartsRule[0x12];
    const int first = kPlFixedBodyParts + r.extra + r.second;
    ASSERT_EQ(r.weapons, 8);
    EXPECT_EQ(first + 6, 32);
    for (int k = 0; k < 6; k++) EXPECT_EQ(Mask_EXparts_bit_KX[0x12] >> (first + k) & 1u, 0u) << k;
    EXPECT_EQ(Mask_EXparts_bit_KX[0x12] & ((1u << first) - 1), (1u << first) - 1);

    duel::Duel d(0x12, 0, 110.0f);
    std::vector<PodSeen> seen[2];
    d.config.calls.push_back({kLaunch, HarnessPoint::kUnitMove, [] {
                                  Pl12Area* a = type_area_of<Pl12Area>(pl_work(0));
                                  pl_work(0)->weapon[0].rounds = 5;
                                  for (s32 pod = 0; pod < 2; pod++) {
                                      a->hand_launch[pod] = u8(0x10 | (pod ? 2 : 1));
                                      a->hand_mask = u8(a->hand_mask & ~(1 << pod));
                                  }
                              }});
    d.each_end = [&seen](u32 n) {
        for (s32 pod = 0; pod < 2; pod++)
            if (const ObjWork* w = pod_rec(pod)) seen[pod].push_back({n, w->step, w->mdl_part});
    };
    d.golden_frames({kLaunch + 35}, "weapons/pods_shot", "pod_model");
    d.run(kLaunch + 120, [](u32) { duel::hold_lock(); });

    const PlWork* u = pl_work(0);
    ASSERT_NE(u->cfg.weapon_model, 0u);
    EXPECT_EQ(u->cfg.weapon_model, WeaponModelTbl[u->cfg.team][0x12].addr);
    for (s32 pod = 0; pod < 2; pod++) {
        ASSERT_FALSE(seen[pod].empty()) << pod;
        for (const PodSeen& s : seen[pod]) {
            ASSERT_NE(s.part, 0u) << pod << " " << s.update;
            const ModelInfo* mi = ee_as<ModelInfo>(s.part);
            EXPECT_EQ(mi->unit_type, 0x12);
            EXPECT_EQ(mi->part_no, first + 6 + pod) << pod;
            EXPECT_NE(mi->part_a, 0u);
        }
    }
    // The pods are out of the hands at the frame.
    bool out[2] = {};
    for (s32 pod = 0; pod < 2; pod++)
        for (const PodSeen& s : seen[pod])
            if (s.update == kLaunch + 35) out[pod] = s.step >= kPodToWait;
    EXPECT_TRUE(out[0] && out[1]);
}

}  // namespace
