// Motion playback: the four setters, track start and stepping, the time
// checks, the angle helpers, the channel speeds and the rest translations.
#include "unit/pl_motion.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "engine/model_env.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "services/load_map.h"
#include "services/unit_model.h"
#include "unit/pl_ik.h"
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/hit_set.h"
#include "heavy/brontar/ma_motion.h"

const u8 TrnDataTblNo[9][2] = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 6}, {8, 8}};
const u8 RotDataTblNo[9][2] = {{0, 0}, {1, 3}, {2, 4}, {3, 1}, {4, 2}, {5, 5}, {6, 6}, {7, 8}, {8, 7}};
const u8 RotSaveWorkNo[9] = {2, 3, 6, 7, 10, 11, 12, 15, 18};

namespace {

constexpr f32 kHoldDuration = 9999.0f;
constexpr u32 kTrnKey = 8, kAngKey = 4;
// Keys walked back to a list's first key at most (a list longer than this
// starts over at the key reached).
constexpr int kMaxWalkBack = 0x10000;

s32 trn_frame(u32 key) { return s32(ee_ld32(ee_ptr(key))); }
f32 trn_value(u32 key) {
    f32 v;
    std::memcpy(&v, ee_ptr(key + 4), 4);
    return v;
}
s32 ang_frame(u32 key) { return s32(s16(ee_ld16(ee_ptr(key)))); }
s32 ang_value(u32 key) { return s32(ee_ld16(ee_ptr(key + 2))); }

bool trn_upper(s32 track) { return track == 2 || track == 3 || track == 6 || track == 7; }
bool ang_upper(s32 track) { return track <= 5; }
PlMotChannel& trn_channel(PlWork* u, s32 track) { return trn_upper(track) ? u->mot_u : u->mot_l; }
PlMotChannel& ang_channel(PlWork* u, s32 track) { return ang_upper(track) ? u->mot_u : u->mot_l; }
int mirror_of(const PlMotChannel& ch) { return ch.mirror ? 1 : 0; }

// Offset word i of a table at `at`, as an address in the pack.
u32 pack_at(const PlMotChannel& ch, u32 at, u32 i) { return ch.pack + ee_ld32(ee_ptr(at + 4 * i)); }

// The key list of translation track `track`, axis 0-2 (X, Y, Z).
u32 trn_list(const PlMotChannel& ch, s32 track, int axis) {
    const u32 header = pack_at(ch, ch.record, TrnDataTblNo[track][mirror_of(ch)]);
    return pack_at(ch, header, u32(axis));
}
// The key list of angle track `track` for node angle i (0 Z, 1 Y, 2 X).
u32 ang_list(const PlMotChannel& ch, s32 track, int i) {
    const u32 header = pack_at(ch, ch.record, 9u + RotDataTblNo[track][mirror_of(ch)]);
    return pack_at(ch, header, u32(5 - i));
}

// The last real key of a list.
u32 last_key(u32 list, u32 key_bytes, bool angle) {
    u32 k = list;
    while ((angle ? ang_frame(k + key_bytes) : trn_frame(k + key_bytes)) != -1) k += key_bytes;
    return k;
}

// The first key of the list a key belongs to: lists start at frame 0 and
// rise, so it is the key of frame 0 at or before it.
u32 first_key(u32 key, u32 key_bytes, bool angle) {
    for (int i = 0; i < kMaxWalkBack; i++) {
        if ((angle ? ang_frame(key) : trn_frame(key)) <= 0) return key;
        key -= key_bytes;
    }
    return key;
}

// A start beyond the motion's end: clamped, or wrapped with a looping motion
// (by whole laps of length + 1, leaving it in (0, length + 1]).
f32 clamp_start(f32 start, f32 length, bool loop) {
    if (!(start > length)) return start;
    if (!loop) return length;
    const f32 lap = length + 1.0f;
    if (start > lap) {
        const f32 r = std::fmod(start, lap);
        start = r == 0.0f ? lap : r;
    }
    return start;
}

// The start of a track, clamped or wrapped; an unblended channel's motion
// time goes with it, so that it stays on the key time line (left at the
// start beyond the end, the time checks would take every time up to it).
f32 start_on_time_line(PlMotChannel& ch, f32 start, f32 length, s32 blend) {
    const f32 s = clamp_start(start, length, ch.loop != 0);
    if (s != start && blend == 0) ch.key_time = s;
    return s;
}

// The residual of a crossing, kept below one lap of a looping list so that a
// huge step cannot keep the key walk going (a NaN counts as none).
f32 bound_residual(f32 r, u32 a, u32 key_bytes, bool angle, bool loop) {
    if (r != r) return 0.0f;
    if (!loop || r < 256.0f) return r;
    const u32 first = first_key(a, key_bytes, angle);
    const u32 last = last_key(first, key_bytes, angle);
    const f32 lap = f32(angle ? ang_frame(last) : trn_frame(last)) + 1.0f;
    return std::fmod(r, lap);
}

f32 signed_trn(f32 v, bool negate) { return negate ? -v : v; }
s32 signed_ang(s32 v, bool negate) { return negate ? -v : v; }

// ---- entries ------------------------------------------------------------------

// The entry of (group, motion) for the unit and the pack it plays from; null
// (with a log line) for a number out of range or a pack not loaded.
const PlMotEntry* mot_entry(PlWork* u, s32 group, s32 motion, bool demo, u32* pack) {
    const s32 type = u->cfg.unit_type, kind = u->cfg.variant;
    if (!unit_is_mech(type) || kind >= kVariants) {
        kx_log("motion", "slot %d: motion set %d/%d ignored: type 0x%02x variant %d has no motion tables", u->cfg.slot,
               group, motion, type, kind);
        return nullptr;
    }
    const bool space = !demo && u->in_space;
    const PlMotList* list = nullptr;
    if (group == MOT_DAMAGE) {
        list = space ? &Spmot_damage : &Plmot_damage;
        *pack = u->dmg_mot_pack;
    } else if (group == MOT_DEMO && demo) {
        list = &Pldm_Mot_Tbl[type];
        *pack = u->mot_pack;
    } else if (group >= 0 && group < MOT_DAMAGE) {
        const PlMotGroupTbl* t = (space ? SpMotionTable : PlMotionTable)[type * kVariants + kind];
        const s32 g = group == MOT_COMMON && u->weapon_in_hand == 1 ? MOT_GUN : group;
        if (t) list = &t->group[g];
        *pack = u->mot_pack;
    }
    if (!list || motion < 0 || motion >= list->count) {
        kx_log("motion", "slot %d: motion set %d/%d ignored: no such entry", u->cfg.slot, group, motion);
        return nullptr;
    }
    if (!*pack) {
        kx_log("motion", "slot %d: motion set %d/%d ignored: no motion pack", u->cfg.slot, group, motion);
        return nullptr;
    }
    return &list->entry[motion];
}

// The halves a set starts must lie whole in the pack (their file and index
// within its tables, their lists ended); else the set is ignored.
bool halves_ok(const PlWork* u, u32 pack, const PlMotEntry& e, bool upper, bool lower) {
    char why[160];
    const u32 end = load_region_end(pack);
    if ((upper && !MotPackCheckMotion(pack, end, e.file_u, e.motion_u, why, sizeof why)) ||
        (lower && !MotPackCheckMotion(pack, end, e.file_l, e.motion_l, why, sizeof why))) {
        kx_log("motion", "slot %d: motion set ignored: %s", u->cfg.slot, why);
        return false;
    }
    return true;
}

// Leaving the damage group: the world limb targets of a half back into the
// body's frame, so that a blend starts from where the limbs are.
void rebase_upper(PlWork* u) {
    f32 p[4];
    for (int limb = 2; limb <= 3; limb++) {
        CalcLocalPoint(u->parts_mtx[1], pl_limb_target(u, limb), p);
        std::memcpy(u->trn_out[limb], p, 12);
    }
}
void rebase_lower(PlWork* u) {
    f32 p[4];
    for (int limb = 0; limb <= 1; limb++) {
        CalcLocalPoint(u->parts_mtx[0], pl_limb_target(u, limb), p);
        std::memcpy(u->trn_out[limb], p, 12);
    }
    std::memcpy(u->trn_out[8], u->rest_trn[0], 16);
}

void channel_start(PlMotChannel& ch, u32 pack, s32 group, s32 motion, s32 file, s32 index, u8 loop) {
    ch.pack = pack;
    ch.group = s16(group);
    ch.motion = s16(motion);
    ch.record = mot_pack_record(pack, file, index);
    ch.file = s16(file);
    ch.index = s16(index);
    ch.loop = s8(loop);
    ch.elapsed = ch.elapsed_prev = ch.key_time_prev = 0.0f;
}

void channel_time(PlMotChannel& ch, s32 blend, f32 start) {
    if (blend == 0) {
        ch.key_time = start;
        ch.blend = 0;
    } else {
        ch.key_time = 0.0f;
        ch.blend = s8(blend);
    }
}

void set_shield(PlWork* u, s32 group, const PlMotEntry& e) {
    if (group == MOT_DAMAGE) {
        const s32 type = u->cfg.unit_type;
        const s32 row = type * 2 + (u->weapon_in_hand == 1 ? 1 : 0);
        u->shield_pos = PlDefShieldTbl[row][(u->air_state ? 5 : 0) + u->cfg.variant];
    } else if (e.shield != -1) {
        u->shield_pos = e.shield;
    }
}

void set_floor_mode(PlWork* u, const PlMotEntry& e) {
    u->floor_mode = e.floor_mode;
    u->foot_reach = 0.2f * f32(e.floor_mode & 15) - 0.2f;
}

// The upper half's bytes besides the channel: hand models, shield, sound
// cue, aim set, mirror, hit shapes, weapon in hand, event camera.
void upper_bytes(PlWork* u, s32 group, const PlMotEntry& e) {
    if (e.hand_l != 0xfe) u->hand_model[0] = e.hand_l;
    if (e.hand_r != 0xfe) u->hand_model[1] = e.hand_r;
    set_shield(u, group, e);
    u->se_cue_u = e.se_u;
    u->aim_set_u = e.aim_u;
    if (e.mirror_u != -1) u->mot_u.mirror = e.mirror_u;
}
void upper_calls(PlWork* u, const PlMotEntry& e) {
    if (!(e.hit_list & 0x80)) PlHitSet(&u->obj, 1, e.hit_list & 0x7f);
    if (e.weapon_in_hand != 2) u->weapon_in_hand = e.weapon_in_hand;
    if (e.ex_cam) ExCamSet(u, e.ex_cam);
}
void lower_bytes(PlWork* u, const PlMotEntry& e) {
    set_floor_mode(u, e);
    u->se_cue_l = e.se_l;
    u->aim_set_l = e.aim_l;
    if (e.mirror_l != -1) u->mot_l.mirror = e.mirror_u;
}

void set_all(PlWork* u, s32 group, s32 motion, s32 blend, f32 start, bool demo) {
    u32 pack = 0;
    const PlMotEntry* p = mot_entry(u, group, motion, demo, &pack);
    if (!p || !halves_ok(u, pack, *p, true, true)) return;
    const PlMotEntry& e = *p;
    if (demo) {
        if ((u->mot_u.group == MOT_DAMAGE || u->mot_u.file == 7) && group != MOT_DAMAGE && e.file_u != 7) rebase_upper(u);
        if ((u->mot_l.group == MOT_DAMAGE || u->mot_l.file == 7) && group != MOT_DAMAGE && e.file_l != 7) rebase_lower(u);
    } else {
        if (u->mot_u.group == MOT_DAMAGE && group != MOT_DAMAGE) rebase_upper(u);
        if (u->mot_l.group == MOT_DAMAGE && group != MOT_DAMAGE) rebase_lower(u);
    }
    channel_start(u->mot_u, pack, group, motion, e.file_u, e.motion_u, e.loop_u);
    channel_start(u->mot_l, pack, group, motion, e.file_l, e.motion_l, e.loop_l);
    upper_bytes(u, group, e);
    lower_bytes(u, e);
    upper_calls(u, e);
    channel_time(u->mot_u, blend, start);
    channel_time(u->mot_l, blend, start);
    PlMotSetSubAll(u, blend, start);
    u->ang_norm = e.ang_norm;
}

// ---- one track ------------------------------------------------------------------

// The two kinds of key lists: translations interpolate floats, angles whole
// angle units with the short-way difference.
struct TrnTrack {
    using Key = PlTrnKey;
    using V = f32;
    static constexpr u32 kBytes = kTrnKey;
    static constexpr bool kAngle = false;
    static s32 frame(u32 k) { return trn_frame(k); }
    static V value(u32 k, bool neg) { return signed_trn(trn_value(k), neg); }
    static V diff(V a, V b) { return a - b; }
    static V rate(V d, f32 frames) { return d / frames; }
    static V at(V base, V slope, f32 t) { return base + slope * t; }
};
struct AngTrack {
    using Key = PlAngKey;
    using V = s32;
    static constexpr u32 kBytes = kAngKey;
    static constexpr bool kAngle = true;
    static s32 frame(u32 k) { return ang_frame(k); }
    static V value(u32 k, bool neg) { return signed_ang(ang_value(k), neg); }
    static V diff(V a, V b) { return ang_sub(a, b); }
    static V rate(V d, f32 frames) { return s32(f32(d) / frames); }
    static V at(V base, V slope, f32 t) { return base + s32(f32(slope) * t); }
};

// The segment from key a to key n of length l, r frames in; or the hold at
// a when n is the end mark.
template <class T>
void segment(typename T::Key& k, typename T::V& out, u32 a, u32 n, f32 l, f32 r, bool neg) {
    const typename T::V va = T::value(a, neg);
    if (T::frame(n) != -1) {
        k.base = va;
        k.slope = T::rate(T::diff(T::value(n, neg), va), l);
        k.elapsed = r;
        k.duration = l;
        k.key = n;
        k.key_frame = f32(T::frame(n));
        out = T::at(k.base, k.slope, r);
    } else {
        k.duration = kHoldDuration;
        k.elapsed = 0.0f;
        k.slope = 0;
        k.base = va;
        k.key = a;
        k.key_frame = f32(T::frame(a));
        out = va;
    }
}

// Starting one axis of a track at `start` (already clamped or wrapped),
// plainly or blending from the current output over `blend` frames.
template <class T>
void start_axis(PlMotChannel& ch, typename T::Key& k, typename T::V& out, u32 list, bool neg, s32 blend, f32 start) {
    u32 k0 = list;
    while (T::frame(k0 + T::kBytes) != -1 && f32(T::frame(k0 + T::kBytes)) <= start) k0 += T::kBytes;
    u32 k1 = k0 + T::kBytes;
    const f32 f0 = f32(T::frame(k0));
    const typename T::V y0 = T::value(k0, neg);
    if (blend == 0) {
        k.blending = 0;
        if (T::frame(k1) != -1) {
            segment<T>(k, out, k0, k1, f32(T::frame(k1)) - f0, start - f0, neg);
            return;
        }
        ch.status = ch.loop ? 1 : 2;
        ch.key_time = f0;
        if (ch.loop) {
            // From the last key to the first in one frame.
            k.duration = 1.0f;
            k.elapsed = start - f0;
            k.slope = T::diff(T::value(list, neg), y0);
            k.base = y0;
            k.key = list;
            k.key_frame = 0.0f;
        } else {
            k.duration = kHoldDuration;
            k.elapsed = 0.0f;
            k.slope = 0;
            k.base = y0;
            k.key = k0;
            k.key_frame = f0;
        }
        out = T::at(k.base, k.slope, k.elapsed);
        return;
    }
    k.blending = 1;
    if (T::frame(k1) == -1) k1 = list;
    const f32 f1 = f32(T::frame(k1));
    typename T::V target = y0;
    if (f1 != f0) target = T::at(y0, T::rate(T::diff(T::value(k1, neg), y0), f1 - f0), start - f0);
    k.duration = f32(blend);
    k.elapsed = 0.0f;
    k.key = k0;
    k.key_frame = start;
    k.base = out;
    k.slope = T::rate(T::diff(target, k.base), f32(blend));
}

// One step of one axis: within the segment, or across one or more keys with
// the time past the crossing carried into the next segment.
template <class T>
void move_axis(PlMotChannel& ch, typename T::Key& k, typename T::V& out, bool neg) {
    k.elapsed += ch.rate;
    if (k.elapsed < k.duration) {
        out = T::at(k.base, k.slope, k.elapsed);
        return;
    }
    u32 a = k.key, n = a + T::kBytes;
    f32 r = bound_residual(k.key_frame + (k.elapsed - k.duration) - f32(T::frame(a)), a, T::kBytes, T::kAngle,
                           ch.loop != 0);
    f32 l;
    for (;;) {
        if (T::frame(n) != -1) {
            l = f32(T::frame(n)) - f32(T::frame(a));
        } else if (ch.loop) {
            n = first_key(a, T::kBytes, T::kAngle);
            l = 1.0f;
            ch.status = 1;
        } else {
            r = 0.0f;
            l = 1.0f;
            ch.status = 2;
        }
        if (r < l) break;
        r -= l;
        a = n;
        n = a + T::kBytes;
    }
    ch.key_time = f32(T::frame(a)) + r;
    segment<T>(k, out, a, n, l, r, neg);
    k.blending = 0;
    ch.blend = 0;
}

}  // namespace

s32 ang_sub(s32 a, s32 b) {
    const s32 d = (a - b) & 0xffff;
    return d <= 0x8000 ? d : d - 0x10000;
}

void AngleAdjust(PlWork* unit, s32 node) {
    if (unit->ang_norm & (node < 12 ? 1 : 2)) return;
    s32* a = unit->node_ang[node];
    sceVu0FMATRIX m;
    gPushUnitMatrix();
    gRotateAZ(a[0]);
    gRotateAY(a[1]);
    gRotateAX(a[2]);
    gGetMatrix(m);
    gPopMatrix(1);
    GetAngleFromMat(m, a);
}

void NextTrnValueSet(PlWork* unit, s32 track, s32 blend, f32 start) {
    PlMotChannel& ch = trn_channel(unit, track);
    const bool neg = ch.mirror != 0;
    u32 list[3];
    for (int a = 0; a < 3; a++) list[a] = trn_list(ch, track, a);
    const f32 length = f32(trn_frame(last_key(list[0], kTrnKey, false)));
    start = start_on_time_line(ch, start, length, blend);
    if (track == 2 || track == 3) {
        unit->hand_end_frames = s32(length) + 1 + blend - s32(start);
        f32* end = unit->hand_end[track == 3 ? 0 : 1];
        for (int a = 0; a < 3; a++) end[a] = signed_trn(trn_value(last_key(list[a], kTrnKey, false)), neg && a == 0);
    }
    for (int a = 0; a < 3; a++)
        start_axis<TrnTrack>(ch, unit->trn_key[track][a], unit->trn_out[track][a], list[a], neg && a == 0, blend, start);
}

void NextAngValueSet(PlWork* unit, s32 track, s32 blend, f32 start) {
    PlMotChannel& ch = ang_channel(unit, track);
    const bool neg = ch.mirror != 0;
    const s32 node = RotSaveWorkNo[track];
    u32 list[3];
    for (int i = 0; i < 3; i++) list[i] = ang_list(ch, track, i);
    const f32 length = f32(ang_frame(last_key(list[2], kAngKey, true)));
    start = start_on_time_line(ch, start, length, blend);
    if (blend != 0) AngleAdjust(unit, node);
    for (int i = 0; i < 3; i++)
        start_axis<AngTrack>(ch, unit->ang_key[track][i], unit->node_ang[node][i], list[i], neg && i < 2, blend, start);
}

void TrnValueMove(PlWork* unit, s32 track) {
    PlMotChannel& ch = trn_channel(unit, track);
    for (int a = 0; a < 3; a++)
        move_axis<TrnTrack>(ch, unit->trn_key[track][a], unit->trn_out[track][a], ch.mirror != 0 && a == 0);
}

void AngValueMove(PlWork* unit, s32 track) {
    PlMotChannel& ch = ang_channel(unit, track);
    const s32 node = RotSaveWorkNo[track];
    for (int i = 0; i < 3; i++)
        move_axis<AngTrack>(ch, unit->ang_key[track][i], unit->node_ang[node][i], ch.mirror != 0 && i < 2);
}

// ---- the setters ------------------------------------------------------------------

void PlMotSetSubAll(PlWork* unit, s32 blend, f32 start) {
    unit->mot_u.status = unit->mot_l.status = 0;
    for (s32 t = 0; t < kPlTracks; t++) NextTrnValueSet(unit, t, blend, start);
    for (s32 t = 0; t < kPlTracks; t++) NextAngValueSet(unit, t, blend, start);
}

void PlMotSetSubUpper(PlWork* unit, s32 blend, f32 start) {
    unit->mot_u.status = 0;
    for (s32 t : {3, 2, 7, 6}) NextTrnValueSet(unit, t, blend, start);
    for (s32 t = 0; t <= 5; t++) NextAngValueSet(unit, t, blend, start);
}

void PlMotSetSubLower(PlWork* unit, s32 blend, f32 start) {
    unit->mot_l.status = 0;
    for (s32 t : {8, 1, 0, 5, 4}) NextTrnValueSet(unit, t, blend, start);
    for (s32 t = 6; t <= 8; t++) NextAngValueSet(unit, t, blend, start);
}

void PlMotSetAll(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    set_all(unit, group, motion, blend, start, false);
}

void DmMotSetAll(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    if (unit->obj.kind == OBJ_BRONTAR) {
        MaMotSet(unit, group, motion, blend, start);
        return;
    }
    set_all(unit, group, motion, blend, start, true);
}

void PlMotSetUpper(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    if (unit->upper_sync) return;
    u32 pack = 0;
    const PlMotEntry* p = mot_entry(unit, group, motion, false, &pack);
    if (!p || !halves_ok(unit, pack, *p, true, false)) return;
    const PlMotEntry& e = *p;
    if (unit->mot_u.group == MOT_DAMAGE && group != MOT_DAMAGE) rebase_upper(unit);
    channel_start(unit->mot_u, pack, group, motion, e.file_u, e.motion_u, e.loop_u);
    upper_bytes(unit, group, e);
    upper_calls(unit, e);
    channel_time(unit->mot_u, blend, start);
    PlMotSetSubUpper(unit, blend, start);
    unit->ang_norm = u8((unit->ang_norm & ~1u) | (e.ang_norm & 1u));
}

void PlMotSetLower(PlWork* unit, s32 group, s32 motion, s32 blend, f32 start) {
    u32 pack = 0;
    const PlMotEntry* p = mot_entry(unit, group, motion, false, &pack);
    if (!p || !halves_ok(unit, pack, *p, false, true)) return;
    const PlMotEntry& e = *p;
    if (unit->mot_l.group == MOT_DAMAGE && group != MOT_DAMAGE) rebase_lower(unit);
    channel_start(unit->mot_l, pack, group, motion, e.file_l, e.motion_l, e.loop_l);
    lower_bytes(unit, e);
    channel_time(unit->mot_l, blend, start);
    PlMotSetSubLower(unit, blend, start);
    unit->ang_norm = u8((unit->ang_norm & ~2u) | (e.ang_norm & 2u));
}

// ---- stepping and the time checks -----------------------------------------------------

s32 PlMotMoveUpper(PlWork* unit) {
    PlMotChannel& ch = unit->mot_u;
    if (ch.status == 2) return 2;
    ch.elapsed += ch.rate;
    if (ch.blend == 0) ch.key_time += ch.rate;
    for (s32 t : {3, 2, 7, 6}) TrnValueMove(unit, t);
    for (s32 t = 0; t <= 5; t++) AngValueMove(unit, t);
    return ch.status;
}

s32 PlMotMoveLower(PlWork* unit) {
    PlMotChannel& ch = unit->mot_l;
    if (ch.status == 2) return 2;
    ch.elapsed += ch.rate;
    if (ch.blend == 0) ch.key_time += ch.rate;
    for (s32 t : {8, 1, 0, 5, 4}) TrnValueMove(unit, t);
    for (s32 t = 6; t <= 8; t++) AngValueMove(unit, t);
    return ch.status;
}

s32 PlMotMoveAll(PlWork* unit) {
    const s32 u = PlMotMoveUpper(unit);
    return u | PlMotMoveLower(unit);
}

s32 PlTimeCkU(const PlWork* unit, f32 t) { return unit->mot_u.elapsed_prev < t && t <= unit->mot_u.elapsed; }
s32 PlTimeCkL(const PlWork* unit, f32 t) { return unit->mot_l.elapsed_prev < t && t <= unit->mot_l.elapsed; }
s32 PlTime2CkU(const PlWork* unit, f32 t) { return unit->mot_u.key_time_prev < t && t <= unit->mot_u.key_time; }
s32 PlTime2CkL(const PlWork* unit, f32 t) { return unit->mot_l.key_time_prev < t && t <= unit->mot_l.key_time; }

// ---- speeds and rest translations -------------------------------------------------------

void PlMotBaseSet(PlWork* unit) {
    const s32 type = unit->cfg.unit_type;
    unit->slow_factor = 1.0f;
    unit->env_rate = unit_is_mech(type) ? PlEnvSpeed[type][0] : 1.0f;
    unit->time_rate = unit->slow_factor * unit->env_rate;
    unit->mot_u.rate = unit->mot_l.rate = unit->time_rate;
}

void PlMotTransInit(PlWork* unit) {
    const u32 record = pl_mdl_work[unit->cfg.slot % kPlMdlSlots].model_record;
    const s32 g = pl_mdl_number(record);
    if (g < 0) {
        kx_log("motion", "slot %d: PlMotTransInit without a model", unit->cfg.slot);
        return;
    }
    const PlMdlRecord& r = PlMdlTbl()[g];
    const s32 parts = r.model.info_a.part_count < kPmfUnitParts ? r.model.info_a.part_count : kPmfUnitParts;
    auto take = [&](s32 node, s32 part) {
        if (node < kPlNodes && part < parts) {
            std::memcpy(unit->rest_trn[node], r.model.parts_a[part].local[3], 12);
            unit->rest_trn[node][3] = 0.0f;
        }
    };
    if (!unit_is_mech(unit->cfg.unit_type)) {
        for (s32 i = 0; i < parts; i++) take(i, i);
        return;
    }
    for (s32 i = 0; i < unit->part_count; i++) take(i, i);
    for (s32 i = 0; i < unit->opt_part_count; i++) take(kPlFixedBodyParts + i, kPlFixedBodyParts + i);
}
