// The background load queue and the function queue.
//
// Loaders push file, pack-file and packed-file loads and deferred calls on a
// ring of 256 entries; BgLoad, called once per frame by the game task, works
// one step of the current entry: a step starts a read and returns, later
// steps ask whether it has ended; unpacking and deferred calls run to their
// end inside one step. The function queue holds calls made all at once by
// FuncQueExec.
//
// Deferred and queued functions take up to 8 arguments, each a 32-bit word
// (s32, u32 or a console address). The queues hold one function type: the
// call of F, bg_call<F>, takes the words and gives each to F as the type of
// its parameter; a function is queued as BgFunc(bg_call<F>, argc, ...).
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/types.h"

// A queued call: its argument words, at least 8 of them readable.
using BgCallFn = void (*)(const u32* words);

namespace bg_detail {
template <class Fn>
struct Params;
template <class R, class... P>
struct Params<R (*)(P...)> {
    static_assert(sizeof...(P) <= 8, "a queued call takes at most 8 words");
    static_assert(((std::is_integral_v<P> && sizeof(P) <= 4) && ...), "a queued call's parameters are 32-bit words");
    template <auto F, std::size_t... I>
    static void call(const u32* w, std::index_sequence<I...>) {
        F(static_cast<P>(w[I])...);
    }
    static constexpr std::size_t count = sizeof...(P);
};
}  // namespace bg_detail

template <auto F>
void bg_call(const u32* words) {
    using T = bg_detail::Params<decltype(F)>;
    T::template call<F>(words, std::make_index_sequence<T::count>{});
}

struct BgLdWork {
    s8 busy;    // 1 while entries remain unfinished
    u8 index;   // the entry being worked on
    u8 count;   // the entry the next push fills
};

enum : s8 { BG_FILE = 0, BG_PACK = 1, BG_MELT = 2, BG_MELT_P = 3, BG_FUNC = 4 };

// One queue entry. The console keeps one 32-bit word for "destination" and one
// for "file number or function"; here pointers to host records (tables,
// variables, functions) have fields of their own.
struct BgLdQue {
    u8 state;           // 1 pushed and not finished
    s8 step;            // 0 not started, 1 reading
    s8 kind;            // BG_FILE ... BG_FUNC, the index into bgld_jmp_tbl
    s8 pack_index;      // next pack entry
    s32 count;          // argument count (deferred call) or the file's size
    u32 cur_size;       // size in memory of the pack entry being read
    u32 dst;            // destination (file, packed file)
    u32* table;         // destination table (pack file) ...
    s32 table_words;    // ... and its length
    s32 need;           // entries the pack must count at least
    u32* dst_var;       // variable holding the destination (packed file from a variable)
    s32 file_no;
    BgCallFn func;
    u32 running_dst;    // pack file
    u8 melt_bits;       // 0x40 Meltw, 0x80 Meltl, 0 not packed
    s8 group;           // current destination group, -1 before the first
};

constexpr int kBgQueEntries = 256;
constexpr int kBgRingWords = 128;
constexpr int kBgPackMaxEntries = 127;

extern BgLdWork BgLdWork_;
extern BgLdWork* Blw;
extern BgLdQue BgLdQueBuff[kBgQueEntries];
extern u32 BgFuncBuff[kBgRingWords];
extern u8 BgFuncEnq, BgFuncDeq;
// One host word per slot: a function occupies a slot like its arguments.
extern std::uintptr_t FuncQueBuff[kBgRingWords];
extern u8 FuncQueEnq, FuncQueDeq;
extern void (*const bgld_jmp_tbl[5])(BgLdQue*);

s32 BgFileLoad(s32 file_no, u32 dst);
s32 BgPackFileLoad(s32 file_no, u32* table, s32 table_words, s32 need = 1);
template <std::size_t N>
inline s32 BgPackFileLoad(s32 file_no, u32 (&table)[N]) {
    return BgPackFileLoad(file_no, table, s32(N));
}
s32 BgMeltFileLoad(s32 file_no, u32 dst);
s32 BgMeltFileLoadP(s32 file_no, u32* dst_var);
// argc words follow, each a u32.
void BgFunc(BgCallFn func, s32 argc, ...);
void FuncQuePush(BgCallFn func, s32 argc, ...);
// Other 32-bit arguments are passed on as u32 words.
template <class... A>
    requires(!(std::is_same_v<A, u32> && ...))
inline void BgFunc(BgCallFn func, s32 argc, A... args) {
    BgFunc(func, argc, u32(args)...);
}
template <class... A>
    requires(!(std::is_same_v<A, u32> && ...))
inline void FuncQuePush(BgCallFn func, s32 argc, A... args) {
    FuncQuePush(func, argc, u32(args)...);
}

s32 BgLoad();
s32 BgLoadStatus();
void BgLoadInit();
s32 BgLoadStop();
void FuncQueExec();
void bg_func_init();
void func_que_init();

void bg_load_file(BgLdQue* q);
void bg_load_pack_file(BgLdQue* q);
void bg_load_melt_file(BgLdQue* q);
void bg_load_melt_filep(BgLdQue* q);
void bg_call_func(BgLdQue* q);
