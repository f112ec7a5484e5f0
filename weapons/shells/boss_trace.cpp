// The trace lines of the boss and launcher shells (the battle-update harness).
#include <cstdio>

#include "engine/trace.h"
#include "weapons/shells/boss.h"

// Formats one trace line in two stages: a family-specific tail goes into extra, then the fields
// shared by these shells are printed with that tail at the end. A number without a case returns
// false before anything is traced. For 0x0b the tail grows layer by layer, and since snprintf
// returns the length it wanted, not what it wrote, the loop stops once fewer than 25 bytes remain;
// this keeps the remaining size from wrapping below zero. The angles are masked to 16 bits so that
// negative ones still print as four hex digits.
bool boss_trace_line(const ObjWork* w) {
    char extra[160];
    ObjWork* m = const_cast<ObjWork*>(w);
    switch (w->number) {
        case 0x0b: {
            const Shl0bWork* f = shl0b_of(m);
            int at = std::snprintf(extra, sizeof extra, "len %.2f sx %.3f sy %.3f tb %d layers", double(f->length),
                                   double(w->scale[0]), double(w->scale[1]), w->timer[1]);
            for (const Shl0bLayer& l : f->layer) {
                if (at < 0 || at >= int(sizeof extra) - 24) break;
                at += l.kind < 0 ? std::snprintf(extra + at, sizeof extra - at, " -")
                                 : std::snprintf(extra + at, sizeof extra - at, " %d:%.0f/%.2f/%.2f/%.2f", l.kind,
                                                 double(l.time), double(l.fade), double(l.scale_a),
                                                 double(l.scale_b));
            }
            break;
        }
        case 0x0a:
            std::snprintf(extra, sizeof extra, "count %u reach %d mouth %d", w->param[0], w->timer[0],
                          shl0a_mouth_live(w));
            break;
        case 0x0c:
        case 0x19:
            std::snprintf(extra, sizeof extra, "angx %04x angy %04x ta %d", unsigned(w->ang[0] & 0xffff),
                          unsigned(w->ang[1] & 0xffff), w->timer[0]);
            break;
        default: return false;
    }
    KX_TRACE("  shl %02x row %u phase %u step %u pos %.2f %.2f %.2f vel %.3f %.3f %.3f hit %02x/%02x off %u %s",
             w->number, w->type, w->phase, w->step, double(w->pos[0]), double(w->pos[1]), double(w->pos[2]),
             double(w->vec[0]), double(w->vec[1]), double(w->vec[2]), w->given_hit, w->hit_result, w->hit_off, extra);
    return true;
}
