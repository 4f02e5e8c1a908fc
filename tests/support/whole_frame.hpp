#pragma once
// The check that makes drawing only what changed safe: the grid the desktop
// keeps up to date frame by frame equals the same state composed from nothing.

#include <gtest/gtest.h>

#include <string>

#include "ui/desktop.hpp"

namespace velkaro::testsupport {

// With nothing pending (as after every render), that is.
inline testing::AssertionResult sameAsWholeFrame(const ui::Desktop& desktop) {
    if (desktop.framePending()) return testing::AssertionSuccess();
    ui::CellGrid whole;
    desktop.composeWhole(whole);
    const ui::CellGrid& kept = desktop.grid();
    for (int r = 0; r < whole.rows(); ++r)
        for (int c = 0; c < whole.cols(); ++c) {
            const ui::Cell& a = kept.at(r, c);
            const ui::Cell& b = whole.at(r, c);
            if (a == b) continue;
            return testing::AssertionFailure()
                   << "cell (" << r << ", " << c << ") kept U+" << std::hex << int(a.ch) << " "
                   << int(a.fg) << "/" << int(a.bg) << ", whole frame U+" << int(b.ch) << " "
                   << int(b.fg) << "/" << int(b.bg) << std::dec
                   << "\nkept row:  " << kept.rowText(r) << "\nwhole row: " << whole.rowText(r);
        }
    if (kept.cursor != whole.cursor)
        return testing::AssertionFailure()
               << "caret kept "
               << (kept.cursor
                       ? std::to_string(kept.cursor->row) + "," + std::to_string(kept.cursor->col)
                       : std::string("none"))
               << ", whole frame "
               << (whole.cursor
                       ? std::to_string(whole.cursor->row) + "," + std::to_string(whole.cursor->col)
                       : std::string("none"));
    return testing::AssertionSuccess();
}

}  // namespace velkaro::testsupport
