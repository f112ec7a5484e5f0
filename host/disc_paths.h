// Where the host looks for the disc's files.
#pragma once
#include <string>
#include <vector>

// The usual places, in order: next to the program (the folder holding the
// executable), the current folder, and the user's data folder
// ($XDG_DATA_HOME/kestrax/disc, else ~/.local/share/kestrax/disc).
std::vector<std::string> kx_host_disc_candidates();

// Sets the disc folders: only disc_dir when it is given (--disc DIR; a folder
// that does not exist or cannot be read ends the run with a message saying
// which), else the usual places.
void kx_host_disc_setup(const char* disc_dir);
