// Type 0x06's whip in the duel on stage 0, driven by the unit's own lash
// (sub weapon button) through the whip request of its type area: extension
// to 17, the waving between the two wave poses, the swing to either side
// into the bend pose, the pull-in; the mesh of 17 rings rebuilt from the
// eased joint angles and written into the unit's EX list 2 with its strip
// marks kept; the eight segments hitting the dummy and renewing the attack
// serial; a hit on the unit pulling the whip in; a set object stopping the
// extension; the motion speed scaling the easing; the whip ending with its
// unit. Per-update whip state goes into golden traces, with frames of the
// whip at lengths 2, 3 and 17 and swung aside.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/gmath.h"
#include "engine/unit_ex.h"
#include "platform/memory.h"
#include "tests/common/harness_camera.h"
#include "tests/unit/types/common/duel_fixture.h"
#include "unit/ground/pl_frame.h"
#include "unit/pl_input.h"
#include "weapons/shells/shl0e.h"
#include "world/camera_work.h"
#include "world/work.h"

namespace {

using duel::Duel;

constexpr f32 kStep = 54.0f / 17.0f, kEndStep = 28.5f / 17.0f;

ObjWork* whip_obj() {
    for (ObjWork* w = WorkMoveHead[1]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == 0x0e && w->type == 0 && w->owner == &pl_work(0)->obj)
            return w;
    return nullptr;
}
std::vector<ObjWork*> segments() {
    std::vector<ObjWork*> out;
    for (ObjWork* w = WorkMoveHead[1]; w; w = w->next)
        if (w->alive && w->kind == OBJ_SHELL && w->number == 0x0e && w->type == 1 && w->owner == &pl_work(0)->obj)
            out.push_back(w);
    return out;
}

struct WState {
    u32 update = 0;
    s8 req = 0;
    bool live = false;
    u8 phase = 0, step = 0;
    f32 len = 0, rate = 0;
    s32 yaw = 0;
    s8 pat = 0, left = 0;
    s16 ang[16] = {}, stp[16] = {};
    s32 segs = 0, seg_live = 0;
    u16 serial = 0;
    s16 dummy_vital = 0;
    u8 trans = 0;
};

void where(u32 n) {
    ObjWork* w = whip_obj();
    if (!std::getenv("KX_WHIP_DUMP") || !w || w->step == 0) return;
    const f32 tip[4] = {shl0e_pos_x0[0][16], shl0e_pos_y0[0][16], shl0e_pos_z0[0][16], 1.0f};
    f32 o[4];
    sceVu0ApplyMatrix(o, w->mtx, tip);
    const PlWork* u = pl_work(0);
    std::printf("%u root %.1f %.1f %.1f tip %.1f %.1f %.1f unit %.1f %.1f %.1f dummy %.1f %.1f %.1f\n", n, w->mtx[3][0],
                w->mtx[3][1], w->mtx[3][2], o[0], o[1], o[2], u->obj.pos[0], u->obj.pos[1], u->obj.pos[2],
                pl_work(1)->obj.pos[0], pl_work(1)->obj.pos[1], pl_work(1)->obj.pos[2]);
}

WState wstate(u32 n) {
    where(n);
    PlWork* u = pl_work(0);
    WState s;
    s.update = n;
    s.req = type_area_of<Pl06Area>(u)->whip_state;
    s.rate = u->mot_u.rate;
    s.serial = u->obj.atck_serial;
    s.dummy_vital = pl_work(1)->obj.vital;
    ObjWork* w = whip_obj();
    if (!w) return s;
    const Shl0eWork* f = family_of<Shl0eWork>(w);
    s.live = true;
    s.phase = w->phase;
    s.step = w->step;
    s.len = f->length;
    s.yaw = w->ang[1] & 0xffff;
    s.pat = f->pattern;
    s.left = f->steps_left;
    s.trans = w->trans_req;
    for (int i = 0; i < 16; i++) s.ang[i] = f->joint_ang[i], s.stp[i] = f->joint_step[i];
    for (ObjWork* g : segments()) {
        s.segs++;
        s.seg_live += g->phase == 1;
    }
    return s;
}

void dump(const std::vector<WState>& ws) {
    if (!std::getenv("KX_WHIP_DUMP")) return;
    for (const WState& s : ws) {
        std::printf("%u req %d ph %u step %u len %.4f rate %.3f yaw %04x pat %d left %d segs %d/%d ser %u dv %d ang",
                    s.update, s.req, s.phase, s.step, double(s.len), double(s.rate), s.yaw, s.pat, s.left, s.segs,
                    s.seg_live, s.serial, s.dummy_vital);
        for (int i = 0; i < 16; i++) std::printf(" %d/%d", s.ang[i], s.stp[i]);
        std::printf("\n");
    }
}

const WState* first(const std::vector<WState>& ws, bool (*f)(const WState&), u32 from = 0) {
    for (const WState& s : ws)
        if (s.update >= from && f(s)) return &s;
    return nullptr;
}

// The up axis turned by a joint angle about Z, as the whip's rings take it.
void joint_dir(s32 ang, f32* out) {
    const f32 up[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    gPushUnitMatrix();
    gRotateAZ(ang);
    gCalcVector(up, out);
    gPopMatrix(1);
}

// The mesh of slot 0 against the whip's state: ring j's centre lies one
// spacing from the previous one along its joint direction when the joint is
// open and on it when folded (joints below 17 - whole length; joint 15 and
// the tip open from whole length 2), every corner the ring's radius from the
// centre, all in the whip's X-Y plane.
void check_mesh(const WState& s) {
    const s32 n = s32(s.len);
    f32 prev[3] = {0, 0, 0};
    for (s32 j = 0; j < kWhipRings; j++) {
        f32 c[3];
        const f32* xs[3] = {shl0e_pos_x0[0], shl0e_pos_x1[0], shl0e_pos_x2[0]};
        const f32* ys[3] = {shl0e_pos_y0[0], shl0e_pos_y1[0], shl0e_pos_y2[0]};
        const f32* zs[3] = {shl0e_pos_z0[0], shl0e_pos_z1[0], shl0e_pos_z2[0]};
        c[0] = (xs[0][j] + xs[1][j] + xs[2][j]) / 3;
        c[1] = (ys[0][j] + ys[1][j] + ys[2][j]) / 3;
        c[2] = (zs[0][j] + zs[1][j] + zs[2][j]) / 3;
        const bool open = j < 15 ? j >= kWhipRings - n : n > 1;
        const f32 h = open ? (j < 15 ? kStep : kEndStep) : 0.0f;
        f32 d[4] = {0, 0, 0, 0};   // gCalcVector writes a whole vector
        if (open) joint_dir(s.ang[j < 16 ? j : 15], d);
        for (int k = 0; k < 3; k++) EXPECT_NEAR(c[k] - prev[k], h * d[k], 1e-3f) << s.update << " ring " << j;
        EXPECT_NEAR(c[2], 0.0f, 1e-3f) << s.update << " ring " << j;
        const f32 radius = j == 15 ? 0.37125f : 0.2475f;
        for (int k = 0; k < 3; k++) {
            const f32 dx = xs[k][j] - c[0], dy = ys[k][j] - c[1], dz = zs[k][j] - c[2];
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), radius, 1e-3f) << s.update << " ring " << j;
        }
        for (int k = 0; k < 3; k++) prev[k] = c[k];
    }
}

// EX list 2 of slot 0: the strip-start marks on 0-3, 36-39 and 72-75 and no
// other, and the three strips and the tip as the rings give them.
void check_list(u32 update) {
    const u32 at = Vtx_work_adrs(pl_work(0), 2);
    ASSERT_NE(at, 0u);
    const ExVertex* v = ee_as<ExVertex>(at);
    for (s32 i = 0; i < 109; i++) {
        const bool mark = i < 4 || (i >= 36 && i < 40) || (i >= 72 && i < 76);
        EXPECT_EQ(v[i].pos[3], mark ? 32768.0f : 0.0f) << update << " vertex " << i;
        EXPECT_TRUE(v[i].normal[3] == 1.0f || v[i].normal[3] == -1.0f) << update << " vertex " << i;
    }
    auto same = [&](s32 i, const f32 (*x)[17], const f32 (*y)[17], const f32 (*z)[17], s32 j) {
        EXPECT_EQ(v[i].pos[0], x[0][j]) << update << " vertex " << i;
        EXPECT_EQ(v[i].pos[1], y[0][j]) << update << " vertex " << i;
        EXPECT_EQ(v[i].pos[2], z[0][j]) << update << " vertex " << i;
    };
    for (s32 j = 0; j < kWhipRings; j++) {
        same(2 + 2 * j, shl0e_pos_x2, shl0e_pos_y2, shl0e_pos_z2, j);
        same(3 + 2 * j, shl0e_pos_x0, shl0e_pos_y0, shl0e_pos_z0, j);
        same(38 + 2 * j, shl0e_pos_x0, shl0e_pos_y0, shl0e_pos_z0, j);
        same(39 + 2 * j, shl0e_pos_x1, shl0e_pos_y1, shl0e_pos_z1, j);
        same(74 + 2 * j, shl0e_pos_x1, shl0e_pos_y1, shl0e_pos_z1, j);
        same(75 + 2 * j, shl0e_pos_x2, shl0e_pos_y2, shl0e_pos_z2, j);
        EXPECT_EQ(v[39 + 2 * j].normal[0], shl0e_hpos_x1[0][j]) << update;
    }
    same(108, shl0e_pos_x0, shl0e_pos_y0, shl0e_pos_z0, 16);
}

// A view of the whip from its side, level with it, set after the update's
// own camera: the eye on the horizontal perpendicular of the root-to-tip
// line, far enough to take the whole whip in.
void whip_camera() {
    const ObjWork* w = whip_obj();
    if (!w) return;
    const f32 tip_l[4] = {shl0e_pos_x0[0][16], shl0e_pos_y0[0][16], shl0e_pos_z0[0][16], 1.0f};
    f32 tip[4];
    sceVu0ApplyMatrix(tip, w->mtx, tip_l);
    f32 at[3], d[3];
    for (int i = 0; i < 3; i++) {
        at[i] = (w->mtx[3][i] + tip[i]) / 2;
        d[i] = tip[i] - w->mtx[3][i];
    }
    f32 side[3] = {-d[2], 0.0f, d[0]};
    f32 l = std::sqrt(side[0] * side[0] + side[2] * side[2]);
    if (l < 1e-3f) side[0] = 1.0f, side[2] = 0.0f, l = 1.0f;
    const f32 span = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const f32 dist = 5.0f + span * 0.9f;
    kxtest::set_camera(at, side[0] / l * dist, 3.0f, side[2] / l * dist);
}

// The test disc's lash keeps the arm hanging, so the whip would hang into
// the floor: for the pictures the forearm (node 9) is raised a quarter turn
// after the units move, and the whip rides on it straight ahead.
void raise_arm(Duel& d, u32 last) {
    for (u32 n = duel::kRecord; n <= last; n++)
        d.config.calls.push_back({n, HarnessPoint::kUnitMove, [] {
                                      f32(*m)[4] = pl_work(0)->parts_mtx[9];
                                      gPushMatrix(m);
                                      gRotateAX(-0x4000);
                                      gGetMatrix(m);
                                      gPopMatrix(1);
                                  }});
}

struct WhipRun {
    Duel d;
    std::vector<WState> ws;
    explicit WhipRun(f32 distance, s32 side = 0) : d(0x06, 0, distance, side) {
        d.each_end = [this](u32 n) { ws.push_back(wstate(n)); };
    }
    const WState* at(u32 n) const {
        for (const WState& s : ws)
            if (s.update == n) return &s;
        return nullptr;
    }
};

// The lash (sub weapon button), and for a swing the lever held to one side
// with a main weapon press late in the lash.
void lash(Duel& d, u16 lever) {
    d.config.script = "300 1 r1\n";
    if (lever) {
        d.config.script += std::string("315-420 1 ") + (lever == kPadLeft ? "left" : "right") + "\n";
        d.presses.push_back(
            {[](const PlWork* u) { return u->mode_l == 49 && u->act_l.phase == 1 && u->mot_u.key_time >= 12.0f; },
             kPadShot});
    }
}

// Length, joints and pattern between consecutive updates, by the step the
// whip is in at the end of the later one.
void check_steps(const std::vector<WState>& ws) {
    for (std::size_t i = 1; i < ws.size(); i++) {
        const WState &a = ws[i - 1], &b = ws[i];
        if (!b.live || !a.live) continue;
        if (a.step == kWhipExtend && b.step != kWhipPull) {
            // extension: 2 x the motion speed until 17, the joints as they were
            const f32 want = a.len >= 17.0f ? 17.0f : a.len + 2.0f * b.rate;
            EXPECT_FLOAT_EQ(b.len, want) << b.update;
            for (int j = 0; j < 16; j++) EXPECT_EQ(b.ang[j], a.ang[j]) << b.update;
        }
        if (a.step == kWhipPull && b.step == kWhipPull) {
            EXPECT_FLOAT_EQ(b.len, a.len - 0.875f * b.rate) << b.update;
        }
        if ((b.step == kWhipOut || b.step == kWhipPull) && a.step == b.step) {
            if (a.left > 0) {
                // an easing step: every joint by its step
                EXPECT_EQ(b.left, a.left - 1) << b.update;
                for (int j = 0; j < 16; j++) EXPECT_EQ(b.ang[j], s16(a.ang[j] + a.stp[j])) << b.update << " joint " << j;
            } else {
                // a new set-up toward the pattern's pose from where the joints are
                const s16* t = shl0e_ang_tbl[b.pat & 3];
                EXPECT_EQ(b.left, s8(s32(6.0f * b.rate))) << b.update;
                for (int j = 0; j < 16; j++) {
                    EXPECT_EQ(b.ang[j], a.ang[j]) << b.update;
                    EXPECT_EQ(b.stp[j], s16(s32(f32(s16(t[j] - a.ang[j]) / 6) * b.rate))) << b.update << " joint " << j;
                }
            }
        }
        if (b.step == kWhipIdle) {
            EXPECT_EQ(b.len, 0.0f) << b.update;
            for (int j = 0; j < 16; j++) EXPECT_EQ(b.ang[j], 0) << b.update;
        }
    }
}

}  // namespace

// The lash ahead: out on the first request (length 0 in that update, the
// eight segments taken), 2 per update to 17, the wave poses alternating
// while request 1 stays (six easing steps and a set-up at speed 1), then
// pulled in by 0.875 per update to idle, where the joints are cleared and
// the segments end. The mesh and the EX list follow every update.
TEST(Whip, ExtendsWavesAndPullsIn) {
    WhipRun r(40.0f);
    lash(r.d, 0);
    // The list is written by the whip's draw: it is read at the start of the
    // next update, before the whip moves again.
    std::vector<u32> listed;
    r.d.each_end = [&](u32 n) {
        r.ws.push_back(wstate(n));
        if (r.ws.back().step != kWhipIdle) check_mesh(r.ws.back());
    };
    for (u32 n = duel::kRecord + 1; n <= 420; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUpdateStart, [&r, &listed, n] {
                                        const WState* s = r.at(n - 1);
                                        if (!s || s->step == kWhipIdle) return;
                                        check_list(n - 1);
                                        listed.push_back(n - 1);
                                    }});
    r.d.run(420);
    dump(r.ws);
    ASSERT_FALSE(r.ws.empty());
    EXPECT_EQ(r.d.lines("Shl0eSet slot 0").size(), 1u);
    const WState* out = first(r.ws, [](const WState& s) { return s.step != kWhipIdle; });
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->req, 1);
    EXPECT_EQ(out->step, kWhipExtend);
    EXPECT_EQ(out->len, 0.0f);
    EXPECT_EQ(out->yaw, 0);
    EXPECT_EQ(out->segs, 8);
    EXPECT_EQ(out->seg_live, 8);
    EXPECT_TRUE(out->pat == 0 || out->pat == 1);
    EXPECT_EQ(out->left, 6);
    const WState* full = first(r.ws, [](const WState& s) { return s.step == kWhipOut; });
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->len, 17.0f);
    EXPECT_EQ(full->update - out->update, 10u);   // 0, 2 ... 16, 18 and held at 17
    // waving: the pattern alternates 0 and 1 under request 1
    std::vector<s8> pats;
    for (const WState& s : r.ws)
        if (s.step == kWhipOut && (pats.empty() || pats.back() != s.pat)) pats.push_back(s.pat);
    ASSERT_GE(pats.size(), 3u);
    for (std::size_t i = 1; i < pats.size(); i++) EXPECT_EQ(pats[i], 1 - pats[i - 1]);
    const WState* pull = first(r.ws, [](const WState& s) { return s.step == kWhipPull; });
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->req, 0);
    const WState* idle = first(r.ws, [](const WState& s) { return s.step == kWhipIdle; }, pull->update);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->seg_live, 0);   // ending: die, then erase
    EXPECT_EQ(r.at(idle->update + 2)->segs, 0);
    EXPECT_EQ(idle->trans, 0);
    // 17 / 0.875: 20 steps down to 0.5, the 21st below 0, then idle
    EXPECT_EQ(idle->update - pull->update, 21u);
    check_steps(r.ws);
    EXPECT_GT(listed.size(), 40u);
    if (!harness_compare_trace(r.d.trace, "whip_ahead", "weapons/whip")) GTEST_SKIP() << "trace baseline written";
}

struct SwingCase {
    u16 lever;
    s8 req;
    s32 yaw;
    const char* name;
};
class WhipSwing : public ::testing::TestWithParam<SwingCase> {};

// The lash's follow-up to one side: request 2 or 3 turns the whip's frame a
// quarter turn and bends it into pose 2 (pattern 2 from 0, else 3; every
// easing that ends under the request sets up pose 2 again); pulling in maps
// 2 to 0 and 3 to 1. The right swing is also taken as a golden frame.
TEST_P(WhipSwing, TheFollowUpSwingsTheWhipAside) {
    const SwingCase c = GetParam();
    WhipRun r(40.0f);
    lash(r.d, c.lever);
    u32 picture = 0;
    if (c.req == 3) {
        WhipRun probe(40.0f);
        lash(probe.d, c.lever);
        probe.d.run(430);
        const WState* p = first(probe.ws, [](const WState& s) { return s.req == 3 && s.step == kWhipOut && s.left == 0; });
        ASSERT_NE(p, nullptr);
        for (const WState& s : probe.ws)
            if (s.req == 3 && s.step == kWhipOut && s.update > p->update + 6) {
                picture = s.update;
                break;
            }
        ASSERT_NE(picture, 0u);
        r.d.golden_frames({picture}, "weapons/whip", "whip_aside");
        raise_arm(r.d, picture);
        r.d.each_end = [&r, picture](u32 n) {
            r.ws.push_back(wstate(n));
            if (n == picture) whip_camera();
        };
    }
    r.d.run(430);
    dump(r.ws);
    const WState* side = first(r.ws, [](const WState& s) { return s.req == 2 || s.req == 3; });
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->req, c.req);
    ASSERT_EQ(side->step, kWhipOut);
    EXPECT_EQ(side->yaw, c.yaw);
    const WState* before = r.at(side->update - 1);
    ASSERT_NE(before, nullptr);
    // the first frame of the request: 2 from 0, else 3; when the easing under
    // way has ended in that frame, the set-up moves it on (3 to 4 wraps to 2)
    s8 want = before->pat == 0 ? 2 : 3;
    if (before->left == 0) want = want + 1 >= 4 ? 2 : s8(want + 1);
    EXPECT_EQ(side->pat, want) << int(before->pat) << " left " << int(before->left);
    bool bent = false;
    for (const WState& s : r.ws) {
        if (s.update <= side->update || s.step != kWhipOut || (s.req != 2 && s.req != 3)) continue;
        EXPECT_EQ(s.yaw, c.yaw) << s.update;
        EXPECT_TRUE(s.pat == 2 || s.pat == 3) << s.update;
        if (s.left == 0 && r.at(s.update - 1)->left == 0) continue;
        // every set-up under the request eases toward pose 2
        if (s.left == s8(6.0f * s.rate)) {
            for (int j = 0; j < 16; j++) EXPECT_EQ(s.stp[j], s16(s32(f32(s16(shl0e_ang_tbl2[j] - s.ang[j]) / 6) * s.rate)));
            bent = true;
        }
    }
    EXPECT_TRUE(bent);
    // back: pulled in with the wave patterns
    const WState* pull = first(r.ws, [](const WState& s) { return s.step == kWhipPull; }, side->update);
    ASSERT_NE(pull, nullptr);
    for (const WState& s : r.ws)
        if (s.update > pull->update && s.step == kWhipPull) {
            EXPECT_LE(s.pat, 1) << s.update;
        }
    check_steps(r.ws);
    if (c.req == 3 && !harness_compare_trace(r.d.trace, "whip_right", "weapons/whip"))
        GTEST_SKIP() << "trace baseline written";
}
INSTANTIATE_TEST_SUITE_P(Whip, WhipSwing,
                         ::testing::Values(SwingCase{kPadLeft, 2, 0x4000, "left"},
                                           SwingCase{kPadRight, 3, 0xc000, "right"}));

// Golden frames of the lash at whole lengths 2 (joint 15 and the tip open),
// 3 (joint 14 as well, in the pull-in) and 17, each with its mesh.
TEST(Whip, FramesAtLengthsTwoThreeAndSeventeen) {
    u32 at2 = 0, at3 = 0, at17 = 0;
    {
        WhipRun probe(40.0f);
        lash(probe.d, 0);
        probe.d.run(420);
        for (const WState& s : probe.ws) {
            if (!at2 && s.step == kWhipExtend && s32(s.len) == 2) at2 = s.update;
            if (!at17 && s.step == kWhipOut && s.len == 17.0f && s.left == 3) at17 = s.update;
            if (!at3 && s.step == kWhipPull && s32(s.len) == 3) at3 = s.update;
        }
    }
    ASSERT_NE(at2, 0u);
    ASSERT_NE(at3, 0u);
    ASSERT_NE(at17, 0u);
    WhipRun r(40.0f);
    lash(r.d, 0);
    raise_arm(r.d, at3);
    std::vector<u32> at = {at2, at17, at3};
    r.d.golden_frames(at, "weapons/whip", "whip_len");
    r.d.each_end = [&](u32 n) {
        r.ws.push_back(wstate(n));
        if (n == at2 || n == at3 || n == at17) {
            whip_camera();
            check_mesh(r.ws.back());
        }
    };
    r.d.run(at3);
    EXPECT_EQ(s32(r.at(at2)->len), 2);
    EXPECT_EQ(s32(r.at(at3)->len), 3);
    EXPECT_EQ(r.at(at17)->len, 17.0f);
}

// The segments at the dummy: the whip reaches it, the dummy loses vitality,
// and while the segments live the unit's attack serial is renewed every 13
// updates (each segment's timer of 12 runs down, then renews).
TEST(Whip, SegmentsHitTheDummyAndRenewTheSerial) {
    // The test disc's lash holds the arm down and the whip hangs from it:
    // from the update the whip comes out, the dummy is held just past its
    // root, seen from the unit.
    WhipRun r(14.0f);
    lash(r.d, 0);
    static f32 spot[3];
    spot[0] = 0.0f;
    for (u32 n = duel::kRecord; n <= 400; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [] {
                                        const ObjWork* w = whip_obj();
                                        PlWork* u = pl_work(0);
                                        PlWork* d = pl_work(1);
                                        if (spot[0] == 0.0f) {
                                            if (!w || w->step == kWhipIdle) return;
                                            f32 dx = w->mtx[3][0] - u->obj.pos[0], dz = w->mtx[3][2] - u->obj.pos[2];
                                            const f32 l = std::sqrt(dx * dx + dz * dz);
                                            spot[0] = u->obj.pos[0] + dx / l * 15.0f;
                                            spot[1] = d->obj.pos[1];
                                            spot[2] = u->obj.pos[2] + dz / l * 15.0f;
                                        }
                                        for (int i = 0; i < 3; i++) d->obj.pos[i] = d->obj.old_pos[i] = spot[i];
                                    }});
    r.d.run(400);
    dump(r.ws);
    const WState* out = first(r.ws, [](const WState& s) { return s.step != kWhipIdle; });
    ASSERT_NE(out, nullptr);
    const WState* idle = first(r.ws, [](const WState& s) { return s.step == kWhipIdle; }, out->update);
    ASSERT_NE(idle, nullptr);
    EXPECT_LT(r.ws.back().dummy_vital, out->dummy_vital);
    std::vector<u32> renew;
    for (const WState& s : r.ws)
        if (s.update > out->update && s.update < idle->update && s.serial != r.at(s.update - 1)->serial)
            renew.push_back(s.update);
    // the unit's own blade renews no serial here: every change is the whip's
    ASSERT_GE(renew.size(), 2u);
    EXPECT_EQ(renew[0], out->update + 12);
    for (std::size_t i = 1; i < renew.size(); i++) EXPECT_EQ(renew[i] - renew[i - 1], 13u);
    // eight renewals (one per segment) in each such update
    const auto lines = r.d.lines("whip slot 0 segment ");
    EXPECT_EQ(lines.size(), 8 * renew.size());
    EXPECT_FALSE(r.d.lines("whip slot 0 segment 7 serial").empty());
}

struct BreakCase {
    const char* name;
    u8 when;   // the step in which the hit is given
};
class WhipBreak : public ::testing::TestWithParam<BreakCase> {};

// A hit on the unit (its damage result) while the whip extends or is out
// pulls it in at once and ends its segments in that update.
TEST_P(WhipBreak, AHitOnTheUnitPullsTheWhipIn) {
    const BreakCase c = GetParam();
    WhipRun r(40.0f);
    lash(r.d, 0);
    u32 hit_at = 0;
    for (u32 n = duel::kRecord; n <= 400; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [&hit_at, n, c] {
                                        ObjWork* w = whip_obj();
                                        if (hit_at || !w || w->step != c.when) return;
                                        if (c.when == kWhipExtend && family_of<Shl0eWork>(w)->length < 6.0f) return;
                                        pl_work(0)->obj.hit_result = 0x01;
                                        hit_at = n;
                                    }});
    r.d.run(400);
    ASSERT_NE(hit_at, 0u);
    const WState* s = r.at(hit_at);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->step, kWhipPull);
    EXPECT_EQ(s->seg_live, 0);
    EXPECT_EQ(s->len, r.at(hit_at - 1)->len);   // no length step in the update of the hit
    const WState* after = r.at(hit_at + 1);
    EXPECT_EQ(r.at(hit_at + 2)->segs, 0);
    EXPECT_FLOAT_EQ(after->len, s->len - 0.875f * after->rate);
}
INSTANTIATE_TEST_SUITE_P(Whip, WhipBreak,
                         ::testing::Values(BreakCase{"extending", kWhipExtend}, BreakCase{"out", kWhipOut}));

// A set object struck by the unit's attack once the whip is 8 long stops
// the extension there (it still grows in that update); one struck before 8
// does not.
TEST(Whip, ASetObjectHitStopsTheExtensionFromLengthEight) {
    WhipRun r(40.0f);
    lash(r.d, 0);
    static ObjWork post;
    post = {};
    post.alive = 1;
    post.kind = OBJ_SET;
    for (u32 n = duel::kRecord; n <= 360; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [] {
                                        ObjWork* w = whip_obj();
                                        if (!w || w->step != kWhipExtend) return;
                                        PlWork* u = pl_work(0);
                                        u->obj.given_hit = 0x01;
                                        u->obj.last_victim = &post;
                                    }});
    r.d.run(360);
    const WState* out = first(r.ws, [](const WState& s) { return s.step == kWhipOut; });
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->len, 10.0f);   // 8 seen, grown once more, then held
    const WState* prev = r.at(out->update - 1);
    EXPECT_EQ(prev->step, kWhipExtend);
    EXPECT_FLOAT_EQ(prev->len, 8.0f);
    for (const WState& s : r.ws)
        if (s.update > out->update && s.step == kWhipOut) {
            EXPECT_FLOAT_EQ(s.len, 10.0f);
        }
    post.alive = 0;
}

struct SpeedCase {
    f32 rate;
    s8 steps;
};
class WhipSpeed : public ::testing::TestWithParam<SpeedCase> {};

// The upper-body motion speed scales the easing: 0.5 sets three steps of
// half size (the joints cover a quarter of the way before the next set-up),
// 0 sets no steps and a set-up every update, and the whip holds still.
TEST_P(WhipSpeed, TheMotionSpeedScalesTheEasing) {
    const SpeedCase c = GetParam();
    WhipRun r(40.0f);
    lash(r.d, 0);
    bool forced = false;
    for (u32 n = duel::kRecord; n <= 400; n++)
        r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [&forced, c] {
                                        ObjWork* w = whip_obj();
                                        if (!w || w->step != kWhipOut) return;
                                        pl_work(0)->mot_u.rate = c.rate;
                                        forced = true;
                                    }});
    r.d.run(400);
    ASSERT_TRUE(forced);
    std::vector<const WState*> outs;
    for (const WState& s : r.ws)
        if (s.step == kWhipOut && s.rate == c.rate) outs.push_back(&s);
    ASSERT_GT(outs.size(), 8u);
    // The easing set up at speed 1 runs out first; from the first set-up at
    // the forced speed on, its steps are scaled.
    s32 setups = 0;
    for (std::size_t i = 1; i < outs.size(); i++) {
        const WState &a = *outs[i - 1], &b = *outs[i];
        if (b.update != a.update + 1) continue;
        if (a.left == 0) {
            setups++;
            EXPECT_EQ(b.left, c.steps) << b.update;
        }
        if (c.rate == 0.0f && setups > 0) {
            for (int j = 0; j < 16; j++) EXPECT_EQ(b.ang[j], a.ang[j]) << b.update;
            for (int j = 0; j < 16; j++) EXPECT_EQ(b.stp[j], 0) << b.update;
        }
    }
    EXPECT_GT(setups, 1);
    check_steps(r.ws);
}
INSTANTIATE_TEST_SUITE_P(Whip, WhipSpeed, ::testing::Values(SpeedCase{0.5f, 3}, SpeedCase{0.0f, 0}));

// The whip ends with its unit only when the unit's final-death byte is set:
// die, then erase (the record freed); with the byte 0 a downed unit keeps it.
TEST(Whip, TheWhipEndsWithItsUnitOnlyOnAFinalDeath) {
    for (const u8 final_death : {u8(1), u8(0)}) {
        SCOPED_TRACE(final_death);
        WhipRun r(400.0f);
        std::vector<u8> phases;
        for (u32 n = 320; n <= 330; n++)
            r.d.config.calls.push_back({n, HarnessPoint::kUnitMove, [final_death] {
                                            PlWork* u = pl_work(0);
                                            u->obj.vital = 0;
                                            u->final_death = final_death;
                                        }});
        bool gone = false;
        r.d.each_end = [&](u32 n) {
            if (n < 320 || n > 330) return;
            const ObjWork* w = whip_obj();
            if (!w) gone = true;
            else phases.push_back(w->phase);
        };
        r.d.run(330);
        if (final_death) {
            EXPECT_TRUE(gone);
            ASSERT_GE(phases.size(), 1u);
            EXPECT_EQ(phases[0], PHASE_DIE);
        } else {
            EXPECT_FALSE(gone);
            for (u8 p : phases) EXPECT_EQ(p, PHASE_MAIN);
        }
    }
}
