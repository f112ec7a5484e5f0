// The test-disc builder: the seven archives, the file list and the module
// placeholders of a disc, written from a table of entries.
//
// Each entry names a file by the program's file number (below 688 the common
// archive; from 688 each language archive, made once per language), how it is
// stored (a plain file, a Meltw-packed file, or a pack file), and where the
// program loads it: the builder refuses a file whose size in memory would
// overrun [load_at, region_end) (load_at 0: no fixed place). Streams go into
// the streamed-audio archive by index.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "tools/lib/afs_write.h"

enum class DiscKind { raw, melt, pack };

struct DiscContent {
    std::vector<u8> bytes;            // raw and melt: the file as loaded (melt: before packing)
    std::vector<PackEntry> entries;   // pack
};

struct DiscEntry {
    s32 file_no;
    DiscKind kind;
    u32 load_at;      // where the program loads it (the first destination of a pack)
    u32 region_end;   // end of the region it must fit in
    std::string what;
    std::function<DiscContent(int language)> make;   // language 0-4 (common files get 0)
};

struct DiscStream {
    s32 index;        // file index in the streamed-audio archive
    std::string what;
    std::function<std::vector<u8>()> make;
};

struct DiscSpec {
    std::vector<DiscEntry> files;
    std::vector<DiscStream> streams;
    bool modules = true;   // write the module placeholders
    bool flist = true;     // write HLX_DEMO/0FLIST.DIR
};

// The disc's files in memory: relative path -> bytes. Returns false with err
// when an entry is refused (overrun, duplicate number, too many entries).
struct DiscImage {
    std::vector<std::pair<std::string, std::vector<u8>>> files;
    std::string manifest;
};
bool disc_image(const DiscSpec& spec, DiscImage* out, std::string* err);

// Writes the image under outdir (folders made as needed).
bool disc_write(const std::string& outdir, const DiscImage& image, std::string* err);

// The disc one test run shares: outdir holds the image and, in kDiscStampFile,
// a fingerprint of its files. A folder that already holds this image is left
// as it is (tests may be reading it); otherwise the image is written beside it
// and put in its place. *written tells which.
inline constexpr const char* kDiscStampFile = "KXDISC.STAMP";
bool disc_write_shared(const std::string& outdir, const DiscImage& image, bool* written, std::string* err);

// The synthetic test disc the program runs on without a real disc. Later
// parts add their files here, one entry each.
DiscSpec test_disc_spec();
