// The file named on the command line, opened as the user would open it.

#include <cctype>
#include <string>

#include "mainwin/program.hpp"
#include "pilots/pilot_handlers.hpp"

namespace velkaro::mainwin {

namespace {

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool isPilotFileName(const std::string& name) {
    return name.size() > 4 && sameIgnoringCase(name.substr(name.size() - 4), ".PLT");
}

// The roster shown on `directory` (empty: the working one), with `name`
// chosen and loaded as a double click loads it.
void openPilotFile(Program& p, const std::string& directory, const std::string& name) {
    pilots::PilotsDialog& d = p.pilots;
    if (!directory.empty()) d.File1->setPath(directory);
    pilots::openPilotDialog(p.pilotView);
    for (int i = 0; i < d.File1->itemCount(); ++i) {
        if (!sameIgnoringCase(d.File1->item(i), name)) continue;
        d.File1->setSelectedIndex(i);
        return pilots::loadPilotFromRoster(p.pilotView);
    }
    p.desktop.messageBox("Pilot File Not Found:\r" + name, ui::msgbox::OkOnly, "Edit Pilot Data");
}

}  // namespace

void openAtStart(Program& p, const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    std::string directory;
    if (slash != std::string::npos) {
        directory = slash == 0 ? "/" : file.substr(0, slash);
        if (directory[0] != '/') directory = platform::joinPath(p.fs.currentDirectory(), directory);
    }
    if (isPilotFileName(name)) return openPilotFile(p, directory, name);
    dialogs::FileDialog& d = p.open;
    // A directory that cannot be listed leaves the name with it, which the
    // load then reports as not found.
    const bool listed = directory.empty() || d.Dir1->setPath(directory);
    d.tbFilename->setText(listed ? name : file);
    loadOverlayFile(p.fileView);
}

}  // namespace velkaro::mainwin
