#include "engine/pending_battle.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/light.h"
#include "engine/model_env.h"
#include "engine/ordering_table.h"
#include "battle/game_main.h"
#include "battle/nando.h"
#include "demo/demo_work.h"
#include "services/scene_loaders.h"
#include "battle/stage_work.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "frontend/select_work.h"
#include "platform/vu0.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/sound.h"
#include "services/unit_loaders.h"
#include "services/unit_model.h"
#include "services/battle_loaders.h"
#include "unit/pl_act.h"
#include "unit/pl_appear.h"
#include "unit/pl_motion.h"
#include "unit/pl_move.h"
#include "world/floor.h"
#include "unit/pl_ik.h"
#include "unit/pl_motion.h"
#include "unit/pl_damage.h"
#include "unit/pl_die.h"
#include "world/floor.h"
#include "world/pose.h"
#include "unit/pl_trans.h"
#include "unit/pl_turn.h"
#include "unit/pl_work.h"
#include "unit/ground/pl_type.h"
#include "unit/unit_model_tbl.h"
#include "world/camera_work.h"
#include "world/view.h"
#include "heavy/battleship/bs_tbl.h"
#include "world/hit_set.h"
#include "world/work.h"
#include "weapons/screen/sbuff.h"

#define KX_PENDING __attribute__((weak))

// ---- battle update ---------------------------------------------------------------------

// ---- the arcade game's screens ---------------------------------------------------------------
PendingFlowChoices pending_flow;

namespace {
const char* screen_running = nullptr;
s32 screen_frames = 0;

// True on the first frame of a screen.
bool screen_begins(const char* name) {
    if (screen_running == name) return false;
    screen_running = name;
    screen_frames = 0;
    KX_TRACE("%s begins", name);
    return true;
}
// True on the frame the screen finishes.
bool screen_ends() {
    if (++screen_frames < (pending_flow.frames > 0 ? pending_flow.frames : 1)) return false;
    screen_running = nullptr;
    return true;
}
}  // namespace

void pending_flow_defaults() {
    pending_flow = PendingFlowChoices{};
    pending_flow.frames = 4;
    screen_running = nullptr;
}
namespace {
const bool pending_flow_ready = (pending_flow_defaults(), true);
}




// ---- unit set-up, motion and pose -------------------------------------------------------------
// The hooks of the types whose files are not built log their calls.
#define KX_SETUP_HOOK(t) \
    KX_PENDING void Pl##t##_SetUp(PlWork* unit) { KX_TRACE("Pl" #t "_SetUp slot %d", unit->cfg.slot); }
KX_TYPES_WITHOUT_FILE(KX_SETUP_HOOK)
#undef KX_SETUP_HOOK
KX_PENDING s8 net_reload_flag = 0;
KX_PENDING s8 net_boost_flag = 0;

// ---- what the unit driver calls until its neighbours land ------------------------------------
#define KX_HOOK_STANDIN(t)                                                                              \
    KX_PENDING void Pl##t##_Init(PlWork* u) { KX_TRACE("Pl" #t "_Init slot %d", u->cfg.slot); }         \
    KX_PENDING void Pl##t##_EffMoveBefore(PlWork*) {}                                                  \
    KX_PENDING void Pl##t##_EffMoveAfter(PlWork*) {}                                                   \
    KX_PENDING void Pl##t##_DamageInit(PlWork* u) { KX_TRACE("Pl" #t "_DamageInit slot %d", u->cfg.slot); }
KX_TYPES_WITHOUT_FILE(KX_HOOK_STANDIN)
#undef KX_HOOK_STANDIN
// The campaign's vital presets of a changed unit by type and variant, {human,
// CPU}: until the campaign tables land, every mech variant takes the type's
// battle vital (type 0's first entry as the campaign has it); the Brontar rows
// by campaign level.
KX_PENDING extern const s16 PlVitalData1[kMechTypes][5][2] = {
    {{520, 999}, {520, 416}, {520, 416}, {520, 416}, {520, 416}},  // 0x00
    {{560, 448}, {560, 448}, {560, 448}, {560, 448}, {560, 448}},  // 0x01
    {{400, 320}, {400, 320}, {400, 320}, {400, 320}, {400, 320}},  // 0x02
    {{400, 320}, {400, 320}, {400, 320}, {400, 320}, {400, 320}},  // 0x03
    {{440, 352}, {440, 352}, {440, 352}, {440, 352}, {440, 352}},  // 0x04
    {{400, 320}, {400, 320}, {400, 320}, {400, 320}, {400, 320}},  // 0x05
    {{480, 384}, {480, 384}, {480, 384}, {480, 384}, {480, 384}},  // 0x06
    {{480, 384}, {480, 384}, {480, 384}, {480, 384}, {480, 384}},  // 0x07
    {{480, 384}, {480, 384}, {480, 384}, {480, 384}, {480, 384}},  // 0x08
    {{500, 400}, {500, 400}, {500, 400}, {500, 400}, {500, 400}},  // 0x09
    {{480, 416}, {480, 416}, {480, 416}, {480, 416}, {480, 416}},  // 0x0a
    {{520, 416}, {520, 416}, {520, 416}, {520, 416}, {520, 416}},  // 0x0b
    {{640, 512}, {640, 512}, {640, 512}, {640, 512}, {640, 512}},  // 0x0c
    {{440, 352}, {440, 352}, {440, 352}, {440, 352}, {440, 352}},  // 0x0d
    {{480, 384}, {480, 384}, {480, 384}, {480, 384}, {480, 384}},  // 0x0e
    {{440, 352}, {440, 352}, {440, 352}, {440, 352}, {440, 352}},  // 0x0f
    {{600, 480}, {600, 480}, {600, 480}, {600, 480}, {600, 480}},  // 0x10
    {{640, 512}, {640, 512}, {640, 512}, {640, 512}, {640, 512}},  // 0x11
    {{520, 416}, {520, 416}, {520, 416}, {520, 416}, {520, 416}},  // 0x12
    {{480, 384}, {480, 384}, {480, 384}, {480, 384}, {480, 384}},  // 0x13
    {{420, 336}, {420, 336}, {420, 336}, {420, 336}, {420, 336}},  // 0x14
};
KX_PENDING extern const s16 MaVitalData1[kBrontarTypes][5][2] = {
    {{400, 400}, {500, 450}, {600, 800}, {700, 600}, {800, 800}},  // 0x20
    {{350, 200}, {360, 210}, {370, 220}, {380, 230}, {390, 240}},  // 0x21
    {{400, 400}, {450, 450}, {550, 550}, {650, 650}, {800, 800}},  // 0x22
    {{400, 600}, {400, 350}, {400, 350}, {400, 700}, {400, 350}},  // 0x23
    {{400, 400}, {450, 450}, {500, 500}, {600, 600}, {650, 650}},  // 0x24
    {{450, 450}, {500, 500}, {550, 550}, {650, 650}, {700, 700}},  // 0x25
    {{999, 400}, {999, 1000}, {999, 1200}, {999, 2000}, {999, 2000}},  // 0x26
    {{500, 400}, {500, 550}, {500, 800}, {500, 1000}, {500, 1500}},  // 0x27
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},  // 0x28
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},  // 0x29
    {{300, 288}, {300, 308}, {300, 328}, {300, 348}, {300, 388}},  // 0x2a
};

// The unit core's movement helpers at their least: turns at once or in even
// steps, straight moves by speed, the floor as the only landing.

