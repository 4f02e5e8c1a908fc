#pragma once
// The whole-program scenario, in phases: load a file through the Open
// dialog, move down the ship list, move the focus round the main window with
// Tab, open the Open dialog again, type into its name box. velkaro gets the keys a terminal sends
// for these; the ncurses reference program gets one key per step that brings up the same screen
// (see frame_file.hpp), so both draw the same frames for the same steps.

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::bench {

inline constexpr std::string_view kOverlayName = "XW12.OVL";
inline constexpr int kRepeats = 10;  // of the down, focus and char phases

struct Step {
    std::string phase;
    std::string velkaroKeys;
    std::string referenceKeys;
};

// Down arrow in keypad mode (both programs switch it on), as xterm sends it.
inline constexpr std::string_view kDownKey = "\033OB";
inline constexpr std::string_view kF12Key = "\033[24~";

// The steps of the named phases, in the order given. "unhandled" is not
// among allPhases: it only counts instructions after "load".
inline std::vector<Step> scenarioSteps(const std::vector<std::string>& phases) {
    std::vector<Step> steps;
    for (const std::string& p : phases) {
        // Alt+F, Open..., the name typed, Enter.
        if (p == "load") steps.push_back({p, "\033foxw12.ovl\r", "L"});
        if (p == "down")
            for (int i = 0; i < kRepeats; ++i)
                steps.push_back({p, std::string(kDownKey), std::string(kDownKey)});
        if (p == "focus")
            for (int i = 0; i < kRepeats; ++i) steps.push_back({p, "\t", "\t"});
        if (p == "dialog") steps.push_back({p, "\033fo", "O"});
        // A key nobody takes (F12 in the ship list): nothing changes on screen.
        if (p == "unhandled")
            for (int i = 0; i < kRepeats; ++i)
                steps.push_back({p, std::string(kF12Key), std::string(kF12Key)});
        if (p == "char")
            for (int i = 0; i < kRepeats; ++i)
                steps.push_back({p, std::string(1, char('a' + i)), std::string(1, char('a' + i))});
    }
    return steps;
}

inline const std::vector<std::string>& allPhases() {
    static const std::vector<std::string> phases = {"load", "down", "focus", "dialog", "char"};
    return phases;
}

}  // namespace velkaro::bench
