// Movement helpers the CPU pilot, the small enemies and the battleships share:
// the AI block set-up, the battle-area tests, the escape points, moves along
// the heading, the banked turn, height keeping, the floor probe, the field
// clamp and the key-frame motion player.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "platform/log.h"
#include "engine/system_work.h"
#include "opponents/em_ai.h"
#include "opponents/em_mot.h"
#include "platform/memory.h"
#include "services/archive.h"
#include "unit/pl_work.h"
#include "engine/random.h"
#include "world/floor.h"
#include "world/hit_work.h"

// clang-format off
const f32 em_escape_point_tbl[23][4][4] = {
    {{825, 160, 1763, 0}, {903, 158, 1677, 0}},
    {{1666, 198, 471, 0}, {1457, 164, 160, 0}, {438, 174, 358, 0}, {156, 124, 1006, 0}},
    {{1060, 145, 92, 0}, {1668, 145, 597, 0}, {203, 145, 586, 0}, {1220, 145, 1756, 0}},
    {{1546, 254, 1900, 0}, {1912, 210, 1578, 0}},
    {{47, 239, 47, 0}, {50, 174, 1847, 0}, {1691, 252, 41, 0}, {987, 237, 44, 0}},
    {{100, 257, 102, 0}, {91, 102, 1820, 0}, {1798, 110, 1750, 0}},
    {{462, 2, 144, 0}, {1373, -92, 69, 0}, {1930, -86, 844, 0}, {650, 83, 1850, 0}},
    {{1561, 16, 1503, 0}, {418, 21, 1625, 0}, {1471, 3, 359, 0}, {342, 59, 359, 0}},
    {{396, -25, 406, 0}, {1519, 15, 404, 0}, {222, 31, 1496, 0}, {1518, -45, 1494, 0}},
    {{188, 1468, 414, 0}, {1259, 1401, 1875, 0}, {1208, 1514, 278, 0}, {1730, 1393, 1533, 0}},
    {{1882, 105, 1889, 0}, {67, 109, 1883, 0}, {44, 102, 46, 0}, {1848, 102, 53, 0}},
    {{978, 100, 2000, 0}, {958, 100, 2000, 0}},
    {}, {}, {}, {}, {},
    {{155, 1146, -35, 0}, {1893, 887, 965, 0}, {102, 903, 1099, 0}, {1881, 865, 1623, 0}},
    {{1437, 10, 169, 0}, {1900, -24, 1437, 0}, {66, 10, 619, 0}, {102, 10, 1266, 0}},
    {{810, -133, 1852, 0}, {1800, -144, 930, 0}, {120, -124, 855, 0}, {900, -125, 162, 0}},
    {{1026, -100, 2000, 0}, {-57, -99, 881, 0}, {1985, -157, 881, 0}, {1021, -141, -60, 0}},
    {{229, 235, 172, 0}, {1468, 244, 63, 0}, {1615, 87, 1358, 0}},
    {{78, 427, 1795, 0}, {57, 307, 37, 0}, {41, 360, 1162, 0}},
};
// clang-format on

namespace {
// The state, steps, delays and counters an AI set-up clears.
void clear_steps(EmCtrlWork& e) {
    // Zero is a start value as well as a clear one: lock_step 0 makes the lock upkeep ask for a
    // candidate first, and tp_timer 0 lets em_t_point_ck test the point on its first call. The
    // attack and evasion timers are not touched, since both callers set them on their own.
    e.state = e.sub_state = e.jump_step = e.fire_step = 0;
    e.detour_timer = 0;
    e.count = e.jump_count = 0;
    e.lock_step = e.event_flag = e.armor_step = e.steer_skip = 0;
    e.reflex_delay = e.reflex_delay2 = 0;
    e.wait_timer = 0;
    e.tp_timer = 0;
    e.climb_count = 0;
    e.push_cool = 0;
}
}  // namespace

void EmInit(PlWork* u) {
    EmCtrlWork& e = u->em;
    const u8 t = u->cfg.unit_type;
    // The AI tables have 23 rows. Types 0x21 and 0x29 would fall outside them and are folded onto
    // the last two, 21 and 22; other types are their own row.
    e.ai_type = s8(t == 0x21 ? 21 : t == 0x29 ? 22 : t);
    EmAtCk0TimerSet(u);
    EmAtCk1TimerSet(u);
    EmEvaTimerSet(u);
    clear_steps(e);
}

namespace {
f32 dist_centre(const ObjWork* w) {
    const f32 dx = w->pos[0] - Sys->space_centre[0], dy = w->pos[1] - Sys->space_centre[1],
              dz = w->pos[2] - Sys->space_centre[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

// A positive m widens the area and a negative one shrinks it. Space measures a sphere of radius
// 500 round the space centre, the ground a square in x and z that ignores height.
s32 TarEreaInCk(ObjWork* w, f32 m) {
    if (Sys->space_stage) return dist_centre(w) <= 500.0f + m ? 1 : 0;
    const f32 lo = kAreaLo - m, hi = kAreaHi + m;
    return w->pos[0] >= lo && w->pos[0] <= hi && w->pos[2] >= lo && w->pos[2] <= hi ? 1 : 0;
}

// The edge itself counts as outside here and as inside in TarEreaInCk, so the two are not exact
// opposites.
s32 TarEreaOutCk(ObjWork* w, f32 m) {
    bool out;
    if (Sys->space_stage) {
        out = dist_centre(w) >= 500.0f + m;
    } else {
        const f32 lo = kAreaLo - m, hi = kAreaHi + m;
        out = w->pos[0] <= lo || w->pos[0] >= hi || w->pos[2] <= lo || w->pos[2] >= hi;
    }
    if (!out) return 0;
    // More than a test: while the battle has no result, a record found outside is entered as both
    // finishing attacker and finishing unit. Call it only where leaving the area may decide the
    // battle.
    if (Sys->result == 0) {
        Sys->finish_attacker = w;
        Sys->finish_unit = w;
    }
    return 1;
}

// Copies the escape point nearest to the unit into its AI block. A stage number outside the table
// uses row 0.
void EmEscapePosSet(PlWork* u) {
    const s32 st = Sys->stage_no >= 0 && Sys->stage_no < 23 ? Sys->stage_no : 0;
    const f32(*pts)[4] = em_escape_point_tbl[st];
    f32* ep = u->em.escape_point;
    // An x of 0 marks an unused entry, so a row that starts with one has no points, and a spot
    // high above the field stands in for them. For the same reason a real point must not have x =
    // 0.
    if (pts[0][0] == 0.0f) {
        ep[0] = 1000.0f;
        ep[1] = 4000.0f;
        ep[2] = 1000.0f;
        return;
    }
    // The nearest point whatever its distance (ties keep the earlier).
    s32 best = 0;
    f32 best_d = 0.0f;
    // The search stops at the first unused entry. Distances include height, so a point far above
    // can lose to one further off on the level.
    for (s32 i = 0; i < 4 && pts[i][0] != 0.0f; i++) {
        const f32 dx = pts[i][0] - u->obj.pos[0], dy = pts[i][1] - u->obj.pos[1], dz = pts[i][2] - u->obj.pos[2];
        const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (i == 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    // All four floats go over, since the retreat code saves and restores four.
    std::memcpy(ep, pts[best], sizeof(f32) * 4);
}

// Moves the record along its heading and slows it on a slope. The floor normal is turned into the
// record's own frame, and its fore-and-aft tilt there gives the factor for the speed.
void EmRateXZ(ObjWork* w) {
    f32 n[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    GetFloorVec(w, w->pos, n);
    // Into the record's frame: rotate about z, then y, then x; transposed.
    const f32 a[3] = {Angle2RadianClamp(w->ang[0]), Angle2RadianClamp(w->ang[1]), Angle2RadianClamp(w->ang[2])};
    // The inverse rotation applied to n: undo x, then y, then z.
    f32 v[3] = {n[0], n[1], n[2]};
    {
        const f32 c = std::cos(a[0]), s = std::sin(a[0]);
        // Both results need the old pair, so they are computed before either component is
        // overwritten. The two rotations below do the same.
        const f32 y = c * v[1] + s * v[2], z = -s * v[1] + c * v[2];
        v[1] = y;
        v[2] = z;
    }
    {
        const f32 c = std::cos(a[1]), s = std::sin(a[1]);
        const f32 x = c * v[0] - s * v[2], z = s * v[0] + c * v[2];
        v[0] = x;
        v[2] = z;
    }
    {
        const f32 c = std::cos(a[2]), s = std::sin(a[2]);
        const f32 x = c * v[0] + s * v[1], y = -s * v[0] + c * v[1];
        v[0] = x;
        v[1] = y;
    }
    f32 root = std::sqrt(v[1] * v[1] + v[2] * v[2]);
    if (root == 0.0f) root = 0.0001f;
    // The cosine of the tilt along the heading: 1 on a floor level with the record, 0.5 at 60
    // degrees.
    const f32 f = v[1] / root;
    w->pos[0] += w->speed * f * gSin(w->ang[1]);
    w->pos[2] += w->speed * f * gCos(w->ang[1]);
    PlGetFloorHit(w, w->pos);
}

// Free movement for fliers: the vertical speed comes from vec[1], and neither slope nor floor is
// consulted.
void EmRateXZ2(ObjWork* w) {
    w->pos[0] += w->speed * gSin(w->ang[1]);
    w->pos[1] += w->vec[1];
    w->pos[2] += w->speed * gCos(w->ang[1]);
}

// A banked turn in stages held in w->step: 0 flies straight, 1 turns toward rising angles, 2
// toward falling ones, 3 levels out, 4 is done. It sets the yaw and roll rates in turn[] and
// leaves the heading unchanged, so the caller has to apply them.
void EmAirTurnSub(ObjWork* w, s32 goal, s32 yaw_acc, s32 yaw_max, s32 roll_step, s32 roll_max) {
    yaw_acc = s16(yaw_acc);
    yaw_max = s16(yaw_max);
    roll_step = s16(roll_step);
    roll_max = s16(roll_max);
    f32& straight = w->vec2[2];   // the turn distance (straight_dist)
    // The remaining turn, wrapped to 0 to 0xffff. Up to 0x8000 the shorter way is the positive
    // one. Within yaw_max on either side of the goal counts as near, as one update at full rate
    // would cover the rest.
    const s32 d = (goal - w->ang[1]) & 0xffff;
    const bool near = d <= yaw_max || d >= 65536 - yaw_max;
    const s32 az = w->ang[2] & 0xffff;
    switch (w->step) {
    case 0:
        if (straight > 0.0f) {
            // vec2[2] holds the distance still to fly before the turn and shrinks by the speed on
            // each call.
            straight -= w->speed;
            return;
        }
        w->step = d <= 0x8000 ? 1 : 2;
        break;
    case 1:
        if (near) {
            w->step = 3;
            break;
        }
        // The rate may pass the limit for one update and is then set back: with an acceleration of
        // 100 and a limit of 250 it runs 100, 200, 300, 250.
        if (w->turn[1] < yaw_max) w->turn[1] += yaw_acc;
        else w->turn[1] = yaw_max;
        // This turn banks toward negative roll, which wraps into the upper half. With roll_max
        // 0x1000 the bank grows while az is above 0xF000 and is then held there. Testing for the
        // lower half lets a record that still leans the other way roll through level first.
        if (az > 65536 - roll_max || az < 0x8000) {
            w->turn[2] = -roll_step;
        } else {
            w->ang[2] = 65536 - roll_max;
            w->turn[2] = 0;
        }
        break;
    case 2:
        if (near) {
            w->step = 3;
            break;
        }
        // The mirror of step 1, with negative yaw and positive roll.
        if (w->turn[1] > -yaw_max) w->turn[1] -= yaw_acc;
        else w->turn[1] = -yaw_max;
        if (az < roll_max || az >= 0x8001) {
            w->turn[2] = roll_step;
        } else {
            w->ang[2] = roll_max;
            w->turn[2] = 0;
        }
        break;
    case 3:
        // The sign of the yaw rate tells which turn is ending. The rate falls by yaw_acc per call
        // while the roll runs back, and when it reaches or crosses 0 both rates and the roll are
        // set to exactly 0.
        if (w->turn[1] > 0) {
            w->turn[1] -= yaw_acc;
            if (w->turn[1] > 0) {
                w->turn[2] = roll_step;
            } else {
                w->turn[1] = w->ang[2] = w->turn[2] = 0;
                w->step = 4;
            }
        } else if (w->turn[1] < 0) {
            w->turn[1] += yaw_acc;
            if (w->turn[1] < 0) {
                w->turn[2] = -roll_step;
            } else {
                w->turn[1] = w->ang[2] = w->turn[2] = 0;
                w->step = 4;
            }
        }
        break;
    default: break;
    }
}

// Keeps a flier between low and high above the floor by adjusting its vertical speed and nose
// pitch. The up values of speed are positive and the down ones negative, while climbing pitches
// the nose to negative angles: pitch_up is a wrapped value in the upper half and pitch_up_rate is
// below 0.
void EmHeightCk(ObjWork* w, f32 low, f32 high, f32 up_acc, f32 up_max, f32 down_acc, f32 down_max, s32 pitch_up,
                s32 pitch_up_rate, s32 pitch_down, s32 pitch_down_rate) {
    // The floor is probed 15 ahead along the heading, so the climb begins before rising ground is
    // reached. 8000 means no floor was found, and speed and pitch then stay as they are.
    const f32 h = EmFloorGet(w, 15.0f);
    if (h == 8000.0f) return;
    f32& vy = w->vec[1];
    f32& ay = w->vec2[1];
    const s32 ax = w->ang[0] & 0xffff;
    if (w->pos[1] < h + low) {
        ay = up_acc;
        // At the limit the acceleration is dropped as well, so the addition below leaves the speed
        // at exactly up_max.
        if (vy >= up_max) {
            vy = up_max;
            ay = 0.0f;
        }
        vy += ay;
        // Keep pitching until the nose reaches pitch_up, then hold it there. The test for the
        // lower half covers a nose that still points down and has to pass level first.
        if (ax > pitch_up || ax < 0x8000) {
            w->turn[0] = pitch_up_rate;
        } else {
            w->ang[0] = pitch_up;
            w->turn[0] = 0;
        }
    } else if (w->pos[1] > h + high) {
        ay = down_acc;
        if (vy <= down_max) {
            vy = down_max;
            ay = 0.0f;
        }
        vy += ay;
        if (ax < pitch_down || ax >= 0x8001) {
            w->turn[0] = pitch_down_rate;
        } else {
            w->ang[0] = pitch_down;
            w->turn[0] = 0;
        }
    } else {
        // Inside the band the vertical speed is braked by the opposite acceleration and stopped
        // when it changes sign, so the flier settles instead of swinging between the limits.
        if (vy > 0.0f) {
            ay = down_acc;
            vy += down_acc;
            if (vy <= 0.0f) vy = ay = 0.0f;
        } else if (vy < 0.0f) {
            ay = up_acc;
            vy += up_acc;
            if (vy >= 0.0f) vy = ay = 0.0f;
        }
        // Within one step of level the pitch rate stops; further out it turns back toward 0. With
        // rates of -0x40 and 0x40, a pitch of 0x30 stops and a pitch of 0x100 gets -0x40.
        if (ax <= pitch_down_rate || ax >= (pitch_up_rate & 0xffff)) w->turn[0] = 0;
        else w->turn[0] = ax < 0x8000 ? pitch_up_rate : pitch_down_rate;
    }
}

f32 EmFloorGet(ObjWork* w, f32 dist) {
    // The probe starts at height 8000, above the point dist ahead on the heading.
    const f32 p[4] = {w->pos[0] + dist * gSin(w->ang[1]), 8000.0f, w->pos[2] + dist * gCos(w->ang[1]), 1.0f};
    const f32 h = PlGetFloorHit(w, p);
    // 8000 is passed on as the sign for no floor, which EmHeightCk tests for exactly. Floors below
    // zero are reported as 0.
    if (h == 8000.0f) return h;
    return h <= 0.0f ? 0.0f : h;
}
f32 EmFloorGet(PlWork* u, f32 dist) { return EmFloorGet(&u->obj, dist); }

// Keeps a record within 8 to 1920 less the margin by putting back one coordinate from old_pos. The
// other axis is kept, so the record slides along the edge. z is tested only when x was inside, and
// old_pos must still hold the position before the move.
s32 EmFieldCk(ObjWork* w, f32 m) {
    const f32 lo = 8.0f + m, hi = 1920.0f - m;
    if (w->pos[0] <= lo || w->pos[0] >= hi) {
        w->pos[0] = w->old_pos[0];
        return 1;
    }
    if (w->pos[2] <= lo || w->pos[2] >= hi) {
        w->pos[2] = w->old_pos[2];
        return 1;
    }
    return 0;
}

// ---- key-frame motion ------------------------------------------------------------------------

namespace {
u32 mot_base = 0;   // the relocated file (console address), 0 none

// Resolves key i of a list given by console address. It returns null without a loaded file, for a
// negative index and for a key that does not lie wholly inside the file, so callers treat null as
// the end of the motion.
const EmMotKey* key_at(u32 keys, s32 i) {
    if (!mot_base || i < 0) return nullptr;
    const u32 a = keys + u32(i) * sizeof(EmMotKey);
    if (a < mot_base || a + sizeof(EmMotKey) > mot_base + kEmMotionBytes) return nullptr;
    return reinterpret_cast<const EmMotKey*>(ee_ptr(a));
}

// The segment after key `kf_key` toward `kf_next`: the end markers wrap or
// hold; a key list that runs out of the file holds its key; a segment of
// equal or falling frames counts as one frame.
void next_segment(EmKfWork* k) {
    const EmMotKey* cur = key_at(k->kf_keys, k->kf_key);
    const EmMotKey* nxt = key_at(k->kf_keys, k->kf_next);
    // Indices are stored in 8 bits, so an index of 127 or more counts as the end of the list, just
    // like a missing key.
    const s16 nf = nxt && k->kf_next < 127 ? nxt->frame : -1;
    // Marker -2 loops: the last key blends into key 0 over one frame. Other negative values hold
    // the current key by making it its own successor. Both add to kf_end, which tells the caller
    // that the motion reached its end.
    if (nf == -2) {
        k->kf_next = 0;
        k->kf_end++;
        k->kf_len = 1.0f;
    } else if (nf == -1 || nf < 0) {
        k->kf_next = k->kf_key;
        k->kf_end++;
        k->kf_len = 1.0f;
    } else {
        // The length is the gap between the two frame numbers, 15 for keys at 10 and 25. It is
        // kept above 0 because EmMotMove divides by it and loops on it.
        k->kf_len = f32(nf - (cur ? cur->frame : 0));
        if (k->kf_len <= 0.0f) k->kf_len = 1.0f;
    }
}
}  // namespace

EmKfWork* em_kf(ObjWork* w) { return family_of<EmKfWork>(w); }

// Checks the motion file and turns its offsets into console addresses in place, so the table must
// still hold raw offsets when this runs. mot_base is cleared first and set last: a refused file
// leaves it at 0, and key_at then finds no keys.
void EmMotInit(u32 address) {
    mot_base = 0;
    // The reason doubles as the format string, with at most two unsigned values; reasons without
    // placeholders ignore them.
    auto refuse = [&](const char* why, u32 a = 0, u32 b = 0) {
        char text[120];
        std::snprintf(text, sizeof text, why, a, b);
        kx_log("opponents", "the enemy motion file of %s is refused: %s; the figures stand still",
               archive_origin(address).c_str(), text);
    };
    u32* tbl = reinterpret_cast<u32*>(ee_ptr_checked(address, kEmMotionBytes));
    if (!tbl) return refuse("it lies outside memory");
    // The offset table, ended by a 0 word: every key list starts in the file,
    // and the figures' motions are all there.
    u32 n = 0;
    // Every offset is tested before the first is changed, so a refused file keeps its table as
    // loaded.
    for (; n * 4 < kEmMotionBytes && tbl[n] != 0; n++) {
        if (tbl[n] >= kEmMotionBytes) return refuse("motion %u's key list at 0x%x lies outside the file", n, tbl[n]);
        if (tbl[n] % alignof(EmMotKey)) return refuse("motion %u's key list at 0x%x is not word aligned", n, tbl[n]);
    }
    // More motions than the figures need are accepted, fewer are not.
    if (n < kEmMotions) return refuse("it holds %u motions, the figures play %u", n, kEmMotions);
    for (u32 i = 0; i < n; i++) tbl[i] += address;
    mot_base = address;
}

// Starts a motion at the given key and takes over that key's pose at once. kf_set must already
// point at a table inside the loaded file.
void EmMotSet(ObjWork* w, s32 motion, s32 key) {
    EmKfWork* k = em_kf(w);
    // Cleared first, so a motion that cannot be found leaves no key list. The pose then keeps its
    // last values, and EmMotMove returns before it changes them.
    k->kf_keys = 0;
    if (mot_base && k->kf_set >= mot_base && k->kf_set < mot_base + kEmMotionBytes && motion >= 0) {
        const u32* tbl = reinterpret_cast<const u32*>(ee_ptr(k->kf_set));
        // The table slot itself must lie in the file before it may be read.
        const u32 slot = k->kf_set + u32(motion) * 4;
        if (slot + 4 <= mot_base + kEmMotionBytes) k->kf_keys = tbl[motion];
    }
    // Reset before next_segment, which may raise it again: a list that ends right after the
    // starting key reports its end immediately.
    k->kf_end = 0;
    k->kf_key = s8(key);
    if (const EmMotKey* c = key_at(k->kf_keys, key)) {
        std::memcpy(k->kf_ang, c->ang, sizeof k->kf_ang);
        std::memcpy(k->kf_pos, c->pos, sizeof k->kf_pos);
    }
    k->kf_frame = 0.0f;
    k->kf_next = s8(key + 1);
    next_segment(k);
}

// Advances the motion by kf_step frames and writes the blended pose. kf_end counts the ends met
// during this one call, so it has to be read before the next. A step of 0 freezes the pose.
void EmMotMove(ObjWork* w) {
    EmKfWork* k = em_kf(w);
    k->kf_end = 0;
    if (k->kf_step == 0.0f) return;
    k->kf_frame += k->kf_step;
    // A large step may cross several segments, and the remainder carries over: at frame 14 of 15 a
    // step of 3 lands 2 frames into the next one. Segments are at least one frame long, which lets
    // the loop finish.
    while (k->kf_frame - k->kf_len >= 0.0f) {
        k->kf_frame -= k->kf_len;
        k->kf_key = k->kf_next;
        k->kf_next = s8(k->kf_next + 1);
        next_segment(k);
    }
    const EmMotKey* a = key_at(k->kf_keys, k->kf_key);
    if (!a) return;
    const EmMotKey* b = key_at(k->kf_keys, k->kf_next);
    // A held key, or one without a successor, is copied as it is because there is nothing to blend
    // toward.
    if (k->kf_len == 0.0f || k->kf_next == k->kf_key || !b) {
        std::memcpy(k->kf_ang, a->ang, sizeof k->kf_ang);
        std::memcpy(k->kf_pos, a->pos, sizeof k->kf_pos);
        return;
    }
    for (s32 p = 0; p < 5; p++)
        for (s32 c = 0; c < 3; c++) {
            // Angles blend over their plain signed difference, not the shorter way round, so the
            // keys must be laid out for that. From 100 to 300, frame 5 of 20 gives 150.
            const s32 va = a->ang[p][c], vb = b->ang[p][c];
            k->kf_ang[p][c] = s16(va + s32(k->kf_frame * f32(vb - va) / k->kf_len));
        }
    for (s32 c = 0; c < 3; c++) k->kf_pos[c] = a->pos[c] + k->kf_frame * (b->pos[c] - a->pos[c]) / k->kf_len;
}

// ---- Brontars and space --------------------------------------------------------------------------

void EmMaInit(PlWork* u) {
    // These two types are driven by the mech pilot and take its full set-up. The others get their
    // own attack timer and a fixed 120 for the two remaining ones, and ai_type is not set for
    // them.
    const u8 t = u->cfg.unit_type;
    if (t == 0x21 || t == 0x29) return EmInit(u);
    EmCtrlWork& e = u->em;
    MaAtTimerSet(u);
    e.at_ck1_timer = 120;
    e.eva_timer = 120;
    e.armor_level = 0;
    clear_steps(e);
}

// Moves along row 2 of the record's matrix, its forward axis, so pitch counts as well as heading.
void SEmRateXZ2(ObjWork* w) {
    for (s32 i = 0; i < 3; i++) w->pos[i] += w->speed * w->mtx[2][i];
}

// Returns 1 when the unit should step aside, either from an attack shape closing in or from an
// attacker that has it locked. It decides only when eva_timer has run out; the calls between just
// count down.
s32 MaStepCk(PlWork* u) {
    EmCtrlWork& e = u->em;
    if (e.eva_timer != 0) {
        e.eva_timer--;
        return 0;
    }
    // The kind picks a base level, and kinds past the table use entry 0. With the level offset
    // added, the sum is held to the rows 0 to 47, where one of four delays is drawn.
    const s32 kind = (u->cfg.unit_type - 0x20) & 0x0f;
    s32 l = MaEvaTypeTbl[kind < 11 ? kind : 0] + e.level_offset;
    l = l < 0 ? 0 : l > 47 ? 47 : l;
    // Rearmed before the tests below, so a decision that finds no threat also costs the full
    // delay.
    e.eva_timer = MaEvaTbl[l][Rnd() & 3];
    if (u->lockers == 0) return 0;
    const bool space = Sys->space_stage != 0;
    const f32* me = u->obj.pos;
    auto dist3 = [](const f32* a, const f32* b) {
        const f32 dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    };
    // Reads the half of the double-buffered attack stack that HitDbi does not currently select.
    const s32 half = HitDbi ^ 1;
    for (u16 i = 0; i < AtckStackPtr[half] && i < kHitStackDepth; i++) {
        const HitEntry* h = AtckStack[half][i];
        // Skips entries that are inactive, have no owner, belong to an owner that cannot be hit,
        // or come from the unit itself.
        if (!h || !h->active || !h->owner || h->owner->hit_off) continue;
        if (h->owner == &u->obj || h->root == &u->obj) continue;
        const f32* c = h->shape.centre;
        const f32* p = h->shape.prev_centre;
        const f32 d1 = dist3(me, c), d0 = dist3(me, p);
        if (d1 > 150.0f) continue;
        if (!space) {
            // A shape whose bearing hardly changes while it comes no further away is on a
            // collision course. The tolerance is 64 of 65536, about a third of a degree, to either
            // side of the wrap.
            const s32 d = (em_bearing(me, c) - em_bearing(me, p)) & 0xffff;
            if ((d <= 64 || d >= 0x10000 - 64) && d1 <= d0) return 1;
        } else if (d1 < d0) {
            f32 a[3], b[3];
            for (s32 k = 0; k < 3; k++) {
                // In space both centres are turned into the unit's base frame and compared in two
                // planes, x with z and x with y. Both angles must hold within 16 units, about 0.09
                // degrees, since a shape can pass above or below as well as beside.
                a[k] = (c[0] - me[0]) * u->base_mat[k][0] + (c[1] - me[1]) * u->base_mat[k][1] + (c[2] - me[2]) * u->base_mat[k][2];
                b[k] = (p[0] - me[0]) * u->base_mat[k][0] + (p[1] - me[1]) * u->base_mat[k][1] + (p[2] - me[2]) * u->base_mat[k][2];
            }
            const s32 dxz = (gArcTan2(a[0], a[2]) - gArcTan2(b[0], b[2])) & 0xffff;
            const s32 dxy = (gArcTan2(a[0], a[1]) - gArcTan2(b[0], b[1])) & 0xffff;
            if ((dxz <= 16 || dxz >= 0x10000 - 16) && (dxy <= 16 || dxy >= 0x10000 - 16)) return 1;
        }
    }
    // The lowest set bit of lockers names the one unit examined here, even if others have the lock
    // too.
    s32 slot = 0;
    while (slot < kPlayerWorkCount && !(u->lockers & (1u << slot))) slot++;
    if (slot >= kPlayerWorkCount) return 0;
    const PlWork* A = pl_work(slot);
    const f32 dx = A->obj.pos[0] - me[0], dz = A->obj.pos[2] - me[2];
    const f32 d = space ? dist3(me, A->obj.pos) : std::sqrt(dx * dx + dz * dz);
    // The attacker must be attacking and within its own near-attack distance, measured on the
    // level on the ground and in three dimensions in space.
    if (d > EmNearAtDistGet(&A->obj) || !(A->act_flags & kActAttack)) return 0;
    if (space) return 1;
    const s32 w = EmEvaRngCk(u);
    // Adding half the width turns the arc centred on the facing into one range from 0 to w. With w
    // = 0x4000, offsets of -0x2000 and 0x2000 map to 0 and 0x4000 and pass, while 0x2001 fails.
    return ((em_bearing(me, A->obj.pos) - u->obj.ang[1] + w / 2) & 0xffff) <= w ? 1 : 0;
}
