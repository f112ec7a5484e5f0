#include "tools/lib/disc_motion.h"
#include "tools/lib/disc_spacetypes.h"
#include "tools/lib/disc_unittypes.h"
#include "tools/lib/disc_unittypes3.h"
#include "tools/lib/disc_unittypes6.h"
#include "tools/lib/disc_unittypes7.h"
#include "tools/lib/disc_unittypes10.h"
#include "tools/lib/disc_unittypes11.h"
#include "tools/lib/disc_unittypes12.h"
#include "tools/lib/disc_unittypes15.h"
#include "tools/lib/disc_unittypes13.h"
#include "tools/lib/disc_unittypes14.h"
#include "tools/lib/disc_unittypes18.h"
#include "tools/lib/disc_unittypes16.h"
#include "tools/lib/disc_unittypes17.h"
#include "tools/lib/disc_unittypes8.h"
#include "tools/lib/disc_unittypes9.h"
#include "tools/lib/disc_unittypes2.h"
#include "tools/lib/disc_unittypes4.h"
#include "tools/lib/disc_unittypes5.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "services/load_tables.h"
#include "unit/pl_ik.h"
#include "unit/pl_init.h"
#include "unit/pl_motion.h"
#include "world/camera.h"

namespace {

using Bytes = std::vector<u8>;

// ---- writing ------------------------------------------------------------------------------

void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
u32 grow(Bytes& b, std::size_t n) {
    const u32 at = u32(b.size());
    b.resize(b.size() + ((n + 3) & ~std::size_t(3)), 0);
    return at;
}

u32 write_trn_list(Bytes& b, const std::vector<MotTrnKey>& keys) {
    const u32 at = grow(b, 8 * (keys.size() + 1));
    for (std::size_t i = 0; i < keys.size(); i++) {
        put32(b, at + 8 * i, u32(keys[i].frame));
        std::memcpy(b.data() + at + 8 * i + 4, &keys[i].value, 4);
    }
    put32(b, at + 8 * keys.size(), 0xffffffffu);
    return at;
}

u32 write_ang_list(Bytes& b, const std::vector<MotAngKey>& keys) {
    const u32 at = grow(b, 4 * (keys.size() + 1));
    for (std::size_t i = 0; i < keys.size(); i++) {
        const u16 f = u16(keys[i].frame);
        std::memcpy(b.data() + at + 4 * i, &f, 2);
        std::memcpy(b.data() + at + 4 * i + 2, &keys[i].angle, 2);
    }
    const u16 end = 0xffff;
    std::memcpy(b.data() + at + 4 * keys.size(), &end, 2);
    return at;
}

u32 write_record(Bytes& b, const MotionDesc& m) {
    const u32 rec = grow(b, 18 * 4);
    for (int t = 0; t < 9; t++) {
        const u32 h = grow(b, 12);
        put32(b, rec + 4 * u32(t), h);
        for (int a = 0; a < 3; a++) {
            const u32 l = write_trn_list(b, m.trn[t][a]);
            put32(b, h + 4 * u32(a), l);
        }
    }
    for (int t = 0; t < 9; t++) {
        const u32 h = grow(b, 24);
        put32(b, rec + 4 * u32(9 + t), h);
        for (int a = 0; a < 3; a++) {
            const u32 l = write_ang_list(b, m.ang[t][a]);
            put32(b, h + 4 * u32(3 + a), l);
            put32(b, h + 4 * u32(a), l);   // entries 0-2 are not read
        }
    }
    return rec;
}

// ---- the motions ------------------------------------------------------------------------------

using Tk = std::vector<std::pair<s32, f32>>;
using Ak = std::vector<std::pair<s32, s32>>;

void trn(MotionDesc& m, int track, int axis, const Tk& keys) {
    m.trn[track][axis].clear();
    for (const auto& [f, v] : keys) m.trn[track][axis].push_back({f, v});
}
// Axis 0 X, 1 Y, 2 Z.
void ang(MotionDesc& m, int track, int axis, const Ak& keys) {
    m.ang[track][axis].clear();
    for (const auto& [f, v] : keys) m.ang[track][axis].push_back({s16(f), u16(v)});
}

// Every list two keys holding the rest values over `length` frames.
MotionDesc held(s32 length, const f32 (&rest)[9][3]) {
    MotionDesc m;
    for (int t = 0; t < 9; t++)
        for (int a = 0; a < 3; a++) {
            trn(m, t, a, {{0, rest[t][a]}, {length, rest[t][a]}});
            ang(m, t, a, {{0, 0}, {length, 0}});
        }
    return m;
}

// Limb points in the root frame (feet, tracks 0 and 1) and the chest frame
// (hands, tracks 2 and 3) of the disc's figure: legs and arms 13 long from
// their joints at (+-3, 0, 0) and (+-7.5, 9, 0); bends; the root 14 up, so
// that a straight leg puts the foot node the type's sole height above the
// ground.
constexpr f32 kRoot = 14.0f;
const f32 kSole = PlHeightData[0][1];
// The packs hold the motions lowered (mech_motion_packed): the stand's root
// this much of type 0x01's ground camera look-at height above the ground.
constexpr f32 kRootOfLookAt = 0.55f;
const f32 kBodyRest[9][3] = {
    {-3.0f, kSole - kRoot, 0.0f}, {3.0f, kSole - kRoot, 0.0f}, {-7.5f, -3.8f, 0.0f}, {7.5f, -3.8f, 0.0f},
    {0.0f, 0.0f, -1.0f},          {0.0f, 0.0f, -1.0f},         {0.0f, 0.0f, -1.0f},  {0.0f, 0.0f, -1.0f},
    {0.0f, kRoot, 0.0f},
};
// The damage and demo motions' limb points from each limb's joint, in the
// normalised size the types scale (the root by type 0x00's height factor).
const f32 kJointRest[9][3] = {
    {0.0f, -11.5f, 1.0f}, {0.0f, -11.5f, 1.0f}, {0.0f, -12.0f, 1.0f}, {0.0f, -12.0f, 1.0f}, {0.0f, 0.0f, -1.0f},
    {0.0f, 0.0f, -1.0f},  {0.0f, 0.0f, -1.0f},  {0.0f, 0.0f, -1.0f},  {0.0f, kRoot / PlHeight[0], 0.0f},
};

MotionDesc make_stand() {
    MotionDesc m = held(60, kBodyRest);
    trn(m, 8, 1, {{0, kRoot}, {30, kRoot - 0.2f}, {60, kRoot}});
    for (int t : {0, 1}) trn(m, t, 1, {{0, kSole - kRoot}, {30, kSole - kRoot + 0.2f}, {60, kSole - kRoot}});
    return m;
}

// The walk: 30 frames a lap, keys on whole frames. A planted foot slides
// back from z 4 to -4 over 15 frames, a swinging one forward lifted 2; the
// root bobs between 13.5 and 13.9. At the lap's ends the leading foot is 4
// out, farther than the leg reaches.
MotionDesc make_walk() {
    MotionDesc m = held(30, kBodyRest);
    const f32 mid = 4.0f - 8.0f * 8.0f / 15.0f;
    trn(m, 8, 1, {{0, 13.5f}, {8, 13.9f}, {15, 13.5f}, {23, 13.9f}, {30, 13.5f}});
    // Limb 1 planted first, limb 0 swinging first.
    trn(m, 1, 2, {{0, 4.0f}, {8, mid}, {15, -4.0f}, {23, 0.0f}, {30, 4.0f}});
    const f32 down = kSole - 13.5f, low = kSole - 13.9f, lifted = kSole + 2.0f - 13.9f;
    trn(m, 1, 1, {{0, down}, {8, low}, {15, down}, {23, lifted}, {30, down}});
    trn(m, 0, 2, {{0, -4.0f}, {8, -mid}, {15, 4.0f}, {23, mid}, {30, -4.0f}});
    trn(m, 0, 1, {{0, down}, {8, lifted}, {15, down}, {23, low}, {30, down}});
    // Arms swing against the legs of their side.
    trn(m, 3, 2, {{0, -2.0f}, {15, 2.0f}, {30, -2.0f}});
    trn(m, 2, 2, {{0, 2.0f}, {15, -2.0f}, {30, 2.0f}});
    // Chest and hips twist.
    ang(m, 0, 1, {{0, 0x200}, {15, 0xfe00}, {30, 0x200}});
    ang(m, 6, 1, {{0, 0xfe00}, {15, 0x200}, {30, 0xfe00}});
    return m;
}

// The opening's motions (file 8 of type 0x04's stand-by pack): 0 to 2 the
// walk at laps of 36, 32 and 40 frames (the three mechs out of step), 3 the
// firing stance: knees bent, the right arm held out forward and kicked back
// by the recoil every 32 frames, the left hand under it.
MotionDesc make_opening(s32 m) {
    if (m < 3) {
        static constexpr s32 kLap[3] = {36, 32, 40};
        MotionDesc w = make_walk();
        for (auto& track : w.trn)
            for (auto& list : track)
                for (MotTrnKey& k : list) k.frame = k.frame * kLap[m] / 30;
        for (auto& track : w.ang)
            for (auto& list : track)
                for (MotAngKey& k : list) k.frame = s16(k.frame * kLap[m] / 30);
        return w;
    }
    MotionDesc f = held(32, kBodyRest);
    trn(f, 8, 1, {{0, 13.4f}, {32, 13.4f}});
    for (int t : {0, 1}) trn(f, t, 1, {{0, kSole - 13.4f}, {32, kSole - 13.4f}});
    trn(f, 0, 2, {{0, 2.5f}, {32, 2.5f}});
    trn(f, 1, 2, {{0, -2.5f}, {32, -2.5f}});
    trn(f, 2, 0, {{0, -6.5f}, {32, -6.5f}});
    trn(f, 2, 1, {{0, 8.0f}, {3, 8.6f}, {12, 8.0f}, {32, 8.0f}});
    trn(f, 2, 2, {{0, 11.5f}, {3, 9.5f}, {12, 11.5f}, {32, 11.5f}});
    trn(f, 3, 0, {{0, 6.0f}, {32, 6.0f}});
    trn(f, 3, 1, {{0, 6.0f}, {32, 6.0f}});
    trn(f, 3, 2, {{0, 9.0f}, {3, 7.5f}, {12, 9.0f}, {32, 9.0f}});
    ang(f, 0, 0, {{0, 0}, {3, 0xfe80}, {12, 0}, {32, 0}});
    return f;
}
constexpr s32 kOpeningMotionFile = 8;

// The get-up rolls (60 to 63) outlast their six steps of 14 frames: a roll
// ends on one of those frames, so a shorter motion would stop before the last
// step and leave the unit rolling.
s32 damage_length(s32 m) { return m == 58 || m == 68 ? 160 : m >= 60 && m <= 63 ? 96 : 64; }

// A hit reaction: the root dips and leans back, the chest pitches, the left
// hand is flung out past its reach and back, the right hand sways; each
// motion somewhat different. Motion 0's chest turns from 0xf000 to 0x1000
// over its first 4 frames.
MotionDesc make_damage(s32 m) {
    const s32 l = damage_length(m), q = l / 4, h = l / 2;
    MotionDesc d = held(l, kJointRest);
    const f32 dip = 12.0f - 0.1f * f32(m % 5);
    const f32 r = kJointRest[8][1];
    trn(d, 8, 1, {{0, r}, {4, r - 0.4f}, {q, dip}, {h, r - 0.8f}, {l, r}});
    trn(d, 8, 2, {{0, 0.0f}, {4, -0.5f}, {q, -1.5f}, {h, -1.0f}, {l, 0.0f}});
    ang(d, 0, 0, {{0, 0}, {4, 0x400}, {q, 0x800 + 0x40 * (m % 7)}, {h, 0x400}, {l, 0}});
    if (m == 0) ang(d, 0, 1, {{0, 0xf000}, {4, 0x1000}, {q, 0x800}, {h, 0}, {l, 0}});
    else ang(d, 0, 1, {{0, 0}, {4, 0x100}, {q, 0x200}, {h, 0x100}, {l, 0}});
    trn(d, 3, 0, {{0, 0.0f}, {q, 6.0f}, {h, 10.0f}, {l, 0.0f}});
    trn(d, 3, 1, {{0, -12.0f}, {q, -8.0f}, {h, -6.0f}, {l, -12.0f}});
    trn(d, 3, 2, {{0, 1.0f}, {q, 6.0f}, {h, 8.0f}, {l, 1.0f}});
    trn(d, 2, 0, {{0, 0.0f}, {h, -1.0f}, {l, 0.0f}});
    trn(d, 0, 1, {{0, -11.5f}, {q, -10.5f}, {l, -11.5f}});
    trn(d, 0, 2, {{0, 1.0f}, {q, 2.0f}, {l, 1.0f}});
    trn(d, 1, 1, {{0, -11.5f}, {h, -11.0f}, {l, -11.5f}});
    ang(d, 5, 0, {{0, 0}, {4, 0x600}, {l, 0}});
    ang(d, 6, 1, {{0, 0}, {q, 0xfd00}, {l, 0}});
    ang(d, 7, 0, {{0, 0}, {q, 0x200}, {l, 0}});
    ang(d, 8, 0, {{0, 0}, {q, 0x200}, {l, 0}});
    return d;
}

// The stand-by scenes' file 7 motion: a kneel from the joints.
MotionDesc make_demo7() {
    MotionDesc d = held(60, kJointRest);
    trn(d, 8, 1, {{0, kJointRest[8][1]}, {30, 10.0f}, {60, 10.0f}});
    trn(d, 0, 1, {{0, -11.5f}, {30, -8.0f}, {60, -8.0f}});
    trn(d, 0, 2, {{0, 1.0f}, {30, 4.0f}, {60, 4.0f}});
    trn(d, 1, 1, {{0, -11.5f}, {30, -8.0f}, {60, -8.0f}});
    trn(d, 1, 2, {{0, 1.0f}, {30, 4.0f}, {60, 4.0f}});
    trn(d, 3, 0, {{0, 0.0f}, {30, 2.0f}, {60, 2.0f}});
    trn(d, 3, 2, {{0, 1.0f}, {30, 5.0f}, {60, 5.0f}});
    return d;
}

// Type 0x11 (motion list 16) is a low carrier: on the ground its root rests
// on the floor at the unit's position (node 0 translation 0), so the slope
// fit, which reads the floor at the root's height within 5.0 and takes the
// body's axes from the unit's position, finds the floor under its body.
// Every motion of its ground pack is the figure's packed motion with the root
// held at 0 and the leg points raised by the packed root height + kTuck: the
// legs fold under the body, clear of the floor, so the feet's floor check
// never sinks the root.
constexpr s32 kLowRootList = 16;
constexpr f32 kTuck = 4.0f;
MotionDesc low_root(MotionDesc m) {
    for (MotTrnKey& k : m.trn[8][1]) k.value = 0.0f;
    for (int t : {0, 1})
        for (MotTrnKey& k : m.trn[t][1]) k.value += mech_motion_root() + kTuck;
    return m;
}

// ---- the packs ---------------------------------------------------------------------------------

using Ref = std::pair<s32, s32>;   // file, motion
void add_refs(std::set<Ref>& refs, const PlMotList& list) {
    for (s32 e = 0; e < list.count; e++) {
        refs.insert({list.entry[e].file_u, list.entry[e].motion_u});
        refs.insert({list.entry[e].file_l, list.entry[e].motion_l});
    }
}
void add_groups(std::set<Ref>& refs, const PlMotGroupTbl* const* table, s32 list) {
    for (s32 t = 0; t < kMechTypes; t++) {
        if (load_tables_detail::mech_motion_list(t) != list) continue;
        for (s32 v = 0; v < kVariants; v++) {
            const PlMotGroupTbl* g = table[t * kVariants + v];
            for (int k = 0; g && k < 5; k++) add_refs(refs, g->group[k]);
        }
    }
}

// The pack holding `refs`, each made by `make`.
template <class Make>
Bytes build(const std::set<Ref>& refs, Make make) {
    static std::map<Ref, MotionDesc> own;   // per call the made motions live here
    own.clear();
    MotionPackDesc p;
    for (const Ref& r : refs) {
        if (r.first >= s32(p.files.size())) p.files.resize(std::size_t(r.first) + 1);
        auto& f = p.files[std::size_t(r.first)];
        if (r.second >= s32(f.size())) f.resize(std::size_t(r.second) + 1, nullptr);
        f[std::size_t(r.second)] = &own.emplace(r, make(r)).first->second;
    }
    return motion_pack_write(p);
}

}  // namespace

float mech_motion_scale() { return (kRootOfLookAt * CameraParamTbl[0x01][2] - kSole) / (kRoot - kSole); }
float mech_motion_root() { return kSole + mech_motion_scale() * (kRoot - kSole); }

MotionDesc mech_motion_packed(MotionDesc m, bool normalised) {
    const f32 f = mech_motion_scale();
    const f32 base = normalised ? kSole / PlHeight[0] : kSole;
    for (int t = 0; t < 9; t++)
        for (int a = 0; a < 3; a++)
            for (MotTrnKey& k : m.trn[t][a]) k.value = t == 8 && a == 1 ? base + f * (k.value - base) : f * k.value;
    return m;
}

Bytes motion_pack_write(const MotionPackDesc& pack) {
    Bytes b;
    const u32 files = grow(b, 4 * pack.files.size());
    std::vector<u32> tables(pack.files.size(), 0);
    for (std::size_t f = 0; f < pack.files.size(); f++)
        if (!pack.files[f].empty()) tables[f] = grow(b, 4 * pack.files[f].size());
    // A file without motions names the first file's table.
    u32 any_table = 0;
    for (u32 t : tables)
        if (t && !any_table) any_table = t;
    std::map<const MotionDesc*, u32> records;
    for (std::size_t f = 0; f < pack.files.size(); f++) {
        put32(b, files + 4 * f, tables[f] ? tables[f] : any_table);
        u32 first = 0;
        for (std::size_t i = 0; i < pack.files[f].size(); i++) {
            const MotionDesc* m = pack.files[f][i];
            if (!m) continue;
            auto it = records.find(m);
            if (it == records.end()) it = records.emplace(m, write_record(b, *m)).first;
            put32(b, tables[f] + 4 * i, it->second);
            if (!first) first = it->second;
        }
        for (std::size_t i = 0; i < pack.files[f].size(); i++)
            if (!pack.files[f][i]) put32(b, tables[f] + 4 * i, first);
    }
    return b;
}

const MotionDesc& disc_motion_stand() {
    static const MotionDesc m = make_stand();
    return m;
}
const MotionDesc& disc_motion_walk() {
    static const MotionDesc m = make_walk();
    return m;
}
const MotionDesc& disc_motion_damage(s32 m) {
    static std::map<s32, MotionDesc> cache;
    auto it = cache.find(m);
    if (it == cache.end()) it = cache.emplace(m, make_damage(m)).first;
    return it->second;
}
const MotionDesc& disc_motion_demo7() {
    static const MotionDesc m = make_demo7();
    return m;
}

const Bytes& mech_motion_pack(s32 list, MechPack kind) {
    static std::map<std::pair<s32, int>, Bytes> cache;
    const auto key = std::make_pair(list, int(kind));
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    std::set<Ref> refs;
    add_groups(refs, kind == MechPack::space ? SpMotionTable : PlMotionTable, list);
    if (kind == MechPack::standby)
        for (s32 t = 0; t < kMechTypes; t++)
            if (load_tables_detail::mech_motion_list(t) == list) add_refs(refs, Pldm_Mot_Tbl[t]);
    // File 0: 0 the stand, 1 the walk; file 7 the stand-by motion; file 8 of
    // the stand-by packs the opening's motions (type 0x04's); any other
    // motion the tables name holds the stand.
    // The lists of types 0x06, 0x0c to 0x10, 0x13 and 0x14 fight in space with
    // their ground families: their space packs hold the same motions.
    const bool ground_families = list == 6 || (list >= 11 && list <= 15) || list == 18 || list == 19;
    auto made = [list, kind, ground_families](const Ref& r) -> MotionDesc {
        if (kind == MechPack::space)
            if (const MotionDesc* own = spacetype_motion(list, r.first, r.second)) return *own;
        if (kind == MechPack::standby && r.first == kOpeningMotionFile) return make_opening(r.second);
        if (kind != MechPack::space || ground_families) {
            if (const MotionDesc* own = unittype_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype2_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype3_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype4_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype5_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype6_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype7_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype10_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype11_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype15_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype8_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype9_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype12_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype13_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype14_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype18_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype16_motion(list, r.first, r.second)) return *own;
            if (const MotionDesc* own = unittype17_motion(list, r.first, r.second)) return *own;
        }
        if (r.first == 0 && r.second == 1) return disc_motion_walk();
        if (r.first == 7) return disc_motion_demo7();
        return disc_motion_stand();
    };
    Bytes b = build(refs, [&made, list, kind](const Ref& r) {
        MotionDesc m = mech_motion_packed(made(r), kind == MechPack::standby && r.first == 7);
        return list == kLowRootList && kind == MechPack::ground ? low_root(std::move(m)) : m;
    });
    return cache.emplace(key, std::move(b)).first->second;
}

const Bytes& damage_motion_pack(bool space) {
    static std::map<bool, Bytes> cache;
    auto it = cache.find(space);
    if (it != cache.end()) return it->second;
    std::set<Ref> refs;
    add_refs(refs, space ? Spmot_damage : Plmot_damage);
    Bytes b = build(refs, [](const Ref& r) { return mech_motion_packed(disc_motion_damage(r.second), true); });
    return cache.emplace(space, std::move(b)).first->second;
}
