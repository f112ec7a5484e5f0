// Type 0x00's chained hammer (main set 2, 3) in the duel on stage 0, through
// the unit's own hammer attacks: the spin, its wind-down and the throw, the
// stop without a throw, the throw from the hand, floor contact with the
// landing dust, the reel-in; the chain's link count and length; a hit during
// the spin; set 3's flames. Per-update hammer state goes into golden traces,
// with frames of the chain ribbon and the landing.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "tests/common/harness_camera.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl00.h"
#include "unit/pl00_private.h"
#include "weapons/shells/chain.h"
#include "weapons/shells/hammer.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

using duel::Duel;
using kxtest::set_camera;

struct HState {
    u32 update = 0;
    s8 cmd = 0;
    u8 step = 0, sub = 0;
    s32 speed = 0, ang_z = 0;
    f32 radius = 0, hand_dist = 0, chain_len = 0, chain_dist = 0;
    s8 stop = 0, links = 0;
    u8 off = 0;
    s8 boost = 0;
    u16 serial = 0;
    f32 pos[3] = {};
    f32 floor = 0;
};

ObjWork* chain_obj(ObjWork* hammer) { return hammer ? hammer->parent : nullptr; }

HState hstate(u32 n) {
    PlWork* u = pl_work(0);
    Pl00Private* p = pl00_private(u);
    HState s;
    s.update = n;
    s.cmd = p->hammer_cmd;
    ObjWork* w = p->hammer_obj;
    if (!w) return s;
    const Shl15Work* h = family_of<Shl15Work>(w);
    s.step = w->step;
    s.sub = w->step2;
    s.speed = h->swing_speed;
    s.ang_z = w->ang[2] & 0xffff;
    s.radius = h->radius;
    s.chain_len = h->chain_len;
    s.stop = h->hit_stop;
    s.off = w->hit_off;
    s.boost = w->boost_count;
    s.serial = u->obj.atck_serial;
    s.hand_dist = gLength(w->pos, u->parts_mtx[10][3]);
    for (int j = 0; j < 3; j++) s.pos[j] = w->pos[j];
    if (ObjWork* c = chain_obj(w)) {
        s.links = family_of<Shl14Work>(c)->links;
        s.chain_dist = family_of<Shl14Work>(c)->dist;
    }
    return s;
}

void dump(const std::vector<HState>& hs) {
    if (!std::getenv("KX_HAMMER_DUMP")) return;
    for (const HState& s : hs)
        std::printf("%u cmd %d step %u/%u spd %d angz %04x rad %.2f hd %.2f len %.2f cd %.2f links %d stop %d off %u "
                    "boost %d ser %u pos %.2f %.2f %.2f\n",
                    s.update, s.cmd, s.step, s.sub, s.speed, s.ang_z, double(s.radius), double(s.hand_dist),
                    double(s.chain_len), double(s.chain_dist), s.links, s.stop, s.off, s.boost, s.serial,
                    double(s.pos[0]), double(s.pos[1]), double(s.pos[2]));
}

std::vector<s8> changes(const std::vector<HState>& hs) {
    std::vector<s8> seen;
    for (const HState& h : hs)
        if (seen.empty() || seen.back() != h.cmd) seen.push_back(h.cmd);
    return seen;
}
const HState* first(const std::vector<HState>& hs, bool (*f)(const HState&)) {
    for (const HState& h : hs)
        if (f(h)) return &h;
    return nullptr;
}

// The link count rule, checked between consecutive updates: held grows by
// one to 8; swinging moves by one toward the needed count while 5 or more;
// thrown and down takes the needed count (at most 25) when it is not below
// the count; reeled in drops by one while 9 or more and 5 above the need.
void check_links(const std::vector<HState>& hs) {
    for (std::size_t i = 1; i < hs.size(); i++) {
        const HState &a = hs[i - 1], &b = hs[i];
        if (!b.links) continue;
        EXPECT_GE(b.links, 4) << b.update;
        EXPECT_LE(b.links, 25) << b.update;
        EXPECT_LE(b.chain_dist, 50.0f + 1e-3f) << b.update;
        if (a.step != b.step) continue;   // the rule reads the step of the same update
        const s32 need = s32(b.chain_dist / 2.0f);
        const s32 n = a.links;
        s32 want = n;
        switch (b.step) {
            case kHammerHeld: want = n < 8 ? n + 1 : n; break;
            case kHammerSwing:
            case kHammerWind: want = n >= 5 ? (n < need ? n + 1 : n > need ? n - 1 : n) : n; break;
            case kHammerFly:
            case kHammerDown: want = need >= n ? (need > 25 ? 25 : need) : n; break;
            default: want = n >= 9 && n - 5 >= need ? n - 1 : n; break;
        }
        EXPECT_EQ(b.links, want) << b.update << " step " << int(b.step) << " need " << need;
    }
}

}  // namespace

// Spin, stop with a shot request, wind-down, answer 3, the throw from the
// wind-down, flight, floor contact with the landing dust, the recall and the
// reel-in back to the hand; commands 1 -> 2 -> 3 -> 4 -> 5 -> 0.
TEST(Hammer, SpinWindDownThrowLandReel) {
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300-340 1 square+cross\n360 1 square\n";
    d.lock = false;
    d.golden_frames({330, 415, 440}, "weapons/chain_hammer", "hammer");
    std::vector<HState> hs;
    d.each_end = [&](u32 n) {
        hs.push_back(hstate(n));
        const PlWork* u = pl_work(0);
        const ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
        if (n == 330) {   // the spin from the side: the hammer and its ribbon
            const f32 at[3] = {u->obj.pos[0], u->obj.pos[1] + 12.0f, u->obj.pos[2]};
            set_camera(at, -45.0f, 10.0f, 5.0f);
        } else if (n == 415) {   // the chain at 25 links
            const f32 at[3] = {(u->obj.pos[0] + w->pos[0]) / 2, 10.0f, (u->obj.pos[2] + w->pos[2]) / 2};
            set_camera(at, -60.0f, 15.0f, 0.0f);
        } else if (n == 440) {   // the landing dust where it was spawned, and the chain reeled in
            for (ObjWork* e = WorkMoveHead[3]; e; e = e->next)
                if (e->alive && e->number == 0x35) {
                    const f32 at[3] = {e->pos[0], e->pos[1] + 2.0f, e->pos[2]};
                    set_camera(at, -30.0f, 14.0f, -20.0f);
                }
        }
    };
    d.run(480, [&](u32) { pl_work(0)->cfg.main_sel = 1; });
    dump(hs);
    const std::vector<s8> seen = changes(hs);
    // 3 is kept for one update, the hammer then back in the hand (0) until the throw.
    EXPECT_EQ(seen, (std::vector<s8>{0, 1, 2, 3, 0, 4, 5, 0}));
    // the widening to 12.0 by 0.5, then the speed-up to a twelfth of a turn
    const HState* full = first(hs, [](const HState& h) { return h.step == kHammerSwing && h.sub == 1; });
    ASSERT_NE(full, nullptr);
    EXPECT_FLOAT_EQ(full->radius, 12.0f);
    EXPECT_EQ(full->off, 0);
    const HState* top = first(hs, [](const HState& h) { return h.speed == -0x1555; });
    ASSERT_NE(top, nullptr);
    for (const HState& h : hs) EXPECT_GE(h.speed, -0x1600) << h.update;
    // the attack serial renewed once a turn while the hit shapes are on
    s32 renewals = 0, wraps = 0;
    for (std::size_t i = 1; i < hs.size(); i++) {
        if (hs[i].step != kHammerSwing || hs[i].off) continue;
        if (hs[i].serial != hs[i - 1].serial) renewals++;
        if (hs[i].ang_z > hs[i - 1].ang_z) wraps++;
    }
    EXPECT_GT(wraps, 0);
    EXPECT_EQ(renewals, wraps);
    // the wind-down starts from the window around 0xb000
    const HState* wind = first(hs, [](const HState& h) { return h.step == kHammerWind; });
    ASSERT_NE(wind, nullptr);
    EXPECT_GE(wind->ang_z, 0xa556 - 0x600);
    const HState* answer = first(hs, [](const HState& h) { return h.cmd == 3; });
    ASSERT_NE(answer, nullptr);
    EXPECT_LE(answer->radius, 2.0f);
    // flight, floor contact (the dust), down, reeled in, held within 2.0
    const HState* fly = first(hs, [](const HState& h) { return h.step == kHammerFly; });
    const HState* down = first(hs, [](const HState& h) { return h.step == kHammerDown; });
    const HState* reel = first(hs, [](const HState& h) { return h.step == kHammerReel; });
    ASSERT_NE(fly, nullptr);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(reel, nullptr);
    EXPECT_LT(fly->update, down->update);
    EXPECT_LT(down->update, reel->update);
    // Two dust clouds: where the flight crosses the floor, then where the
    // bounce comes to rest (the bounce clears the landed flag).
    EXPECT_EQ(d.lines("hammer slot 0 lands").size(), 2u);
    // the dust: 40 updates; the flat ring (entry 0) drawn to time 29, gone at 30
    const auto dust = d.lines("efct 35");
    EXPECT_GE(dust.size(), 39u);
    bool t29 = false, t30 = false;
    for (const auto& l : dust) {
        t29 |= l.find("alpha t 29 ") != std::string::npos && l.find("alpha t 29 -") == std::string::npos;
        t30 |= l.find("alpha t 30 - ") != std::string::npos;
    }
    EXPECT_TRUE(t29);
    EXPECT_TRUE(t30);
    const HState& last = hs.back();
    EXPECT_EQ(last.step, kHammerHeld);
    const HState* back = nullptr;
    for (std::size_t i = 1; i < hs.size(); i++)
        if (hs[i - 1].step == kHammerReel && hs[i].step == kHammerHeld) back = &hs[i - 1];
    ASSERT_NE(back, nullptr);
    check_links(hs);
    if (!harness_compare_trace(d.trace, "hammer_spin_throw", "weapons/chain_hammer")) GTEST_SKIP() << "trace baseline written";
}

namespace {

// The distance of p from the segment a-b.
f32 off_segment(const f32* a, const f32* b, const f32* p) {
    f32 d[3], q[3];
    for (int j = 0; j < 3; j++) d[j] = b[j] - a[j], q[j] = p[j] - a[j];
    const f32 dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    f32 t = dd > 0 ? (q[0] * d[0] + q[1] * d[1] + q[2] * d[2]) / dd : 0.0f;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    f32 s = 0;
    for (int j = 0; j < 3; j++) s += (q[j] - t * d[j]) * (q[j] - t * d[j]);
    return std::sqrt(s);
}

}  // namespace

// The throw from the hand (command 4 while held, no spin): the links taken on
// as the count grows lie along the segment from the last link in use to the
// end point, at rest; the count follows the distance to 25 and the hammer
// stays within 50.0 of the hand. A hammer reeled in onto the hand bone itself
// (distance 0) gets no velocity and is held, with no NaN.
TEST(Hammer, ThrowFromTheHandSeedsNewLinksAndReelsInAtZeroDistance) {
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300 1 square\n";
    std::vector<HState> hs;
    s32 seeded = 0, increases = 0;
    bool zeroed = false;
    s8 prev_links = 0;
    d.each_end = [&](u32 n) {
        hs.push_back(hstate(n));
        ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
        const Shl14Work* c = family_of<Shl14Work>(chain_obj(w));
        const ChainLink* ch = chainwork[0];
        if (prev_links && c->links > prev_links) {
            increases++;
            for (s32 k = prev_links; k < c->links; k++) {
                EXPECT_LT(off_segment(ch[prev_links - 1].pos, c->end, ch[k].pos), 1e-3f) << n << " link " << k;
                for (int j = 0; j < 3; j++) EXPECT_EQ(ch[k].pos[j], ch[k].old_pos[j]);
                seeded++;
            }
        }
        prev_links = c->links;
    };
    // After the units have moved and before the shells do: the hammer put
    // onto the hand bone in the reel-in.
    for (u32 n = duel::kRecord; n <= 470; n++)
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [&zeroed] {
                                      ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
                                      if (zeroed || w->step != kHammerReel) return;
                                      for (int j = 0; j < 3; j++) w->pos[j] = pl_work(0)->parts_mtx[10][3][j];
                                      zeroed = true;
                                  }});
    d.run(470);
    dump(hs);
    EXPECT_GT(increases, 0);
    EXPECT_GT(seeded, 8);
    const HState* fly = first(hs, [](const HState& h) { return h.step == kHammerFly; });
    ASSERT_NE(fly, nullptr);
    // thrown straight from the hand: never swung
    EXPECT_EQ(first(hs, [](const HState& h) { return h.step == kHammerSwing; }), nullptr);
    EXPECT_NE(first(hs, [](const HState& h) { return h.links == 25; }), nullptr);
    ASSERT_TRUE(zeroed);
    for (const HState& h : hs)
        for (int j = 0; j < 3; j++) ASSERT_TRUE(std::isfinite(h.pos[j])) << h.update;
    EXPECT_EQ(hs.back().step, kHammerHeld);
    EXPECT_EQ(hs.back().cmd, 0);
    check_links(hs);
}

// A hit during the spin: the hammer advances once more, then stands still for
// two updates, and goes on; the stop without a throw (6) winds it down to the
// hand with no answer and no flight.
TEST(Hammer, HitStopInTheSpinAndStopWithoutThrow) {
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300-340 1 square+cross\n";
    d.lock = false;
    std::vector<HState> hs;
    u32 hit_at = 0;
    d.each_end = [&](u32 n) { hs.push_back(hstate(n)); };
    d.run(420, [&](u32 n) {
        pl_work(0)->cfg.main_sel = 1;
        ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
        if (!hit_at && n >= 335 && w->step == kHammerSwing && w->step2 == 1) {
            w->given_hit = 0x01;
            hit_at = n;
        }
    });
    dump(hs);
    ASSERT_NE(hit_at, 0u);
    auto at = [&](u32 n) -> const HState& {
        for (const HState& h : hs)
            if (h.update == n) return h;
        static HState none;
        return none;
    };
    EXPECT_NE(at(hit_at).ang_z, at(hit_at - 1).ang_z);       // once more
    EXPECT_EQ(at(hit_at + 1).ang_z, at(hit_at).ang_z);       // still
    EXPECT_EQ(at(hit_at + 2).ang_z, at(hit_at).ang_z);       // still
    EXPECT_NE(at(hit_at + 3).ang_z, at(hit_at).ang_z);       // on again
    EXPECT_EQ(d.lines("hammer slot 0 hit").size(), 1u);
    EXPECT_EQ(changes(hs), (std::vector<s8>{0, 1, 6, 0}));
    EXPECT_EQ(first(hs, [](const HState& h) { return h.step >= kHammerFly; }), nullptr);
    EXPECT_NE(first(hs, [](const HState& h) { return h.step == kHammerWind; }), nullptr);
    EXPECT_EQ(hs.back().step, kHammerHeld);
    check_links(hs);
    if (!harness_compare_trace(d.trace, "hammer_spin_stop", "weapons/chain_hammer")) GTEST_SKIP() << "trace baseline written";
}

// Command 4 reaching the hammer while it winds down (its angle in the
// window 0xa556-0xbaab, radius still above 2.0) throws it from there at once,
// without the answer 3: the unit's own attacks send 4 only after the answer,
// so the run writes it as the command byte, the way the unit does.
TEST(Hammer, AThrowCommandInTheWindDownThrowsAtOnce) {
    Duel d(0x00, 2, 40.0f);
    d.config.script = "300-340 1 square+cross\n";
    d.lock = false;
    std::vector<HState> hs;
    u32 poked = 0;
    f32 radius = 0.0f;
    s32 ang = 0;
    d.each_end = [&](u32 n) { hs.push_back(hstate(n)); };
    d.run(400, [&](u32 n) {
        pl_work(0)->cfg.main_sel = 1;
        ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
        if (!poked && w && w->step == kHammerWind && family_of<Shl15Work>(w)->radius > 4.0f) {
            poked = n;
            radius = family_of<Shl15Work>(w)->radius;
            ang = w->ang[2] & 0xffff;
            pl00_private(pl_work(0))->hammer_cmd = 4;
        }
    });
    dump(hs);
    ASSERT_NE(poked, 0u);
    EXPECT_GT(radius, 2.0f);
    EXPECT_GE(ang, 0xa556 - 0x1600);   // entered within the window, a swing step ago at most
    const HState* fly = first(hs, [](const HState& h) { return h.step == kHammerFly; });
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(fly->update, poked);   // written before the update that reads it
    for (const HState& h : hs) EXPECT_NE(h.cmd, 3) << h.update;   // never answered
    check_links(hs);
}

// Set 3: the hammer carries four thruster flames that burn (boost counter 2)
// while it swings and flies, and not while it is held or down.
TEST(Hammer, SetThreeBurnsFourFlamesWhileSwingingAndFlying) {
    Duel d(0x00, 3, 40.0f);
    d.config.script = "300-340 1 square+cross\n360 1 square\n";
    d.lock = false;
    std::vector<HState> hs;
    std::vector<s32> flames;
    d.each_end = [&](u32 n) {
        hs.push_back(hstate(n));
        ObjWork* w = pl00_private(pl_work(0))->hammer_obj;
        s32 k = 0;
        for (ObjWork* e = WorkMoveHead[3]; e; e = e->next) k += e->alive && e->number == 0x0c && e->parent == w;
        flames.push_back(k);
    };
    d.run(440, [&](u32) { pl_work(0)->cfg.main_sel = 1; });
    EXPECT_EQ(d.lines("Shl15Set slot 0 variant 1").size(), 1u);
    for (s32 k : flames) EXPECT_EQ(k, 4);
    bool swung = false, flew = false;
    for (const HState& h : hs) {
        if (h.step == kHammerSwing && h.sub < 2) {
            swung = true;
            EXPECT_EQ(h.boost, 2) << h.update;
        } else if (h.step == kHammerFly) {
            flew = true;
            EXPECT_EQ(h.boost, 2) << h.update;
        } else if (h.step == kHammerHeld || h.step == kHammerDown || h.step == kHammerReel) {
            EXPECT_EQ(h.boost, 0) << h.update;
        }
    }
    EXPECT_TRUE(swung);
    EXPECT_TRUE(flew);
}
