// The disc: a host folder holding the disc's files (HLX_DEMO/...).
//
// Console paths such as "cdrom0:\HLX_DEMO\MODULE\PADMAN.IRX;1",
// "HLX_DEMO/g_adx.afs" or "HLX_DEMO\0FLIST.DIR" resolve through one resolver:
// the device prefix "cdrom0:" and the version ";1" are dropped, '\' and '/'
// both separate folders, and each name is matched case-insensitively (an exact
// match first). The folders set with kx_disc_set_folders are tried in order.
// A path that could leave the disc folder is refused: "..", ".", an absolute
// host path, another device, a drive letter or a NUL byte. Every resolution is
// logged with what was tried.
//
// Only regular files are disc files: symbolic links are followed (a link to a
// regular file or to a folder is fine), and a FIFO, device or socket in a
// file's place is an error naming it, never opened.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The folders to look for the disc's files in, in order (the host sets them:
// the --disc folder, or the usual places).
void kx_disc_set_folders(const std::vector<std::string>& folders);
const std::vector<std::string>& kx_disc_folders();

// Splits a console path into its names inside the disc. False (and the reason
// in why) when the path is refused.
bool kx_disc_split(const char* console_path, std::vector<std::string>* names, std::string* why);

// The host path of a console path, or "" when it is refused, found in none of
// the folders (why then lists the folders tried), or found as something that
// cannot be read: a special file, a link to nothing, a folder that cannot be
// read (why then says what and why).
std::string kx_disc_resolve(const char* console_path, std::string* why = nullptr);

// As kx_disc_resolve, but a file that cannot be found ends the run with a
// message naming it and every folder tried.
std::string kx_disc_require(const char* console_path);

// Opens a resolved disc file for reading: a regular file only, checked on the
// opened file itself, and never waiting on a FIFO. Null with the reason in
// why (the path and strerror, or what the file is).
std::FILE* kx_disc_open(const std::string& host_path, std::string* why);
