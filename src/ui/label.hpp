#pragma once
#include <string>

#include "ui/control.hpp"

namespace velkaro::ui {

// A line of text in its own colour; takes no focus.
class Label : public Control {
public:
    Label(std::string name, Rect bounds, std::string caption, Colour foreColour = vga::Black);

    std::string caption;
    Colour foreColour;
    Colour backColour = vga::LightGrey;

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
