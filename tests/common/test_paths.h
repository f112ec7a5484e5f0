#pragma once
// Where the golden files live and where the built programs are. Only
// test_paths.cpp is compiled with the two paths, so every other test source
// compiles to the same object in any build tree or worktree (and the
// compiler cache can share it).
const char* kx_test_data_dir();   // <source>/tests/data
const char* kx_tools_bin_dir();   // the build tree
#define KX_TEST_DATA kx_test_data_dir()
#define KX_TOOLS_BIN kx_tools_bin_dir()
