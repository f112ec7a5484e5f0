// The explosion blast (family 0x06) of rockets, crackers and missiles: a hit
// sphere swelling for 18 frames, a flash, three waves of fireballs, smoke and
// flares about the blast point in a shuffled order, and the radial spark
// burst (pefct effect 0x0b).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/gmath.h"
#include "engine/prim2d.h"
#include "engine/prim3d.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "platform/log.h"
#include "services/sound.h"
#include "weapons/effects/effect.h"
#include "weapons/shells/shell.h"
#include "world/hit_set.h"
#include "world/work.h"

namespace {

// Two effects run here side by side: the blast, spawned by Shl06Set, and the spark burst, which
// the blast's init spawns through Pefct0bSet as a record of its own. Both keep their particles in
// a fixed pool inside the record, where chr -1 marks a free slot. In both, timer[0] is the
// effect's age and timer[1] counts the particles that have ended; ten of them end the effect. The
// move step changes scale, alpha and cell, and the trans step only reads these and turns each
// offset to face the eye.
struct Particle {
    s8 chr;          // -1 free
    s8 cell;
    s8 tint;
    u8 spin;         // 0 to 3
    s8 scale_key;
    s8 alpha_key;
    s8 slot;
    u8 zero;
    f32 scale;
    f32 alpha;
};
static_assert(sizeof(Particle) == 16);

// Shl06Set writes scale before the first step runs, so init clears the particles one by one and
// must not wipe the whole struct.
struct Shl06Work {
    Particle p[kBlastParticles];
    u8 order[3];
    f32 scale;       // the caller's scale factor
};
static_assert(sizeof(Shl06Work) <= kObjFamilySize);

// The change is the total spread over the ages since the key before, not a target value. Ages are
// the blast's, not the particle's, so a particle born late misses part of the change.
struct Key {
    s32 age;
    f32 change;
};

// Per character: (blast age, change) pairs, the first the start value, ended
// by a negative age.
constexpr Key kFlashScale[] = {{0, 0.5f}, {1, 0.6f}, {5, 0.4f}, {-1, 0}};
constexpr Key kFlashAlpha[] = {{0, 1.0f}, {2, 0.0f}, {5, -1.0f}, {-1, 0}};
// The list ends right after its start value, so fireballs keep scale and alpha at 1.
constexpr Key kFixed[] = {{0, 1.0f}, {-1, 0}};
constexpr Key kSmokeScale[] = {{0, 0.5f}, {11, 0.6f}, {120, 0.4f}, {-1, 0}};
constexpr Key kSmokeAlpha[] = {{0, 1.0f}, {11, 0.0f}, {120, -1.0f}, {-1, 0}};
constexpr Key kFlareScale[] = {{0, 0.5f}, {3, 1.0f}, {10, 0.5f}, {20, -1.0f}, {-1, 0}};
constexpr Key kFlareAlpha[] = {{0, 1.0f}, {10, 0.0f}, {20, -1.0f}, {-1, 0}};

const Key* const shl06_char_scale[kBlastChars] = {kFlashScale, kFixed,      kFixed,      kFixed,      kSmokeScale,
                                                  kSmokeScale, kSmokeScale, kFlareScale, kFlareScale, kFlareScale};
const Key* const shl06_char_alpha[kBlastChars] = {kFlashAlpha, kFixed,      kFixed,      kFixed,      kSmokeAlpha,
                                                  kSmokeAlpha, kSmokeAlpha, kFlareAlpha, kFlareAlpha, kFlareAlpha};
constexpr f32 shl06_char_size[kBlastChars] = {20, 8, 11.2f, 16, 9, 12, 17, 20, 20, 20};
constexpr s32 shl06_tex[kBlastChars] = {2, 1, 1, 1, 0, 0, 0, 2, 2, 2};
constexpr u8 shl06_char_mode[kBlastChars] = {2, 2, 2, 2, 1, 1, 1, 2, 2, 2};
// Offsets in the plane facing the eye, picked by slot and doubled when drawn: slot 0 lies 3 units
// along negative x.
constexpr f32 shl06_char_ofs[4][3] = {{-1.5f, 0, 0}, {0.3f, 1.5f, 0}, {1.5f, -1.2f, 0}, {0, 0, 0}};

bool is_fireball(s32 c) { return c >= 1 && c <= 3; }

// The texels of a character's cell.
void char_uv(s32 c, s32 cell, u16* uv) {
    if (is_fireball(c)) {
        // The sixteen fireball cells form a 4 by 4 grid with a pitch of 64 texels: cell 6 is
        // column 2, row 1, which gives 129, 65, 190, 126.
        const u16 l = u16(1 + 64 * (cell & 3)), t = u16(1 + 64 * ((cell >> 2) & 3));
        uv[0] = l, uv[1] = t, uv[2] = u16(l + 61), uv[3] = u16(t + 61);
    } else if (c == 0) {
        uv[0] = 65, uv[1] = 129, uv[2] = 126, uv[3] = 190;
    } else if (c <= 6) {
        uv[0] = 97, uv[1] = 129, uv[2] = 158, uv[3] = 190;
    } else {
        uv[0] = 129, uv[1] = 65, uv[2] = 190, uv[3] = 126;
    }
}

// Fills the first free slot; if there is none, the particle is dropped without a message and will
// not be counted as ended.
void shl06_local_init(ObjWork* w, Shl06Work* f, s32 chr, s32 slot) {
    if (chr < 0 || chr >= kBlastChars || slot < 0 || slot > 3) {
        kx_log("shell", "blast particle %d in slot %d refused", chr, slot);
        return;
    }
    (void)w;
    for (Particle& p : f->p) {
        if (p.chr != -1) continue;
        p.chr = s8(chr);
        p.cell = 0;
        p.spin = Rnd() & 3;
        p.scale = shl06_char_scale[chr][0].change;
        p.alpha = shl06_char_alpha[chr][0].change;
        // Key 0 only holds the start value, and key_step reads the key before the current one, so
        // the index must start at 1.
        p.scale_key = p.alpha_key = 1;
        p.slot = s8(slot);
        // Only mode 1 characters, the smoke, use tint; for them it counts up from 0 and darkens
        // the sprite.
        p.tint = shl06_char_mode[chr] == 2 ? -128 : 0;
        return;
    }
}

// One step of a key list: value += change / (key age - previous age) while
// the list runs; the key advances once the age reaches its age. 1 at the end.
bool key_step(const Key* keys, s8& index, f32& value, s32 age) {
    const Key& k = keys[index];
    if (k.age < 0) return true;
    const s32 span = k.age - keys[index - 1].age;
    value += span > 0 ? k.change / f32(span) : k.change;
    if (age >= k.age) index++;
    return keys[index].age < 0;
}

// The scale list alone decides when a flash, smoke or flare ends; the end of the alpha list is
// ignored.
void shl06_local_move(ObjWork* w, Shl06Work* f) {
    const s32 age = w->timer[0];
    for (Particle& p : f->p) {
        if (p.chr < 0) continue;
        const bool scale_end = key_step(shl06_char_scale[p.chr], p.scale_key, p.scale, age);
        key_step(shl06_char_alpha[p.chr], p.alpha_key, p.alpha, age);
        // The limit keeps the signed byte from wrapping to a negative value.
        if (shl06_char_mode[p.chr] == 1 && p.tint < 127) p.tint++;
        bool ended = scale_end;
        if (is_fireball(p.chr)) {
            // A fireball's fixed scale list reports its end at once, so that result is thrown away
            // and the cells decide instead. The cell advances on odd ages: one born at age 3 shows
            // cell 1 at age 5, cell 15 at 33, and is freed at 35.
            ended = false;
            if (age & 1) {
                if (p.cell >= 15) ended = true;
                else p.cell++;
            }
        }
        if (ended) {
            std::memset(&p, 0, sizeof p);
            // Must follow the memset, since chr 0 would be a live flash.
            p.chr = -1;
            w->timer[1]++;
        }
    }
}

void shl06_init(ObjWork* w) {
    Shl06Work* f = family_of<Shl06Work>(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    w->atck_mask = 0x44;
    w->defence_mask = 0xe0;
    w->given_hit = 0;
    // The cast turns the 0xff that Shl06Set stores for a negative list back into -1.
    shell_hit_set(w, s8(w->type));
    HitScaleSet(w, 0.85f, 18);
    for (Particle& p : f->p) {
        std::memset(&p, 0, sizeof p);
        p.chr = -1;
    }
    for (int i = 0; i < 3; i++) f->order[i] = u8(i);
    // Swaps keep order a permutation of 0 to 2, which the waves in shl06_main rely on.
    for (int i = 0; i < 3; i++) {
        const s32 j = Rnd() % 3;
        const u8 t = f->order[i];
        f->order[i] = f->order[j];
        f->order[j] = t;
    }
    shl06_local_init(w, f, 0, 0);
    KX_TRACE("blast list %d order %u %u %u", s8(w->type), f->order[0], f->order[1], f->order[2]);
    Pefct0bSet(w->pos, f->scale);
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void shl06_main(ObjWork* w) {
    Shl06Work* f = family_of<Shl06Work>(w);
    const s32 age = ++w->timer[0];
    shl06_local_move(w, f);
    // One flash and three waves of three make ten. The smoke is last, ending at age 120, and the
    // record is then released two phases later.
    if (w->timer[1] >= 10) {
        w->phase++;
        return;
    }
    const u8* o = f->order;
    // Each wave adds one fireball (1 to 3), one smoke (4 to 6) and one flare (7 to 9), and over
    // the three waves each of these nine characters appears once. An order of 2, 0, 1 gives
    // characters 3, 6, 9 in slot 0, then 1, 4, 7 in slot 1, then 2, 5, 8 in slot 2.
    const struct {
        s32 age;
        u8 chars, slot;
    } waves[3] = {{3, o[0], o[1]}, {8, o[1], o[2]}, {13, o[2], o[0]}};
    for (const auto& v : waves)
        if (age == v.age)
            for (s32 k = 1; k <= 7; k += 3) shl06_local_init(w, f, v.chars + k, v.slot);
    // The hit shape goes once its 18 frames of swelling are over, long before the smoke has faded.
    if (age == 18) PushHitWork(w);
    efct_translate_mtx(w, w->pos);
    w->trans_req = 1;
}

void shl06_term(ObjWork* w) { w->phase++; }
void shl06_over(ObjWork* w) { PshWork(w); }

constexpr ObjFunc shl06_jmp_tbl[4] = {shl06_init, shl06_main, shl06_term, shl06_over};

// The rotation that turns a sprite's plane to face the eye from `at`.
void face_eye(const f32* at, f32 (*m)[4]) {
    const f32* eye = shell_eye();
    const f32 dx = eye[0] - at[0], dy = eye[1] - at[1], dz = eye[2] - at[2];
    gPushUnitMatrix();
    gRotateAY(gArcTan2(dx, dz));
    gRotateAX(-gArcTan2(dy, std::sqrt(dx * dx + dz * dz)));
    gGetMatrix(m);
    gPopMatrix(1);
}

// ---- the spark burst ------------------------------------------------------------------------
struct Spark {
    s8 chr;          // -1 free
    u8 speed;        // class 0 to 2
    s8 alpha_key;
    u8 dir;          // 0 to 15
    f32 alpha;
};
constexpr int kSparks = 24;
struct Pefct0bWork {
    Spark s[kSparks];
    u8 order[16];
};
static_assert(sizeof(Pefct0bWork) <= kObjFamilySize);

struct FKey {
    f32 age, change;
};
// Full alpha up to age 5, then -0.2 a step to 0 at age 10, when the spark is freed.
constexpr FKey pefct0b_char_alpha[] = {{0, 1.0f}, {5, 0.0f}, {10, -1.0f}, {-1, 0}};
constexpr f32 pefct0b_char_size[2] = {1.0f, 4.0f};
constexpr f32 pefct0b_char_center[2] = {0.5f, 4.0f};
constexpr u16 pefct0b_char_uv[2][4] = {{33, 161, 46, 190}, {49, 161, 62, 190}};
constexpr f32 pefct0b_char_move[3] = {20.0f, 10.0f, 5.0f};

void pefct0b_local_init(ObjWork*, Pefct0bWork* f, s32 chr, s32 dir) {
    for (Spark& s : f->s) {
        if (s.chr != -1) continue;
        s.chr = s8(chr);
        s.dir = u8(dir & 15);
        s.alpha = 1.0f;
        s.alpha_key = 1;
        s.speed = u8(Rnd() % 3);
        return;
    }
}

// No test for the end key is needed before the step, because a spark that reaches it is freed in
// the same call.
void pefct0b_local_move(ObjWork* w, Pefct0bWork* f) {
    const f32 age = f32(w->timer[0]);
    for (Spark& s : f->s) {
        if (s.chr < 0) continue;
        const FKey& k = pefct0b_char_alpha[s.alpha_key];
        const f32 span = k.age - pefct0b_char_alpha[s.alpha_key - 1].age;
        s.alpha += span > 0.0f ? k.change / span : k.change;
        if (age >= k.age) s.alpha_key++;
        if (pefct0b_char_alpha[s.alpha_key].age < 0.0f) {
            std::memset(&s, 0, sizeof s);
            s.chr = -1;
            w->timer[1]++;
        }
    }
}

void pefct0b_init(ObjWork* w) {
    Pefct0bWork* f = family_of<Pefct0bWork>(w);
    w->phase++;
    w->timer[0] = w->timer[1] = 0;
    for (Spark& s : f->s) {
        std::memset(&s, 0, sizeof s);
        s.chr = -1;
    }
    for (int i = 0; i < 16; i++) f->order[i] = u8(i);
    for (int i = 0; i < 16; i++) {
        const s32 j = Rnd() & 15;
        const u8 t = f->order[i];
        f->order[i] = f->order[j];
        f->order[j] = t;
    }
    // Directions come from a shuffled list of 16, so no two of the ten sparks share one. The first
    // three use character 0, the others character 1.
    for (int i = 0; i < 10; i++) pefct0b_local_init(w, f, i < 3 ? 0 : 1, f->order[i]);
    char line[64];
    int n = 0;
    // The longest entry, such as " 15/2", has five characters, so ten of them fit the 64 bytes and
    // n stays inside the buffer.
    for (int i = 0; i < 10; i++) n += std::snprintf(line + n, sizeof line - std::size_t(n), " %u/%u", f->s[i].dir, f->s[i].speed);
    KX_TRACE("spark burst%s", line);
}

void pefct0b_main(ObjWork* w) {
    Pefct0bWork* f = family_of<Pefct0bWork>(w);
    w->timer[0]++;
    // Tested before the move, so the sparks that all end at age 10 close the phase on the
    // following call.
    if (w->timer[1] >= 10) {
        w->phase++;
        return;
    }
    pefct0b_local_move(w, f);
    w->trans_req = 1;
}

constexpr ObjFunc pefct0b_jmp_tbl[4] = {pefct0b_init, pefct0b_main, efct_die, efct_erase};

}  // namespace

// A negative list is stored as 0xff in the type and means -1 to init.
ObjWork* Shl06Set(ObjWork* shell, const f32* pos, s32 list, f32 scale) {
    if (!shell || !pos) return nullptr;
    ObjWork* w = shell_take("Shl06Set", shell, 0x06, list < 0 ? 0xff : list, shl06_move, shl06_trans);
    if (!w) return nullptr;
    // Copies the whole of w->pos, so the caller's array must be as long, even though the fourth
    // value is then replaced by 1.
    std::memcpy(w->pos, pos, sizeof w->pos);
    w->pos[3] = 1.0f;
    family_of<Shl06Work>(w)->scale = scale;
    CpSnd_comn_se_pos(w->pos, 9);
    return w;
}

void shl06_move(ObjWork* w) {
    if (w->phase < 4) shl06_jmp_tbl[w->phase](w);
}

void shl06_trans(ObjWork* w) {
    Shl06Work* f = family_of<Shl06Work>(w);
    const f32 k = f->scale;
    f32 face[4][4];
    face_eye(w->pos, face);
    DrawParamRec& p = DrawParam;
    static f32 at[kBlastParticles][4];
    static f32 size[kBlastParticles][2], pivot[kBlastParticles][2];
    static u16 uv[kBlastParticles][4];
    static u32 colour[kBlastParticles];
    for (int i = 0; i < kBlastParticles; i++) {
        const Particle& q = f->p[i];
        if (q.chr < 0) continue;
        const s32 c = q.chr;
        const f32 off[4] = {shl06_char_ofs[q.slot & 3][0] * 2.0f, shl06_char_ofs[q.slot & 3][1] * 2.0f,
                            shl06_char_ofs[q.slot & 3][2] * 2.0f, 0.0f};
        f32 turned[4];
        gPushMatrix(face);
        gCalcVector(off, turned);
        gPopMatrix(1);
        for (int j = 0; j < 3; j++) at[i][j] = w->pos[j] + turned[j];
        at[i][3] = 1.0f;
        const u8 mode = shl06_char_mode[c];
        efct_draw_begin(shl06_tex[c], mode);
        size[i][0] = size[i][1] = shl06_char_size[c];
        pivot[i][0] = pivot[i][1] = shl06_char_size[c] * 0.5f;
        char_uv(c, q.cell, uv[i]);
        efct_draw_cell(size[i], pivot[i], uv[i]);
        u32 grey = 128;
        if (mode == 1) {
            p.fog_point = at[i];
            // Smoke darkens from 128 towards black as tint grows: a tint of 60 gives 64, and 120
            // or more gives 0.
            const s32 dark = q.tint * 128 / 120;
            grey = u32(128 - (dark > 128 ? 128 : dark < 0 ? 0 : dark));
        }
        colour[i] = grey | grey << 8 | grey << 16 | u32(efct_alpha(q.alpha)) << 24;
        p.colours = &colour[i];
        p.vertices = at[i];
        // Spin sets the turning speed: 0 stands still and 3 turns by 0x300 a frame.
        p.rotation = efct_radians(s32(q.spin) * w->timer[0] * 0x100);
        // The caller's factor enlarges the sprites only; their offsets from the blast point stay
        // the same.
        p.scale[0] = p.scale[1] = 2.0f * k * q.scale;
        if (c >= 7) DrawSprite3Dx4(&p);
        else DrawSprite3D(&p);
    }
}

s32 shl06_live(const ObjWork* w) {
    s32 n = 0;
    for (const Particle& p : family_of<Shl06Work>(w)->p) n += p.chr >= 0;
    return n;
}

f32 shl06_scale(const ObjWork* w) { return family_of<Shl06Work>(w)->scale; }

s32 shl06_char(const ObjWork* w, s32 slot) {
    return slot >= 0 && slot < kBlastParticles ? family_of<Shl06Work>(w)->p[slot].chr : -1;
}

ObjWork* Pefct0bSet(const f32* pos, f32 scale) {
    ObjWork* w = efct_take(kPefct0b, 0, pefct0b_move, pefct0b_trans);
    if (!w) return nullptr;
    std::memcpy(w->pos, pos, sizeof w->pos);
    w->pos[3] = 1.0f;
    w->scale[0] = scale;
    return w;
}

void pefct0b_move(ObjWork* w) { efct_phase(w, pefct0b_jmp_tbl); }

void pefct0b_trans(ObjWork* w) {
    Pefct0bWork* f = family_of<Pefct0bWork>(w);
    f32 face[4][4];
    face_eye(w->pos, face);
    DrawParamRec& p = DrawParam;
    static f32 at[kSparks][4];
    static u32 colour[kSparks];
    static u16 uv[2][4];
    for (int i = 0; i < kSparks; i++) {
        const Spark& s = f->s[i];
        if (s.chr < 0) continue;
        const s32 a = s32(s.dir) * 0x1000;
        // The table gives the distance covered in ten frames: a class 0 spark at age 5 is 10 units
        // out, times the burst's scale.
        const f32 d = pefct0b_char_move[s.speed % 3] * f32(w->timer[0]) / 10.0f * w->scale[0];
        const f32 off[4] = {gSin(a) * d, gCos(a) * d, 0.0f, 0.0f};
        f32 turned[4];
        gPushMatrix(face);
        gCalcVector(off, turned);
        gPopMatrix(1);
        for (int j = 0; j < 3; j++) at[i][j] = w->pos[j] + turned[j];
        at[i][3] = 1.0f;
        efct_draw_begin(2, 2);
        std::memcpy(uv[s.chr & 1], pefct0b_char_uv[s.chr & 1], sizeof uv[0]);
        efct_draw_cell(pefct0b_char_size, pefct0b_char_center, uv[s.chr & 1]);
        colour[i] = 0x00808080u | u32(efct_alpha(s.alpha)) << 24;
        p.colours = &colour[i];
        p.vertices = at[i];
        // Turned by the same angle as the offset, so the sprite lines up with its flight.
        p.rotation = -efct_radians(a);
        DrawSprite3D(&p);
    }
}

s32 pefct0b_live(const ObjWork* w) {
    s32 n = 0;
    for (const Spark& s : family_of<Pefct0bWork>(w)->s) n += s.chr >= 0;
    return n;
}
