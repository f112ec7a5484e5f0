// Set objects 2 and 10: the music change of a mission and the finishing-blow
// sound cue that waits for the battle end's result text.
#include "world/stage_cues.h"

#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/sound.h"
#include "world/obj_work.h"
#include "world/work.h"

namespace {

constexpr s32 kSetList = 2;
constexpr s32 kMusicChannel = 2;

// A non-zero result ends the object at once, even during the wait, so no new music starts once the
// result is set.
void set02_move(ObjWork* w) {
    if (Sys->result) return PshWork(w);
    s16& wait = w->timer[0];
    if (w->phase == 0) {
        w->phase = 1;
        wait = 120;
        CpSnd_stream_fade_out(kMusicChannel, 60, 1);
        // The number was stored as a byte, so the cast back restores its sign: -1 is kept as 255
        // and reads as -1 again.
        if (s8(w->type) < 0) PshWork(w);
        return;
    }
    if (--wait > 0) return;
    CpSnd_stream_bgm_req(s8(w->type));
    CpSnd_stream_fade_in(kMusicChannel, 60);
    PshWork(w);
}

// The record is looked at when the cue falls due, not when it is set, so the pointer must stay
// valid until then. With a null record or one of another kind the object ends silently.
void set0a_move(ObjWork* w) {
    if (Sys2->progress != 109 || Sys->result_disp < 2) return;
    const ObjWork* r = w->parent;
    if (r && (r->kind == OBJ_MECH || r->kind == OBJ_BRONTAR))
        CpSnd_comn_se_const(w->parent, w->type == 0 ? 24 : 15);
    PshWork(w);
}

// Leaves the move hook unset; the caller fills it in.
ObjWork* set_take(s32 number, s32 type) {
    ObjWork* w = PulWork(0, kSetList, 1);
    if (!w) return nullptr;
    w->alive = 1;
    w->kind = OBJ_SET;
    w->number = u8(number);
    w->type = u8(type);
    return w;
}

}  // namespace

ObjWork* Set02Set(s32 music) {
    ObjWork* w = set_take(2, music);
    if (w) w->move = set02_move;
    return w;
}

ObjWork* Set0aSet(ObjWork* record, s32 cue) {
    // The battle trace reports each cue request.
    KX_TRACE("Set0aSet slot %d kind %d", record ? record->root_slot : -1, cue);
    ObjWork* w = set_take(10, cue);
    if (!w) return nullptr;
    w->parent = record;
    w->move = set0a_move;
    return w;
}
