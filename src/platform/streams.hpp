#pragma once
// Whole texts read from anything readable: a regular file, a FIFO, a pipe,
// a terminal. Unlike ByteFile this reads once from start to end, so a patch
// may come from a pipe or a process substitution.

#include <cstddef>
#include <streambuf>
#include <string>

#include "platform/file_system.hpp"

namespace velkaro::platform {

struct StreamText {
    std::string text;
    bool tooLarge = false;  // more than the limit: `text` holds the first limit + 1 bytes
    Status status;
};

// The text of `path`, read to its end or to `limit` + 1 bytes.
StreamText readStream(const std::string& path, std::size_t limit);

// The process's standard input and output as stream buffers: a read or
// write that failed throws std::system_error with the system's cause
// (closed, a folder, a full disk), where std::cin would take it as the end
// and std::cout would keep it from the program. Writing to a pipe whose
// reader is gone raises SIGPIPE, as for any program in a pipeline.
std::streambuf& standardInput();
std::streambuf& standardOutput();

}  // namespace velkaro::platform
