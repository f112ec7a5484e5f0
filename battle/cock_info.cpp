// Information lines (the list in the lower left corner, what the hit system
// posts, the pilot's comments on kills and losses) and the message words of
// the battle start and end.
#include <cstring>

#include "battle/cock_model.h"
#include "battle/cock_work.h"
#include "battle/cockpit_tbl.h"
#include "engine/draw_pass.h"
#include "engine/ordering_table.h"
#include "engine/prim2d.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "services/font.h"
#include "services/sound.h"
#include "unit/pl_work.h"

namespace {

// Shifts the four-entry list up by one and puts the new line in entry 0, so the oldest falls off.
// Timer 0 restarts the life of the whole list, which means a new post also keeps the older lines
// for another 480 updates. The hold timer is what info_param0_set checks before repeating a hit
// line.
void post(u16 line, bool hold) {
    Sys->info_timer[0] = 480;
    Sys->info_timer[1] = 120;
    if (hold) Sys->info_timer[2] = 120;
    // Runs from the top down so an entry is read before it is overwritten; going upwards would
    // copy entry 0 into all four.
    for (int e = 3; e > 0; e--) Sys->info_no[e] = Sys->info_no[e - 1];
    Sys->info_no[0] = s16(line);
}

bool is_unit(const ObjWork* o) { return o->kind <= OBJ_BATTLESHIP; }

// The kind test has to come before the cast, because only units are read as a PlWork here. Bit 0
// keeps the result to 0 or 1, which the message numbers rely on.
s32 side_of(const ObjWork* o) { return is_unit(o) ? reinterpret_cast<const PlWork*>(o)->cfg.team & 1 : o->team & 1; }

}  // namespace

void info_param1_set(u16 line) {
    KX_TRACE("info_param1_set %d", line);
    post(line, false);
}

// Works from the object's own state: last_attacker tells who did it, and vital whether it
// survived. A survivor gives at most a hit line, a destroyed object a loss line.
void info_param0_set(ObjWork* o) {
    if (!o) return;
    ObjWork* a = o->last_attacker;
    if (!a || a->kind > OBJ_BRONTAR) return;
    if (!(is_unit(o) || o->kind == OBJ_ENEMY || (o->kind == OBJ_SET && o->info_class == 13))) return;
    PlWork* L = cock_unit(0);
    ObjWork* lo = &L->obj;
    const s32 l = Sys->language;
    const s32 t = side_of(o), own = L->cfg.team & 1;
    if (o->vital > 0) {
        // Hits by others on a surviving object post no line. They can only make the pilot speak,
        // when the object is the machine in slot machine_pl_id and the attacker is on its own
        // side.
        if (a != lo) {
            if (o->kind <= OBJ_BRONTAR && reinterpret_cast<const PlWork*>(o)->cfg.slot == u32(Sys->machine_pl_id) &&
                side_of(o) == side_of(a) && Sys->result == 0)
                pi_voice_set(lo, 15);
            return;
        }
        // Ten rows per language, with own-side victims two rows further on. Language 2 and an
        // opponent on side 1 give 256 + 20 + 1 = 277, which cock_type07_trans splits into kind 1,
        // row 21.
        const u16 line = u16(t == own ? 258 + 10 * l + t : 256 + 10 * l + t);
        // Keeps rapid fire from filling the list with one line. Only the newest entry is compared,
        // so a different line in between lets the hit line in again.
        if (Sys->info_timer[2] != 0 && Sys->info_no[0] == s16(line)) return;
        KX_TRACE("info_param0_set hit %d", line);
        post(line, true);
        return;
    }
    if (is_unit(o) && o == lo) return;
    if (Sys->result == 0 && is_unit(o)) {
        if (t != own && a == lo) pi_voice_set(lo, 11);
        else if (t == own && a != lo) pi_voice_set(lo, 14);
    }
    s32 msg = o->info_msg;
    if (msg >= 48 || msg < 0) msg = 0;   // past the name rows
    // Named targets take rows 51 to 97, the range that gets a language suffix when drawn. Unnamed
    // ones start at 4, clear of 0 to 3, which are drawn as player names. Language 1 and an
    // opponent on side 1 give 10 + 2 + 5 = 17.
    const u16 line = u16(msg ? 50 + msg : t == own ? 10 * l + 2 * t + 4 : 10 * l + 2 * t + 5);
    KX_TRACE("info_param0_set destroyed %d", line);
    post(line, true);
}

// ---- the information list (type 7) ---------------------------------------------------------

void cock_type07_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (!Sys->tutorial) {
        c->info_count = 0;
        if (Sys->info_timer[2] > 0) Sys->info_timer[2]--;
        if (Sys->info_timer[1] > 0) Sys->info_timer[1]--;
        if (Sys->info_timer[0] != 0) {
            Sys->info_timer[0]--;
            for (int e = 0; e < 4; e++) c->info_count = s8(c->info_count + (Sys->info_no[e] != -1));
        }
        if (Sys->info_timer[0] == 0)
            for (int e = 0; e < 4; e++) Sys->info_no[e] = -1;
    }
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    else if (Sys->result == 0) w->trans_req = 2;
}

// Letters are 10 wide but advance by 8, so neighbours overlap by 2; the two mark glyphs are 14
// wide and advance by 14. Codes outside the glyph table are skipped and take no room.
void draw_info_sub(DrawParamRec* p, const s32* position, s32 count, const u16* codes) {
    static s32 v[2][4];
    static u32 uv[2];
    p->offset = nullptr;
    s32 x = position[0];
    const s32 y = position[1];
    for (s32 i = 0; i < count; i++) {
        const u16 c = codes[i];
        if (c >= kInfoGlyphs) continue;
        const bool mark = c == kInfoGlyphMarkA || c == kInfoGlyphMarkB;
        const s32 wdt = mark ? 14 : 10;
        const s32 u = info_uv_tbl[c][0], vv = info_uv_tbl[c][1];
        uv[0] = u32(u) | u32(vv) << 16;
        uv[1] = u32(u + 20) | u32(vv + 20) << 16;
        v[0][0] = x, v[0][1] = y, v[1][0] = x + wdt, v[1][1] = y + 7;
        v[0][2] = v[1][2] = 0;
        p->vertices = v;
        p->uvs = uv;
        p->colours = &cock_color_tbl[mark ? 5 : 0];
        if (p->texture) DrawSprite2D2(p);
        x += mark ? 14 : 8;
    }
}

void draw_name_sub(DrawParamRec* p, const s32* position, s32 slot, s32 variant) {
    static s32 v[2][4];
    static u32 uv[2];
    p->offset = nullptr;
    s32 x = position[0];
    const s32 y = position[1];
    auto glyph = [&](s32 u, s32 vv, s32 colour) {
        uv[0] = u32(u) | u32(vv) << 16;
        uv[1] = u32(u + 19) | u32(vv + 19) << 16;
        v[0][0] = x, v[0][1] = y, v[1][0] = x + 14, v[1][1] = y + 7;
        v[0][2] = v[1][2] = 0;
        p->vertices = v;
        p->uvs = uv;
        p->colours = &cock_color_tbl[colour];
        if (p->texture) DrawSprite2D2(p);
        x += 14;
    };
    const s32 mark = variant ? kInfoGlyphMarkB : kInfoGlyphMarkA;
    glyph(info_uv_tbl[mark][0], info_uv_tbl[mark][1], 5);
    // The letters come from the name texture, so the HUD texture is kept here and put back for the
    // closing glyphs.
    VramW* hud = p->texture;
    if (NfName_texture) {
        p->texture = NfName_texture;
        const s32 n = Sys2->pl_name_len[slot & 3];
        for (s32 i = 0; i < n; i++) {
            // A slot has a band of 24 texels and a letter a column of 20: slot 1, letter 2 gives u
            // 41 to 61 and v 25 to 47.
            uv[0] = u32(1 + 20 * i) | u32(24 * slot + 1) << 16;
            uv[1] = u32(21 + 20 * i) | u32(24 * slot + 23) << 16;
            v[0][0] = x, v[0][1] = y, v[1][0] = x + 14, v[1][1] = y + 7;
            p->vertices = v;
            p->uvs = uv;
            p->colours = &cock_color_tbl[13];
            DrawSprite2D2(p);
            x += 14;
        }
        p->texture = hud;
    }
    glyph(name_close_uv[0][0], name_close_uv[0][1], 0);
    glyph(name_close_uv[1][0], name_close_uv[1][1], 0);
}

void cock_type07_trans(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (!cock_draw_begin(w, 9, kSlideNone)) return;
    DrawParamRec* p = &DrawParam;
    Sprite_disp(p, 131, 146, s16(Sys->info_timer[1] & 2 ? 4 : 3));
    for (s32 e = 0; e < 4; e++) {
        const s16 n = Sys->info_no[e];
        if (n == -1) continue;
        const s32 pos[4] = {20, 202 - 10 * e, 0, 0};
        // Bits 0 to 7 hold the row, 8 to 11 the kind, and bit 12 the mark variant of a name. The
        // test for -1 must come first, since an empty entry has all these bits set.
        const s32 kind = (n >> 8) & 15, rowno = n & 0xff;
        if (kind == 0 && rowno < 4) {
            draw_name_sub(p, pos, rowno & 3, (n >> 12) & 1);
            continue;
        }
        if (kind > 2 || rowno >= 103) continue;
        s32 len = 0;
        // A row ends at 255 or after 25 codes, so a row and its suffix fit the 50 entries of
        // in_name_buff.
        for (s32 i = 0; i < 25 && info_param_tbl[rowno][i] != 255; i++) in_name_buff[len++] = info_param_tbl[rowno][i];
        if (kind == 0 && rowno >= 50 && rowno < 98) {
            const s32 suffix = 98 + (Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0);
            for (s32 i = 0; i < 25 && info_param_tbl[suffix][i] != 255; i++) in_name_buff[len++] = info_param_tbl[suffix][i];
        }
        c->info_len = s16(len);
        draw_info_sub(p, pos, len, in_name_buff);
    }
    const s32 l = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    if (c->info_count == 0) {
        cock_waku_disp(p, 47, 0);
    } else {
        // Five frames and four plates per language: three lines in language 1 give frame 47 + 3 +
        // 5 = 55 and plate 20 + 3 + 4 = 27.
        cock_waku_disp(p, s8(47 + c->info_count + 5 * l), 0);
        cock_back1_disp(p, s8(20 + c->info_count + 4 * l));
    }
}

// ---- message words (type 12) -----------------------------------------------------------------

void cock_type0c_main(ObjWork* w) {
    CockWork* c = cock_work(w);
    if (w->step == 0) {
        w->step = 1;
        w->scale[0] = 4.0f;
        w->scale[1] = 0.5f;
        c->word_alpha = 0.0f;
    }
    if (w->step == 1) {
        c->word_alpha = c->word_alpha + 0.025f > 1.0f ? 1.0f : c->word_alpha + 0.025f;
        // The word shrinks from 4.0 to 1.0 in about 30 updates. By then the glow scale is near
        // 0.875 and the alpha near 0.75, so step 2 begins by setting all three to 1.
        w->scale[0] -= 0.1f;
        w->scale[1] += 0.0125f;
        if (w->scale[0] <= 1.0f) {
            w->step = 2;
            w->scale[0] = w->scale[1] = 1.0f;
            c->word_alpha = 1.0f;
            c->word_timer = 120;
        }
    } else if (w->step == 2) {
        if (--c->word_timer <= 0 || (w->param[0] == 0 && Sys->opening == 0)) w->phase = PHASE_DIE;
    }
    if (Sys->result_disp == 2) w->phase = PHASE_DIE;
    if (w->phase == PHASE_MAIN) w->trans_req = 2;
}

void cock_type0c_trans(ObjWork* w) {
    if (Sys2->player_mask) return;
    CockWork* c = cock_work(w);
    const s32 l = Sys->language >= 0 && Sys->language < 5 ? Sys->language : 0;
    const s32 pw = w->param[0] & 3;
    const s32 list = w->trans_layer;
    const f32 x = list == 1 ? -0.0266f : list == 2 ? 0.0266f : 0.0f;
    // Lists 1 and 2 use models 8 further on: language 1, word 2, list 1 gives 12 + 16 + 2 + 8 = 38
    // for the word and 42 for its glow.
    const s32 half = list == 0 ? 0 : 8;
    f32 m[4][4];
    const f32 word[4] = {128, 128, 128, 128.0f * c->word_alpha};
    cock_matrix(m, w->scale[0], w->scale[0], 0, 0, x, 0, -0.1f);
    CockMdlPut(&CockModelTbl[12 + 16 * l + pw + half], m, word);
    const f32 glow[4] = {128, 128, 128, 48.0f * c->word_alpha};
    cock_matrix(m, w->scale[1], w->scale[1], 0, 0, x, 0, -0.1f);
    CockMdlPut(&CockModelTbl[16 + 16 * l + pw + half], m, glow);
}
