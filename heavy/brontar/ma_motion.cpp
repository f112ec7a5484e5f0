/*
 * Plays key-frame motions on a unit by interpolating its root position and joint angles from key
 * lists held in a pack. MaMotSet looks a motion up in the type's table, fills both channels and
 * lets setup() prime one MaInterp per component; MaMotMove then runs advance() on the same records
 * and returns the shared status: 0 running, 1 wrapped, 2 ended. MaMotBaseSet has to run first,
 * since key lists are found through the channel's own pack address. MaMakeMatNow carries the
 * resulting translation to the rest pose before building the matrices. MaMotPackCheck tests the
 * list properties that setup() and advance() rely on.
 */
#include "heavy/brontar/ma_motion.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "heavy/brontar/ma_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "unit/pl_motion.h"   // ang_sub
#include "unit/pl_work.h"
#include "world/camera.h"
#include "world/pose.h"

const f32 MaEnvSpeed[11][2] = {
    {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f},
    {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f}, {1.0f, 0.8f},
};

const MaMotGroupTbl* ma_motion_table(s32 type, bool space) {
    const s32 row = type - kBrontarFirst;
    // A type outside the rows and a row without a table both give null, so callers need one test
    // for both.
    if (row < 0 || row >= kMaMotTypes) return nullptr;
    return (space ? SpMaMotionTable : MaMotionTable)[row];
}

namespace {

constexpr f32 kHeld = 9999.0f;

// One key list: translation keys (s32 frame, f32 value) or angle keys (s16
// frame, u16 angle).
template <bool Angle>
struct Keys {
    static constexpr u32 kBytes = Angle ? 4 : 8;
    static s32 frame(u32 k) {
        const u8* p = ee_ptr(k);
        // The s16 cast extends the sign, so an end mark stored as 0xffff reads as -1, like the
        // 32-bit one.
        return Angle ? s32(s16(ee_ld16(p))) : s32(ee_ld32(p));
    }
    static bool end(u32 k) { return frame(k) == -1; }
    static u32 next(u32 k) { return k + kBytes; }
    static f32 fval(u32 k) {
        f32 v;
        std::memcpy(&v, ee_ptr(k + 4), 4);
        return v;
    }
    static s32 ival(u32 k) { return s32(ee_ld16(ee_ptr(k + 2))); }
    // The frame of the last key, not the number of keys; a list that holds only the end mark gives
    // 0.
    static s32 length(u32 list) {
        s32 l = 0;
        for (u32 k = list; !end(k); k = next(k)) l = frame(k);
        return l;
    }
};

// The status is shared by every component of the motion, so one list reaching its last key marks
// the motion for all of them.
void set_status(PlWork* u, s8 s) { u->mot_u.status = u->mot_l.status = s; }
void set_frame(PlWork* u, f32 f) { u->mot_u.key_time = u->mot_l.key_time = f; }

// The key list `c` (0 to 5) of track `track` of the current motion.
u32 key_list(PlWork* u, s32 track, s32 c) {
    const u32 pack = u->mot_l.pack;
    // The offsets at both levels count from the start of the pack, not from the table that holds
    // them. A set names six lists: 0 to 2 are the translation, 3 to 5 the angles.
    const u32 set = pack + ee_ld32(ee_ptr(u->mot_l.record + 4 * u32(track)));
    return pack + ee_ld32(ee_ptr(set + 4 * u32(c)));
}

// The start frame wrapped into the motion (looping) or held at its end.
f32 wrap(f32 frame, s32 len, bool loop) {
    if (frame <= f32(len)) return frame;
    if (!loop) return f32(len);
    // A loop lasts len + 1 frames, because one extra frame leads from the last key back to the
    // first. With len 20, frame 45 becomes 45 - 21 * 2 = 3, while 20.5 stays as it is and lies
    // inside that extra frame.
    const f32 l1 = f32(len + 1);
    return frame - l1 * std::trunc(frame / l1);
}

// The translation and angle arithmetic of one component.
struct TrnMath {
    using K = Keys<false>;
    static f32 value(u32 k) { return K::fval(k); }
    static f32 rate(f32 to, f32 from, f32 span) { return (to - from) / span; }
    static f32 at(f32 start, f32 rate, f32 t) { return start + rate * t; }
    static f32& start(MaInterp& r) { return r.start.f; }
    static f32& slope(MaInterp& r) { return r.rate.f; }
};
struct AngMath {
    using K = Keys<true>;
    static s32 value(u32 k) { return K::ival(k); }
    // The rate is cut to a whole number: a turn of 100 over 3 frames gives 33 a frame, so 99 after
    // 3. The error does not build up, because advance() starts again from the key's own value at
    // each key it reaches.
    static s32 rate(s32 to, s32 from, f32 span) { return s32(f32(ang_sub(to, from)) / span); }
    static s32 at(s32 start, s32 rate, f32 t) { return start + s32(f32(rate) * t); }
    static s32& start(MaInterp& r) { return r.start.i; }
    static s32& slope(MaInterp& r) { return r.rate.i; }
};

// Primes one component at `frame`. The length comes from `len_list`, the first list of the same
// sort, so the three components wrap at the same frame. Without a blend `pose` is written at once;
// with one it is only read, as the starting point.
template <class M, class V>
void setup(PlWork* u, MaInterp& r, u32 list, u32 len_list, s32 blend, f32 frame, V& pose) {
    using K = typename M::K;
    const bool loop = u->mot_l.loop != 0;
    frame = wrap(frame, K::length(len_list), loop);
    // Finds the last key at or before `frame`. The search stops in front of the end mark, so the
    // list must hold at least one key.
    u32 k = list;
    while (!K::end(K::next(k)) && f32(K::frame(K::next(k))) <= frame) k = K::next(k);
    const u32 n = K::next(k);
    const s32 kf = K::frame(k);
    if (blend == 0) {
        r.mode = 0;
        M::start(r) = M::value(k);
        if (K::end(n)) {
            set_status(u, loop ? 1 : 2);
            set_frame(u, f32(kf));
            if (loop) {
                // The extra frame that closes the loop: its span is 1, so the slope is the plain
                // difference to the first key. key_frame is 0 because lists start at frame 0.
                r.span = 1.0f;
                r.elapsed = frame - f32(kf);
                r.key_frame = 0.0f;
                M::slope(r) = M::rate(M::value(list), M::value(k), 1.0f);
                r.key = list;
            } else {
                // There is no next key, so a zero slope and a very long span hold the last value.
                // Status 2 also stops MaMotMove before it reaches the tracks.
                r.span = kHeld;
                r.elapsed = 0.0f;
                M::slope(r) = 0;
                r.key = k;
                r.key_frame = f32(kf);
            }
            pose = M::value(k);
        } else {
            // Between two keys: with value 0 at frame 10, value 5 at frame 20 and `frame` 14, the
            // span is 10, elapsed 4, the slope 0.5 and the pose 2.
            r.span = f32(K::frame(n) - kf);
            r.elapsed = frame - f32(kf);
            M::slope(r) = M::rate(M::value(n), M::value(k), r.span);
            r.key = n;
            r.key_frame = f32(K::frame(n));
            pose = M::at(M::value(k), M::slope(r), r.elapsed);
        }
        return;
    }
    // A blend: from the pose as it stands toward the motion's pose at `frame`.
    const u32 m = K::end(n) ? list : n;
    const s32 gap = K::frame(m) - kf;
    auto target = M::value(k);
    // A list with a single key makes `m` equal to `k` and the gap 0; the target then stays the
    // key's value and nothing is divided by zero.
    if (gap != 0) target = M::at(M::value(k), M::rate(M::value(m), M::value(k), f32(gap)), frame - f32(kf));
    r.mode = 1;
    M::start(r) = pose;
    r.span = f32(blend);
    r.elapsed = 0.0f;
    M::slope(r) = M::rate(target, pose, r.span);
    // These two say where the motion resumes once the blend is over: the key before `frame`, and
    // `frame` itself instead of that key's frame.
    r.key = k;
    r.key_frame = frame;
}

template <class M, class V>
void advance(PlWork* u, MaInterp& r, u32 list, V& pose) {
    using K = typename M::K;
    r.elapsed += u->mot_l.rate;
    if (r.elapsed < r.span) {
        pose = M::at(M::start(r), M::slope(r), r.elapsed);
        return;
    }
    const bool loop = u->mot_l.loop != 0;
    u32 a = r.key, b = 0;
    // The distance already travelled past key `a`. Between keys it is just the overshoot. After a
    // blend toward frame 12 with `a` at frame 10, an overshoot of 0.5 gives 12 + 0.5 - 10 = 2.5,
    // so the motion goes on at 12.5.
    f32 p = r.key_frame + (r.elapsed - r.span) - f32(K::frame(a));
    f32 gap = 1.0f;
    bool real = true;
    // Picks the key after `a` and the gap to it. Past the last key a loop returns to the first
    // over one frame, and a motion without a loop drops the residual and clears `real`.
    auto follow = [&] {
        b = K::next(a);
        if (!K::end(b)) {
            gap = f32(K::frame(b) - K::frame(a));
            if (gap <= 0.0f) gap = 1.0f;   // a checked pack has rising frames
        } else if (loop) {
            b = list;
            gap = 1.0f;
            set_status(u, 1);
        } else {
            set_status(u, 2);
            p = 0.0f;
            gap = 1.0f;
            real = false;
        }
    };
    follow();
    // One large step can cross several keys. Each pass takes off a gap of at least 1 frame, so the
    // loop ends.
    while (real && p >= gap) {
        p -= gap;
        a = b;
        follow();
    }
    set_frame(u, f32(K::frame(a)) + p);
    r.mode = 0;
    if (real) {
        r.span = gap;
        r.elapsed = p;
        M::slope(r) = M::rate(M::value(b), M::value(a), gap);
        M::start(r) = M::value(a);
        r.key = b;
        r.key_frame = f32(K::frame(b));
        pose = M::at(M::value(a), M::slope(r), p);
    } else {
        r.span = kHeld;
        r.elapsed = 0.0f;
        M::slope(r) = 0;
        M::start(r) = M::value(a);
        pose = M::value(a);
        r.key = a;
        r.key_frame = f32(K::frame(a));
    }
    u->mot_u.blend = u->mot_l.blend = 0;
}

s32 type_row(PlWork* u) { return s32(u->cfg.unit_type) - kBrontarFirst; }

// The node an angle track drives, or a negative mark.
s32 track_node(PlWork* u, s32 track) {
    const s32 row = type_row(u);
    // The skip mark is negative too, so the callers' test for a node below 0 covers both marks.
    if (row < 0 || row >= kMaMotTypes || track >= kMaAngTracks) return kMaTrackEnd;
    return MaRotSaveWorkNo[row][track];
}

}  // namespace

void MaNextTrnValueSet(PlWork* u, s32 track, s32 blend, f32 frame) {
    MaWork* w = ma_work(u);
    const u32 first = key_list(u, track, 0);
    for (s32 c = 0; c < 3; c++)
        setup<TrnMath>(u, w->mot_interp[0][c], key_list(u, track, c), first, blend, frame, u->trn_out[0][c]);
}

void MaNextAngValueSet(PlWork* u, s32 track, s32 blend, f32 frame) {
    const s32 node = track_node(u, track);
    if (node < 0) return;
    MaWork* w = ma_work(u);
    // Slot 0 of mot_interp belongs to the translation, so angle track n uses slot n + 1. The axes
    // are stored in reverse: list 3 drives node_ang index 2 and list 5 index 0.
    const u32 first = key_list(u, track, 3);
    for (s32 c = 0; c < 3; c++)
        setup<AngMath>(u, w->mot_interp[track + 1][c], key_list(u, track, 3 + c), first, blend, frame,
                       u->node_ang[node][2 - c]);
}

void MaTrnValueMove(PlWork* u, s32 track) {
    MaWork* w = ma_work(u);
    for (s32 c = 0; c < 3; c++) advance<TrnMath>(u, w->mot_interp[0][c], key_list(u, track, c), u->trn_out[0][c]);
}

void MaAngValueMove(PlWork* u, s32 track) {
    const s32 node = track_node(u, track);
    if (node < 0) return;
    MaWork* w = ma_work(u);
    for (s32 c = 0; c < 3; c++)
        advance<AngMath>(u, w->mot_interp[track + 1][c], key_list(u, track, 3 + c), u->node_ang[node][2 - c]);
}

void MaMotSetSub(PlWork* u, s32 blend, f32 start) {
    // Cleared before the tracks are primed, because setup() may raise the status at once when
    // `start` lies on the last key. The row is not checked below, so the unit type must have a
    // motion row and the channels must already name their record.
    set_status(u, 0);
    MaNextTrnValueSet(u, 0, blend, start);
    const s32 row = type_row(u);
    for (s32 i = MaRotDataStartNo[row]; i < kMaAngTracks && MaRotSaveWorkNo[row][i] != kMaTrackEnd; i++)
        MaNextAngValueSet(u, i, blend, start);
}

void MaMotSet(PlWork* u, s32 group, s32 motion, s32 blend, f32 start) {
    const MaMotGroupTbl* t = ma_motion_table(u->cfg.unit_type, u->in_space != 0);
    if (!u->mot_pack || !t) {
        set_status(u, 2);
        return;
    }
    if (group < 0 || group >= kMaMotGroups || motion < 0 || motion >= t->count[group]) {
        kx_log("brontar", "type 0x%02x has no motion %d of group %d; the motion is left as it is",
               u->cfg.unit_type, motion, group);
        return;
    }
    const MaMotEntry& e = t->group[group][motion];
    const u32 pack = u->mot_pack;
    // Two steps through the pack: the file table gives the file, and the file's table gives the
    // motion. The result is the list of track sets that key_list() reads as `record`.
    const u32 files = pack + ee_ld32(ee_ptr(pack + 4 * u32(e.file)));
    const u32 data = pack + ee_ld32(ee_ptr(files + 4 * u32(e.index)));
    // Both channels get the same motion. This has to come before MaMotSetSub, which reads record
    // and loop from mot_l.
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->group = s16(group);
        c->motion = s16(motion);
        c->record = data;
        c->file = e.file;
        c->index = e.index;
        c->loop = s8(e.loop);
        c->elapsed = c->elapsed_prev = c->key_time_prev = 0.0f;
        c->key_time = blend ? 0.0f : start;
        c->blend = s8(blend);
    }
    u->se_cue_u = 0xff;
    u->se_cue_l = e.se;
    ma_work(u)->step_foot = e.foot;
    if (e.hand != 2) u->weapon_in_hand = e.hand;
    if (e.cam) ExCamSet(u, e.cam);
    MaMotSetSub(u, blend, start);
}

// With step_side set, group 0 plays from the mirrored half: motion 1 becomes 7. Motions 0 to 5 are
// expected then; 6 would become 12, which a list of twelve entries refuses.
void HORLAK_MotSet(PlWork* u, s32 group, s32 motion, s32 blend, f32 start) {
    if (group == 0 && ma_work(u)->step_side) motion += 6;
    MaMotSet(u, group, motion, blend, start);
}

s32 MaMotMove(PlWork* u) {
    if (!u->mot_pack || !ma_motion_table(u->cfg.unit_type, u->in_space != 0)) return 2;
    if (u->mot_l.status == 2) return 2;
    // Read before the tracks move, because advance() clears the blend when it completes. key_time
    // stands still during a blend and is then set from the keys.
    const bool blending = u->mot_l.blend != 0;
    for (PlMotChannel* c : {&u->mot_u, &u->mot_l}) {
        c->elapsed += c->rate;
        if (!blending) c->key_time += c->rate;
    }
    MaTrnValueMove(u, 0);
    const s32 row = type_row(u);
    for (s32 i = MaRotDataStartNo[row]; i < kMaAngTracks && MaRotSaveWorkNo[row][i] != kMaTrackEnd; i++) MaAngValueMove(u, i);
    return u->mot_l.status;
}

void MaMotBaseSet(PlWork* u) {
    // key_list() goes through the channel's pack while MaMotSet goes through mot_pack, so the two
    // must agree before a motion starts.
    u->mot_u.pack = u->mot_l.pack = u->mot_pack;
    const s32 row = type_row(u);
    // The speed table has one row fewer than the motion tables, so type 0x2b gets 1.0.
    const f32 base = row >= 0 && row < 11 ? MaEnvSpeed[row][0] : 1.0f;
    u->slow_factor = 1.0f;
    u->env_rate = u->time_rate = base;
    u->mot_u.rate = u->mot_l.rate = base;
}

void MaTrnDataToWork(PlWork* u) {
    const s32 row = type_row(u);
    const s32 n = row >= 0 && row < kMaMotTypes ? MaTrnSaveWorkNo[row] : 0;
    // The old height has to be saved before the loop overwrites it.
    u->hip_prev = u->rest_trn[n][1];
    for (int i = 0; i < 4; i++) u->rest_trn[n][i] = u->trn_out[0][i];
}

void MaMakeMatNow(PlWork* u) {
    MaTrnDataToWork(u);
    MaMakeMat(u);
}

// ---- the pack check ---------------------------------------------------------------------------

namespace {

constexpr s32 kMaxFrame = 0x7fff;

struct Check {
    u32 pack, size;
    char* why;
    std::size_t why_size;
    char what[96];

    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char msg[160];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(msg, sizeof msg, fmt, ap);
        va_end(ap);
        std::snprintf(why, why_size, "%s: %s", what, msg);
        return false;
    }
    // The offset held at byte `at`, naming `bytes` bytes inside the pack.
    bool offset(u32 at, u32 bytes, u32* out) {
        // Comparing `at` with `size` first keeps the unsigned subtraction from wrapping. A sum
        // would not do: 0xfffffffe + 4 wraps to 2 and would look small enough.
        if (at > size || size - at < 4) return fail("the offset at 0x%x lies outside the pack", at);
        const u32 o = ee_ld32(ee_ptr(pack + at));
        if (o > size || size - o < bytes) return fail("offset 0x%x (%u bytes) leaves the pack of 0x%x bytes", o, bytes, size);
        *out = o;
        return true;
    }
    bool list(u32 o, bool angle) {
        const u32 kb = angle ? 4 : 8;
        // -1 means that no key has been read yet, which tells an empty list from one that ends
        // properly.
        s32 prev = -1;
        for (u32 at = o;; at += kb) {
            if (at > size || size - at < kb) return fail("the key list at 0x%x has no end mark in the pack", o);
            const u8* k = ee_ptr(pack + at);
            const s32 frame = angle ? s32(s16(ee_ld16(k))) : s32(ee_ld32(k));
            if (frame == -1) return prev >= 0 ? true : fail("the key list at 0x%x is empty", o);
            if (prev < 0 && frame != 0) return fail("the key list at 0x%x starts at frame %d, not 0", o, frame);
            // An s16 angle frame cannot exceed this limit, so the test only matters for the 32-bit
            // translation frames.
            if (frame > kMaxFrame) return fail("the key list at 0x%x reaches frame %d", o, frame);
            if (prev >= 0 && frame <= prev) return fail("the key list at 0x%x goes from frame %d to frame %d", o, prev, frame);
            if (!angle) {
                f32 v;
                std::memcpy(&v, k + 4, 4);
                if (!std::isfinite(v)) return fail("the key list at 0x%x holds a value that is not a number", o);
            }
            prev = frame;
        }
    }
    bool motion(s32 row, const MaMotEntry& e) {
        u32 files = 0, data = 0;
        if (!offset(4 * u32(e.file), 4, &files) || !offset(files + 4 * u32(e.index), 4, &data)) return false;
        const s32 tracks = ma_track_count(MaRotSaveWorkNo[row]);
        // A row without angle tracks still gets one pass, since track 0 also carries the root
        // translation.
        for (s32 i = 0; i < (tracks ? tracks : 1); i++) {
            const bool trn = i == 0, ang = tracks && MaRotSaveWorkNo[row][i] >= 0;
            if (!trn && !ang) continue;
            u32 set = 0;
            if (!offset(data + 4 * u32(i), 24, &set)) return false;
            // Track 0 is read from list 0, the others from list 3; a skipped track 0 stops after
            // the translation lists.
            for (u32 c = trn ? 0 : 3; c < (ang ? 6u : 3u); c++) {
                u32 l = 0;
                if (!offset(set + 4 * c, c < 3 ? 8 : 4, &l) || !list(l, c >= 3)) return false;
            }
        }
        return true;
    }
};

}  // namespace

bool MaMotPackCheck(u32 pack, u32 end, s32 type, char* why, std::size_t why_size) {
    // An end at or below the start gives size 0, so the first offset looked up fails instead of
    // the size wrapping.
    Check ck{pack, end > pack ? end - pack : 0, why, why_size, {}};
    const s32 row = type - kBrontarFirst;
    for (int space = 0; space < 2; space++) {
        const MaMotGroupTbl* t = ma_motion_table(type, space != 0);
        // A type without a table has nothing to test and passes.
        for (int g = 0; t && g < kMaMotGroups; g++)
            for (s32 m = 0; m < t->count[g]; m++) {
                const MaMotEntry& e = t->group[g][m];
                std::snprintf(ck.what, sizeof ck.what, "%s group %d motion %d (file %d index %d)",
                              space ? "space" : "ground", g, m, e.file, e.index);
                if (!ck.motion(row, e)) return false;
            }
    }
    return true;
}
