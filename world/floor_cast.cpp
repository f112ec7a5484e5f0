// Segment casts against the floor grid, the drop-shadow cast, the slope fit
// of four-legged and tracked bodies, and the floor light under a point.
#include <cmath>
#include <cstring>

#include "engine/gmath.h"
#include "unit/pl_work.h"
#include "world/floor.h"
#include "world/hit_work.h"
#include "world/obj_work.h"
#include "world/shape_geom.h"

using namespace vec;

namespace {

// The three points whose images give the body's axes, and the four
// triangles of the footprint by anchor point.
const f32 normal_point_tbl[3][4] = {{0, 0, 5, 1}, {5, 0, 0, 1}, {0, 5, 0, 1}};
// The row is the anchor point, the column the order in which Slope_Set tries the triangles; only
// column 0 has its change of tilt limited.
const u8 pad_tbl[4][4][3] = {
    {{0, 2, 3}, {1, 2, 3}, {0, 2, 1}, {0, 3, 1}},
    {{1, 2, 3}, {0, 2, 3}, {1, 0, 3}, {1, 0, 2}},
    {{2, 3, 0}, {2, 3, 1}, {2, 1, 0}, {3, 1, 0}},
    {{3, 1, 2}, {3, 0, 2}, {3, 1, 0}, {2, 1, 0}},
};
// The footprint in the world (points 0 to 3), then the images of the axis points.
f32 pos[7][4];

bool has_tail(const ObjWork* w) { return w && w->pool != 0; }

// ShapeCpsl is shared scratch that the face tests read, so it must be filled before them. The zero
// radius makes the capsule a bare segment.
void fill_segment(const f32* a, const f32* b) {
    make_check_line(a, b, cpsl_line(&ShapeCpsl));
    ShapeCpsl.cpsl.radius = 0.0f;
    ShapeCpsl.kind = HIT_CAPSULE;
    ShapeCpsl.entry = nullptr;
}

// A ridden triangle as a face record (no thickness lift).
void ride_face(const ObjWork* w, s32 k, FloorFace* f) {
    std::memset(f, 0, sizeof *f);
    const f32(*v)[4] = w->ride_verts;
    const f32(*n)[4] = w->ride_normals;
    if (w->ride_flags & 0x8000) {
        for (int i = 0; i < 3; i++) copy(f->v[i], v[3 * k + i]);
        copy(f->n, n[k]);
    } else {
        for (int i = 0; i < 3; i++) copy(f->v[i], v[k + i]);
        copy(f->n, n[0]);
    }
    // Derived from the first vertex so that n . p + d = 0 holds, as for a face of the grid; the
    // face tests depend on it.
    f->d = -dot(f->n, f->v[0]);
}

f32 face_height(const FloorFace* f, const f32* p) { return -(f->n[0] * p[0] + f->n[2] * p[2] + f->d) / f->n[1]; }

// The cells of a cast: the rectangle of A's and B's cells, columns outer,
// each cell whose centre lies within 11.0 of the line through A along the
// horizontal direction (A's own cell always); after a cell with a hit the
// cast ends. `search` returns true when the cell held a hit, and may end the
// cast itself through `stop`.
template <class Search>
void cast_band(const f32* a, const f32* b, Search search) {
    // The caller must have found both ends inside the field; that guarantees a grid here and cell
    // indices that are not negative.
    const StageHitData* g = floor_grid();
    const s32 ia = s32((a[0] - g->origin_x) / kFloorCell), ja = s32((a[2] - g->origin_z) / kFloorCell);
    const s32 ib = s32((b[0] - g->origin_x) / kFloorCell), jb = s32((b[2] - g->origin_z) / kFloorCell);
    const s32 di = ib >= ia ? 1 : -1, dj = jb >= ja ? 1 : -1;
    f32 u[3] = {b[0] - a[0], 0.0f, b[2] - a[2]};
    unit(u, u);
    const f32 uu = u[0] * u[0] + u[2] * u[2];
    for (s32 i = ia;; i += di) {
        for (s32 j = ja;; j += dj) {
            bool near = i == ia && j == ja;
            if (!near) {
                const f32 cx = g->origin_x + kFloorCell * f32(i) + 7.5f, cz = g->origin_z + kFloorCell * f32(j) + 7.5f;
                // For a cast with no horizontal direction t is 0, and the distance is then
                // measured to A itself.
                const f32 t = uu != 0.0f ? (u[0] * (cx - a[0]) + u[2] * (cz - a[2])) / uu : 0.0f;
                const f32 qx = a[0] + u[0] * t, qz = a[2] + u[2] * t;
                // A cell's corner is 7.5 x sqrt(2), about 10.61, from its centre. The limit of
                // 11.0 therefore takes in each cell the line crosses, plus a few it narrowly
                // misses.
                near = std::sqrt((cx - qx) * (cx - qx) + (cz - qz) * (cz - qz)) < 11.0f;
            }
            if (near) {
                bool stop = false;
                // This is a point 1 unit in from the cell's low corner, enough for get_tbl_adrs to
                // find cell (i, j) again.
                const f32 centre[3] = {g->origin_x + kFloorCell * f32(i) + 1.0f, 0.0f,
                                       g->origin_z + kFloorCell * f32(j) + 1.0f};
                if (search(centre, &stop) || stop) return;
            }
            if (j == jb) break;
        }
        if (i == ib) break;
    }
}

}  // namespace

// ---- one face against the segment in ShapeCpsl ---------------------------------------------------

s32 face_line_case00(const HitShape* seg, const FloorFace* face, const f32* first, const f32* second, f32* out,
                     f32 value) {
    f32 e[3];
    sub(e, second, first);
    // `first` is the end behind the plane and `second` the end in front, so this is positive. With
    // `second` 6 in front and `first` 2 behind, value is -6 and den 8: the crossing lies 0.75 of
    // the way back from `second`.
    const f32 den = dot(e, face->n);
    if (den == 0.0f) return 0;
    madd(out, second, e, value / den);
    s32 angle;
    check_angle(face->n, &angle);
    const bool inside =
        angle == 0x4000 ? NormalClipXY(out, face) && NormalClipYZ(out, face) : NormalClipZX(out, face) != 0;
    if (!inside) return 0;
    f32 d[3];
    sub(d, face->v[0], first);
    // m is the distance of `first` from the plane. With a zero radius, an end lying exactly on the
    // plane gives no hit.
    const f32 m = std::fabs(dot(d, face->n));
    return seg->cpsl.radius + m <= 0.0f ? 0 : 1;
}

namespace {

s32 face_line_any(const FloorFace* face, const HitShape* seg, f32* out, ObjWork* w, bool with_record) {
    const f32* A = seg->cpsl.a;
    const f32* B = seg->cpsl.b;
    // An end exactly on the plane counts as behind it.
    const bool sa = dot(face->n, A) + face->d <= 0.0f;
    const bool sb = dot(face->n, B) + face->d <= 0.0f;
    // With both ends on one side there is no crossing. It is still a hit, placed at A, if each end
    // is under the floor at its own position. Where no floor is found the height query returns the
    // point's own height, so that end cannot count as under.
    if (sa == sb) {
        const f32 ha = with_record ? PlGetFloorHit(w, A) : GetFloorHit(A);
        const f32 hb = with_record ? PlGetFloorHit(w, B) : GetFloorHit(B);
        if (A[1] < ha && B[1] < hb) {
            set(out, A[0], A[1], A[2]);
            return 1;
        }
        return 0;
    }
    f32 d[3];
    if (sa) {
        sub(d, face->v[0], B);
        return face_line_case00(seg, face, A, B, out, dot(d, face->n));
    }
    sub(d, face->v[0], A);
    return face_line_case00(seg, face, B, A, out, dot(d, face->n));
}

}  // namespace

s32 face_line(const FloorFace* face, const HitShape* seg, f32* out) {
    return face_line_any(face, seg, out, nullptr, false);
}

// Takes the record so that the under-the-floor test also sees a ridden surface; PlGetFloorHit may
// end a stale ride on the way.
s32 face_line2(const FloorFace* face, const HitShape* seg, f32* out, ObjWork* w) {
    return face_line_any(face, seg, out, w, true);
}

// ---- casts -------------------------------------------------------------------------------------------

s32 GetFloorHit2(const f32* a, const f32* b, f32* hit) {
    // Returns -1 outside the field, 0 for a hit and 1 for none, the opposite of KageFloorHit,
    // where 1 is the hit.
    if (!field_in_check(a) || !field_in_check(b)) return -1;
    fill_segment(a, b);
    TestedFaces tested{};
    bool found = false;
    f32 best = 0.0f;
    cast_band(a, b, [&](const f32* cell, bool*) {
        bool here = false;
        for (const u32* l = get_tbl_adrs(cell); *l != kFloorListEnd; l++) {
            const FloorFace* f = floor_face(*l);
            // A face can be listed in several cells. The record keeps only ten, so on a long cast
            // an older face may be tested again.
            if (tested_seen(&tested, f)) continue;
            tested_add(&tested, f);
            f32 p[4];
            if (!face_line(f, &ShapeCpsl, p)) continue;
            const f32 d = dist(p, a);
            // `here` starts afresh in each cell, and the cast ends at the first cell with a hit,
            // so `best` compares faces of one cell only.
            if (!here || d < best) {
                best = d;
                set(hit, p[0], p[1], p[2]);
            }
            here = found = true;
        }
        return here;
    });
    return found ? 0 : 1;
}

s32 KageFloorHit(ObjWork* w, const f32* a, const f32* b, f32* hit, f32* normal) {
    if (!field_in_check(a) || !field_in_check(b)) return -1;
    fill_segment(a, b);
    TestedFaces tested{};
    bool found = false;
    f32 best = 0.0f;
    auto take = [&](const f32* p, const f32* n) {
        const f32 d = dist(p, a);
        // Distances are taken from the original start, also when the segment was lifted; on a tie
        // the first hit stays.
        if (found && !(d < best)) return;
        best = d;
        found = true;
        set(hit, p[0], p[1], p[2]);
        set(normal, n[0], n[1], n[2]);
    };
    cast_band(a, b, [&](const f32* cell, bool* stop) {
        bool here = false;
        // While a ride is on, its two triangles replace the cell's faces. If the second does not
        // lie under the start, the cast ends after this cell.
        if (has_tail(w) && w->ride_flags) {
            for (s32 k = 0; k < 2; k++) {
                FloorFace f;
                ride_face(w, k, &f);
                if (!(f.n[1] > 0.0f) || !NormalClipZX(ShapeCpsl.cpsl.a, &f)) {
                    if (k == 1) *stop = true;
                    continue;
                }
                if (std::fabs(f.n[1]) >= 1e-6f) {
                    // A start below the ridden surface is raised to 0.1 above it, so that the
                    // segment crosses the plane. The raised segment stays in place for the next
                    // triangle.
                    const f32 h = face_height(&f, ShapeCpsl.cpsl.a) + 0.1f;
                    const f32 lifted[4] = {a[0], h, a[2], 1.0f};
                    if (ShapeCpsl.cpsl.a[1] < h) fill_segment(lifted, b);
                }
                f32 p[4];
                if (face_line2(&f, &ShapeCpsl, p, w)) {
                    take(p, f.n);
                    here = true;
                }
            }
            return here;
        }
        for (const u32* l = get_tbl_adrs(cell); *l != kFloorListEnd; l++) {
            const FloorFace* f = floor_face(*l);
            if (tested_seen(&tested, f)) continue;
            tested_add(&tested, f);
            // A start under this face's plane is lifted for this face only;
            // a face seen edge-on has no height to lift to.
            const f32 start[4] = {a[0], a[1], a[2], 1.0f};
            bool lifted = false;
            if (std::fabs(f->n[1]) >= 1e-6f) {
                const f32 h = face_height(f, a) + 0.1f;
                const f32 up[4] = {a[0], h, a[2], 1.0f};
                if (a[1] < h) {
                    fill_segment(up, b);
                    lifted = true;
                }
            }
            f32 p[4];
            const s32 r = face_line2(f, &ShapeCpsl, p, w);
            // Restored before the result is looked at, since a miss skips the rest and the next
            // face needs the real start.
            if (lifted) fill_segment(start, b);
            if (!r) continue;
            take(p, f->n);
            here = true;
        }
        return here;
    });
    return found ? 1 : 0;
}

// ---- slopes --------------------------------------------------------------------------------------------

s32 GetfloorPoint_Y(const ObjWork* w, const f32 (*p)[4], f32* heights) {
    // Bits 0 to 3 mark points with the floor above them, bits 4 to 7 points with it below; equal
    // heights set neither.
    s32 bits = 0;
    for (s32 i = 0; i < 4; i++) {
        s32 angle;
        if (GetFloorAngle2(p[i], &angle, &heights[i], w) == -1) heights[i] = w->pos[1];
        // A floor more than 5 units from the point is ignored in favour of the body's own height,
        // so a ledge or pit does not tip the body.
        if (std::fabs(p[i][1] - heights[i]) > 5.0f) heights[i] = w->pos[1];
        if (heights[i] > p[i][1]) bits |= 1 << i;
        else if (heights[i] < p[i][1]) bits |= 0x10 << i;
    }
    return bits;
}

namespace {

s32 angle_of_cos(f32 c) {
    if (c != c) return 0;
    if (c > 1.0f) c = 1.0f;
    if (c < -1.0f) c = -1.0f;
    return s32(std::acos(c) * 10430.379f);
}

void xform(const f32 (*m)[4], const f32* p, f32* out) {
    // The temporary lets out and p be the same array. The point's fourth component is not read;
    // the translation row is added in full.
    f32 r[4];
    for (int j = 0; j < 4; j++) r[j] = p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j];
    copy(out, r);
}

}  // namespace

s32 slope_tilt_step(s32 now, s32 old) {
    // Tilts are angles: the difference is taken the short way round.
    const s32 diff = s16(u16(now - old));
    // With old = 0xfff0 and now = 0x0100 the difference is 272, so the result is 0x0070: one step,
    // wrapped past zero.
    if (diff > 128) return (old + 0x80) & 0xffff;
    if (diff < -128) return (old - 0x80) & 0xffff;
    return now;
}

// Fits the body to the floor in four stages: place the footprint using the old tilt, compare it
// with the floor, raise the sunk points, then take tilt and height from the triangles holding the
// body's position. The record is read as a PlWork without a test, so it must be one.
void Slope_Set(ObjWork* w, const f32 (*points)[4]) {
    PlWork* u = reinterpret_cast<PlWork*>(w);
    const s32 old_x = u->tilt_x, old_z = u->tilt_z;
    // The root frame without and with the floor tilt (the current matrix is
    // left as it was).
    const s32 mode = gMatrixStack.mode;
    gMatrixMode(1);
    sceVu0FMATRIX saved, m1, m2;
    gGetMatrix(saved);
    gUnitMatrix();
    gTranslate(w->pos[0] + u->rest_trn[0][0], w->pos[1] + u->rest_trn[0][1], w->pos[2] + u->rest_trn[0][2]);
    gRotateAZ((w->ang[2] + u->node_ang[0][0]) & 0xffff);
    gRotateAY((w->ang[1] + u->node_ang[0][1]) & 0xffff);
    gRotateAX((w->ang[0] + u->node_ang[0][2]) & 0xffff);
    // m1 is taken before the tilt and gives the reference axes the new tilt is measured against;
    // m2 includes the tilt and places the footprint.
    gGetMatrix(m1);
    gRotateAZ(old_z);
    gRotateAX(old_x);
    gGetMatrix(m2);
    gLoadMatrix(saved);
    gMatrixMode(mode);

    for (s32 i = 0; i < 4; i++) xform(m2, points[i], pos[i]);
    for (s32 i = 0; i < 4; i++)
        if (!field_in_check(pos[i])) return;
    if (u->air_state) {
        auto relax = [](s32 t) {
            // In the air the tilt returns to level by 0x80 a call: 0x190, 0x110, 0x90, 0x10, then
            // 0. Values from 0x8000 up are negative tilts and climb towards 0x10000, which wraps
            // to 0.
            if (t >= -0x7F && t <= 0x7F) return 0;
            return (t >= 1 && t <= 0x7FFF ? t - 0x80 : t + 0x80) & 0xffff;
        };
        u->tilt_x = relax(old_x);
        u->tilt_z = relax(old_z);
        return;
    }
    for (s32 i = 0; i < 3; i++) xform(m1, normal_point_tbl[i], pos[4 + i]);
    f32 ax[3], az[3], d[3];
    sub(d, pos[5], w->pos);
    unit(ax, d);
    sub(d, pos[4], w->pos);
    unit(az, d);
    f32 heights[4];
    const s32 bits = GetfloorPoint_Y(w, pos, heights);
    // With no point under the floor there is nothing to fit. Leaving here also ensures that an
    // anchor is found below, as -1 must not index pad_tbl.
    if (!(bits & 0x0f)) return;
    s32 anchor = -1;
    for (s32 i = 0; i < 4; i++) {
        if (!(bits & (1 << i))) continue;
        // Each sunk point is raised to its floor height, while the others keep the height the old
        // tilt gave them. The lowest-numbered sunk point is the anchor.
        pos[i][1] = heights[i];
        if (anchor < 0) anchor = i;
    }
    for (s32 k = 0; k < 4; k++) {
        const u8* t = pad_tbl[anchor][k];
        const f32* U = pos[t[0]];
        const f32* V = pos[t[1]];
        const f32* W = pos[t[2]];
        // Only X and Z are compared, so changing the body's height further down does not affect
        // later rounds. The loop goes on after a match, and a later triangle that also holds the
        // body overwrites tilt and height.
        if (!NormalClipZX2(w->pos, U, V, W)) continue;
        f32 e1[3], e2[3], c[3], n[3];
        sub(e1, V, U);
        sub(e2, W, V);
        cross(c, e1, e2);
        unit(n, c);
        // A footprint plane seen edge-on carries no height.
        if (std::fabs(n[1]) < 1e-6f) continue;
        // Height at the body's X and Z of the plane with this normal through the anchor.
        const f32 h = -(n[0] * w->pos[0] + n[2] * w->pos[2] - dot(n, pos[anchor])) / n[1];
        f32 side[3], fwd[3];
        // Builds the slope's own side and forward directions; their angles to the untilted axes
        // become the two tilts.
        cross(c, n, az);
        unit(side, c);
        cross(c, ax, n);
        unit(fwd, c);
        s32 alpha = angle_of_cos(dot(side, ax)), beta = angle_of_cos(dot(fwd, az));
        // Caps each tilt at 22.5 degrees before its sign is applied.
        if (alpha > 0x1000) alpha = 0x1000;
        if (beta > 0x1000) beta = 0x1000;
        // The angle from a cosine has no sign, so the slope's rise supplies it. A beta of 0x200
        // stays 0x200 when forward points down and becomes 0xfe00 when it points up; the mask
        // turns 0x10000 into 0.
        s32 nx = (fwd[1] <= 0.0f ? beta : 0x10000 - beta) & 0xffff;
        s32 nz = (side[1] > 0.0f ? alpha : 0x10000 - alpha) & 0xffff;
        if (k == 0) {
            nx = slope_tilt_step(nx, old_x);
            nz = slope_tilt_step(nz, old_z);
        }
        u->tilt_x = nx;
        u->tilt_z = nz;
        w->pos[1] = h;
    }
}

// ---- floor light -------------------------------------------------------------------------------------------

f32 GetFloorIntensity(const f32* p, f32* floor_height) {
    *floor_height = p[1];
    const FloorFace* f = floor_under(p, floor_height);
    if (!f) return 1.0f;
    // The plane through the vertices read as (x, light, z).
    const f32* v0 = f->v[0];
    // Light takes the place of height, so solving the plane for it interpolates between the
    // corners. With 0.2 at (0, 0), 0.6 at (10, 0) and 0.2 at (0, 10), the point (5, 0) gets 0.4.
    const f32 e1[3] = {f->v[1][0] - v0[0], f->v[1][3] - v0[3], f->v[1][2] - v0[2]};
    const f32 e2[3] = {f->v[2][0] - v0[0], f->v[2][3] - v0[3], f->v[2][2] - v0[2]};
    f32 m[3];
    cross(m, e1, e2);
    // Zero means the corners form a line seen from above; the first corner's light then stands for
    // the face.
    if (m[1] == 0.0f) return v0[3];
    const f32 K = m[0] * v0[0] + m[1] * v0[3] + m[2] * v0[2];
    return (K - m[0] * p[0] - m[2] * p[2]) / m[1];
}
