#pragma once
#include <string>

#include "ui/control.hpp"

namespace velkaro::ui {

class CommandButton : public Control {
public:
    CommandButton(std::string name, Rect bounds, std::string caption);

    const std::string& caption() const { return caption_; }  // '&' before the access letter
    void setCaption(std::string caption);

    // Fires Click, as Enter, Space, the access letter or a mouse press do.
    void press() const { fireClick(); }

    bool takesFocus() const override { return true; }
    bool isCommandButton() const override { return true; }
    char accessKey() const override;
    void accessKeyPressed() override { press(); }
    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void draw(Painter& p, const DrawContext& ctx) const override;

private:
    std::string caption_;
};

}  // namespace velkaro::ui
