// The stage props through the real battle set-up (harness, stage objects
// on): a breakable prop of stage 0 shot down by a scripted unit throws its
// kind-0 debris one piece after another; the kind-2 floor piece carries the
// unit standing on it all the way down; the stage-20 wreck explodes every 5 updates and sinks;
// the indestructible row holds under a 0x26 rider that crushes a breakable
// prop; stage 15 in space keeps its props around the prop centre with the
// mirrors sliding as the view turns. Traces and frames in tests/data/world/props
// (the test disc's stage 0 has no slot-4 models: its props are unseen, and
// its runs are checked by their traces).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/weapons/shells/shell_fixture.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "engine/vu0_pipe.h"
#include "platform/memory.h"
#include "world/dome.h"
#include "world/set_props.h"
#include "world/stage_set.h"

namespace {

using namespace shells_test;

constexpr u32 kPlace = 150;

// The prop of placement number n, null when it is gone.
ObjWork* prop(s32 n) {
    for (ObjWork* w = WorkMoveHead[2]; w; w = w->next)
        if (w->kind == OBJ_SET && w->number == 0 && w->param[1] == n) return w;
    return nullptr;
}

// One trace line per prop that is not at rest, and per debris piece.
void trace_props() {
    for (ObjWork* w = WorkMoveHead[2]; w; w = w->next) {
        if (w->kind != OBJ_SET || (w->number != 0 && w->number != 7)) continue;
        if (w->number == 0 && w->phase == PHASE_MAIN && w->vital == w->vital_max) continue;
        char line[200];
        set_prop_trace(w, line, sizeof line);
        KX_TRACE("%s", line);
    }
}

HarnessConfig props_config(u8 stage, u32 updates) {
    HarnessConfig c = duel(stage);
    c.stage_objects = true;
    for (u32 n = 1; n <= updates; n++) c.calls.push_back({n, HarnessPoint::kUpdateEnd, trace_props});
    return c;
}

std::vector<std::string> lines_with(const std::vector<std::string>& t, const std::string& what) {
    std::vector<std::string> out;
    for (const std::string& l : t)
        if (l.find(what) != std::string::npos) out.push_back(l);
    return out;
}

// The update of the first trace line holding `what`, 0 none.
u32 first_update(const std::vector<std::string>& t, const std::string& what) {
    u32 update = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        else if (l.find(what) != std::string::npos) return update;
    }
    return 0;
}

void look(const f32* at, f32 dx, f32 dy, f32 dz) { set_camera(at, dx, dy, dz); }

// ---- a prop shot down -----------------------------------------------------------------------------

// Prop 0 of stage 0 (row 0, break kind 0, two debris pieces) stands at
// (618, 0, 1048). The shooter stands 110 in front of it, its target 110
// behind it: the bullets aimed at the target fly into the prop's box.
constexpr f32 kProp0[3] = {618.0f, 0.0f, 1048.0f};
constexpr u32 kFire = 200, kShotUpdates = 420;

TEST(PropRun, ShotDownPropThrowsItsDebrisOneAfterAnother) {
    HarnessConfig c = props_config(0, kShotUpdates);
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] {
                           place_shooter(kProp0[0], kProp0[2] - 110.0f, 0);
                           place_pair(220.0f, 0.0f);
                           // Two hits bring it down.
                           ObjWork* p = prop(0);
                           if (p) p->vital = 40;
                       }});
    for (u32 k = kFire - 20; k < kShotUpdates; k++) c.calls.push_back({k, HarnessPoint::kUnitMove, lock_and_aim});
    for (u32 k = kFire; k < kFire + 120; k += 12)
        c.calls.push_back({k, HarnessPoint::kUnitMove, [] { Shl02Set(&pl_work(0)->obj, 6); }});
    BattleHarness h;
    h.start(c);
    ASSERT_NE(prop(0), nullptr);
    EXPECT_EQ(Sys->dome_obj, nullptr);
    u32 broke = 0;
    for (u32 n = kFire; n < kFire + 140 && !broke; n++) {
        h.run_updates(n);
        if (prop(0) && prop(0)->phase == PHASE_DIE) broke = n;
    }
    ASSERT_NE(broke, 0u) << "the bullets bring the prop down";
    // The broken model stays (part R + r); the prop has no hit entries left.
    EXPECT_EQ(prop(0)->hit_list, nullptr);
    h.run_updates(kShotUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_TRUE(harness_compare_trace(t, "shot_down", "world/props"));
    // Two pieces, each starting after its timer_tbl00 delay with sound 38,
    // shaking down and freed on landing; piece 1's delay (column of 24 to
    // 36) comes after piece 0's (1 to 12).
    const u32 start0 = first_update(t, "set07 kind 0 piece 0 starts"), start1 = first_update(t, "set07 kind 0 piece 1 starts");
    ASSERT_NE(start0, 0u);
    ASSERT_NE(start1, 0u);
    EXPECT_GE(start0, broke + 1);
    EXPECT_LE(start0, broke + 12);
    EXPECT_GE(start1, broke + 24);
    EXPECT_LE(start1, broke + 36);
    EXPECT_EQ(lines_with(harness_update_block(t, start0), "se bank 1 sound 38 ").size(), 1u);
    EXPECT_EQ(lines_with(harness_update_block(t, start1), "se bank 1 sound 38 ").size(), 1u);
    const u32 end0 = first_update(t, "set07 kind 0 piece 0 ends"), end1 = first_update(t, "set07 kind 0 piece 1 ends");
    EXPECT_GT(end0, start0);
    EXPECT_GT(end1, start1);
    // Freed two updates after their end.
    EXPECT_EQ(lines_with(harness_update_block(t, end1 + 3), "debris kind 0 piece 1").size(), 0u);
}

// ---- the floor piece carries its rider -------------------------------------------------------------

// Prop 8 (row 8, break kind 2) at (898, 0, 1208): slot 0 stands on its box.
constexpr f32 kProp8[3] = {898.0f, 0.0f, 1208.0f};
constexpr u32 kBreak8 = 200, kRideUpdates = 420;

// Where slot 0's node 0 stands against its position, at the end of an update.
struct NodeOffset {
    u32 update;
    f32 dz;
};
std::vector<NodeOffset> node_offsets;

TEST(PropRun, FloorPieceCarriesTheUnitStandingOnItAllTheWay) {
    HarnessConfig c = props_config(0, kRideUpdates);
    c.calls.push_back({kPlace, HarnessPoint::kUpdateStart, [] {
                           place_shooter(kProp8[0], kProp8[2], 0);
                           pl_work(0)->obj.pos[1] = 21.0f;
                           pl_work(0)->obj.old_pos[1] = 21.0f;
                           place_pair(300.0f, 0.0f);
                       }});
    c.calls.push_back({kBreak8, HarnessPoint::kUpdateStart, [] { prop(8)->vital = 0; }});
    node_offsets.clear();
    for (u32 n = kBreak8; n <= kRideUpdates; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               const PlWork* u = pl_work(0);
                               node_offsets.push_back({n, u->parts_mtx[0][3][2] - u->obj.pos[2]});
                           }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kBreak8 - 1);
    ASSERT_NE(prop(8), nullptr);
    // Standing on the box: on its top face (20.0), held there by the ride.
    EXPECT_NEAR(pl_work(0)->obj.pos[1], 20.0f, 1e-3f);
    EXPECT_NE(pl_work(0)->obj.ride_flags, 0);
    h.run_updates(kRideUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_TRUE(harness_compare_trace(t, "floor_ride", "world/props"));

    const u32 start = first_update(t, "set07 kind 2 piece 0 starts"), end = first_update(t, "set07 kind 2 piece 0 ends");
    ASSERT_NE(start, 0u);
    ASSERT_GT(end, start + 100);
    // From the piece's second update to its last the piece takes the unit
    // along in every update, by exactly its own step: the unit stays 20.0
    // above the piece. Until the last one (where the piece ends and frees
    // its shapes) nothing else moves the unit: its line shows the carried
    // place, and its pose follows (node 0 keeps its place on the unit).
    f32 first_y = 0, last_y = 0, first_z = 0, last_z = 0;
    for (u32 n = start + 1; n <= end; n++) {
        SCOPED_TRACE(n);
        const std::vector<std::string> b = harness_update_block(t, n);
        const std::vector<std::string> carry = lines_with(b, "set07 carries slot 0");
        const std::vector<std::string> piece = lines_with(b, "debris kind 2 piece 0");
        const std::vector<std::string> unit = lines_with(b, "  unit 0 ");
        ASSERT_EQ(carry.size(), 1u);
        ASSERT_EQ(piece.size(), 1u);
        ASSERT_EQ(unit.size(), 1u);
        const f32 y = f32(field(carry[0], "to")), z = f32(field(carry[0], "to", 1));
        EXPECT_NEAR(y - field(piece[0], "pos", 1), 20.0, 2e-3);
        if (n == start + 1) first_y = y, first_z = z;
        last_y = y, last_z = z;
        if (n == end) continue;
        EXPECT_NEAR(field(unit[0], "pos", 1), y, 1e-3);
        EXPECT_NEAR(field(unit[0], "pos", 2), z, 1e-3);
    }
    EXPECT_GT(first_y, 19.99f);
    EXPECT_LE(last_y, 20.0f - 30.0f);
    EXPECT_GT(last_y, 20.0f - 31.0f);
    EXPECT_GT(last_z - first_z, 40.0f);
    // (Along z: its standing motion moves node 0 up and down.)
    ASSERT_FALSE(node_offsets.empty());
    for (const NodeOffset& o : node_offsets)
        if (o.update > start && o.update < end) {
            EXPECT_NEAR(o.dz, node_offsets.front().dz, 1e-3) << "update " << o.update;
        }
    // The piece sinks 30.0 below its home, then ends (freed two updates later).
    const std::vector<std::string> last = lines_with(harness_update_block(t, end), "debris kind 2 piece 0");
    ASSERT_EQ(last.size(), 1u);
    EXPECT_LE(field(last[0], "pos", 1), kProp8[1] - 30.0);
    EXPECT_GT(field(last[0], "pos", 1), kProp8[1] - 31.0);
    // Off the ride, the unit stands on the ground beside the prop (2.0 on the
    // test disc's stage 0) and nothing carries it any more.
    EXPECT_TRUE(lines_with(harness_update_block(t, end + 1), "set07 carries").empty());
    const std::vector<std::string> after = lines_with(harness_update_block(t, end + 2), "  unit 0 ");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(field(after[0], "pos", 1), 2.0, 1e-3);
}

// ---- the stage-20 wreck --------------------------------------------------------------------------

constexpr u32 kWreck = 160, kWreckUpdates = kWreck + 190;

TEST(PropRun, WreckExplodesEveryFifthUpdateAndSinksAfterOneHundredAndEighty) {
    HarnessConfig c = props_config(20, kWreckUpdates);
    c.calls.push_back({kWreck, HarnessPoint::kUnitMove, [] { prop(0)->vital = 0; }});
    // The wreck's smoke columns: each hangs on the wreck and, a set object
    // being no ship, ends in its first update without a puff or a draw.
    static u32 columns = 0, strays = 0;
    columns = strays = 0;
    for (u32 n = kWreck; n <= kWreckUpdates; n++)
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [] {
                               for (ObjWork* e = WorkMoveHead[kEffectList]; e; e = e->next) {
                                   if (!e->alive || e->move != Pefct09Move) continue;
                                   columns++;
                                   if (e->parent != prop(0) || e->phase < PHASE_DIE || e->trans_req != 0 || e->step3 != 0)
                                       strays++;
                               }
                           }});
    c.calls.push_back({kWreck + 30, HarnessPoint::kUpdateEnd, [] {
                           ObjWork* p = prop(0);
                           if (p) look(p->pos, 0.0f, 90.0f, -260.0f);
                       }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kWreck + 30);
    kx_golden_compare(h.shown_after_next_frame(), "world/props", "wreck");
    h.run_updates(kWreckUpdates);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_TRUE(harness_compare_trace(t, "wreck", "world/props"));
    // Explosions on the break update and every 5 after; sound 9 with every fifth.
    std::vector<u32> at;
    u32 update = 0, sounds = 0, sink = 0, splashes = 0;
    for (const std::string& l : t) {
        if (l.rfind("update ", 0) == 0) update = u32(std::stoul(l.substr(7)));
        else if (l.find("set00 type 0 explosion") != std::string::npos) at.push_back(update);
        else if (l.find("set00 type 0 sinks") != std::string::npos) sink = update;
        else if (l.find("PlSplashUpSet") != std::string::npos && update == sink) splashes++;
        else if (l.find("se bank 1 sound 9 ") != std::string::npos && sink == 0 && update > kWreck)
            sounds++;
    }
    ASSERT_GE(at.size(), 30u);
    EXPECT_EQ(at[0], kWreck + 1);   // the break update is the prop's phase change; its first die update explodes
    for (std::size_t i = 1; i < at.size(); i++) EXPECT_EQ(at[i] - at[i - 1], 5u);
    EXPECT_EQ(sink, at[0] + 179);
    EXPECT_EQ(splashes, 7u);
    EXPECT_EQ(sounds, u32(at.size() / 5));
    EXPECT_GT(columns, 0u);
    EXPECT_EQ(strays, 0u);
}

// ---- the indestructible row and the crushing rider --------------------------------------------------

TEST(PropRun, IndestructibleRowHoldsUnderACrusherWhoBreaksABreakableProp) {
    // Prop 9 (row 9, vital byte 255) and prop 1 (row 1, breakable): slot 1
    // stands on both, as a unit of type 0x26, for the set objects' update.
    constexpr u32 kRide = 180, kUpdates = 200;
    HarnessConfig c = props_config(0, kUpdates);
    c.calls.push_back({kRide, HarnessPoint::kUnitMove, [] {
                           prop(9)->ridden_by |= 2;
                           prop(1)->ridden_by |= 2;
                           pl_work(1)->cfg.unit_type = 0x26;
                       }});
    c.calls.push_back({kRide, HarnessPoint::kHitPass, [] { pl_work(1)->cfg.unit_type = 0x00; }});
    BattleHarness h;
    h.start(c);
    h.run_updates(kRide);
    ASSERT_NE(prop(9), nullptr);
    ASSERT_NE(prop(1), nullptr);
    EXPECT_EQ(prop(9)->phase, PHASE_MAIN);
    EXPECT_EQ(prop(9)->vital, 0x4000);
    EXPECT_EQ(prop(1)->phase, PHASE_DIE) << "crushed in that update, whatever its vital";
    EXPECT_EQ(prop(1)->vital, 320);
    // Even at vital 0 the indestructible row is restored every update.
    prop(9)->vital = 0;
    h.run_updates(kUpdates);
    EXPECT_EQ(prop(9)->phase, PHASE_MAIN);
    EXPECT_EQ(prop(9)->vital, 0x4000);
    const std::vector<std::string> t = h.trace;
    h.stop();
    EXPECT_EQ(lines_with(t, "set00 type 1 breaks crushed").size(), 1u);
    EXPECT_EQ(lines_with(t, "set00 type 9 breaks").size(), 0u);
}

// ---- stage 15: props around the prop centre, mirrors -------------------------------------------------

// The highest byte of [from, from + size) that is not `fill`, as an offset
// from `from` (-1 none).
s32 last_written(u32 from, u32 size, u8 fill) {
    const u8* p = ee_ptr(from);
    for (s32 k = s32(size) - 1; k >= 0; k--)
        if (p[k] != fill) return k;
    return -1;
}

TEST(PropRun, SpaceStageMirrorsSlideWithTheViewDirection) {
    constexpr u32 kUpdates = 15;
    HarnessConfig c = props_config(15, kUpdates);
    c.space = true;
    static f32 side = 0.0f;
    static s32 seen = 0;
    side = 0.0f;
    seen = 0;
    for (u32 u = 2; u <= kUpdates; u++)
        c.calls.push_back({u, HarnessPoint::kUpdateEnd, [] {
                               const ObjWork* p = prop(seen);
                               if (!p) return;
                               const f32 at[4] = {p->pos[0], p->pos[1], p->pos[2], 1};
                               if (seen == 0) {
                                   look(at, side, 20.0f, 300.0f);
                               } else {
                                   // on the -z side of the mirrors, close before mirror 10's far end
                                   const f32 end[4] = {at[0] + 120.0f, at[1], at[2] + 50.0f, 1};
                                   look(end, 0.0f, 5.0f, -45.0f);
                               }
                           }});
    const auto* e = reinterpret_cast<const StageSetEntry*>(StageSetTable[15]);
    BattleHarness h;
    h.start(c);
    h.run_updates(1);
    // Twelve props, each with its mirror, arranged about the prop centre.
    s32 n = 0;
    for (; prop(n); n++) {
        EXPECT_EQ(mirror_count(n), n < 10 ? 4 : 24);
        const PropView v = prop_view(prop(n));
        for (int j = 0; j < 3; j++) EXPECT_NEAR(v.home[j] - prop_view(prop(0)).home[j], e[n].pos[j] - e[0].pos[j], 1e-3) << n;
    }
    EXPECT_EQ(n, 12);
    // A view from in front of mirror 0, then one moved to its side.
    h.run_updates(6);
    const GsPicture front = h.shown_after_next_frame();
    f32 st_front[2];
    mirror_st(0, 0, st_front);
    side = 200.0f;
    h.run_updates(8);
    f32 st_side[2];
    mirror_st(0, 0, st_side);
    EXPECT_NE(st_front[0], st_side[0]) << "s follows the view direction";
    EXPECT_LT(std::fabs(st_front[1] - st_side[1]), std::fabs(st_front[0] - st_side[0]));
    // The props ride with the prop centre.
    h.run_updates(10);
    for (s32 i = 0; i < 12; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(prop(i)->pos[j], Sys->space_prop_centre[j] + prop_view(prop(i)).home[j], 1e-3);
    // Each mirror and frame buffer has 372 quadwords of polygon area for
    // the clipper: a polygon of up to 31 for each vertex that draws.
    for (s32 i = 0; i + 1 < 12; i++) EXPECT_EQ(mirror_polygon_area(i + 1) - mirror_polygon_area(i), 372u * 16) << i;
    // Close before the far end of the folded mirror 10, whose last quads
    // cross the near side of the clip volume (the picture shows nothing of
    // it): the polygon of its last drawing vertex (the 12th) is written
    // into the last 31 quadwords of the mirror's area.
    seen = 10;
    h.run_updates(13);
    const u32 a0 = mirror_polygon_area(10);
    h.run_updates(14);
    const u32 a1 = mirror_polygon_area(10);
    ASSERT_NE(a0, a1) << "the two frame buffers' areas";
    constexpr u32 kArea = 372 * 16;
    std::memset(ee_ptr(a0), 0xcd, kArea);
    std::memset(ee_ptr(a1), 0xcd, kArea);
    h.run_updates(15);
    const s32 last = last_written(mirror_polygon_area(10), kArea, 0xcd);
    EXPECT_GE(last, s32(11 * kScisAreaPerVertex)) << "the clipped polygon of the mirror's last quad";
    h.stop();
    kx_golden_compare(front, "world/props", "space_mirrors");
}

}  // namespace

namespace {

// ---- stage 2: the dome --------------------------------------------------------------------------

s32 props_placed() {
    s32 n = 0;
    for (ObjWork* w = WorkMoveHead[2]; w; w = w->next) n += w->kind == OBJ_SET && w->number == 0;
    return n;
}

// The camera of the dome's pictures: 150 on the dome's closed side (-x) of
// its centre and 40 up, looking at the centre 20 up. The dome's line test
// takes the look-at point less the camera's look height: with `low` 0 that
// point lies inside the dome, so the line of sight crosses it; with -110 it
// lies above the dome and the line misses it. The view is the same.
void dome_camera(s8 low) {
    const ObjWork* d = Sys->dome_obj;
    if (!d) return;
    const f32 eye[3] = {d->pos[0] - 150.0f, d->pos[1] + 40.0f, d->pos[2]};
    const f32 at[3] = {d->pos[0], d->pos[1] + 20.0f, d->pos[2]};
    kxtest::look_at(eye, at);
    CameraWork[0].look_height = low;
}
s32 dome_line() {
    const struct CameraWork& cam = CameraWork[Sys->view_slot];
    f32 at[4];
    std::memcpy(at, cam.at, sizeof at);
    at[1] -= f32(cam.look_height);
    f32 out[4];
    return CheckDomeLine(cam.eye, at, out);
}

// Without bit 2 the dome stands, and is drawn at 0.25 while the camera's
// line of sight crosses it, whole when it does not: two pictures of one view.
TEST(PropRun, StageTwoDomeUnlessTheRoundSetsBitTwo) {
    for (const bool bit2 : {false, true}) {
        HarnessConfig c = props_config(2, bit2 ? 1 : 3);
        if (bit2) c.before_loads = [] { Sys2->stage_flags = s8(Sys2->stage_flags | 4); };
        c.calls.push_back({2, HarnessPoint::kUpdateEnd, [] { dome_camera(0); }});
        c.calls.push_back({3, HarnessPoint::kUpdateEnd, [] { dome_camera(-110); }});
        BattleHarness h;
        h.start(c);
        h.run_updates(1);
        // Ten placements; entry 0 (type 0) is the dome.
        EXPECT_EQ(props_placed(), bit2 ? 9 : 10) << bit2;
        if (bit2) {
            EXPECT_EQ(Sys->dome_obj, nullptr);
        } else {
            ASSERT_NE(Sys->dome_obj, nullptr);
            EXPECT_EQ(Sys->dome_obj->type, 0);
            EXPECT_EQ(Sys->dome_obj->param[1], 0);
            EXPECT_EQ(Sys->dome_obj->vital, 0x4000);   // indestructible
            EXPECT_NE(Sys->dome_obj->hit_list, nullptr);
        }
        // The placement numbers count the props placed before each one.
        s32 want = 0;
        for (ObjWork* w = WorkMoveHead[2]; w; w = w->next)
            if (w->kind == OBJ_SET && w->number == 0) {
                EXPECT_EQ(w->param[1], want++);
            }
        if (!bit2) {
            h.run_updates(2);
            EXPECT_EQ(dome_line(), 1);
            const GsPicture through = h.shown_after_next_frame();
            h.run_updates(3);
            EXPECT_EQ(dome_line(), 0);
            const GsPicture whole = h.shown_after_next_frame();
            EXPECT_NE(harness_picture_hash(through), harness_picture_hash(whole));
            kx_golden_compare(through, "world/props", "dome_see_through");
            kx_golden_compare(whole, "world/props", "dome_whole");
        }
        h.stop();
    }
}

}  // namespace
