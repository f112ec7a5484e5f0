/*
 * Gives a scene its stage look from rows picked by Sys->demo_no. SbyStageStatusSet fills StageWork
 * and makes a first pass; the two Trans callbacks then draw the bars and consume demo_look_req.
 */
#include "demo/demo_stage.h"

#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "world/view.h"


void SbyStageTrans() {
    DemoCinescoTrans();
    if (Sys->demo_look_req) Sys->demo_look_req = 0;
    const StageLightRow* r = SrDemoFogTbl[Sys->demo_no];
    if (!r) return;
    for (int i = 0; i < 3; i++) Sys->game_fade[i] = r->fade[i];
}

void SbyStageStatusSet() {
    Sys->demo_look_req = 1;
    std::memset(&StageWork, 0, sizeof StageWork);
    const StageLightRow* r = SrDemoFogTbl[Sys->demo_no];
    StageWork.light_row[0] = StageWork.light_row[1] = r;
    if (r) {
        f32 v[4] = {r->light_dir[0], r->light_dir[1], r->light_dir[2], 0.0f};
        gUnitVector(v);
        StageWork.light_ang[0] = s16(gArcTan2(v[1], std::sqrt(v[0] * v[0] + v[2] * v[2])));
        StageWork.light_ang[1] = s16(gArcTan2(v[0], v[2]));
        StageWork.light_ang[2] = 0;
    }
    SbyStageTrans();
    SetDemoPerspective(0);
}

void DmStageFog(const f32* fog, const u32* colour) {
    const f32 n = fog[0], f = fog[1], p = fog[2], q = fog[3];
    const u32 rgb = (colour[0] & 0xff) | ((colour[1] & 0xff) << 8) | ((colour[2] & 0xff) << 16);
    // Without a depth range there is no fog: the value stays at its top.
    const bool range = f > n;
    // The value at depth z is a + k / z, which gives q at n and p at f. With n 100, f 200, p 0 and
    // q 255, a is -255 and k is 51000: 255 at depth 100, 0 at 200.
    const f32 a = range ? ((p + q) + (p - q) * (f + n) / (f - n)) / 2.0f : 255.0f;
    const f32 k = range ? n * f * (q - p) / (f - n) : 0.0f;
    for (FogSet& s : Fog_ctrl) {
        s.fog_far_value = p;
        s.fog_near_value = q;
        s.fog_near = n;
        s.fog_far = f;
        s.fog_a = a;
        s.fog_b = k;
        s.back_rgbaq = u64(rgb) | (1ull << 31) | (1ull << 32);
        s.fogcol_ad[0] = rgb;
        s.fogcol_ad[1] = 0x3d;
    }
}

void P_StageSet(s32 row) {
    const DemoStageRow* rows = P_SrDemoStgTbl[Sys->demo_no];
    if (!rows) return;
    const DemoStageRow& r = rows[row];
    DmViewLightInit(&r.light, &r.light);
    DmStageFog(r.fog, r.fog_colour);
}

void P_SbyStageTrans() {
    DemoCinescoTrans();
    if (Sys->demo_look_req) {
        // Zero means no request, so asking for row 0 needs a bit above the low four: 0x10 gives
        // row 0, 0x12 row 2.
        P_StageSet(Sys->demo_look_req & 15);
        Sys->demo_look_req = 0;
    }
}
