// The golden store: per-update traces kept in tests/data, packed with zstd
// (NAME.trace.zst) or, for traces not yet packed, as plain text (NAME.trace).
// Reading takes whichever is there. Writing (a first baseline or a renewal)
// always writes the packed form and removes a plain file of the same name.
//
// KX_RENEW_GOLDENS=1 in the environment turns a mismatch into a renewal: the
// golden is rewritten with what the run produced, the test passes, and a line
// "golden renewed: PATH (first differing line N)" says what moved.
// scripts/renew-goldens.sh runs chosen tests this way.
#pragma once
#include <string>
#include <vector>

// True when KX_RENEW_GOLDENS is set to a value other than "0" or empty.
bool golden_renewing();

// A golden that is not stored is written as a first baseline and its test is
// skipped, except under CI (the CI variable set, as .ci/run runs): there a
// missing golden means a test compares against the wrong folder or a file was
// left out of a commit, so it is a failure naming the path. True when the
// caller may write the first baseline.
bool golden_first_write_allowed(const std::string& path);

// Reads the trace stored under `base` (a path without extension): the packed
// file first, then the plain one. False when neither exists; a damaged packed
// file ends the test with a failure naming it (and reads as empty).
bool golden_read_trace(const std::string& base, std::vector<std::string>& lines);

// Writes the trace packed as base.trace.zst (creating the folder) and removes
// base.trace. False (with a test failure) when it cannot be written.
bool golden_write_trace(const std::string& base, const std::vector<std::string>& lines);

// Packs and unpacks whole buffers (the trace files; tests/golden's own tests).
std::string golden_pack(const std::string& text);
bool golden_unpack(const std::string& packed, std::string& text);

// Says that a golden was renewed (stdout, one line).
void golden_note_renewed(const std::string& path, size_t first_line);

// A stored frame hash (one hex word in a .hash file) against the one a run
// made. kWritten: none was stored and `have` is now (the caller skips);
// kRenewed: it differed and KX_RENEW_GOLDENS rewrote it; kDiffers: a failure
// for the caller to report. The caller writes the picture beside it.
enum class GoldenHash { kSame, kWritten, kRenewed, kDiffers };
GoldenHash golden_hash_check(const std::string& hash_path, const std::string& have, std::string* want = nullptr);
