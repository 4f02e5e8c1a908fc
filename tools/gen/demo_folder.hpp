#pragma once
// A folder to try the program on: one overlay file of each release and three
// pilot files, all synthetic.

#include <string>
#include <vector>

#include "platform/file_system.hpp"

namespace velkaro::gen {

struct DemoFile {
    std::string name;  // "XW11A.OVL"
    bool created = false;
    std::string note;  // why it was not created
};

// Creates `directory` if needed and every demo file that does not exist yet;
// existing files are never touched. Fails only when the folder cannot be made
// or a file cannot be written.
platform::Status makeDemoFolder(const std::string& directory,
                                std::vector<DemoFile>* files = nullptr);

}  // namespace velkaro::gen
