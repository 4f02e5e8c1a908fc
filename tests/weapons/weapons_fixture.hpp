#pragma once
// The whole application with a generated V1.2 file loaded, for the weapons
// and rack dialogs.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/app_harness.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons::testing {

struct LoadedApp : ::testing::Test {
    testsupport::AppHarness h;

    void SetUp() override {
        h.makeOverlay("XW.OVL", "1.2", 3);
        h.open("xw.ovl");
        ASSERT_TRUE(h.a().state.fileLoaded());
    }

    mainwin::Program& a() { return h.a(); }
    ovl::ShipRecord& ship() {
        return a().state.ships.at(static_cast<std::size_t>(a().state.currentShipIndex));
    }
    ovl::ShipRacks& racks() {
        return a().state.racks.at(static_cast<std::size_t>(a().state.currentShipIndex));
    }
    bool shown(const ui::Form& f) const { return h.desktop.isShown(f); }

    // Runs `handler`; a message box it opens is answered with Enter, and the
    // screen it was shown on is returned. A second box fails the test.
    template <class Handler>
    std::optional<ui::CellGrid> withMessageBox(Handler handler) {
        std::optional<ui::CellGrid> box;
        h.backend.then([&](const ui::CellGrid& g) {
            if (h.desktop.messageBoxOpen()) box = g;
        });
        h.backend.key(ui::Key::Enter);
        h.backend.then([&](const ui::CellGrid& g) {
            if (h.desktop.messageBoxOpen()) ADD_FAILURE() << "a second message box:\n" << g.text();
        });
        handler();
        while (!h.backend.scriptDone()) h.backend.nextEvent(-1);  // what no box took
        return box;
    }
};

}  // namespace velkaro::weapons::testing
