#pragma once
// The screen colour scheme: numbered entries, written by the program at
// start-up; entries it does not set keep these defaults.

#include <array>

#include "ui/colour.hpp"

namespace velkaro::ui {

enum class SchemeEntry : int {
    AccessKey = 0,
    DesktopBackground = 1,
    DesktopText = 2,
    FormBorder = 3,
    ScrollBar = 4,
    Shadow = 5,
    FocusMark = 6,
    SelectionBackground = 7,
    DisabledText = 8,
    MenuBackground = 9,
    MenuText = 10,
    HighlightBackground = 11,
    HighlightText = 12,
    SelectionText = 13,
    HintBackground = 14,
    HintText = 15,
    TitleBackground = 16,
    TitleText = 17,
    InactiveTitleBackground = 18,
    InactiveTitleText = 19,
};

inline constexpr int kSchemeEntries = 20;

class ColourScheme {
public:
    ColourScheme();
    Colour operator[](SchemeEntry e) const { return entries_[static_cast<int>(e)]; }
    void set(SchemeEntry e, Colour c) { entries_[static_cast<int>(e)] = c; }
    void set(int index, Colour c) {
        if (index >= 0 && index < kSchemeEntries) entries_[index] = static_cast<Colour>(c & 15);
    }

private:
    std::array<Colour, kSchemeEntries> entries_;
};

}  // namespace velkaro::ui
