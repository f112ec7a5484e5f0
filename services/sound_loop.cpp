// Looped sound effects: four loop slots per unit that follow their unit's
// distance, and four grunt loop slots that each follow the loudest grunt
// asking for them in the current update.
#include "engine/system_work.h"
#include "services/sound.h"
#include "world/obj_work.h"

namespace {

// A record's next is added to the record pointer, so in these one-element arrays a value other
// than 0 or kLoopNoRefresh would step outside the array.
const SeLoopRec cmn_se_loop00[1] = {{26, 28, 4, 52, 0}};
const SeLoopRec p07_se_loop00[1] = {{4, 5, 0, 52, 0}};
const SeLoopRec p08_se_loop00[1] = {{4, 5, 0, 52, 0}};
const SeLoopRec p09_se_loop00[1] = {{2, 3, 0, 25, 0}};
const SeLoopRec p10_se_loop00[1] = {{4, 5, 0, 52, 0}};
const SeLoopRec p10_se_loop01[1] = {{18, 20, 3, 52, 0}};
const SeLoopRec p11_se_loop00[1] = {{1, 5, 0, 96, 0}};
const SeLoopRec p11_se_loop01[1] = {{12, 14, 3, 96, 0}};
const SeLoopRec p12_se_loop00[1] = {{2, 3, 0, 52, 0}};
const SeLoopRec p20_se_loop00[1] = {{1, 4, 1, 145, 0}};
const SeLoopRec p30_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p36_se_loop00[1] = {{1, 4, 2, 26, 0}};
const SeLoopRec p37_se_loop00[1] = {{1, 3, 2, 26, 0}};
const SeLoopRec p31_se_loop00[1] = {{1, 3, 2, 26, 0}};
const SeLoopRec p33_se_loop00[1] = {{1, 3, 2, 26, 0}};
const SeLoopRec p34_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p35_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p34_se_loop01[1] = {{22, 23, 3, 26, 0}};
const SeLoopRec p21_se_loop00[1] = {{50, 51, 4, 52, 0}};
const SeLoopRec p29_se_loop00[1] = {{1, 2, 1, 96, 0}};
const SeLoopRec p27_se_loop00[1] = {{34, 35, 4, 52, 0}};
const SeLoopRec p32_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p38_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p39_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p3b_se_loop00[1] = {{1, 5, 2, 26, 0}};
const SeLoopRec p3c_se_loop00[1] = {{1, 4, 2, 26, 0}};

u32 frame_now() { return Ps2_system_work().frame_counter; }

// The loop-request and change calls by bank kind (kind 5 and others: none).
u32 loop_request(u16 kind, ObjWork* rec, int sound, u32 prev) {
    // Kinds 0 to 2 share one call because CpSnd_pl_vo_lp takes the bank from the unit's root_bank.
    // An unlisted kind hands prev back, so the caller's stored word stays as it was.
    switch (kind) {
        case 0:
        case 1:
        case 2: return CpSnd_pl_vo_lp(rec, sound);
        case 3: return CpSnd_demo_se_lp(rec, sound);
        case 4: return CpSnd_comn_se_lp(rec, sound);
        default: return prev;
    }
}

// Takes the word stored at the last request or change; the called functions compare it with the
// new word and leave the driver alone when nothing differs.
u32 loop_change(u16 kind, ObjWork* rec, int sound, u32 prev) {
    switch (kind) {
        case 0:
        case 1:
        case 2: return CpSnd_pl_vo_vol(rec, sound, prev);
        case 3: return CpSnd_demo_se_vol(rec, sound, prev);
        case 4: return CpSnd_comn_se_vol(rec, sound, prev);
        default: return prev;
    }
}

// Returns null for a missing record, a k outside 0 to 3 or a root_slot of 5 and up. Callers treat
// null as nothing to do.
SeLoopSlot* unit_slot(ObjWork* rec, int k) {
    if (!rec || k < 0 || k > 3) return nullptr;
    u8 s = rec->root_slot;
    return s < 5 ? &qs_w.pl_loop[s][k] : nullptr;
}

}  // namespace

const SeLoopRec* const pl_se_loop_dat[26] = {
    cmn_se_loop00, p07_se_loop00, p08_se_loop00, p09_se_loop00, p10_se_loop00, p10_se_loop01, p11_se_loop00,
    p11_se_loop01, p12_se_loop00, p20_se_loop00, p30_se_loop00, p36_se_loop00, p37_se_loop00, p31_se_loop00,
    p33_se_loop00, p34_se_loop00, p35_se_loop00, p34_se_loop01, p21_se_loop00, p29_se_loop00, p27_se_loop00,
    p32_se_loop00, p38_se_loop00, p39_se_loop00, p3b_se_loop00, p3c_se_loop00,
};

const SeLoopRec zako_se_loop_dat[2] = {{8, 9, 5, 26, 0}, {10, 11, 5, 26, 0}};

void CpSnd_pl_vo_loop_start(ObjWork* rec, int loop_no, int k) {
    SeLoopSlot* s = unit_slot(rec, k);
    if (!s || loop_no < 0 || loop_no >= 26) return;
    s->obj = rec;
    // The loop number is not compared: another loop_no asked for in a busy slot leaves the old
    // loop playing until the slot is stopped.
    if (s->rec) return;   // running: it now follows this record
    s->rec = pl_se_loop_dat[loop_no];
    s->start_frame = frame_now();
    s->word = loop_request(s->rec->bank_kind, rec, s->rec->start, s->word);
}

// The loop number is ignored, so this ends whatever loop occupies slot k.
void CpSnd_pl_vo_loop_stop(ObjWork* rec, int, int k) {
    SeLoopSlot* s = unit_slot(rec, k);
    if (!s || !s->rec) return;
    // The record is kept aside because the stop sound still needs its bank kind and number after
    // the slot has been cleared.
    const SeLoopRec* r = s->rec;
    s->rec = nullptr;
    s->obj = nullptr;
    s->word = 0;
    // 255 means the loop has no stop sound. The others go out through the loop call, which has no
    // check for volume 0, so distance alone does not suppress them.
    if (r->stop != 255) loop_request(r->bank_kind, rec, r->stop, 0);
}

// A null rec is what marks a slot free, so the other slot fields may keep old values. No stop
// sounds are requested here; a caller that wants them must do so first, as CpSnd_se_loop_stop
// does.
void se_loop_cont_w_clear(QsWork* w) {
    w->loop_state = 0;
    w->zako_state = 0;
    w->zako_count = 0;
    for (auto& unit : w->pl_loop)
        for (auto& s : unit) s.rec = nullptr;
    for (auto& s : w->zako_loop) s.rec = nullptr;
}

void CpSnd_se_loop_stop() {
    for (auto& unit : qs_w.pl_loop)
        for (auto& s : unit)
            if (s.rec && s.rec->stop != 255) loop_request(s.rec->bank_kind, s.obj, s.rec->stop, 0);
    for (int k = 0; k < 4; k++) {
        SeLoopSlot& s = qs_w.zako_loop[k];
        // Without a record the request word takes the bank volume with no distance applied, and
        // pan 8.
        if (s.rec && s.rec->stop != 255) CpSnd_zako_se_lp(nullptr, s.rec->stop, k);
    }
    se_loop_cont_w_clear(&qs_w);
}

// Only collects the request; zako_se_soft_loop decides later which one each slot follows. Requests
// beyond the 32nd are dropped. A number of -1 is stored as 255, which that step passes over.
void CpSnd_zako_se_push(ObjWork* rec, int slot, int rec_no) {
    if (qs_w.zako_count >= 32) return;
    qs_w.zako_req[qs_w.zako_count++] = ZakoSeReq{rec, u8(rec_no), u8(slot)};
}

// The loop step reads the list without emptying it, so it has to be reset between updates.
// Otherwise old requests would keep loops alive and the list would fill up.
void CpSnd_zako_se_reset() { qs_w.zako_count = 0; }

// CpSnd_se_pause drives the state: 0 refreshes by period, 1 holds the loops, 2 requests them again
// once after a pause.
void se_soft_loop() {
    u32 now = frame_now();
    s8 state = qs_w.loop_state;
    for (auto& unit : qs_w.pl_loop) {
        for (auto& s : unit) {
            if (!s.rec) continue;
            // The unsigned difference also holds when the counter wraps: from 0xFFFFFFF0 to 0x10
            // counts as 32 frames. With a period of 26, a loop begun at frame 100 is due at 126.
            bool due = state == 2 || (state == 0 && now - s.start_frame >= s.rec->period);
            if (!due || s.rec->next == kLoopNoRefresh) continue;
            s.start_frame = now;
            // next is relative to the current record, so 0 repeats the same one.
            s.rec += s.rec->next;
            // The pause stopped the sounds in the driver, so after it a volume change would not be
            // enough and the sound is requested anew.
            if (state == 2) s.word = loop_request(s.rec->bank_kind, s.obj, s.rec->start, s.word);
            else s.word = loop_change(s.rec->bank_kind, s.obj, s.rec->start, s.word);
        }
    }
    if (qs_w.loop_state == 2) qs_w.loop_state = 0;
}

void zako_se_soft_loop() {
    u32 now = frame_now();
    // The loops live only as long as requests keep coming: an empty list ends all four, with their
    // stop sounds.
    if (qs_w.zako_count == 0 || Sys2->clearing) {
        for (int k = 0; k < 4; k++) {
            SeLoopSlot& s = qs_w.zako_loop[k];
            if (!s.rec) continue;
            const SeLoopRec* r = s.rec;
            s.rec = nullptr;
            s.obj = nullptr;
            s.word = 0;
            if (r->stop != 255) CpSnd_zako_se_lp(nullptr, r->stop, k);
        }
        return;
    }
    bool resumed = false;
    for (int k = 0; k < 4; k++) {
        int best = -1, best_vol = 0;
        // Walking from the newest request and replacing only on a louder one lets the latest win a
        // tie: volumes 50, 80, 80 choose the third.
        for (int i = qs_w.zako_count - 1; i >= 0; i--) {
            const ZakoSeReq& q = qs_w.zako_req[i];
            if (q.slot != k || !q.obj || q.rec_no >= 2) continue;
            // With split screen or no listener camera each request scores 100, so the newest one
            // wins.
            int v = length2vol(q.obj->pos, 100);
            if (best < 0 || v > best_vol) {
                best = i;
                best_vol = v;
            }
        }
        if (best < 0) continue;
        const ZakoSeReq& q = qs_w.zako_req[best];
        SeLoopSlot& s = qs_w.zako_loop[k];
        if (!s.rec) {
            s.obj = q.obj;
            s.rec = &zako_se_loop_dat[q.rec_no];
            s.start_frame = now;
            s.word = CpSnd_zako_se_lp(q.obj, s.rec->start, k);
            continue;
        }
        s8 state = qs_w.zako_state;
        // A different loudest grunt makes the slot due at once, without waiting for the period, so
        // volume moves to the new source.
        bool due = state == 2 || (state == 0 && now - s.start_frame >= s.rec->period) || q.obj != s.obj;
        if (due) {
            s.obj = q.obj;
            s.start_frame = now;
            s.rec += s.rec->next;
            if (state == 2) s.word = CpSnd_zako_se_lp(q.obj, s.rec->start, k);
            else s.word = CpSnd_zako_se_vol(q.obj, s.rec->start, k, s.word);
        }
        resumed = true;
    }
    // Every busy slot is requested again after a pause, not only the first.
    if (resumed && qs_w.zako_state == 2) qs_w.zako_state = 0;
}
