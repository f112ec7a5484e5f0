// The ending's records: what its script creates comes from pool 1, what its
// elements create (credit lines, chain links, children, cards) from pool 0.
// A credit line that finds pool 0 empty is dropped and the page goes on;
// the lines never take pool 1, so a title the script creates later still
// finds its record.
#include <cstring>
#include <string>
#include <vector>

#include "demo/end_roll.h"
#include "demo/sort06.h"
#include "engine/system_work.h"
#include "engine/trace.h"
#include "tests/demo/pieces/demo_fixture.h"

namespace {

std::vector<std::string>* g_seen = nullptr;
void seen_sink(TraceKind kind, const char* text) {
    if (g_seen && kind == TraceKind::kEvent && std::strncmp(text, "ending", 6) == 0) g_seen->push_back(text);
}

class EndingPools : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        Sys2->game_kind = 2;   // the campaign's credits
        g_seen = &seen;
        kx_trace_sink = seen_sink;
    }
    void TearDown() override {
        kx_trace_sink = nullptr;
        g_seen = nullptr;
        DemoTest::TearDown();
    }
    int count(const char* text) const {
        int n = 0;
        for (const std::string& s : seen) n += s.find(text) != std::string::npos;
        return n;
    }
    // The ending family element of `type` made as the ending's scripts make
    // it (command 04: list 16, routine 5), run through its first update.
    ObjWork* script_spawn(u8 type) {
        static u8 script[6];
        const u8 s[6] = {0x04, 0x03, 16, 5, type, 0xff};
        std::memcpy(script, s, sizeof s);
        demo_channels_start(script, nullptr, nullptr, nullptr);
        DemoSetMove();
        ObjWork* w = WorkMoveLast[16];
        if (!w || w->type != type) return nullptr;
        WorkMove(16);
        return w;
    }
    std::vector<std::string> seen;
};

TEST_F(EndingPools, LinesOnAnEmptyPoolZeroAreDroppedAndTheTitleKeepsItsRecord) {
    std::vector<ObjWork*> taken;
    while (ObjWork* w = PulWork(0, 5, 1)) taken.push_back(w);
    ASSERT_EQ(int(taken.size()), kWorkPoolRecords);

    // Page 0 finds no record for any of its lines: each is dropped, the
    // page is timed as ever.
    ObjWork* director = script_spawn(0x13);
    ASSERT_NE(director, nullptr);
    for (int u = 0; u < 3 && count("credit page 0:") == 0; u++) WorkMove(16);
    EXPECT_EQ(director->pool, 1);
    EXPECT_EQ(director->move, Sort06Move);
    const int dropped = count("credit line dropped: pool 0 empty");
    EXPECT_GT(dropped, 0);
    EXPECT_EQ(count("credit page 0: 0 lines"), 1);
    EXPECT_GT(director->timer[0], 1);

    // Pool 1 down to one free record: the title takes it.
    std::vector<ObjWork*> held;
    while (WorkFreeNum1 > 1) held.push_back(PulWork(1, 6, 1));
    ObjWork* title = script_spawn(0x0d);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->pool, 1);
    EXPECT_EQ(title->phase, 1);
    EXPECT_EQ(count("title first created"), 1);
    EXPECT_EQ(WorkFreeNum1, 0);

    // With pool 0 back, the next page makes its lines, all from pool 0.
    for (ObjWork* w : taken) PshWork(w);
    for (int u = 0; u < 400 && count("credit page 1:") == 0; u++) WorkMove(16);
    ASSERT_EQ(count("credit page 1:"), 1);
    EXPECT_EQ(count("credit line dropped"), dropped);
    EXPECT_EQ(WorkFreeNum1, 0);
    int lines = 0;
    for (ObjWork* w = WorkMoveHead[16]; w; w = w->next)
        if (w->type == 0x14) {
            lines++;
            EXPECT_EQ(w->pool, 0);
        }
    EXPECT_GT(lines, 0);
    EXPECT_EQ(title->phase, 1);
    for (ObjWork* w : held) PshWork(w);
}

}  // namespace
