#include "engine/pending_one.h"

#include <algorithm>

#include "battle/one_kx.h"
#include "battle/one_main.h"
#include "battle/one_work.h"
#include "demo/backgrounds.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/pad.h"
#include "services/scene_loaders.h"
#include "world/obj_work.h"
#include "world/work.h"
#include "world/work_trans.h"

namespace {

struct OneWork& ow() { return OneWork; }

constexpr s16 kStartDemoFrames = 180;

// A window record on move list 4: its step byte is its age.
ObjWork* window(u8 type, ObjFunc move) {
    ObjWork* w = PulWork(0, 4, 1);
    if (!w) {
        KX_TRACE("campaign window %d: pool empty", type);
        return nullptr;
    }
    w->alive++;
    w->kind = OBJ_PANEL;
    w->number = 50;
    w->type = type;
    w->move = move;
    return w;
}
bool aged(ObjWork* w) {
    if (w->step < 255) w->step++;
    return w->step > 1;
}

void mission_window_move(ObjWork* w) {
    if (Sys->mode != 5 || Sys->step1 != 6 || Sys->step2 != 3) {
        KX_TRACE("MapMissionSet window closes");
        PshWork(w);
        return;
    }
    if (!w->step2) {
        if (!ow().mwin_input) return;
        w->step2 = 1;
        ow().mission_sel = 1;
        ow().mwin_ready = 1;
        KX_TRACE("MapMissionSet window open: %d missions", ow().mission_count);
        return;
    }
    const u16 press = one_press();
    s32 sel = ow().mission_sel;
    if (press & (SW_L1 | SW_LEFT)) sel--;
    else if (press & (SW_R1 | SW_RIGHT)) sel++;
    if (sel < 1) sel = 1;
    if (sel > ow().mission_count) sel = ow().mission_count;
    if (sel == ow().mission_sel || sel < 1) return;
    ow().mission_sel = s8(sel);
    ow().mission_no = ow().mission_list[sel - 1];
    KX_TRACE("MapMissionSet mission %d", ow().mission_no);
    Mission_data_set();
}

void garage_panel_move(ObjWork* w) {
    if (!aged(w)) return;
    if (!(one_press() & SW_CROSS)) return;
    KX_TRACE("GarageMsgSet panel %d closes", w->type);
    ow().msg_open = 0;
    PshWork(w);
}

}  // namespace

void OneCockSet() {
    KX_TRACE("OneCockSet");
    ow().panel_active = 0;
}
void OneCock1Set() { KX_TRACE("OneCock1Set"); }

void MapWindowSet() {
    KX_TRACE("MapWindowSet");
    ow().mapwin_ready = 1;
}
void MapWinCursorSet() { KX_TRACE("MapWinCursorSet choice %d", ow().choice); }
void MapWindow1Set() { KX_TRACE("MapWindow1Set"); }
void MapWin1CursorSet() { KX_TRACE("MapWin1CursorSet"); }

void MapMissionSet() {
    KX_TRACE("MapMissionSet point %d at %d %d", ow().point, ow().mwin_x, ow().mwin_y);
    window(1, mission_window_move);
}

void one_garage_sort() {
    const s32 n = std::clamp<s32>(ow().unit_count, 0, kOneUnits - 1);
    std::stable_sort(ow().unit_list, ow().unit_list + n,
                     [](const KxDataRec& a, const KxDataRec& b) { return a.sort_key < b.sort_key; });
    KX_TRACE("one_garage_sort %d units", n);
}

void GarageMsgSet(s32 panel) {
    KX_TRACE("GarageMsgSet %d", panel);
    ow().msg_open = 1;
    if (!window(u8(10 + panel), garage_panel_move)) ow().msg_open = 0;
}
void GarageMsg1Set() { KX_TRACE("GarageMsg1Set"); }
void WeaponMsgSet() { KX_TRACE("WeaponMsgSet family %d", ow().wp_family); }

void BrisvalWarStartDemo() {
    if (Sys->step2 == 0) {
        Sys->step2 = 1;
        Sys2->start_demo_done = 1;
        Sys->timer2 = kStartDemoFrames;
        Game_Campaign_load();
        KX_TRACE("BrisvalWarStartDemo starts");
        return;
    }
    if (--Sys->timer2 > 0 && !(one_press() & SW_START)) return;
    KX_TRACE("BrisvalWarStartDemo ends");
    Sys->step1 = 4;
    Sys->step2 = Sys->step3 = Sys->step4 = Sys->step5 = Sys->step6 = Sys->step7 = 0;
    Sys->timer0 = Sys->timer1 = Sys->timer2 = Sys->timer3 = 0;
    GameTransSet(WhiteBgTrans);
}
