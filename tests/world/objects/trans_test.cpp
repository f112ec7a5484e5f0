// Draw lists, overlay callbacks and the bounding-sphere culling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system_work.h"
#include "unit/pl_work.h"
#include "world/camera_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

// Shared log of the callbacks below. Tests compare it whole, so it proves the order of the calls
// as well as which ones ran.
std::vector<std::string> g_calls;

void draw(ObjWork* w) { g_calls.push_back("draw" + std::to_string(w->number)); }
void cock(u8 layer) { g_calls.push_back("cock" + std::to_string(layer)); }

class Trans : public ::testing::Test {
protected:
    // The order matters: WorkInitAll empties the world draw list but leaves the cockpit lists
    // alone, so WorkTransReset has to follow or those could still link records from the test
    // before.
    void SetUp() override {
        std::memset(reinterpret_cast<u8*>(Sys) + kSysBlockGame, 0, kSysWorkSize - kSysBlockGame);
        Sys->view_slot = 0;
        // Zeros and then ones on the diagonal give an identity view, so world positions in these
        // tests are also camera positions.
        for (auto& row : CameraWork[0].view) for (f32& v : row) v = 0.0f;
        for (int i = 0; i < 4; i++) CameraWork[0].view[i][i] = 1.0f;
        WorkInitAll();
        WorkTransReset();
        GameTransReset();
        g_calls.clear();
    }
    // A live record on `list` asking for draw list `req` (layer `layer`).
    static ObjWork* rec(s32 list, u8 number, u8 req, u8 layer = 0) {
        // PulWork hands out a zeroed record, so alive has to be set by hand. The cull radius stays
        // 0, which BoundarySphereClip never culls, so a test that wants culling must set a radius
        // itself.
        ObjWork* w = PulWork(0, list, 1);
        w->alive = 1;
        w->kind = OBJ_PANEL;
        w->number = number;
        w->trans = draw;
        w->trans_req = req;
        w->trans_layer = layer;
        return w;
    }
    // Follows trans_link, the draw list's own link, which is separate from the move list's next.
    static std::vector<u8> walk(ObjWork* head) {
        std::vector<u8> out;
        for (ObjWork* w = head; w; w = w->trans_link) out.push_back(w->number);
        return out;
    }
};

TEST_F(Trans, RecordsAreFiledByTheirRequestInListOrder) {
    rec(0, 1, 1);
    rec(0, 2, 2, 1);
    rec(0, 3, 2, 3);   // no such cockpit layer: on no list
    rec(0, 4, 0);
    rec(6, 5, 1);
    rec(6, 6, 2, 0);
    rec(6, 7, 2, 2);
    rec(6, 8, 7);      // no such request
    // List 6 is filed first, so its record 5 comes ahead of record 1 although 1 was taken earlier:
    // each call appends to what is already there.
    for (s32 list : {6, 0}) WorkTransSetMove(list);
    EXPECT_EQ(walk(WorkTransHead), (std::vector<u8>{5, 1}));
    EXPECT_EQ(walk(WorkTransHead0), (std::vector<u8>{6}));
    EXPECT_EQ(walk(WorkTransHead1), (std::vector<u8>{2}));
    EXPECT_EQ(walk(WorkTransHead2), (std::vector<u8>{7}));
    EXPECT_EQ(WorkTransLast->number, 1);
    WorkTransReset();
    EXPECT_EQ(WorkTransHead, nullptr);
    EXPECT_EQ(WorkTransHead2, nullptr);
}

TEST_F(Trans, DrawPassesSkipDeadAndUndrawnRecords) {
    ObjWork* a = rec(3, 1, 1);
    ObjWork* dead = rec(3, 2, 1);
    ObjWork* none = rec(3, 3, 1);
    rec(3, 4, 1);
    ObjWork* c = rec(3, 5, 2, 1);
    rec(3, 6, 2, 1);
    WorkTransSetMove(3);
    // Both changes come after filing, so the records are still linked and the draw passes
    // themselves have to check for them.
    dead->alive = 0;   // freed after the lists were built
    none->trans = nullptr;
    c->alive = 0;
    WorkTrans();
    CockTrans(1);
    // Layer 3 does not exist, so this call must add nothing to the log.
    CockTrans(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"draw1", "draw4", "draw6"}));
    (void)a;
}

TEST_F(Trans, OverlayCallbacksRunInOrderUpToTheirLimit) {
    static s32 count = 0;
    count = 0;
    // One more than the table holds: the extra one must neither raise the count nor run.
    for (int i = 0; i < kTransFuncs + 1; i++) GameTransSet([] { count++; });
    EXPECT_EQ(game_trans_num, kTransFuncs);
    CockpitTransSet(cock, 2);
    CockpitTransSet(cock, 0);
    CockpitTransSet(cock, 3);   // no such layer
    GameTrans();
    EXPECT_EQ(count, kTransFuncs);
    // The layers run in the loop's order, not in the order of registration, hence cock0 before
    // cock2.
    for (s32 layer = 0; layer < 4; layer++) CockpitTrans(layer);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"cock0", "cock2"}));
    // Layer 1 has no callback, yet its fade must still read 1 after the pass.
    EXPECT_EQ(Sys->cockpit_fade[1], 1.0f);
    GameTransReset();
    EXPECT_EQ(game_trans_num, 0);
    EXPECT_EQ(cock_trans_num2, 0);
}

// The camera looks along -z from the origin (identity view matrix).
TEST_F(Trans, BoundingSphereCullsOutsideTheView) {
    struct Case {
        const char* what;
        u8 kind;
        f32 x, y, z, radius;
        s32 culled;
    };
    // The near limit, worked: at z 4.75 a radius of 5 reaches z -0.25, past 0.2 in front, and is
    // kept; at 4.875 it reaches only -0.125 and is culled.
    const Case cases[] = {
        {"in front", OBJ_ENEMY, 0, 0, -100, 5, 0},
        {"left of the view", OBJ_ENEMY, -100, 0, -100, 5, 1},
        {"reaching into the view from the left", OBJ_ENEMY, -60, 0, -100, 20, 0},
        {"above the view", OBJ_SET, 0, 60, -100, 5, 1},
        {"on the eye plane", OBJ_SET, 500, 500, 0, 1, 0},
        {"behind, reaching past 0.2 in front", OBJ_ENEMY, 0, 0, 4.75f, 5, 0},
        {"behind, short of 0.2 in front", OBJ_ENEMY, 0, 0, 4.875f, 5, 1},
        {"radius 0 far outside", OBJ_ENEMY, 0, 0, 1000, 0, 0},
        {"a kind never culled", OBJ_EFFECT, 0, 0, 1000, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjWork* w = PulWork(1, 0, 1);
        w->kind = c.kind;
        w->cull_radius = c.radius;
        // The diagonal is enough, because the record is taken fresh for each case and arrives
        // zeroed.
        for (int i = 0; i < 4; i++) w->mtx[i][i] = 1.0f;
        w->mtx[3][0] = c.x;
        w->mtx[3][1] = c.y;
        w->mtx[3][2] = c.z;
        EXPECT_EQ(BoundarySphereClip(w), c.culled);
    }
}

TEST_F(Trans, SphereCentreFollowsTheLocalYAxisAndAUnitsNodeZero) {
    ObjWork* w = PulWork(1, 0, 1);
    w->kind = OBJ_ENEMY;
    w->cull_radius = 1.0f;
    // The centre is the translation row plus cull_offset times row 1: offset 50 gives (0, 0, -10)
    // + 50 * (1, 0, 0) = (50, 0, -10).
    w->mtx[1][0] = 1.0f;   // local Y points along world x
    w->mtx[3][2] = -10.0f;
    w->cull_offset = 0.0f;
    EXPECT_EQ(BoundarySphereClip(w), 0);
    w->cull_offset = 50.0f;   // centre at x 50, far to the right
    EXPECT_EQ(BoundarySphereClip(w), 1);

    PlWork* unit = pl_work(0);
    unit->obj = ObjWork{};
    unit->obj.kind = OBJ_MECH;
    unit->obj.cull_radius = 1.0f;
    unit->obj.mtx[3][2] = -10.0f;        // the record's own matrix is not read
    unit->parts_mtx[0][3][2] = 10.0f;    // node 0 behind the eye
    // The record's own matrix puts the sphere in front, so a result of 1 can only come from node
    // 0.
    EXPECT_EQ(BoundarySphereClip(&unit->obj), 1);
    unit->parts_mtx[0][3][2] = -10.0f;
    EXPECT_EQ(BoundarySphereClip(&unit->obj), 0);
}

// A camera number outside the ten records names no view: nothing is culled
// (and no record past the camera array is read).
TEST_F(Trans, NoCameraCullsNothing) {
    ObjWork* w = PulWork(1, 0, 1);
    w->kind = OBJ_ENEMY;
    w->cull_radius = 1.0f;
    w->mtx[3][2] = 10.0f;
    // With a valid camera the sphere is culled, which shows that the zeros below come from the
    // camera number alone.
    EXPECT_EQ(BoundarySphereClip(w), 1);
    for (s8 cam : {s8(-1), s8(kCameraWorkCount)}) {
        Sys->view_slot = cam;
        EXPECT_EQ(BoundarySphereClip(w), 0) << int(cam);
    }
}

TEST_F(Trans, WorldListDrawsOnlyWhatTheCameraSees) {
    ObjWork* seen = rec(2, 1, 1);
    ObjWork* hidden = rec(2, 2, 1);
    for (ObjWork* w : {seen, hidden}) {
        // The kind and a radius above 0 are both needed here, since without them the record behind
        // the eye would be drawn too.
        w->kind = OBJ_SET;
        w->cull_radius = 1.0f;
    }
    seen->mtx[3][2] = -10.0f;
    hidden->mtx[3][2] = 10.0f;
    WorkTransSetMove(2);
    WorkTrans();
    EXPECT_EQ(g_calls, std::vector<std::string>{"draw1"});
}

}  // namespace
