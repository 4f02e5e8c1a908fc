#pragma once
// The mounted file systems as the system lists them: /proc/self/mounts on
// Linux, getmntinfo on the BSDs and macOS; where there is neither, none (the
// drive list is then "/" alone).

#include <vector>

#include "platform/mount_table.hpp"

namespace velkaro::platform {

class MountSource {
public:
    MountSource() = default;
    ~MountSource();
    MountSource(const MountSource&) = delete;
    MountSource& operator=(const MountSource&) = delete;

    // False only when the system tells that the table is as it was at the
    // last read (Linux: no POLLPRI on the open table); the file lists ask
    // for the drives often.
    bool mayHaveChanged();
    std::vector<MountEntry> read();

private:
    int fd_ = -1;
    bool read_ = false;
};

}  // namespace velkaro::platform
