#pragma once
// Flushing a descriptor's data to the disk itself.

namespace velkaro::platform {

// 0 once what was written through `fd` is on the disk, else the errno. Where
// the system has F_FULLFSYNC (macOS, whose fsync stops at the drive's cache),
// that, and fsync where the file system cannot do it; elsewhere fsync.
int flushToDisk(int fd);

}  // namespace velkaro::platform
