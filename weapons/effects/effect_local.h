// What the effect families share among themselves: their move routines (the
// trace tells a family by its routine) and the alpha descriptions of the trace.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "world/obj_work.h"

// The family's alpha bytes for the trace line ("-" when it has none).
void efct_trace_alpha(const ObjWork* w, char* out, std::size_t n);

void efct06_move(ObjWork* w);
void efct07_move(ObjWork* w);
void efct08_move(ObjWork* w);
void efct09_move(ObjWork* w);
void efct0a_move(ObjWork* w);
void efct0b_move(ObjWork* w);
void efct13_move(ObjWork* w);
void efct27_move(ObjWork* w);
void efct2a_move(ObjWork* w);
void efct05_move(ObjWork* w);
void pefct00_move(ObjWork* w);
void pefct01_move(ObjWork* w);
void pefct02_move(ObjWork* w);
void efct18_move(ObjWork* w);
void efct19_move(ObjWork* w);
void efct1e_move(ObjWork* w);
void efct15_move(ObjWork* w);
void efct04_move(ObjWork* w);
void efct0e_move(ObjWork* w);
void pefct08_move(ObjWork* w);
void pefct0d_move(ObjWork* w);
void Pefct09Move(ObjWork* w);
void pefct0a_move(ObjWork* w);
void efct17_move(ObjWork* w);
void efct1c_move(ObjWork* w);
void efct38_move(ObjWork* w);
void efct39_move(ObjWork* w);
void efct0c_move(ObjWork* w);
void efct0d_move(ObjWork* w);
void efct10_move(ObjWork* w);
void efct1f_move(ObjWork* w);
void efct20_move(ObjWork* w);
void efct22_move(ObjWork* w);
void efct23_move(ObjWork* w);
void efct29_move(ObjWork* w);
void efct11_move(ObjWork* w);
void efct25_move(ObjWork* w);
void efct26_move(ObjWork* w);

// The phase and draw routines of the families.
void efct06_init(ObjWork* w);
void efct06_main(ObjWork* w);
void efct06_trans(ObjWork* w);
void efct0a_init(ObjWork* w);
void efct0a_main(ObjWork* w);
void efct0a_trans(ObjWork* w);
void efct0b_init(ObjWork* w);
void efct0b_main(ObjWork* w);
void efct0b_trans(ObjWork* w);
void efct07_init(ObjWork* w);
void efct07_main(ObjWork* w);
void efct07_trans(ObjWork* w);
void efct08_init(ObjWork* w);
void efct08_main(ObjWork* w);
void efct08_trans(ObjWork* w);
void efct13_init(ObjWork* w);
void efct13_main(ObjWork* w);
void efct13_trans(ObjWork* w);
void efct27_init(ObjWork* w);
void efct27_main(ObjWork* w);
void efct27_trans(ObjWork* w);
void efct2a_init(ObjWork* w);
void efct2a_main(ObjWork* w);
void efct2a_trans(ObjWork* w);

void efct06_trace(const ObjWork* w, char* out, std::size_t n);
void efct07_trace(const ObjWork* w, char* out, std::size_t n);
void efct08_trace(const ObjWork* w, char* out, std::size_t n);
void efct09_trace(const ObjWork* w, char* out, std::size_t n);
void efct13_trace(const ObjWork* w, char* out, std::size_t n);
void efct27_trace(const ObjWork* w, char* out, std::size_t n);
void efct2a_trace(const ObjWork* w, char* out, std::size_t n);
void efct05_trace(const ObjWork* w, char* out, std::size_t n);
void pefct00_trace(const ObjWork* w, char* out, std::size_t n);
void pefct01_trace(const ObjWork* w, char* out, std::size_t n);
void pefct02_trace(const ObjWork* w, char* out, std::size_t n);
void efct19_trace(const ObjWork* w, char* out, std::size_t n);
void efct1e_trace(const ObjWork* w, char* out, std::size_t n);
void efct15_trace(const ObjWork* w, char* out, std::size_t n);
void efct04_trace(const ObjWork* w, char* out, std::size_t n);
void efct0e_trace(const ObjWork* w, char* out, std::size_t n);
void efct_bs_boost_trace(const ObjWork* w, char* out, std::size_t n);
void efct_smoke_trace(const ObjWork* w, char* out, std::size_t n);
// The climb of a battleship smoke puff of an age from its hull point.
void pefct09_climb(const ObjWork* w, s32 age, f32* out);
void efct_electric_trace(const ObjWork* w, char* out, std::size_t n);
void efct0c_trace(const ObjWork* w, char* out, std::size_t n);
// The hammer landing 0x35.
void efct35_move(ObjWork* w);
void efct35_trace(const ObjWork* w, char* out, std::size_t n);
void efct0d_trace(const ObjWork* w, char* out, std::size_t n);
void efct10_trace(const ObjWork* w, char* out, std::size_t n);
// 1 while a thruster flame's burn condition holds.
s32 efct0c_burns(const ObjWork* w);
void efct_water_trace(const ObjWork* w, char* out, std::size_t n);
void efct11_trace(const ObjWork* w, char* out, std::size_t n);
void efct_timed_trace(const ObjWork* w, char* out, std::size_t n);

// Appends the alpha bytes of the active entries of a particle set.
void efct_trace_particles(char* out, std::size_t n, const f32* alpha, const s8* active, s32 count);
