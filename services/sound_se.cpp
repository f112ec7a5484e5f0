// Sound-effect requests: request words with distance volume and screen pan,
// the request paths, the sound layer's start-up, pause and special effects.
#include <cmath>

#include "engine/trace.h"
#include <cstring>
#include "engine/prim3d.h"
#include "engine/system_work.h"

#include "services/keyconf.h"
#include "services/archive.h"
#include "services/bgload.h"
#include "services/sound.h"
#include "world/obj_work.h"
#include "services/sound_driver.h"
#include "world/camera_work.h"
#include "world/view_work.h"

QsWork qs_w;

const f32 opt_se_vol_tbl[5] = {0.9f, 0.6f, 0.7f, 0.8f, 0.9f};
// Pan per warning kind on the 0 to 15 scale of pos2pan: kinds 0 and 1 are centred, 2 sits at the
// left edge and 3 at the right.
const s32 keikoku_pan[4] = {8, 8, 0, 15};


namespace {

constexpr int kBankCommon = 1;
constexpr int kBankZako = 2;
constexpr int kBankDemo = 3;
constexpr int kBankOpen = 6;

// Distance and pan are measured from one camera, so they are not applied when the screen is shared
// between two views or no listener is set.
bool split_or_no_listener() {
    return Sys->split_screen || Sys->dual_play || Sys->listener_camera == -1;
}

// An option byte above 4 falls back to the last entry: 7 gives 0.9.
f32 se_factor() {
    u8 i = CS_Option_Work.se_volume;
    return opt_se_vol_tbl[i < 5 ? i : 4];
}

// Both flags must be set. Sounds sent through SeReqCoreConst2 pass regardless.
bool clear_gate() { return Sys->se_pause && Sys2->clearing; }

// The request word of every family member.
u32 se_word(ObjWork* rec, int bank, int sound, int slot_arg) {
    u32 v = u32(qvsndGetQsbVol(bank, sound));
    // Pan 8 is the centre, used when there is no record to place on the screen.
    u32 k = 8, s = 0;
    if (rec) {
        u32 p = u32(qvsndGetQsbPan(bank, sound));
        const f32* pos = rec->pos;
        v = u32(length2vol(pos, int(v)));
        // Bit 0x80 in the bank's pan marks it as fixed: it goes into the word unchanged instead of
        // following the screen position.
        k = (p & 0x80) ? p : u32(pos2pan(pos));
        // A slot argument of -1 stands for the unit's own root_slot; grunt loops pass their loop
        // slot instead.
        s = slot_arg >= 0 ? u32(slot_arg) : rec->root_slot;
    } else if (slot_arg >= 0) {
        s = 0;   // without a record the slot argument is not used
    }
    // Slot sits in bits 16 up, volume in bits 8 to 15, pan in the low byte. Bank volume 127 at the
    // camera with factor 0.9 gives 114, so slot 2 with pan 8 makes 0x00027208.
    v = u32(f32(v) * se_factor()) & 0xFF;
    return s << 16 | v << 8 | (k & 0xFF);
}

// A unit's bank; -1 when the record's type has no pack loaded (no request then).
int unit_bank(ObjWork* rec) {
    s8 b = rec->root_bank;
    return b >= 0 && b < kQsbBanks ? b : -1;
}

// Returns the word sent, which a loop keeps for later comparison, or 0 when the unit has no bank
// and nothing was requested.
u32 pl_vo_sub(ObjWork* rec, int sound, int loop) {
    int bank = unit_bank(rec);
    if (bank < 0) return 0;
    u32 w = se_word(rec, bank, sound, -1);
    if (loop) SeReqCoreNVol(sound, bank, w);
    else SeReqCore(sound, bank, w);
    return w;
}

u32 pl_vo_vol_sub(ObjWork* rec, int sound, u32 prev) {
    int bank = unit_bank(rec);
    if (bank < 0) return prev;
    u32 w = se_word(rec, bank, sound, -1);
    // The driver is called only when the word has changed, so refreshing a loop whose source and
    // camera stand still costs no call.
    if (w != prev) SeVolCore(sound, bank, w);
    return w;
}

// The counterpart of pl_vo_vol_sub for the fixed banks, where no bank lookup can fail.
u32 vol_family(ObjWork* rec, int bank, int sound, int slot, u32 prev) {
    u32 w = se_word(rec, bank, sound, slot);
    if (w != prev) SeVolCore(sound, bank, w);
    return w;
}

}  // namespace

// ---- paths -------------------------------------------------------------------------

void SeReqCore(int sound, int bank, u32 word) {
    KX_TRACE("se bank %d sound %d word %08x", bank, sound, word);
    // A one-shot whose volume came out as 0 would never be heard, so it is not sent to the driver.
    if (clear_gate() || ((word >> 8) & 0xFF) == 0) return;
    qvsndRequestG(bank, sound, word);
}

// Unlike SeReqCore this lets volume 0 through: a loop begun out of earshot must be running for
// later volume changes to bring it up as its source approaches.
void SeReqCoreNVol(int sound, int bank, u32 word) {
    KX_TRACE("se loop bank %d sound %d word %08x", bank, sound, word);
    if (clear_gate()) return;
    qvsndRequestG(bank, sound, word);
}

// Has neither the pause gate nor the volume check, so the sound is requested even while the others
// are held back.
void SeReqCoreConst2(int sound, int bank, u32 word) {
    KX_TRACE("se const bank %d sound %d word %08x", bank, sound, word);
    qvsndRequestG(bank, sound, word);
}

void SeVolCore(int sound, int bank, u32 word) {
    if (clear_gate()) return;
    // The slot from the word goes along with bank and sound, so the change is addressed to that
    // slot's sound.
    qvsndVolChg(bank, sound, int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

// ---- distance and screen position ---------------------------------------------------

int length2vol(const f32* pos, int v) {
    // Stays at 127, meaning no loss by distance, when there is no single usable listener camera.
    f32 f = 127.0f;
    if (!split_or_no_listener()) {
        const s32 cam = Sys->listener_camera;
        if (cam >= 0 && cam < kCameraWorkCount) {
            const f32* eye = CameraWork[cam].eye;
            f32 dx = pos[0] - eye[0], dy = pos[1] - eye[1], dz = pos[2] - eye[2];
            f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Each full 4 units of distance take one step off, so 508 units and beyond are silent.
            // Written as a negated comparison, the limit below also catches a distance that is not
            // a number and makes it silent.
            f32 n = std::trunc(d / 4.0f);
            if (!(n < 127.0f)) n = 127.0f;
            f = 127.0f - n;
        }
    }
    // At distance 200 n is 50 and f is 77, so a base volume of 100 becomes 60.
    s32 r = s32(f / 127.0f * f32(v));
    return r > 127 ? 127 : r;
}

// Maps the screen x of the position in view 0 to pan 0 to 15, or the centre when it cannot be
// projected or no single listener applies.
int pos2pan(const f32* pos) {
    if (split_or_no_listener()) return 8;
    const f32* m = &view_block.view[0].world_screen[0][0];
    f32 p[4] = {pos[0], pos[1], pos[2], 1.0f};
    s32 out[4];
    if (P_RotTransPers(out, m, p) != 0) return 8;
    s32 x = out[0];
    if (x <= 0) return 0;
    if (x >= 640) return 15;
    // The 640-wide screen splits into 16 steps of 40: x 320 gives 8 and x 639 gives 15.
    return x / 40;
}

// ---- the families -------------------------------------------------------------------

void CpSnd_comn_se(ObjWork* rec, int sound) { SeReqCore(sound, kBankCommon, se_word(rec, kBankCommon, sound, -1)); }
// The returned word is what CpSnd_comn_se_vol expects as prev on the next change.
u32 CpSnd_comn_se_lp(ObjWork* rec, int sound) {
    u32 w = se_word(rec, kBankCommon, sound, -1);
    SeReqCoreNVol(sound, kBankCommon, w);
    return w;
}
u32 CpSnd_comn_se_vol(ObjWork* rec, int sound, u32 prev) { return vol_family(rec, kBankCommon, sound, -1, prev); }
void CpSnd_comn_se_const(ObjWork* rec, int sound) {
    SeReqCoreConst2(sound, kBankCommon, se_word(rec, kBankCommon, sound, -1));
}

// For a sound at a place with no unit behind it: the same volume and pan rules as se_word, with
// the slot bits left 0. Sound 255 means none.
void CpSnd_comn_se_pos(const f32* pos, int sound) {
    if (sound == 255) return;
    u32 v = u32(qvsndGetQsbVol(kBankCommon, sound));
    u32 p = u32(qvsndGetQsbPan(kBankCommon, sound));
    v = u32(length2vol(pos, int(v)));
    u32 k = (p & 0x80) ? p : u32(pos2pan(pos));
    v = u32(f32(v) * se_factor()) & 0xFF;
    SeReqCore(sound, kBankCommon, v << 8 | (k & 0xFF));
}

void CpSnd_zako_se(ObjWork* rec, int sound) { SeReqCore(sound, kBankZako, se_word(rec, kBankZako, sound, -1)); }
// The slot here is the grunt loop slot, which keeps the four loops apart in the word even when
// their units share a root_slot.
u32 CpSnd_zako_se_lp(ObjWork* rec, int sound, int slot) {
    u32 w = se_word(rec, kBankZako, sound, slot);
    SeReqCoreNVol(sound, kBankZako, w);
    return w;
}
u32 CpSnd_zako_se_vol(ObjWork* rec, int sound, int slot, u32 prev) {
    return vol_family(rec, kBankZako, sound, slot, prev);
}

void CpSnd_demo_se(ObjWork* rec, int sound) { SeReqCore(sound, kBankDemo, se_word(rec, kBankDemo, sound, -1)); }
u32 CpSnd_demo_se_lp(ObjWork* rec, int sound) {
    u32 w = se_word(rec, kBankDemo, sound, -1);
    SeReqCoreNVol(sound, kBankDemo, w);
    return w;
}
u32 CpSnd_demo_se_vol(ObjWork* rec, int sound, u32 prev) { return vol_family(rec, kBankDemo, sound, -1, prev); }

void CpSnd_open_se(ObjWork* rec, int sound) { SeReqCore(sound, kBankOpen, se_word(rec, kBankOpen, sound, -1)); }

// The four voice calls behave alike, because the record's root_bank and not the call selects the
// bank.
u32 CpSnd_pl_vo(ObjWork* rec, int sound) { return pl_vo_sub(rec, sound, 0); }
u32 CpSnd_ma_vo(ObjWork* rec, int sound) { return pl_vo_sub(rec, sound, 0); }
u32 CpSnd_bs_vo(ObjWork* rec, int sound) { return pl_vo_sub(rec, sound, 0); }
u32 CpSnd_sh_vo(ObjWork* rec, int sound) { return pl_vo_sub(rec, sound, 0); }
u32 CpSnd_pl_vo_lp(ObjWork* rec, int sound) { return pl_vo_sub(rec, sound, 1); }
u32 CpSnd_pl_vo_vol(ObjWork* rec, int sound, u32 prev) { return pl_vo_vol_sub(rec, sound, prev); }

// ---- start-up, stop, pause ----------------------------------------------------------

void CpSnd_Init(int mode) {
    // The clearing has to come first: CpSnd_all_off below walks the loop slots, and with null
    // records it finds no stop sounds to request.
    std::memset(&qs_w, 0, sizeof qs_w);
    str_cont_w_clear(&qs_w);
    CpSnd_OutPutMode(mode);
    stmreq_no = -1;
    CpSnd_all_off();
    // -1 means no pack, since 0 is itself a valid number.
    for (auto& s : qs_w.pack_slot) s = -1;
    for (auto& b : Pl_PackNo_Tbl) b = -1;
    for (auto& b : Ma_PackNo_Tbl) b = -1;
    for (auto& b : Bs_PackNo_Tbl) b = -1;
    se_loop_cont_w_clear(&qs_w);
    cpFileLoad(415, kSndCommonPackStage);
    // Both files go through the same staging area, so the first pack must be handed to the driver
    // before the second file is loaded over it.
    qvsndPackLoad(kSndCommonPackStage, kBankCommon);
    cpFileLoad(419, kSndCommonPackStage);
    qvsndPackLoad(kSndCommonPackStage, kBankZako);
}

void CpSnd_OutPutMode(int mode) {
    // The two libraries take opposite flags, hence the flip: mode 1 sends 0 here and 1 to the ADX
    // mono setting. It relies on mode being 0 or 1.
    qvsndOutputMode(mode ^ 1);
    ADXT_SetOutputMono(mode);
}

void CpSnd_all_off() {
    CpSnd_se_off();
    CpSnd_stream_stop_all();
}

void CpSnd_se_off() {
    // Stopping the driver alone would leave the slots occupied, and the loop steps would go on
    // refreshing them.
    CpSnd_se_loop_stop();
    qvsndAllStop();
}

void CpSnd_se_pause(int on) {
    // 1 holds the loops and 2 asks for a single restart. Each loop step has its own copy, because
    // each returns its own to 0.
    s8 state = on ? 1 : 2;
    qs_w.loop_state = state;
    qs_w.zako_state = state;
    Sys->se_pause = on ? 1 : 0;
    // This silences the driver, but the loop slots keep their records, which is what lets state 2
    // start them again.
    qvsndAllStop();
}

void CpSnd_keikoku(int kind) {
    if (kind < 0 || kind > 3 || qs_w.keikoku[kind]) return;
    // CpSnd_stream_intr counts this down by one per pump step, so the same warning cannot sound
    // again for 60 steps, while the other kinds stay available.
    qs_w.keikoku[kind] = 60;
    u32 v = u32(f32(qvsndGetQsbVol(kBankCommon, 7)) * se_factor()) & 0xFF;
    SeReqCore(7, kBankCommon, v << 8 | u32(keikoku_pan[kind]));
}

void CpSnd_tamagire(ObjWork* rec) {
    if (!rec) return;
    // In game kind 4 only the unit in the local slot is heard; in the others, only units whose
    // root_cpu is 0.
    if (Sys2->game_kind == 4) {
        if (rec->root_slot != Sys2->local_slot) return;
    } else if (rec->root_cpu != 0) {
        return;
    }
    // The null record plays it centred and without distance loss, wherever the unit is.
    CpSnd_comn_se(nullptr, 21);
}

void CpSnd_loser_se() {
    // Uses the ungated path, so the sound is requested even while the pause gate holds back
    // others. Distance and pan still apply.
    ObjWork* rec = Sys->finish_unit;
    if (Sys2->finish_cam && rec) CpSnd_comn_se_const(rec, Sys->finish_sound);
}
