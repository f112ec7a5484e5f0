// The stage data of the set objects: each stage's placement list, its prop
// rows, the explosion points of the stage-20 wrecks and the mirror surfaces
// of stage 15. The arrangements are the test stages' own; their shapes
// (counts, kinds, vitals) are those the props are built for, and are checked
// here when the program is compiled.
#include "world/stage_set.h"

#include <array>

namespace {

constexpr f32 kCentre = 968.0f;

// ---- prop rows ------------------------------------------------------------------------------

// The hit lists of the set-object collision blocks (25 to 27) the rows use:
// list 0 a box that takes damage and that units stand on, list 3 (block 25)
// the stage-2 dome's two spheres.
constexpr s8 kPropBox = 0, kDomeList = 3;

// A prop row of R rows at index r: its prop model is slot-4 part r, its
// broken model part R + r, its debris parts 2R + 2r and 2R + 2r + 1 (those
// parts exist in every stage's slot-4 model), the box as its hit list.
constexpr Set00Row breakable(s32 rows, s32 r, s8 kind, u8 vital, s32 debris = 2) {
    Set00Row row{kind, vital, kPropBox, s8(rows + r), {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}}};
    for (s32 k = 0; k < debris; k++) {
        row.debris[k][0] = s8(2 * rows + 2 * r + k);
        row.debris[k][1] = kind == 2 && k == 0 ? kPropBox : s8(-1);   // a floor piece that carries its riders
        row.debris[k][2] = s8(k);
    }
    return row;
}
constexpr Set00Row solid(s8 hit = kPropBox) { return {-1, 255, hit, -1, {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}}}; }
// A sinking wreck: wreck row w of the explosion-point tables, no debris.
constexpr Set00Row wreck(s32 w) { return {6, 80, kPropBox, s8(w), {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}}}; }

template <std::size_t N, typename F>
constexpr std::array<Set00Row, N> rows_of(F f) {
    std::array<Set00Row, N> a{};
    for (std::size_t r = 0; r < N; r++) a[r] = f(s32(r));
    return a;
}

constexpr auto kRows00 = rows_of<10>([](s32 r) {
    return r < 8 ? breakable(10, r, 0, 80) : r == 8 ? breakable(10, r, 2, 80) : solid();
});
constexpr auto kRows02 = rows_of<12>([](s32 r) { return r == 0 ? solid(kDomeList) : breakable(12, r, 0, 80); });
constexpr auto kRows03 = rows_of<11>([](s32 r) {
    return breakable(11, r, s8(r % 3 == 2 ? 3 : r % 3), r < 5 ? 16 : 80);
});
constexpr auto kRows05 = rows_of<8>([](s32 r) { return breakable(8, r, s8(r % 2), u8(15 + r * 9)); });
constexpr auto kRows06 = rows_of<8>([](s32 r) { return r == 0 ? solid() : breakable(8, r, s8(r % 2), 80); });
constexpr auto kRows07 = rows_of<4>([](s32 r) { return r == 3 ? Set00Row{0, 255, kPropBox, -1, {{-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}, {-1, -1, 0}}} : breakable(4, r, 1, 80); });
constexpr auto kRows08 = rows_of<6>([](s32 r) { return breakable(6, r, s8(r < 3 ? 0 : 4), 80); });
constexpr auto kRows0a = rows_of<3>([](s32 r) { return breakable(3, r, 4, 80, 4); });
constexpr auto kRows0b = rows_of<4>([](s32 r) { return breakable(4, r, s8(r % 2 ? 5 : 1), 80); });
constexpr auto kRowsSpace = rows_of<3>([](s32) { return solid(); });
constexpr auto kRows12 = rows_of<12>([](s32 r) { return breakable(12, r, 0, 80); });
constexpr auto kRows14 = rows_of<4>([](s32 r) { return r < 3 ? wreck(r) : solid(); });

// ---- placement lists --------------------------------------------------------------------------

// n placements over `rows` prop types on a grid around the stage centre (on
// a space stage around the origin of the prop centre's frame), then the end.
template <std::size_t N>
constexpr std::array<StageSetEntry, N + 1> placements(s32 rows, bool space) {
    std::array<StageSetEntry, N + 1> a{};
    for (std::size_t i = 0; i < N; i++) {
        StageSetEntry& e = a[i];
        e.type = s8(s32(i) % rows);
        e.enabled = 1;
        e.ang_y = s16(u16(i * 0x1800));
        const f32 col = f32(s32(i % 6)) - 2.5f, line = f32(s32(i / 6)) - 1.0f;
        e.pos[0] = (space ? 0.0f : kCentre) + col * 140.0f;
        e.pos[1] = space ? line * 60.0f : 0.0f;
        e.pos[2] = (space ? 0.0f : kCentre) + line * 160.0f + 240.0f;
        e.pos[3] = 1.0f;
    }
    a[N].type = -1;
    return a;
}

constexpr auto kSet00 = placements<18>(10, false);
// Stage 2: entry 0 is the dome, at the centre.
constexpr auto kSet02 = [] {
    auto a = placements<10>(12, false);
    a[0].pos[0] = kCentre;
    a[0].pos[2] = kCentre;
    return a;
}();
constexpr auto kSet03 = placements<10>(11, false);
constexpr auto kSet05 = placements<14>(8, false);
constexpr auto kSet06 = placements<11>(8, false);
constexpr auto kSet07 = placements<9>(4, false);
constexpr auto kSet08 = placements<11>(6, false);
constexpr auto kSet0a = placements<8>(3, false);
constexpr auto kSet0b = placements<8>(4, false);
constexpr auto kSet0d = placements<6>(3, true);
constexpr auto kSet0e = placements<7>(3, true);
constexpr auto kSet0f = placements<12>(3, true);
constexpr auto kSet10 = placements<9>(3, true);
constexpr auto kSet12 = placements<10>(12, false);
constexpr auto kSet14 = placements<4>(4, false);

// ---- checks -------------------------------------------------------------------------------------

template <std::size_t N, std::size_t R>
constexpr bool types_within(const std::array<StageSetEntry, N>& list, const std::array<Set00Row, R>&) {
    for (const StageSetEntry& e : list)
        if (e.type != -1 && (e.type < 0 || std::size_t(e.type) >= R)) return false;
    return list[N - 1].type == -1;
}
template <std::size_t R>
constexpr bool rows_sound(const std::array<Set00Row, R>& rows) {
    for (const Set00Row& r : rows) {
        if (r.break_kind == 6 && (r.debris[0][0] != -1 || r.broken < 0 || r.broken > 3)) return false;
        if (r.break_kind < -1 || r.break_kind > 6) return false;
        for (const auto& d : r.debris)
            if (d[0] >= kStageParts) return false;
    }
    return true;
}
template <std::size_t N>
constexpr std::size_t placed(const std::array<StageSetEntry, N>&) { return N - 1; }

static_assert(placed(kSet0f) <= kMirrors, "stage 15 has a mirror per placement");
static_assert(placed(kSet00) == 18 && placed(kSet14) == 4);
static_assert(types_within(kSet00, kRows00) && types_within(kSet02, kRows02) && types_within(kSet03, kRows03) &&
              types_within(kSet05, kRows05) && types_within(kSet06, kRows06) && types_within(kSet07, kRows07) &&
              types_within(kSet08, kRows08) && types_within(kSet0a, kRows0a) && types_within(kSet0b, kRows0b) &&
              types_within(kSet0d, kRowsSpace) && types_within(kSet0e, kRowsSpace) &&
              types_within(kSet0f, kRowsSpace) && types_within(kSet10, kRowsSpace) &&
              types_within(kSet12, kRows12) && types_within(kSet14, kRows14),
              "every placed prop type has its row");
static_assert(rows_sound(kRows00) && rows_sound(kRows02) && rows_sound(kRows03) && rows_sound(kRows05) &&
              rows_sound(kRows06) && rows_sound(kRows07) && rows_sound(kRows08) && rows_sound(kRows0a) &&
              rows_sound(kRows0b) && rows_sound(kRowsSpace) && rows_sound(kRows12) && rows_sound(kRows14),
              "no debris on a sinking wreck, wreck rows 0 to 3, debris parts within the slot");

template <std::size_t N>
const u8* list_bytes(const std::array<StageSetEntry, N>& a) { return reinterpret_cast<const u8*>(a.data()); }

}  // namespace

const u8* const StageSetTable[kStages] = {
    list_bytes(kSet00), nullptr, list_bytes(kSet02), list_bytes(kSet03), nullptr, list_bytes(kSet05),
    list_bytes(kSet06), list_bytes(kSet07), list_bytes(kSet08), nullptr, list_bytes(kSet0a), list_bytes(kSet0b),
    nullptr, list_bytes(kSet0d), list_bytes(kSet0e), list_bytes(kSet0f), list_bytes(kSet10), nullptr,
    list_bytes(kSet12), nullptr, list_bytes(kSet14), nullptr, nullptr,
};

const Set00Row* const set00_parm_tbl[kStages] = {
    kRows00.data(), nullptr, kRows02.data(), kRows03.data(), nullptr, kRows05.data(), kRows06.data(),
    kRows07.data(), kRows08.data(), nullptr, kRows0a.data(), kRows0b.data(), nullptr, kRowsSpace.data(),
    kRowsSpace.data(), kRowsSpace.data(), kRowsSpace.data(), nullptr, kRows12.data(), nullptr, kRows14.data(),
    nullptr, nullptr,
};
const u8 set00_row_count[kStages] = {10, 0, 12, 11, 0, 8, 8, 4, 6, 0, 3, 4, 0, 3, 3, 3, 3, 0, 12, 0, 4, 0, 0};

// ---- wrecks -------------------------------------------------------------------------------------

namespace {
template <int Spread>
constexpr std::array<std::array<f32, 4>, 16> wreck_points() {
    std::array<std::array<f32, 4>, 16> a{};
    for (int i = 0; i < 16; i++) a[std::size_t(i)] = {f32((i % 4) * Spread - 45), f32((i / 4) * 10), f32((i % 3) * 20 - 20), 1.0f};
    return a;
}
constexpr auto kBreakVec00 = wreck_points<30>();
constexpr auto kBreakVec01 = wreck_points<20>();
}  // namespace

const f32 (*const stg14_break_vec00)[4] = reinterpret_cast<const f32(*)[4]>(kBreakVec00.data());
const f32 (*const stg14_break_vec01)[4] = reinterpret_cast<const f32(*)[4]>(kBreakVec01.data());
const f32 (*const stg14_break_ptr[4])[4] = {stg14_break_vec00, stg14_break_vec01, stg14_break_vec00, stg14_break_vec00};
const u8 stg14_break_rnd[32] = {0, 0, 4, 4, 8, 8, 12, 12, 1, 1, 5, 5, 9, 9, 13, 13,
                                2, 2, 6, 6, 10, 10, 14, 14, 3, 3, 7, 7, 11, 11, 15, 15};

// ---- mirrors ------------------------------------------------------------------------------------

const MirrorVertex MirrorVertexTbl00[4] = {
    {{129.8769f, -55.7886f, 0.001017f, 32768.0f}, {0, 0, 1, -1}, {128, 128, 128, 128}, {0.962894f, 0.695516f, 1, 0}},
    {{129.8769f, 55.7886f, 0.001017f, 32768.0f}, {0, 0, 1, -1}, {51, 51, 51, 128}, {0.962894f, 0.304485f, 1, 0}},
    {{-129.8769f, -55.7886f, 0.001017f, 0.0f}, {0, 0, 1, 1}, {128, 128, 128, 128}, {0.037106f, 0.695516f, 1, 0}},
    {{-129.8769f, 55.7886f, 0.001017f, 0.0f}, {0, 0, 1, -1}, {51, 51, 51, 128}, {0.037106f, 0.304485f, 1, 0}},
};

namespace {
// The folded surface: six quads over x -97.34 to 97.34, alternately folded
// back to z -29.51 and forward to 1.12, each a strip of four vertices.
constexpr std::array<MirrorVertex, 24> folded() {
    std::array<MirrorVertex, 24> a{};
    constexpr f32 x0 = -97.34f, x1 = 97.34f, s0 = 0.0215f, s1 = 0.9788f;
    for (int q = 0; q < 6; q++) {
        const f32 xa = x0 + (x1 - x0) * f32(q) / 6.0f, xb = x0 + (x1 - x0) * f32(q + 1) / 6.0f;
        const f32 za = q % 2 ? -29.51f : 1.12f, zb = q % 2 ? 1.12f : -29.51f;
        const f32 sa = s0 + (s1 - s0) * f32(q) / 6.0f, sb = s0 + (s1 - s0) * f32(q + 1) / 6.0f;
        const f32 nx = q % 2 ? -0.7071f : 0.7071f;
        for (int k = 0; k < 4; k++) {
            MirrorVertex& v = a[std::size_t(4 * q + k)];
            const bool right = k >= 2, top = k % 2;
            v.pos[0] = right ? xb : xa;
            v.pos[1] = top ? 55.7886f : -55.7886f;
            v.pos[2] = right ? zb : za;
            v.pos[3] = k < 2 ? 32768.0f : 0.0f;
            v.normal[0] = nx;
            v.normal[2] = 0.7071f;
            v.normal[3] = k == 2 ? 1.0f : -1.0f;
            for (int c = 0; c < 3; c++) v.colour[c] = top ? 51.0f : 128.0f;
            v.colour[3] = 128.0f;
            v.st[0] = right ? sb : sa;
            v.st[1] = top ? 0.3145f : 0.6855f;
            v.st[2] = 1.0f;
        }
    }
    return a;
}
constexpr auto kFolded = folded();
}  // namespace

const MirrorVertex (&MirrorVertexTbl01)[24] = *reinterpret_cast<const MirrorVertex(*)[24]>(kFolded.data());
