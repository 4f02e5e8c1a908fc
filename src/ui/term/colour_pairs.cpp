/*
 * Hands out curses colour pairs on demand: start sets the limits and forgets earlier pairs, then
 * pairFor initialises the next number for a new combination and remembers it.
 */
#include "ui/term/colour_pairs.hpp"

#include <algorithm>

#include "ui/term/curses_include.hpp"

namespace velkaro::ui::term {

void ColourPairs::start(int colours, int pairs) {
    made_.clear();
    colours_ = colours >= 8 ? colours : 0;
    // setcchar takes the pair as a short.
    limit_ = colours_ ? std::min(pairs, 32767) : 0;
    next_ = 1;
}

int ColourPairs::pairFor(const TerminalColours& c) {
    if (colours_ == 0 || c.fg < 0 || c.bg < 0) return 0;
    // One key per combination while bg is below 1024: 15 on 1 gives 15361.
    const int key = c.fg * 1024 + c.bg;
    if (const auto it = made_.find(key); it != made_.end()) return it->second;
    if (next_ >= limit_) return 0;
#if defined(NCURSES_EXT_COLORS)
    const int ok = init_extended_pair(next_, c.fg, c.bg);
#else
    const int ok =
        init_pair(static_cast<short>(next_), static_cast<short>(c.fg), static_cast<short>(c.bg));
#endif
    if (ok != OK) return 0;
    made_.emplace(key, next_);
    return next_++;
}

}  // namespace velkaro::ui::term
