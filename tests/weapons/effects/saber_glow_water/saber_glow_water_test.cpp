// The saber glow under water in the battle-update harness: a type-0x0b unit
// (its blade out from the set-up) held in stage 1's basin with its blade
// crossing the water surface, seen from a camera under the water. The glow's
// rectangles go through the water-crossing builder: a rectangle crossing the
// surface is cut there into two sections, each in the layer of its side (the
// wet side in the near layer from below), which the plain builder never does.
// Frame and trace in tests/data/weapons/effects/saber_glow_water.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ordering_table.h"
#include "engine/random.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "tests/common/battle_harness.h"
#include "tests/common/golden.h"
#include "tests/common/harness_camera.h"
#include "unit/pl_work.h"
#include "weapons/effects/effect.h"
#include "weapons/effects/effect_local.h"
#include "world/view_work.h"
#include "world/work.h"

namespace {

// Every record linked into the two translucent layers, with its layer and
// vertex count.
struct Placed {
    s32 layer;
    u32 rec;
    u32 verts;
};
std::vector<Placed> placed() {
    std::vector<Placed> out;
    for (s32 layer : {Ot_Translucent, Ot_TranslucentX}) {
        const OtLayer& l = Ot_work[layer];
        for (u32 b = 0; b < l.buckets; b++) {
            const u32 at = l.bucket_adr + 4 * b;
            u32 link = ee_ld32(ee_ptr(at)) & 0x0fffffffu;
            while (link != ((at + 4) & 0x0fffffffu)) {
                out.push_back({layer, link, ee_ptr(link)[0x0c]});
                link = ee_ld32(ee_ptr(link)) & 0x0fffffffu;
            }
        }
    }
    return out;
}

// What one draw of the glow queued.
struct GlowDraw {
    s8 under = 0;                 // the view's under-water state then
    u32 shown = 0;                // sprites shown
    std::vector<Placed> records;  // the records it linked
};
std::vector<GlowDraw> g_draws;
ObjFunc g_glow_trans = nullptr;

bool known(const std::vector<Placed>& v, u32 rec) {
    for (const Placed& p : v)
        if (p.rec == rec) return true;
    return false;
}

// The glow's own draw routine, wrapped: the records it adds to the layers.
void glow_trans_seen(ObjWork* w) {
    const std::vector<Placed> before = placed();
    g_glow_trans(w);
    GlowDraw d;
    d.under = crr_view->under_water;
    char t[200];
    efct0e_trace(w, t, sizeof t);
    for (const char* c = t; *c && *c != ' '; c++)
        if ((c == t || c[-1] == '/') && *c != '-') d.shown++;
    for (const Placed& p : placed())
        if (!known(before, p.rec)) d.records.push_back(p);
    g_draws.push_back(d);
}

ObjWork* glow() {
    for (ObjWork* w = WorkMoveHead[kEffectList]; w; w = w->next)
        if (w->alive && w->move == efct0e_move) return w;
    return nullptr;
}

// The unit stands held in the basin's deep middle, its feet 9.8 below the
// surface: the blade held ahead starts just above the water and dips into it.
constexpr f32 kAt[3] = {1326.0f, -9.8f, 1326.0f};
constexpr u32 kUpdates = 30, kUnder = 26, kFrame = 24;

TEST(Effects5SaberGlow, UnderWaterTheGlowIsCutAtTheSurface) {
    HarnessConfig c;
    c.stage = 1;
    c.units[0] = {0x0b, 0, 0, 0, 0};
    c.units[1] = {0x00, 0, 0, 1, 1};
    g_draws.clear();
    g_glow_trans = nullptr;
    for (u32 n = 1; n <= kUpdates; n++) {
        c.calls.push_back({n, HarnessPoint::kUpdateStart, [] { Sys->class_flag = 0; }});
        c.calls.push_back({n, HarnessPoint::kUnitMove, [] {
                               PlWork* u = pl_work(0);
                               for (int j = 0; j < 3; j++) u->obj.pos[j] = u->obj.old_pos[j] = kAt[j];
                               u->obj.ang[1] = 0;
                               u->obj.speed = u->obj.vec[1] = 0.0f;
                           }});
        c.calls.push_back({n, HarnessPoint::kUpdateEnd, [n] {
                               ObjWork* g = glow();
                               if (g && g->trans != glow_trans_seen) {
                                   g_glow_trans = g->trans;
                                   g->trans = glow_trans_seen;
                               }
                               // below the surface, beside and ahead of the unit, looking up at the
                               // blade; in the last updates above it, looking down
                               const f32 at[3] = {kAt[0] - 7.2f, 0.0f, kAt[2] + 6.0f};
                               kxtest::set_camera(at, -7.0f, n <= kUnder ? -3.0f : 3.0f, 1.0f);
                           }});
    }
    BattleHarness h;
    RndInit();
    h.start(c);
    h.run_updates(kFrame);
    kx_golden_compare(h.shown_after_next_frame(), "weapons/effects/saber_glow_water", "saber_glow_under_water");
    h.run_updates(kUpdates);
    std::vector<std::string> t = h.trace;
    h.stop();
    const bool have = harness_compare_trace(t, "saber_glow_under_water", "weapons/effects/saber_glow_water");

    ASSERT_NE(g_glow_trans, nullptr) << "no saber glow";
    ASSERT_FALSE(g_draws.empty());
    u32 cut = 0, above = 0;
    for (const GlowDraw& d : g_draws) {
        if (std::getenv("KX_GLOW_DUMP")) {
            std::printf("under %d shown %u:", d.under, d.shown);
            for (const Placed& p : d.records) std::printf(" %d/%u", p.layer, p.verts);
            std::printf("\n");
        }
        if (d.under != 1) {
            // Seen from above the view is not under water: the plain builder,
            // one whole strip of four per sprite.
            EXPECT_EQ(d.under, 0);
            above++;
            EXPECT_EQ(d.records.size(), d.shown);
            for (const Placed& p : d.records) EXPECT_EQ(p.verts, 4u);
            continue;
        }
        // A whole rectangle is one strip of four; a cut one two sections of
        // three and five or four and four, one on each side of the surface,
        // so more records than sprites mean cut ones.
        EXPECT_LE(d.records.size(), 2 * d.shown);
        u32 three = 0, five = 0, layers = 0;
        for (const Placed& p : d.records) {
            EXPECT_TRUE(p.verts == 3 || p.verts == 4 || p.verts == 5) << p.verts;
            three += p.verts == 3;
            five += p.verts == 5;
            layers |= 1u << p.layer;
        }
        EXPECT_EQ(three, five);
        if (d.records.size() > d.shown) {
            cut++;
            EXPECT_EQ(layers, (1u << Ot_Translucent) | (1u << Ot_TranslucentX));
        }
    }
    EXPECT_GT(cut, 0u) << "no glow rectangle was cut at the surface";
    EXPECT_GT(above, 0u);
    if (!have) GTEST_SKIP() << "trace baseline written";
}

}  // namespace
