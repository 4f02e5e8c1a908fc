#pragma once
// An option button: "(•) caption". The option buttons of one form with the
// same container form a group in which at most one is selected.

#include <string>
#include <vector>

#include "ui/control.hpp"

namespace velkaro::ui {

class OptionButton : public Control {
public:
    OptionButton(std::string name, Rect bounds, std::string caption);

    const std::string& caption() const { return caption_; }  // '&' before the access letter
    void setCaption(std::string caption);

    bool selected() const { return selected_; }
    // Selecting clears the others of the group. Fires nothing.
    void setSelected(bool on);
    // The user's choice: selects it and fires Click.
    void choose();

    // The buttons of its group, itself included, in tab order.
    std::vector<OptionButton*> group();

    bool takesFocus() const override { return true; }
    char accessKey() const override { return accessLetter(caption_); }
    void accessKeyPressed() override { choose(); }
    // Space chooses it; Up/Left and Down/Right move the focus to the
    // previous or next button of the group, wrapping round, and choose that.
    bool handleKey(const KeyEvent& k) override;
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    void draw(Painter& p, const DrawContext& ctx) const override;

private:
    std::string caption_;
    bool selected_ = false;
};

}  // namespace velkaro::ui
