/*
 * Turns a table of disc entries into complete archives in memory, then writes them to a folder.
 * test_disc_spec collects the entries, whose contents are produced only when disc_image calls
 * their make functions. disc_image passes each entry through build_one, which packs and measures
 * it, sorts the results into seven index-to-bytes maps and serialises those maps in kArchives
 * order. disc_write puts an image straight into a folder, while disc_write_shared fingerprints it
 * first and swaps in a new folder only if the stamp differs. Failures come back as false with a
 * message in err.
 */
#include "tools/lib/disc_build.h"

#include "tools/lib/ipu_encode.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <algorithm>
#include <optional>

#include "tools/lib/card_icons.h"
#include "tools/lib/melt_pack.h"
#include "tools/lib/disc_boot.h"
#include "tools/lib/disc_units.h"
#include "tools/lib/scenes_disc.h"
#include "tools/lib/sound_disc.h"

namespace {

// First number that goes to the language archives, and the amount subtracted to get the index
// there: 687 stays common, 688 becomes index 0 and 700 index 12.
constexpr s32 kLanguageBase = 688;
// Comes to 0xE0000, or 917504 bytes, which is exactly 448 sectors, so padding a packed file to a
// sector cannot push one that fits over the limit.
constexpr u32 kStagingBytes = 0xE73800 - 0xD93800;
// The position is the archive slot used in disc_image: 0 streams, 1 common, 2 + language for the
// rest. Reordering the names would put contents under the wrong file.
const char* const kArchives[7] = {"g_adx.afs",    "afs_data.afs", "usa_data.afs", "fre_data.afs",
                                  "ger_data.afs", "ita_data.afs", "spa_data.afs"};
const char* const kModules[11] = {"IOPRP.IMG",   "SIO2MAN.IRX", "PADMAN.IRX",  "MCMAN.IRX",
                                  "MCSERV.IRX",  "LIBSD.IRX",   "MODHSYN.IRX", "MODMIDI.IRX",
                                  "MODMSIN.IRX", "QSNDDRV.IRX", "CRI_ADXI.IRX"};
// Manifest labels indexed by the DiscKind value, so the order must follow the enum; raw prints as
// "file".
const char* const kKind[3] = {"file", "melt", "pack"};

// Rounds up to whole 2048-byte sectors: 0 stays 0, 1 gives 2048 and 2049 gives 4096.
u32 round_sector(u64 n) { return u32((n + 2047) / 2048 * 2048); }

struct Built {
    std::vector<u8> stored;
    u64 memory = 0;   // bytes it occupies once loaded
};

// Makes one entry for one language and measures it. The pack case adds to b->memory, so b must
// arrive freshly constructed.
bool build_one(const DiscEntry& e, int lang, Built* b, std::string* err) {
    DiscContent c = e.make(lang);
    switch (e.kind) {
        case DiscKind::raw:
            b->stored = c.bytes;
            pad_sectors(b->stored);
            b->memory = b->stored.size();
            break;
        case DiscKind::melt:
            b->stored = melt_pack_w(c.bytes.data(), c.bytes.size());
            pad_sectors(b->stored);
            // The loaded size comes from the unpacked bytes, made even and then rounded to a
            // sector: 4097 bytes count as 4098 and then 6144. The stored size matters only for the
            // staging check below.
            b->memory = round_sector((c.bytes.size() + 1) & ~std::size_t(1));
            if (b->stored.size() > kStagingBytes) {
                *err = "packed file is larger than the staging area";
                return false;
            }
            break;
        case DiscKind::pack:
            if (!pack_build(c.entries, &b->stored, err)) return false;
            // The total assumes that each non-empty entry takes whole sectors of its own. Two
            // unpacked entries of 100 bytes therefore count as 4096, not 2048.
            for (auto& pe : c.entries) {
                if (pe.empty) continue;
                if (pe.packing == Packing::none) {
                    b->memory += round_sector(pe.data.size());
                } else {
                    std::size_t unit = pe.packing == Packing::meltl ? 8 : 2;
                    b->memory += round_sector((pe.data.size() + unit - 1) / unit * unit);
                    // The limit applies to each packed entry separately, not to the pack as a
                    // whole. Entries stored without packing are exempt.
                    if (pack_stored(pe).size() > kStagingBytes) {
                        *err = "a packed entry is larger than the staging area";
                        return false;
                    }
                }
            }
            break;
    }
    return true;
}

bool write_file(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

void make_dirs(const std::string& path) {
    // Creates each parent before its child: "a/b" makes "a", then "a/b". Results are ignored
    // because a folder may already exist; if one could not be made, opening the file inside it
    // fails. Starting at 1 skips the empty prefix of an absolute path.
    for (std::size_t i = 1; i <= path.size(); i++)
        if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0755);
}

std::vector<u8> text(const std::string& s) { return std::vector<u8>(s.begin(), s.end()); }

}  // namespace

// Archives are serialised only after every entry and stream has been accepted. On failure
// out->files is therefore empty, while the manifest keeps the rows written before the refusal.
bool disc_image(const DiscSpec& spec, DiscImage* out, std::string* err) {
    out->files.clear();
    out->manifest.clear();
    // archive 0 streams, 1 common, 2-6 languages
    std::vector<std::map<s32, std::vector<u8>>> arch(7);
    char line[512];
    std::snprintf(line, sizeof line, "%-6s %-5s %-10s %-23s %s\n", "file", "kind", "bytes", "load region", "what");
    out->manifest += line;
    for (auto& e : spec.files) {
        if (e.file_no < 0) {
            *err = "file " + std::to_string(e.file_no) + ": negative number";
            return false;
        }
        bool lang = e.file_no >= kLanguageBase;
        s32 index = lang ? e.file_no - kLanguageBase : e.file_no;
        u64 biggest = 0;
        // A language file is made and checked five times, once per archive, so a single oversized
        // language refuses the whole disc.
        for (int l = 0; l < (lang ? 5 : 1); l++) {
            Built b;
            std::string why;
            if (!build_one(e, l, &b, &why)) {
                *err = "file " + std::to_string(e.file_no) + " (" + e.what + "): " + why;
                return false;
            }
            // The sum is taken in 64 bits so a high address cannot wrap. region_end is exclusive,
            // so a file ending exactly there is accepted.
            if (e.load_at && u64(e.load_at) + b.memory > e.region_end) {
                char m[256];
                std::snprintf(m, sizeof m, "file %d (%s%s): %llu bytes at 0x%08x overrun its region ending at 0x%08x",
                              e.file_no, e.what.c_str(), lang ? (", language " + std::to_string(l)).c_str() : "",
                              (unsigned long long)b.memory, e.load_at, e.region_end);
                *err = m;
                return false;
            }
            auto& a = arch[std::size_t(lang ? 2 + l : 1)];
            // Checked before storing, since the assignment below would silently replace the
            // earlier file.
            if (a.count(index)) {
                *err = "file " + std::to_string(e.file_no) + " is in the table twice";
                return false;
            }
            a[index] = std::move(b.stored);
            // The manifest has one row per entry, so a language file shows its largest size over
            // the five languages.
            if (b.memory > biggest) biggest = b.memory;
        }
        char region[64] = "-";
        if (e.load_at) std::snprintf(region, sizeof region, "0x%08x..0x%08x", e.load_at, e.region_end);
        std::snprintf(line, sizeof line, "%-6d %-5s %-10llu %-23s %s%s\n", e.file_no, kKind[int(e.kind)],
                      (unsigned long long)biggest, region, e.what.c_str(), lang ? " (each language)" : "");
        out->manifest += line;
    }
    for (auto& s : spec.streams) {
        if (s.index < 0 || arch[0].count(s.index)) {
            *err = "stream " + std::to_string(s.index) + ": bad or repeated index";
            return false;
        }
        arch[0][s.index] = s.make();
        std::snprintf(line, sizeof line, "s%-5d %-5s %-10zu %-23s %s\n", s.index, "adx", arch[0][s.index].size(), "-",
                      s.what.c_str());
        out->manifest += line;
    }
    std::string flist = "KXFLIST 1\n";
    for (int a = 0; a < 7; a++) {
        // The common archive always reaches file 687, so every common number opens.
        s32 count = a == 1 ? kLanguageBase : 1;
        // The map is ordered, so its last key is the highest index: a language archive whose
        // highest file is 700 needs 13 slots. An archive with no files still gets one slot.
        if (!arch[std::size_t(a)].empty()) count = std::max(count, arch[std::size_t(a)].rbegin()->first + 1);
        // Indices without a file stay nullopt, which keeps the later files at their own numbers.
        std::vector<std::optional<std::vector<u8>>> files(static_cast<std::size_t>(count));
        for (auto& [i, bytes] : arch[std::size_t(a)]) files[std::size_t(i)] = bytes;
        std::string path = std::string("HLX_DEMO/") + kArchives[a];
        out->files.emplace_back(path, afs_build(files));
        // One line per archive, size first, in slot order. The list names neither itself nor the
        // module placeholders.
        flist += std::to_string(out->files.back().second.size()) + " " + path + "\n";
    }
    if (spec.flist) out->files.emplace_back("HLX_DEMO/0FLIST.DIR", text(flist));
    if (spec.modules) {
        for (const char* m : kModules)
            out->files.emplace_back(std::string("HLX_DEMO/MODULE/") + m,
                                    text(std::string("kestrax test disc: placeholder for the I/O-processor module ") +
                                         m + ". The program's I/O-processor stand-in does not run module code.\n"));
    }
    return true;
}

// Stops at the first file it cannot write and leaves the earlier ones in place; disc_write_shared
// relies on a scratch folder for that reason.
bool disc_write(const std::string& outdir, const DiscImage& image, std::string* err) {
    for (auto& [rel, bytes] : image.files) {
        std::string path = outdir + "/" + rel;
        make_dirs(path.substr(0, path.rfind('/')));
        if (!write_file(path, bytes)) {
            *err = "cannot write " + path;
            return false;
        }
    }
    return true;
}

namespace {

// A 64-bit FNV-1a hash over paths, sizes and contents in image order, followed by the file count.
// The manifest is left out, so a change in descriptions alone does not cause a rewrite.
std::string image_fingerprint(const DiscImage& image) {
    u64 h = 0xcbf29ce484222325ull;
    auto mix = [&h](const u8* p, std::size_t n) {
        for (std::size_t i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001b3ull;
    };
    for (auto& [rel, bytes] : image.files) {
        u64 size = bytes.size();
        // The extra byte is the string's terminating zero. With the size hashed next, it marks
        // where path and contents end, so bytes moved from one file to its neighbour change the
        // input.
        mix(reinterpret_cast<const u8*>(rel.data()), rel.size() + 1);
        mix(reinterpret_cast<const u8*>(&size), sizeof size);
        mix(bytes.data(), bytes.size());
    }
    char text[40];
    std::snprintf(text, sizeof text, "%016llx %zu\n", static_cast<unsigned long long>(h), image.files.size());
    return text;
}

}  // namespace

bool disc_write_shared(const std::string& outdir, const DiscImage& image, bool* written, std::string* err) {
    namespace fs = std::filesystem;
    const std::string stamp = image_fingerprint(image);
    *written = false;
    {
        std::ifstream in(outdir + "/" + kDiscStampFile);
        std::string have((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A missing stamp reads as an empty string, which never equals the fingerprint. Only the
        // stamp is compared, not the files beside it, so deleting the stamp forces a rewrite.
        if (have == stamp) return true;
    }
    // Both names are siblings of outdir, so the renames stay within one parent folder, and the
    // process id keeps concurrent runs out of each other's scratch folders.
    const std::string fresh = outdir + ".new." + std::to_string(::getpid());
    const std::string old = outdir + ".old." + std::to_string(::getpid());
    std::error_code ec;
    // Clears leftovers of an earlier run that had the same process id; otherwise its files could
    // end up in the new disc.
    fs::remove_all(fresh, ec);
    DiscImage with_stamp;
    with_stamp.files.emplace_back(kDiscStampFile, std::vector<u8>(stamp.begin(), stamp.end()));
    // The stamp goes in last, and only if the image was written, so a folder cut short by a failed
    // write carries no stamp.
    if (!disc_write(fresh, image, err) || !disc_write(fresh, with_stamp, err)) {
        fs::remove_all(fresh, ec);
        return false;
    }
    // A folder cannot be renamed onto one that has contents, so the present disc is moved away
    // first. On a first run there is nothing to move.
    if (fs::exists(outdir)) {
        fs::rename(outdir, old, ec);
        if (ec) {
            *err = "cannot move " + outdir + " aside: " + ec.message();
            fs::remove_all(fresh, ec);
            return false;
        }
    }
    fs::rename(fresh, outdir, ec);
    if (ec) {
        *err = "cannot put the disc in " + outdir + ": " + ec.message();
        return false;
    }
    // The previous disc is deleted only once the new one is in place. A failed deletion is ignored
    // and leaves the result a success.
    fs::remove_all(old, ec);
    *written = true;
    return true;
}

DiscSpec test_disc_spec() {
    DiscSpec spec;
    auto marker = [](std::string s) {
        // Captures s by value because the returned function runs long after marker has returned.
        // The language number makes the five copies differ, which shows which archive a file was
        // read from.
        return [s](int lang) {
            DiscContent c;
            std::string t = s + " (language " + std::to_string(lang) + ")\n";
            c.bytes.assign(t.begin(), t.end());
            return c;
        };
    };
    // Markers at the edges of the file numbering.
    spec.files.push_back({687, DiscKind::raw, 0, 0, "last file of the common archive", marker("common file 687")});
    spec.files.push_back({688, DiscKind::raw, 0, 0, "first file of a language archive", marker("language file 0")});
    spec.files.push_back({700, DiscKind::raw, 0, 0, "file 12 of a language archive", marker("language file 12")});
    // Sound packs 415-465 and the music and voice streams.
    sound_disc_add(&spec);
    // The boot pictures, the now-loading pictures and the font.
    boot_disc_add(&spec);
    // The menu, demo and campaign scenes' pictures, packs and models.
    scenes_disc_add(&spec);
    // The stage pack of stage 1 (file 338 + 1) with its animated picture
    // stream in entry 11: three 96 x 64 pictures of bars. Its other entries
    // (models, textures, floor) come with the stage loaders.
    spec.files.push_back({339, DiscKind::pack, 0, 0, "stage 1 pack: picture stream in entry 11", [](int) {
                              DiscContent c;
                              c.entries.resize(12);
                              // Entries 0 to 10 are flagged empty, so build_one counts no memory
                              // for them, yet they keep the stream at index 11.
                              for (int i = 0; i < 11; i++) c.entries[std::size_t(i)].empty = true;
                              std::vector<std::vector<u8>> frames;
                              for (int phase = 0; phase < 3; phase++)
                                  frames.push_back(ipu_test_frame(IpuPattern::Bars, 96, 64, phase));
                              c.entries[11].data = ipu_encode_stream(frames, 96, 64);
                              return c;
                          }});
    units_disc_add(&spec);
    // The memory card's icon files (pack 467).
    card_icons_disc_add(&spec);
    return spec;
}
