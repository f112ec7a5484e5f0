/*
 * Keeps the expected results of tests on disk and decides what a mismatch does. A trace is joined,
 * compressed, written to a temporary file and renamed into place; reading decompresses it and
 * splits it again. A hash is one word, compared and perhaps rewritten. The environment is read
 * afresh at each decision, and failed writes are recorded as gtest failures besides being
 * returned.
 */
#include "tests/common/golden_store.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Level 19 packs a trace about 40 to 1; writing one takes a second or two,
// which only a renewal pays.
constexpr int kPackLevel = 19;

bool read_file(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// A newline ends a line instead of separating two, so "a\n\nb\n" gives "a", "", "b" with no empty
// line after it, and a last line without a newline still counts.
void split_lines(const std::string& text, std::vector<std::string>& lines) {
    lines.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        lines.emplace_back(text, at, nl - at);
        at = nl + 1;
    }
}

}  // namespace

bool golden_renewing() {
    const char* v = std::getenv("KX_RENEW_GOLDENS");
    return v && *v && std::string(v) != "0";
}

bool golden_first_write_allowed(const std::string& path) {
    const char* ci = std::getenv("CI");
    // A renewal may write a first baseline even under CI.
    if (!ci || !*ci || golden_renewing()) return true;
    ADD_FAILURE() << "no golden stored at " << path
                  << " (a first baseline is not written under CI: run the test outside CI or scripts/renew-goldens.sh)";
    return false;
}

std::string golden_pack(const std::string& text) {
    std::string out(ZSTD_compressBound(text.size()), '\0');
    const size_t n = ZSTD_compress(out.data(), out.size(), text.data(), text.size(), kPackLevel);
    // Empty can only mean failure, as even an empty text packs to a frame with a header.
    if (ZSTD_isError(n)) return {};
    out.resize(n);
    return out;
}

bool golden_unpack(const std::string& packed, std::string& text) {
    text.clear();
    ZSTD_DCtx* d = ZSTD_createDCtx();
    if (!d) return false;
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    char buf[1 << 16];
    size_t left = 1;   // what the stream still expects; 0 at a frame's end
    for (;;) {
        ZSTD_outBuffer out{buf, sizeof buf, 0};
        left = ZSTD_decompressStream(d, &out, &in);
        if (ZSTD_isError(left)) break;
        text.append(buf, out.pos);
        if (in.pos == in.size && out.pos < out.size) break;
    }
    // A stream cut short leaves `left` above 0 and is refused, though `text` then holds the part
    // already decoded: look at the result before using it.
    const bool ok = !ZSTD_isError(left) && left == 0;
    ZSTD_freeDCtx(d);
    return ok && !packed.empty();
}

bool golden_read_trace(const std::string& base, std::vector<std::string>& lines) {
    std::string raw;
    if (read_file(base + ".trace.zst", raw)) {
        std::string text;
        if (!golden_unpack(raw, text)) {
            ADD_FAILURE() << base << ".trace.zst: not a whole zstd stream";
            lines.clear();
            // True, because false means that nothing is stored and would let a damaged golden pass
            // for a missing one.
            return true;
        }
        split_lines(text, lines);
        return true;
    }
    if (!read_file(base + ".trace", raw)) return false;
    split_lines(raw, lines);
    return true;
}

bool golden_write_trace(const std::string& base, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) {
        text += l;
        text += '\n';
    }
    const std::string packed = golden_pack(text);
    std::error_code ec;
    fs::create_directories(fs::path(base).parent_path(), ec);
    const std::string path = base + ".trace.zst", tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(packed.data(), std::streamsize(packed.size()));
        // An empty `packed` is a failed golden_pack. The flush brings out write errors here,
        // before the rename can replace the stored trace.
        if (packed.empty() || !out.flush()) {
            ADD_FAILURE() << "cannot write " << tmp;
            return false;
        }
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        ADD_FAILURE() << "cannot write " << path << ": " << ec.message();
        return false;
    }
    // Removed only once the packed file is in place, so a failed write leaves the plain trace
    // readable.
    fs::remove(base + ".trace", ec);
    return true;
}

void golden_note_renewed(const std::string& path, size_t first_line) {
    std::printf("golden renewed: %s (first differing line %zu)\n", path.c_str(), first_line);
    std::fflush(stdout);
}

// A missing file reads as an empty `stored`, which marks a first baseline. With "00ab" stored and
// "00cd" made, a plain run returns kDiffers and leaves the file alone; a renewing run writes
// "00cd" and returns kRenewed, with `want` still "00ab".
GoldenHash golden_hash_check(const std::string& hash_path, const std::string& have, std::string* want) {
    std::string stored;
    {
        std::ifstream in(hash_path);
        in >> stored;
    }
    if (want) *want = stored;
    if (stored == have) return GoldenHash::kSame;
    const bool first = stored.empty();
    if (first && !golden_first_write_allowed(hash_path)) return GoldenHash::kDiffers;
    if (!first && !golden_renewing()) return GoldenHash::kDiffers;
    std::error_code ec;
    fs::create_directories(fs::path(hash_path).parent_path(), ec);
    std::ofstream out(hash_path);
    out << have << "\n";
    if (!out.flush()) {
        ADD_FAILURE() << "cannot write " << hash_path;
        return GoldenHash::kDiffers;
    }
    // A hash has no lines to point at, hence 0.
    if (!first) golden_note_renewed(hash_path, 0);
    return first ? GoldenHash::kWritten : GoldenHash::kRenewed;
}
