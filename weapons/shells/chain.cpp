// The chain simulation: integration, the tension pass, the relaxation rounds
// and the folded first layout. Everything works in place on the fixed link
// arrays; lengths are compared squared and rooted only where a segment needs
// a correction.
#include "weapons/shells/chain.h"

#include <cmath>
#include <cstring>

// Steps a chain held as an array of links, with the settings for the whole chain kept in link 0.
// Chain_init must therefore run before Chain_move, which reads the count, length and output list
// from there. No velocity is carried between steps: it is taken from the last change of position,
// so whatever the tension and relaxation passes move also becomes motion in the next step.
ChainLink chainwork[kChainSlots][kChainLinks];
f32 vertex[kChainSlots][kChainLinks][4];

const f32 chain_prm[2][9] = {
    {0.16333334f, 0.95f, 0.17f, 0.5f, 0.5f, 0.4f, 1.0f, 0.0625f, 0.0f},
    {0.0f, 0.97f, 0.17f, 0.5f, 0.5f, 0.4f, 1.0f, 0.0625f, 0.0f},
};

namespace {

// Allowed segment length as a share of L: with L = 2 a segment may measure 1.4 to 2.1.
constexpr f32 kMaxFactor = 1.05f, kMinFactor = 0.7f;

f32 dot3(const f32* a) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2]; }
void sub3(f32* d, const f32* a, const f32* b) {
    for (int j = 0; j < 3; j++) d[j] = a[j] - b[j];
}
f32 dist2(const f32* a, const f32* b) {
    f32 d[3];
    sub3(d, a, b);
    return dot3(d);
}
// The unit vector of d; a zero d points straight down.
void unit_or_down(const f32* d, f32* u) {
    const f32 s = dot3(d);
    // Written as a negated test so that a NaN length also takes the downward default instead of
    // reaching the division.
    if (!(s > 0.0f)) {
        u[0] = 0.0f, u[1] = -1.0f, u[2] = 0.0f;
        return;
    }
    const f32 r = 1.0f / std::sqrt(s);
    for (int j = 0; j < 3; j++) u[j] = d[j] * r;
}

// The correction of segment (a, b) in `k`; a zero-length segment shrinks by
// the full minimum along the direction the two links had a step ago.
void segment_k(const ChainLink& a, const ChainLink& b, f32 max, f32 min, f32* k) {
    sub3(k, b.pos, a.pos);
    // A zero result means the links coincide and give no direction; a segment in range returns
    // nonzero with k already cleared.
    if (tension_calc(k, max, min) != 0.0f) return;
    f32 d[3];
    sub3(d, b.old_pos, a.old_pos);
    unit_or_down(d, k);
    // Negative, to match the sign tension_calc gives a segment that is too short: it pushes the
    // links apart.
    for (int j = 0; j < 3; j++) k[j] *= -min;
}

// Places link `to` at max or min from link `from` when their segment leaves
// the range.
void fix(const ChainLink& from, ChainLink& to, f32 max, f32 min) {
    f32 d[3];
    sub3(d, to.pos, from.pos);
    const f32 s = dot3(d);
    if (s > max * max) pos_adj(d, from.pos, to.pos, max);
    else if (s < min * min) pos_adj(d, from.pos, to.pos, min);
}

void forward_pass(ChainLink* c, s32 n, f32 max, f32 min) {
    // Moves links 1 to n - 2 outward from the root and never the last link, so segment (n - 2, n -
    // 1) can end up too long and has to be tested afterwards.
    for (s32 j = 0; j <= n - 3; j++) fix(c[j], c[j + 1], max, min);
}
void backward_pass(ChainLink* c, s32 n, f32 max, f32 min) {
    // The same links worked from the far end, which leaves segment (0, 1) as the one to test.
    for (s32 j = n - 2; j >= 1; j--) fix(c[j + 1], c[j], max, min);
}
bool fits(const ChainLink& a, const ChainLink& b, f32 max) { return dist2(a.pos, b.pos) <= max * max; }

}  // namespace

// Callers may only test the result for zero: it is the length after a correction but the squared
// length inside the range. With max 1.05 and min 0.7, a d of length 2 is scaled by 0.475 to an
// overshoot of 0.95, while a length of 0.5 is scaled by -0.4 and so points backwards with length
// 0.2.
f32 tension_calc(f32* d, f32 max, f32 min) {
    const f32 s = dot3(d);
    if (s == 0.0f) return 0.0f;
    if (s > max * max || s < min * min) {
        const f32 len = std::sqrt(s);
        const f32 f = ((s > max * max) ? len - max : len - min) / len;
        for (int j = 0; j < 3; j++) d[j] *= f;
        return len;
    }
    d[0] = d[1] = d[2] = 0.0f;
    return s;
}

void pos_adj(const f32* d, const f32* a, f32* b, f32 r) {
    f32 u[3];
    unit_or_down(d, u);
    for (int j = 0; j < 3; j++) b[j] = a[j] + r * u[j];
}

void pos_adj_x(const f32* d, const f32* a, f32* b, f32 r) { pos_adj(d, a, b, r); }

void pos_init(ChainLink* c, const f32* root) {
    const s32 n = c[0].count;
    const f32 L = c[0].length;
    auto put = [&](s32 i, f32 dy, f32 dz) {
        ChainLink& l = c[i];
        l.pos[0] = root[0];
        l.pos[1] = root[1] + dy;
        l.pos[2] = root[2] + dz;
        l.pos[3] = 1.0f;
        // Equal old and new positions make the first step start at rest.
        std::memcpy(l.old_pos, l.pos, sizeof l.pos);
    };
    // Fills from both ends at once: with n = 5, links 0 and 4 lie at the root, 1 and 3 one L
    // below, and link 2 is the fold at 2L.
    for (s32 p = 0; p < n / 2; p++) {
        put(p, -L * f32(p), 0.0f);
        put(n - 1 - p, -L * f32(p), 0.0f);
    }
    if (n % 2) {
        put(n / 2, -L * f32(n / 2), 0.0f);
    } else {
        // An even count has two links at the fold. They are set L apart in z and raised by 0.134
        // L, so each is 0.866 L below and 0.5 L beside its upper neighbour, which again makes a
        // segment of length L.
        const f32 y = -L * f32(n / 2 - 1) + (1.0f - std::cos(3.14159265f / 6.0f)) * L;
        put(n / 2 - 1, y, L * 0.5f);
        put(n / 2, y, -L * 0.5f);
    }
}

void Chain_init(ChainLink* c, f32 (*vertex_list)[4], s32 count, const f32* root, f32 length) {
    if (count < 2) count = 2;
    if (count > kChainLinks) count = kChainLinks;
    c[0].count = u8(count);
    c[0].vertex = vertex_list;
    c[0].length = length;
    c[0].spare = 0;
    for (s32 i = 0; i < count; i++) c[i].index = u8(i);
    if (!root) return;
    if (vertex_list) {
        // Only the first vertex is written here; the others are filled by Chain_move.
        std::memcpy(vertex_list[0], root, sizeof(f32) * 3);
        vertex_list[0][3] = 1.0f;
    }
    pos_init(c, root);
}

f32* Chain_move(ChainLink* c, const f32* root, const f32* end, s32 row) {
    const f32* p = chain_prm[row ? 1 : 0];
    const s32 n = c[0].count < 2 ? 2 : c[0].count > kChainLinks ? kChainLinks : c[0].count;
    const f32 L = c[0].length;
    const f32 M = kMaxFactor * L, m = kMinFactor * L;
    bool straight = false;

    // 1. the root
    std::memcpy(c[0].old_pos, c[0].pos, sizeof c[0].pos);
    // Three floats only, so the fourth component set by pos_init survives.
    std::memcpy(c[0].pos, root, sizeof(f32) * 3);

    // 2. integration
    const s32 last_free = end ? n - 2 : n - 1;
    for (s32 i = 1; i <= last_free; i++) {
        ChainLink& l = c[i];
        // The velocity must be read before old_pos is overwritten, or it would be zero. Gravity is
        // added before damping and is damped too: a link at rest on row 0 drops 0.1633 x 0.95 =
        // 0.155.
        for (int j = 0; j < 3; j++) l.vel[j] = l.pos[j] - l.old_pos[j];
        std::memcpy(l.old_pos, l.pos, sizeof l.pos);
        l.vel[1] -= p[0];
        for (int j = 0; j < 3; j++) l.pos[j] += l.vel[j] * p[1];
    }
    if (end) {
        std::memcpy(c[n - 1].old_pos, c[n - 1].pos, sizeof c[n - 1].pos);
        std::memcpy(c[n - 1].pos, end, sizeof(f32) * 3);
    }

    // 3. the tension pass
    f32 k[3], k_prev[3];
    segment_k(c[0], c[1], M, m, k);
    for (s32 i = 1; i <= n - 2; i++) {
        // Both corrections are measured before either of their links moves, so the pass works on
        // the positions left by the integration. The pull back toward the root counts in full, the
        // pull forward by 0.4: with both segments 1 too long in a straight line, the link moves
        // 0.6 toward the root.
        std::memcpy(k_prev, k, sizeof k);
        segment_k(c[i], c[i + 1], M, m, k);
        for (int j = 0; j < 3; j++) c[i].pos[j] += (k[j] * p[5] - k_prev[j]) * p[6];
    }
    if (!end)
        for (int j = 0; j < 3; j++) c[n - 1].pos[j] -= k[j] * p[5] * p[7];

    // 4. a pinned end out of reach: the chain lies straight
    const f32 reach = M * f32(n) - 1.0f;
    if (end && dist2(c[n - 1].pos, c[0].pos) > reach * reach) {
        f32 d[3], u[3];
        sub3(d, c[n - 1].pos, c[0].pos);
        unit_or_down(d, u);
        // The last link is overwritten too, so the chain ends (n - 1) x M from the root and not at
        // the given end point; the returned vertex tells the caller where.
        for (s32 i = 1; i <= n - 1; i++)
            for (int j = 0; j < 3; j++) c[i].pos[j] = c[i - 1].pos[j] + M * u[j];
        straight = true;
    }

    // 5. the relaxation rounds
    if (!straight) {
        if (end) {
            // Each pass breaks off as soon as its one unchecked segment is not too long. The cap
            // of five rounds bounds the cost and can leave a segment out of range.
            for (int r = 0; r < 5; r++) {
                forward_pass(c, n, M, m);
                if (fits(c[n - 2], c[n - 1], M)) break;
                backward_pass(c, n, M, m);
                if (fits(c[0], c[1], M)) break;
            }
        } else {
            for (int r = 0; r < 2; r++) {
                backward_pass(c, n, M, m);
                if (fits(c[0], c[1], M)) break;
                forward_pass(c, n, M, m);
                if (fits(c[n - 2], c[n - 1], M)) break;
                // The last forward pass has put the other segments in range from the root, so
                // drawing in the free end settles the remaining one.
                if (r == 1) {
                    f32 d[3];
                    sub3(d, c[n - 1].pos, c[n - 2].pos);
                    pos_adj(d, c[n - 2].pos, c[n - 1].pos, M);
                }
            }
        }
    }

    // 6. the output
    f32 (*out)[4] = c[0].vertex;
    // Without a vertex list the links have still been stepped, but the caller gets null.
    if (!out) return nullptr;
    for (s32 i = 0; i < n; i++) std::memcpy(out[i], c[i].pos, sizeof c[i].pos);
    if (!end || straight) return out[n - 1];
    return nullptr;
}
