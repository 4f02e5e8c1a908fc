#pragma once
// The whole application with pilot files in its working directory, and
// script steps for the `Pilots` dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "pilot_gen.hpp"
#include "pilots/pilot_handlers.hpp"
#include "support/app_harness.hpp"

namespace velkaro::pilots::harness {

using Bytes = std::vector<std::uint8_t>;

class PilotHarness : public testsupport::AppHarness {
public:
    PilotsDialog& d() { return a().pilots; }

    // Writes a generated pilot file and rereads the roster.
    Bytes addPilot(const std::string& name, const gen::PilotSpec& spec) {
        Bytes bytes = gen::makePilot(spec);
        addFile(name, bytes);
        return bytes;
    }
    void addFile(const std::string& name, const Bytes& bytes) {
        testsupport::writeTestFile(dir.file(name), bytes);
        d().File1->refresh();
    }
    Bytes bytesOf(const std::string& name) const {
        return testsupport::readFileBytes(dir.file(name));
    }

    int indexOf(const std::string& name) {
        const auto& items = d().File1->items();
        const auto at = std::find(items.begin(), items.end(), name);
        return at == items.end() ? -1 : static_cast<int>(at - items.begin());
    }
    // Selects a roster entry without firing anything.
    void select(const std::string& name) { d().File1->setSelectedIndex(indexOf(name)); }
    bool shown() const { return desktop.isShown(*app->pilots.form); }

    // Script steps.
    PilotHarness& openEditor() {
        backend.alt('f').type("p");
        return *this;
    }
    // A mouse double click on the roster entry (the list is bordered).
    PilotHarness& doubleClickFile(const std::string& name) {
        const ui::Rect b = d().form->screenBounds(*d().File1);
        const int row = b.row + 1 + indexOf(name) - d().File1->topIndex();
        backend.doubleClick(row, b.col + 2);
        return *this;
    }
    // Loads `name` the keyboard way: select it, then Space in the roster;
    // values edited since the last load are let go.
    void loadWithSpace(const std::string& name) {
        select(name);
        d().form->setFocus(*d().File1);
        const bool asks = pilotEditsUnsaved(d());
        backend.type(" ");
        if (asks) backend.type("y");
        run();
    }
    // Enter in the focused control.
    void pressEnterIn(ui::Control& c) {
        d().form->setFocus(c);
        backend.key(ui::Key::Enter);
        run();
    }
    // Shows the dialog the way the menu does, outside a script.
    void show() { openPilotDialog(a().pilotView); }
};

// Bytes 0 and 10 onward are the game's; the size never changes.
inline void expectOnlyOwnedBytesChanged(const Bytes& before, const Bytes& after) {
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[0]);
    EXPECT_TRUE(std::equal(before.begin() + 10, before.end(), after.begin() + 10))
        << "bytes from 10 on changed";
}

inline std::int32_t scoreIn(const Bytes& b) {
    return static_cast<std::int32_t>(std::uint32_t{b[4]} | std::uint32_t{b[5]} << 8 |
                                     std::uint32_t{b[6]} << 16 | std::uint32_t{b[7]} << 24);
}
inline std::uint16_t ratingIn(const Bytes& b) {
    return static_cast<std::uint16_t>(b[8] | b[9] << 8);
}

}  // namespace velkaro::pilots::harness
