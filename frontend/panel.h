// Panel elements: the small pool-0 objects on move list 6 that draw the menu,
// card and message-window screens, one per visible part (a frame, a text, a
// cursor). Each runs the phases init, main, die and erase; the main phase
// asks to be drawn every frame it is to be seen, and the draw routines put
// their primitives into ordering-table layer 3, alpha-blended.
//
// Fields of the object record a panel uses: kind 22, number = the panel set,
// type = element type, step = sub-step, step2 = a small signed byte of the
// type, param[0] = the spawn parameter, timer[0] and timer[1] = entry delay
// and fade timers, and in the family bytes the PanelElem below.
#pragma once
#include "engine/vram.h"
#include "platform/types.h"
#include "world/obj_work.h"

struct PanelElem {
    void* pointer;      // third spawn argument (sets 5 and 7)
    s32 blink;          // blink angle, 0x10000 a turn, advanced by blink_step every frame
    s32 blink_step;
    f32 alpha;          // 0.0 to 1.0, multiplies the alpha of every colour drawn
    f32 speed;          // alpha change per frame of a cursor
    f32 factor1;        // type-specific (message windows: horizontal scale)
    f32 factor2;        // type-specific (message windows: opening)
    alignas(8) u8 area[sizeof(ObjWork::family) - 32];   // per-set extras
};
static_assert(sizeof(PanelElem) == sizeof(ObjWork::family));

inline PanelElem& panel_elem(ObjWork* w) { return *family_of<PanelElem>(w); }
template <class T>
inline T& panel_area(ObjWork* w) {
    static_assert(sizeof(T) <= sizeof(PanelElem::area));
    return *reinterpret_cast<T*>(panel_elem(w).area);
}

constexpr u8 kPanelKind = 22;
constexpr u32 kPanelLayer = 3;
constexpr s32 kPanelZ = 0xFFFF18;     // z of the panels' 2D vertices

// A panel element of set `set`: a pool-0 record at the tail of move list 6
// with its type, parameter, move and draw routines; null when the pool is
// empty.
ObjWork* panel_spawn(u8 set, s32 type, s32 parameter, ObjFunc move, ObjFunc trans);

// A panel tile: an untextured (x, y) w x h rectangle in `colour` on the
// panel layer, alpha-blended.
void panel_tile(s32 x, s32 y, s32 w, s32 h, u32 colour, u16 depth);
// A Gouraud strip of n panel vertices with their colours, untextured, on the
// panel layer, alpha-blended.
void panel_strip_g(const s32 (*v)[4], const u32* c, s32 n, u16 depth, const s32* offset = nullptr);
// A panel sprite of `tex` from (x0, y0) to (x1, y1) with texels (u0, v0) to
// (u1, v1), alpha-blended; nothing without a texture record.
void panel_sprite(VramW* tex, s32 x0, s32 y0, s32 x1, s32 y1, s32 u0, s32 v0, s32 u1, s32 v1, u32 colour, u16 depth,
                  const s32* offset = nullptr);

// The shape of a cursor bar: n vertices (6 or 8) in pairs at one x, the upper
// one at y 0 and the lower at y 1, and the band's texels: one u per pair and
// the rows v0 (upper) and v1 (lower).
struct CursorBarShape {
    s32 n;
    s32 x[8];
    s32 band_u[4];
    s32 band_v0, band_v1;
};

// A cursor bar at (x, y): two white lines `gap` apart that close in from 20
// pixels outside as alpha rises to 1, and, at alpha exactly 1.0, a red band
// `band_h` high in the band texture between them, pulsing with the blink
// angle. Ends of the shape fade out (both ends of an 8-vertex shape, the
// right end of a 6-vertex one). A band texture record without a picture is
// not drawn.
void pset_cursor_bar(const CursorBarShape& shape, s32 x, s32 y, s32 gap, s32 band_h, VramW* band_texture,
                     f32 alpha, s32 blink, u16 depth);
