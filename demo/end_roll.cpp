#include "demo/end_roll.h"

#include <cstring>

#include "demo/sort06.h"
#include "engine/system_work.h"
#include "platform/log.h"
#include "platform/memory.h"
#include "world/work.h"

u32 str_buf_p;
u32 str_buf_remain;
CockMdlRecord sort06_ji_tbl[kEndTemplates];
CockMdlRecord type15_vtx0, type15_vtx1;

namespace {

constexpr u32 kRow = 16;
constexpr u32 kGlyphRows = 12;   // four vertices of three rows
constexpr f32 kRestart = 32768.0f;
// The texture word of the ending's 2D texture: entry 11 of set 7.
constexpr s32 kEndTexture = 0x0007000b;

// A quad (x0, y0)-(x1, y1) with texture rectangle (s0, t0)-(s1, t1), as four
// vertices; the first two restart the strip.
u32 put_quad(u32 at, f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, f32 s0, f32 t0, f32 s1, f32 t1) {
    const f32 v[4][12] = {
        {x0, y0, z0, kRestart, 128, 128, 128, 128, s0, t0, 1.0f, 0},
        {x1, y0, z0, kRestart, 128, 128, 128, 128, s1, t0, 1.0f, 0},
        {x0, y1, z1, 1.0f, 128, 128, 128, 128, s0, t1, 1.0f, 0},
        {x1, y1, z1, 1.0f, 128, 128, 128, 128, s1, t1, 1.0f, 0},
    };
    std::memcpy(ee_ptr(at), v, sizeof v);
    return at + sizeof v;
}

const f32* template_vertices(s32 t) {
    const u32 model = sort06_ji_tbl[t].model;
    return model ? ee_as<f32>(model) : nullptr;
}

}  // namespace

// Glyph cells of the 2D texture (256 x 512): ten to a row, 24 texels apart,
// rows 20 texels apart; the glyph quads map 16 x 16 texels (template 0),
// 19 (template 2) or 24 (template 1) from the cell's corner. The title
// decorations are the cells at (0, 200) and (128, 200), 96 x 20 texels.
// Written every frame: the console memory they lie in is the ending's own
// while it runs.
void end_roll_templates_setup() {
    constexpr f32 kS = 1.0f / 256.0f, kT = 1.0f / 512.0f;
    u32 at = EE_END_TEMPLATES;
    auto glyph = [&](s32 t, f32 w, f32 texels) {
        sort06_ji_tbl[t] = {4, {}, 0, at, kEndTexture, 1, 11};
        at = put_quad(at, 0.0f, 0.0f, w, -0.0075f, 0.0f, 0.0f, 0.0f, 0.0f, texels * kS, 16.0f * kT);
    };
    glyph(0, 0.0063f, 16.0f);
    glyph(1, 0.01f, 24.0f);
    glyph(2, 0.0075f, 19.0f);
    glyph(3, 0.0063f, 16.0f);
    glyph(4, 0.0063f, 16.0f);
    auto decoration = [&](s32 t, f32 s0) {
        sort06_ji_tbl[t] = {4, {}, 0, at, kEndTexture, 1, 11};
        at = put_quad(at, -0.04f, 0.0081f, 0.04f, -0.0081f, 0.0f, 0.0f, s0 * kS, 200.0f * kT, (s0 + 96.0f) * kS,
                      220.0f * kT);
    };
    decoration(5, 0.0f);
    decoration(6, 128.0f);
    // The picture cards: image A in the upper half of the picture, B below.
    type15_vtx0 = {4, {}, 0, at, 0, 1, 4};
    at = put_quad(at, -320.0f, 224.0f, 320.0f, -224.0f, 0.00001f, -0.00001f, 0.000977f, 0.000977f, 0.999023f,
                  0.499023f);
    type15_vtx1 = {4, {}, 0, at, 0, 1, 4};
    at = put_quad(at, -320.0f, 224.0f, 320.0f, -224.0f, 0.00001f, -0.00001f, 0.000977f, 0.500977f, 0.999023f,
                  0.999023f);
}

void init_EndRoll_str() {
    end_roll_templates_setup();
    sort06_meshes_setup();
    str_buf_p = EE_END_STR_BUFF + (Ps2_w->draw_index & 1) * kEndStrBytes;
    str_buf_remain = kEndStrBytes;
}

u32 get_str_buff(u32 n) {
    const u32 bytes = n * kRow;
    if (bytes > str_buf_remain || str_buf_p == 0) return 0;
    const u32 at = str_buf_p;
    str_buf_p += bytes;
    str_buf_remain -= bytes;
    return at;
}

s32 end_roll_count(const u8* line) {
    s32 count = 0, col = 0;
    for (const u8* p = line + 1; !(*p & 0x80); p++) {
        if (col >= kEndRecordGlyphs) {
            col = 0;
            continue;
        }
        if (*p != kEndSpace) count++;
        col++;
    }
    return count;
}

const u8* end_roll_end(const u8* line) {
    s32 col = 0;
    const u8* p = line + 1;
    for (; !(*p & 0x80); p++) {
        if (col >= kEndRecordGlyphs) {
            col = 0;
            continue;
        }
        col++;
    }
    return p;
}

f32 EndRoll_str(CockMdlRecord* desc, const u8* line) {
    const s32 count = end_roll_count(line);
    if (count == 0) return 0.0f;
    const u32 at = get_str_buff(kGlyphRows * u32(count));
    if (!at) return 0.0f;
    *desc = {u8(4 * count), {}, 0, at, kEndTexture, 1, 11};
    f32 pen[4] = {};
    f32* out = ee_as<f32>(at);
    f32 width = 0.0f;
    s32 col = 0;
    for (const u8* p = line + 1; !(*p & 0x80); p++) {
        if (col >= kEndRecordGlyphs) {
            col = 0;
            continue;
        }
        col++;
        const u8 g = *p < kEndGlyphs ? *p : kEndSpace;
        const EndGlyph& e = end_roll_moji_data[g];
        if (g == kEndSpace) {
            pen[0] += e.advance;
            continue;
        }
        pen[1] = e.y;
        const f32* t = template_vertices(e.tmpl < kEndTemplates ? e.tmpl : 0);
        for (int v = 0; v < 4; v++, out += 12, t += 12) {
            for (int i = 0; i < 4; i++) {
                out[i] = t[i] + pen[i];
                out[4 + i] = t[4 + i];
                out[8 + i] = t[8 + i] + e.tex[i];
            }
        }
        width = out[-12];
        pen[0] += e.advance;
    }
    return width;
}

ObjWork* Sort06Set(ObjWork* parent, s32 list, s32 type, s32 param) {
    ObjWork* w = PulWork(0, list, 1);
    if (!w) return nullptr;
    w->alive++;
    w->kind = OBJ_SET;
    w->number = 6;
    w->type = u8(type);
    w->param[0] = u8(param);
    w->move = Sort06Move;
    w->parent = parent;
    return w;
}

void MojiSet(ObjWork* w, s32 param, const u8* line, s32 flag) {
    ObjWork* n = Sort06Set(nullptr, w->list, 5, param);
    if (!n) return;
    sort06_work(n).line = line + (flag ? 2 * kEndRecord : kEndRecord);
}
