// The face windows of the local pilot (type 14) and of the side's operator
// (type 15): shown on request while a voice line plays or an event calls for
// them, the mouth following the line's lip-sync data.
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "services/sound.h"
#include "unit/pl_work.h"

namespace {

// Returned by reference so that cock_type0e_main can drop the request by writing 0 through it.
s8& request_of(const CockWork* c) { return c->face_side ? Sys->face_expr : Sys->face_state; }

const PlWork* face_unit() { return pl_work(Sys->play_demo ? 0 : Sys2->local_slot & 3); }

}  // namespace

void cock_type0e_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    s8& r = request_of(c);
    if (Sys->split_screen) {
        w->step = 0;
        r = 0;
        return;
    }
    if (w->step == 0) {
        if (r == 0) return;
        w->step = 1;
        // Requests 3, 5 and 6 end when this count runs out, after 180 shown calls at the latest.
        // Step 1 keeps the count from being reloaded while the window is open.
        w->timer[0] = 180;
        c->mouth = c->mouth_ctr = 0;
        c->talking = 0;
    }
    const s32 channel = c->face_side ? 0 : 1;
    c->talking = s8(CpSnd_stream_mono_status(channel) != 0);
    c->mouth_ctr++;
    const s32 m = CpSnd_stream_mono_mouth(channel);
    if (m >= 0) {
        c->mouth = s16(m);
    } else if ((c->mouth_ctr & 7) == 0) {
        // Without lip-sync data the mouth changes on every eighth call. A repeat of the current
        // shape moves on to the next one, so a second 2 becomes 0.
        s32 n = Random() % 3;
        if (n == c->mouth) n = (n + 1) % 3;
        c->mouth = s16(n);
    }
    bool on;
    const PlWork* u = face_unit();
    switch (r) {
        case 1:
        case 2: on = CpSnd_stream_mono_status(1) != 0 && Sys->result == 0; break;
        case 3: on = w->timer[0] > 0 && Sys->result == 0 && u->entry_done != 0; break;
        case 4: on = u->auto_pilot != 0 && Sys->result == 0; break;
        case 5:
        case 6: on = w->timer[0] > 0 && Sys->result == 0; break;
        default: return;   // nothing shown; the request stays
    }
    if (!on) {
        // Resetting the step along with the request lets the next request start with a fresh timer
        // and a closed mouth.
        w->step = 0;
        r = 0;
        return;
    }
    if (r != 4 && w->timer[0] > 0) w->timer[0]--;
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else w->trans_req = 2;
}

void cock_type0e_trans(ObjWork* w) {
    // Frames 1 to 27 have three sprites each: frame 2 has 147 as its base and 148 and 149 for
    // mouth shapes 1 and 2. Mouth 0 leaves the base alone.
    const s32 f = w->param[0];
    if (f == 0 || f >= 28) return;
    CockWork* c = cock_work(w);
    cock_draw_begin(w, 9, kSlideNone, false, w->type == 14 ? 6 : 7);
    DrawParamRec* p = &DrawParam;
    if (c->talking && (c->mouth == 1 || c->mouth == 2))
        Sprite_disp(p, s16(141 + 3 * f + c->mouth), s16(169 + 3 * f + c->mouth), 0);
    Sprite_disp(p, s16(141 + 3 * f), s16(169 + 3 * f), 0);
}
