#pragma once
#include <string>

#include "ui/control.hpp"

namespace velkaro::ui {

inline constexpr char32_t kEllipsis = U'\u2026';

// A line of text in its own colour; takes no focus.
class Label : public Control {
public:
    Label(std::string name, Rect bounds, std::string caption, Colour foreColour = vga::Black);

    std::string caption;
    Colour foreColour;
    Colour backColour = vga::LightGrey;
    // A caption longer than the label then ends in kEllipsis at its last
    // cell. Off for the fixed captions that layouts cut on purpose.
    bool ellipsis = false;

    void draw(Painter& p, const DrawContext& ctx) const override;
};

// A captioned border that holds other controls.
class Frame : public Control {
public:
    Frame(std::string name, Rect bounds, std::string caption);

    std::string caption;
    Colour foreColour = vga::Black;

    Point interiorOrigin() const override { return {1, 1}; }
    void draw(Painter& p, const DrawContext& ctx) const override;
};

}  // namespace velkaro::ui
