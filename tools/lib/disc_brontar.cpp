#include "tools/lib/disc_brontar.h"

#include <cstring>
#include <initializer_list>

#include "heavy/brontar/ma_motion_tbl.h"
#include "services/load_tables.h"
#include "tools/lib/disc_shells.h"
#include "tools/lib/hit_write.h"

namespace {

using Bytes = std::vector<u8>;

void put32(Bytes& b, std::size_t at, u32 v) { std::memcpy(b.data() + at, &v, 4); }
void put16(Bytes& b, std::size_t at, u16 v) { std::memcpy(b.data() + at, &v, 2); }
void putf(Bytes& b, std::size_t at, f32 v) { std::memcpy(b.data() + at, &v, 4); }

s32 kind_of_file(s32 file_no) {
    for (int k = 0; k < kBrontarTypes; k++)
        if (kBrontarMotionFile[k] && kBrontarMotionFile[k] == file_no) return k;
    return -1;
}

std::size_t grow(Bytes& b, std::size_t n) {
    const std::size_t at = b.size();
    b.resize(at + n, 0);
    return at;
}

}  // namespace

f32 brontar_trn_key(s32 file, s32 index, s32 c, s32 j) {
    static constexpr f32 kShape[4] = {0.0f, 1.5f, 3.0f, 0.5f};
    return kShape[j] + 0.25f * f32(c) + 0.125f * f32(index % 8) + 0.5f * f32(file);
}

u16 brontar_ang_key(s32 file, s32 index, s32 t, s32 c, s32 j) {
    static constexpr u16 kShape[6] = {0xf000, 0x1000, 0x1400, 0x1800, 0x1c00, 0x0800};
    return u16(kShape[j] + 0x100 * t + 0x40 * c + 0x20 * (index % 8) + 0x10 * file);
}

u16 horlak_ang_key(s32 file, s32 index, s32 t, s32 c, s32 j) {
    // Tracks 2 to 4 drive leg A (hip joint, knee, foot), 5 to 7 leg B; list
    // c = 0 is the pitch. The legs stand crouched (hip kHorlakCrouch forward,
    // knee twice that back, the foot level again); a walk step (index 1 or 7)
    // swings the hips apart and back, every other motion sways them a little.
    static constexpr s32 kSwing[6] = {0, 1, 1, 1, 1, 0};
    const s32 leg = t >= 2 && t <= 4 ? 0 : t >= 5 && t <= 7 ? 1 : -1;
    if (leg < 0 || c != 0) return u16(0x40 * kSwing[j] * (c + 1) + 0x20 * file);   // body and the other axes
    const s32 joint = (t - 2) % 3;   // 0 hip, 1 knee, 2 foot
    const s32 mirror = index % 12 >= 6 ? 1 : 0;
    const s32 side = (leg ^ mirror) ? -1 : 1;
    const s32 amp = file == 0 && index % 6 == 1 ? 0x900 : 0x180;
    static constexpr s32 kBend[3] = {1, -2, 1};
    const s32 swing = joint == 0 ? side * amp * kSwing[j] : 0;
    return u16(kBend[joint] * kHorlakCrouch + swing);
}

bool is_brontar_motion_file(s32 file_no) { return kind_of_file(file_no) >= 0; }

namespace {

// Every motion of kind `kind` (a row of the key-frame tables), its key frames
// multiplied by `scale`.
Bytes motion_pack_of_kind(s32 kind, s32 scale) {
    Bytes b;
    const s8* row = MaRotSaveWorkNo[kind];
    const s32 tracks = ma_track_count(row) ? ma_track_count(row) : 1;
    // The motions each file must hold.
    s32 count[256] = {};
    s32 files = 0;
    for (int space = 0; space < 2; space++) {
        const MaMotGroupTbl* t = (space ? SpMaMotionTable : MaMotionTable)[kind];
        for (int g = 0; t && g < kMaMotGroups; g++)
            for (s32 m = 0; m < t->count[g]; m++) {
                const MaMotEntry& e = t->group[g][m];
                if (count[e.file] < e.index + 1) count[e.file] = e.index + 1;
                if (files < e.file + 1) files = e.file + 1;
            }
    }
    const std::size_t head = grow(b, 4 * std::size_t(files));
    for (s32 f = 0; f < files; f++) {
        const std::size_t list = grow(b, 4 * std::size_t(count[f] ? count[f] : 1));
        put32(b, head + 4 * std::size_t(f), u32(list));
        for (s32 m = 0; m < count[f]; m++) {
            const std::size_t tl = grow(b, 4 * std::size_t(tracks));
            put32(b, list + 4 * std::size_t(m), u32(tl));
            for (s32 t = 0; t < tracks; t++) {
                const std::size_t set = grow(b, 24);
                put32(b, tl + 4 * std::size_t(t), u32(set));
                for (s32 c = 0; c < 3; c++) {
                    const std::size_t keys = grow(b, 8 * 5);
                    put32(b, set + 4 * std::size_t(c), u32(keys));
                    for (s32 j = 0; j < 4; j++) {
                        put32(b, keys + 8 * std::size_t(j), u32(kBrontarTrnFrames[j] * scale));
                        putf(b, keys + 8 * std::size_t(j) + 4, brontar_trn_key(f, m, c, j));
                    }
                    put32(b, keys + 32, 0xffffffffu);
                }
                for (s32 c = 0; c < 3; c++) {
                    const std::size_t keys = grow(b, 4 * 7);
                    put32(b, set + 12 + 4 * std::size_t(c), u32(keys));
                    for (s32 j = 0; j < 6; j++) {
                        put16(b, keys + 4 * std::size_t(j), u16(kBrontarAngFrames[j] * scale));
                        put16(b, keys + 4 * std::size_t(j) + 2,
                              kind == 6 ? horlak_ang_key(f, m, t, c, j) : brontar_ang_key(f, m, t, c, j));
                    }
                    put16(b, keys + 24, 0xffff);
                }
            }
        }
    }
    return b;
}

}  // namespace

Bytes brontar_motion_pack(s32 file_no) {
    const s32 kind = kind_of_file(file_no);
    return kind < 0 ? Bytes{} : motion_pack_of_kind(kind, 1);
}

Bytes title_mech_motion_pack() { return motion_pack_of_kind(kTitleMechKind, kTitleMechFrameScale); }

std::vector<u8> brontar_kind_hit_lists(std::vector<u8> b) {
    constexpr std::size_t kBlock = 0x6000, kRows = 0x600, kRowSize = 80, kGroup0 = 0x10;
    constexpr std::size_t k = 0x15 * kBlock;
    if (k + kBlock > b.size()) return b;
    auto list = [&](int n, std::initializer_list<u8> ids) {
        u8* p = b.data() + k + kGroup0 + 16 * std::size_t(n);
        std::memset(p, 0, 16);
        for (u8 id : ids) *p++ = id;
    };
    // An attack sphere on the body node (1): start and length in motion
    // frames, -1 for as long as it is registered.
    auto sphere = [&](u8 id, u8 hit_row, s16 start, s16 length, f32 radius) {
        u8* r = b.data() + k + kRows + kRowSize * id;
        std::memset(r, 0, kRowSize);
        r[0] = 0;
        r[1] = 0x01;
        r[2] = 1;
        r[3] = hit_row;
        std::memcpy(r + 4, &start, 2);
        std::memcpy(r + 6, &length, 2);
        std::memcpy(r + 0x20, &radius, 4);
    };
    sphere(kHitIdBrontarRam, 20, -1, -1, 10.0f);
    sphere(kHitIdBrontarCharge, 21, -1, -1, 10.0f);
    sphere(kHitIdBrontarStrike1, 22, 10, 15, 8.0f);
    sphere(kHitIdBrontarStrike2, 23, 5, 15, 8.0f);
    // The unit block's sole push sphere, body damage and push spheres.
    for (int n : {1, 2, 3, 4, 5, 7, 8, 10})
        list(n, {kxtools::kHitIdSolePush, kxtools::kHitIdBodyDamage, kxtools::kHitIdBodyPush});
    // Kind 0x26: its body (6), and the stomp spheres its foot objects arm,
    // lasting while armed: a step (62 node-5 foot, 63 node-8 foot), the jump
    // (64, 65) and the landing (66, 67).
    list(6, {kxtools::kHitIdSolePush, kxtools::kHitIdBodyDamage, kxtools::kHitIdBodyPush});
    sphere(kHitIdHorlakStep, 24, -1, -1, 9.0f);
    sphere(kHitIdHorlakJump, 25, -1, -1, 9.0f);
    sphere(kHitIdHorlakLand, 26, -1, -1, 12.0f);
    list(62, {kHitIdHorlakStep});
    list(63, {kHitIdHorlakStep});
    list(64, {kHitIdHorlakJump});
    list(65, {kHitIdHorlakJump});
    list(66, {kHitIdHorlakLand});
    list(67, {kHitIdHorlakLand});
    list(45, {kHitIdBrontarRam});
    list(48, {kHitIdBrontarCharge});
    list(51, {kHitIdBrontarStrike1});
    list(52, {kHitIdBrontarStrike2});
    // Kind 0x21's strike: list 36 lies in group 0's lists 11 to 41, where
    // group 3's table sits (its list 25, which nothing registers).
    sphere(kHitIdBrontar21Strike, 27, 0, 10, 10.0f);
    list(kHitBrontar21StrikeList, {kHitIdBrontar21Strike});
    // Shells: bullets (46, 69), beams (42, 50, 56; 60 kind 0x27's turrets) and
    // cannon shells (59, kind 0x27's corners) an attack sphere; missiles (49,
    // 54, 57, 70) also a damage sphere, so other shots bring them down. Kind
    // 0x22's gun pods fire beam rows 34 to 39 (list 42).
    for (int n : {42, 46, 50, 56, 59, 60, 69}) list(n, {kxtools::kHitIdBossShell});
    for (int n : {49, 54, 57, 70}) list(n, {kxtools::kHitIdBossBody, kxtools::kHitIdBossShell});
    return b;
}

std::vector<u8> brontar29_hit_lists(std::vector<u8> b) {
    constexpr std::size_t kBlock = 0x6000, kGroup0 = 0x10;
    constexpr std::size_t k = 0x15 * kBlock;
    if (k + kBlock > b.size()) return b;
    auto list = [&](int n, std::initializer_list<u8> ids) {
        u8* p = b.data() + k + kGroup0 + 16 * std::size_t(n);
        std::memset(p, 0, 16);
        for (u8 id : ids) *p++ = id;
    };
    // The body damage and push spheres: kind 0x29's root stands on the floor,
    // so its body push sphere already reaches below the sole.
    list(9, {kxtools::kHitIdBodyDamage, kxtools::kHitIdBodyPush});
    list(68, {kxtools::kHitIdBossShell});   // the beams of rows 0x9d and 0x9e
    return b;
}
