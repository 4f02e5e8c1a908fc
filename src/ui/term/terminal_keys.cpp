#include "ui/term/terminal_keys.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

// clang-format off
#include "ui/term/curses_include.hpp"
// Last: its capability macros (bell, lines) would clash with names above.
#include <term.h>
// clang-format on

namespace velkaro::ui::term {

namespace {

bool codeIsBound(int code) {
    char* bound = keybound(code, 0);
    if (!bound) return false;
    std::free(bound);
    return true;
}

// curses numbers the terminal's extended key capabilities upward from
// KEY_MAX, one code per extended string capability; only codes from there
// on can be bound to anything but our own sequences.
int firstCodeAfterTerminals() {
    return cur_term ? KEY_MAX + int{cur_term->type.ext_Strings} : KEY_MAX;
}

// A key code no sequence uses yet, above curses' own. Asking curses for each
// code walks its whole key tree, so only the codes it may have given out are
// asked about.
int freshCode() {
    static int next = KEY_MAX + 256;
    const int mayBeBound = firstCodeAfterTerminals();
    while (next < mayBeBound && codeIsBound(next)) ++next;
    return next++;
}

// The code `sequence` decodes to, teaching it to curses under `wanted` (or a
// fresh code) if it decodes to nothing; 0 if it cannot be used.
int codeForSequence(const char* sequence, int wanted) {
    const int known = key_defined(sequence);
    if (known > 0) return known;
    if (known < 0) return 0;  // a prefix of, or prefixed by, another key
    const int code = wanted > 0 ? wanted : freshCode();
    return define_key(sequence, code) == OK ? code : 0;
}

// The terminal's extended string capabilities (kUP5 and the like) by name,
// read once from its description: tigetstr compares a name with each of them
// in turn, and the modified keys ask for seventy names.
class ExtendedStrings {
public:
    ExtendedStrings() {
        if (!cur_term) return;
        const TERMTYPE& type = cur_term->type;
        // Extended strings come last among the strings; their names follow
        // those of the extended booleans and numbers.
        const int firstValue = type.num_Strings - type.ext_Strings;
        const int firstName = type.ext_Booleans + type.ext_Numbers;
        caps_.reserve(type.ext_Strings);
        for (int i = 0; i < type.ext_Strings; ++i)
            caps_.push_back({type.ext_Names[firstName + i], type.Strings[firstValue + i]});
        std::ranges::sort(caps_, {}, &Cap::name);
    }

    // What tigetstr answers for `name`.
    const char* get(const std::string& name) const {
        const auto at = std::ranges::lower_bound(caps_, std::string_view(name), {}, &Cap::name);
        if (at != caps_.end() && at->name == name) return at->value;
        return tigetstr(name.c_str());  // one of the standard capabilities, or none
    }

private:
    struct Cap {
        std::string_view name;
        const char* value;
    };
    std::vector<Cap> caps_;
};

}  // namespace

KeyTable loadTerminalKeys() {
    KeyTable t;
    struct Standard {
        int code;
        Key key;
        int shiftState;
    };
    const Standard standard[] = {
        {KEY_UP, Key::Up, shift::None},
        {KEY_DOWN, Key::Down, shift::None},
        {KEY_LEFT, Key::Left, shift::None},
        {KEY_RIGHT, Key::Right, shift::None},
        {KEY_HOME, Key::Home, shift::None},
        {KEY_END, Key::End, shift::None},
        {KEY_PPAGE, Key::PageUp, shift::None},
        {KEY_NPAGE, Key::PageDown, shift::None},
        {KEY_IC, Key::Insert, shift::None},
        {KEY_DC, Key::Delete, shift::None},
        {KEY_BACKSPACE, Key::Backspace, shift::None},
        {KEY_ENTER, Key::Enter, shift::None},
        {KEY_BTAB, Key::BackTab, shift::None},
        {KEY_SR, Key::Up, shift::Shift},
        {KEY_SF, Key::Down, shift::Shift},
        {KEY_SLEFT, Key::Left, shift::Shift},
        {KEY_SRIGHT, Key::Right, shift::Shift},
        {KEY_SHOME, Key::Home, shift::Shift},
        {KEY_SEND, Key::End, shift::Shift},
        {KEY_SIC, Key::Insert, shift::Shift},
        {KEY_SDC, Key::Delete, shift::Shift},
        {KEY_SPREVIOUS, Key::PageUp, shift::Shift},
        {KEY_SNEXT, Key::PageDown, shift::Shift},
        // Where Home and End send the VT220's Find and Select (\E[1~, \E[4~).
        {KEY_FIND, Key::Home, shift::None},
        {KEY_SELECT, Key::End, shift::None},
        // The keypad's corners, with Num Lock off.
        {KEY_A1, Key::Home, shift::None},
        {KEY_A3, Key::PageUp, shift::None},
        {KEY_C1, Key::End, shift::None},
        {KEY_C3, Key::PageDown, shift::None},
    };
    for (const Standard& s : standard) t.add(s.code, s.key, s.shiftState);
    for (int n = 0; n < 12; ++n) {
        const Key f = static_cast<Key>(static_cast<int>(Key::F1) + n);
        t.add(KEY_F(1 + n), f);
        t.add(KEY_F(13 + n), f, shift::Shift);  // xterm numbers Shift+F1 as F13
    }

    struct Plain {
        const char* sequence;
        int code;
    };
    const Plain plain[] = {
        {"\033[A", KEY_UP},
        {"\033[B", KEY_DOWN},
        {"\033[C", KEY_RIGHT},
        {"\033[D", KEY_LEFT},
        {"\033[H", KEY_HOME},
        {"\033[F", KEY_END},
        {"\033OA", KEY_UP},
        {"\033OB", KEY_DOWN},
        {"\033OC", KEY_RIGHT},
        {"\033OD", KEY_LEFT},
        {"\033OH", KEY_HOME},
        {"\033OF", KEY_END},
        // Home and End as tmux, screen and rxvt send them.
        {"\033[1~", KEY_HOME},
        {"\033[4~", KEY_END},
        {"\033[7~", KEY_HOME},
        {"\033[8~", KEY_END},
    };
    for (const Plain& p : plain) codeForSequence(p.sequence, p.code);

    const ExtendedStrings extended;
    for (const ModifiedKey& m : modifiedKeys()) {
        int code = 0;
        const char* fromTerminfo = m.capName.empty() ? nullptr : extended.get(m.capName);
        if (isTerminfoString(fromTerminfo)) code = codeForSequence(fromTerminfo, 0);
        if (code <= 0) code = codeForSequence(m.xtermSequence.c_str(), 0);
        if (code > 0) t.add(code, m.key, m.shift);
    }
    return t;
}

}  // namespace velkaro::ui::term
