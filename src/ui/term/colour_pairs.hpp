#pragma once
// The colour pairs of the running curses screen, made as cells first need them.

#include <unordered_map>

#include "ui/term/colour_map.hpp"

namespace velkaro::ui::term {

class ColourPairs {
public:
    // After start_color: what the terminal has (COLORS, COLOR_PAIRS); 0
    // colours for a terminal without colour.
    void start(int colours, int pairs);
    int colours() const { return colours_; }

    // The pair that shows `c`; 0 (the terminal's default colours) without
    // colour or once every pair is taken.
    int pairFor(const TerminalColours& c);

private:
    std::unordered_map<int, int> made_;
    int colours_ = 0;
    int limit_ = 0;
    int next_ = 1;  // pair 0 is fixed to the terminal's defaults
};

}  // namespace velkaro::ui::term
