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
#pragma once
#include <string>
#include <vector>

// The folders to look for the disc's files in, in order (the host sets them:
// the --disc folder, or the usual places).
void kx_disc_set_folders(const std::vector<std::string>& folders);
const std::vector<std::string>& kx_disc_folders();

// Splits a console path into its names inside the disc. False (and the reason
// in why) when the path is refused.
bool kx_disc_split(const char* console_path, std::vector<std::string>* names, std::string* why);

// The host path of a console path, or "" when it is refused or found in none
// of the folders (why then says which, and lists the folders tried).
std::string kx_disc_resolve(const char* console_path, std::string* why = nullptr);

// As kx_disc_resolve, but a file that cannot be found ends the run with a
// message naming it and every folder tried.
std::string kx_disc_require(const char* console_path);
