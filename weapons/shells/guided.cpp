// What rockets and missiles share: a model flying at a constant speed along
// its orientation's Y axis, turning toward its target in yaw and pitch by
// HomingY, ending silently outside the field or exploding on the floor, by
// its fuse in space, or on a hit either way.
#include <cstring>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_homing.h"
#include "weapons/shells/shell.h"
#include "world/floor.h"
#include "world/hit_set.h"
#include "world/work.h"

namespace {

// Keeps the flight direction in one place, the launch matrix, and derives the velocity from its Y
// row times fly_speed. Whatever turns that matrix must derive the velocity again, as guided_launch
// and guided_turn do when HomingY reports a turn, or the shell would drift off its own nose.
// fly_speed has to be set before guided_launch.
void velocity_from_orientation(ObjWork* w) {
    GuidedWork* g = guided_of(w);
    for (int j = 0; j < 3; j++) w->vec[j] = g->launch[1][j] * g->fly_speed;
    w->vec[3] = 0.0f;
}

}  // namespace

void guided_launch(ObjWork* w, s32 bone, const f32* muzzle, const s16* ang, s32 launch_turn) {
    GuidedWork* g = guided_of(w);
    const f32(*frame)[4] = shell_bone_mtx(w->parent, bone);
    sceVu0ApplyMatrix(w->pos, frame, muzzle);
    w->pos[3] = 1.0f;
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    f32 rot[4][4];
    std::memcpy(rot, frame, sizeof rot);
    // Drops the bone's translation so that the angles turn a pure rotation.
    rot[3][0] = rot[3][1] = rot[3][2] = 0.0f;
    rot[3][3] = 1.0f;
    std::memcpy(g->launch_rot, rot, sizeof rot);
    gPushMatrix(rot);
    gRotateAZ(ang[2]);
    gRotateAY(ang[1]);
    gRotateAX(ang[0]);
    gGetMatrix(g->launch);
    gPopMatrix(1);
    velocity_from_orientation(w);
    if (launch_turn != 0 && HomingY(w, g->launch, launch_turn)) velocity_from_orientation(w);
    w->speed = g->fly_speed;
}

// Returns 0 to fly on, 1 when the shell has left the field and 2 when it should explode. Only
// result 1 has already advanced the phase; for 2, guided_explode does it.
s32 guided_life(ObjWork* w, f32 lo, f32 hi, bool space) {
    GuidedWork* g = guided_of(w);
    bool due = false;
    if (space) {
        if (gLength(w->pos, Sys->space_centre) >= kSpaceShellRadius) {
            w->phase++;
            return 1;
        }
        // A fuse of 1 is due in this call, and a negative one never is.
        if (g->fuse > 0) g->fuse--;
        due = g->fuse == 0;
    } else {
        if (w->pos[0] < lo || w->pos[0] > hi || w->pos[2] < lo || w->pos[2] > hi) {
            w->phase++;
            return 1;
        }
        due = GetFloorHit(w->pos) >= w->pos[1];
    }
    return due || w->given_hit != 0 || w->hit_result != 0 ? 2 : 0;
}

void guided_explode(ObjWork* w, s32 list) {
    w->phase++;
    CpSnd_comn_se(w, 0x13);
    PushHitWork(w);
    // List -1 ends the shell without a blast.
    if (list != -1) Shl06Set(w, w->pos, list, 1.0f);
}

void guided_turn(ObjWork* w) {
    GuidedWork* g = guided_of(w);
    const f32* c = shell_target_centre(w);
    // Inside the end range the shell stops turning and keeps its last heading.
    if (!c || gLength(c, w->pos) < HomingRangeCalc(w->target, g->end_range)) return;
    if (HomingY(w, g->launch, g->step)) velocity_from_orientation(w);
}

void guided_fly(ObjWork* w) {
    GuidedWork* g = guided_of(w);
    for (int j = 0; j < 3; j++) w->pos[j] += w->vec[j];
    // Counts the path flown, curves included, not the distance from the muzzle.
    g->dist += g->fly_speed;
    std::memcpy(w->mtx, g->launch, sizeof w->mtx);
    w->mtx[3][0] = w->pos[0];
    w->mtx[3][1] = w->pos[1];
    w->mtx[3][2] = w->pos[2];
    w->mtx[3][3] = 1.0f;
    w->trans_req = 1;
}
