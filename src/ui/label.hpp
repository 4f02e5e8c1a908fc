#pragma once
#include <string>

#include "ui/control.hpp"

namespace velkaro::ui {

inline constexpr char32_t kEllipsis = U'\u2026';

// A line of text in its own colour; takes no focus.
class Label : public Control {
public:
    Label(std::string name, Rect bounds, std::string caption, Colour foreColour = vga::Black);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Colour foreColour() const { return foreColour_; }
    void setForeColour(Colour c);
    Colour backColour() const { return backColour_; }
    void setBackColour(Colour c);
    // A caption longer than the label then ends in kEllipsis at its last
    // cell. Off for the fixed captions that layouts cut on purpose.
    bool ellipsis() const { return ellipsis_; }
    void setEllipsis(bool on);
    // FileName for a caption that is the name of a file.
    TextKind textKind() const { return textKind_; }
    void setTextKind(TextKind kind);

    void draw(Painter& p, const DrawContext& ctx) const override;

private:
    std::string caption_;
    Colour foreColour_;
    Colour backColour_ = vga::LightGrey;
    bool ellipsis_ = false;
    TextKind textKind_ = TextKind::Game;
};

// A captioned border that holds other controls.
class Frame : public Control {
public:
    Frame(std::string name, Rect bounds, std::string caption);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Colour foreColour() const { return foreColour_; }
    void setForeColour(Colour c);

    Point interiorOrigin() const override { return {1, 1}; }
    void draw(Painter& p, const DrawContext& ctx) const override;

private:
    std::string caption_;
    Colour foreColour_ = vga::Black;
};

}  // namespace velkaro::ui
