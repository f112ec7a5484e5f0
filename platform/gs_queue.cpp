// The drawing threads. The GIF side (the caller of gs_write) decodes each
// primitive and appends it to a ring, with a copy of the drawing state
// whenever that changed; every worker reads the whole ring and draws the
// lines of each primitive that fall in its own bands of scanlines. A pixel
// belongs to one worker, which draws the primitives in the order they came,
// so the pixels are those of drawing in order whatever the number of workers.
//
// That holds while no worker reads what another one writes, and while every
// pixel address has one owner. The ring keeps track, page by page of local
// memory, of what the queued work writes (and through which buffer: base,
// width and format) and what it reads (textures). A state whose buffers or
// texture meet the queued work in another way (a frame drawn and then
// sampled, a buffer seen in another format or width) is preceded by a
// barrier: every worker finishes what came before it. Local copies join the
// ring behind a barrier too, applied by the last worker to arrive while the
// others wait; so are the primitives of a state whose own texture lies in
// its frame or Z buffer (or whose frame and Z buffer overlap), drawn whole
// in order by worker 0.
// Host-to-local transfers are written by the caller itself, as they come,
// when the workers have passed the last queued record touching their pages;
// else they go through the ring (and so does the rest of one whose pages a
// primitive queued while it goes on touches), except to a base where a CLUT
// load has had to wait for such a transfer, where the caller waits for the
// workers and writes it. In the ring they wait behind a barrier only when a
// record since the last barrier touches their pages; else worker 0 writes
// them as it comes to them, the others drawing on. The caller never waits for a
// barrier; it waits only when it reads local memory itself (CLUT loads: only
// until the workers have passed the last record writing those pages;
// read-back, the display, the events: every record; see gs_core.h) and for
// room in the ring.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>
#include <thread>
#include <vector>

#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>

#include <emmintrin.h>

#include "platform/gs_raster.h"
#include "platform/gs_threads.h"
#include "platform/log.h"

namespace gsi {

namespace {

}  // namespace

u32 g_page_ver[PAGES];

void pages_written(const PageSet& s) {
    for (u32 i = 0; i < PAGES / 64; ++i)
        for (u64 m = s.w[i]; m; m &= m - 1) page_written(i * 64 + (u32)__builtin_ctzll(m));
}
void pages_written_all() {
    for (u32 p = 0; p < PAGES; ++p) page_written(p);
}

void rect_pages(PageSet& s, const Layout& l, u32 base, u32 ppr, u32 x0, u32 x1, u32 y0, u32 y1) {
    const u32 unit_shift = l.bits == 4 ? 14 : 13;
    const u32 first = base >> unit_shift;
    const bool straddles = (base & ((1u << unit_shift) - 1)) != 0;  // a base inside a page
    const u32 r0 = y0 >> l.ph_shift, r1 = y1 >> l.ph_shift, c0 = x0 >> l.pw_shift, c1 = x1 >> l.pw_shift;
    if ((u64)(r1 - r0 + 1) * (c1 - c0 + 1) >= PAGES) {
        for (u32 p = 0; p < PAGES; ++p) s.add(p);
        return;
    }
    for (u32 r = r0; r <= r1; ++r)
        for (u32 c = c0; c <= c1; ++c) {
            const u32 p = first + r * ppr + c;
            s.add(p);
            if (straddles) s.add(p + 1);
        }
}

void wrap_range(s32 a, s32 o, s32 lo, s32 hi, u32& min, u32& max) {
    if (a == -1) {  // CLAMP, REGION_CLAMP
        min = (u32)std::min(lo, hi);
        max = (u32)std::max(lo, hi);
    } else {  // REPEAT, REGION_REPEAT
        min = 0;
        max = (u32)((a | o) & 0x7fffffff);
    }
    max = std::min(max, 2047u);
    min = std::min(min, max);
}

namespace {

// What a drawing state touches.
struct Footprint {
    PageSet frame, z, tex;
    u64 fsurf = 0, zsurf = 0;  // buffer identities: base page, width, layout
};

u64 surface(const u16* tab, u32 base, u32 ppr) { return (u64)(base >> 13) << 40 | (u64)ppr << 32 | (u32)(uintptr_t)tab; }

void footprint(const Draw& d, Footprint& f) {
    const u32 sx0 = (u32)d.sx0, sx1 = (u32)d.sx1, sy0 = (u32)d.sy0, sy1 = (u32)d.sy1;
    const Layout& fl = layout_of(d.fpsm);
    rect_pages(f.frame, fl, d.fbp * 256u, d.fppr, sx0, sx1, sy0, sy1);
    f.fsurf = surface(d.ftab, d.fbp * 256u, d.fppr);
    if (d.zb) {
        const Layout& zl = layout_of(d.zpsm);
        rect_pages(f.z, zl, d.zbp * 256u, d.zppr, sx0, sx1, sy0, sy1);
        f.zsurf = surface(d.ztab, d.zbp * 256u, d.zppr);
    }
    if (d.tme) {
        const Tex& t = d.tex;
        const Layout& tl = layout_of(t.psm);
        const int lo = t.lod_const ? t.level : 0, hi = t.lod_const ? t.level : t.mxl;
        for (int n = lo; n <= hi; ++n) {
            const TexLevel& L = t.lvl[n];
            u32 u0, u1, v0, v1;
            wrap_range(L.uand, L.uor, L.ulo, L.uhi, u0, u1);
            wrap_range(L.vand, L.vor, L.vlo, L.vhi, v0, v1);
            rect_pages(f.tex, tl, L.base, L.ppr, u0, u1, v0, v1);
        }
    }
}


// ---- the ring -----------------------------------------------------------------

enum : u32 {
    REC_STATE = 1,   // fills a state slot and makes it current
    REC_USE,         // makes a slot current
    REC_PRIM,        // a primitive, drawn band by band
    REC_XFER,        // a host-to-local transfer starts (worker 0 keeps it)
    REC_BARRIER,     // every worker has drawn what came before; then one of them acts:
    REC_DATA,        // transfer data worker 0 writes as it comes, the others going on
    REC_WRAP,
};
enum : u32 { ACT_NONE, ACT_DATA, ACT_COPY, ACT_PRIM };  // barrier actions
struct RecHead {
    u32 kind, size, slot, act;
};
constexpr u32 RING = 4u << 20;
constexpr u32 ALIGN = 16;
constexpr int SLOTS = 8;          // states the workers keep, so that alternating states cost little
constexpr u32 STAGE_WORDS = 16384;  // transfer data handed over in pieces of at most this many words

struct StateRec {
    Draw d;
    PageSet out;  // the frame and Z pages it may write
    bool has_pal;
    u32 pal[256];
};

// The caller's side of a slot.
struct Slot {
    Draw d;
    Footprint f;
    u64 epoch = 0;      // the tracking epoch its pages were checked and marked in (0: never)
    u64 used = 0;
    bool serial = false;
    bool sent = false;  // the workers hold this content
    u32 era = 0;        // the era its pages were last marked in (0: none)
};

// Which queued records touch (read or write) which pages, coarsely: the
// pages touched by the records of each stretch of ERA_BYTES, the last ERAS
// of them, and all before those together. The caller reading local memory
// (a CLUT load) waits only for the workers to pass the last record that
// touches those pages, and an upload into pages no record the workers still
// have to draw touches is written by the caller at once, without a barrier.
constexpr int ERAS = 16;
constexpr u64 ERA_BYTES = 16384;
struct Era {
    PageSet pages, writes;  // touched; written
    u64 end = 0;
};

// A counter threads wait on: spin briefly, then sleep on a futex. The one who
// moves it wakes sleepers only when there are any (no system call otherwise),
// and waiting never yields the processor in a loop (std::atomic::wait calls
// sched_yield a dozen times before it sleeps, which on a virtual machine cost
// more than the drawing of a small batch).
struct alignas(64) Gate {
    std::atomic<u32> v{0};
    std::atomic<u32> sleepers{0};
};

void futex_wait(std::atomic<u32>& a, u32 v) {
    syscall(SYS_futex, reinterpret_cast<u32*>(&a), FUTEX_WAIT_PRIVATE, v, nullptr, nullptr, 0);
}

// Wakes up to n sleepers of g, if it has any.
void gate_wake(Gate& g, int n) {
    if (g.sleepers.load(std::memory_order_seq_cst) != 0)
        syscall(SYS_futex, reinterpret_cast<u32*>(&g.v), FUTEX_WAKE_PRIVATE, n, nullptr, nullptr, 0);
}
// Wakes the sleepers of g after a change its waiters look at (made before,
// sequentially consistent). The bell's hand-overs wake one: each worker
// woken wakes the next (gate_pass), so the ringer pays for one wake-up (on
// this virtual machine each costs the waker microseconds of the kernel's
// time) and the idle workers for the rest.
void gate_ring(Gate& g, int n = INT_MAX) {
    g.v.fetch_add(1, std::memory_order_seq_cst);
    gate_wake(g, n);
}
void gate_pass(Gate& g) { gate_wake(g, 1); }

struct alignas(64) WorkerPos {
    std::atomic<u64> done{0};  // ring position up to which this worker has drawn
};

// A page of a small 32- or 16-bit upload that went through the queue: the
// bytes it will hold once the workers have written the upload, for as long as
// nothing queued after it writes the page.
constexpr u32 PAGE_BYTES = GS_LOCAL_SIZE / PAGES;
struct KeptPage {
    u32 page = 0;
    u64 have[PAGE_BYTES / 2 / 64];  // the 16-bit units the upload wrote
    alignas(64) u8 img[PAGE_BYTES];
};
constexpr int KEPT_PAGES = 8;      // the newest kept (two uploads of four pages at least)
static_assert(KEPT_PAGES == 8, "Pool::kept_at starts in order for eight");
constexpr u64 KEPT_UNITS = 1024;   // the largest upload kept (a 32 x 32 palette)

struct Pool {
    int count = 1;  // 1: no workers, drawing on the caller's thread
    std::vector<std::thread> threads;
    std::unique_ptr<WorkerPos[]> pos;
    u8* ring = nullptr;
    alignas(64) std::atomic<u64> head{0};  // bytes handed to the workers (monotonic)
    Gate bell;                             // rung at the hand-overs that wake sleepers, and at the stop
    alignas(64) std::atomic<u64> arrived{0};   // barrier arrivals, all barriers together
    alignas(64) std::atomic<u64> released{0};  // the last barrier let through
    Gate arrive_gate, release_gate;        // ... rung as they move
    Gate caller_gate;                      // rung when a worker passes wait_target
    alignas(64) std::atomic<bool> stop{false};
    alignas(64) std::atomic<u64> settled{0};  // worker 0 has moved the versions of what was drawn up to here
    std::atomic<u64> wait_target{~0ull};   // the position the caller waits for
    Xfer wxfer{};                          // the workers' transfer in progress
    // The caller's side.
    alignas(64) u64 written = 0;           // bytes written, handed over in batches
    u64 tail_known = 0;                    // the slowest worker's position, last seen
    u64 woken_at = 0;                      // the position handed over when the sleepers were last woken
    u64 unwoken = 0;                       // pixels (bounding boxes) queued since
    u8* prim_rec = nullptr;                // the primitive being built in the ring, or null
    QPrim own_prim{};                      // ... or here, when the caller draws it
    u64 barriers = 0;                      // barriers queued
    u64 writer[PAGES] = {};                // what the queued drawing writes, page by page
    PageSet writes, reads;                 // ... and reads, since the last barrier
    PageSet dirty;                         // pages queued work writes, since the last sync
    PageSet xfer_pages;                    // the pages of the transfer being staged
    std::vector<u64> stage;                // transfer data not yet queued
    bool staging = false;
    bool caller_xfer = false;              // a transfer the caller writes itself (its pages were free)
    // Uploads into pages queued work still touches go through the queue (the
    // caller goes on), except to the bases a CLUT load has had to wait for
    // after such an upload (a palette uploaded with its texture, read back at
    // once): those the caller writes itself once the workers are past.
    u64 clut_bases[(1u << 14) / 64] = {};
    PageSet queued_xfer;                   // the pages of the last upload through the queue ...
    u32 queued_bp = 0;                     // ... its base ...
    u64 queued_end = 0;                    // ... and the position after its last words
    // A CLUT load reads its palette from the uploads kept here instead of
    // waiting for the workers to write them (a palette uploaded just before
    // the TEX0 that loads it, while the workers still draw with the one
    // before). Their pages never meet.
    // Reordered through kept_at (a page is 8 KB: moving them as the uploads
    // come copied more than the uploads themselves).
    KeptPage kept_store[KEPT_PAGES];
    u8 kept_at[KEPT_PAGES] = {0, 1, 2, 3, 4, 5, 6, 7};
    int kept_n = 0;                        // kept(kept_n - 1) the newest
    PageSet kept_pages;                    // theirs, and the taken transfer's
    int kept_slot = -1;                    // the slot whose buffers have been checked against them
    u64 kept_epoch = 1;                    // moved on whenever the kept pages change
    std::vector<std::pair<u32, u32>> units;  // scratch: the taken transfer's units
    bool taking = false;                   // the transfer going on through the queue is being kept ...
    Xfer take_x{};                         // ... from this start ...
    std::vector<u64> take_words;           // ... with these words so far
    Era eras[ERAS];                        // closed eras, eras[era_n - 1] the newest
    int era_n = 0;
    Era era_old;                           // the eras before those
    PageSet era_pages, era_writes;         // the current era's pages, those written ...
    u64 era_start = 0;                     // ... from this position
    u32 era_id = 1;
    u64 epoch = 1;                         // bumped at every barrier and sync
    u32 cur_gen = 0;                       // the current state's generation ...
    u64 cur_epoch = 0;                     // ... and the epoch it was checked in
    int cur_slot = -1;                     // the slot the caller draws with
    int worker_slot = -1;                  // the slot the workers hold as current
    bool serial = false;
    u64 clock = 0;
    Slot slots[SLOTS];
    bool pending = false;                  // something queued since the last sync
    // Small work between syncs (a frame read out after a few small draws)
    // costs the workers more in waking and waiting than it gives: then the
    // caller draws the next stretch itself, the workers idle. Decided at each
    // full sync that follows drawing, from the pixels drawn since the last.
    // Only with the default count (the cores): a count asked for (KX_GS_THREADS,
    // gs_set_threads) always draws with its workers.
    bool adapt = false;
    bool here = false;                     // the caller draws, until the next decision
    u32 flushes = 0;                       // hand-overs in the current window
    u64 work = 0;                          // pixels (bounding boxes) since the last decision
    // Where drawing is measured to go faster (see consider()): the caller's
    // wall time per hand-over drawing on the workers and drawing itself,
    // sampled in turn.
    bool pick_here = false;                // the caller draws, unless a small stretch says so anyway
    bool here_small = false;               // the last sync found a small stretch: the caller draws to the next
    bool win_here = false;                 // where the current window was drawn ...
    bool win_mixed = true;                 // ... or it was not drawn in one place (not counted)
    u64 win_start = 0;                     // its start (ns)
    int probe = 0;                         // steps left to sample (0: holding the choice)
    bool probe_here = false;               // the step being sampled draws on the caller
    u64 step_ns = 0, step_flushes = 0;     // what the step (or the hold's current chunk) has so far
    u32 step_windows = 0;                  // ... in windows, counted or not
    u64 cost_ns[2] = {}, cost_flushes[2] = {};  // the probe's totals: [0] workers, [1] caller
    double ref = 0;                        // the choice's cost (ns a hand-over) when it was made
    double last = 0;                       // ... and in the hold's last chunk
    u64 hold_start = 0;                    // when it was made (ns)
    int off_chunks = 0;                    // hold chunks in a row whose cost strayed from ref
    // Drawing on the caller: the frame and Z pages of the states taken up,
    // moved on when a texel cache looks at versions (raster_settle_pages).
    PageSet drawn;
    u32 drawn_gen = 0;
    Footprint drawn_fp;                    // the last state's, kept while its buffers stay
    u64 drawn_key[4] = {~0ull, 0, 0, 0};
} P;

// Below this many pixels between two syncs (about seven 640 x 224 screens)
// the next stretch is drawn on the caller's thread.
constexpr u64 SMALL_WORK = 1000000;

bool g_started = false;
// Pauses a thread spins waiting before it sleeps (a few microseconds): idle
// workers sleep instead of burning a core, and a wait that ends at once is
// not a system call.
constexpr int SPIN = 200;

u64 slowest() {
    u64 m = ~0ull;
    for (int i = 0; i < P.count; ++i) m = std::min(m, P.pos[i].done.load(std::memory_order_acquire));
    return m;
}

// Hands the records up to h over. Workers awake (spinning) take them up at
// once; sleeping ones are woken only when wake is true or enough has been
// queued since they were last woken (WAKE_PIXELS of drawing, or WAKE_BYTES
// of records: uploads, many states): waking the workers costs system calls
// and a few microseconds each, more than a batch of a few small primitives
// gives. A wait (a sync, room in the ring) always wakes them.
constexpr u64 WAKE_PIXELS = 32768;
constexpr u64 WAKE_BYTES = 65536;
void publish(u64 h, bool wake = false) {
    P.head.store(h, std::memory_order_seq_cst);
    if (wake || P.unwoken >= WAKE_PIXELS || h - P.woken_at >= WAKE_BYTES) {
        P.woken_at = h;
        P.unwoken = 0;
        gate_ring(P.bell, 1);
    }
}

// Waits until every worker has passed position target.
void wait_for(u64 target) {
    if (P.head.load(std::memory_order_relaxed) != P.written || P.woken_at != P.written) publish(P.written, true);
    P.wait_target.store(target, std::memory_order_seq_cst);
    Gate& g = P.caller_gate;
    for (int i = 0; i < P.count; ++i) {
        for (int spin = 0;; ++spin) {
            if (P.pos[i].done.load(std::memory_order_seq_cst) >= target) break;
            if (spin < SPIN) {
                _mm_pause();
                continue;
            }
            // Woken when a worker passes the target.
            g.sleepers.fetch_add(1, std::memory_order_seq_cst);
            const u32 b = g.v.load(std::memory_order_seq_cst);
            if (P.pos[i].done.load(std::memory_order_seq_cst) < target) futex_wait(g.v, b);
            g.sleepers.fetch_sub(1, std::memory_order_seq_cst);
        }
    }
    P.tail_known = slowest();
}

// Room for a record of n bytes at the head; returns where it goes. Waiting
// for room, the caller waits for a quarter of the ring more, so that it and
// the workers do not meet at every record.
u8* reserve(u32 n) {
    n = (n + ALIGN - 1) & ~(ALIGN - 1);
    auto room = [](u64 need) {
        if (need - P.tail_known <= RING) return;
        P.tail_known = slowest();
        if (need - P.tail_known > RING) {
            wait_for(std::min(P.written, need - RING + RING / 4));
        }
    };
    u64 h = P.written;
    const u32 at = (u32)(h % RING);
    if (at + n > RING) {  // no room before the end: wrap
        const u32 skip = RING - at;
        room(h + skip);
        RecHead w{REC_WRAP, skip, 0, 0};
        std::memcpy(P.ring + at, &w, sizeof w);
        h += skip;
        P.written = h;
    }
    room(h + n);
    return P.ring + h % RING;
}

// Pages the records queued from here write (and so touch) ...
void touch(const PageSet& s) {
    P.era_pages.unite(s);
    P.era_writes.unite(s);
}
// ... and read only.
void touch_read(const PageSet& s) { P.era_pages.unite(s); }

void touch_all() {
    for (u32 p = 0; p < PAGES; ++p) P.era_pages.add(p), P.era_writes.add(p);
}

void era_roll() {
    // The eras every worker has passed (and worker 0 has moved the versions
    // of what was drawn in) touch nothing still to be drawn: without a sync
    // (a headless run reads no picture out) the old ones would otherwise
    // keep every page ever drawn or read, and make every upload and CLUT
    // load wait for the workers.
    P.tail_known = std::max(P.tail_known, slowest());
    if (P.era_old.end <= std::min(P.tail_known, P.settled.load(std::memory_order_acquire))) P.era_old = Era{};
    if (P.era_n == ERAS) {
        P.era_old.pages.unite(P.eras[0].pages);
        P.era_old.writes.unite(P.eras[0].writes);
        P.era_old.end = P.eras[0].end;
        std::memmove(&P.eras[0], &P.eras[1], sizeof(Era) * (ERAS - 1));
        --P.era_n;
    }
    P.eras[P.era_n].pages = P.era_pages;
    P.eras[P.era_n].writes = P.era_writes;
    P.eras[P.era_n].end = P.written;
    ++P.era_n;
    P.era_pages.clear();
    P.era_writes.clear();
    P.era_start = P.written;
    ++P.era_id;
}

void eras_clear() {
    P.era_n = 0;
    P.era_old = Era{};
    P.era_pages.clear();
    P.era_writes.clear();
    P.era_start = P.written;
    ++P.era_id;
}

// The end of the last queued record that touches a page of s (0: none).
u64 last_touch(const PageSet& s) {
    if (s.meets(P.era_pages)) return P.written;
    for (int i = P.era_n - 1; i >= 0; --i)
        if (s.meets(P.eras[i].pages)) return P.eras[i].end;
    return s.meets(P.era_old.pages) ? P.era_old.end : 0;
}
// ... that writes one (reading them needs no more).
u64 last_write(const PageSet& s) {
    if (s.meets(P.era_writes)) return P.written;
    for (int i = P.era_n - 1; i >= 0; --i)
        if (s.meets(P.eras[i].writes)) return P.eras[i].end;
    return s.meets(P.era_old.writes) ? P.era_old.end : 0;
}

KeptPage& kept(int i) { return P.kept_store[P.kept_at[i]]; }

void kept_union() {
    P.kept_pages = P.taking ? P.xfer_pages : PageSet{};
    for (int i = 0; i < P.kept_n; ++i) P.kept_pages.add(kept(i).page);
    P.kept_slot = -1;
    ++P.kept_epoch;
}

// The kept pages s meets are no longer what local memory will hold (and a
// transfer being taken stops being taken).
void forget_kept(const PageSet& s) {
    if (!s.meets(P.kept_pages)) return;
    if (P.taking && s.meets(P.xfer_pages)) P.taking = false;
    int n = 0;
    for (int i = 0; i < P.kept_n; ++i)
        if (!s.has(kept(i).page)) {
            if (n != i) std::swap(P.kept_at[n], P.kept_at[i]);
            ++n;
        }
    P.kept_n = n;
    kept_union();
}
void forget_all_kept() {
    P.kept_n = 0;
    P.taking = false;
    P.kept_pages.clear();
    P.kept_slot = -1;
    ++P.kept_epoch;
}

// The transfer taken has ended: its pages are kept when all its words came.
void keep_taken() {
    P.taking = false;
    const Xfer& x = P.take_x;
    if (P.take_words.size() == x.words_left) {
        xfer_units(x, P.take_words.data(), P.take_words.size(), P.units);
        int first = P.kept_n;
        for (u32 w = 0; w < PAGES / 64; ++w)
            for (u64 m = P.xfer_pages.w[w]; m; m &= m - 1) {
                if (P.kept_n == KEPT_PAGES) {  // the oldest goes
                    std::rotate(P.kept_at, P.kept_at + 1, P.kept_at + KEPT_PAGES);
                    --P.kept_n;
                    --first;
                }
                KeptPage& k = kept(P.kept_n++);
                k.page = w * 64 + (u32)__builtin_ctzll(m);
                std::memset(k.have, 0, sizeof k.have);
            }
        const u32 ub = x.bits / 8;
        int last = first;
        for (const auto& [a, v] : P.units) {
            const u32 page = a / PAGE_BYTES, o = a % PAGE_BYTES;
            if (last >= P.kept_n || kept(last).page != page)
                for (last = first; last < P.kept_n && kept(last).page != page; ++last) {}
            if (last == P.kept_n) {  // a unit outside the transfer's pages: keep none of them
                P.kept_n = first;
                break;
            }
            KeptPage& k = kept(last);
            std::memcpy(k.img + o, &v, ub);
            const u32 gi = o / 2;
            k.have[gi / 64] |= (ub == 4 ? 3ull : 1ull) << (gi % 64);
        }
    }
    kept_union();
}

// Records are handed over in batches (and at every flush and wait).
constexpr u64 BATCH = 16384;
u8* record(u32 kind, u32 payload, u32 slot = 0, u32 act = 0) {
    const u32 n = (ALIGN + payload + ALIGN - 1) & ~(ALIGN - 1);
    u8* r = reserve(n);
    const RecHead hd{kind, n, slot, act};
    std::memcpy(r, &hd, sizeof hd);
    return r + ALIGN;
}
void commit(const u8* payload) {
    RecHead hd;
    std::memcpy(&hd, payload - ALIGN, sizeof hd);
    P.written += hd.size;
    P.pending = true;
    if (P.written - P.era_start >= ERA_BYTES) era_roll();
    if (P.written - P.head.load(std::memory_order_relaxed) >= BATCH) publish(P.written);
}

void clear_tracking() {
    P.writes.clear();
    P.reads.clear();
    std::memset(P.writer, 0, sizeof P.writer);
    ++P.epoch;  // every state is checked and marked again at its next use
}

// A barrier, with its action as payload.
u8* barrier(u32 act, u32 payload) {
    ++P.barriers;
    clear_tracking();
    return record(REC_BARRIER, payload, 0, act);
}

// The writer of pages only uploads through the queue have written since the
// last barrier (no buffer has this identity).
constexpr u64 UPLOADED = ~0ull;

// Transfer data into pages no record since the last barrier reads or draws
// into needs no barrier: the records before that barrier are drawn by every
// worker before worker 0 gets to the data, and those after it do not meet
// its pages. The pages count as written from here on, so that what reads
// them or draws into them next waits at a barrier; a later upload into them
// is written by worker 0 in order, needing none.
bool data_without_barrier(const PageSet& s) {
    if (s.meets(P.reads)) return false;
    for (u32 i = 0; i < PAGES / 64; ++i)
        for (u64 m = s.w[i] & P.writes.w[i]; m; m &= m - 1)
            if (P.writer[i * 64 + __builtin_ctzll(m)] != UPLOADED) return false;
    for (u32 i = 0; i < PAGES / 64; ++i)
        for (u64 m = s.w[i]; m; m &= m - 1) P.writer[i * 64 + __builtin_ctzll(m)] = UPLOADED;
    P.writes.unite(s);
    ++P.epoch;  // the states checked since the last barrier are checked again against them
    return true;
}

void flush_stage() {
    if (P.stage.empty()) return;
    const u32 n = (u32)(P.stage.size() * 8);
    touch(P.xfer_pages);
    u8* r = data_without_barrier(P.xfer_pages) ? record(REC_DATA, 8 + n) : barrier(ACT_DATA, 8 + n);
    const u32 words = (u32)P.stage.size();
    std::memcpy(r, &words, 4);
    std::memcpy(r + 8, P.stage.data(), n);  // payload: count, pad, words
    commit(r);
    P.stage.clear();
}

template <typename Pred>
void spin_until(Pred done, const std::atomic<u64>& a, Gate& g) {
    for (int spin = 0;; ++spin) {
        if (done(a.load(std::memory_order_acquire))) return;
        if (spin < SPIN) {
            _mm_pause();
            continue;
        }
        g.sleepers.fetch_add(1, std::memory_order_seq_cst);
        const u32 b = g.v.load(std::memory_order_seq_cst);
        if (!done(a.load(std::memory_order_seq_cst))) futex_wait(g.v, b);
        g.sleepers.fetch_sub(1, std::memory_order_seq_cst);
    }
}

void worker(int id) {
    Band band;
    band.count = P.count;
    band.id = id;
    auto st = std::make_unique<StateRec[]>(SLOTS);
    const Draw* cur = nullptr;
    // Worker 0 moves the versions of the pages the states it takes up draw
    // into, at each barrier and whenever it has caught up with the head:
    // within a stretch between barriers no texture read meets a page written
    // (the queue puts a barrier between them), so no thread looks at them
    // before.
    PageSet drawn;
    bool drawn_any = false;
    auto settle = [&](u64 pos) {
        if (drawn_any) {
            pages_written(drawn);
            drawn.clear();
            drawn_any = false;
        }
        if (id == 0) P.settled.store(pos, std::memory_order_release);
    };
    u64 at = P.pos[id].done.load();
    u64 barriers = P.released.load();
    for (;;) {
        u64 h = P.head.load(std::memory_order_acquire);
        for (int spin = 0; h == at; ++spin) {
            if (P.stop.load()) return;
            if (spin < SPIN) {
                _mm_pause();
            } else {
                Gate& g = P.bell;
                g.sleepers.fetch_add(1, std::memory_order_seq_cst);
                const u32 b = g.v.load(std::memory_order_seq_cst);
                if (P.head.load(std::memory_order_seq_cst) == at && !P.stop.load()) futex_wait(g.v, b);
                g.sleepers.fetch_sub(1, std::memory_order_seq_cst);
                gate_pass(g);
            }
            h = P.head.load(std::memory_order_acquire);
        }
        while (at < h) {
            const u8* r = P.ring + at % RING;
            RecHead hd;
            std::memcpy(&hd, r, sizeof hd);
            const u8* body = r + ALIGN;
            switch (hd.kind) {
            case REC_STATE: {
                const StateRec* s = reinterpret_cast<const StateRec*>(body);
                StateRec& mine = st[hd.slot];
                std::memcpy(&mine.d, &s->d, sizeof mine.d);
                if (s->has_pal) std::memcpy(mine.pal, s->pal, sizeof mine.pal);
                mine.d.tex.pal = mine.pal;
                mine.out = s->out;
                cur = &mine.d;
                if (id == 0) drawn.unite(mine.out), drawn_any = true;
                break;
            }
            case REC_USE:
                cur = &st[hd.slot].d;
                if (id == 0) drawn.unite(st[hd.slot].out), drawn_any = true;
                break;
            case REC_PRIM: raster_draw_queued(*cur, *reinterpret_cast<const QPrim*>(body), band); break;
            case REC_XFER:
                if (id == 0) std::memcpy(&P.wxfer, body, sizeof P.wxfer);
                break;
            case REC_DATA:
                if (id == 0) {
                    u32 words;
                    std::memcpy(&words, body, 4);
                    xfer_feed_words(P.wxfer, body + 8, words);
                }
                break;
            case REC_BARRIER: {
                const u64 seq = ++barriers;
                // Worker 0 moves the versions of what it has taken up before
                // it arrives, so that they are moved before the action.
                if (id == 0) settle(at);
                const bool last = P.arrived.fetch_add(1, std::memory_order_seq_cst) + 1 == seq * (u64)P.count;
                // The last to arrive acts (an upload or a copy comes out the
                // same on any thread), and nobody waits for it to wake up;
                // but a primitive drawn whole is drawn by worker 0, with its
                // own caches.
                const bool prim = hd.act == ACT_PRIM;
                if (prim ? id == 0 : last) {
                    if (prim) spin_until([&](u64 v) { return v >= seq * (u64)P.count; }, P.arrived, P.arrive_gate);
                    if (hd.act == ACT_DATA) {
                        u32 words;
                        std::memcpy(&words, body, 4);
                        xfer_feed_words(P.wxfer, body + 8, words);
                    } else if (hd.act == ACT_COPY) {
                        u64 a[3];
                        std::memcpy(a, body, sizeof a);
                        local_copy(a[0], a[1], a[2]);
                    } else if (prim) {
                        raster_draw_queued(*cur, *reinterpret_cast<const QPrim*>(body), Band{});
                    }
                    P.released.store(seq, std::memory_order_seq_cst);
                    gate_ring(P.release_gate);
                } else {
                    if (prim && last) gate_ring(P.arrive_gate);
                    spin_until([&](u64 v) { return v >= seq; }, P.released, P.release_gate);
                }
                break;
            }
            default: break;  // REC_WRAP
            }
            const u64 was = at;
            at += hd.size;
            // Worker 0 moves the versions on (and says up to where) every
            // ERA_BYTES and before the caller, waiting for this position, may
            // write what was drawn (an upload).
            const u64 t0 = P.wait_target.load(std::memory_order_seq_cst);
            if (at == h || (id == 0 && (was / ERA_BYTES != at / ERA_BYTES || (was < t0 && at >= t0)))) settle(at);
            P.pos[id].done.store(at, std::memory_order_seq_cst);
            const u64 t = P.wait_target.load(std::memory_order_seq_cst);
            if (was < t && at >= t) gate_ring(P.caller_gate);
        }
    }
}

void sync_all() {
    flush_stage();
    forget_all_kept();  // local memory holds them now; the caller may write it
    if (P.count > 1 && P.pending) wait_for(P.written);
    P.pending = false;
    // The rest of a transfer going on still comes through the queue: its
    // pages stay dirty for the caller's reads (a CLUT load after it).
    if (P.staging) P.dirty = P.xfer_pages;
    else P.dirty.clear();
    clear_tracking();
    eras_clear();
    if (P.staging) touch(P.xfer_pages);
}

void stop_workers() {
    if (P.count <= 1) return;
    sync_all();
    P.stop.store(true);
    gate_ring(P.bell);
    for (auto& t : P.threads) t.join();
    P.threads.clear();
    P.stop.store(false);
    P.count = 1;
    // A transfer going on through the queue carries on here.
    if (g.xfer.on && P.staging) {
        const u64 left = g.xfer.words_left;
        g.xfer = P.wxfer;
        g.xfer.words_left = left;
    }
    P.staging = false;
    P.caller_xfer = false;
}

void start_workers(int n, bool adapt = false) {
    stop_workers();
    raster_settle_pages();
    P.drawn_gen = 0;
    P.adapt = adapt;
    P.here = P.pick_here = P.here_small = false;
    P.work = 0;
    P.flushes = 0;
    P.probe = 0;
    P.ref = P.last = 0;
    P.win_start = 0;
    P.win_mixed = true;
    if (n <= 1) return;
    if (!P.ring) P.ring = static_cast<u8*>(std::aligned_alloc(64, RING));
    P.pos = std::make_unique<WorkerPos[]>(n);
    const u64 h = P.head.load();
    P.written = h;
    for (int i = 0; i < n; ++i) P.pos[i].done.store(h);
    P.tail_known = h;
    P.woken_at = h;
    P.unwoken = 0;
    P.settled.store(h);
    P.caller_xfer = false;
    eras_clear();
    P.count = n;
    P.arrived.store(0);  // barriers count afresh for this set of workers
    P.released.store(0);
    for (Slot& sl : P.slots) sl = Slot{};
    std::memset(P.clut_bases, 0, sizeof P.clut_bases);
    P.queued_end = 0;
    P.cur_gen = 0;
    P.cur_slot = P.worker_slot = -1;
    for (int i = 0; i < n; ++i) P.threads.emplace_back(worker, i);
    if (g.xfer.on) raster_transfer_begin(g.xfer);
}

// The processors this process may run on (its CPU affinity).
int usable_cores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : (int)n;
}

// The default count: half the cores (with the caller), at most eight; no
// workers with three cores or fewer. More threads than that lose to the
// hand-overs between the many small batches of a battle frame and to the
// game's own threads (on 8 cores, an arcade battle took 3.5 ms a frame with
// 4 threads, 9.0 with 7 and 3.6 with one; the opening 4.1, 3.6 and 7.6).
int cores_threads() {
    const int n = usable_cores();
    return n <= 3 ? 1 : std::min(n / 2, 8);
}

// The count the environment asks for, or 0 for the default (also asked for
// as 0).
int asked_threads() {
    if (const char* e = std::getenv("KX_GS_THREADS")) {
        char* end = nullptr;
        const long v = std::strtol(e, &end, 10);
        if (end && end != e && *end == 0 && v >= 0 && v <= 64) return (int)v;
        kx_log("gs", "KX_GS_THREADS='%s' is not a count from 0 (the default) to 64: using the default", e);
    }
    return 0;
}

// A fork keeps only the forking thread: the queue is emptied first, and the
// child draws on its own thread.
void after_fork_in_child() {
    if (P.count <= 1) return;
    new std::vector<std::thread>(std::move(P.threads));  // threads the child does not have: never joined
    P.threads.clear();
    P.count = 1;
}

void hook_exit_and_fork() {
    if (g_started) return;
    g_started = true;
    std::atexit([] { stop_workers(); });
    pthread_atfork([] { raster_sync(); }, nullptr, after_fork_in_child);
}

void ensure_started() {
    if (g_started) return;
    hook_exit_and_fork();
    const int asked = asked_threads();
    if (asked) start_workers(asked);
    else start_workers(cores_threads(), true);
}

// Checks a slot's pages against the queued work (a barrier first when they
// meet in another way) and marks them, once per tracking epoch.
void check_and_mark(Slot& sl) {
    const Footprint& f = sl.f;
    PageSet out = f.frame;
    out.unite(f.z);
    // Overlaps inside the state itself: its primitives are drawn whole.
    sl.serial = f.tex.meets(out) || (f.zsurf && f.frame.meets(f.z) && f.fsurf != f.zsurf);
    bool clash = f.tex.meets(P.writes) || out.meets(P.reads);
    for (u32 i = 0; i < PAGES / 64 && !clash; ++i) {
        for (u64 m = out.w[i] & P.writes.w[i]; m; m &= m - 1) {
            const u32 p = i * 64 + (u32)__builtin_ctzll(m);
            if (P.writer[p] != (f.frame.has(p) ? f.fsurf : f.zsurf)) {
                clash = true;
                break;
            }
        }
    }
    if (clash) commit(barrier(ACT_NONE, 0));
    sl.epoch = P.epoch;
    if (sl.serial) return;
    for (u32 i = 0; i < PAGES / 64; ++i) {
        for (u64 m = f.frame.w[i]; m; m &= m - 1) P.writer[i * 64 + __builtin_ctzll(m)] = f.fsurf;
        for (u64 m = f.z.w[i]; m; m &= m - 1) P.writer[i * 64 + __builtin_ctzll(m)] = f.zsurf;
    }
    P.writes.unite(out);
    P.reads.unite(f.tex);
    P.dirty.unite(out);
}

void emit_state(int k, bool full) {
    Slot& sl = P.slots[k];
    if (full) {
        const bool pal = sl.d.tme && sl.d.tex.pal;
        u8* r = record(REC_STATE, (u32)(pal ? sizeof(StateRec) : offsetof(StateRec, pal)), (u32)k);
        StateRec* s = reinterpret_cast<StateRec*>(r);
        std::memcpy(&s->d, &sl.d, sizeof sl.d);
        s->out = sl.f.frame;
        s->out.unite(sl.f.z);
        s->has_pal = pal;
        if (pal) std::memcpy(s->pal, sl.d.tex.pal, sizeof s->pal);
        sl.sent = true;
        commit(r);
    } else {
        commit(record(REC_USE, 0, (u32)k));
    }
    P.worker_slot = k;
}

// Makes d the current state: the slot holding it, or the least recently
// used one filled with it.
void activate(const Draw& d) {
    int k = -1;
    for (int i = 0; i < SLOTS; ++i)
        if (P.slots[i].used != 0 && std::memcmp(&P.slots[i].d, &d, sizeof d) == 0) {
            k = i;
            break;
        }
    if (k < 0) {
        k = 0;
        for (int i = 1; i < SLOTS; ++i)
            if (P.slots[i].used < P.slots[k].used) k = i;
        Slot& sl = P.slots[k];
        std::memcpy(&sl.d, &d, sizeof d);
        sl.f = Footprint{};
        footprint(d, sl.f);
        sl.epoch = 0;
        sl.sent = false;
        sl.era = 0;
        if (P.worker_slot == k) P.worker_slot = -1;
    }
    Slot& sl = P.slots[k];
    sl.used = ++P.clock;
    if (sl.epoch != P.epoch) check_and_mark(sl);
    P.cur_slot = k;
    P.serial = sl.serial;
}

// The pixels of a primitive's bounding box inside the scissor.
u64 box_pixels(const Draw& d, const QPrim& p) {
    const int nv = prim_verts(p.type);
    s64 x0 = p.v[0].x, x1 = x0, y0 = p.v[0].y, y1 = y0;
    for (int i = 1; i < nv; ++i) {
        x0 = std::min<s64>(x0, p.v[i].x);
        x1 = std::max<s64>(x1, p.v[i].x);
        y0 = std::min<s64>(y0, p.v[i].y);
        y1 = std::max<s64>(y1, p.v[i].y);
    }
    x0 = std::max<s64>(x0 >> 4, d.sx0);
    x1 = std::min<s64>(x1 >> 4, d.sx1);
    y0 = std::max<s64>(y0 >> 4, d.sy0);
    y1 = std::min<s64>(y1 >> 4, d.sy1);
    return x0 <= x1 && y0 <= y1 ? (u64)(x1 - x0 + 1) * (u64)(y1 - y0 + 1) : 0;
}

// At a full sync (nothing queued): where the next stretch is drawn. Not while
// a transfer goes on, whose words the caller or the queue carries on with.
void decide() {
    P.drawn_gen = 0;  // the workers may have drawn since: a state is taken up afresh
    if (!P.adapt || P.count <= 1 || P.work == 0 || g.xfer.on || P.staging) return;
    P.here_small = P.work < SMALL_WORK;
    const bool here = P.here_small || P.pick_here;
    if (here != P.here) P.win_mixed = true;
    P.here = here;
    P.work = 0;
}
// Drawing on the caller: the pages a new state may write become pending.
void caller_draws(const Draw& d, u32 gen) {
    if (gen == P.drawn_gen && gen != 0) return;
    P.drawn_gen = gen;
    const u64 key[4] = {(u64)d.fbp << 32 | d.fppr, (u64)d.fpsm << 32 | (d.zb ? 1u : 0u),
                        (u64)d.zbp << 32 | d.zppr | (u64)d.zpsm << 48,
                        (u64)(u32)d.sx0 | (u64)(u32)d.sx1 << 16 | (u64)(u32)d.sy0 << 32 | (u64)(u32)d.sy1 << 48};
    if (std::memcmp(key, P.drawn_key, sizeof key) != 0) {
        std::memcpy(P.drawn_key, key, sizeof key);
        Draw bare = d;
        bare.tme = false;
        P.drawn_fp = Footprint{};
        footprint(bare, P.drawn_fp);
    }
    P.drawn.unite(P.drawn_fp.frame);
    P.drawn.unite(P.drawn_fp.z);
    g_drawn_pending = true;
}

u64 (*g_cost_clock)() = nullptr;  // a test's clock for the measured choice

u64 cost_now() {
    if (g_cost_clock) return g_cost_clock();
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (u64)t.tv_sec * 1000000000ull + (u64)t.tv_nsec;
}

// Where the caller draws from the next hand-over on; switches only with
// nothing queued and no transfer going on, so the pictures are the same.
// False when it cannot switch now.
bool draw_here(bool here) {
    if (here == P.here) return true;
    if (g.xfer.on || P.staging) return false;
    if (here) sync_all();
    else raster_settle_pages();  // what the caller drew, before the workers may read it
    P.drawn_gen = 0;
    P.here = here;
    P.work = 0;
    return true;
}

// Between syncs (a run without a display reads out no frame, and may never
// sync) the choice is measured: the caller's wall time per hand-over, in
// windows of WINDOW hand-overs, drawing on the workers and drawing itself.
// A probe samples the two in turn, PROBE_STEPS steps of at least STEP_NS
// each (the workers' steps end by waiting for what they still have queued,
// so that it counts against them), and keeps the one that was faster, the
// other only when it was faster by more than HYSTERESIS; its first step, on
// the other side, ends it after a window already GIVE_UP times slower than
// the choice's last chunk. The choice then
// holds for HOLD_NS, or from MIN_HOLD_NS on until its cost has strayed by
// more than DRIFT for three chunks of STEP_NS in a row (the scene or the
// machine's load changed), and is probed again. Other work on the machine
// makes workers waiting for a core slower than one thread: on a loaded
// machine an arcade battle drew faster on the caller alone, the opening's
// 3D scenes on the workers, and a quiet machine draws both on the workers.
constexpr u32 WINDOW = 256;
constexpr int PROBE_STEPS = 4;
constexpr u64 STEP_NS = 30000000;
constexpr u64 HOLD_NS = 6000000000ull;
constexpr u64 MIN_HOLD_NS = 1000000000ull;
constexpr double HYSTERESIS = 0.9, DRIFT = 1.5, GIVE_UP = 1.25;

void start_probe() {
    P.probe = PROBE_STEPS;
    P.probe_here = !P.pick_here;  // the other one first
    P.cost_ns[0] = P.cost_ns[1] = P.cost_flushes[0] = P.cost_flushes[1] = 0;
    P.step_ns = P.step_flushes = 0;
    P.step_windows = 0;
}

void choose(u64 now) {
    const double w = P.cost_flushes[0] ? (double)P.cost_ns[0] / (double)P.cost_flushes[0] : 0;
    const double c = P.cost_flushes[1] ? (double)P.cost_ns[1] / (double)P.cost_flushes[1] : 0;
    if (w > 0 && c > 0) {
        const double mine = P.pick_here ? c : w, other = P.pick_here ? w : c;
        if (other < mine * HYSTERESIS) P.pick_here = !P.pick_here;
        P.ref = P.pick_here ? c : w;
    } else {
        P.ref = 0;  // not measured (a stretch of small work drew both on the caller): measured while held
    }
    P.last = P.ref;
    P.probe = 0;
    P.hold_start = now;
    P.off_chunks = 0;
    P.step_ns = P.step_flushes = 0;
    P.step_windows = 0;
}

void consider() {
    if (!P.adapt || P.count <= 1) return;
    u64 now = cost_now();
    const bool counted = !P.win_mixed && P.win_here == P.here && P.win_start != 0;
    if (P.win_start == 0) start_probe();
    if (P.probe) {
        const bool step_end = P.step_ns + (counted ? now - P.win_start : 0) >= STEP_NS || P.step_windows + 1 >= 64;
        // A workers' step ends with what they have queued drawn: the caller
        // may take over next, and it counts against them.
        if (step_end && counted && !P.here && !g.xfer.on && !P.staging) {
            sync_all();
            now = cost_now();
        }
        ++P.step_windows;
        if (counted) {
            P.step_ns += now - P.win_start;
            P.step_flushes += WINDOW;
        }
        // The first step, on the other side, stops the probe as soon as it
        // is plainly slower than the choice was lately: a probe of a side
        // that loses then costs a window, not two steps.
        if (P.probe == PROBE_STEPS && P.step_flushes && P.last > 0 &&
            (double)P.step_ns / (double)P.step_flushes > P.last * GIVE_UP) {
            P.probe = 0;
            P.hold_start = now;
            P.off_chunks = 0;
            P.step_ns = P.step_flushes = 0;
            P.step_windows = 0;
        } else if (step_end) {
            // A step drawn elsewhere all along (small stretches) is not counted.
            if (P.step_flushes) {
                P.cost_ns[P.probe_here] += P.step_ns;
                P.cost_flushes[P.probe_here] += P.step_flushes;
            }
            P.step_ns = P.step_flushes = 0;
            P.step_windows = 0;
            P.probe_here = !P.probe_here;
            if (--P.probe == 0) choose(now);
        }
    } else {
        if (counted) {
            P.step_ns += now - P.win_start;
            P.step_flushes += WINDOW;
        }
        if (P.step_ns >= STEP_NS) {
            const double cost = (double)P.step_ns / (double)P.step_flushes;
            if (P.ref == 0) P.ref = cost;
            P.last = cost;
            const bool off = cost > P.ref * DRIFT || cost * DRIFT < P.ref;
            P.off_chunks = off ? P.off_chunks + 1 : 0;
            P.step_ns = P.step_flushes = 0;
        }
        if (now - P.hold_start >= HOLD_NS || (P.off_chunks >= 3 && now - P.hold_start >= MIN_HOLD_NS)) start_probe();
    }
    // Not counted: a window that could not switch yet, or that a small
    // stretch keeps on the caller.
    const bool next = P.probe ? P.probe_here : P.pick_here;
    P.win_mixed = !draw_here(next || P.here_small) || P.here != next;
    P.win_here = P.here;
    P.win_start = cost_now();
}

}  // namespace

bool g_drawn_pending = false;

void raster_settle_pages_now() {
    pages_written(P.drawn);
    P.drawn.clear();
    g_drawn_pending = false;
}

// A transfer goes through the queue: from its start when its pages are
// still to be drawn, or from here on when the caller wrote it so far and a
// primitive queued while it goes on meets its pages.
void stage_rest_of_transfer() {
    P.caller_xfer = false;
    u8* r = record(REC_XFER, sizeof g.xfer);
    std::memcpy(r, &g.xfer, sizeof g.xfer);
    commit(r);
    P.dirty.unite(P.xfer_pages);
    touch(P.xfer_pages);
    P.staging = true;
    P.queued_xfer = P.xfer_pages;
    P.queued_bp = g.xfer.bp;
}

QPrim& raster_prim(const Draw& d, u32 gen, u32 type) {
    if (!g_started) ensure_started();
    P.prim_rec = nullptr;
    if (P.count <= 1 || P.here) {
        if (P.kept_n | P.taking) forget_all_kept();  // the caller draws into local memory itself
        return P.own_prim;
    }
    if (!P.stage.empty()) flush_stage();  // the primitive sees the transfer data sent before it
    if (gen != P.cur_gen || P.epoch != P.cur_epoch || P.cur_slot < 0) {
        activate(d);
        P.kept_slot = -1;
        P.cur_gen = gen;
        P.cur_epoch = P.epoch;
    }
    Slot& sl = P.slots[P.cur_slot];
    if ((P.kept_n | P.taking) && P.kept_slot != P.cur_slot) {
        forget_kept(sl.f.frame);
        forget_kept(sl.f.z);
        P.kept_slot = P.cur_slot;
    }
    if (P.caller_xfer && (sl.f.tex.meets(P.xfer_pages) || sl.f.frame.meets(P.xfer_pages) || sl.f.z.meets(P.xfer_pages)))
        stage_rest_of_transfer();  // the primitive sees the words written so far; the rest come through the queue
    if (!sl.sent) emit_state(P.cur_slot, true);
    else if (P.worker_slot != P.cur_slot) emit_state(P.cur_slot, false);
    // Its pages in the era the primitive's record closes (after the state's
    // record, which may have closed the one before).
    if (sl.era != P.era_id) {
        touch(sl.f.frame);
        touch(sl.f.z);
        touch_read(sl.f.tex);
        sl.era = P.era_id;
    }
    // The record holds the vertices the type draws, no more.
    const u32 size = (u32)(offsetof(QPrim, v) + (u32)prim_verts(type) * sizeof(QV));
    u8* r = P.serial ? barrier(ACT_PRIM, size) : record(REC_PRIM, size);
    P.prim_rec = r;
    return *reinterpret_cast<QPrim*>(r);
}

void raster_submit(const Draw& d, u32 gen) {
    if (!P.prim_rec) {
        if (P.count > 1) P.work += box_pixels(d, P.own_prim);
        caller_draws(d, gen);
        raster_draw_queued(d, P.own_prim, Band{});
        return;
    }
    const u64 px = box_pixels(d, *reinterpret_cast<const QPrim*>(P.prim_rec));
    P.work += px;
    P.unwoken += px;
    commit(P.prim_rec);
    P.prim_rec = nullptr;
    if (P.serial) P.cur_epoch = P.epoch;  // the barrier cleared the tracking; this state needs none
}

void raster_sync() {
    if (P.pending || !P.stage.empty()) sync_all();
    raster_settle_pages();  // before the workers may draw again
    decide();
}

void raster_sync_rect(u32 psm, u32 bp, u32 bw, u32 x0, u32 x1, u32 y0, u32 y1, bool write) {
    if (!P.pending && P.stage.empty()) return;
    PageSet s;
    const Layout& l = layout_of(psm);
    rect_pages(s, l, l.bits == 4 ? bp * 512u : bp * 256u, pages_per_row(l, bw), x0, x1, y0, y1);
    // The caller writes only with nothing queued (no threads, or after a sync).
    if (write) {
        sync_all();
        return;
    }
    if (!s.meets(P.dirty)) return;
    // A read: the workers need only have passed the last record writing
    // those pages (transfer data staged for them queued first). One that
    // waits for an upload that went through the queue marks its base: the
    // next upload there is written by the caller (raster_transfer_begin).
    if (P.staging && s.meets(P.xfer_pages)) flush_stage();
    const u64 t = last_write(s);
    if (t > P.tail_known && P.queued_end > P.tail_known && s.meets(P.queued_xfer))
        P.clut_bases[P.queued_bp >> 6] |= 1ull << (P.queued_bp & 63);
    if (t > P.tail_known) wait_for(t);
}

u64 raster_kept_epoch() { return P.kept_epoch; }

bool raster_read_kept(u32 cpsm, const u32* addr, u32 n, u32* vals) {
    if (!P.kept_n) return false;
    const bool c16 = psm_is_16(cpsm);
    const u32 mask = c16 ? 0xffffu : cpsm == PSMCT24 ? 0xffffffu : ~0u;
    const u64 need = c16 ? 1 : 3;
    const KeptPage* kp = nullptr;
    for (u32 k = 0; k < n; ++k) {
        const u32 a = addr[k] & MEM_MASK & (c16 ? ~1u : ~3u), page = a / PAGE_BYTES, o = a % PAGE_BYTES;
        if (!kp || kp->page != page) {
            kp = nullptr;
            for (int i = 0; i < P.kept_n && !kp; ++i)
                if (kept(i).page == page) kp = &kept(i);
            if (!kp) return false;
        }
        // Every byte of the unit written by the upload.
        const u32 gi = o / 2;
        if ((kp->have[gi / 64] >> (gi % 64) & need) != need) return false;
        u32 v = 0;
        std::memcpy(&v, kp->img + o, c16 ? 2 : 4);
        vals[k] = v & mask;
    }
    return true;
}

void raster_transfer_begin(const Xfer& x) {
    if (P.count <= 1 || P.here) {
        if (P.kept_n | P.taking) forget_all_kept();
        return;
    }
    flush_stage();
    P.caller_xfer = false;
    if (P.taking) keep_taken();  // an unfinished one is dropped
    // The pages it writes.
    const bool xwrap = x.sx + x.w > 2048, ywrap = x.sy + x.h > 2048;
    const Layout& l = layout_of(x.psm);
    P.xfer_pages.clear();
    rect_pages(P.xfer_pages, l, l.bits == 4 ? x.bp * 512u : x.bp * 256u, pages_per_row(l, x.bw), xwrap ? 0 : x.sx,
               xwrap ? 2047 : x.sx + x.w - 1, ywrap ? 0 : x.sy, ywrap ? 2047 : x.sy + x.h - 1);
    forget_kept(P.xfer_pages);
    // No record the workers have still to draw touches them (and worker 0
    // has moved the versions of what it drew): the caller writes it itself,
    // as it comes, with no barrier, and reads it back (a CLUT) without
    // waiting. Else it goes through the queue, and the caller goes on: the
    // workers finish what they have to draw first and write it, behind
    // barriers where it meets what they draw. Waiting for them instead (the opening's 3D scene
    // uploads textures into the pages of the models just queued) kept the
    // caller idle for most of a frame. Only where a CLUT load has had to
    // wait for such an upload (its palette uploaded with it and read back at
    // once) does the caller wait and write it itself.
    const u64 t = last_touch(P.xfer_pages);
    if (t > P.tail_known) P.tail_known = slowest();
    if (t > P.tail_known || t > P.settled.load(std::memory_order_acquire)) {
        if (!(P.clut_bases[x.bp >> 6] >> (x.bp & 63) & 1)) {
            stage_rest_of_transfer();
            // A small palette or texture, whole from its start, is kept.
            u32 pages = 0;
            for (u64 w : P.xfer_pages.w) pages += (u32)__builtin_popcountll(w);
            if ((x.psm == PSMCT32 || x.psm == PSMCT16 || x.psm == PSMCT16S) && x.x == 0 && x.y == 0 &&
                (u64)x.w * x.h <= KEPT_UNITS && pages <= KEPT_PAGES / 2) {
                P.taking = true;
                P.take_x = x;
                P.take_words.clear();
                P.kept_pages.unite(P.xfer_pages);
                P.kept_slot = -1;
            }
            return;
        }
        wait_for(t);
        // Worker 0 moves the versions on as it passes the target, at the
        // next ERA_BYTES or at the head at the latest.
        if (P.settled.load(std::memory_order_acquire) < t) wait_for(std::min(P.written, (t / ERA_BYTES + 1) * ERA_BYTES));
    }
    P.caller_xfer = true;
}

bool raster_transfer_staged() { return P.staging && P.count > 1; }

bool raster_transfer_word(u64 word) {
    if (!P.staging || P.count <= 1) return false;
    if (P.taking) P.take_words.push_back(word);
    P.stage.push_back(word);
    if (P.stage.size() >= STAGE_WORDS) flush_stage();
    return true;
}

void raster_transfer_end() {
    flush_stage();
    if (P.taking) keep_taken();
    if (P.staging) P.queued_end = P.written;
    P.staging = false;
    P.caller_xfer = false;
}

void raster_local_copy(u64 bitbltbuf, u64 trxpos, u64 trxreg) {
    ensure_started();
    if (P.count <= 1 || P.here) {
        if (P.kept_n | P.taking) forget_all_kept();
        local_copy(bitbltbuf, trxpos, trxreg);
        return;
    }
    flush_stage();
    forget_all_kept();
    for (u32 p = 0; p < PAGES; ++p) P.dirty.add(p);  // read back only after it
    touch_all();
    u8* r = barrier(ACT_COPY, 24);
    const u64 a[3] = {bitbltbuf, trxpos, trxreg};
    std::memcpy(r, a, sizeof a);
    commit(r);
}

}  // namespace gsi

using namespace gsi;

void gs_set_threads(int count) {
    hook_exit_and_fork();
    if (count <= 0) start_workers(cores_threads(), true);
    else start_workers(std::min(count, 64));
}

bool gs_drawing_here() { return P.count > 1 && P.here; }

void gs_set_cost_clock(u64 (*now_ns)()) { g_cost_clock = now_ns; }

int gs_threads() {
    ensure_started();
    return P.count;
}

void gs_sync() { raster_sync(); }

void gs_flush() {
    if (++P.flushes >= WINDOW) {
        P.flushes = 0;
        consider();
    }
    if (P.count > 1 && P.head.load(std::memory_order_relaxed) != P.written) publish(P.written);
}
