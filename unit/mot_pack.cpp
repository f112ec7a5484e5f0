// The motion packs: finding a motion record, and the check a pack passes
// before a unit plays from it.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/log.h"
#include "platform/memory.h"
#include "services/load_map.h"
#include "unit/pl_motion.h"
#include "unit/pl_work.h"

// Walks two tables: word `file` at the head of the pack gives the offset of that file's motion
// table, word `index` of the table gives the record. Both offsets count from the start of the
// pack, not from the table. Neither number is range-checked here; MotPackCheckMotion takes the
// same two steps with bounds.
u32 mot_pack_record(u32 pack, s32 file, s32 index) {
    const u32 table = pack + ee_ld32(ee_ptr(pack + 4 * u32(file)));
    return pack + ee_ld32(ee_ptr(table + 4 * u32(index)));
}

namespace {

// Key frames of both kinds stay within the 16-bit frames of the angle keys.
constexpr s32 kMaxFrame = 0x7fff;

struct PackView {
    u32 pack;
    u32 size;
    char* why;
    std::size_t why_size;

    bool fail(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(why, why_size, fmt, ap);
        va_end(ap);
        return false;
    }
    // The offset at byte `at` of the pack, naming a block of `bytes` inside it.
    bool offset(u32 at, u32 bytes, const char* what, u32* out) {
        // Testing `at > size` first keeps `size - at` from wrapping, and subtracting avoids an
        // overflowing sum. With size 0x100 and at 0xfe, 2 bytes are left, so the read is refused.
        if (at > size || size - at < 4) return fail("%s: its offset at 0x%x lies outside the pack", what, at);
        const u32 o = ee_ld32(ee_ptr(pack + at));
        if (o > size || size - o < bytes)
            return fail("%s at offset 0x%x (%u bytes) leaves the pack of 0x%x bytes", what, o, bytes, size);
        *out = o;
        return true;
    }
    // A key list at offset `o`: frames from 0, rising, ended by -1.
    bool list(u32 o, bool angle, const char* what) {
        // An angle key is 4 bytes with a 16-bit frame first; a translation key is 8 bytes, a
        // 32-bit frame and then a float. A prev of -1 means no key has been read yet.
        const u32 key_bytes = angle ? 4 : 8;
        s32 prev = -1;
        for (u32 at = o;; at += key_bytes) {
            // The end marker also needs a whole key's bytes left in the pack, not just its frame
            // field.
            if (at > size || size - at < key_bytes) return fail("%s: the list at 0x%x has no end before the pack ends", what, o);
            const u8* k = ee_ptr(pack + at);
            const s32 frame = angle ? s32(s16(ee_ld16(k))) : s32(ee_ld32(k));
            if (frame == -1) {
                if (prev < 0) return fail("%s: the list at 0x%x has no key", what, o);
                return true;
            }
            if (prev < 0 && frame != 0) return fail("%s: the list at 0x%x starts at frame %d, not 0", what, o, frame);
            if (frame > kMaxFrame) return fail("%s: the list at 0x%x reaches frame %d, past %d", what, o, frame, kMaxFrame);
            // Frames must rise strictly, so 0, 10, 10 fails at the third key. This also catches
            // negative frames other than the end marker after the first key.
            if (prev >= 0 && frame <= prev)
                return fail("%s: the list at 0x%x goes from frame %d to frame %d", what, o, prev, frame);
            if (!angle) {
                f32 v;
                std::memcpy(&v, k + 4, 4);
                if (!std::isfinite(v)) return fail("%s: the list at 0x%x holds a value that is not a number", what, o);
            }
            prev = frame;
        }
    }
};

}  // namespace

bool MotPackCheckMotion(u32 pack, u32 end, s32 file, s32 index, char* why, std::size_t why_size) {
    // An end at or below the pack gives size 0, so the first offset test fails instead of running
    // on a wrapped size.
    PackView v{pack, end > pack ? end - pack : 0, why, why_size};
    char what[64];
    std::snprintf(what, sizeof what, "file %d motion %d", file, index);
    // Refused before the casts to u32 would turn a negative number into a huge offset.
    if (file < 0 || index < 0) return v.fail("%s: no such motion", what);
    u32 table = 0, record = 0;
    // The table's length is not known here, so only its first word is required; the word for
    // `index` gets its own bounds test in the next call.
    if (!v.offset(4 * u32(file), 4, what, &table)) return false;
    if (!v.offset(table + 4 * u32(index), kMotRecordBytes, what, &record)) return false;
    for (u32 t = 0; t < 18; t++) {
        // Tracks 0 to 8 are translations and 9 to 17 angles; messages count within the kind, so t
        // = 11 is reported as angle track 2.
        const bool angle = t >= 9;
        u32 header = 0;
        if (!v.offset(record + 4 * t, angle ? kMotAngHeaderBytes : kMotTrnHeaderBytes, what, &header)) return false;
        for (u32 axis = 0; axis < 3; axis++) {
            std::snprintf(what, sizeof what, "file %d motion %d %s track %u axis %c", file, index,
                          angle ? "angle" : "translation", t % 9, "XYZ"[axis]);
            u32 l = 0;
            // The list offsets sit at bytes 0, 4 and 8 of a translation header, but at 12, 16 and
            // 20 of an angle header. The block size asked for is one key.
            if (!v.offset(header + 4 * (angle ? 3 + axis : axis), angle ? 4 : 8, what, &l)) return false;
            if (!v.list(l, angle, what)) return false;
        }
    }
    return true;
}

bool MotPackCheckList(u32 pack, u32 end, const PlMotList& list, char* why, std::size_t why_size) {
    char inner[160];
    for (s32 e = 0; e < list.count; e++) {
        const PlMotEntry& m = list.entry[e];
        const s32 files[2] = {m.file_u, m.file_l}, motions[2] = {m.motion_u, m.motion_l};
        for (int h = 0; h < 2; h++)
            if (!MotPackCheckMotion(pack, end, files[h], motions[h], inner, sizeof inner)) {
                std::snprintf(why, why_size, "entry %d (%s half): %s", e, h ? "lower" : "upper", inner);
                return false;
            }
    }
    return true;
}

void PlMotPackCheck(PlWork* unit, s32 type_file, s32 damage_file) {
    char why[200];
    const s32 type = unit->cfg.unit_type, kind = unit->cfg.variant;
    // The type and variant tests keep the table index below in range; a null table entry skips all
    // four groups.
    if (unit->mot_pack && unit_is_mech(type) && kind < kVariants) {
        const PlMotGroupTbl* t = (unit->in_space ? SpMotionTable : PlMotionTable)[type * kVariants + kind];
        const u32 end = load_region_end(unit->mot_pack);
        for (int g = 0; t && g < 4; g++)
            if (!MotPackCheckList(unit->mot_pack, end, t->group[g], why, sizeof why))
                kx_fatal("motion file %d (mech type 0x%02x, group %d): %s", type_file, type, g, why);
    }
    if (unit->dmg_mot_pack) {
        const u32 end = load_region_end(unit->dmg_mot_pack);
        if (!MotPackCheckList(unit->dmg_mot_pack, end, unit->in_space ? Spmot_damage : Plmot_damage, why, sizeof why))
            kx_fatal("motion file %d (the damage motions): %s", damage_file, why);
    }
}
