/*
 * Answers unit and view queries from the one shared ex_env, whichever work pointer is passed in.
 */
#include "unitex_env.h"

UnitExEnv ex_env;

namespace {
const s32 kRestAngles[3] = {0, 0, 0};
}

// Strong definitions replace the stand-ins for this program.
u8 pl_lower_mode(const PlWork*) { return ex_env.lower_mode; }
u16 pl_action_flags(const PlWork*) { return ex_env.action_flags; }
s32 pl_turn_value(const PlWork*) { return ex_env.turn; }
// Joint 12 alone follows ex_env; joint 11, for example, gets three zero angles.
const s32* pl_pose_angles(const PlWork*, s32 joint) { return joint == 12 ? ex_env.joint12 : kRestAngles; }
u32 pl_part_visibility(const PlWork*) { return ex_env.visible; }
const LightSet* view_light_set(ViewWork*, s32) { return &ex_env.light; }
