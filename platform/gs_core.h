// The GS proper: the 4 MB local memory and the general registers, with the
// rasteriser behind them. The GIF (paths 1 to 3), the privileged registers and
// the display read-out sit in front of this interface and only call it.
#pragma once
#include "platform/types.h"

constexpr u32 GS_LOCAL_SIZE = 4u << 20;

// General register numbers (the A+D address space).
enum GsReg : u32 {
    GS_PRIM = 0x00, GS_RGBAQ = 0x01, GS_ST = 0x02, GS_UV = 0x03, GS_XYZF2 = 0x04, GS_XYZ2 = 0x05,
    GS_TEX0_1 = 0x06, GS_TEX0_2 = 0x07, GS_CLAMP_1 = 0x08, GS_CLAMP_2 = 0x09, GS_FOG = 0x0a,
    GS_XYZF3 = 0x0c, GS_XYZ3 = 0x0d, GS_TEX1_1 = 0x14, GS_TEX1_2 = 0x15, GS_TEX2_1 = 0x16,
    GS_TEX2_2 = 0x17, GS_XYOFFSET_1 = 0x18, GS_XYOFFSET_2 = 0x19, GS_PRMODECONT = 0x1a,
    GS_PRMODE = 0x1b, GS_TEXCLUT = 0x1c, GS_SCANMSK = 0x22, GS_MIPTBP1_1 = 0x34, GS_MIPTBP1_2 = 0x35,
    GS_MIPTBP2_1 = 0x36, GS_MIPTBP2_2 = 0x37, GS_TEXA = 0x3b, GS_FOGCOL = 0x3d, GS_TEXFLUSH = 0x3f,
    GS_SCISSOR_1 = 0x40, GS_SCISSOR_2 = 0x41, GS_ALPHA_1 = 0x42, GS_ALPHA_2 = 0x43, GS_DIMX = 0x44,
    GS_DTHE = 0x45, GS_COLCLAMP = 0x46, GS_TEST_1 = 0x47, GS_TEST_2 = 0x48, GS_PABE = 0x49,
    GS_FBA_1 = 0x4a, GS_FBA_2 = 0x4b, GS_FRAME_1 = 0x4c, GS_FRAME_2 = 0x4d, GS_ZBUF_1 = 0x4e,
    GS_ZBUF_2 = 0x4f, GS_BITBLTBUF = 0x50, GS_TRXPOS = 0x51, GS_TRXREG = 0x52, GS_TRXDIR = 0x53,
    GS_HWREG = 0x54, GS_SIGNAL = 0x60, GS_FINISH = 0x61, GS_LABEL = 0x62,
};

// Pixel storage formats.
enum GsPsm : u32 {
    PSMCT32 = 0x00, PSMCT24 = 0x01, PSMCT16 = 0x02, PSMCT16S = 0x0a, PSMT8 = 0x13, PSMT4 = 0x14,
    PSMT8H = 0x1b, PSMT4HL = 0x24, PSMT4HH = 0x2c, PSMZ32 = 0x30, PSMZ24 = 0x31, PSMZ16 = 0x32,
    PSMZ16S = 0x3a,
};

void gs_core_reset();                 // local memory and registers to zero
u8* gs_local();                       // the 4 MB local memory, in its hardware arrangement

// A write to a general register; vertex registers kick primitives, HWREG
// carries the data of a host-to-local transfer, FINISH/SIGNAL raise CSR events.
void gs_write(u32 reg, u64 value);
u64 gs_read(u32 reg);                 // the value last written (tests, the GIF)

// The GIF's PACKED vertex lists: the register lists the game's vertices
// come in (ST RGBAQ XYZF2, ST RGBAQ XYZ2, RGBAQ XYZ2). gs_vertex_list names
// the list of nreg descriptors (0: not one of them); gs_vertex_run then
// takes loops whole loops of it (nreg qwords each, as the GIF reads them)
// and writes the registers as the GIF's writes through gs_write would, one
// loop after another, Q taken from and left in *q_bits. Only while the GS
// traffic is not recorded (the caller checks gs_recording()); a list number
// gs_vertex_list did not give is a fatal error.
u32 gs_vertex_list(const u8* desc, u32 nreg);
void gs_vertex_run(u32 list, const u8* qwords, u32 loops, u32* q_bits);
// The qwords of an IMAGE tag, two HWREG words each in memory order: what
// writing them one by one through gs_write does, the transfer's units a line
// run at a time. Only while the GS traffic is not recorded (as above).
void gs_image_run(const u8* qwords, u32 n);

// One pixel (or texel) of a buffer in any storage format, by its own raw value
// (32-bit for PSMCT32/Z32, 24 bits for PSMCT24/Z24, 16 for the 16-bit formats,
// the index for the palette formats). Addresses wrap inside local memory.
u32 gs_read_pixel(u32 psm, u32 bp, u32 bw, u32 x, u32 y);
void gs_write_pixel(u32 psm, u32 bp, u32 bw, u32 x, u32 y, u32 value);
// Byte offset in local memory of pixel (x, y) (word address x 4 for 32-bit formats).
u32 gs_pixel_address(u32 psm, u32 bp, u32 bw, u32 x, u32 y);

// Drawing runs on worker threads, each owning bands of scanlines, while the
// GIF goes on kicking primitives. The functions here that read or write local
// memory (gs_local, gs_read_pixel, gs_write_pixel, the display read-out) and
// the events (SIGNAL, FINISH, LABEL, a CSR read through gs_priv_read) wait
// for the queued drawing first; gs_write of other registers does not. 1 draws
// on the calling thread. The environment variable KX_GS_THREADS (1 to 64)
// asks for a count; without it (or with 0) the count follows the processors
// the process may run on (gs_threads.h).
void gs_set_threads(int count);
int gs_threads();
void gs_sync();                       // waits until every queued primitive is drawn
void gs_flush();                      // hands the primitives queued so far to the threads

// Whether primitives are drawn into local memory (on by default). Off, they are
// decoded as always and then dropped, for runs that never look at a picture
// (the tests that check traces only). Transfers, local copies, registers and
// events are unaffected. Reading local memory after a primitive was dropped
// (gs_local, gs_read_pixel, a local-to-host transfer, the display read-out),
// before the next gs_core_reset, is a fatal error naming the reader. Turning
// drawing on again after a drop clears local memory.
void gs_set_drawing(bool on);
bool gs_drawing();
void gs_check_drawn(const char* reader);

// SIGLBLID as SIGNAL and LABEL leave it (SIGID bits 0-31, LBLID 32-63); the
// privileged register side reads and writes it through these.
u64 gs_core_siglblid();
void gs_core_set_siglblid(u64 value);
