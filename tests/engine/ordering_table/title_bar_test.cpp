// Golden frames of the screens' title bar (GFlameTrans): each of its four
// types at full alpha and type 1 at alpha 0, drawn into the cockpit layer as
// the briefing and the result screens draw it, and sent through queue, DMA,
// GIF and GS.
#include <string>

#include "engine/dbuff.h"
#include "engine/fade.h"
#include "engine/prim2d.h"
#include "fixture.h"
#include "frontend/window_frame.h"
#include "platform/gs_priv.h"
#include "platform/libgraph.h"
#include "tests/common/golden.h"
#include "world/work_trans.h"

namespace {

bool gs_present() {
    gs_write_pixel(PSMCT32, 0, 10, 1, 1, 0x12345678);
    return gs_read_pixel(PSMCT32, 0, 10, 1, 1) == 0x12345678;
}

TEST_F(OtDraw, TitleBarOfEachTypeAndTransparentAtAlphaZero) {
    gif_set_sink(nullptr);
    gs_core_reset();
    if (!gs_present()) GTEST_SKIP() << "GS core not in this build";
    struct Case {
        const char* name;
        int type;
        f32 alpha;
    } cases[] = {
        {"title_bar_type0", 0, 1.0f}, {"title_bar_type1", 1, 1.0f}, {"title_bar_type2", 2, 1.0f},
        {"title_bar_type3", 3, 1.0f}, {"title_bar_alpha0", 1, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gs_core_reset();
        sceGsResetGraph(0, 1, 3, 1);
        P_GsSetDefDBuff(1);
        Set_back_color(0x20, 0x28, 0x40, 0x80);
        sceGsSyncVCallback(Interrupt);
        Otwork_init();
        Gs_method_clear();
        Gs_method_set(gs_reset_tbl, 15, 0);
        DrawParam.layer = Ot_Cockpit;
        DrawParam.depth = 10;
        DrawParam.alpha_mode = 1;
        GFlameTrans(k.type, k.alpha);
        Ot_draw(Ot_Cockpit, 0);
        GameTransReset();
        GameTrans();
        // The swap after the flip puts buffer 0's draw environment, the queue
        // is sent, and the next swap shows it.
        Ps2_w->draw_index ^= 1;
        Ps2_w->swap_request = 1;
        kx_vclock_advance_to_vblank();
        cpDmaStartQueue(1);
        for (int i = 0; i < 100000 && cpDmaWorkingCk(1); i++) kx_dma_wait_point(1, "title bar frame queue");
        Ps2_w->draw_index ^= 1;
        Ps2_w->swap_request = 1;
        kx_vclock_advance_to_vblank();
        sceGsSyncVCallback(nullptr);
        GsPicture pic;
        gs_display_read(pic);
        kx_golden_compare(pic, "engine/ordering_table", k.name);
    }
}

}  // namespace
