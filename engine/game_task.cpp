/*
 * Drives the game one frame at a time: set-up, then an endless loop that runs the current mode
 * function and issues the draw passes. The mode byte picks the mode function, and in boot mode
 * step1 picks the boot step. Each boot step is a state machine whose phase is step2, with step3 to
 * step7 and the two timers as scratch shared between steps. Mode functions queue draw functions
 * with GameTransSet and fill the ordering tables, which n_main_loop_frame then draws from opaque
 * to translucent to 2D.
 */
#include "engine/game_task.h"

#include <cstring>

#include "engine/draw_pass.h"
#include "engine/fade.h"
#include "engine/gmath.h"
#include "engine/gs_method.h"
#include "engine/ordering_table.h"
#include "world/stage.h"
#include "frontend/main_menu.h"
#include "battle/game_main.h"
#include "battle/free_main.h"
#include "battle/one_main.h"
#include "world/view.h"
#include "vu1/vu1_programs.h"
#include "engine/prim2d.h"
#include "engine/random.h"
#include "engine/scheduler.h"
#include "engine/startup.h"
#include "engine/system_work.h"
#include "engine/vram.h"
#include "services/bgload.h"
#include "services/font.h"
#include "services/keyconf.h"
#include "services/sound.h"
#include "demo/backgrounds.h"
#include "demo/main_demo.h"
#include "frontend/now_loading.h"
#include "frontend/pset07.h"
#include "services/boot_loaders.h"
#include "world/work.h"
#include "world/work_trans.h"
#include "world/view_work.h"
#include "weapons/screen/lensflare.h"
#include "weapons/screen/sbuff.h"
#include "services/battle_loaders.h"

u8 CS_Language = 0;
u32 TvSyncTest_texture = 0;
u32 Licensee_texture[2] = {0, 0};

// Full-width digits 0 to 5 (Shift-JIS).
const char* const timer_str_tbl[6] = {
    "\x82\x4f", "\x82\x50", "\x82\x51", "\x82\x52", "\x82\x53", "\x82\x54",
};

ModeFn const main_loop_jmp[6] = {MainInit, MainDemo, MainMenu, MainGame, MainFree, MainOne};
ModeFn const main_init_jmp[4] = {init_language, init_sync_ck, init_licensee, init_exit};

namespace {

constexpr u32 kPassModels = 1u << 1;
constexpr u32 kPassStage = 1u << 3;
constexpr u32 kPassTranslucent = 1u << 4;

// The depth-test-off list, kept in console memory for the list record that
// names it (after the depth-test-on list of the ordering tables).
constexpr u32 kDepthTestOffList = EE_GS_FIXED_LISTS + 0x10;

SystemWork& sw() { return *Sys; }

// A texture record named by a texture word; null when none is loaded.
VramW* texture_record(u32 word) {
    // Zero and addresses that fail the range check both give null, so callers test the result
    // before drawing a textured sprite.
    return word && ee_ptr_checked(word, sizeof(VramW)) ? ee_as<VramW>(word) : nullptr;
}

// Phase bytes +0x02 to +0x07.
void clear_phase_bytes() {
    SystemWork& s = sw();
    s.step2 = 0;
    s.step3 = 0;
    s.step4 = 0;
    s.step5 = 0;
    s.step6 = 0;
    s.step7 = 0;
}

// step6 is unsigned, and the cast makes the 0xFF stored at the start of a step read as -1, meaning
// not ready yet.
s8 panel_ready() { return s8(sw().step6); }

// How the language and TV-setting steps end every frame: move the boot panels
// and draw them over the title backdrop.
void boot_panels_frame() {
    WorkTransReset();
    WorkMove(6);
    WorkTransSetMove(6);
    GameTransSet(WorkTrans);
    GameTransSet(TitleBgTrans);
}

void queue_gs_list(const u64* list, s32 n) { Gs_method_set(list, n, 0); }

bool sea_pass_wanted() {
    if (!(Ps2_w->draw_pass_flags & kPassStage)) return false;
    const u8* slot3 = Ps2_stage_work() + 3 * kStageSlotSize;
    // The halfword is built from bytes, low byte first; a zero there means the sea slot has
    // nothing to draw.
    u16 first = u16(slot3[0] | (slot3[1] << 8));
    return first != 0 && !Sys->space_stage && Sys->stage_no != 2;
}

}  // namespace

// 299 gives 299 / 60 + 1 = 5 and 59 gives 1, so the digit shows seconds rounded up. The unsigned
// modulo keeps the index inside the six entries.
const char* sync_test_count_text(s32 timer) { return timer_str_tbl[u32(timer / 60 + 1) % 6]; }

// Host values 3 and 4 trade places, and a value above 4 falls back to language 0.
u8 boot_language_from_host(u16 host) {
    switch (host) {
    case 0: case 1: case 2: return u8(host);
    case 3: return 4;
    case 4: return 3;
    default: return 0;
    }
}

void Init_task() {
    init_task_setup();
    Task_chain(N_main_loop);
}

void init_task_setup() {
    Work_init();
    SystemWorkInit();
    SystemWork& s = sw();
    s.demo_language = DemoLanguage;
    s.demo_aspect = DemoAspect;
    s.demo_playmode = DemoPlaymode;
    s.demo_to_inactive = DemoToInactive;
    s.demo_to_gameplay = DemoToGameplay;
    CS_Init();
    PatchInit();
    WorkInitAll();
    GameTransReset();
    // The sound output is read from the system record, so this has to follow SystemWorkInit.
    CpSnd_Init(s.sound_output);
    CpSnd_all_off();
    NowLoadingInit();
    StartRankSet();
    NfStartUp();
    NfInit(4);
    NfNameTexMake();
    init_screen();
    Make_ViewScreenClipMatrix(598.9f, 1.0f, 2097125.0f);
    Basic_load();
    Effect_Block_load();
    Game_HitData_load();
    BgLoadInit();
    SyncTestTexLoad();
}

void n_main_loop_start() {
    SystemWork& s = sw();
    s.mode = 0;
    s.step1 = 0;
    s.step2 = 0;
    s.step3 = 0;
    // Drops a fade request left from before the loop, so the first frame doesn't send an old
    // packet.
    FadeRequest = 0;
    Sys2->progress = 0;
}

void n_main_loop_frame(ModeFn mode) {
    const u32 odd = Ps2_w->draw_index & 1;
    const bool split = Sys->split_screen != 0;

    // Cleared before the mode function and read after it, so the stage and model passes run only
    // when this frame asks for them.
    Ps2_w->draw_pass_flags = 0;
    Wu_mdl_reset();

    // The full-screen copy: its packets and buffer lists go first.
    const u16 sbuff = Scratchbuff_work.kind;
    // The kind was read once above, before the mode function runs, so the opening lists here and
    // the closing lists further down agree even if the mode changes it meanwhile.
    if (sbuff == 2 || sbuff == 3) sbuff_trans(0);
    if (sbuff) {
        if (!split) queue_gs_list(gs_sbuff_on_tbl, 8);
        else queue_gs_list(odd ? gs_sbuff_on_tbl_dc1 : gs_sbuff_on_tbl_dc0, 8);
    }

    // The mode function has to come before the passes below, because it supplies the flags and the
    // queued primitives that they draw.
    main_loop(mode);
    BgLoad();

    Now_micro_code = -1;
    Ps2_w->fog_last = 0xff;
    stage_fogcol_set(0);

    // Opaque: unit parts, stage, enemy groups, the opaque model queue, layer 0.
    for (s32 i = 0; i < 6; i++) PP_ObjDraw(i);
    const u32 flags = Ps2_w->draw_pass_flags;
    if (flags & kPassStage) Stage_trans();
    if (flags & kPassModels) {
        for (s32 i = 0; i < 4; i++) Em_ObjDraw(i);
        ObjDraw();
    }
    Ot_draw(Ot_Opaque, 0);
    queue_gs_list(gs_zmsk_off_tbl, 1);

    // Sea: layer 2 and the sea slot, only on a ground stage other than stage 2.
    if (sea_pass_wanted()) {
        u8 fog = crr_view->fog_set;
        Ot_draw(Ot_TranslucentX, 0);
        stage_fogcol_set(fog);
        queue_gs_list(gs_alpha_on_tbl, 1);
        Stage_trans_sub(Ps2_stage_work() + 3 * kStageSlotSize, 0x8005, 0, fog, 128.0f);
    }

    // Translucent.
    Ot_draw(Ot_Translucent, 0);
    // The flags are read again here, not taken from the earlier copy, so a translucent request
    // raised during the opaque passes still counts.
    if (Ps2_w->draw_pass_flags & kPassTranslucent) ObjDrawTl();
    for (s32 i = 0; i < 6; i++) PP_ObjDrawTl(i);
    lensflare_trans();
    nega_trans();
    if (split) DualClip_Scissoring_set0(0);

    if (sbuff) {
        // The low bit of the draw index chooses the closing list, just as it chose the opening one
        // in split screen.
        const u64* off = odd ? gs_sbuff_off_tbl1 : gs_sbuff_off_tbl0;
        queue_gs_list(off, 2);
        sbuff_trans(1);
        if (sbuff == 2) {
            sbuff_trans(2);
            queue_gs_list(off, 2);
        }
    }
    sbuff_move();

    // Late 2D, text, and the fade last.
    std::memcpy(ee_ptr(kDepthTestOffList), gs_depthtest_off_tbl, sizeof gs_depthtest_off_tbl);
    // Queued into the cockpit layer before that layer is drawn below, so the depth-test change
    // goes out with it.
    Ot_gs_method(kDepthTestOffList, 1, Ot_Cockpit, 0);
    NowLoadingCk();
    Ot_draw(Ot_Cockpit, 0);
    NfReloadVram();
    Ot_draw(Ot_Font, 0);
    // Comes after the cockpit and font layers so that the fade covers the text too.
    FadeSet();
    P_CameraPostMove();
}

void N_main_loop() {
    n_main_loop_start();
    for (;;) {
        n_main_loop_frame();
        Task_sleep(1);
    }
}

void main_loop(ModeFn mode) {
    // The queue starts empty every frame, so a draw function must be queued again in each frame
    // that it should appear.
    GameTransReset();
    // The mode flows write only 0 to 5.
    (mode ? mode : main_loop_jmp[Sys->mode])();
    CockpitTrans(0);
    CockpitTrans(1);
    CockpitTrans(2);
    GameTrans();
}

// step1 indexes the table directly and must stay within 0 to 3. The boot steps raise it one at a
// time, and init_exit puts it back to 0 as it leaves boot mode.
void MainInit() { main_init_jmp[Sys->step1](); }

// ---- step 0: language ---------------------------------------------------------------
void init_language() {
    SystemWork& s = sw();
    // Phase 0 opens the panels, 1 waits for them to be ready, 2 waits for step5, 3 takes the
    // choice, 4 waits for step5 again, and 5 and 6 run a short delay while the reload finishes.
    switch (s.step2) {
    case 0:
        s.step2 = 1;
        s.step4 = boot_language_from_host(DemoLanguage);
        CS_Language = s.step4;
        s.language = s.step4;
        s.timer0 = 255;
        NfStartUpNLoad();
        NfInit(1);
        s.step6 = u8(-1);
        s.step7 = 0;
        Pset07Set(1, 0, nullptr);
        Pset07Set(0, 0, nullptr);
        break;
    case 1:
        if (panel_ready() >= 0) {
            s.step2 = 2;
            s.step5 = 0;
            // The panel receives a pointer to step4, not its value, and step4 is the cursor that
            // phase 3 moves.
            Pset07Set(2, 1, &s.step4);
        }
        break;
    case 2:
        if (s.step5) s.step2 = 3;
        break;
    case 3:
        s.step4 = u8(MoveCursorUD(GetSwData(3), s.step4, 4));
        if (JoyOkCk()) {
            // step5 is cleared before the phase changes; the nonzero value left from phase 2 would
            // otherwise end the wait in phase 4 at once.
            s.step5 = 0;
            s.step2 = 4;
            CS_Language = u8(s.step4 % 5);
            s.language = CS_Language;
            // The language is stored in both places before the reload starts, and the second half
            // of the reload is handed to the background loader.
            Basic_Reload_load();
            cpPushVramW(&Ps2_w->vram_w[1]);
            BgFunc(bg_call<Basic_Reload_set>, 0);
        }
        break;
    case 4:
        if (s.step5) s.step2 = 5;
        break;
    case 5:
        s.timer1 = 10;
        s.step7 = -1;
        s.step2 = 6;
        break;
    case 6:
        if (s.timer1 > 0) s.timer1--;
        // Both conditions must hold: ten calls have passed and the background loader reports 0. A
        // slow reload therefore holds the boot here after the delay has run out.
        if (s.timer1 <= 0 && BgLoadStatus() == 0) {
            s.step1 = 1;
            // step2 is 6 at this point. Left as it is, sync_ck_sub would begin in its own phase 6,
            // the timed test, instead of phase 0.
            clear_phase_bytes();
        }
        break;
    default:
        break;
    }
    boot_panels_frame();
}

// ---- step 1: TV setting ------------------------------------------------------------
void init_sync_ck() {
    if (sync_ck_sub() == 1) {
        sw().step1 = 2;
        clear_phase_bytes();
    }
    boot_panels_frame();
}

// Returns 1 once the choice is settled and loading is done, and 0 until then. Cursor rows 0 and 1
// are the values stored in ntsc, while row 2 runs the timed test and comes back to the choice.
// After returning 1 it stays in phase 7 until the caller clears the phase bytes.
s32 sync_ck_sub() {
    SystemWork& s = sw();
    switch (s.step2) {
    case 0:
        s.step2 = 1;
        s.step3 = 0;
        s.step4 = 0;
        s.timer0 = 255;
        NfStartUpNLoad();
        NfInit(1);
        s.step6 = u8(-1);
        s.step7 = 1;
        Pset07Set(1, 0, nullptr);
        Pset07Set(0, 1, nullptr);
        break;
    case 1:
        if (panel_ready() >= 0) {
            s.step2 = 2;
            s.step5 = 0;
            Pset07Set(2, 0, &s.step4);
        }
        break;
    case 2:
        if (s.step5) s.step2 = 3;
        break;
    case 3:
        s.step4 = u8(MoveCursorUD(GetSwData(3), s.step4, 2));
        if (JoyOkCk()) {
            s.step5 = 0;
            s.step2 = 4;
        }
        break;
    case 4:
        if (s.step5) s.step2 = 5;
        break;
    case 5:
        if (s.step4 == 2) {
            s.step2 = 6;
            s.step3 = 0;
        } else {
            Loading_load(s32(Sys2->vblank_counter & 1));
            s.step2 = 7;
            s.step7 = -1;
            s.timer1 = 10;
            cpVramClearEX();
        }
        break;
    case 6:
        // The first call only switches the mode and sets the timer. The next 300 calls count down,
        // and the last of them restores ntsc to 0 and goes back to phase 1, which opens the choice
        // panel again.
        if (s.step3 == 0) {
            s.step3 = 1;
            s.ntsc = 1;
            s.timer1 = 300;
            PalSyncChgFlag = 1;
            break;
        }
        NfFontSize(64, 64);
        NfPrint(480, 20, 0, "%s", sync_test_count_text(s.timer1));
        NfFontSize(20, 22);
        s.timer1--;
        if (s.timer1 > 0) {
            GameTransSet(sync_test_draw);
        } else {
            s.step2 = 1;
            s.step3 = 0;
            s.ntsc = 0;
            PalSyncChgFlag = 1;
        }
        break;
    case 7:
        if (s.timer1 > 0) {
            s.timer1--;
            break;
        }
        // Waits for the loader before the mode change below, so the change comes when the
        // background work is done.
        if (BgLoadStatus() != 0) break;
        // PalSyncChgFlag is raised only when the setting differs, so keeping the current one
        // causes no mode change.
        if (s.ntsc != s.step4) {
            s.ntsc = s.step4;
            PalSyncChgFlag = 1;
        }
        return 1;
    default:
        break;
    }
    return 0;
}

void sync_test_draw() {
    // The arrays are static because the shared DrawParam record keeps pointers to them after this
    // function returns.
    static const s32 vertices[2][4] = {{0, 0, 0, 0}, {640, 224, 0, 0}};
    // Each word holds u in the low half and v in the high half, so 512 by 448 texels are fitted to
    // the 640 by 224 area.
    static const u32 uvs[2] = {0u, 512u | (448u << 16)};
    static const u32 colour = 0x80808080u;
    DrawParamRec& p = DrawParam;
    p.vertices = vertices;
    p.uvs = uvs;
    p.colours = &colour;
    p.texture = texture_record(TvSyncTest_texture);
    p.layer = Ot_Cockpit;
    p.depth = 15;
    p.offset = nullptr;
    if (p.texture) DrawSprite2D2(&p);
}

// ---- step 2: the logo --------------------------------------------------------------
void init_licensee() {
    if (Licensee() == 1) {
        sw().step1 = 3;
        clear_phase_bytes();
        // Soft reset is enabled only once the logo has finished.
        SoftResetEnable();
    }
}

// Covers the screen in white, loads the logo, uncovers it, holds it for 120 calls and covers it
// again. Phases run 0, 4, 5, 6, 7, and 1 is returned from the last.
s32 Licensee() {
    SystemWork& s = sw();
    switch (s.step2) {
    case 0:
        if (s.step3 == 0) {
            s.step3 = 1;
            FadeInitCol(1, 8, 0xffffff);
        } else if (Fade(1)) {
            s.step3 = 0;
            s.timer1 = 1;
            // Runs after Fade(1) has reported full white cover, so the backdrop gives way to the
            // logo unseen.
            Licensee_load();
            s.step2 = 4;
        }
        GameTransSet(TitleBgTrans);
        break;
    case 4:
        // No FadeInit is needed: the fade before it left coverage at 128 and the wait at 0. At
        // speed 4 this one ends on its 32nd call.
        if (Fade(0)) {
            s.step2 = 5;
            s.timer0 = 120;
        }
        GameTransSet(disp_licensee);
        break;
    case 5:
        if (--s.timer0 <= 0) {
            s.step2 = 6;
            FadeInitCol(1, 8, 0xffffff);
        }
        GameTransSet(disp_licensee);
        break;
    case 6:
        // Fade queues its drawing before it steps, so the frame that returns 1 is still covered in
        // white although the logo is no longer queued.
        if (Fade(1)) s.step2 = 7;
        else GameTransSet(disp_licensee);
        break;
    case 7:
        cpVramClearEX();
        WhiteBgTrans();
        return 1;
    default:
        break;
    }
    return 0;
}

void disp_licensee() {
    // Layer 0 keeps the depth test (GREATER against the cleared 0): the 2D
    // vertices carry the near z of the 2D layers.
    constexpr s32 z = 0xFFFF18;
    static const s32 logo[2][4] = {{64, 0, z, 1}, {576, 224, z, 1}};
    // Takes texel rows 32 to 480, which is 448 rows for 224 lines.
    static const u32 logo_uv[2] = {32u << 16, 512u | (480u << 16)};
    static const s32 bar_left[4] = {0, 0, z, 1};
    static const s32 bar_right[4] = {576, 0, z, 1};
    // Width is in the low half and height in the high half. Two 64-pixel bars beside the 512-pixel
    // logo fill the 640-pixel width, and they are drawn even when the logo texture is missing.
    static const u32 bar_size = 64u | (224u << 16);
    static const u32 grey = 0x80808080u;
    static const u32 black = 0x80000000u;
    DrawParamRec& p = DrawParam;
    p.offset = nullptr;
    p.layer = Ot_Opaque;
    p.depth = 15;
    // Licensee sets timer1 to 1, which selects entry 1; the mask keeps the index within the two
    // entries.
    u32 index = u32(sw().timer1) & 1;
    p.texture = texture_record(Licensee_texture[index]);
    if (p.texture) {
        p.vertices = logo;
        p.uvs = logo_uv;
        p.colours = &grey;
        DrawSprite2D2(&p);
    }
    p.texture = nullptr;
    p.colours = &black;
    p.tile_size = &bar_size;
    p.vertices = bar_left;
    DrawTile2D(&p);
    p.vertices = bar_right;
    DrawTile2D(&p);
}

// ---- step 3: hand-over -------------------------------------------------------------
void init_exit() {
    CsSysConfSet();
    RndInit();
    N_InitMatrix();
    SystemWork& s = sw();
    // From the next frame main_loop runs MainDemo, which starts with step1 and the phase bytes at
    // 0.
    s.mode = 1;
    s.step1 = 0;
    WhiteBgTrans();
    clear_phase_bytes();
    s.entry_mask = 0;
    Ps2_w->draw_pass_flags = 0;
}
