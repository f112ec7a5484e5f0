// Whether a test's run draws its pictures.
//
// Most tests check per-update traces and game state and never look at a
// picture; drawing their frames would be most of what they cost. Before each
// test suite (and its shared set-up) the GS is told to draw only when
// the test's own body, or the code its file shares between tests (anything
// outside the test bodies, and the test folders' own headers it includes),
// names one of the ways a test reads pictures or local memory (the list
// below). Without drawing the GS drops the primitives
// and keeps everything else (transfers, registers, events), so the traces are
// the same. A test that reads a picture some other way is stopped by the GS
// with a message saying so, never compared against an undrawn picture: then
// name its reader here. A source file that cannot be read draws.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gs_core.h"

namespace {

constexpr const char* kPictureReaders[] = {
    "GsPicture",     "shown_after_next_frame", "golden_frames", "kx_golden",  "golden3d",   "staged_screen",
    "gs_display_read", "picture_hash",         "gs_local",      "gs_read_pixel", "frame_hash",
};

constexpr const char* kDrawsOnRequest = "// Pictures: drawn on request.";

bool names_a_reader(const std::string& text) {
    for (const char* r : kPictureReaders)
        if (text.find(r) != std::string::npos) return true;
    return false;
}

// One source file: each test body's first line and whether it reads
// pictures, and whether the shared code does.
struct SourceFile {
    bool readable = false;
    bool shared_reads = false;
    std::map<int, bool> body_reads;   // by the line of the test's macro
};

bool starts_test(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    for (const char* m : {"TEST(", "TEST_F(", "TEST_P(", "TYPED_TEST(", "TYPED_TEST_P("})
        if (line.compare(i, std::strlen(m), m) == 0) return true;
    return false;
}

// The index just past the brace that closes the one at `open` (string and
// character literals and comments skipped), or text.size().
std::size_t body_end(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); i++) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) return text.size();
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string::npos) return text.size();
            i++;
        } else if (c == '"' || c == '\'') {
            for (i++; i < text.size() && text[i] != c; i++)
                if (text[i] == '\\') i++;
        } else if (c == '{') {
            depth++;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

bool read_file(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buf;
    buf << in.rdbuf();
    *text = buf.str();
    return true;
}

// Whether the test folders' own headers that `text` (the file at `path`)
// includes, and theirs in turn, name a reader: they are code the file's
// tests share. Headers are found beside the including file or, named from
// the top ("tests/..."), below `root`. The harness headers of tests/common
// are left out: they declare every reader, and a test uses the ones it names.
// So is a fixture header holding the line kDrawsOnRequest: it reads pictures
// only when a test asks it to before its run, and then turns drawing on
// itself (gs_set_drawing) before the run starts.
bool headers_read(const std::string& root, const std::string& path, const std::string& text,
                  std::map<std::string, bool>* seen) {
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    std::size_t at = 0;
    while ((at = text.find("#include \"", at)) != std::string::npos) {
        const std::size_t from = at + 10, to = text.find('"', from);
        at = from;
        if (to == std::string::npos) break;
        const std::string name = text.substr(from, to - from);
        if (name.rfind("tests/common/", 0) == 0) continue;
        std::string header, found;
        if (read_file(dir + name, &header)) found = dir + name;
        else if (name.rfind("tests/", 0) == 0 && read_file(root + name, &header)) found = root + name;
        else if (name.rfind("tests/", 0) == 0) return true;   // a test header that cannot be read: draw
        if (found.empty() || found.find("/tests/common/") != std::string::npos || seen->count(found)) continue;
        (*seen)[found] = true;
        if (header.find(kDrawsOnRequest) != std::string::npos) continue;
        if (names_a_reader(header) || headers_read(root, found, header, seen)) return true;
    }
    return false;
}

SourceFile scan(const char* path) {
    SourceFile f;
    std::string text;
    if (!read_file(path, &text)) return f;
    f.readable = true;
    const std::string file = path;
    const std::size_t tests_at = file.rfind("/tests/");
    std::map<std::string, bool> seen;
    if (tests_at == std::string::npos || headers_read(file.substr(0, tests_at + 1), file, text, &seen)) {
        f.shared_reads = true;
        return f;
    }
    std::string shared;
    std::size_t pos = 0, shared_from = 0;
    int line = 1;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string::npos) eol = text.size();
        if (starts_test(text.substr(pos, eol - pos))) {
            const std::size_t open = text.find('{', pos);
            const std::size_t end = open == std::string::npos ? text.size() : body_end(text, open);
            shared += text.substr(shared_from, pos - shared_from);
            f.body_reads[line] = names_a_reader(text.substr(pos, end - pos));
            for (std::size_t i = pos; i < end; i++) line += text[i] == '\n';
            pos = shared_from = end;
            continue;
        }
        pos = eol + 1;
        line++;
    }
    if (shared_from < text.size()) shared += text.substr(shared_from);
    f.shared_reads = names_a_reader(shared);
    return f;
}

bool reads_pictures(const ::testing::TestInfo& test) {
    static std::map<std::string, std::unique_ptr<SourceFile>> files;
    if (!test.file()) return true;
    std::unique_ptr<SourceFile>& f = files[test.file()];
    if (!f) f = std::make_unique<SourceFile>(scan(test.file()));
    if (!f->readable || f->shared_reads) return true;
    auto it = f->body_reads.find(test.line());
    return it == f->body_reads.end() || it->second;
}

// Decided per test suite, before its shared set-up: a suite draws when any
// of its tests that run reads pictures. CTest runs one test a process; a run
// of several tests in one process always draws, since local memory holds
// what earlier tests drew and a dropped primitive cannot be drawn later.
class DrawingChoice : public ::testing::EmptyTestEventListener {
    void OnTestSuiteStart(const ::testing::TestSuite& suite) override {
        if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) {
            gs_set_drawing(true);
            return;
        }
        bool draws = false;
        for (int i = 0; i < suite.total_test_count(); i++) {
            const ::testing::TestInfo* t = suite.GetTestInfo(i);
            if (t->should_run()) draws |= reads_pictures(*t);
        }
        gs_set_drawing(draws);
    }
};

const bool installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrawingChoice);
    return true;
}();

}  // namespace
