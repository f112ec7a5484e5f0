// Small checked writes for the host's output files.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

// Writes all n bytes to fd (at offset at, or at the file position when at is
// negative), going on after interrupted and partial writes. False with errno
// set on failure (a write that makes no progress counts as ENOSPC).
bool kx_write_all(int fd, const void* data, std::size_t n, off_t at = -1);

// "what path: reason" from errno.
std::string kx_errno_text(const std::string& what, const std::string& path);
