#pragma once
// The program's commands as the forms see them: ids, the keys that run them
// from any form, their words on the key-hint line and their menu items. The
// forms layer dispatches ids and knows no command of the program.

#include <array>
#include <span>
#include <string_view>

#include "ui/event.hpp"

namespace velkaro::ui {

// What an id stands for is the program's business.
enum class CommandId : int {};

// A key that runs a command from any form; a letter matches in either case.
struct KeyChord {
    Key key = Key::None;
    char32_t ch = 0;  // Key::Char: the lower-case letter
    int shift = shift::None;

    bool matches(const KeyEvent& k) const {
        if (key == Key::None || k.key != key || k.shift != shift) return false;
        return key != Key::Char || k.ch == ch || (ch >= U'a' && ch <= U'z' && k.ch == ch - 32);
    }
};

constexpr KeyChord ctrl(char32_t letter) { return {Key::Char, letter, shift::Ctrl}; }

// Where a command's words stand on the key-hint line while it is enabled:
// before the forms' own hints (left out where the line has no room), or
// after them.
enum class HintPlace { None, First, Last };

struct CommandSpec {
    CommandId id;
    std::string_view menuItem = {};  // the name of its item in the main menu, or empty
    std::array<KeyChord, 2> keys{};  // Key::None for none
    std::string_view hint = {};      // "Ctrl+Q Exit"
    HintPlace hintPlace = HintPlace::None;
};

class CommandTable {
public:
    virtual ~CommandTable() = default;
    virtual std::span<const CommandSpec> commands() const = 0;
    // Its menu item is enabled, its hint shown.
    virtual bool enabled(CommandId id) const = 0;
    // A key runs its command whether or not it is enabled: a command with
    // nothing to do does nothing.
    virtual void run(CommandId id) = 0;
};

}  // namespace velkaro::ui
