// The special unit draws: EX lists per type, rest data, joint bending, the
// track scroll, the dispatch by unit type and the packets of the EX draws.
#include <cmath>
#include <limits>
#include <map>
#include "weapons/shells/hammer.h"
#include "engine/gmath.h"

#include "platform/gif.h"
#include "platform/gs_core.h"
#include "unitex_env.h"
#include "world/pose.h"
#include "world/view_work.h"

namespace {

struct ListSpec {
    u8 part, texture;
    u16 count;
};

// The EX lists of each type as the program must hold them.
const std::map<u8, std::vector<ListSpec>> kLists = {
    {0x04, {{21, 1, 28}, {24, 1, 28}}},
    {0x05, {{20, 1, 28}, {22, 1, 28}}},
    {0x06, {{20, 1, 28}, {22, 1, 28}, {35, 3, 109}}},
    {0x0c, {{20, 3, 176}, {22, 3, 176}}},
    {0x0d, {{19, 3, 40}, {20, 3, 40}}},
    {0x0e, {{20, 3, 38}, {22, 3, 38}, {19, 1, 42}, {21, 1, 46}}},
    {0x0f, {{20, 3, 38}, {22, 3, 38}, {19, 1, 42}, {21, 1, 46}}},
    {0x23, {{19, 1, 68}, {20, 0, 68}, {21, 1, 68}, {22, 0, 68}}},
};

const ExVertex* copy_of(u32 addr) { return ee_as<ExVertex>(addr); }

// ---- binding ------------------------------------------------------------------------------

TEST_F(UnitExTest, BindingCopiesEachTypesListsAndFillsVtxWork) {
    std::vector<u32> types;
    for (u32 t = 0; t < 0x2b; t++) types.push_back(t);
    for (u32 t : {0x2b, 0x30, 0x3d, 0xff}) types.push_back(t);   // no tables; battleships among them
    for (u32 t : types) {
        SCOPED_TRACE(t);
        SetUp();
        std::memset(&Vtx_work[2], 0x5a, sizeof Vtx_work[2]);
        const VtxWorkSlot before = Vtx_work[2];
        P_trEX_Pkt_ptr = 0;
        PlWork* u = unit(2, u8(t), 1);
        PlEX_vrtx_init(u);
        EXPECT_EQ(P_trEX_Pkt_ptr, EE_PL_EX_PKT);
        const auto it = kLists.find(u8(t));
        if (it == kLists.end()) {
            // Nothing else is done for a type without lists.
            EXPECT_EQ(std::memcmp(&Vtx_work[2], &before, sizeof before), 0);
            continue;
        }
        const auto& want = it->second;
        const VtxWorkSlot& w = Vtx_work[2];
        ASSERT_EQ(w.count, s32(want.size()));
        u32 at = PltransEx_Vtx(2);
        for (size_t i = 0; i < want.size(); i++) {
            const VtxWorkEntry& e = w.entry[i];
            EXPECT_EQ(e.part, want[i].part);
            EXPECT_EQ(e.texture, want[i].texture);
            EXPECT_EQ(e.count, want[i].count);
            EXPECT_EQ(e.source, PlVtxTbl[t][i].table);
            EXPECT_EQ(e.copy, at);
            EXPECT_EQ(Vtx_work_adrs(u, s32(i)), at);
            EXPECT_EQ(std::memcmp(ee_ptr(at), e.source, e.count * sizeof(ExVertex)), 0);
            at += e.count * sizeof(ExVertex);
        }
        EXPECT_LE(at, PltransEx_Vtx(3));
        EXPECT_EQ(Vtx_work_adrs(u, w.count), 0u);
        EXPECT_EQ(Vtx_work_adrs(u, -1), 0u);
    }
    // Type 0x05 draws the lists of type 0x04.
    EXPECT_EQ(PlVtxTbl[5][0].table, PlVtxTbl[4][0].table);
}

// Every list is a set of strips in the vertex format of the pipelines, and
// every motion descriptor names vertices of its list within the room.
TEST_F(UnitExTest, TablesHoldTheirCountsAndFormat) {
    const std::map<u8, u8> kinds = {{0x04, 1}, {0x05, 1}, {0x06, 2}, {0x0c, 3}, {0x0d, 1},
                                    {0x0e, 1}, {0x0f, 1}, {0x11, 4}, {0x23, 5}, {0x29, 6}};
    auto check_list = [](const ExVertex* v, s32 n) {
        EXPECT_EQ(v[0].pos[3], 32768.0f);
        EXPECT_EQ(v[1].pos[3], 32768.0f);
        for (s32 i = 0; i < n; i++) {
            EXPECT_TRUE(v[i].pos[3] == 0.0f || v[i].pos[3] == 32768.0f) << i;
            EXPECT_TRUE(std::fabs(v[i].normal[3]) == 1.0f) << i;
            EXPECT_EQ(v[i].colour[0], 127.5f);
            EXPECT_EQ(v[i].colour[3], 128.0f);
            EXPECT_EQ(v[i].st[2], 1.0f);
        }
    };
    auto index_ok = [](s16 k, s32 n) { return k >= 0 && k % 4 == 0 && k < 4 * n; };
    for (u32 t = 0; t < u32(kExTypes); t++) {
        SCOPED_TRACE(t);
        const auto k = kinds.find(u8(t));
        EXPECT_EQ(PlVerType[t], k == kinds.end() ? 0 : k->second);
        const PlVtxDesc* lists = PlVtxTbl[t];
        EXPECT_EQ(lists != nullptr, kLists.count(u8(t)) == 1);
        if (!lists) {
            EXPECT_EQ(PlVerTbl[t], nullptr);
            continue;
        }
        for (const PlVtxDesc* d = lists; d->table; d++) check_list(d->table, d->count);
        const PlVerDesc* descs = PlVerTbl[t];
        EXPECT_EQ(descs != nullptr, t != 0x0c);
        for (s32 i = 0; descs && descs[i].half; i++) {
            const PlVerDesc& d = descs[i];
            ASSERT_TRUE(lists[i].table);
            EXPECT_EQ(d.e, lists[i].part);
            EXPECT_LE(d.half_count, kVerRoom);
            EXPECT_LE(d.full_count, kVerRoom);
            if (t == 0x06) {
                EXPECT_TRUE(d.half_count == 14 && d.full_count == 7);
            }
            if (t == 0x23) {
                EXPECT_TRUE(d.half_count == 16 && d.full_count == 16);
            }
            for (s32 j = 0; j < d.half_count; j++) EXPECT_TRUE(index_ok(d.half[j], lists[i].count));
            for (s32 j = 0; j < d.full_count; j++) EXPECT_TRUE(index_ok(d.full[j], lists[i].count));
        }
    }
    const u8 parts0c[2][3] = {{5, 4, 20}, {9, 8, 22}};
    for (int i = 0; i < 2; i++) {
        const Pl0cVerDesc& d = pl0c_ver_tbl[i];
        EXPECT_TRUE(d.a == parts0c[i][0] && d.b == parts0c[i][1] && d.e == parts0c[i][2]);
        EXPECT_TRUE(d.half_count == 32 && d.full_count == 8 && d.quarter_count == 32 && d.three_quarter_count == 32);
    }
    const u8 tracks[4][3] = {{21, 2, 132}, {24, 2, 132}, {20, 1, 104}, {21, 1, 104}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(ex11_tbl[i].part, tracks[i][0]);
        EXPECT_EQ(ex11_tbl[i].texture, tracks[i][1]);
        EXPECT_EQ(ex11_tbl[i].count, tracks[i][2]);
        check_list(ex11_tbl[i].table, ex11_tbl[i].count);
    }
}

// ---- joint bending ------------------------------------------------------------------------

void rot_x(sceVu0FMATRIX m, s32 angle) {
    sceVu0UnitMatrix(m);
    m[1][1] = m[2][2] = gCos(angle);
    m[1][2] = gSin(angle);
    m[2][1] = -gSin(angle);
}

// xyz of p x m.
void apply(const sceVu0FMATRIX m, const f32* p, f32 w, f32* out) {
    const sceVu0FVECTOR v = {p[0], p[1], p[2], w};
    sceVu0FVECTOR r;
    sceVu0ApplyMatrix(r, m, v);
    std::memcpy(out, r, 12);
}

void expect_near3(const f32* a, const f32* b, f32 tol) {
    for (int c = 0; c < 3; c++) EXPECT_NEAR(a[c], b[c], tol) << c;
}

// A mech's joint cover bends about the joint its part E sits at: E hangs on
// node A (the reference node of E's option-part record, a rigid kind-1
// part), and B is the node above A in the skeleton. A cover whose A and B
// lie elsewhere (an arm joint for a cover on the shin) stretches its full
// ring from E to B across the picture.
TEST_F(UnitExTest, MechCoversBendAboutTheJointTheirPartHangsOn) {
    // The node above each node of the mech skeleton (-1: the root).
    const s8 parent[19] = {-1, 0, 1, 2, 3, 4, 5, 2, 7, 8, 9, 2, 1, 12, 13, 14, 12, 16, 17};
    int covers = 0;
    for (const u8 t : {0x04, 0x05, 0x06, 0x0d, 0x0e, 0x0f}) {
        SCOPED_TRACE(testing::Message() << "type 0x" << std::hex << int(t));
        for (const PlVerDesc* d = PlVerTbl[t]; d && d->half; d++) {
            const OptPartRec* r = PlOptList(PlOptDataOf(t));
            while (r && r->node != -1 && r->node != d->e) r++;
            ASSERT_TRUE(r && r->node == d->e) << "part " << int(d->e) << " has no option-part record";
            EXPECT_EQ(r->kind, 1);
            EXPECT_EQ(d->a, r->ref) << "part " << int(d->e);
            ASSERT_LT(d->a, 19);
            EXPECT_EQ(d->b, parent[d->a]) << "part " << int(d->e);
            covers++;
        }
    }
    EXPECT_EQ(covers, 16);
}

// With every part of the unit in one pose the joints are straight: each list
// copy keeps its table's vertices, and one EX record is put.
TEST_F(UnitExTest, StraightJointsLeaveTheRestVertices) {
    sceVu0FMATRIX rigid;
    const f32 ang[3] = {0.3f, -0.8f, 0.2f};
    sceVu0FMATRIX id;
    sceVu0UnitMatrix(id);
    cpVu0RotMatrixXYZ(rigid, id, ang);
    rigid[3][0] = 40.0f, rigid[3][1] = -12.0f, rigid[3][2] = 300.0f;
    for (bool identity : {true, false}) {
        for (u8 t : {0x04, 0x05, 0x06, 0x0c, 0x0d, 0x0e, 0x0f, 0x23}) {
            SCOPED_TRACE(testing::Message() << "type " << int(t) << (identity ? " identity" : " rigid"));
            SetUp();
            PlWork* u = bound(1, t, 4);
            if (!identity)
                for (auto& m : u->parts_mtx) sceVu0CopyMatrix(m, rigid);
            P_PlVerMove(u);
            EXPECT_EQ(ex_records(), 1);
            const VtxWorkSlot& w = Vtx_work[1];
            for (s32 i = 0; i < w.count; i++) {
                const ExVertex* c = copy_of(w.entry[i].copy);
                const ExVertex* s = w.entry[i].source;
                for (s32 v = 0; v < w.entry[i].count; v++) {
                    expect_near3(c[v].pos, s[v].pos, identity ? 1e-5f : 2e-3f);
                    expect_near3(c[v].normal, s[v].normal, identity ? 1e-6f : 1e-4f);
                    EXPECT_EQ(c[v].pos[3], s[v].pos[3]);
                    EXPECT_EQ(c[v].normal[3], s[v].normal[3]);
                    EXPECT_EQ(std::memcmp(c[v].colour, s[v].colour, 32), 0);
                }
            }
        }
    }
}

// Part B bent about X by theta against A (= E): the half ring of a kind 1
// list turns by theta / 2, the full ring goes with B; kind 3 turns its rings
// by a quarter, a half and three quarters; kind 5 writes a vertex to every
// index of its group.
TEST_F(UnitExTest, BentJointsTurnTheRingsByTheirShare) {
    constexpr s32 kTheta = 0x1000;
    sceVu0FMATRIX bent;
    rot_x(bent, kTheta);
    auto turned = [](const ExVertex& rest, s32 angle, f32* pos, f32* nrm) {
        sceVu0FMATRIX r;
        rot_x(r, angle);
        apply(r, rest.pos, 1.0f, pos);
        apply(r, rest.normal, 0.0f, nrm);
    };
    // got: vertex k of the copy; rest: the vertex whose rest data moves there.
    const ExVertex* s = nullptr;
    const ExVertex* c = nullptr;
    auto expect_turned = [&](s32 k, const ExVertex& rest, s32 angle) {
        f32 p[3], n[3];
        turned(rest, angle, p, n);
        expect_near3(c[k].pos, p, 2e-3f);
        expect_near3(c[k].normal, n, 2e-4f);
        EXPECT_EQ(c[k].pos[3], s[k].pos[3]);   // w untouched
        EXPECT_EQ(c[k].normal[3], s[k].normal[3]);
    };

    // Kind 1 (type 0x04, list 0: A 14, B 13, E 21).
    PlWork* u = bound(0, 0x04, 0);
    const PlVerDesc& d = PlVerTbl[0x04][0];
    ASSERT_TRUE(d.a == 14 && d.b == 13 && d.e == 21);
    sceVu0CopyMatrix(u->parts_mtx[d.b], bent);
    P_PlVerMove(u);
    c = copy_of(Vtx_work[0].entry[0].copy);
    s = Vtx_work[0].entry[0].source;
    for (s32 j = 0; j < d.half_count; j++) expect_turned(d.half[j] / 4, s[d.half[j] / 4], kTheta / 2);
    for (s32 j = 0; j < d.full_count; j++) expect_turned(d.full[j] / 4, s[d.full[j] / 4], kTheta);
    // Ring 0 (vertex 0) stays with the part.
    expect_near3(c[0].pos, s[0].pos, 0.0f);

    // Kind 3 (type 0x0c, list 0: A 5, B 4, E 20).
    SetUp();
    u = bound(0, 0x0c, 0);
    sceVu0CopyMatrix(u->parts_mtx[4], bent);
    P_PlVerMove(u);
    const Pl0cVerDesc& q = pl0c_ver_tbl[0];
    c = copy_of(Vtx_work[0].entry[0].copy);
    s = Vtx_work[0].entry[0].source;
    const s16* rings[3] = {q.quarter, q.half, q.three_quarter};
    for (int r = 0; r < 3; r++)
        for (s32 j = 0; j < 32; j++) expect_turned(rings[r][j] / 4, s[rings[r][j] / 4], (r + 1) * kTheta / 4);
    // The hem corners: every index of a group gets the corner.
    const s16* g = q.full + 8;
    for (s32 j = 0; j < 8; j++, g++) {
        for (; *g != 0; g++) expect_turned(*g / 4, s[q.full[j] / 4], kTheta);
    }

    // Kind 5 (type 0x23, list 0: A 5, B 6, E 19): the groups end with -1.
    SetUp();
    u = bound(0, 0x23, 0);
    sceVu0CopyMatrix(u->parts_mtx[6], bent);
    P_PlVerMove(u);
    const PlVerDesc& f = PlVerTbl[0x23][0];
    c = copy_of(Vtx_work[0].entry[0].copy);
    s = Vtx_work[0].entry[0].source;
    s32 written = 0;
    g = f.half + 16;
    for (s32 j = 0; j < 16; j++, g++)
        for (; *g >= 0; g++, written++) expect_turned(*g / 4, s[f.half[j] / 4], kTheta / 2);
    EXPECT_EQ(written, 34);   // both strips, the seam twice in each
}

// The half angle is truncated toward zero: a joint angle of -3 turns the half
// ring by 1, not 2. A list whose part is hidden is bent all the same.
TEST_F(UnitExTest, HalfAngleTruncatesTowardZero) {
    set_visible(0);
    PlWork* u = bound(3, 0x06, 2);
    set_units([&](PlWork& w) { w.node_ang[12][2] = -3; });   // X
    P_PlVerMove(u);
    const PlVerDesc& d = PlVerTbl[0x06][1];
    const ExVertex* c = copy_of(Vtx_work[3].entry[1].copy);
    const ExVertex& rest = Vtx_work[3].entry[1].source[d.half[1] / 4];
    sceVu0FMATRIX r1, r2;
    rot_x(r1, 1);
    rot_x(r2, 2);
    f32 p1[3], p2[3];
    apply(r1, rest.pos, 1.0f, p1);
    apply(r2, rest.pos, 1.0f, p2);
    ASSERT_GT(std::fabs(p1[1] - p2[1]) + std::fabs(p1[2] - p2[2]), 1e-4f);
    expect_near3(c[d.half[1] / 4].pos, p1, 1e-5f);
    // The whip (list 2) is not moved by the joint covers.
    EXPECT_EQ(std::memcmp(copy_of(Vtx_work[3].entry[2].copy), Vtx_work[3].entry[2].source, 109 * 64), 0);
}

// Battleships are bound through the same path: their type has no kind, and
// nothing moves or is put for them.
TEST_F(UnitExTest, BattleshipTypesGetNoMotion) {
    for (s32 t : {0x2b, 0x30, 0x3d, 0xff, -1}) {
        SCOPED_TRACE(t);
        SetUp();
        VerWork[4].kind = 1;
        VerWork[4].count = 3;
        P_PlVerInit(4, t);
        EXPECT_EQ(VerWork[4].kind, 0);
        EXPECT_EQ(VerWork[4].count, 0);
        PlWork* u = unit(0, u8(t), 4);
        PlEX_vrtx_init(u);
        P_PlVerMove(u);
        EXPECT_EQ(ex_records(), 0);
    }
    // Model numbers outside 0 to 5 are left alone.
    const VerWorkRec before = VerWork[0];
    P_PlVerInit(6, 0x04);
    P_PlVerInit(-1, 0x04);
    EXPECT_EQ(std::memcmp(&VerWork[0], &before, sizeof before), 0);
    // A slot bound to no model record moves nothing.
    PlWork* u = bound(0, 0x11, 0);
    pl_mdl_work[0].model_record = 0;
    u->track_move = 1;
    set_units([&](PlWork& w) { w.mode_l = s8(0x21); });
    P_PlVerMove(u);
    EXPECT_EQ(CaterWork[0][0], 0.0f);
    EXPECT_EQ(ex_records(), 0);
}

// ---- track scroll ---------------------------------------------------------------------------

TEST_F(UnitExTest, TrackScrollSpeedsReversalAndWrap) {
    struct Case {
        const char* name;
        u8 type;
        u8 moved, mode;
        s32 r;
        u16 flags;
        f32 start[2], want[2];
    } cases[] = {
        {"standing", 0x11, 0, 0x21, 0x300, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"pivot right", 0x11, 1, 0x31, 5, 0, {0.5f, 0.5f}, {0.485f, 0.515f}},
        {"pivot left", 0x11, 1, 0x31, -5, 0, {0.5f, 0.5f}, {0.515f, 0.485f}},
        {"pivot still", 0x11, 1, 0x31, 0, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"other mode", 0x11, 1, 0x01, 5, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"0x29 pivot", 0x29, 1, 0x01, 5, 0, {0.5f, 0.5f}, {0.485f, 0.515f}},
        {"0x29 other", 0x29, 1, 0x31, 5, 0, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {"0x20 sharp right", 0x11, 1, 0x20, 0x201, 0, {0.5f, 0.5f}, {0.49f, 0.51f}},
        {"0x20 right", 0x11, 1, 0x20, 0x200, 0, {0.5f, 0.5f}, {0.505f, 0.505f}},
        {"0x20 sharp left", 0x11, 1, 0x20, -0x201, 0, {0.5f, 0.5f}, {0.51f, 0.49f}},
        {"0x20 straight", 0x11, 1, 0x20, 0, 0, {0.5f, 0.5f}, {0.505f, 0.505f}},
        {"0x21 sharp right", 0x11, 1, 0x21, 0x101, 0, {0.5f, 0.5f}, {0.5025f, 0.51f}},
        {"0x21 right", 0x11, 1, 0x21, 0xa1, 0, {0.5f, 0.5f}, {0.505f, 0.51f}},
        {"0x21 slight right", 0x11, 1, 0x21, 0xa0, 0, {0.5f, 0.5f}, {0.51f, 0.51f}},
        {"0x21 sharp left", 0x11, 1, 0x21, -0x101, 0, {0.5f, 0.5f}, {0.51f, 0.5025f}},
        {"0x21 left", 0x11, 1, 0x21, -0xa1, 0, {0.5f, 0.5f}, {0.51f, 0.505f}},
        {"0x21 straight", 0x11, 1, 0x21, 0, 0, {0.5f, 0.5f}, {0.51f, 0.51f}},
        {"reversed", 0x11, 1, 0x21, 0x101, 0x100, {0.5f, 0.5f}, {0.49f, 0.4975f}},
        {"wraps above 2", 0x11, 1, 0x31, -5, 0, {1.99f, 0.5f}, {1.005f, 0.485f}},
        {"wraps below 0", 0x11, 1, 0x31, 5, 0, {0.001f, 1.99f}, {0.986f, 1.005f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        PlWork* u = bound(2, c.type, 3);
        set_units([&](PlWork& w) { w.mode_l = s8(c.mode); });
        set_units([&](PlWork& w) { w.obj.turn[1] = c.r; });
        set_units([&](PlWork& w) { w.act_flags = u16(c.flags); });
        u->track_move = c.moved;
        CaterWork[0][2] = c.start[0];
        CaterWork[1][2] = c.start[1];
        P_PlVerMove(u);
        EXPECT_NEAR(CaterWork[0][2], c.want[0], 1e-6f);
        EXPECT_NEAR(CaterWork[1][2], c.want[1], 1e-6f);
        EXPECT_EQ(u->track_move, 0);
        EXPECT_EQ(ex_records(), 1);
        EXPECT_EQ(CaterWork[0][1], 0.0f);   // other slots untouched
    }
}

// ---- dispatch ---------------------------------------------------------------------------------

TEST_F(UnitExTest, DispatchByUnitType) {
    std::map<u8, PlTransExFn> want;
    want[0x00] = Player_transEX00;
    for (u8 t : {0x04, 0x05, 0x0c, 0x0d, 0x0e, 0x0f, 0x23}) want[t] = Player_transEXjc;
    want[0x06] = Player_transEX06;
    want[0x11] = Player_transEX11;
    want[0x29] = Player_transEX29;
    for (u8 t : {0x01, 0x02, 0x03, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x10, 0x12, 0x13, 0x14, 0x20, 0x21, 0x22, 0x24, 0x25,
                 0x26, 0x27, 0x28})
        want[t] = Player_transEX99;
    for (u32 t = 0; t < u32(kExJumpTypes); t++) {
        const auto it = want.find(u8(t));
        EXPECT_EQ(Player_transEX_jmp[t], it == want.end() ? nullptr : it->second) << t;
    }
    // Types with no entry, past the table, or drawing nothing queue nothing;
    // a unit of a cover type bound with its lists draws them.
    for (u32 t : {0x15u, 0x1fu, 0x2au, 0x2bu, 0x2cu, 0x30u, 0xffu, 0x01u, 0x28u}) {
        PlWork* u = unit(0, u8(t), 0);
        Vtx_work[0] = {};
        Player_transEX(u, 0);
        Player_transEX(u, 1);
        EXPECT_TRUE(queued().empty()) << t;
    }
    PlWork* u = bound(1, 0x04, 1);
    for (s32 p : {21, 24}) pl_mdl_work[1].parts[p].local_screen[3][3] = 1.0f;
    Player_transEX(u, 0);
    EXPECT_EQ(queued().size(), 2u);
    Player_transEX(nullptr, 0);
}

// ---- the EX draws -----------------------------------------------------------------------------

// A view of the part frames: clip space is the frame scaled by 1/50 (w 1),
// the screen 2048 + 4 x (x, y), 1000 + 4 z.
// A part at the world origin seen by a view that scales by 4 about the
// screen centre; the draws derive the part's matrices from these.
void set_view(PartsMatrixBlock* b) {
    sceVu0UnitMatrix(b->world);
    f32(*clip)[4] = crr_view->world_clip;
    sceVu0UnitMatrix(clip);
    for (int i = 0; i < 3; i++) clip[i][i] = 0.02f;
    const sceVu0FMATRIX s = {{4, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 4, 0}, {2048, 2048, 1000, 1}};
    sceVu0CopyMatrix(crr_view->world_screen, s);
}

u32 dma_qwc(u32 packet) { return u32(ld64(packet) & 0xffff); }

// Lists share the slot area equally whether drawn or not; a hidden list is
// not drawn.
TEST_F(UnitExTest, CoverListsShareTheSlotAreaAndSkipHiddenParts) {
    PlWork* u = bound(1, 0x0e, 2);
    for (const auto& e : Vtx_work[1].entry) set_view(&pl_mdl_work[1].parts[e.part]);
    set_visible(~(1u << 22));   // list 1
    Player_transEX(u, 0);
    const u32 area = pl_ex_packet_area(1);
    const std::vector<u32> want = {area, area + 2 * 560 * 16, area + 3 * 560 * 16};
    ASSERT_EQ(queued(), want);
    EXPECT_EQ(dma_qwc(want[0]), 3u * 38 + 6);
    EXPECT_EQ(dma_qwc(want[2]), 3u * 46 + 6);

    // The slot area of the other frame parity.
    Ps2_w->draw_index = 1;
    EXPECT_EQ(pl_ex_packet_area(1), area + 5 * kExPktSlotBytes);
    Ps2_w->draw_index = 0;

    // A slot without lists (never bound) shares nothing out.
    SetUp();
    PlWork* v = unit(2, 0x0d, 3);
    Player_transEX(v, 0);
    EXPECT_TRUE(queued().empty());
}

TEST_F(UnitExTest, TheWhipIsAlwaysDrawnAndTheCoversOnlyByTheMask) {
    PlWork* u = bound(4, 0x06, 5);
    for (const auto& e : Vtx_work[4].entry) set_view(&pl_mdl_work[4].parts[e.part]);
    const u32 area = pl_ex_packet_area(4);
    set_visible(0);
    Player_transEX(u, 0);
    EXPECT_TRUE(queued().empty());
    Player_transEX(u, 1);
    ASSERT_EQ(queued(), std::vector<u32>{area + 1120 * 16});
    EXPECT_EQ(dma_qwc(area + 1120 * 16), 3u * 109 + 6);
    set_visible(0xffffffffu);
    Player_transEX(u, 0);
    const std::vector<u32> want = {area + 1120 * 16, area, area + 560 * 16};
    EXPECT_EQ(queued(), want);
}

// Vertex v of a strip packet whose vertices start at qword `first`.
u32 vtx(u32 packet, u32 first, u32 v, u32 reg) { return packet + (first + 3 * v + reg) * 16; }
bool no_kick(u32 packet, u32 first, u32 v) { return (ld32(vtx(packet, first, v, 2) + 12) & 0x8000) != 0; }

TEST_F(UnitExTest, TrackPacketCarriesTheScrollAndGuardsItsProjection) {
    PlWork* u = bound(3, 0x11, 1);
    for (s32 p : {21, 24}) set_view(&pl_mdl_work[3].parts[p]);
    VramW& tex = PlMdlTbl()[1].model.vram[2];
    tex.tbp = 0x2345;
    tex.tbw = 1;
    tex.width = tex.height = 64;
    tex.clut_psm = -1;
    pl_mdl_work[3].head.fog = 0x7f0;
    CaterWork[0][3] = 0.25f;
    CaterWork[1][3] = 1.5f;
    set_visible(~(1u << 24));
    Player_transEX(u, 0);
    EXPECT_EQ(pl11_st_scr[0], 0.25f);
    EXPECT_EQ(pl11_st_scr[1], 1.5f);
    const u32 p = pl_ex_packet_area(3);
    ASSERT_EQ(queued(), std::vector<u32>{p});

    constexpr u32 n = 132;
    EXPECT_EQ(dma_qwc(p), 3 * n + 5);
    EXPECT_EQ((ld64(p) >> 31) & 1, 1u);                       // interrupt
    EXPECT_EQ(ld32(p + 28), (0x50u << 24) | (3 * n + 4));     // DIRECT
    EXPECT_EQ(ld64(p + 32) & 0x7fff, 2u);                     // two A+D loops
    EXPECT_EQ(ld64(p + 48), 0u);                              // CLAMP_1 = 0 (repeat)
    EXPECT_EQ(ld64(p + 56), u64(GS_CLAMP_1));
    EXPECT_EQ(ld64(p + 64) & 0x3fff, 0x2345u);                // TEX0_1 base
    EXPECT_EQ(ld64(p + 72), u64(GS_TEX0_1));
    const u64 tag = ld64(p + 80);
    EXPECT_EQ(tag & 0x7fff, n);
    EXPECT_EQ((tag >> 15) & 1, 1u);                           // EOP
    EXPECT_EQ((tag >> 47) & 0x7ff, 4u | 0x78u);               // strip, Gouraud, texture, fog, alpha
    const ExVertex* t = ex11_tbl[0].table;
    for (u32 v = 0; v < n; v++) {
        EXPECT_EQ(ldf(vtx(p, 6, v, 0)), t[v].st[0] + 0.25f) << v;
        EXPECT_EQ(ld32(vtx(p, 6, v, 2)), u32(vu0_ftoi((2048 + 4 * t[v].pos[0]) * 16))) << v;
        EXPECT_EQ(ld32(vtx(p, 6, v, 2) + 12) & 0xff0, 0x7f0u);
        EXPECT_EQ(ld32(vtx(p, 6, v, 1) + 12), 128u);
    }
    EXPECT_TRUE(no_kick(p, 6, 0) && no_kick(p, 6, 1));
    // Seen along +z the rear wheel's half of the belt faces the viewer and is
    // drawn; the front wheel's half faces away and is not.
    u32 front = 0, back = 0;
    for (u32 v = 2; v < n; v++) {
        if (t[v].normal[2] < -0.3f && t[v - 1].normal[2] < -0.3f && t[v - 2].normal[2] < -0.3f) {
            EXPECT_FALSE(no_kick(p, 6, v)) << v;
            front++;
        }
        if (t[v].normal[2] > 0.3f && t[v - 1].normal[2] > 0.3f && t[v - 2].normal[2] > 0.3f) {
            EXPECT_TRUE(no_kick(p, 6, v)) << v;
            back++;
        }
    }
    EXPECT_GT(front, 10u);
    EXPECT_GT(back, 10u);

    // w = 0 cannot be divided by: the vertices are written empty with the
    // no-kick bit. Huge positions saturate.
    for (const f32 scale : {0.0f, 1e30f}) {
        SCOPED_TRACE(scale);
        SetUp();
        u = bound(3, 0x11, 1);
        PartsMatrixBlock& b = pl_mdl_work[3].parts[21];
        set_view(&b);
        f32(*vs)[4] = crr_view->world_screen;
        if (scale == 0.0f) {
            for (int i = 0; i < 4; i++) vs[i][3] = 0.0f;
        } else {
            for (int i = 0; i < 3; i++) vs[i][i] = scale;
        }
        set_visible(1u << 21);
        Player_transEX(u, 0);
        ASSERT_EQ(queued().size(), 1u);
        for (u32 v = 0; v < n; v++) {
            const u32 x = ld32(vtx(p, 6, v, 2));
            if (scale == 0.0f) {
                EXPECT_TRUE(no_kick(p, 6, v));
                EXPECT_EQ(x, 0u);
                EXPECT_EQ(ld32(vtx(p, 6, v, 0)), 0u);
            } else if (t[v].pos[0] != 0.0f) {
                EXPECT_TRUE(x == 0x7fffffffu || x == 0x80000000u) << v;
            }
        }
    }
}

// The strip sends the 25 rail pairs; the tip pair is laid out in scratch but
// not sent (after the last rail pair it would close the strip to the root).
TEST_F(UnitExTest, RibbonPacketTakesTheRailPairs) {
    PlWork* u = bound(4, 0x00, 5);
    set_view(&pl_mdl_work[4].parts[35]);
    PlMdlTbl()[5].model.vram[3].tbp = 0x1357;
    PlMdlTbl()[5].model.vram[3].clut_psm = -1;
    for (int k = 0; k < 25; k++) {
        shl14_pos_x0[4][k] = shl14_pos_x1[4][k] = -30.0f + 2.5f * f32(k);
        shl14_pos_y0[4][k] = -2.0f;
        shl14_pos_y1[4][k] = 2.0f;
        shl14_pos_z0[4][k] = shl14_pos_z1[4][k] = 0.0f;
    }
    shl14_pos_z0[4][5] = 500.0f;   // point 10 outside the clip volume
    shl14_pf_x0[4] = shl14_pf_x1[4] = 35.0f;
    shl14_pf_y0[4] = shl14_pf_y1[4] = 0.0f;
    Player_transEX(u, 0);
    const u32 p = pl_ex_packet_area(4);
    ASSERT_EQ(queued(), std::vector<u32>{p});
    constexpr u32 n = 50;
    EXPECT_EQ(dma_qwc(p), 3 * n + 5);   // 155
    EXPECT_EQ(ld64(p + 48), 5u);                // CLAMP_1: clamp in s and t
    EXPECT_EQ(ld64(p + 64) & 0x3fff, 0x1357u);  // texture record 3
    EXPECT_EQ(ld64(p + 80) & 0x7fff, n);
    for (u32 j = 0; j < n; j++) {
        const bool want_no_kick = j < 2 || (j >= 10 && j <= 12);
        EXPECT_EQ(no_kick(p, 6, j), want_no_kick) << j;
        if (j == 10) {
            EXPECT_EQ(ld32(vtx(p, 6, j, 0)), 0u);
            continue;
        }
        EXPECT_EQ(ldf(vtx(p, 6, j, 0)), shl14_st[j % 4][0]) << j;
        EXPECT_EQ(ldf(vtx(p, 6, j, 0) + 4), shl14_st[j % 4][1]) << j;
        EXPECT_EQ(ld32(vtx(p, 6, j, 1)), 128u);
    }
    // The last rail pair ends the strip.
    EXPECT_EQ(ld32(vtx(p, 6, 49, 2)), u32((2048 + 4 * 30) * 16));
}

}  // namespace
