#include "platform/vif.h"

#include <cstring>

#include "platform/gif.h"
#include "platform/log.h"

namespace {

constexpr u32 kMaxGather = 1024;  // the longest UNPACK (V4-32, 256 qwords)

struct Vif1 {
    Vif1Regs regs{};
    u32 pos = 0;            // word position in the stream, modulo 4
    u32 code = 0;           // code waiting for data (when need/direct_left > 0)
    u32 need = 0;           // data words still to gather for code
    u32 got = 0;
    u32 align_skip = 0;     // padding words to drop before the data starts
    u32 direct_left = 0;    // DIRECT qwords still to pass to the GIF
    u32 qw[4];              // the DIRECT qword being assembled
    u32 qw_fill = 0;
    u32 gather[kMaxGather];
};

Vif1 V;
Vif1VuHooks hooks{};
u32 warned = 0;             // one bit per kind of skipped code

void warn_once(u32 bit, const char* what) {
    if (warned & (1u << bit)) return;
    warned |= 1u << bit;
    kx_log("vif1", "%s skipped until VU1 runs here (reported once)", what);
}

bool is_unpack(u32 cmd) { return (cmd & 0x60) == 0x60; }

void program_start() {
    Vif1Regs& r = V.regs;
    r.top = r.tops;
    r.itop = r.itops;
    if (r.dbf) {
        r.tops = r.base;
        r.dbf = 0;
    } else {
        r.tops = r.base + r.ofst;
        r.dbf = 1;
    }
}

// A code whose data is complete (or that has none).
void execute(u32 code, const u32* data, u32 nwords) {
    Vif1Regs& r = V.regs;
    u32 cmd = (code >> 24) & 0x7f;
    u32 imm = code & 0xffff;
    if (is_unpack(cmd)) {
        if (hooks.unpack) hooks.unpack(code, data, nwords);
        else warn_once(0, "UNPACK");
        return;
    }
    switch (cmd) {
        case VIF_NOP: case VIF_FLUSHE: case VIF_FLUSH: case VIF_FLUSHA:
            break;  // everything before has already finished
        case VIF_STCYCL: r.cycle = imm; break;
        case VIF_OFFSET:
            r.ofst = imm & 0x3ff;
            r.dbf = 0;
            r.tops = r.base;
            break;
        case VIF_BASE: r.base = imm & 0x3ff; break;
        case VIF_ITOP: r.itops = imm & 0x3ff; break;
        case VIF_STMOD: r.mode = imm & 3; break;
        case VIF_MSKPATH3: r.mskpath3 = (imm >> 15) & 1; break;
        case VIF_MARK:
            r.mark = imm;
            r.stat |= 1u << 6;
            break;
        case VIF_MSCAL: case VIF_MSCALF: case VIF_MSCNT:
            program_start();
            if (hooks.mscal) hooks.mscal(code);
            else warn_once(1, "MSCAL/MSCALF/MSCNT");
            break;
        case VIF_STMASK: r.mask = data[0]; break;
        case VIF_STROW: std::memcpy(r.r, data, 16); break;
        case VIF_STCOL: std::memcpy(r.c, data, 16); break;
        case VIF_MPG:
            if (hooks.mpg) hooks.mpg(code, data, nwords);
            else warn_once(2, "MPG");
            break;
        default: break;
    }
}

bool known(u32 cmd) {
    if (is_unpack(cmd)) return (cmd & 0xf) != 0x3 && (cmd & 0xf) != 0x7 && (cmd & 0xf) != 0xb;
    switch (cmd) {
        case VIF_NOP: case VIF_STCYCL: case VIF_OFFSET: case VIF_BASE: case VIF_ITOP: case VIF_STMOD:
        case VIF_MSKPATH3: case VIF_MARK: case VIF_FLUSHE: case VIF_FLUSH: case VIF_FLUSHA:
        case VIF_MSCAL: case VIF_MSCALF: case VIF_MSCNT: case VIF_STMASK: case VIF_STROW:
        case VIF_STCOL: case VIF_MPG: case VIF_DIRECT: case VIF_DIRECTHL:
            return true;
        default: return false;
    }
}

// A new code word.
void take_code(u32 code) {
    Vif1Regs& r = V.regs;
    u32 cmd = (code >> 24) & 0x7f;
    r.code = code;
    if (code >> 31 && !(warned & (1u << 4))) {
        warned |= 1u << 4;
        kx_log("vif1", "interrupt bit on VIFcode %08x ignored (reported once)", code);
    }
    if (!known(cmd)) {
        r.stat |= 1u << 13;  // ER1
        if (!(warned & (1u << 5))) {
            warned |= 1u << 5;
            kx_log("vif1", "invalid VIFcode %08x ignored (reported once)", code);
        }
        return;
    }
    if (cmd == VIF_DIRECT || cmd == VIF_DIRECTHL) {
        u32 n = code & 0xffff;
        V.direct_left = n ? n : 0x10000;
        V.code = code;
        V.qw_fill = 0;
        V.align_skip = (3 - V.pos) & 3;  // V.pos is the code's own word
        return;
    }
    u32 words = vif1_code_data_words(code, r.cycle);
    if (words == 0) {
        execute(code, nullptr, 0);
        return;
    }
    V.code = code;
    V.need = words;
    V.got = 0;
    V.align_skip = cmd == VIF_MPG ? ((V.pos + 1) & 1) : 0;
}

// Words from the stream, as many as the state at hand takes in one go:
// padding dropped, whole DIRECT qwords passed on together, a code's data
// gathered (or used where it lies when it is all there). Returns how many
// of the count words were taken (at least one).
u32 take_words(const u32* w, u32 count) {
    if (V.align_skip) {
        u32 n = V.align_skip < count ? V.align_skip : count;
        V.align_skip -= n;
        return n;
    }
    if (V.direct_left) {
        if (V.qw_fill == 0 && count >= 4) {
            u32 n = count / 4 < V.direct_left ? count / 4 : V.direct_left;
            gif_path_write(2, reinterpret_cast<const u8*>(w), n);
            V.direct_left -= n;
            return 4 * n;
        }
        u32 n = 4 - V.qw_fill < count ? 4 - V.qw_fill : count;
        std::memcpy(V.qw + V.qw_fill, w, 4 * n);
        V.qw_fill += n;
        if (V.qw_fill == 4) {
            V.qw_fill = 0;
            gif_path_write(2, reinterpret_cast<const u8*>(V.qw), 1);
            V.direct_left--;
        }
        return n;
    }
    if (V.need) {
        u32 left = V.need - V.got;
        if (V.got == 0 && count >= left) {
            V.need = 0;
            execute(V.code, w, left);
            return left;
        }
        u32 n = left < count ? left : count;
        std::memcpy(V.gather + V.got, w, 4 * n);
        V.got += n;
        if (V.got == V.need) {
            V.need = 0;
            execute(V.code, V.gather, V.got);
        }
        return n;
    }
    take_code(w[0]);
    return 1;
}

}  // namespace

u32 vif1_code_data_words(u32 code, u32 cycle) {
    u32 cmd = (code >> 24) & 0x7f;
    u32 num = (code >> 16) & 0xff;
    u32 imm = code & 0xffff;
    if (is_unpack(cmd)) {
        u32 n = num ? num : 256;
        u32 cl = cycle & 0xff, wl = (cycle >> 8) & 0xff;
        // A filling write (CL < WL) reads input only in the first CL of each
        // WL writes.
        if (wl && cl < wl) n = cl * (n / wl) + (n % wl < cl ? n % wl : cl);
        u32 vl = cmd & 3, vn = (cmd >> 2) & 3;
        u32 bits = vl == 3 ? 16 : (32u >> vl) * (vn + 1);
        return (n * bits + 31) / 32;
    }
    switch (cmd) {
        case VIF_STMASK: return 1;
        case VIF_STROW: case VIF_STCOL: return 4;
        case VIF_MPG: return (num ? num : 256) * 2;
        case VIF_DIRECT: case VIF_DIRECTHL: return (imm ? imm : 0x10000) * 4;
        default: return 0;
    }
}

void vif1_set_vu_hooks(const Vif1VuHooks& h) { hooks = h; }

void vif1_reset() {
    V.regs = Vif1Regs{};
    V.regs.cycle = 0x0101;  // CL = WL = 1
    V.pos = V.code = V.need = V.got = V.align_skip = V.direct_left = V.qw_fill = 0;
}

Vif1Regs& vif1_regs() { return V.regs; }

void vif1_write(const u32* words, u32 count) {
    for (u32 i = 0; i < count;) {
        u32 n = take_words(words + i, count - i);
        i += n;
        V.pos = (V.pos + n) & 3;
    }
}

void vif1_write_tag_words(u32 w2, u32 w3) {
    V.pos = 2;
    u32 w[2] = {w2, w3};
    vif1_write(w, 2);
}

bool vif1_idle() { return !V.need && !V.direct_left; }
