/*
 * Drives the background load queue one simulated frame at a time and checks when its reads and
 * deferred calls take effect. The tests push entries, step the queue through frame(), and compare
 * its status, index and count, the loaded memory, and what the recorder functions left in the
 * globals. Those recorders are plain functions handed to bg_call as template arguments, so they
 * report through file-level state, which SetUp empties before each test. The separate function
 * queue, run by FuncQueExec, is tested with the same recorders.
 */
#include <cstring>
#include <string>
#include <vector>

#include "tests/services/disc/disc_fixture.h"
#include "tools/lib/melt_pack.h"

namespace {

constexpr u32 DA = 0x01000000, DB = 0x01100000;
std::vector<std::string> trace;
// One inner list per call made, holding its arguments as u32 words; an empty inner list means that
// f0 ran.
std::vector<std::vector<u32>> calls;
u32 chosen_dst;

void f_record(u32 a) { trace.push_back("F(" + std::to_string(a) + ")"); }
void f0() { calls.push_back({}); }
void f1(u32 a) { calls.push_back({a}); }
void f8(u32 a, u32 b, u32 c, u32 d, u32 e, u32 f, u32 g, u32 h) { calls.push_back({a, b, c, d, e, f, g, h}); }
// Takes no parameters although it is pushed with nine words; a 999 in calls would show that the
// call was made after all.
void f9() { calls.push_back({999}); }
// Parameters other than u32: each word is given as the parameter's type.
void f_typed(s32 a, u16 b, int c) { calls.push_back({u32(a < 0 ? 1000 - a : a), b, u32(c)}); }
void set_dst(u32 a) { chosen_dst = a; }
void stop_queue() { BgLoadStop(); }

class BgQueue : public DiscTest {
protected:
    void SetUp() override {
        DiscTest::SetUp();
        trace.clear();
        calls.clear();
    }
    // One game frame: a step of the queue, then the frame's V-blank.
    std::string frame() {
        // The state is read after the queue's step but before the clock moves, so whatever the
        // V-blank brings shows in the next frame's string.
        BgLoad();
        std::string s = "busy=" + std::to_string(BgLoadStatus()) + " index=" + std::to_string(Blw->index);
        for (auto& t : trace) s += " " + t;
        trace.clear();
        kx_vclock_advance_to_vblank();
        return s;
    }
};

TEST_F(BgQueue, LoadCallLoadTracedFrameByFrame) {
    mount({raw_file(1, pattern(3000, 1)), raw_file(2, pattern(100, 2))});
    kx_adxf_set_latency(3);
    // 3000 bytes take two 2048-byte sectors, so the push already returns 4096, before the first
    // frame has started the read.
    EXPECT_EQ(BgFileLoad(1, DA), 4096);
    EXPECT_EQ(BgLoadStatus(), 1);   // busy from the first push
    BgFunc(bg_call<f_record>, 1, DA);
    EXPECT_EQ(BgFileLoad(2, DB), 2048);
    std::vector<std::string> got;
    for (int i = 0; i < 10; i++) got.push_back(frame());
    std::vector<std::string> want = {
        "busy=1 index=0",                    // A's read starts
        "busy=1 index=0",
        "busy=1 index=0",
        "busy=1 index=1",                    // A's read ended: entry finished
        "busy=1 index=2 F(16777216)",        // the call, the frame after
        "busy=1 index=2",                    // B's read starts the frame after that
        "busy=1 index=2",
        "busy=1 index=2",
        "busy=0 index=3",                    // B ended: the queue is idle
        "busy=0 index=3",
    };
    EXPECT_EQ(got, want);
    auto a = pattern(3000, 1);
    EXPECT_EQ(std::memcmp(ee_ptr(DA), a.data(), a.size()), 0);
}

TEST_F(BgQueue, StopInTheMiddleOfAPack) {
    std::vector<PackEntry> e;
    for (int i = 0; i < 3; i++) e.push_back({pattern(2048, u32(i)), Packing::none, false});
    mount({pack_file(3, e)});
    u32 table[3] = {DA, 0, 0};
    BgPackFileLoad(3, table);
    frame();   // header read starts
    frame();
    frame();   // header ended: entry 0's read starts
    EXPECT_EQ(table[0], DA);
    EXPECT_NE(adxf, nullptr);
    EXPECT_EQ(BgLoadStop(), 0);
    EXPECT_EQ(BgLoadStatus(), 0);
    EXPECT_EQ(adxf, nullptr);
    EXPECT_EQ(Blw->index, 0);
    EXPECT_EQ(Blw->count, 0);
    for (int i = 0; i < 5; i++) frame();
    // Entry 1's address is still 0 because the stop came before entry 0's read ended, and five
    // more frames do not resume the pack.
    EXPECT_EQ(table[1], 0u);   // left half filled
    // pattern(2048, 0) starts with byte 198, so a 0 here can only mean that the entry's data never
    // arrived.
    EXPECT_EQ(ee_ptr(DA)[0], 0);   // the abandoned read wrote nothing
    // The queue goes on from index 0.
    BgFunc(bg_call<f0>, 0);
    frame();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(Blw->count, 1);
}

TEST_F(BgQueue, WrapsAfter256Entries) {
    for (int i = 0; i < 200; i++) BgFunc(bg_call<f0>, 0);
    while (BgLoadStatus()) frame();
    // The first 200 entries are drained before these are pushed, so the ring never holds more than
    // 200. These take indexes 200 to 255 and then 0 to 43, which leaves count at 300 - 256 = 44.
    for (int i = 0; i < 100; i++) BgFunc(bg_call<f1>, 1, u32(i));
    EXPECT_EQ(Blw->count, u8(300 - 256));
    int frames = 0;
    while (BgLoadStatus()) { frame(); frames++; }
    EXPECT_EQ(frames, 100);   // one call per frame
    ASSERT_EQ(calls.size(), 300u);
    EXPECT_EQ(calls.back(), std::vector<u32>{99});
}

TEST_F(BgQueue, DeferredCallArguments) {
    BgFunc(bg_call<f0>, 0);
    BgFunc(bg_call<f8>, 8, 1, 2, 3, 4, 5, 6, 7, 8);
    BgFunc(bg_call<f9>, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9);   // not made; its words still leave the ring
    BgFunc(bg_call<f1>, 1, 42);
    BgFunc(bg_call<f_typed>, 3, -5, 0x12345u, 7);
    while (BgLoadStatus()) frame();
    // f_typed shows the conversions: -5 arrives as a negative s32 and is recorded as 1000 + 5 =
    // 1005, and 0x12345 is cut to its low 16 bits, 0x2345.
    std::vector<std::vector<u32>> want = {{}, {1, 2, 3, 4, 5, 6, 7, 8}, {42}, {1005, 0x2345, 7}};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(BgFuncDeq, BgFuncEnq);
}

TEST_F(BgQueue, StatusStaysBusyUntilTheLastCallFinishes) {
    BgFunc(bg_call<stop_queue>, 0);   // a call may stop the queue itself
    BgFunc(bg_call<f0>, 0);
    frame();
    EXPECT_EQ(BgLoadStatus(), 0);
    // The stop made from inside the first call also dropped the f0 waiting behind it.
    EXPECT_TRUE(calls.empty());
    BgFunc(bg_call<f0>, 0);
    EXPECT_EQ(BgLoadStatus(), 1);
    frame();
    EXPECT_EQ(BgLoadStatus(), 0);
}

TEST_F(BgQueue, PackedFileFromAVariableUsesTheValueSetBeforeIt) {
    auto data = pattern(6000, 7);
    mount({melt_file(4, data)});
    chosen_dst = DA;
    BgFunc(bg_call<set_dst>, 1, DB);
    auto stored = melt_pack_w(data.data(), data.size());
    // The P form is given the address of chosen_dst, which still holds DA at this point. The
    // queued set_dst changes it to DB before the load's turn comes, so the data must land at DB.
    EXPECT_EQ(BgMeltFileLoadP(4, &chosen_dst), s32((stored.size() + 2047) / 2048 * 2048));   // the stored size
    while (BgLoadStatus()) frame();
    EXPECT_EQ(std::memcmp(ee_ptr(DB), data.data(), data.size()), 0);
    // 6000 unpacked bytes round up to three sectors, 3 * 2048 = 6144.
    EXPECT_EQ(MeltFileEndAdrs, DB + 6144);
    EXPECT_EQ(ee_ptr(DA)[0], 0);
}

TEST_F(BgQueue, FunctionQueue) {
    FuncQueExec();   // empty: nothing
    EXPECT_TRUE(calls.empty());
    FuncQuePush(bg_call<f8>, 8, 8, 7, 6, 5, 4, 3, 2, 1);
    FuncQuePush(bg_call<f9>, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    FuncQuePush(bg_call<f1>, 1, 5);
    FuncQuePush(bg_call<f_typed>, 3, -2, 0xffffu, -1);
    EXPECT_TRUE(calls.empty());
    // One FuncQueExec makes all the pending calls in push order, where the load queue makes one
    // per frame. The nine-word call is skipped without holding up those behind it.
    FuncQueExec();
    std::vector<std::vector<u32>> want = {{8, 7, 6, 5, 4, 3, 2, 1}, {5}, {1002, 0xffff, 0xffffffffu}};
    EXPECT_EQ(calls, want);
    EXPECT_EQ(FuncQueDeq, FuncQueEnq);
}

TEST_F(BgQueue, MissingFileAtPushIsFatal) {
    mount({raw_file(1, {1})});
    // The death test runs the push in a child process, so the exit with code 2 does not end the
    // test program.
    EXPECT_EXIT(BgFileLoad(1500, DA), ::testing::ExitedWithCode(2), "file 1500 .*cannot be opened");
}

}  // namespace
