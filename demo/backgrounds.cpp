/*
 * Fills the shared DrawParam record and hands it to the 2D drawing calls. The callbacks choose
 * colours and depths, and BgTile and BgStrip set the rest.
 */
#include "demo/backgrounds.h"

#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"

namespace {

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return r | (g << 8) | (b << 16) | (a << 24); }

}  // namespace

void BgTile(u32 colour, s32 z) {
    // Width in the low half, height in the high half.
    static const u32 size = 640u | (224u << 16);
    const s32 v[4] = {0, 0, z, 1};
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

void BgStrip(const s32 (*v)[4], const u32* colours, u16 count) {
    DrawParamRec& p = DrawParam;
    p.vertices = v;
    p.offset = nullptr;
    p.colours = colours;
    p.texture = nullptr;
    p.count = count;
    p.layer = Ot_Cockpit;
    p.depth = 0;
    p.alpha_mode = 1;
    DrawStripG2D(&p);
}

void WhiteBgTrans() { BgTile(rgba(128, 128, 128, 255), 0); }

void BlackBgTrans() { BgTile(rgba(0, 0, 0, 255), 0); }

void TitleBgTrans() {
    // The timer is held at 255, so the fade ends at alpha 128; at 51 the factor is 0.2 and the
    // alpha 25.
    const s32 t = Sys->timer0;
    const f32 f = t < 255 ? f32(t) / 255.0f : 1.0f;
    const u32 glow_a = u8(s32(128.0f * f));
    static const s32 glow[4][4] = {
        {0, 72, 0xFFFF17, 1}, {640, 72, 0xFFFF17, 1}, {0, 224, 0xFFFF17, 1}, {640, 224, 0xFFFF17, 1}};
    // The upper two vertices stay transparent, and the lower two carry the alpha.
    const u32 c[4] = {rgba(166, 157, 94, 0), rgba(166, 157, 94, 0), rgba(166, 157, 94, glow_a),
                      rgba(166, 157, 94, glow_a)};
    BgStrip(glow, c, 4);
    BgTile(rgba(81, 81, 81, glow_a), 0xFFFF18);
}
