#include "demo/opening.h"

#include "demo/backgrounds.h"
#include "demo/demo_cmd.h"
#include "engine/fade.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "engine/util.h"
#include "engine/vram.h"
#include "services/bgload.h"
#include "services/scene_loaders.h"
#include "services/sound.h"
#include "weapons/screen/sbuff.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

constexpr u32 kWhite = 0xffffff;
constexpr s32 kLogoZ = 0xFFFF14;
constexpr u16 kLogoDepth = 13;
constexpr u32 kGrey = 0x80808080u;

VramW* opening_texture(s32 word) {
    const u32 a = Opening_texture[word];
    return a && ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
}

// One textured sprite of the logo screens: (x0, y0)-(x1, y1) from the
// texture rows v0 to v1.
void logo_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, u32 v0, u32 v1) {
    const s32 v[2][4] = {{x0, y0, kLogoZ, 1}, {x1, y1, kLogoZ, 1}};
    const u32 uv[2] = {v0 << 16, 256u | (v1 << 16)};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.uvs = uv;
    p.colours = &kGrey;
    p.texture = tex;
    p.layer = Ot_Cockpit;
    p.depth = kLogoDepth;
    p.alpha_mode = 1;
    DrawSprite2D2(&p);
}

}  // namespace

const s8 pl_demo_buff_tbl[6] = {4, 4, 4, -1, -1, -1};
const s8 wp_demo_buff_tbl[6] = {0, 0, 0, 0, 0, 0};
const s8 dm_team_buff_tbl[6] = {1, 1, 1, 0, 0, 0};

OpeningFn const opening_demo_jmp[5] = {open_init, open_logo, open_demo, open_demo2, open_title};
OpeningFn const open_logo_jmp[3] = {open_logo_init, open_logo_move, open_logo_exit};

void OpeningDemo() {
    const u8 step = Sys->step2;
    if (step < 5) opening_demo_jmp[step]();
}

void open_init() {
    SystemWork& s = *Sys;
    s.step2 = 1;
    for (f32& f : s.game_fade) f = 1.0f;
    WorkInitAll();
    for (s8& r : DemoRNO) r = 0;
    SetPerspective(0);
    for (s32 i = 0; i < 6; i++) {
        s.demo_type[i] = pl_demo_buff_tbl[i];
        s.demo_var[i] = wp_demo_buff_tbl[i];
        s.demo_team[i] = dm_team_buff_tbl[i];
    }
    cpVramClearEX();
    init_screen();
    OpenSndLoad();
    LogoLoad();
    CpSnd_all_off();
    GameTransSet(WhiteBgTrans);
    KX_TRACE("opening starts");
}

void open_logo() {
    const u8 step = Sys->step3;
    if (step < 3) open_logo_jmp[step]();
}

void open_logo_init() {
    SystemWork& s = *Sys;
    GameTransSet(WhiteBgTrans);
    if (BgLoadStatus() != 0) return;
    s.step3 = 1;
    s.step4 = 0;
    OpeningDemoLoad();
    Demo_Stage_hit_load();
    FadeInitCol(0, 16, kWhite);
}

// The sub-sub-steps: 0 white to black, 1 logo in, 2 logo held, 3 logo out,
// 4 notice in, 5 notice held, 6 notice out. Frames, not updates.
void open_logo_move() {
    SystemWork& s = *Sys;
    switch (s.step4) {
    case 0:
        if (Fade(0)) {
            s.step4 = 1;
            FadeInit(0, 4);
        }
        break;
    case 1:
        GameTransSet(vespin_logo_trans);
        if (Fade(0)) {
            s.step4 = 2;
            s.timer0 = kLogoHoldFrames;
        }
        break;
    case 2:
        GameTransSet(vespin_logo_trans);
        if (--s.timer0 <= 0) {
            s.step4 = 3;
            FadeInit(1, 4);
        }
        break;
    case 3:
        GameTransSet(vespin_logo_trans);
        if (Fade(1)) {
            s.step4 = 4;
            FadeInit(0, 4);
        }
        break;
    case 4:
        GameTransSet(copyright_trans);
        if (Fade(0)) {
            s.step4 = 5;
            s.timer0 = kLogoHoldFrames;
        }
        break;
    case 5:
        GameTransSet(copyright_trans);
        if (--s.timer0 <= 0) {
            s.step4 = 6;
            FadeInit(1, 4);
        }
        break;
    default:
        if (Fade(1)) {
            s.step3 = 2;
            s.step4 = 0;
        } else {
            GameTransSet(copyright_trans);
        }
        break;
    }
    GameTransSet(BlackBgTrans);
}

void open_logo_exit() {
    SystemWork& s = *Sys;
    if (BgLoadStatus() != 0) return;
    s.step2 = 2;
    s.step3 = 0;
    s.step4 = 0;
    KX_TRACE("opening logos done");
}

void demo_fade_mask() {
    static const u32 size = 640u | (165u << 16);
    const u32 colour = 2u | (2u << 8) | (2u << 16) | (u32(u8(128 * Sys->timer0 / 60)) << 24);
    const s32 v[4] = {0, 28, 0, 1};
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = &colour;
    p.tile_size = &size;
    p.texture = nullptr;
    p.layer = Ot_Cockpit;
    p.depth = 0;
    p.alpha_mode = 1;
    DrawTile2D(&p);
}

void vespin_logo_trans() {
    VramW* tex = opening_texture(3);
    if (tex) logo_sprite(tex, 192, 48, 448, 176, 0, 256);
}

void copyright_trans() {
    VramW* tex = opening_texture(4);
    if (!tex) return;
    logo_sprite(tex, 64, 80, 320, 144, 0, 128);
    logo_sprite(tex, 320, 80, 576, 144, 128, 256);
}
