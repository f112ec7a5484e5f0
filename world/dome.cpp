/*
 * Handles contact with a shell bounded by two spheres and open over one sector. Each stack walk
 * gets the two entries from dome_entries, then hands one shape at a time to a test that settles on
 * the outer sphere, the inner sphere or a cut face. Attack tests leave the contact in the shared
 * set_points[0] and return which entry was hit, so the point is in place before hit_check_set
 * runs. The push test moves the owner instead. The segment query uses the same two spheres and
 * leaves the stacks alone.
 */
#include "world/dome.h"

#include <cmath>

#include "engine/gmath.h"
#include "engine/system_work.h"
#include "world/hit_check.h"
#include "world/hit_resolve.h"
#include "world/hit_set.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"
#include "world/shape_test.h"

// Both normals point into the opening. Relative to the centre, a point is in it when x >= 0 and x
// >= z: (3, 0, 1) gives 3 and about 1.41, while (1, 0, 3) gives 1 and about -1.41 and so lies
// outside it.
const f32 dome_nvec[2][4] = {{1.0f, 0.0f, 0.0f, 0.0f}, {0.707f, 0.0f, -0.707f, 0.0f}};

namespace {

f32 dist(const f32* a, const f32* b) {
    const f32 x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

f32 dot3(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The yaw of p about the centre lies strictly inside the cut.
bool in_cut(const f32* p, const f32* centre) {
    // Only X and Z enter, so the cut has no limit in height. With 0x10000 to a turn, 0x2000 to
    // 0x8000 spans 0x6000, which is 135 degrees.
    const s32 yaw = gArcTan2(p[0] - centre[0], p[2] - centre[2]);
    return yaw > 0x2000 && yaw < 0x8000;
}

// Both cut-face distances are not negative: the point lies in the open sector.
bool in_open_sector(const f32* p, const f32* centre) {
    const f32 v[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    return dot3(v, dome_nvec[0]) >= 0.0f && dot3(v, dome_nvec[1]) >= 0.0f;
}

// centre + unit(p - centre) x length.
void along(const f32* centre, const f32* p, f32 length, f32* out) {
    f32 v[4] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2], 0.0f};
    gUnitVector(v);
    for (int j = 0; j < 3; j++) out[j] = centre[j] + v[j] * length;
}

// unit(q - centre) x length.
void unit_dir(const f32* q, const f32* centre, f32 length, f32* out) {
    f32 v[4] = {q[0] - centre[0], q[1] - centre[1], q[2] - centre[2], 0.0f};
    gUnitVector(v);
    for (int j = 0; j < 3; j++) out[j] = v[j] * length;
}

}  // namespace

bool dome_entries(HitEntry** inner, HitEntry** outer) {
    const ObjWork* dome = Sys->dome_obj;
    // The spheres are the first two links of the dome's hit list. On failure the output pointers
    // stay unwritten, so callers must test the result first.
    if (!dome || !dome->hit_list || !dome->hit_list->next) return false;
    HitEntry* b0 = dome->hit_list;
    HitEntry* b1 = b0->next;
    // Data listing the outer sphere first would turn every test inside out.
    if (b0->shape.radius > b1->shape.radius) {
        HitEntry* t = b0;
        b0 = b1;
        b1 = t;
    }
    *inner = b0;
    *outer = b1;
    return true;
}

// Shifts the centre outwards by the overlap. With radii 2 and 50 and d1 = 51 the length is 1, so
// the point lies 52 from the dome's centre, where the two spheres just touch.
void spcl_ck_sub1(HitShape* a, HitShape* b1, f32 d1) {
    f32 v[3];
    unit_dir(a->centre, b1->centre, a->radius + b1->radius - d1, v);
    for (int j = 0; j < 3; j++) set_points[0][j] = a->centre[j] + v[j];
}

// The inward counterpart, for a sphere in the hollow. With radii 2 and 40 and d0 = 39 the length
// is 1, and subtracting it puts the point 38 from the centre, touching the inner surface from
// within.
void spcl_ck_sub2(HitShape* a, HitShape* b0, f32 d0) {
    f32 v[3];
    unit_dir(a->centre, b0->centre, d0 - (b0->radius - a->radius), v);
    for (int j = 0; j < 3; j++) set_points[0][j] = a->centre[j] - v[j];
}

// s0 and s1 are the centre's distances from the two cut faces, and a face is touched when its
// distance is below the radius. With r = 5, s0 = 2 and s1 = 8 only the first face counts, and the
// push is 3 along its normal.
s32 spcl_ck_sub0(HitShape* a, HitShape* b1, s32 mode) {
    const f32 r = a->radius;
    const f32 v[3] = {a->centre[0] - b1->centre[0], a->centre[1] - b1->centre[1], a->centre[2] - b1->centre[2]};
    const f32 s0 = dot3(v, dome_nvec[0]), s1 = dot3(v, dome_nvec[1]);
    f32 push[3];
    if (s0 < r && s1 < r) {
        // Near the edge where both faces meet, one push along the bisector of the normals replaces
        // two separate ones.
        f32 n[4] = {dome_nvec[0][0] + dome_nvec[1][0], 0.0f, dome_nvec[0][2] + dome_nvec[1][2], 0.0f};
        gUnitVector(n);
        const f32 s = dot3(v, n);
        // The bisector distance can reach the radius although both face distances are below it: s0
        // = s1 = 4.8 gives about 5.2, which is no contact for r = 5.
        if (s >= r) return 0;
        for (int j = 0; j < 3; j++) push[j] = n[j] * (r - s);
    } else if (s0 < r) {
        for (int j = 0; j < 3; j++) push[j] = dome_nvec[0][j] * (r - s0);
    } else if (s1 < r) {
        for (int j = 0; j < 3; j++) push[j] = dome_nvec[1][j] * (r - s1);
    } else {
        return 0;
    }
    ObjWork* o = a->entry->owner;
    if (mode == 1) {
        for (int j = 0; j < 3; j++) o->pos[j] += push[j];
    } else {
        for (int j = 0; j < 3; j++) set_points[0][j] = o->pos[j] + push[j];
    }
    return 1;
}

s32 spcl_ck00_00(HitShape* a, HitShape* b1, HitShape* b0) {
    const f32 r = a->radius;
    const f32 d1 = dist(a->centre, b1->centre), d0 = dist(a->centre, b0->centre);
    // Rejects a sphere clear of the outer surface and one wholly inside the hollow; what remains
    // overlaps the wall or lies in the cut.
    if (d1 > b1->radius + r || d0 < b0->radius - r) return 0;
    if (in_cut(a->centre, b1->centre)) return spcl_ck_sub0(a, b1, 0);
    const f32 e1 = dist(a->prev_centre, b1->centre), e0 = dist(a->prev_centre, b0->centre);
    // The previous centre tells which side the sphere came from. If it was already in the wall the
    // nearer surface wins, the outer on a tie: radii 50 and 40 with e1 = e0 = 47 leave 3 against
    // 7, so outer.
    const bool outer = e1 > b1->radius ? true : e0 < b0->radius ? false : b1->radius - e1 <= e0 - b0->radius;
    if (outer) {
        spcl_ck_sub1(a, b1, d1);
        return 1;
    }
    spcl_ck_sub2(a, b0, d0);
    return 2;
}

namespace {

// The crossing of a capsule's axis with one sphere of the dome: the contact
// point on the crossing or, off the segment, on the sphere towards the nearer
// end; 0 when the axis misses it.
s32 capsule_contact(HitShape* a, const HitShape* sphere, f32 dA, f32 dB) {
    f32 out[4];
    const s32 c = cross_point_sphr_line(cpsl_line(a), sphere, out);
    if (c == 1) {
        for (int j = 0; j < 3; j++) set_points[0][j] = out[j];
        return 1;
    }
    if (c == 2) {
        // The nearer end is projected onto the sphere's surface, so the contact point still lies
        // on the dome.
        along(sphere->centre, dA < dB ? a->cpsl.a : a->cpsl.b, sphere->radius, set_points[0]);
        return 1;
    }
    return 0;
}

}  // namespace

s32 spcl_ck00_01(HitShape* a, HitShape* b1, HitShape* b0) {
    const f32 r = a->cpsl.radius;
    f32 dA = dist(a->cpsl.a, b1->centre), dB = dist(a->cpsl.b, b1->centre);
    f32 R = r + b1->radius;
    // The test has a direction: end a must be outside and end b inside, with the radius added to
    // the sphere. A centre in the cut ends the whole test, but a missed crossing goes on to the
    // inner sphere.
    if (dA >= R && dB <= R) {
        if (in_cut(a->centre, b1->centre)) return 0;
        if (capsule_contact(a, b1, dA, dB)) return 1;
    }
    dA = dist(a->cpsl.a, b0->centre);
    dB = dist(a->cpsl.b, b0->centre);
    // From within, the capsule's radius narrows the hollow, and the order of the ends is the same:
    // a still in the hollow, b at the wall or beyond.
    R = b0->radius - r;
    if (!(dA <= R && dB >= R) || in_cut(a->centre, b0->centre)) return 0;
    return capsule_contact(a, b0, dA, dB) ? 2 : 0;
}

s32 spcl_ck01_00(HitShape* a, HitShape* b1, HitShape* b0) {
    const f32 r = a->radius;
    const f32 d1 = dist(a->centre, b1->centre), d0 = dist(a->centre, b0->centre);
    if (d1 > b1->radius + r || d0 < b0->radius - r) return 0;
    if (in_cut(a->centre, b1->centre)) return spcl_ck_sub0(a, b1, 1);
    const f32 e1 = dist(a->prev_centre, b1->centre), e0 = dist(a->prev_centre, b0->centre);
    const CollisionRow* row = hit_row(a->entry);
    // An entry without a collision row counts as not being a body.
    const bool body = row && (row->flags & kHitBody);
    ObjWork* o = a->entry->owner;
    f32 v[3];
    // From outside only bodies are pushed. The shape's current and previous centres move with the
    // owner, so the shape stays in step with the position just changed.
    if (e1 > b1->radius) {
        if (!body) return 0;
        unit_dir(a->centre, b1->centre, r + b1->radius - d1, v);
        for (int j = 0; j < 3; j++) {
            o->pos[j] += v[j];
            a->centre[j] += v[j];
            a->prev_centre[j] += v[j];
        }
        return 1;
    }
    // From the hollow the rule is reversed: bodies pass and other shapes are pushed back in. A
    // previous centre inside the wall matches neither branch and gives no push.
    if (e0 < b0->radius) {
        if (body) return 0;
        unit_dir(a->centre, b0->centre, d0 - (b0->radius - r), v);
        for (int j = 0; j < 3; j++) o->pos[j] -= v[j];
        return 1;
    }
    return 0;
}

void special_check00() {
    HitEntry *inner, *outer;
    if (!dome_entries(&inner, &outer)) return;
    const s32 h = HitDbi;
    for (s32 i = 0; i < AtckStackPtr[h]; i++) {
        HitEntry* a = AtckStack[h][i];
        if (!a || !a->active) continue;
        const ObjWork* o = a->owner;
        if ((o->hit_off & 0x0f) || (o->given_hit & 0x80)) continue;
        // This check is made against the inner entry alone, yet it decides for both spheres.
        if (!hit_work_check(a, inner)) continue;
        s32 r = 0;
        if (a->shape.kind == HIT_SPHERE) r = spcl_ck00_00(&a->shape, &outer->shape, &inner->shape);
        else if (a->shape.kind == HIT_CAPSULE) r = spcl_ck00_01(&a->shape, &outer->shape, &inner->shape);
        // A cut-face contact also returns 1 and is therefore booked on the outer entry.
        if (r == 1) hit_check_set(a, outer);
        else if (r == 2) hit_check_set(a, inner);
    }
}

void special_check01() {
    HitEntry *inner, *outer;
    if (!dome_entries(&inner, &outer)) return;
    const s32 h = HitDbi;
    for (s32 i = 0; i < PushStackPtr[h]; i++) {
        HitEntry* a = PushStack[h][i];
        if (!a || !a->owner || !a->owner->alive || a->shape.kind != HIT_SPHERE) continue;
        // The result is not needed, since the test has already moved the owner.
        spcl_ck01_00(&a->shape, &outer->shape, &inner->shape);
    }
}

s32 CheckDomeLine(const f32* p0, const f32* p1, f32* out) {
    HitEntry *inner, *outer;
    if (!dome_entries(&inner, &outer)) return 0;
    const HitShape* b0 = &inner->shape;
    const HitShape* b1 = &outer->shape;
    LineRec l;
    make_check_line(p0, p1, &l);
    // The open sector is the overlap of two half-spaces and so convex: with both ends in it the
    // whole segment is too.
    if (in_open_sector(p0, b1->centre) && in_open_sector(p1, b1->centre)) return 0;
    enum { kOutside, kHollow, kWall };
    auto place = [&](const f32* p) {
        const f32 d = dist(p, b1->centre);
        // Points exactly on either surface count as wall.
        return d > b1->radius ? kOutside : d < b0->radius ? kHollow : kWall;
    };
    const int a = place(p0), b = place(p1);
    if (a == b) return a == kWall ? -1 : 0;
    // Picks the surface met first on the way from p0. Hollow to outside takes the inner sphere,
    // outside to hollow the outer; between wall and hollow it is the inner, between wall and
    // outside the outer.
    const bool through_inner = a == kHollow || b == kHollow ? (a == kHollow ? b != kHollow : a == kWall) : false;
    const HitShape* s = through_inner ? b0 : b1;
    return cross_point_sphr_line(&l, s, out) == 1 ? 1 : -1;
}
