// Brontar damage reactions (a slide or a knock-back of kinds 0x21 and 0x29;
// the other kinds take hits without reacting) and the Brontar death.
#pragma once
#include "platform/types.h"

struct ObjWork;
struct PlWork;
struct AtckRow;

void MaDamageSet(PlWork* unit, ObjWork* attacker);
void MaDamageReset(PlWork* unit);
void MaDamageL(PlWork* unit);
void ma_zuri_set(PlWork* unit, const AtckRow* row);
void ma_butt_set(PlWork* unit, const AtckRow* row);
void ma_zuri_mov(PlWork* unit);
void ma_butt_mov(PlWork* unit);
void ma_butt_mov00(PlWork* unit);
void ma_butt_mov01(PlWork* unit);
void ma_butt_mov02(PlWork* unit);

namespace brontar {
using MaDamageSetFn = void (*)(PlWork*, const AtckRow*);
using MaDamageMovFn = void (*)(PlWork*);
extern const MaDamageSetFn damageL_set_tbl[2];
extern const MaDamageMovFn damageL_mov_tbl[2];
extern const MaDamageMovFn ma_butt_mov_jmp[3];
}  // namespace brontar

// ---- death ----
void MaDieSet(PlWork* unit);
void MaDieMov(PlWork* unit);
#define KX_MA_DIE_KINDS(X) X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(2a)
#define KX_MA_DIE_DECLARE(k) void ma##k##_die_set(PlWork* unit); void ma##k##_die_mov(PlWork* unit);
KX_MA_DIE_KINDS(KX_MA_DIE_DECLARE)
#undef KX_MA_DIE_DECLARE

extern const s8 die_ma20_mark[32], die_ma22_mark[32], die_ma23_mark[32], die_ma25_mark[32], die_ma26_mark[32],
    die_ma27_mark[32];
extern const u8 ma_die_mark_size[11];
// Break lists by kind, ended by -1 (0xff): n throws part n off, 0x80 | n hides it.
extern const u8* const ma_break_list[11];

// The mech code has routines of the same names; the Brontar ones live here.
namespace brontar {
void die_over_set(PlWork* unit);
void die_over_mov(PlWork* unit);
void die_mov_typeXX(PlWork* unit);
void ma_break_set(PlWork* unit, const u8* list, s32 break_type);
void ma_die_bomb(PlWork* unit, s32 node);
}  // namespace brontar
