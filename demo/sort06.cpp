/*
 * Runs the set pieces of the ending: backdrop, ships, flares, credits, picture cards, titles and
 * voice timelines. Sort06Move steps each record through its phases and calls the init and main of
 * its type; init binds a model or text and chooses the draw routine, main moves the record and
 * asks for the draw. Pieces create one another and take places and times from their parent or
 * owner. They also share the DemoRNO flags, where DemoRNO[2] clears the ship group, and ranch_pos,
 * the passing ship's place. sort06_meshes_setup has to run before flares can show, since
 * objput_sort06 skips a mesh without an address.
 */
#include "demo/sort06.h"

#include <cmath>
#include <cstring>

#include "demo/demo_cmd.h"
#include "demo/demo_models.h"
#include "demo/demo_work.h"
#include "demo/end_roll.h"
#include "engine/draw_pass.h"
#include "engine/gmath.h"
#include "engine/light_matrix.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "opponents/enemy_model_tbl.h"
#include "platform/memory.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "unit/pl_work.h"
#include "weapons/vari_model_tbl.h"
#include "world/camera_work.h"
#include "world/pose.h"
#include "world/work.h"

// Written by type04_main on each update it stays alive and read by type0f_main, which turns
// towards a point 15 units along x from it.
f32 ranch_pos[4];

Sort06Work& sort06_work(ObjWork* w) { return *family_of<Sort06Work>(w); }

// Tells for how many page times a credit line lives, from the byte that ends it. If that byte is
// 0x81 the next one is read instead; 0x82, 0x83 and 0x84 give 2, 3 and 4, anything else 1.
s32 end_line_factor(const u8* line) {
    const u8* e = end_roll_end(line);
    const u8 b = *e == 0x81 ? e[1] : *e;
    return b == 0x82 ? 2 : b == 0x83 ? 3 : b == 0x84 ? 4 : 1;
}

namespace {

using Fn = void (*)(ObjWork*);

constexpr s32 kEndingRow = 15;
// Height of one credit line at font scale 1; styles multiply it by their own scale.
constexpr f32 kLineStep = 0.008598f;
constexpr f32 type00_trg[4] = {-545.0f, 0.0f, -3622.0f, 0.0f};
constexpr f32 type0f_pos[4] = {73.8448f, 40.0f, -84.1011f, 0.0f};
constexpr f32 rgba128[4] = {128.0f, 128.0f, 128.0f, 128.0f};

bool campaign() { return Sys2->game_kind == kGameKindCampaign; }
void voice_req(const SpeakerTable* tables, s32 speakers, s32 lines, s32 channel, s32 speaker, s32 line, s32 row);
Sort06Work& sw(ObjWork* w) { return sort06_work(w); }
void end_el(ObjWork* w) { w->phase = 2; }
void draw_req(ObjWork* w) { w->trans_req = 1; }

// ---- models ----------------------------------------------------------------------------------------
void bind_ending(ObjWork* w, s32 list, s32 j) { WorkModelSet(w, &VariModelTbl()[kEndingRow], list, j); }
void bind_ship(ObjWork* w) { WorkModelSet(w, &EnemyModelTbl()[14], 0, 0); }
void bind_backdrop(ObjWork* w) { WorkModelSet(w, &SortieModelTbl()[7], 0, 0); }

void sort06_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gPushMatrix(w->mtx);
    gLoadMatrix(w->mtx);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
    gPopMatrix(1);
}

// The 0.8 goes into the loaded copy alone, so w->mtx keeps its unscaled value.
void type01_trans(ObjWork* w) {
    if (!w->mdl_part) return;
    gPushMatrix(w->mtx);
    gLoadMatrix(w->mtx);
    gScale(0.8f, 0.8f, 0.8f);
    gObjPutUseViewMatrix(ee_as<MdlPartRecord>(w->mdl_part));
    gPopMatrix(1);
}

// Works on the part record that the model set-up stores, so it has to follow the bind call.
void clear_draw_mode(ObjWork* w) {
    if (w->mdl_part) ee_as<u8>(w->mdl_part)[5] = 0;
}

const f32 (*parent_mtx(ObjWork* w))[4] { return w->parent ? w->parent->mtx : nullptr; }

// Point p under matrix m (row vectors).
void apply(const f32 (*m)[4], const f32* p, f32* out) {
    // The fourth row is added as a translation, so this is for points; directions would be shifted
    // by it.
    for (int i = 0; i < 3; i++) out[i] = p[0] * m[0][i] + p[1] * m[1][i] + p[2] * m[2][i] + m[3][i];
    out[3] = 0.0f;
}
// Turning (0, 0, 1) by a gives (sin a, 0, cos a), the same sense in which headings are taken here
// with gArcTan2(x, z).
void turn_y(const f32* v, s32 a, f32* out) {
    const f32 c = gCos(a), s = gSin(a);
    out[0] = v[0] * c + v[2] * s;
    out[1] = v[1];
    out[2] = -v[0] * s + v[2] * c;
    out[3] = 0.0f;
}

// ---- strip meshes of the flares -------------------------------------------------------------------
constexpr int kMeshes = 8;
// Vertices per mesh, four to a quad: meshes 6 and 7 are made of three quads.
constexpr u16 sort06_vtx_num[kMeshes] = {4, 4, 4, 4, 4, 4, 12, 12};
u32 sort06_vtx_tbl[kMeshes];

}  // namespace

void sort06_meshes_setup() {
    u32 at = EE_END_TEMPLATES + 0x1000;
    // Each mesh maps its own 16-texel column of the flare picture.
    for (int m = 0; m < kMeshes; m++) {
        // The address doubles as the ready mark: objput_sort06 draws nothing while it is 0.
        sort06_vtx_tbl[m] = at;
        const int quads = sort06_vtx_num[m] / 4;
        for (int q = 0; q < quads; q++) {
            // Mesh 3 spans s 0.375 to 0.5. The quads of one mesh share that column and shrink
            // about the same centre, with half sizes 0.5, 0.25 and about 0.167.
            const f32 s0 = f32(m) / 8.0f, s1 = s0 + 1.0f / 8.0f;
            const f32 h = 0.5f / f32(q + 1);
            const f32 v[4][12] = {
                {-h, h, 0, 32768.0f, 128, 128, 128, 128, s0, 0, 1, 0},
                {h, h, 0, 32768.0f, 128, 128, 128, 128, s1, 0, 1, 0},
                {-h, -h, 0, 1.0f, 128, 128, 128, 128, s0, 1, 1, 0},
                {h, -h, 0, 1.0f, 128, 128, 128, 128, s1, 1, 1, 0},
            };
            std::memcpy(ee_ptr(at), v, sizeof v);
            // A quad takes 4 * 12 * 4 = 192 bytes, so the twelve quads of all meshes fill 2304
            // bytes from the start address.
            at += sizeof v;
        }
    }
}

namespace {

void objput_sort06(s32 mesh, f32 alpha) {
    if (mesh < 0 || mesh >= kMeshes || !sort06_vtx_tbl[mesh]) return;
    static f32 m[4][4];
    static u32 colour;
    gGetMatrix(m);
    // Alpha 1.0 becomes 0x80. The result is cut to one byte, so alpha has to stay from 0 up to
    // below 2: a slightly negative value would turn nearly opaque. The callers end or stop their
    // fades before that.
    const u32 a = u32(s32(128.0f * alpha)) & 0xff;
    colour = 0x808080u | a << 24;
    const u32 tex = EndingMdlTbl()->tex[kEndingTexModel2];
    DrawParamRec& p = DrawParam;
    p.matrix = m;
    p.colours = &colour;
    p.texture = tex ? ee_as<VramW>(tex) : nullptr;
    p.model = ee_ptr(sort06_vtx_tbl[mesh]);
    p.count = sort06_vtx_num[mesh];
    p.vertices = nullptr;
    p.layer = Ot_Translucent;
    p.depth = 0;
    p.alpha_mode = 2;
    p.fog_point = nullptr;
    DrawOtMdlStrip(&p);
}

// ---- flare layers ---------------------------------------------------------------------------------
enum class Ramp { kAngleStop, kAngleRun, kFade };

// Both block numbers are inclusive, and first == last gives a layer with one block. Fade starts at
// 1 and visible at 0, so nothing shows until the first scale segment begins.
void layer_init(FlareLayer& l, u8 mesh, s16 first, s16 last) {
    std::memset(&l, 0, sizeof l);
    l.mesh = mesh;
    l.block = first;
    l.last = last;
    l.fade = 1.0f;
}

// Compares the end values by their integer form, so one test serves both angle and fade ramps.
bool same_ramp(const FlareBlock& a, const FlareBlock& b) {
    return a.r_start == b.r_start && a.r_end == b.r_end && a.r0.i == b.r0.i && a.r1.i == b.r1.i;
}

// Advances one layer by one update. Scale goes through blocks from block to last, while the angle
// or fade ramp has its own phase: 0 waiting, 1 running, 2 finished. The steps are added up, so t
// has to rise by one per call.
void layer_move(FlareLayer& l, const FlareBlock* tbl, s32 t, Ramp kind) {
    const FlareBlock* b = &tbl[l.block];
    // Scale segments.
    if (l.scale_phase == 0) {
        // With s_start 10 and s_end 20 the layer appears at t = 10 with s0, adds a tenth of the
        // difference at t = 11 to 19, and at t = 20 takes s1 exactly or goes on to the next block.
        if (t >= b->s_start) {
            l.visible = 1;
            l.scale_phase = 1;
            l.scale_frames = b->s_end - b->s_start;
            l.sx = b->s0[0];
            l.sy = b->s0[1];
        }
    } else if (l.scale_phase == 1) {
        if (t < b->s_end) {
            const f32 n = f32(l.scale_frames > 0 ? l.scale_frames : 1);
            l.sx += (b->s1[0] - b->s0[0]) / n;
            l.sy += (b->s1[1] - b->s0[1]) / n;
        } else if (l.block >= l.last) {
            l.sx = b->s1[0];
            l.sy = b->s1[1];
            l.scale_phase = 2;
        } else {
            const FlareBlock* next = &tbl[l.block + 1];
            // A ramp that both blocks share keeps running across the change. A different one is
            // restarted, and the code below already tests it against the new block.
            if (!same_ramp(*b, *next) && l.ramp_phase != 0) l.ramp_phase = 0;
            l.block++;
            b = next;
            l.sx = b->s0[0];
            l.sy = b->s0[1];
            l.scale_frames = b->s_end - b->s_start;
        }
    }
    // The second ramp.
    if (b->r_start < 0) return;
    switch (l.ramp_phase) {
        case 0:
            if (t < b->r_start) break;
            l.ramp_frames = b->r_end - b->r_start;
            if (kind == Ramp::kFade) l.fade = b->r0.f;
            else l.angle = b->r0.i;
            // A ramp without length is finished at once, which also keeps the divisions below from
            // dividing by zero.
            l.ramp_phase = l.ramp_frames == 0 ? 2 : 1;
            break;
        case 1:
            if (kind == Ramp::kFade) {
                if (t >= b->r_end) {
                    // A fade ends at 0 whatever its r1 says; r1 just sets the slope.
                    l.fade = 0.0f;
                    l.ramp_phase = 2;
                } else {
                    l.fade += (b->r1.f - b->r0.f) / f32(l.ramp_frames);
                }
            } else if (kind == Ramp::kAngleStop && t >= b->r_end) {
                // The step is a whole number, so 100 over 60 updates adds 1 each time. Setting the
                // end value makes up for what the division dropped.
                l.angle = b->r1.i;
                l.ramp_phase = 2;
            } else {
                // A kAngleRun ramp comes here after r_end as well and goes on turning at the same
                // rate.
                l.angle += (b->r1.i - b->r0.i) / l.ramp_frames;
            }
            break;
        default:
            break;
    }
}

// Camera-facing layers: with_angle turns each by its angle about z; alpha < 0
// takes each layer's fade.
void flare_draw(ObjWork* w, bool with_angle, f32 alpha) {
    Sort06Work& d = sw(w);
    const f32* eye = CameraWork[0].eye;
    // Heading from the flare to the camera, taken in the ground plane, so the layers turn about y
    // and do not tilt.
    const s32 h = gArcTan2(eye[0] - w->pos[0], eye[2] - w->pos[2]) & 0xffff;
    gPushMatrix(nullptr);
    for (int i = 0; i < d.layer_count; i++) {
        const FlareLayer& l = d.layer[i];
        if (!l.visible) continue;
        gUnitMatrix();
        // Each layer lies 0.001 further along z than the one before, which keeps them from sharing
        // one plane.
        gTranslate(w->pos[0], w->pos[1], w->pos[2] + 0.001f * f32(i));
        gRotateAY(h);
        if (with_angle) gRotateAZ(l.angle);
        gScale(l.sx, l.sy, 1.0f);
        objput_sort06(l.mesh, alpha < 0.0f ? l.fade : alpha);
    }
    gPopMatrix(1);
}

// ---- 0x0c backdrop, 0x01 / 0x02 its parts -----------------------------------------------------------
void type0c_init(ObjWork* w) {
    w->timer[0] = 10349;
    w->timer[1] = 0;
    w->turn[0] = 0;
    std::memset(w->pos, 0, sizeof w->pos);
    w->ang[1] = 0;
    bind_backdrop(w);
    w->trans = sort06_trans;
    // Outside the campaign the backdrop brings its own parts: one piece 0x01 and four of 0x02,
    // told apart by their parameter.
    if (!campaign()) {
        Sort06Set(w, w->list, 0x01, 0);
        for (int p = 0; p < 4; p++) Sort06Set(w, w->list, 0x02, p);
    }
}
void type0c_main(ObjWork* w) {
    if (w->step == 0) {
        if (campaign()) {
            // In the campaign the turn has no end. Otherwise the 10349th update stops it and sets
            // DemoRNO[0] to 2.
            w->ang[1]--;
        } else if (--w->timer[0] == 0) {
            w->step = 1;
            DemoRNO[0] = 2;
            KX_TRACE("ending backdrop stops");
        } else {
            w->ang[1]--;
        }
    }
    w->timer[1]++;
    WkMakeMatZYX(w, nullptr);
    draw_req(w);
    if (campaign() || Sys->result == 2) return;
    // turn[0] counts the lines already due. From 5 on the sixth row is read again, and its frame
    // has passed by then.
    const BackdropVoice& v = type0c_voice[w->turn[0] < 5 ? w->turn[0] : 5];
    // The frame has to match exactly, so rows must stand in rising order: one whose time has
    // passed would hold up all that follow. The count moves on even when voice_req drops the line.
    if (v.frame >= 0 && v.frame == w->timer[1]) {
        w->turn[0]++;
        voice_req(kaiwa_str_tbl, 21, kKaiwaStrLines, 1, v.speaker - 1, v.line, 100 + w->turn[0] - 1);
  }
}

constexpr f32 type02_pos_tbl[4][3] = {
    {1390, 860, -3600}, {-1288.04f, 440, -4176.89f}, {73.0015f, -910, -4667}, {-1968.74f, 1110, -3638.81f}};
constexpr s32 type02_ang_tbl[4] = {0, 0x1000, 0x2000, 0x3000};
constexpr s32 type02_mdl_tbl[4] = {2, 3, 2, 4};

// Under the parent's matrix the part takes over the backdrop's turn; its own angles and place stay
// as its init set them.
void part_main(ObjWork* w) {
    WkMakeMatZYX(w, parent_mtx(w));
    draw_req(w);
}
void type01_init(ObjWork* w) {
    bind_ending(w, 0, 1);
    w->ang[1] = 0x286d;
    const f32 p[4] = {0, 0, -3770, 0};
    // Place and heading use the same angle, so the piece stands 3770 units out and keeps its
    // bearing to the centre.
    turn_y(p, 0x286d, w->pos);
    clear_draw_mode(w);
    w->trans = type01_trans;
}
void type02_init(ObjWork* w) {
    const s32 p = w->param[0] & 3;
    for (int i = 0; i < 3; i++) w->pos[i] = type02_pos_tbl[p][i];
    w->ang[2] = type02_ang_tbl[p];
    bind_ending(w, 0, type02_mdl_tbl[p]);
    clear_draw_mode(w);
    w->trans = sort06_trans;
}

// ---- 0x00 drifting ship -----------------------------------------------------------------------------
void type00_init(ObjWork* w) {
    w->timer[0] = 600;
    w->timer[1] = 0;
    w->ang[0] = 0;
    w->ang[1] = -0x4000;
    w->ang[2] = -0x3000;
    w->turn[2] = 8;
    w->speed = 0.8f;
    w->turn[0] = 0;
    w->turn[1] = 24;
    w->pos[0] = 26.0f;
    w->pos[1] = 0.0f;
    w->pos[2] = -32.0f;
    // old_pos holds the path and scale the offset from it; pos is rebuilt from their sum on each
    // update. Changes to the course therefore belong in old_pos.
    std::memcpy(w->old_pos, w->pos, sizeof w->pos);
    w->vec[0] = -0.01f;
    bind_ending(w, 0, 0);
    w->trans = sort06_trans;
    Sort06Set(w, w->list, 0x0e, 0);
}
bool fourth(ObjWork* w) { return (w->timer[1] & 3) == 0; }
// The phase gains turn[1] on each update, and speed is used as the height of the swing, 0.8 either
// way.
void bob(ObjWork* w) {
    w->turn[0] += w->turn[1];
    w->scale[1] = w->speed * gSin(w->turn[0]);
}
// The heading of the second velocity (a family word).
s32& heading(ObjWork* w) { return sw(w).skip; }
// Goes through five steps: drift in and level out, idle with a swaying roll, roll over on the
// DemoRNO[0] signal, speed up, and curve away towards type00_trg.
void type00_main(ObjWork* w) {
    w->timer[1]++;
    switch (w->step) {
        case 0:
            for (int i = 0; i < 3; i++) w->old_pos[i] += w->vec[i];
            // Below x = 12 the drift is slowed on every fourth update, from -0.01 to -0.0008 in
            // about 46 such steps. The limit has to equal the value tested at the end of this
            // step.
            if (w->old_pos[0] < 12.0f && w->vec[0] != 0.0f) {
                if (fourth(w)) w->vec[0] += 0.0002f;
                if (w->vec[0] > -0.0008f) w->vec[0] = -0.0008f;
            }
            if (w->timer[0] > 0) {
                w->timer[0]--;
            } else if (w->ang[2] != 0) {
                // After 600 updates the roll rises from -0x3000 by 8 a time and is level after
                // another 1536.
                w->ang[2] += w->turn[2];
                if (w->ang[2] >= 0) {
                    w->ang[2] = 0;
                    w->turn[2] = 0;
                }
            }
            bob(w);
            if (w->vec[0] >= -0.0008f && w->ang[2] == 0) w->step = 1;
            break;
        case 1:
            for (int i = 0; i < 3; i++) w->old_pos[i] += w->vec[i];
            if (DemoRNO[0] == 1) {
                w->step = 2;
                // From here turn[2] is no longer a phase but a value that dies away and times the
                // step. The swing stops where it is, because bob is not called again.
                w->turn[2] = w->ang[2];
                break;
            }
            bob(w);
            // 1.4 * 24 is cut to 33, so the roll sways somewhat faster than the ship bobs.
            w->turn[2] += s32(1.4f * f32(w->turn[1]));
            w->ang[2] = s32(2048.0f * gSin(w->turn[2]));
            break;
        case 2:
            for (int i = 0; i < 3; i++) w->old_pos[i] += w->vec[i];
            w->ang[2] = std::min(w->ang[2] + 12, 0x4000);
            if (fourth(w)) {
                w->scale[0] -= 0.0002f;
                // The cut to a whole number brings the value to exactly 0 from either sign: 2048
                // becomes 1996, and 1 becomes 0. Rounding instead could stop it at 1 and keep this
                // step from ending.
                w->turn[2] = s32(0.975f * f32(w->turn[2]));
            }
            if (w->turn[2] == 0) w->step = 3;
            break;
        case 3:
            w->ang[2] = std::min(w->ang[2] + 12, 0x4000);
            if (w->old_pos[0] < 12.0f && w->vec[0] != 0.0f) {
                if (fourth(w)) w->vec[0] -= 0.0002f;
            }
            // Keeps the velocity for the last step, which takes its first heading from vec2.
            std::memcpy(w->vec2, w->vec, sizeof w->vec);
            if (w->vec[0] < -0.006f) {
                w->vec[0] = -0.006f;
                w->turn[1] = 0;
                w->step = 4;
                KX_TRACE("ending ship 00 leaves");
            }
            for (int i = 0; i < 3; i++) w->old_pos[i] += w->vec[i];
            break;
        default: {
            const f32 d[2] = {type00_trg[0] - w->pos[0], type00_trg[2] - w->pos[2]};
            // The cast to 16 bits folds the difference into the shorter way round.
            s32 turn = s16(gArcTan2(d[0], d[1]) - gArcTan2(w->vec2[0], w->vec2[2]));
            // A difference of more than 14 to either side becomes -14, so large corrections all
            // turn the same way; smaller ones are taken as they are.
            if (std::abs(turn) > 14) turn = -14;
            s32& hd = heading(w);
            hd = std::max(hd + turn, -0x4000);
            if (fourth(w)) w->vec[0] -= 0.00015f;
            // vec keeps the speed along the old course and vec2 is that vector turned by the
            // heading, so speeding up and steering do not disturb each other.
            turn_y(w->vec, hd, w->vec2);
            w->ang[1] = std::max(w->ang[1] - 6, -0x7800);
            w->ang[2] = std::min(w->ang[2] + 12, 0x4000);
            for (int i = 0; i < 3; i++) w->old_pos[i] += w->vec2[i];
            break;
        }
    }
    for (int i = 0; i < 3; i++) w->pos[i] = w->old_pos[i] + w->scale[i];
    WkMakeMatYZX(w, nullptr);
    draw_req(w);
}

// ---- 0x04 passing ship, 0x0e / 0x0f / 0x11 parts, 0x10 close ship, 0x12 shuttle ------------------
void type04_init(ObjWork* w) {
    KX_TRACE("ending passing ship");
    w->timer[0] = w->timer[1] = 0;
    w->pos[0] = -63.0f;
    w->pos[1] = 6.0f;
    w->pos[2] = -84.0f;
    w->vec[0] = 0.0203f;
    w->ang[1] = 0x4000;
    bind_ship(w);
    w->trans = sort06_trans;
    Sort06Set(w, w->list, 0x0e, 2);
}
void type04_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    w->pos[0] += w->vec[0];
    if (++w->timer[0] == 90) {
        w->timer[0] = 0;
        w->timer[1] = s16((w->timer[1] + 1) & 7);
        // A shot is due every 90 updates, in a cycle of eight. Counts 6 and 7 are left out, so 270
        // updates pass between the shot at 5 and the one at 0.
        if (w->timer[1] < 6) Sort06Set(w, w->list, 0x0a, 0);
    }
    if (DemoRNO[1]) {
        w->turn[0]++;
        // Slows from 0.0203 to 0.015 in about 53 steps of four updates each.
        if ((w->turn[0] & 3) == 0) w->vec[0] = std::max(w->vec[0] - 0.0001f, 0.015f);
    }
    std::memcpy(ranch_pos, w->pos, sizeof ranch_pos);
    WkMakeMatYZX(w, nullptr);
    draw_req(w);
}
void type0e_init(ObjWork* w) {
    // The parameter picks the model: 0 takes number 6, 2 takes number 8.
    bind_ending(w, 0, 6 + w->param[0]);
    w->trans = sort06_trans;
}
void type0e_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    // Piece 0 gives way to 0x0f once DemoRNO[1] is up. It ends without asking for another draw.
    if (w->param[0] == 0 && DemoRNO[1]) {
        end_el(w);
        Sort06Set(w, w->list, 0x0f, 0);
        return;
    }
    WkMakeMatYZX(w, parent_mtx(w));
    draw_req(w);
}
void type0f_init(ObjWork* w) {
    const f32 local[4] = {-0.5f, 0.9f, 4.0f, 0.0f};
    // The start place is worked out once from the parent's matrix. After that the piece flies on
    // its own and does not follow the parent.
    if (w->parent) apply(w->parent->mtx, local, w->pos);
    w->speed = 0.015f;
    bind_ending(w, 0, 7);
    w->trans = sort06_trans;
}
void type0f_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    const f32 to[2] = {ranch_pos[0] + 15.0f - w->pos[0], ranch_pos[2] - w->pos[2]};
    w->ang[1] = gArcTan2(to[0], to[1]);
    f32 d[4] = {type0f_pos[0] - w->pos[0], type0f_pos[1] - w->pos[1], type0f_pos[2] - w->pos[2], 0.0f};
    // The step is the direction scaled to the fixed speed 0.015. The test on the length avoids
    // dividing by zero when the piece is at its goal.
    const f32 len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (len > 0.0f)
        for (int i = 0; i < 3; i++) w->pos[i] += d[i] / len * w->speed;
    WkMakeMatYZX(w, nullptr);
    draw_req(w);
}
void type10_init(ObjWork* w) {
    w->timer[0] = 0;
    w->pos[0] = 2.22f;
    w->pos[1] = -2.2899f;
    w->pos[2] = 13.2902f;
    w->vec[2] = 0.001f;
    w->ang[1] = -0xc00;
    w->ang[2] = -0x400;
    bind_ship(w);
    w->trans = sort06_trans;
    Sort06Set(w, w->list, 0x11, 0);
}
void type10_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    w->pos[2] += w->vec[2];
    WkMakeMatYZX(w, nullptr);
    draw_req(w);
}
void type11_init(ObjWork* w) {
    bind_ending(w, 0, 8);
    w->trans = sort06_trans;
}
void type11_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    WkMakeMatYZX(w, parent_mtx(w));
    draw_req(w);
}
void type12_init(ObjWork* w) {
    w->timer[0] = 0;
    w->pos[0] = -6.08f;
    w->pos[1] = 1.43f;
    w->pos[2] = 13.3902f;
    w->ang[1] = 0x4000;
    w->vec[0] = 0.004f;
    bind_ending(w, 0, 7);
    w->trans = sort06_trans;
}
void type12_main(ObjWork* w) {
    if (DemoRNO[2]) return end_el(w);
    // Until DemoRNO[3] is up the piece is drawn standing at its first place. Then it jumps once to
    // x = -3.42 and moves on from there.
    if (DemoRNO[3]) {
        if (w->step == 0) {
            w->step = 1;
            w->pos[0] = -3.42f;
        }
        w->pos[0] += w->vec[0];
    }
    WkMakeMatYZX(w, nullptr);
    draw_req(w);
}

// ---- 0x03 the prop of demo unit p -------------------------------------------------------------------
void type03_init(ObjWork* w) {
    w->ang[0] = -0x400;
    w->ang[1] = -0x3200;
    bind_ending(w, 0, 5);
    w->trans = sort06_trans;
}
void type03_main(ObjWork* w) {
    const PlWork* u = pl_work(w->param[0] % 3);
    // Takes the translation row of part matrix 6 anew on each update. The part's rotation is not
    // used, so the prop follows its place but keeps the angles from init.
    for (int i = 0; i < 3; i++) w->pos[i] = u->parts_mtx[6][3][i];
    gPushMatrix(nullptr);
    gUnitMatrix();
    gTranslate(w->pos[0], w->pos[1], w->pos[2]);
    gRotateAY(w->ang[1]);
    gRotateAZ(0);
    gRotateAX(w->ang[0]);
    // Set after the turns, the offset is along the prop's own axes and not the world's.
    gTranslate(-0.1435f, -0.7079f, 0.503f);
    gGetMatrix(w->mtx);
    gPopMatrix(1);
    draw_req(w);
}

// ---- text ---------------------------------------------------------------------------------------
void text_matrix(f32 (*m)[4], const f32* p, f32 s) {
    std::memset(m, 0, 64);
    m[0][0] = m[1][1] = m[2][2] = s;
    m[3][0] = p[0];
    m[3][1] = p[1];
    m[3][2] = p[2];
    m[3][3] = 1.0f;
}

// A first byte above 20 has no style row and falls back to style 0.
const FontRow& style_of(const u8* line) { return type05_font_tbl[line[0] <= 20 ? line[0] : 0]; }

// 0x13 credit page director.
void type13_init(ObjWork* w) {
    w->pos[0] = w->pos[1] = 0.0f;
    w->pos[2] = -0.2002f;
    w->trans = nullptr;
    // A count of 1 makes the first call to main put up the first page without a wait.
    w->timer[0] = 1;
    w->timer[1] = 0;
    sw(w).line = campaign() ? type15_string_tbl : type05_string_tbl;
}
// Waits out the current page, then reads the next: it creates a record per line, takes the hold
// time from the page-end record and leaves the line pointer on the page after it.
void type13_main(ObjWork* w) {
    if (--w->timer[0] != 0) return;
    const u8* p = sw(w).line;
    if (*p == 0xff) {
        KX_TRACE("ending credits end after page %d", w->timer[1]);
        return end_el(w);
    }
    const f32(*pos)[2] = campaign() ? type15_pos : type13_pos;
    const s32 rows = campaign() ? 41 : 31;
    // Pages beyond the position table reuse its last row.
    const s32 page = w->timer[1] < rows ? w->timer[1] : rows - 1;
    std::memset(w->scale, 0, sizeof w->scale);
    s32 lines = 0;
    while (!(*p & 0x40)) {
        ObjWork* l = PulWork(0, w->list, 1);
        const u8* e = end_roll_end(p);
        // The line gets its text, offset and owner here, because type14_init reads them. That init
        // runs after this routine has stored the page's hold time.
        if (l) {
            l->alive++;
            l->kind = OBJ_SET;
            l->number = 6;
            l->type = 0x14;
            l->param[0] = 1;
            l->move = Sort06Move;
            l->pos[0] = pos[page][0];
            l->pos[1] = pos[page][1];
            std::memcpy(l->scale, w->scale, sizeof l->scale);
            sort06_work(l).line = p;
            l->owner = w;
            l->param[0] = u8(end_line_factor(p));
            lines++;
        } else {
            KX_TRACE("ending credit line dropped: pool 0 empty");
        }
        // scale is the running offset within the page. It moves on even when no record was free,
        // so a dropped line leaves a blank and the others keep their places.
        w->scale[1] -= kLineStep * style_of(p).scale;
        // A line ending in 0x81 takes up two records, any other one.
        p += *e == 0x81 ? 2 * kEndRecord : kEndRecord;
    }
    // High byte first: 0x01 and 0x2C hold the page for 300 updates.
    w->timer[0] = s16((p[1] << 8) | p[2]);
    KX_TRACE("ending credit page %d: %d lines, %d updates", w->timer[1], lines, w->timer[0]);
    w->timer[1]++;
    sw(w).line = p + kEndRecord;
}

// 0x14 credit line.
void type14_trans(ObjWork* w) {
    Sort06Work& d = sw(w);
    // Builds the text into desc and returns its width unscaled, so the width has to be multiplied
    // by the style's scale for centring.
    const f32 width = EndRoll_str(&d.desc, d.line);
    if (width <= 0.0f) return;
    const FontRow& s = style_of(d.line);
    f32 p[3] = {w->scale[0], w->scale[1], w->scale[2]};
    if (s.align == 1) p[0] += s.x;
    else if (s.align == 0) p[0] -= width * s.scale / 2.0f;
    for (int i = 0; i < 3; i++) p[i] += w->pos[i];
    f32 m[4][4];
    text_matrix(m, p, s.scale);
    const f32 c[4] = {128.0f, 128.0f, 128.0f, 128.0f * f32(w->timer[1]) / 64.0f};
    CockMdlPut(&d.desc, m, c);
}
void type14_init(ObjWork* w) {
    w->pos[2] = -0.2002f;
    w->trans = type14_trans;
    // A line of factor 2 on a page held for 300 updates lives 600 and so outlasts its own page.
    w->timer[0] = s16((w->owner ? w->owner->timer[0] : 1) * w->param[0]);
    w->timer[1] = 0;
    if (w->param[0] > 1) KX_TRACE("ending credit line factor %d lives %d", w->param[0], w->timer[0]);
}
void type14_main(ObjWork* w) {
    if (--w->timer[0] <= 0) {
        if (w->param[0] > 1) KX_TRACE("ending credit line factor %d ends", w->param[0]);
        return end_el(w);
    }
    // timer[1] is the opacity in 64ths. It rises over the first 64 updates, and once the rise is
    // complete it follows the last 63 counts of the lifetime down.
    if (w->step == 0) {
        if (w->timer[1] < 64) w->timer[1]++;
        if (w->timer[1] == 64) w->step = 1;
    } else if (w->timer[0] < 64) {
        w->timer[1] = w->timer[0];
    }
    draw_req(w);
}

// 0x05 scrolling credit line.
void type05_trans(ObjWork* w) {
    Sort06Work& d = sw(w);
    const f32 width = EndRoll_str(&d.desc, d.line);
    if (width <= 0.0f) return;
    // The high bit marks the end of a line and is removed, so that a first byte that is also the
    // last still gives a glyph code. Codes from 80 on are read as 0.
    const u8 first = d.line[1] & 0x7f;
    f32 p[3] = {w->scale[0] + type05_fhosei_tbl[type05_fhosei_no[first < 80 ? first : 0] % 6][0], w->scale[1],
                w->scale[2]};
    for (int i = 0; i < 3; i++) p[i] += w->pos[i];
    f32 m[4][4];
    text_matrix(m, p, d.font_scale);
    CockMdlPut(&d.desc, m, rgba128);
}
void type05_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    w->pos[0] = 0.0f;
    w->pos[1] = -0.081f;
    w->pos[2] = -0.2002f;
    w->vec[1] = 0.0002f;
    w->vec2[1] = 0.0f;
    w->trans = type05_trans;
    // The first line starts at the head of the text; later ones are created by the line before
    // them.
    if (w->param[0] == 0) d.line = type05_string_tbl;
    // The end mark stops the chain: this record ends in its init and creates no follower.
    if (!d.line || d.line[0] == 0xff) return end_el(w);
    // Only line styles are read: a page-end record counts as style 0.
    const FontRow& s = style_of(d.line);
    d.align = s.align;
    d.font_scale = s.scale;
    d.font_x = s.x;
    f32 width = 0.0f;
    s32 col = 0;
    const u8* p = d.line + 1;
    for (; !(*p & 0x80); p++) {
        // After each full run of kEndRecordGlyphs glyphs one byte is passed over, so it adds
        // nothing to the width.
        if (col >= kEndRecordGlyphs) {
            col = 0;
            continue;
        }
        col++;
        const u8 g = *p < 80 ? *p : 0;
        const f32* h = type05_fhosei_tbl[type05_fhosei_no[g] % 6];
        width += h[0] + h[1];
    }
    d.width = width;
    // The lowest bit of the end byte is handed to MojiSet when the next line is made: 0x81 gives
    // 1, 0x82 gives 0.
    d.skip = *p & 1;
    w->scale[0] = s.align == 1 ? s.x : s.align == 0 ? s.x - width * s.scale / 2.0f : 0.0f;
}
void type05_main(ObjWork* w) {
    Sort06Work& d = sw(w);
    w->pos[1] += w->vec[1];
    // vec2[1] measures how far this line has moved. After one line height, about 43 updates at
    // scale 1, it creates the next line, and the step keeps that to one. The whole way from -0.081
    // to 0.081 takes about 810 updates.
    w->vec2[1] += w->vec[1];
    if (w->pos[1] >= 0.081f) return end_el(w);
    if (w->step == 0 && w->vec2[1] >= kLineStep * d.font_scale) {
        w->step = 1;
        MojiSet(w, w->param[0] + 1, d.line, d.skip);
    }
    draw_req(w);
}

// 0x15 picture card.
void type15_trans(ObjWork* w) {
    Sort06Work& d = sw(w);
    f32 m[4][4];
    // Works on a copy, since scaling w->mtx itself would shrink the card further on each draw.
    std::memcpy(m, w->mtx, sizeof m);
    for (int i = 0; i < 3; i++) {
        m[0][i] *= 0.0004f;
        m[1][i] *= 0.0004f;
    }
    for (int i = 0; i < 3; i++) m[3][i] = w->pos[i] + w->vec2[i];
    // Two pictures share the texture. old_pos[2] and old_pos[3] are opacity and brightness of this
    // one, old_pos[0] and old_pos[1] those of the one below; opacity 64 is drawn as 128.
    if (w->step < 6) {
        CockMdlRecord r = type15_vtx1;
        r.texture = d.desc.texture;
        const f32 c[4] = {w->old_pos[3], w->old_pos[3], w->old_pos[3], 128.0f * w->old_pos[2] / 64.0f};
        CockMdlPut(&r, m, c);
    }
    CockMdlRecord r = type15_vtx0;
    r.texture = d.desc.texture;
    const f32 c[4] = {w->old_pos[1], w->old_pos[1], w->old_pos[1], std::min(128.0f * w->old_pos[0] / 64.0f, 128.0f)};
    CockMdlPut(&r, m, c);
}
void type15_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    end_roll_templates_setup();
    const s32 p = w->param[0];
    w->step = w->step2 = 0;
    w->timer[0] = 0;
    w->old_pos[0] = 0.0f;
    w->old_pos[1] = 100.0f;
    w->old_pos[2] = 0.0f;
    w->old_pos[3] = 128.0f;
    w->trans = type15_trans;
    if (p == 0 || !w->parent) {
        std::memcpy(w->pos, type15_pos_tbl[0], sizeof w->pos);
    } else {
        std::memcpy(w->pos, w->parent->pos, sizeof w->pos);
    }
    w->pos[2] = -0.4f;
    w->pos[3] = 1.0f;
    w->vec[2] = w->vec[3] = 0.0f;
    std::memset(w->vec2, 0, sizeof w->vec2);
    d.desc = type15_vtx0;
    d.desc.texture = 0x10000 + p;
    // Taken here for card p and given back by type15_main when the card ends, so each way out of
    // the card has to pass through that call.
    Campaign_end_tex_set(p);
    std::memset(w->mtx, 0, sizeof w->mtx);
    for (int i = 0; i < 4; i++) w->mtx[i][i] = 1.0f;
    KX_TRACE("ending card %d created", p);
}
// The count stands at 0 during the first two updates, then t runs: fade-in to 64, hold to 108,
// cross-fade to 172, a pause to 180, full view to 969 and a slide with fade-out to 1033.
void type15_main(ObjWork* w) {
    const s32 p = w->param[0];
    w->timer[0]++;
    const s16 t = w->timer[0];
    auto follow = [&] {
        // Copies the place its parent publishes in old_pos2, up to t = 64. The parent has to stay
        // alive that long.
        if (p > 0 && w->parent) std::memcpy(w->pos, w->parent->old_pos2, sizeof w->pos);
        w->pos[2] = -0.4f;
    };
    bool draw = true;
    switch (w->step) {
        case 0:
        case 1:
            w->timer[0] = 0;
            if (p == 0) w->old_pos[2] = 0.0f;
            else {
                follow();
                // Later cards start fully opaque instead of fading in, while the card before them
                // slides off and fades.
                w->old_pos[2] = 64.0f;
            }
            w->step++;
            break;
        case 2:
            if (p == 0) w->old_pos[2] = f32(t);
            else {
                follow();
                w->old_pos[2] = 64.0f;
            }
            if (t >= 64) {
                w->step = 3;
                w->timer[1] = 44;
            }
            break;
        case 3:
            if (--w->timer[1] <= 0) {
                w->step = 4;
                w->timer[1] = 64;
                // The second picture goes to full strength at once, beneath the first, which then
                // fades for 64 updates.
                w->old_pos[0] = 64.0f;
            }
            break;
        case 4:
            w->old_pos[2] -= 1.0f;
            if (--w->timer[1] <= 0) {
                w->step = 5;
                w->timer[1] = 8;
            }
            break;
        case 5:
            if (--w->timer[1] <= 0) w->step = 6;
            break;
        case 6:
            std::memcpy(w->old_pos2, w->pos, sizeof w->pos);
            // The next card is made two updates before this one starts to slide, which covers its
            // own two idle updates. Card 9 is the last.
            if (t == 967 && p != 9) Sort06Set(w, kSort06List, 0x15, p + 1);
            if (t >= 969) {
                w->step = 7;
                // One 64th of the way to the next card's place. Card 9 reads this too, so the
                // table needs an entry 10.
                for (int i = 0; i < 2; i++) w->vec[i] = (type15_pos_tbl[p + 1][i] - w->pos[i]) / 64.0f;
                w->vec[2] = w->vec[3] = 0.0f;
            }
            break;
        case 7:
            w->old_pos[0] -= 1.0f;
            for (int i = 0; i < 4; i++) {
                w->vec2[i] += w->vec[i];
                w->old_pos2[i] = w->pos[i] + w->vec2[i];
            }
            if (t >= 1033) {
                w->step = 8;
                draw = false;
                KX_TRACE("ending card %d last drawn at %d", p, t - 1);
            }
            break;
        case 8:
        // Two updates pass without a draw before the card's texture is given back.
        case 9:
            w->step++;
            draw = false;
            break;
        default:
            end_el(w);
            Campaign_end_tex_free(p);
            return;
    }
    if (draw) draw_req(w);
}

// 0x0b banner strip.
void type0b_trans(ObjWork* w) {
    const s32 p = w->param[0] % 9;
    const s32 x = s32(w->pos[0]), y = s32(w->pos[1]);
    static s32 v[2][4];
    static u32 uv[2];
    static const u32 grey = 0x80808080u;
    v[0][0] = x;
    v[0][1] = y;
    v[1][0] = x + 256;
    v[1][1] = y + 12;
    v[0][2] = v[1][2] = 0xFFFF14;
    v[0][3] = v[1][3] = 1;
    // Each word packs a texel corner, u in the low half and v in the high half.
    uv[0] = u32(u16(t0b_uv_tbl[p][0])) | u32(u16(t0b_uv_tbl[p][1])) << 16;
    uv[1] = u32(u16(t0b_uv_tbl[p][2])) | u32(u16(t0b_uv_tbl[p][3])) << 16;
    const u32 tex = cock_mdl_texture(7, 11);
    DrawParamRec& d = DrawParam;
    d.vertices = v;
    d.offset = nullptr;
    d.uvs = uv;
    d.colours = &grey;
    d.texture = tex ? ee_as<VramW>(tex) : nullptr;
    d.layer = Ot_Cockpit;
    d.depth = 15;
    d.alpha_mode = 1;
    if (d.texture) DrawSprite2D2(&d);
}
void type0b_init(ObjWork* w) {
    // The strips stand end to end, 256 apart, from the right: strip 0 starts at 640 and strip 8 at
    // 2688. At 4 a time strip 0 ends after 232 updates and strip 8 after 744.
    w->pos[0] = 640.0f + 256.0f * f32(w->param[0]);
    w->pos[1] = 196.0f;
    w->trans = type0b_trans;
    if (w->param[0] == 8) KX_TRACE("ending banner created");
}
void type0b_main(ObjWork* w) {
    w->pos[0] -= 4.0f;
    if (w->pos[0] <= -288.0f) {
        if (w->param[0] == 8) KX_TRACE("ending banner gone");
        return end_el(w);
    }
    // Strips still far off to the right keep moving but ask for no draw.
    if (w->pos[0] < 672.0f) draw_req(w);
}

// 0x0d / 0x16 end titles.
void title_draw(ObjWork* w, s32 decoration) {
    Sort06Work& d = sw(w);
    const f32 c[4] = {128.0f, 128.0f, 128.0f, f32(w->timer[0])};
    const f32 width = EndRoll_str(&d.desc, d.line);
    f32 m[4][4];
    if (width > 0.0f) {
        const f32 p[3] = {w->pos[0] - width / 2.0f, w->pos[1], w->pos[2]};
        text_matrix(m, p, 1.0f);
        CockMdlPut(&d.desc, m, c);
    }
    // The decoration lies two line steps, 2 * 0.008598, below the text and is drawn even when the
    // text has no width.
    const f32 q[3] = {w->pos[0], w->pos[1] - 0.017196f, w->pos[2]};
    text_matrix(m, q, 1.0f);
    CockMdlPut(&sort06_ji_tbl[decoration], m, c);
}
void type0d_trans(ObjWork* w) { title_draw(w, 5); }
void type16_trans(ObjWork* w) { title_draw(w, 6); }
void title_init(ObjWork* w, bool first) {
    end_roll_templates_setup();
    w->pos[0] = 0.0f;
    w->pos[1] = 0.018f;
    w->pos[2] = -0.2f;
    w->timer[0] = 0;
    w->trans = first ? type0d_trans : type16_trans;
    sw(w).line = first ? type0d_string_tbl : type16_string_tbl;
    if (first) w->timer[1] = 436;
    KX_TRACE("ending title %s created", first ? "first" : "final");
}
void type0d_init(ObjWork* w) { title_init(w, true); }
void type16_init(ObjWork* w) { title_init(w, false); }
// Opacity rises to 128 in as many updates while timer[1] runs down from 436. Full strength lasts
// until 128 are left, and from there the opacity equals the rest of the count.
void type0d_main(ObjWork* w) {
    w->timer[1]--;
    switch (w->step) {
        case 0:
            if (++w->timer[0] >= 128) w->step = 1;
            break;
        case 1:
            if (w->timer[1] <= 128) w->timer[0] = w->timer[1];
            if (w->timer[1] == 0) {
                w->step = 2;
                KX_TRACE("ending first title faded out");
            }
            break;
        default:
            return end_el(w);
    }
    draw_req(w);
}
// The final title fades in and stays; it has no end of its own.
void type16_main(ObjWork* w) {
    if (w->timer[0] < 128) w->timer[0]++;
    draw_req(w);
}

// A voice line on a mono channel when the channel is idle; a busy channel
// drops it. A line or speaker outside its tables is dropped as well (the
// tables hold kNarrationLines, kOpeStrLines and kKaiwaStrLines lines).
void voice_req(const SpeakerTable* tables, s32 speakers, s32 lines, s32 channel, s32 speaker, s32 line, s32 row) {
    if (speaker < 0 || speaker >= speakers || line < 0 || line >= lines) {
        KX_TRACE("ending voice row %d line %d dropped (no such line)", row, line);
        return;
    }
    if (CpSnd_stream_mono_status(channel) != 0) {
        KX_TRACE("ending voice row %d line %d dropped (channel %d busy)", row, line, channel);
        return;
    }
    CpSnd_stream_mono_req(tables, channel, speaker, line);
    KX_TRACE("ending voice row %d line %d on channel %d", row, line, channel);
}

// 0x17 voice timeline.
void type17_init(ObjWork* w) {
    w->timer[0] = 0;
    w->timer[1] = 0;
    // turn[0] is the update at which the next row is due, the sum of the delays so far. Delays of
    // 100 and 50 speak at 100 and 150.
    w->turn[0] = type17_voice[0].delay;
    std::memset(w->pos, 0, sizeof w->pos);
}
void type17_main(ObjWork* w) {
    w->timer[1]++;
    const s32 row = w->timer[0];
    if (row >= 31 || type17_voice[row].delay < 0) return;
    // Because the match is exact, every delay has to be at least 1: a 0 would put the next row on
    // an update already past and stop the timeline.
    if (w->timer[1] != w->turn[0]) return;
    const VoiceRow& v = type17_voice[row];
    // The row is used up before the request, so a dropped line is not tried again and the later
    // ones keep their times. The next delay is read even after row 30, so the table needs an entry
    // 31.
    w->timer[0]++;
    w->turn[0] += type17_voice[row + 1].delay;
    // The top two bits choose the table, the low six the speaker. 0x43 is operator table 3 on
    // channel 0, and 0x05 is conversation table 4 on channel 1, as pilots count from 1.
    const s32 k = v.code & 0x3f;
    switch (v.code & 0xc0) {
        case 0x80: voice_req(nr_str_tbl, 1, kNarrationLines, 0, 0, v.line, row); break;
        case 0x40: voice_req(ope_str_tbl, 7, kOpeStrLines, 0, k, v.line, row); break;
        case 0x00: voice_req(kaiwa_str_tbl, 21, kKaiwaStrLines, 1, k - 1, v.line, row); break;
        default: break;
    }
}

// ---- flares -----------------------------------------------------------------------------------------
void flare_bind(ObjWork* w) { bind_ending(w, 1, 0); }

void type06_trans(ObjWork* w) { flare_draw(w, true, w->work2.f); }
void type06_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    w->pos[0] = -470.0f;
    w->pos[1] = 0.0f;
    w->pos[2] = -3031.0f;
    w->timer[0] = 0;
    w->work2.f = 1.0f;
    flare_bind(w);
    w->trans = type06_trans;
    d.layer_count = 5;
    // Each layer owns one block, and all of them use mesh 4.
    for (int i = 0; i < 5; i++) layer_init(d.layer[i], 4, s16(i), s16(i));
}
void type06_main(ObjWork* w) {
    Sort06Work& d = sw(w);
    const s32 t = w->timer[0];
    // The shared opacity falls from 1 to about 0.64 in 60 updates and then stays there.
    if (t < 60) w->work2.f -= 0.006f;
    for (int i = 0; i < 5; i++) layer_move(d.layer[i], type06_tbl, t, Ramp::kAngleStop);
    w->timer[0]++;
    draw_req(w);
}

constexpr f32 kSunBase[3] = {-505.0f, 0.0f, -3621.99f};
// Turns the base place by one angle unit every 64 updates. Starting from the unchanged base each
// time keeps rounding errors from adding up.
void orbit(ObjWork* w, const f32* base) {
    if (++w->turn[1] >= 64) {
        w->turn[1] = 0;
        w->ang[1]++;
    }
    turn_y(base, w->ang[1], w->pos);
}
void type07_trans(ObjWork* w) { flare_draw(w, true, 1.0f); }
void type07_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    w->timer[0] = 0;
    std::memcpy(w->old_pos, kSunBase, sizeof kSunBase);
    std::memcpy(w->pos, kSunBase, sizeof kSunBase);
    flare_bind(w);
    w->trans = type07_trans;
    d.layer_count = 3;
    layer_init(d.layer[0], 2, 0, 1);
    layer_init(d.layer[1], 3, 2, 3);
    layer_init(d.layer[2], 3, 4, 5);
    // The three other flares start on the same update, so their block times run alongside this
    // one's.
    Sort06Set(w, w->list, 0x06, 0);
    Sort06Set(w, w->list, 0x08, 0);
    Sort06Set(w, w->list, 0x09, 0);
    KX_TRACE("ending sun rises");
}
void type07_main(ObjWork* w) {
    Sort06Work& d = sw(w);
    const s32 t = w->timer[0];
    for (int i = 0; i < 3; i++) layer_move(d.layer[i], type07_tbl, t, Ramp::kAngleRun);
    // Once layer 0 has finished its scaling, layer_move leaves its size alone. The size then
    // switches between 30 and 28.5 on alternate updates, which makes it flicker.
    if (d.layer[0].scale_phase == 2) d.layer[0].sx = d.layer[0].sy = (t & 1) ? 28.5f : 30.0f;
    w->timer[0]++;
    orbit(w, w->old_pos);
    draw_req(w);
}

void type08_trans(ObjWork* w) { flare_draw(w, false, -1.0f); }
void type08_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    w->pos[0] = -470.0f;
    w->pos[1] = 0.0f;
    w->pos[2] = -3031.0f;
    w->timer[0] = 0;
    flare_bind(w);
    w->trans = type08_trans;
    d.layer_count = 2;
    layer_init(d.layer[0], 6, 0, 0);
    layer_init(d.layer[1], 7, 1, 2);
}
void type08_main(ObjWork* w) {
    Sort06Work& d = sw(w);
    const s32 t = w->timer[0];
    for (int i = 0; i < 2; i++) layer_move(d.layer[i], type08_tbl, t, Ramp::kFade);
    // The 60th update ends the flash without a draw.
    if (++w->timer[0] == 60) {
        KX_TRACE("ending flash gone");
        return end_el(w);
    }
    draw_req(w);
}

constexpr f32 type09_tbl[6][4] = {{15, 15, -42, -42},    {24, 24, -162, -162}, {60, 60, -222, -222},
                                  {30, 30, -348, -348}, {36, 36, -198, -198}, {30, 30, -126, -126}};
constexpr f32 kGhostBase[3] = {-431.0f, 0.0f, -3030.99f};
void type09_trans(ObjWork* w) {
    const f32* eye = CameraWork[0].eye;
    const f32 d[3] = {eye[0] - w->pos[0], eye[1] - w->pos[1], eye[2] - w->pos[2]};
    const s32 h = gArcTan2(d[0], d[2]) & 0xffff;
    const s32 pitch = gArcTan2(d[1], std::sqrt(d[0] * d[0] + d[2] * d[2]));
    Sort06Work& s = sw(w);
    gPushMatrix(nullptr);
    for (int i = 0; i < 6; i++) {
        // sx and sy are borrowed for the offset and read as a pair, so they have to stay next to
        // each other in FlareLayer.
        const f32* o = &s.layer[i].sx;   // the ghost's turned offset
        gUnitMatrix();
        gTranslate(w->pos[0], w->pos[1], w->pos[2]);
        gTranslate(o[0], o[1], 0.001f * f32(i));
        gRotateAY(h);
        gRotateAX(pitch);
        gScale(type09_tbl[i][0], type09_tbl[i][1], 1.0f);
        objput_sort06(5, w->work2.f);
    }
    gPopMatrix(1);
}
void type09_init(ObjWork* w) {
    w->timer[0] = 0;
    std::memcpy(w->old_pos, kGhostBase, sizeof kGhostBase);
    std::memcpy(w->pos, kGhostBase, sizeof kGhostBase);
    w->work2.f = 1.0f;
    w->ang[2] = 0;
    bind_ending(w, 1, 5);
    w->trans = type09_trans;
}
void type09_main(ObjWork* w) {
    Sort06Work& s = sw(w);
    const s32 t = w->timer[0];
    // Eases towards 0x71c by a 64th of the rest: the first step is 1820 / 64 = 28. Whole-number
    // division stops it once less than 64 is left.
    if (t < 64) w->ang[2] += (0x71c - w->ang[2]) / 64;
    if (t >= 44) w->work2.f -= 0.04f;
    w->timer[0]++;
    // The test comes before the draw, so a negative opacity does not reach objput_sort06. The fade
    // takes about 25 updates from t = 44.
    if (w->work2.f <= 0.0f) {
        KX_TRACE("ending ghosts gone at %d", w->timer[0]);
        return end_el(w);
    }
    const f32 c = gCos(w->ang[2]), sn = gSin(w->ang[2]);
    for (int i = 0; i < 6; i++) {
        // Turns each ghost's offset about the centre by the common angle.
        s.layer[i].sx = type09_tbl[i][2] * c - type09_tbl[i][3] * sn;
        s.layer[i].sy = type09_tbl[i][2] * sn + type09_tbl[i][3] * c;
    }
    orbit(w, w->old_pos);
    draw_req(w);
}

void type0a_trans(ObjWork* w) { flare_draw(w, false, -1.0f); }
void type0a_init(ObjWork* w) {
    Sort06Work& d = sw(w);
    KX_TRACE("ending muzzle flash");
    w->timer[0] = 0;
    w->trans = type0a_trans;
    flare_bind(w);
    d.layer_count = 3;
    layer_init(d.layer[0], 1, 0, 2);
    layer_init(d.layer[1], 0, 3, 5);
    layer_init(d.layer[2], 0, 6, 8);
}
void type0a_main(ObjWork* w) {
    Sort06Work& d = sw(w);
    if (DemoRNO[2]) return end_el(w);
    const f32 local[4] = {-3.0f, 2.8f, -0.7f, 0.0f};
    // Worked out anew on each update, so the flash stays at its point on the moving parent.
    if (w->parent) apply(w->parent->mtx, local, w->pos);
    const s32 t = w->timer[0];
    for (int i = 0; i < 3; i++) layer_move(d.layer[i], type0a_tbl, t, Ramp::kFade);
    w->timer[0]++;
    if (d.layer[0].visible && d.layer[1].visible && d.layer[2].visible) return end_el(w);
    draw_req(w);
}

// ---- the dispatcher ---------------------------------------------------------------------------------
struct TypeFns {
    Fn init, main;
    // When set, main runs in the same update as init and the piece can show at once; otherwise its
    // first main comes one update later.
    bool main_at_init;
};
// Indexed by the type number, so the order of the entries is the numbering 0x00 to 0x17 that the
// Sort06Set calls use.
const TypeFns sort06_type_jmp[kSort06Types] = {
    {type00_init, type00_main, true},  {type01_init, part_main, true},    {type02_init, part_main, true},
    {type03_init, type03_main, true},  {type04_init, type04_main, true},  {type05_init, type05_main, true},
    {type06_init, type06_main, true},  {type07_init, type07_main, true},  {type08_init, type08_main, true},
    {type09_init, type09_main, true},  {type0a_init, type0a_main, true},  {type0b_init, type0b_main, false},
    {type0c_init, type0c_main, true},  {type0d_init, type0d_main, false}, {type0e_init, type0e_main, true},
    {type0f_init, type0f_main, true},  {type10_init, type10_main, true},  {type11_init, type11_main, true},
    {type12_init, type12_main, true},  {type13_init, type13_main, true},  {type14_init, type14_main, true},
    {type15_init, type15_main, false}, {type16_init, type16_main, false}, {type17_init, type17_main, false},
};

}  // namespace

// Phase 0 sets up, 1 runs, 2 waits one update and 3 hands the record back. A piece that calls
// end_el therefore stays in its list for two more updates.
void Sort06Move(ObjWork* w) {
    if (w->type >= kSort06Types) {
        KX_TRACE("ending set piece type %d unknown: freed", w->type);
        PshWork(w);
        return;
    }
    const TypeFns& t = sort06_type_jmp[w->type];
    switch (w->phase) {
        case 0:
            t.init(w);
            // type05_init can end its own record; setting phase 1 after that would bring it back
            // to life.
            if (w->phase != 0) return;   // ended in its init
            w->phase = 1;
            if (t.main_at_init) t.main(w);
            return;
        case 1:
            t.main(w);
            return;
        case 2:
            w->phase = 3;
            return;
        default:
            PshWork(w);
            return;
    }
}
