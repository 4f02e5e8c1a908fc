#pragma once
// The message box: text split into lines at carriage returns, a title, and
// the buttons its kind asks for. Modal for the handler that opens it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/cell_grid.hpp"
#include "ui/event.hpp"
#include "ui/theme.hpp"

namespace velkaro::ui {

// Kinds and results, numbered as the program's callers know them.
namespace msgbox {
inline constexpr int OkOnly = 0;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
// The parts of a kind: which buttons, and which of them is the default.
inline constexpr int ButtonsPart = 7;
inline constexpr int DefaultButtonPart = 0x300;

inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace msgbox

class MessageBoxView {
public:
    MessageBoxView(std::string_view text, int kind, std::string_view title);

    // A chosen result, or nothing while the box stays open.
    std::optional<int> handleKey(const KeyEvent& k);
    std::optional<int> handleMouse(const MouseEvent& m);
    // What closing the box without a choice gives (end of input): its default.
    int defaultResult() const { return buttons_[defaultIndex_].result; }

    void draw(CellGrid& grid, const ColourScheme& s) const;
    Rect bounds() const { return bounds_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    struct Button {
        std::string caption;
        int result;
        int col = 0;  // relative to the box
    };
    std::vector<std::string> lines_;
    std::string title_;
    char icon_ = 0;
    std::vector<Button> buttons_;
    int defaultIndex_ = 0;
    int focus_ = 0;
    Rect bounds_;
    int buttonRow_ = 0;
};

}  // namespace velkaro::ui
