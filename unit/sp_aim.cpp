// The space aim pose.
#include "unit/sp_aim.h"

#include <cmath>
#include <cstring>

#include "engine/geometry.h"
#include "engine/gmath.h"
#include "unit/pl_aim.h"
#include "unit/pl_work.h"

namespace {

using ShotPair = s16[2][16];
using ChestPair = s16[2][8];

// A shot row from its side, elevation and far limits ([10] to [15]); the
// roll limits [2], [3], [6], [7] only type 0x00's rifle rows have.
constexpr void limits(s16* r, s16 s0, s16 s1, s16 up, s16 down, s16 f0, s16 f1) {
    // Slots [0], [1], [8] and [9] are not written here and keep the zeros of the caller's
    // `ShotRows p{}`. Angles run 0x10000 to the turn, so 0x4000 is a quarter turn.
    r[10] = s0, r[11] = s1, r[12] = up, r[13] = down, r[14] = f0, r[15] = f1;
}
struct ShotRows {
    // The array sits in a struct because a function cannot return a bare array, and shot() has to
    // hand back both rows at compile time.
    ShotPair r;
};
// n becomes row 0 and b row 1, which shot_row() takes while act_flags has 0x040. In each record
// below the far limits lie outside the side limits; SpShotMotCk relies on this when it tests the
// far ones first.
constexpr ShotRows shot(const s16 (&n)[6], const s16 (&b)[6], bool roll = false) {
    ShotRows p{};
    limits(p.r[0], n[0], n[1], n[2], n[3], n[4], n[5]);
    limits(p.r[1], b[0], b[1], b[2], b[3], b[4], b[5]);
    // The first pair allows about 39 degrees either side of straight up. The second starts about
    // 141 degrees from up, which leaves about 39 degrees either side of straight down.
    if (roll)
        for (auto& row : p.r) row[2] = 0x1c00, row[3] = -0x1c00, row[6] = 0x6400, row[7] = -0x6400;
    return p;
}
struct ChestRows {
    // As SpChestDir reads a row, [0] and [1] are the yaw reached at the two front side limits, [2]
    // and [3] the end and start of the turn in pose 1, [5] and [4] the end and start in pose 2,
    // and [6] and [7] the pitch at the upper and lower limits.
    ChestPair r;
};
constexpr ChestRows chest(const s16 (&a)[8], const s16 (&b)[8]) {
    ChestRows p{};
    for (int i = 0; i < 8; i++) p.r[0][i] = a[i], p.r[1][i] = b[i];
    return p;
}
// One set of values for both rows, so the 0x40 bit of aim_set_u makes no difference for these
// records.
constexpr ChestRows chest(const s16 (&a)[8]) { return chest(a, a); }

constexpr ShotRows kShotNone{};
constexpr ShotRows kShot00 = shot({0x2800, -0x3800, 0x3800, -0x3400, 0x5000, -0x5000},
                                  {0x2800, -0x3800, 0x2e00, -0x3000, 0x5000, -0x5000}, true);
constexpr ShotRows kShot00b = shot({0x3000, -0x3000, 0x3000, -0x3000, 0x4000, -0x4000},
                                   {0x3000, -0x3000, 0x2800, -0x3000, 0x4000, -0x4000});
constexpr ShotRows kShot01 = shot({0x3000, -0x3000, 0x3000, -0x3000, 0x5000, -0x5000},
                                  {0x3000, -0x3000, 0x2e00, -0x3000, 0x5000, -0x5000});
constexpr ShotRows kShot02 = shot({0x2800, -0x3800, 0x3800, -0x3200, 0x5000, -0x5000},
                                  {0x2800, -0x3800, 0x2e00, -0x3000, 0x5000, -0x5000});
constexpr ShotRows kShot03 = shot({0x3800, -0x3200, 0x2e00, -0x3000, 0x4c00, -0x4c00},
                                  {0x3800, -0x3200, 0x2e00, -0x3000, 0x4200, -0x4200});
constexpr ShotRows kShot03b = shot({0x2e00, -0x2e00, 0x2400, -0x3000, 0x4000, -0x4000},
                                   {0x2e00, -0x2e00, 0x2000, -0x3800, 0x3800, -0x3800});
constexpr ShotRows kShot07 = shot({0x2000, -0x2000, 0x2000, -0x3000, 0x4200, -0x4200},
                                  {0x1e00, -0x1e00, 0x1000, -0x3000, 0x4400, -0x4400});
constexpr ShotRows kShot09 = shot({0x3800, -0x3000, 0x2800, -0x3000, 0x5000, -0x5000},
                                  {0x3800, -0x3000, 0x2800, -0x3000, 0x5000, -0x5000});
// Row 0 is lopsided: the front reaches about 30 degrees toward +X but about 132 the other way, so
// left and right cannot be swapped or derived from each other.
constexpr ShotRows kShot0b = shot({0x1555, -0x5e00, 0x1f00, -0x3000, 0x2055, -0x7000},
                                  {0x2000, -0x2000, 0x1400, -0x3000, 0x3e00, -0x3e00});
constexpr ShotRows kShot11 = shot({0x2000, -0x2000, 0x3800, -0x3800, 0x4800, -0x4800},
                                  {0x2000, -0x2000, 0x3200, -0x3800, 0x4800, -0x4800});

constexpr ChestRows kChestNone{};
constexpr ChestRows kChest00 = chest({0x71c, -0xaaa, 0x200, 0, 0, -0x200, 0x1400, -0x2000},
                                     {0x71c, -0xaaa, 0x200, 0, 0, -0x200, 0x200, -0x400});
constexpr ChestRows kChest00b = chest({0x18e3, -0x18e3, 0, 0, 0, 0, 0x1400, -0x2000},
                                      {0x71c, -0xaaa, 0, 0, 0, 0, 0x100, -0x100});
constexpr ChestRows kChest01 = chest({0x1555, -0xe38, 0x800, 0, 0, -0x800, 0x1400, -0x2000},
                                     {0x1555, -0xe38, 0x400, 0, 0, -0x400, 0x200, -0x400});
constexpr ChestRows kChest02 = chest({0x1000, -0x1000, 0, 0, 0, -0x1c00, 0x1400, -0x2000});
constexpr ChestRows kChest03 = chest({0x2000, -0x2000, 0xe00, 0, 0, -0xe00, 0x1400, -0x2000});
constexpr ChestRows kChest03b = chest({0x2000, -0x18e3, 0x400, 0, 0, -0x400, 0x1400, -0x2000},
                                      {0x2000, -0x2000, 0x10, 0, 0, -0x10, 0x100, -0x100});
constexpr ChestRows kChest07 = chest({0x2000, -0x2000, 0x100, 0, 0, -0x100, 0x1400, -0x2000},
                                     {0x16c1, -0x127d, 0x100, 0, 0, -0x100, 0x400, -0x800});
// [4] and [5] are both zero, so in pose 2 the chest yaw stays zero, while pose 1 turns it up to
// 0x1000.
constexpr ChestRows kChest09 = chest({0x1400, -0x1400, 0x1000, 0, 0, 0, 0x100, -0x100});
constexpr ChestRows kChest0b = chest({0x71c, -0x1555, 0xb00, 0, 0, -0x1800, 0x1400, -0x2000},
                                     {0x1555, -0x1555, 0x100, 0, 0, -0x100, 0x100, -0x100});
constexpr ChestRows kChest11 = chest({0, 0, 0x2000, 0, 0, -0x2000, 0x1400, -0x2000});
// The side turns start at 0x2000 and -0x2000, where the front turn ends, so the yaw carries on
// across the side limit. The records with zero in [3] and [4] begin the side turn from a straight
// chest instead.
constexpr ChestRows kChest12 = chest({0x2000, -0x2000, 0x2080, 0x2000, -0x2000, -0x2080, 0x1400, -0x1400});

constexpr int kTypes = 21;
// SpShotAnglePtr and SpChestAnglePtr: by weapon set (1 has its own rows for
// types 0x00 and 0x03 to 0x05; 0, 2, 3 and 4 share) and type.
constexpr const ShotPair* kShotA[kTypes] = {
    &kShot00.r, &kShot01.r, &kShot02.r, &kShot03.r, &kShot03.r, &kShot03.r, &kShotNone.r,
    &kShot07.r, &kShot07.r, &kShot09.r, &kShot09.r, &kShot0b.r, &kShotNone.r, &kShotNone.r,
    &kShotNone.r, &kShotNone.r, &kShotNone.r, &kShot11.r, &kShot11.r, &kShotNone.r, &kShotNone.r};
constexpr const ShotPair* kShotB[kTypes] = {
    &kShot00b.r, &kShot01.r, &kShot02.r, &kShot03b.r, &kShot03b.r, &kShot03b.r, &kShotNone.r,
    &kShot07.r,  &kShot07.r, &kShot09.r, &kShot09.r,  &kShot0b.r,  &kShotNone.r, &kShotNone.r,
    &kShotNone.r, &kShotNone.r, &kShotNone.r, &kShot11.r, &kShot11.r, &kShotNone.r, &kShotNone.r};
constexpr const ChestPair* kChestA[kTypes] = {
    &kChest00.r, &kChest01.r, &kChest02.r, &kChest03.r, &kChest03.r, &kChest03.r, &kChestNone.r,
    &kChest07.r, &kChest07.r, &kChest09.r, &kChest09.r, &kChest0b.r, &kChestNone.r, &kChestNone.r,
    &kChestNone.r, &kChestNone.r, &kChestNone.r, &kChest11.r, &kChest12.r, &kChestNone.r, &kChestNone.r};
constexpr const ChestPair* kChestB[kTypes] = {
    &kChest00b.r, &kChest01.r, &kChest02.r, &kChest03b.r, &kChest03b.r, &kChest03b.r, &kChestNone.r,
    &kChest07.r,  &kChest07.r, &kChest09.r, &kChest09.r,  &kChest0b.r,  &kChestNone.r, &kChestNone.r,
    &kChestNone.r, &kChestNone.r, &kChestNone.r, &kChest11.r, &kChest12.r, &kChestNone.r, &kChestNone.r};
// The outer index is cfg.variant % 5, so a variant of 5 or more wraps round to a valid set. The
// tables behind it have kTypes entries each, hence the type test before each lookup.
constexpr const ShotPair* const* SpShotAnglePtr[5] = {kShotA, kShotB, kShotA, kShotA, kShotA};
constexpr const ChestPair* const* SpChestAnglePtr[5] = {kChestA, kChestB, kChestA, kChestA, kChestA};

// The unit's rows; a type past the tables has none (zero limits).
const s16* shot_row(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    if (t >= kTypes) return kShotNone.r[0];
    return (*SpShotAnglePtr[u->cfg.variant % 5][t])[(u->act_flags & 0x040) ? 1 : 0];
}
const s16* chest_row(const PlWork* u) {
    const s32 t = u->cfg.unit_type;
    if (t >= kTypes) return kChestNone.r[0];
    // The row is picked by aim_set_u here but by act_flags in shot_row(), so the chest and shot
    // rows of a unit need not have the same index.
    return (*SpChestAnglePtr[u->cfg.variant % 5][t])[(u->aim_set_u & 0x40) ? 1 : 0];
}

}  // namespace

void SpChestYawLimits(const PlWork* u, s32* most, s32* least) {
    const s32 t = u->cfg.unit_type;
    // Row 0 is read whatever aim_set_u holds, so these limits can differ from the row SpChestDir
    // is using at the time.
    const s16* r = t >= kTypes ? kChestNone.r[0] : (*SpChestAnglePtr[u->cfg.variant % 5][t])[0];
    *most = r[0];
    *least = r[1];
}

namespace {

// p is search_pos in the frame of parts_mtx[1]; the angles are all derived from it.
struct Aim {
    f32 p[4];
    s32 y, e, a, r;   // yaw, true elevation, Y-Z angle, roll from up toward +X
};
Aim aim_of(const PlWork* u) {
    Aim m;
    CalcLocalPoint(u->parts_mtx[1], u->search_pos, m.p);
    // Zero yaw is along +Z and positive yaw is toward +X. The s16 cast brings each angle into
    // -0x8000 to 0x7fff, which the signed limit comparisons need.
    m.y = s16(gArcTan2(m.p[0], m.p[2]));
    m.e = s16(gArcTan2(m.p[1], std::sqrt(m.p[0] * m.p[0] + m.p[2] * m.p[2])));
    // Unlike e, this angle ignores X and goes past a quarter turn for points behind. For p = (0,
    // 1, -1) e is 0x2000 but a is 0x6000, so the arc check counts that point as above.
    m.a = s16(gArcTan2(m.p[1], m.p[2]));
    m.r = s16(gArcTan2(m.p[0], m.p[1]));
    return m;
}

// Scales span by how far value has come toward limit, stopping at the full span. The ratio loses
// its sign, so the result takes the sign of span. With value 0x1400, limit 0x2800 and span 0x71c
// the result is 0x38e. A zero limit, as in the empty rows, gives 0 instead of a division by zero.
s32 span_of(s32 value, s32 limit, s32 span) {
    if (limit == 0) return 0;
    f32 k = std::fabs(f32(value) / f32(limit));
    if (k > 1.0f) k = 1.0f;
    return s32(f32(span) * k);
}

s32 clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

// The adjustments of one hand toward search_pos.
void adjust(PlWork* u, s32 h, s32 f, s32 hand_flags) {
    // SpChestDir takes its aim from search_pos, so a caller can redirect it by swapping that field
    // around this call. hand_flags goes to PlHandIKAdj alone; the others get the plain f.
    SpChestDir(u, f);
    PlHandIKAdj(u, h, hand_flags);
    PlGripAdj(u, h, f);
    PlGripAdjSub(u, h, f);
}

}  // namespace

// Sorts the aim point by its Y-Z angle first and then by yaw, or by roll for type 0x00 outside the
// vertical limits. A query can return a negative code, while the storing modes give 0 to 4, the
// values SpChestDir and SpShotRangeLimit read from shot_pose.
s32 SpShotMotCk(PlWork* u, s32 m) {
    const Aim g = aim_of(u);
    const s16* R = shot_row(u);
    const bool type0 = u->cfg.unit_type == 0;
    s32 k;
    if (m == -3) {
        k = g.a < 0 ? 1 : 0;
    } else if (m == -2) {
        k = g.y < 0 ? 1 : 0;
    } else if (m == -4) {
        // Both branches give side codes only, so a point beyond the far limits still comes out as
        // 1 or 2 here.
        if (g.a > R[12] || g.a < R[13]) k = g.y > R[10] ? 1 : g.y < R[11] ? 2 : 0;
        else k = g.y > R[14] ? 1 : g.y < R[15] ? 2 : g.y > R[10] ? 1 : g.y < R[11] ? 2 : 0;
    } else {
        // n turns the same tests into either answer: with n = 1 a point beyond the arc gives -1 to
        // -4, with n = -1 it gives the matching pose 1 to 4.
        const s32 n = m == 1 ? 1 : -1;
        if (g.a > R[12]) {
            if (type0) k = g.r >= R[2] ? -n : g.r > R[3] ? -3 * n : -2 * n;
            else k = g.y > R[10] ? -n : g.y < R[11] ? -2 * n : -3 * n;
        } else if (g.a < R[13]) {
            // Type 0x00 splits the points below the arc by their roll as it
            // splits those above: near straight below (beyond R[6] or R[7])
            // below, else the side of the roll.
            if (type0) k = (g.r >= R[6] || g.r <= R[7]) ? -4 * n : g.r >= 0 ? -n : -2 * n;
            else k = g.y > R[10] ? -n : g.y < R[11] ? -2 * n : 0;
        } else {
            // The far limits must be tested before the side ones, or a point past both would pass
            // as an ordinary side shot. With limits 0x2800 and 0x5000, yaw 0x3000 gives 1; yaw
            // 0x5800 gives -1 as a query and 1 when stored.
            k = g.y > R[14] ? -n : g.y < R[15] ? -2 * n : g.y > R[10] ? 1 : g.y < R[11] ? 2 : 0;
        }
    }
    // A query leaves shot_pose alone, so the makeup functions can test the point while the pose
    // chosen earlier still steers SpChestDir.
    if (m != 1) u->shot_pose = s8(k);
    return k;
}

void SpChestDir(PlWork* u, s32 ramp) {
    const Aim g = aim_of(u);
    const s16* R = shot_row(u);
    const s16* K = chest_row(u);
    const s32 side = u->shot_pose;
    s32 c = 0;
    // Poses 3 and 4, above and below, skip this and the switch, so the chest stays straight in
    // them.
    if (side < 3) c = g.e >= 0 ? span_of(g.e, R[12], K[6]) : span_of(g.e, R[13], K[7]);
    s32 yaw = 0;
    switch (side) {
    case 0: yaw = g.y >= 0 ? span_of(g.y, R[10], K[0]) : span_of(g.y, R[11], K[1]); break;
    case 1:
        // Runs from K[3] at the side limit to K[2] at the far limit. With limits 0x3000 and 0x5000
        // and a turn of 0 to 0x800, yaw 0x4000 gives 0x400. An aim that has drifted back inside
        // the side limit while the pose is still 1 counts as zero travel.
        if (R[14] - R[10] != 0) yaw = K[3] + span_of(g.y < R[10] ? 0 : g.y - R[10], R[14] - R[10], K[2] - K[3]);
        break;
    case 2:
        if (R[15] - R[11] != 0) yaw = K[4] + span_of(g.y > R[11] ? 0 : g.y - R[11], R[15] - R[11], K[5] - K[4]);
        break;
    default: break;
    }
    // Eases the turn in with the motion: elapsed 3 of a chest_ramp of 12 gives a quarter of it.
    // The test for a nonzero chest_ramp also guards the division.
    if (ramp && u->chest_ramp) {
        const f32 k = u->mot_u.elapsed / f32(u->chest_ramp);
        yaw = s32(f32(yaw) * k);
        c = s32(f32(c) * k);
    }
    u->chest_yaw = yaw;
    // Stored with the sign turned round: aiming up gives a negative chest_pitch.
    u->chest_pitch = -c;
}

void SpShotRangeLimit(PlWork* u, f32* out, s32 hand) {
    const Aim g = aim_of(u);
    const s16* R = shot_row(u);
    const s32 e = clamp(g.e, R[13], R[12]);
    s32 y = g.y;
    if (pl_aim_per_hand(u->cfg.unit_type)) {
        // Each hand may reach to the far limit on one side but only to the side limit on the
        // other: hand 0 far toward +X, the other hand far toward -X.
        y = hand == 0 ? clamp(y, R[11], R[14]) : clamp(y, R[15], R[10]);
    } else if (u->shot_pose == 0) {
        y = clamp(y, R[11], R[10]);
    } else if (u->shot_pose == 1) {
        // A negative yaw means the point has passed to the other side, so it goes to this side's
        // far limit rather than to the nearest yaw. Pose 2 mirrors this.
        y = y >= 0 ? (y > R[14] ? R[14] : y) : R[14];
    } else if (u->shot_pose == 2) {
        y = y < 0 ? (y < R[15] ? R[15] : y) : R[15];
    }
    // Yaw and elevation are clamped but the distance is kept, so the point moves round the unit
    // and not closer to it.
    PlAimWaistPoint(u, y, e, std::sqrt(g.p[0] * g.p[0] + g.p[1] * g.p[1] + g.p[2] * g.p[2]), out);
}

void SpMakeUpCHG(PlWork* u, s32 h, s32 f) {
    h &= 1;
    // With gun_aim zero the other hand is not part of the shot, and its offsets and grip angles
    // are cleared so that nothing is left over from an earlier pose.
    if (u->gun_aim == 0) {
        const s32 o = h ^ 1;
        for (int j = 0; j < 3; j++) u->hand_ofs[o][j] = u->hand_ofs2[o][j] = 0.0f;
        u->grip_ang[o][0] = u->grip_ang[o][1] = 0;
    }
    const s32 k = SpShotMotCk(u, 1);
    if (k < 0 && (u->aim_set_u & 0x1f) < 3) {
        // With search_pos_hold set the point is not clamped; the hand, chest and grip adjustments
        // are skipped for this call and PlAdjustScale takes over.
        if (u->search_pos_hold) {
            PlAdjustScale(u, 0.8f, 0xff);
            return;
        }
        f32 saved[4], clamped[4];
        std::memcpy(saved, u->search_pos, sizeof saved);
        SpShotRangeLimit(u, clamped, h);
        clamped[3] = saved[3];
        // The clamped point stands in search_pos just for adjust(), since SpChestDir reads it from
        // there. It must be put back afterwards, or later readers would take the clamped point for
        // the real aim.
        std::memcpy(u->search_pos, clamped, sizeof clamped);
        adjust(u, h, f, f | 0x80);
        std::memcpy(u->search_pos, saved, sizeof saved);
    } else {
        adjust(u, h, f, f);
    }
}

void SpMakeUpCHG_GT(PlWork* u, s32 f) {
    // The two-handed bundle does not clamp: a point outside the arc goes to PlAdjustScale, with
    // 0.7 or 0 depending on f, and the chest and hands are not adjusted.
    if (SpShotMotCk(u, 1) < 0) {
        PlAdjustScale(u, f ? 0.7f : 0.0f, 0x3f);
        return;
    }
    SpChestDir(u, f);
    for (int h = 0; h < 2; h++) {
        PlHandIKAdj(u, h, f);
        // Each hand's second offset is the opposite of its first, taken after PlHandIKAdj has run
        // for that hand.
        for (int j = 0; j < 3; j++) u->hand_ofs2[h][j] = -u->hand_ofs[h][j];
    }
}
