#pragma once
// Everything the program knows about the open overlay file. It lives for the
// whole run and a successful load replaces it as a whole.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "edit/edit_history.hpp"
#include "ovl/game_version.hpp"
#include "ovl/overlay_file.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"
#include "platform/file_system.hpp"

namespace velkaro::edit {

struct OpenFile {
    const ovl::GameVersion* version = nullptr;  // null until a file is loaded
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
    std::string openFileName;       // as shown: upper case
    std::string openFileDirectory;
    std::string openFileListedName;  // as the directory lists it, for opening it again
    int currentShipIndex = 0;
    SettingMarks settingMarks{};
    // The tables as the file holds them, as loaded or last written.
    StoredTables inFile;
    // The tables differ from inFile: kept by every step, undo, redo, load
    // and save (nothing else changes the tables).
    bool tablesUnsaved = false;
    // Since the load; Save and Save As keep it.
    EditHistory history;
    // The whole file as loaded or last written, and which state of which
    // file that was: a save that finds another one asks first.
    std::vector<std::uint8_t> fileBytes;
    std::optional<platform::FileIdentity> openFileIdentity;

    bool fileLoaded() const { return version != nullptr; }
    // Where the open file is, by the name its directory lists it under.
    std::string path() const { return platform::joinPath(openFileDirectory, openFileListedName); }
    ovl::OverlayContents contents() const { return {version, ships, racks, settings}; }
};

// A text for the user and the title of the box that shows it.
struct Message {
    std::string text;
    std::string title;
};

}  // namespace velkaro::edit
