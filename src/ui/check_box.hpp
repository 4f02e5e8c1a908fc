#pragma once
// A check box: "[X] caption" or "[ ] caption"; a box three cells wide shows
// only the box.

#include <string>

#include "ui/control.hpp"

namespace velkaro::ui {

class CheckBox : public Control {
public:
    CheckBox(std::string name, Rect bounds, std::string caption);

    const std::string& caption() const { return caption_; }  // '&' before the access letter
    void setCaption(std::string caption);

    int value() const { return value_; }
    // 0 or 1 (any other number counts as 1). Fires nothing.
    void setValue(int value) {
        if (value_ == (value ? 1 : 0)) return;
        value_ = value ? 1 : 0;
        markDirty();
    }

    // The user's toggle: flips the value and fires Click.
    void toggle();

    bool takesFocus() const override { return true; }
    char accessKey() const override { return accessLetter(caption_); }
    void accessKeyPressed() override { toggle(); }
    // Space toggles.
    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void draw(Painter& p, const DrawContext& ctx) const override;

private:
    std::string caption_;
    int value_ = 0;
};

}  // namespace velkaro::ui
