/*
 * Builds DMA chains tag by tag in emulated memory, sends them, and checks what arrives and what
 * the channel registers hold afterwards. Each put_mark packet takes two qwords and carries a
 * number that markers() lists once it has gone through, so the list shows the path the chain took.
 * Sends finish before they return, so results are checked at once. The later tests use channel 1
 * to check when its end interrupt is delivered and how waits that cannot finish are reported.
 */
#include "recorder.h"

namespace {

using Chain = GsFront;
constexpr u32 T = 0x200000;   // where the tags go
constexpr u32 D = 0x300000;   // where referenced data goes

DmaChan* gif() { return sceDmaGetChan(2); }

TEST_F(Chain, EveryTagIdSendsItsDataInOrder) {
    // cnt(1) -> next -> [ref(3) refs(4) call -> {cnt(5) ret(6)} end(7)]
    u32 a = T;
    a = put_qw(a, dma_tag(DMA_CNT, 2), 0);
    a = put_mark(a, 1);
    u32 next_at = a;
    a = put_qw(a, dma_tag(DMA_NEXT, 2, T + 0x1000), 0);
    put_mark(a, 2);
    put_mark(D, 3);
    put_mark(D + 0x20, 4);
    put_mark(D + 0x40, 5);
    a = T + 0x1000;
    a = put_qw(a, dma_tag(DMA_REF, 2, D), 0);
    a = put_qw(a, dma_tag(DMA_REFS, 2, D + 0x20), 0);
    // A call with no data of its own: it saves the address of the tag after it, T + 0x1030, and
    // the ret below resumes there at the end tag.
    a = put_qw(a, dma_tag(DMA_CALL, 0, T + 0x2000), 0);
    a = put_qw(a, dma_tag(DMA_END, 2), 0);
    put_mark(a, 7);
    a = T + 0x2000;
    a = put_qw(a, dma_tag(DMA_REF, 2, D + 0x40), 0);
    a = put_qw(a, dma_tag(DMA_RET, 2), 0);
    put_mark(a, 6);
    (void)next_at;

    sceDmaSend(gif(), T);
    EXPECT_EQ(markers(), (std::vector<u64>{1, 2, 3, 4, 5, 6, 7}));
    DmaChan* c = gif();
    EXPECT_EQ(c->chcr & DMA_CHCR_STR, 0u);
    EXPECT_EQ(c->chcr >> 28 & 7, u32(DMA_END));         // CHCR.TAG holds the last tag's top bits
    EXPECT_EQ(c->chcr >> DMA_CHCR_ASP_SHIFT & 3, 0u);    // the call came back
    EXPECT_EQ(dma_d_stat() & 4, 4u);                     // CIS for channel 2
}

TEST_F(Chain, RefeEndsAfterItsDataAndUncachedAddressesMask) {
    put_mark(D, 1);
    put_qw(T, dma_tag(DMA_REFE, 2, D), 0);
    put_qw(T + 16, dma_tag(DMA_END, 2), 0);              // never read
    put_mark(T + 32, 9);
    sceDmaSend(gif(), 0x20000000 | T);                   // the uncached view
    EXPECT_EQ(markers(), (std::vector<u64>{1}));
    // The tag address has moved past the refe tag, although the tag there is not read.
    EXPECT_EQ(gif()->tadr, T + 16);
}

// The first call saves T + 48 and the second T + 0x130. The rets send 3 and 4 while popping these
// in reverse, then the one at T + 48 sends 6 and finds nothing to pop.
TEST_F(Chain, CallsNestTwoDeepAndRetOnAnEmptyStackEnds) {
    put_qw(T, dma_tag(DMA_CALL, 2, T + 0x100), 0);
    put_mark(T + 16, 1);
    put_qw(T + 48, dma_tag(DMA_RET, 2), 0);              // back at depth 0: the chain ends here
    put_mark(T + 64, 6);
    put_qw(T + 96, dma_tag(DMA_END, 2), 0);              // never reached
    put_mark(T + 112, 99);
    put_qw(T + 0x100, dma_tag(DMA_CALL, 2, T + 0x200), 0);
    put_mark(T + 0x110, 2);
    put_qw(T + 0x130, dma_tag(DMA_RET, 2), 0);
    put_mark(T + 0x140, 4);
    put_qw(T + 0x200, dma_tag(DMA_RET, 2), 0);
    put_mark(T + 0x210, 3);
    sceDmaSend(gif(), T);
    EXPECT_EQ(markers(), (std::vector<u64>{1, 2, 3, 4, 6}));
}

TEST_F(Chain, ThirdNestedCallIsReported) {
    put_qw(T, dma_tag(DMA_CALL, 0, T + 0x100), 0);
    put_qw(T + 0x100, dma_tag(DMA_CALL, 0, T + 0x200), 0);
    put_qw(T + 0x200, dma_tag(DMA_CALL, 0, T + 0x300), 0);
    put_qw(T + 0x300, dma_tag(DMA_END, 0), 0);
    EXPECT_DEATH(sceDmaSend(gif(), T), "call stack already full");
}

TEST_F(Chain, ScratchpadTagsAndTheSprBit) {
    put_mark(0x70000100, 2);
    u32 a = 0x70000000;
    a = put_qw(a, dma_tag(DMA_CNT, 2), 0);
    a = put_mark(a, 1);
    // The tag holds only the offset 0x100; the bit selects the memory. If it were ignored, marker
    // 77 would arrive instead of 2.
    put_qw(a, dma_tag(DMA_REFE, 2, 0x100, false, true), 0);   // SPR bit: data in the scratchpad
    put_mark(0x100, 77);                                      // the same offset in main memory
    sceDmaSend(gif(), 0x70000000);
    EXPECT_EQ(markers(), (std::vector<u64>{1, 2}));
    // The channel register marks a scratchpad address with bit 31, not with the 0x70000000 base
    // the caller passed.
    EXPECT_EQ(gif()->tadr >> 31, 1u);
}

TEST_F(Chain, InterruptTagStopsTheChainOnlyWithTie) {
    put_qw(T, dma_tag(DMA_CNT, 2, 0, true), 0);
    put_mark(T + 16, 1);
    put_qw(T + 48, dma_tag(DMA_END, 2), 0);
    put_mark(T + 64, 2);
    // Set before the send, which keeps this bit. The tag's data still goes out before the stop,
    // and the tag address is left on the following tag, T + 48.
    gif()->chcr = DMA_CHCR_TIE;
    sceDmaSend(gif(), T);
    EXPECT_EQ(markers(), (std::vector<u64>{1}));
    EXPECT_EQ(gif()->chcr >> 31, 1u);                     // the tag's IRQ bit in CHCR.TAG
    EXPECT_EQ(gif()->tadr, T + 48);
    g_writes.clear();
    gif()->chcr = 0;
    sceDmaSend(gif(), T);
    EXPECT_EQ(markers(), (std::vector<u64>{1, 2}));
}

TEST_F(Chain, TagTransferHandsVifCodesToVif1) {
    // Channel 1: each tag carries NOP + DIRECTHL(2) in words 2 and 3.
    put_qw(T, dma_tag(DMA_CNT, 2), u64(vif_code(VIF_DIRECTHL, 0, 2)) << 32);
    put_mark(T + 16, 1);
    // The low half is word 2 and the high half word 3, so FLUSHA is taken first and DIRECTHL comes
    // directly before the two qwords it announces.
    put_qw(T + 48, dma_tag(DMA_REFE, 2, D), u64(vif_code(VIF_DIRECTHL, 0, 2)) << 32 | vif_code(VIF_FLUSHA));
    put_mark(D, 2);
    DmaChan* c = sceDmaGetChan(1);
    c->chcr = DMA_CHCR_TTE | DMA_CHCR_TIE;
    sceDmaSend(c, T);
    EXPECT_EQ(markers(), (std::vector<u64>{1, 2}));
    EXPECT_TRUE(vif1_idle());
}

TEST_F(Chain, NormalModeSendsQwcFromMadr) {
    put_mark(D, 5);
    sceDmaSendN(gif(), D, 2);
    EXPECT_EQ(markers(), (std::vector<u64>{5}));
    EXPECT_EQ(gif()->madr, D + 32);
    EXPECT_EQ(gif()->chcr >> DMA_CHCR_MOD_SHIFT & 3, 0u);
}

TEST_F(Chain, ALoopingChainIsReported) {
    // The tag names itself as the next one and carries no data, so the chain could never end by
    // itself.
    put_qw(T, dma_tag(DMA_NEXT, 0, T), 0);
    EXPECT_DEATH(sceDmaSend(gif(), T), "loops or has no end tag");
}

// ---- the DMA-end interrupt ---------------------------------------------------

int handler_calls;
int handler_depth, handler_max_depth;
int resend;
int on_end(int ch) {
    handler_calls++;
    // Depth rises before the resend below, so an interrupt delivered inside that send would record
    // a depth of 2.
    handler_max_depth = std::max(handler_max_depth, ++handler_depth);
    if (resend > 0) {
        resend--;
        sceDmaSend(sceDmaGetChan(ch), T);
    }
    handler_depth--;
    return 1;
}

// Counts calls to a channel 1 end handler. The default chain at T is a single end tag with its
// interrupt bit set and no data, so each send raises one interrupt and nothing else.
class EndInterrupt : public GsFront {
protected:
    void SetUp() override {
        GsFront::SetUp();
        handler_calls = handler_depth = handler_max_depth = resend = 0;
        AddDmacHandler(1, on_end, 0);
        EnableDmac(1);
        put_qw(T, dma_tag(DMA_END, 0, 0, true), 0);
    }
};

TEST_F(EndInterrupt, OncePerChainNeverNestedNotWhileMasked) {
    DmaChan* c = sceDmaGetChan(1);
    sceDmaSend(c, T);
    EXPECT_EQ(handler_calls, 1);

    DIntr();
    sceDmaSend(c, T);
    EXPECT_EQ(handler_calls, 1);
    EIntr();
    EXPECT_EQ(handler_calls, 2);

    // A handler that starts the next chain gets that chain's end after it
    // returns, not inside itself.
    resend = 3;
    // This chain and the three resent by the handler make four calls on top of the earlier two,
    // hence 6.
    sceDmaSend(c, T);
    EXPECT_EQ(handler_calls, 6);
    EXPECT_EQ(handler_max_depth, 1);
}

TEST_F(EndInterrupt, AWaitThatNoInterruptCanEndIsReported) {
    // The queue's last chain ends without its interrupt tag: the handler never
    // retires it, and the wait would spin for ever.
    put_qw(T + 0x100, dma_tag(DMA_END, 0), 0);
    int pending = 1;
    auto wait = [&] {
        // The chain at T + 0x100 raises nothing, so pending stays 1 and the wait point has to stop
        // the loop. The message must name that tag, 0x00200100.
        sceDmaSend(sceDmaGetChan(1), T + 0x100);
        while (pending) kx_dma_wait_point(1, "the DMA queue of channel 1 to drain");
    };
    EXPECT_DEATH(wait(), "the DMA queue of channel 1 to drain.*end tag at 0x00200100, which has no interrupt bit");
}

TEST_F(EndInterrupt, AWaitThatAnInterruptEndsGoesOn) {
    // Static, so that the captureless handler can reach it.
    static int pending;
    pending = 1;
    RemoveDmacHandler(1, 1);
    AddDmacHandler(1, [](int) { pending = 0; return 1; }, 0);
    DIntr();
    sceDmaSend(sceDmaGetChan(1), T);
    EIntr();
    EXPECT_EQ(pending, 0);
    pending = 1;
    DIntr();
    sceDmaSend(sceDmaGetChan(1), T);
    // The chain has ended but its interrupt is held back, so waiting here could never succeed.
    // Only the child process dies; the parent is still masked and needs the EIntr below.
    EXPECT_DEATH(kx_dma_wait_point(1, "x"), "interrupts masked");
    EIntr();
}

}  // namespace
