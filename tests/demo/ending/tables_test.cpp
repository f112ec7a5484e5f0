// The ending's text lines and tables: EndRoll_str on stored lines (empty
// lines, spaces, a 25-glyph line over two records, an exhausted frame
// buffer), the walk of the credit and title tables and of the four ending
// scripts, the spawners on an empty pool, and the result byte rule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "demo/demo_cmd.h"
#include "demo/demo_work.h"
#include "demo/end_roll.h"
#include "demo/ending.h"
#include "demo/sort06.h"
#include "engine/system_work.h"
#include "platform/memory.h"
#include "tests/common/startup_fixture.h"
#include "world/work.h"

namespace {

// A line in the glyph code from text (A-Z, digits, space).
std::vector<u8> line_of(const std::string& text, u8 style = 0) {
    std::vector<u8> g;
    for (char c : text) {
        if (c == ' ') g.push_back(kEndSpace);
        else if (c >= 'A' && c <= 'Z') g.push_back(u8(c - 'A'));
        else g.push_back(u8(52 + c - '0'));
    }
    std::vector<u8> out = {style};
    if (g.size() <= 23) {
        out.insert(out.end(), g.begin(), g.end());
        out.push_back(0x80);
    } else {
        out.insert(out.end(), g.begin(), g.begin() + 24);
        out.push_back(0x3f);   // byte 0 of the second record: passed over
        out.insert(out.end(), g.begin() + 24, g.end());
        out.push_back(0x81);
    }
    out.resize(50, 0);
    return out;
}

class EndRoll : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        init_EndRoll_str();
    }
    // The line's quads: the x of each quad's left and right edge.
    static std::vector<std::pair<f32, f32>> quads(const CockMdlRecord& d) {
        std::vector<std::pair<f32, f32>> q;
        const f32* v = ee_as<f32>(d.model);
        for (int i = 0; i < d.count / 4; i++) q.push_back({v[48 * i], v[48 * i + 12 * 3]});
        return q;
    }
};

TEST_F(EndRoll, LinesWithoutGlyphsBuildNothing) {
    for (const std::string& text : {std::string(""), std::string("   ")}) {
        CockMdlRecord d;
        std::memset(&d, 0xcd, sizeof d);
        const u32 before = str_buf_remain;
        EXPECT_EQ(EndRoll_str(&d, line_of(text).data()), 0.0f) << "'" << text << "'";
        EXPECT_EQ(d.count, 0xcd);
        EXPECT_EQ(str_buf_remain, before);
    }
}

TEST_F(EndRoll, HeaderQuadsAndWidth) {
    CockMdlRecord d{};
    const std::vector<u8> l = line_of("AB C ");
    const f32 w = EndRoll_str(&d, l.data());
    EXPECT_EQ(d.count, 12);
    EXPECT_EQ(d.texture, 0x0007000b);
    EXPECT_EQ(d.alpha, 1u);
    EXPECT_EQ(d.depth, 11u);
    const auto q = quads(d);
    ASSERT_EQ(q.size(), 3u);
    const f32 adv = end_roll_moji_data[0].advance, sp = end_roll_moji_data[kEndSpace].advance;
    EXPECT_FLOAT_EQ(q[1].first, adv);
    EXPECT_FLOAT_EQ(q[2].first, 2 * adv + sp);
    // The trailing space adds nothing; the width is the last quad's right edge.
    EXPECT_FLOAT_EQ(w, q[2].second);
    EXPECT_FLOAT_EQ(w, 2 * adv + sp + 0.0063f);
    // A leading space shifts the line.
    CockMdlRecord e{};
    EXPECT_FLOAT_EQ(EndRoll_str(&e, line_of(" AB C").data()), w + sp);
    // Texture rows: the glyph's cell offset added to the template's.
    const f32* v = ee_as<f32>(d.model);
    EXPECT_FLOAT_EQ(v[48 * 2 + 8], end_roll_moji_data[2].tex[0]);
}

TEST_F(EndRoll, ATwentyFiveGlyphLineSpansTwoRecords) {
    const std::vector<u8> l = line_of("ABCDEFGHIJKLMNOPQRSTUVWXY");
    EXPECT_EQ(end_roll_count(l.data()), 25);
    EXPECT_EQ(*end_roll_end(l.data()), 0x81);
    EXPECT_EQ(end_roll_end(l.data()) - l.data(), 27);
    CockMdlRecord d{};
    EXPECT_GT(EndRoll_str(&d, l.data()), 0.0f);
    EXPECT_EQ(d.count, 100);
    // The passed-over byte 0x3f of the second record draws nothing: the 25th
    // quad is the glyph Y (24) at the 25th pen place.
    const f32* v = ee_as<f32>(d.model);
    EXPECT_FLOAT_EQ(v[48 * 24 + 8], end_roll_moji_data[24].tex[0]);
    EXPECT_FLOAT_EQ(v[48 * 24 + 9], end_roll_moji_data[24].tex[1]);
}

TEST_F(EndRoll, AnExhaustedBufferDropsTheLineForThisFrameOnly) {
    const std::vector<u8> l = line_of("ABCDEFGHIJ");
    CockMdlRecord d{};
    s32 built = 0;
    while (EndRoll_str(&d, l.data()) > 0.0f) built++;
    EXPECT_EQ(built, 341 / 10);   // 192 bytes a glyph, 64 KB a frame
    std::memset(&d, 0xcd, sizeof d);
    EXPECT_EQ(EndRoll_str(&d, l.data()), 0.0f);
    EXPECT_EQ(d.count, 0xcd);
    EXPECT_EQ(get_str_buff(u32(str_buf_remain / 16 + 1)), 0u);
    init_EndRoll_str();
    EXPECT_GT(EndRoll_str(&d, l.data()), 0.0f);
}

// Walks a credit table: records, pages, empty pages, display time; every
// line's glyphs below 77, ended inside its record(s), styles 0 to 20.
struct Walk {
    int records = 0, pages = 0, empty = 0, total = 0, lines = 0, two = 0, f3 = 0;
};
Walk walk(const u8* t) {
    Walk w;
    const u8* p = t;
    int in_page = 0;
    for (;;) {
        if (p[0] == 0xff) {
            w.records++;
            break;
        }
        if (p[0] & 0x40) {
            const int time = p[1] << 8 | p[2];
            w.total += time;
            w.pages++;
            if (in_page == 0) {
                w.empty++;
                EXPECT_EQ(time, 180);
            }
            in_page = 0;
            w.records++;
            p += kEndRecord;
            continue;
        }
        EXPECT_LE(p[0], 20) << "record " << w.records;
        const u8* e = end_roll_end(p);
        EXPECT_LT(e - p, 2 * kEndRecord);
        int col = 0;
        for (const u8* g = p + 1; g < e; g++) {
            if (col >= kEndRecordGlyphs) {
                col = 0;
                continue;
            }
            col++;
            EXPECT_LT(*g, kEndGlyphs) << "record " << w.records;
        }
        const bool twin = *e == 0x81;
        EXPECT_LT(e - p, twin ? 2 * kEndRecord - 1 : kEndRecord) << "record " << w.records;
        if (end_line_factor(p) == 3) w.f3++;
        w.two += twin;
        w.lines++;
        in_page++;
        w.records += twin ? 2 : 1;
        p += twin ? 2 * kEndRecord : kEndRecord;
    }
    return w;
}

TEST(EndTables, CreditAndTitleTables) {
    const Walk c = walk(type15_string_tbl);
    EXPECT_EQ(c.records, 237);
    EXPECT_EQ(c.records, type15_string_records);
    EXPECT_EQ(c.pages, 40);
    EXPECT_EQ(c.empty, 8);
    EXPECT_EQ(c.total, 10314);
    EXPECT_GE(c.two, 1);
    EXPECT_GE(c.f3, 1);
    const Walk d = walk(type05_string_tbl);
    EXPECT_EQ(d.records, 227);
    EXPECT_EQ(d.records, type05_string_records);
    EXPECT_EQ(d.pages, 30);
    EXPECT_EQ(d.total, 10230);
    for (const u8* t : {type0d_string_tbl, type16_string_tbl}) {
        EXPECT_LE(t[0], 20);
        EXPECT_GT(end_roll_count(t), 0);
        EXPECT_EQ(*end_roll_end(t), 0x80);
        EXPECT_EQ(t[kEndRecord], 0xff);
    }
    int t1 = 0, t2 = 0;
    for (const EndGlyph& g : end_roll_moji_data) {
        EXPECT_LT(g.tmpl, 3);
        EXPECT_FLOAT_EQ(g.height, 0.00375f);
        t1 += g.tmpl == 1;
        t2 += g.tmpl == 2;
    }
    EXPECT_EQ(t1, 1);
    EXPECT_EQ(t2, 3);
}

// Every ending script ends inside its bytes, spawns only the ending family
// (routine 5, list 16, types below 24) and reads only rows its demo has.
TEST(EndTables, ScriptsSpawnTheEndingFamilyOnly) {
    for (int s = 0; s < 4; s++) {
        const u8* p = demo_set_ptr[s];
        const u8* end = p + demo_set_size[s];
        const int demo = 12 + (s & 1);
        const DemoTableCounts& n = SrDemoCountTbl[demo];
        int spawns = 0;
        while (p < end && *p != kDemoEnd) {
            const u8 op = p[0];
            const int len = op == 0x00 ? 1 : 2 + p[1];
            if (op == 0x04 || op == 0x0c) {
                EXPECT_EQ(p[2], 16);
                EXPECT_EQ(p[3], 5);
                EXPECT_LT(p[4], kSort06Types);
                spawns++;
            }
            if (op == 0x10 || op == 0x11) {
                EXPECT_LT(p[2], n.points) << "script " << s;
            }
            if (op == 0x24 || op == 0x15) {
                EXPECT_LT(p[2], n.angles) << "script " << s;
            }
            if (op == 0x18) {
                EXPECT_LT(p[2], n.numbers) << "script " << s;
            }
            if (op == 0x06) {
                EXPECT_LT(p[2], n.looks) << "script " << s;
            }
            if (op == 0x34) {
                EXPECT_LT(p[3], n.numbers) << "script " << s;
            }
            if (op == 0x30) {
                EXPECT_LT(p[3], n.points) << "script " << s;
            }
            p += len;
        }
        ASSERT_LT(p, end) << "script " << s;
        EXPECT_EQ(p + 1, end) << "script " << s;
        EXPECT_GE(spawns, 13);
    }
}

class EndSpawn : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        WorkInitAll();
    }
};

TEST_F(EndSpawn, AnEmptyPoolCreatesNothing) {
    std::vector<ObjWork*> taken;
    while (ObjWork* w = PulWork(0, 5, 1)) taken.push_back(w);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(Sort06Set(nullptr, kSort06List, 0x0b, 0), nullptr);
    const int before = int(taken.size());
    MojiSet(taken[0], 1, type05_string_tbl, 0);
    EXPECT_EQ(PulWork(0, 5, 1), nullptr);
    for (ObjWork* w : taken) PshWork(w);
    ObjWork* w = Sort06Set(taken[0], kSort06List, 0x0b, 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->kind, OBJ_SET);
    EXPECT_EQ(w->number, 6);
    EXPECT_EQ(w->type, 0x0b);
    EXPECT_EQ(w->param[0], 3);
    EXPECT_EQ(w->parent, taken[0]);
    EXPECT_EQ(w->move, Sort06Move);
    (void)before;
}

}  // namespace
