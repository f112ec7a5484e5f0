/*
 * Plays the opening from the logos to the title and then hands over to the main menu. OpeningDemo
 * picks the part by step2, each part picks its sub-step by step3, and each sub-step moves the
 * state on itself. The cutscene scripts run in channels and signal through DemoRNO 6 and 7, which
 * the move routines poll; timer0 drives the dark band and timer1 the short waits around scene
 * changes. Between scenes only work list 19 keeps moving while textures are swapped, and
 * background loads started early are waited for at the part ends.
 */
#include "demo/opening.h"

#include "demo/backgrounds.h"
#include "demo/demo_camera.h"
#include "demo/demo_cmd.h"
#include "demo/demo_models.h"
#include "demo/demo_stage.h"
#include "demo/demo_unit.h"
#include "demo/demo_work.h"
#include "demo/opening_scenes.h"
#include "demo/title_mech.h"
#include <algorithm>
#include <cstring>

#include "engine/fade.h"
#include "engine/light.h"
#include "services/keyconf.h"
#include "services/pad.h"
#include "services/unit_model.h"
#include "weapons/vari_model_tbl.h"
#include "unit/pl_work.h"
#include "weapons/effects/demo_effects.h"
#include "world/hit_set.h"
#include "world/stage.h"
#include "world/view.h"
#include "world/view_work.h"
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

// The table holds raw 32-bit addresses. A zero or out-of-range word gives null, and the callers
// then leave that picture out.
VramW* opening_texture(s32 word) {
    const u32 a = Opening_texture[word];
    return a && ee_ptr_checked(a, sizeof(VramW)) ? ee_as<VramW>(a) : nullptr;
}

// One textured sprite of the logo screens: (x0, y0)-(x1, y1) from the
// texture rows v0 to v1.
void logo_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, u32 v0, u32 v1) {
    const s32 v[2][4] = {{x0, y0, kLogoZ, 1}, {x1, y1, kLogoZ, 1}};
    // A texture corner packs v into the high half and u into the low half, so u = 256, v = 256 is
    // 0x01000100.
    const u32 uv[2] = {v0 << 16, 256u | (v1 << 16)};
    DrawParamRec& p = DrawParam;
    // DrawParam is shared and keeps pointers to the local arrays, so the draw call has to be done
    // with them before this returns.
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

// The three tables run in parallel over six unit slots; -1 marks an empty one.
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
    // Clears signals left from an earlier run, so that no part reacts to an old one.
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
    // Requested again on each waiting frame, so the screen stays white until the loader is idle.
    GameTransSet(WhiteBgTrans);
    if (BgLoadStatus() != 0) return;
    s.step3 = 1;
    s.step4 = 0;
    // The cutscene data loads while the logos are shown; open_logo_exit waits for it.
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
            // The hold counts down before it tests, so the logo stands for exactly kLogoHoldFrames
            // frames before its fade starts.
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
    // Queued on every frame of this sub-step, with or without a logo.
    GameTransSet(BlackBgTrans);
}

void open_logo_exit() {
    SystemWork& s = *Sys;
    // If the logos finish before the loads do, the part stays here.
    if (BgLoadStatus() != 0) return;
    s.step2 = 2;
    s.step3 = 0;
    s.step4 = 0;
    KX_TRACE("opening logos done");
}

void demo_fade_mask() {
    static const u32 size = 640u | (165u << 16);
    // The opacity follows timer0: 60 gives 128, 30 gives 64, 0 gives 0. Keep timer0 from 0 to 119
    // while the band is drawn, because from 120 on the result no longer fits the byte.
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
    // 256 texture rows go into 128 screen lines, so the picture is shown at half its height.
    if (tex) logo_sprite(tex, 192, 48, 448, 176, 0, 256);
}

void copyright_trans() {
    VramW* tex = opening_texture(4);
    if (!tex) return;
    // The notice is 512 wide but the texture only 256, so it is stored as two strips: rows 0 to
    // 128 are the left half and rows 128 to 256 the right.
    logo_sprite(tex, 64, 80, 320, 144, 0, 128);
    logo_sprite(tex, 320, 80, 576, 144, 128, 256);
}

// ---- the cutscene parts and the title ------------------------------------------------------

namespace {

constexpr s32 kOpenSeUnit = 0;
constexpr u16 kSquare = 0x0200;
constexpr s32 kMoveLists[6] = {2, 3, 16, 17, 18, 19};
// List 19 is left out on purpose: its work goes on through a scene change, when it is the only
// list still moved.
constexpr s32 kReturnedLists[5] = {16, 17, 18, 2, 3};
constexpr s32 kTitleMechRow = 18;   // VariModelTbl row of the title mech
constexpr s32 kTitleMechRecords = 5, kDemoModelRecords = 6;

bool loader_idle() { return BgLoadStatus() == 0; }

void return_lists() {
    for (s32 l : kReturnedLists) PushWorkLine(l);
}

// The scene set-up the three scenes share; the title has no stand-by actors.
void scene_setup(bool actors) {
    // The actors are initialised before their first move, and the stage, camera and view are set
    // after that, so the first frame has a complete scene to draw.
    SbyCameraWorkInit();
    if (actors) SbyPlWorkInit();
    SbyStageStatusSet();
    if (actors) SbyPlayerMoveMain();
    SbyCameraMoveMain();
    SetClipPlane(0.1f, kDemoFarClip);
    SetPerspective(0);
    P_StageSet(0);
    P_CameraInit();
    cpPlightInit();
    View_move(&view_block);
}

void start_channels(const u8* c0, const u8* c1, const u8* c2, s8 demo) {
    // The signals have to be cleared before the channels start. DemoRNO 7 is still set from the
    // part that just ended, and would end the new one too.
    for (s8& r : DemoRNO) r = 0;
    demo_channels_start(c0, c1, c2, nullptr);
    Sys->demo_no = demo;
    DemoCinescoAlpha = 255;
    DemoCinescoAlpha_G = 0;
}

// Runs `step` once, and a second time on a 50 Hz catch-up frame.
template <typename F>
void twice_if(s32 s, F step) {
    step();
    if (s) step();
}

void band() { GameTransSet(demo_fade_mask); }

// A frame of the running scene (twice on a catch-up frame), then its draw.
void scene_frame(s32 s) {
    twice_if(s, move_demo);
    move_trans();
}

// The first frames after a scene change: list 19 moves (twice on a catch-up
// frame, which also counts down timer 1) until timer 1 runs out; true then.
bool change_settled(s32 s) {
    SystemWork& w = *Sys;
    // With timer1 at 2, two normal frames are needed: it goes 2, 1, 0. On a catch-up frame it
    // loses 2 at once, so one call is enough.
    move_demo2();
    if (s) {
        move_demo2();
        w.timer1--;
    }
    move_trans2();
    band();
    return --w.timer1 <= 0;
}

// The frame of a scene change: only list 19 moves.
void change_frame(s32 s) {
    twice_if(s, move_demo2);
    move_trans2();
    band();
}

// The two frames of a texture change: the VRAM cleared in a frame of its own.
void texture_change(s32 s, void (*set)()) {
    SystemWork& w = *Sys;
    // step4 tells the two calls apart: the first only clears, the second uploads. The set routine
    // has to run between fetching the CRAM and loading it to VRAM.
    if (w.step4 == 0) {
        w.step4 = 1;
        cpVramClearEX();
    } else {
        w.step3 = 1;
        w.step4 = 0;
        w.timer1 = 2;
        cpVramGetCramAll();
        set();
        cpCramLoadToVramAll();
    }
    change_frame(s);
}

void free_row_textures(const MdlTblEntry& e, s32 n) {
    // The whole row is range-checked before it is read, then each address in it; zero entries are
    // skipped.
    if (!e.textures || !ee_ptr_checked(e.textures, u32(n) * sizeof(u32))) return;
    const u32* words = ee_as<u32>(e.textures);
    for (s32 i = 0; i < n; i++)
        if (words[i] && ee_ptr_checked(words[i], sizeof(VramW))) cpPushVramW(ee_as<VramW>(words[i]));
}

}  // namespace

OpeningFn const open_demo_jmp[4] = {open_demo_init, open_demo_fade, open_demo_move, open_demo_exit};
OpeningFn const open_demo2_jmp[5] = {open_demo2_send, open_demo2_init, open_demo2_fade, open_demo2_move,
                                     open_demo2_exit};
OpeningFn const open_title_jmp[8] = {open_title_send, open_title_init, open_title_fade, open_title_move,
                                     open_title_wait, open_title_mask,  open_title_free, open_title_exit};

namespace {
// One update of the demo scene: the players, every move list, the lights,
// cameras and cinema bars; or, on a scene change, list 19 alone.
void scene_move(bool whole) {
    // The script goes first, so this same update already sees what it changed. On a scene change
    // it is not called at all, which freezes the channels.
    if (whole) DemoSetMove();
    // The draw collection restarts with every update, so on a doubled frame the second one
    // replaces the first instead of adding to it.
    WorkTransReset();
    HitCheckReset();
    if (whole) {
        SbyPlayerMoveMain();
        for (s32 l : kMoveLists) WorkMove(l);
        cpPlightMove();
        SbyCameraMoveMain();
        DemoCinescoMove();
        PlayerTransSet();
        for (s32 l : kMoveLists) WorkTransSetMove(l);
    } else {
        WorkMove(19);
        WorkTransSetMove(19);
    }
    P_DemoCameraMove();
}

// The scene's draw requests; the backboard only outside a scene change.
void scene_trans(bool backboard) {
    // The texture uploads are requested ahead of the drawing.
    GameTransSet(send_realtime_tex);
    if (backboard) GameTransSet(Backboard_trans);
    GameTransSet(P_SbyStageTrans);
    GameTransSet(WorkTrans);
}
}  // namespace

void move_demo() { scene_move(true); }
void move_trans() { scene_trans(true); }
void move_demo2() { scene_move(false); }
void move_trans2() { scene_trans(false); }

void send_realtime_tex() {
    // A texture that is not there is passed over, and the other two are still sent.
    if (VramW* t = opening_texture(8)) Set_rt_load_tex(t, 4);
    if (VramW* t = opening_texture(5)) Set_rt_load_tex0(t, 8, 1);
    if (VramW* t = opening_texture(6)) Set_rt_load_tex0(t, 9, 1);
}

// ---- part 1 ----

void open_demo() {
    const u8 step = Sys->step3;
    if (step < 4) open_demo_jmp[step]();
}

void open_demo_init() {
    SystemWork& w = *Sys;
    w.step3 = 1;
    start_channels(SrDemo0a_SetTbl0, SrDemo0a_SetTbl1, SrDemo0a_SetTbl2, 10);
    cpVramClearEX();
    TitleDemoLoad();
    cpVramGetCramAll();
    OpeningTexSet();
    OpeningTelopSet();
    OpeningTorbSet();
    OpeningMdlSet(1);
    cpCramLoadToVramAll();
    WorkInitAll();
    scene_setup(true);
    CpSnd_stream_bgm_req(0);
    // timer0 = 60 starts the part behind the full band, which part_fade then clears.
    w.timer0 = 60;
    if (Tsw[0].held & kSquare) sbuff_request(4);
    band();
    PalTurboInit();
    KX_TRACE("opening part 1 starts");
}

namespace {
// The band clears over 60 updates; then the part's move sub-step.
void part_fade(u8 next) {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // Counts updates, not frames: 60 down to 0 takes 60 normal frames, and a catch-up frame takes
    // off 2. timer0 is then set to exactly 0, because the next sub-step counts it up from there.
    w.timer0 = s16(w.timer0 - 1 - s);
    scene_frame(s);
    band();
    if (w.timer0 <= 0) {
        w.timer0 = 0;
        w.step3 = next;
    }
}
}  // namespace

// The next sub-step differs between the parts, because part 2 has an extra texture step at the
// front of its table.
void open_demo_fade() { part_fade(2); }

void open_demo_move() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // Signal 6 has four states: 1 darkens the band, 2 holds it, 3 clears it, 0 is off. This
    // routine makes the steps 1 to 2 and 3 to 0; the others come from outside. From 0, timer0
    // gains 2 per update and passes 60 on the 31st, where it is set back to 60.
    if (DemoRNO[6] != 0) {
        sbuff_request(3);
        if (DemoRNO[6] == 1) {
            w.timer0 = s16(w.timer0 + 2 * (1 + s));
            if (w.timer0 >= 61) {
                w.timer0 = 60;
                DemoRNO[6] = 2;
            }
        } else if (DemoRNO[6] == 3) {
            w.timer0 = s16(w.timer0 - 2 * (1 + s));
            if (w.timer0 < 0) {
                w.timer0 = 0;
                DemoRNO[6] = 0;
            }
        }
        band();
    }
    // Signal 7 ends the part: the band closes at 1 per update, then the lists are returned and the
    // exit starts.
    if (DemoRNO[7] != 0) {
        w.timer0 = s16(w.timer0 + 1 + s);
        if (w.timer0 >= 60) {
            w.step3 = 3;
            CpSnd_open_se(&pl_work(kOpenSeUnit)->obj, 4);
            return_lists();
            // Slot 0 keeps its type, because part 2 still uses unit 0 for its muzzle flash and
            // sound.
            for (s32 i = 1; i < 6; i++) w.demo_type[i] = -1;
            w.timer1 = 2;
            KX_TRACE("opening part 1 ends");
        }
        band();
    }
    scene_frame(s);
}

void open_demo_exit() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // Held at 0, since the loader may keep this sub-step waiting long after the count has run out.
    w.timer1 = s16(std::max(0, w.timer1 - 1 - s));
    if (w.timer1 == 0 && loader_idle()) {
        w.step2 = 3;
        w.step3 = 0;
        w.step4 = 0;
    }
    change_frame(s);
}

// ---- part 2 ----

void open_demo2() {
    const u8 step = Sys->step3;
    if (step < 5) open_demo2_jmp[step]();
}

void open_demo2_send() {
    // timer0 is still at its closing value here, so the band stays dark while the textures change.
    texture_change(PalTurboSub(0), [] {
        OpeningTorbSet();
        OpeningTelopSet();
        OpeningMdlSet(6);
    });
}

void open_demo2_init() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // The new channels start only once the change has settled; until then change_settled draws the
    // frame itself.
    if (change_settled(s)) {
        w.step3 = 2;
        start_channels(SrDemo0a_SetTbl20, SrDemo0a_SetTbl21, nullptr, 10);
        scene_setup(true);
        w.timer0 = 60;
        KX_TRACE("opening part 2 starts");
    }
}

void open_demo2_fade() { part_fade(3); }

void open_demo2_move() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    PlWork* u0 = pl_work(kOpenSeUnit);
    // Unlike in part 1, signal 6 is a one-shot request here: each case serves it and writes 0, so
    // it does not fire again on the next frame.
    switch (DemoRNO[6]) {
    case 1:
        DemoMuzzleFlashSet(u0, 0);
        CpSnd_open_se(&u0->obj, 7);
        DemoRNO[6] = 0;
        KX_TRACE("opening muzzle flash");
        break;
    case 2:
        cpEntryPlight3(5, 0);
        DemoRNO[6] = 0;
        break;
    case 3:
        sbuff_request(5);
        DemoRNO[6] = 0;
        break;
    default: break;
    }
    if (DemoRNO[7] != 0) {
        // Adds 2 per frame whatever the catch-up count, so the band closes in 30 frames.
        w.timer0 = s16(w.timer0 + 2);
        if (w.timer0 >= 60) {
            w.step3 = 4;
            return_lists();
            // Here slot 0 is emptied too. The two player calls after it apply the empty cast,
            // since the title's scene_setup leaves the actors alone.
            for (s8& t : w.demo_type) t = -1;
            SbyPlWorkInit();
            SbyPlayerMoveMain();
            w.timer0 = 60;
            w.timer1 = 2;
            KX_TRACE("opening part 2 ends");
        }
        band();
    }
    scene_frame(s);
}

void open_demo2_exit() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    w.timer1 = s16(w.timer1 - 1 - s);
    // No loader wait here, so the part leaves as soon as the count runs out and needs no lower
    // limit.
    if (w.timer1 <= 0) {
        w.step2 = 4;
        w.step3 = 0;
        w.step4 = 0;
    }
    change_frame(s);
}

// ---- the title ----

void open_title() {
    const u8 step = Sys->step3;
    if (step < 8) open_title_jmp[step]();
}

void open_title_send() {
    // As for part 2, with the title's own textures and models.
    texture_change(PalTurboSub(0), [] {
        TiTleTexSet();
        OpeningTelopSet();
        KV52DemoSet();
        OpeningMdlSet(4);
    });
}

void open_title_init() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    if (!change_settled(s)) return;
    w.step3 = 2;
    start_channels(SrDemo0b_SetTbl, nullptr, nullptr, 11);
    w.timer0 = 60;
    scene_setup(false);
    init_screen();
    // Unit 0's work still holds the cutscene state, so it is wiped before demo_pelmar_init.
    std::memset(pl_work(0), 0, sizeof(PlWork));
    demo_pelmar_init();
    twice_if(s, demo_pelmar_main);
    // The menu data loads while the title plays; open_title_mask does not go on before it is in.
    Game_Open_Menu_load();
    KX_TRACE("opening: title starts");
}

void open_title_fade() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    w.timer0 = s16(w.timer0 - 1 - s);
    if (w.timer0 <= 0) w.step3 = 3;
    scene_frame(s);
    GameTransSet(demo_pelmar_trans);
    band();
}

void open_title_move() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // Signal 7 counts stages on the title: 1 starts the music and the wait, 2 ends that wait.
    if (DemoRNO[7] == 1) {
        w.step3 = 4;
        w.timer0 = 60;
        CpSnd_stream_bgm_req(10);
        KX_TRACE("opening: title logo complete");
    }
    scene_frame(s);
    // The mech advances only while signal 6 is set, but is drawn on every frame. In the fade
    // before and the wait after, it is drawn without being moved.
    if (DemoRNO[6] != 0) twice_if(s, demo_pelmar_main);
    GameTransSet(demo_pelmar_trans);
}

void open_title_wait() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    if (DemoRNO[7] == 2) {
        w.step3 = 5;
        w.timer0 = 0;
        w.timer1 = 60;
    }
    scene_frame(s);
    GameTransSet(demo_pelmar_trans);
}

void open_title_mask() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // Gains 5 per frame and is full after 51 frames, inside the 60 updates of timer1 if no
    // catch-up frames shorten them. The 255 written on leaving covers the case where they do.
    w.timer0 = s16(std::min(255, w.timer0 + 5));
    w.timer1 = s16(std::max(0, w.timer1 - 1 - s));
    scene_frame(s);
    GameTransSet(demo_pelmar_trans);
    GameTransSet(TitleBgTrans);
    // Both have to hold: the mask has had its time and the menu data is loaded.
    if (w.timer1 == 0 && loader_idle()) {
        w.step3 = 6;
        w.timer0 = 255;
        w.timer1 = 2;
        return_lists();
    }
}

void open_title_free() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    // The mech is no longer requested in this sub-step, and its textures are given back only after
    // this short count.
    w.timer1 = s16(w.timer1 - 1 - s);
    if (w.timer1 <= 0) {
        w.step3 = 7;
        w.timer0 = 255;
        w.timer1 = 2;
        // The record counts have to match the rows, since exactly that many address words are
        // read.
        free_row_textures(VariModelTbl()[kTitleMechRow], kTitleMechRecords);
        free_row_textures(SortieModelTbl()[0], kDemoModelRecords);
        FuncQueExec();
        Sys2->title_kept = 1;
    }
    scene_frame(s);
    GameTransSet(TitleBgTrans);
}

void open_title_exit() {
    SystemWork& w = *Sys;
    const s32 s = PalTurboSub(0);
    w.timer1 = s16(w.timer1 - 1 - s);
    if (w.timer1 <= 0) {
        // The same hand-over that START makes in demo_start_check. That check returns early once
        // mode is 2, so it does not run twice in one frame.
        w.mode = 2;
        w.step1 = 0;
        Sys2->game_kind = 0;
        w.step2 = w.step3 = w.step4 = w.step5 = w.step6 = w.step7 = 0;
        KX_TRACE("opening: title hands over to the main menu");
    }
    // Still drawn after the hand-over, so the last frame is not left empty.
    scene_frame(s);
    GameTransSet(TitleBgTrans);
}
