// The IPU stand-in (picture decoding) with DMA channels 3 (from the IPU) and
// 4 (to the IPU).
//
// Commands run to completion when IPU_CMD is written: channel 4 feeds the
// input FIFO from console memory as the command reads, and channel 3 takes
// each output qword to console memory as the command writes it, so BUSY is
// never seen set. A command that cannot finish - its input ends (channel 4 has
// stopped and the FIFO is empty), its output has nowhere to go (channel 3 has
// stopped and the 8-qword output FIFO is full), or the stream holds a code the
// decoder does not know - ends at once with IPU_CTRL.ECD set and a log line
// saying why; the hardware would wait forever or decode garbage instead.
//
// Commands: BCLR, IDEC (RGB32 output), FDEC. The others end with ECD set.
// Details and the choices made where the hardware is not documented: docs/ipu.md.
#pragma once
#include "platform/types.h"

// ---- the library calls ---------------------------------------------------------
// Reset: FIFOs emptied, IPU_CTRL and the bit position cleared, the default
// intra matrix loaded. The DMA channels are left alone.
void sceIpuInit();
// mode 0: wait until the IPU is idle, returns 0. mode 1: 1 while busy, else 0.
int sceIpuSync(int mode, u16 timeout);

// ---- registers -------------------------------------------------------------------
constexpr u32 IPU_CMD_BCLR = 0x0u << 28;
constexpr u32 IPU_CMD_IDEC = 0x1u << 28;
constexpr u32 IPU_CMD_BDEC = 0x2u << 28;
constexpr u32 IPU_CMD_VDEC = 0x3u << 28;
constexpr u32 IPU_CMD_FDEC = 0x4u << 28;
constexpr u32 IPU_CMD_SETIQ = 0x5u << 28;
constexpr u32 IPU_CMD_SETVQ = 0x6u << 28;
constexpr u32 IPU_CMD_CSC = 0x7u << 28;
constexpr u32 IPU_CMD_PACK = 0x8u << 28;
constexpr u32 IPU_CMD_SETTH = 0x9u << 28;
constexpr u32 IPU_IDEC_DTD = 1u << 24;   // decode dct_type
constexpr u32 IPU_IDEC_SGN = 1u << 25;
constexpr u32 IPU_IDEC_DTE = 1u << 26;
constexpr u32 IPU_IDEC_OFM = 1u << 27;   // RGB16 output (not supported)

constexpr u32 IPU_CTRL_ECD = 1u << 14;   // error
constexpr u32 IPU_CTRL_SCD = 1u << 15;   // start code found
constexpr u32 IPU_CTRL_RST = 1u << 30;   // write 1: reset
constexpr u32 IPU_CTRL_BUSY = 1u << 31;
constexpr u32 IPU_CTRL_WRITE_MASK = 0x47F30000u;  // IDP, AS, IVF, QST, MP1, PCT, RST

void DPUT_IPU_CMD(u32 command);   // starts a command
u64 DGET_IPU_CMD();               // DATA in bits 0-31, BUSY bit 63
void DPUT_IPU_CTRL(u32 value);
u32 DGET_IPU_CTRL();
u32 DGET_IPU_BP();                // BP 0-6, IFC 8-11, FP 16-17
u64 DGET_IPU_TOP();               // the next 32 stream bits, BUSY bit 63 while fewer are there

// DMA channels 3 and 4: the registers the program writes directly.
// CHCR: DIR bit 0, MOD bits 2-3 (0 normal, 1 chain), STR bit 8. Writing STR
// starts the channel; a started channel moves its data as the IPU needs it.
void DPUT_D3_CHCR(u32 value);
void DPUT_D3_MADR(u32 value);
void DPUT_D3_QWC(u32 value);
u32 DGET_D3_CHCR();
u32 DGET_D3_MADR();
u32 DGET_D3_QWC();
void DPUT_D4_CHCR(u32 value);
void DPUT_D4_MADR(u32 value);
void DPUT_D4_QWC(u32 value);
void DPUT_D4_TADR(u32 value);
u32 DGET_D4_CHCR();
u32 DGET_D4_MADR();
u32 DGET_D4_QWC();
u32 DGET_D4_TADR();

// ---- entry points for the generic DMA code ------------------------------------
// The DMA controller stand-in routes channels 3 and 4 here: a register access
// by channel (3 or 4) and register offset (CHCR 0x00, MADR 0x10, QWC 0x20,
// TADR 0x30), and the two starts. A channel that ends raises its DMA-end
// interrupt (kx_raise_dmac) once the IPU command that ended it has finished.
void ipu_dma_reg_write(int channel, u32 offset, u32 value);
u32 ipu_dma_reg_read(int channel, u32 offset);
// Start channel 4 (memory to IPU): normal mode sends qwc qwords at madr; chain
// mode (chcr MOD 1, qwc 0) walks the source chain at tadr.
void ipu_dma_to(u32 chcr, u32 madr, u32 qwc, u32 tadr);
// Start channel 3 (IPU to memory), normal mode: qwc qwords to madr.
void ipu_dma_from(u32 chcr, u32 madr, u32 qwc);

// ---- host side -----------------------------------------------------------------
// Power-on state: the IPU reset and both channels stopped and cleared.
void kx_ipu_reset();
// Text of the last error (empty when the last command ended well).
const char* kx_ipu_last_error();
// Commands issued since kx_ipu_reset (tests).
u32 kx_ipu_command_count();
