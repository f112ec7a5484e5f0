// VIF1 UNPACK: packed elements from the DMA stream become qwords of VU1 data
// memory.
//
// Choices where the hardware is not pinned down by two sources:
// - V2 fills z and w with x and y again; V3 takes w from the next element's
//   first value (0 when the code's data has no further element).
// - A filling write (CL < WL) that takes no input writes ROW in the fields
//   whose MASK selection is "data"; the other selections act as usual.
// - WL = 0 writes consecutively and every write takes input. MODE 3 is
//   treated as MODE 0.
#include <cstring>

#include "platform/memory.h"
#include "platform/vif.h"
#include "platform/vu1.h"

namespace {

struct Stream {
    const u32* data;
    u32 bytes;
    u32 bits;   // per value: 32, 16 or 8
    bool usn;
};

// Value i of the stream (sign- or zero-extended); 0 past its end.
u32 value(const Stream& s, u32 i) {
    u32 size = s.bits / 8;
    u32 off = i * size;
    if (off + size > s.bytes) return 0;
    const u8* p = reinterpret_cast<const u8*>(s.data) + off;
    if (size == 4) return ee_ld32(p);
    if (size == 2) {
        u16 v = ee_ld16(p);
        return s.usn ? u32(v) : u32(s32(s16(v)));
    }
    u8 v = *p;
    return s.usn ? u32(v) : u32(s32(s8(v)));
}

// The four fields that element e gives.
void element(const Stream& s, u32 vn, bool v45, u32 e, u32 out[4]) {
    if (v45) {
        Stream h = s;
        h.bits = 16;
        h.usn = true;
        u32 v = value(h, e);
        out[0] = (v & 0x1f) << 3;
        out[1] = ((v >> 5) & 0x1f) << 3;
        out[2] = ((v >> 10) & 0x1f) << 3;
        out[3] = ((v >> 15) & 1) << 7;
        return;
    }
    u32 n = vn + 1;
    u32 b = e * n;
    switch (vn) {
        case 0: out[0] = out[1] = out[2] = out[3] = value(s, b); break;
        case 1:
            out[0] = out[2] = value(s, b);
            out[1] = out[3] = value(s, b + 1);
            break;
        case 2:
            for (u32 f = 0; f < 3; f++) out[f] = value(s, b + f);
            out[3] = value(s, b + 3);
            break;
        default:
            for (u32 f = 0; f < 4; f++) out[f] = value(s, b + f);
            break;
    }
}

}  // namespace

void vif1_unpack(u8* mem, u32 mem_qwords, Vif1Regs& r, u32 code, const u32* data, u32 nwords) {
    u32 cmd = (code >> 24) & 0x7f;
    u32 vl = cmd & 3, vn = (cmd >> 2) & 3;
    bool masked = (cmd >> 4) & 1;
    bool v45 = vl == 3;
    u32 num = (code >> 16) & 0xff;
    if (num == 0) num = 256;
    u32 imm = code & 0xffff;
    u32 addr = imm & 0x3ff;
    if ((imm >> 15) & 1) addr += r.tops;
    Stream s{data, nwords * 4, 32u >> vl, bool((imm >> 14) & 1)};
    u32 cl = r.cycle & 0xff, wl = (r.cycle >> 8) & 0xff;
    bool filling = wl != 0 && cl < wl;
    bool plain = wl == 0;
    u32 mode = v45 ? 0 : (r.mode == 3 ? 0 : r.mode);

    // V4-32 written as it comes (no mask, no addition, every write from the
    // next element in turn, all of them in the data): a qword at a time.
    if (vn == 3 && vl == 0 && !masked && mode == 0 && (plain || (!filling && cl == wl)) && u64(num) * 4 <= nwords) {
        const u8* src = reinterpret_cast<const u8*>(data);
        u32 at = addr % mem_qwords;
        for (u32 k = 0; k < num;) {
            u32 n = mem_qwords - at < num - k ? mem_qwords - at : num - k;   // up to the end of the memory
            std::memcpy(mem + 16 * at, src + 16 * k, 16 * n);
            k += n;
            at = 0;
        }
        return;
    }

    for (u32 k = 0; k < num; k++) {
        u32 dest, pos, e = 0;
        bool input = true;
        if (plain) {
            dest = addr + k;
            pos = k;
            e = k;
        } else if (filling) {
            dest = addr + k;
            pos = k % wl;
            input = pos < cl;
            e = (k / wl) * cl + pos;
        } else {
            dest = addr + (k / wl) * cl + k % wl;
            pos = k % wl;
            e = k;
        }
        u32 in[4] = {0, 0, 0, 0};
        if (input) element(s, vn, v45, e, in);
        u8* q = mem + 16 * (dest % mem_qwords);
        u32 c = pos < 3 ? pos : 3;
        for (u32 f = 0; f < 4; f++) {
            u32 sel = masked ? (r.mask >> (c * 8 + f * 2)) & 3 : 0;
            u32 out;
            switch (sel) {
                case 0:
                    if (!input) {
                        out = r.r[f];
                    } else if (mode == 1) {
                        out = in[f] + r.r[f];
                    } else if (mode == 2) {
                        r.r[f] += in[f];
                        out = r.r[f];
                    } else {
                        out = in[f];
                    }
                    break;
                case 1: out = r.r[f]; break;
                case 2: out = r.c[c]; break;
                default: continue;   // write-protected
            }
            ee_st32(q + 4 * f, out);
        }
    }
}
