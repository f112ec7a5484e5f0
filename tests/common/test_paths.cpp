/*
 * Wraps two path macros, fixed at compile time, in linkable functions.
 */
#include "tests/common/test_paths.h"

const char* kx_test_data_dir() { return KX_TEST_DATA_DIR; }
const char* kx_tools_bin_dir() { return KX_TOOLS_BIN_DIR; }
