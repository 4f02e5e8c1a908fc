#pragma once
// A form: a captioned window of controls with its own focus and tab order.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control.hpp"
#include "ui/menu.hpp"

namespace velkaro::ui {

class CommandButton;

class Form {
public:
    // `bounds` is the whole window on the 80x25 screen, border included.
    Form(std::string name, std::string caption, Rect bounds);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& name() const { return name_; }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    Rect bounds;
    // The window and its shadow one cell right and below.
    Rect outerBounds() const {
        return {bounds.row, bounds.col, bounds.height + 1, bounds.width + 1};
    }

    // Runs once, before the form is first shown or its controls first reached
    // through `get`.
    std::function<void()> onLoad;
    void ensureLoaded();
    bool loaded() const { return loaded_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        adopt(std::move(owned));
        return ref;
    }
    // The same, placed inside a frame (or another container).
    template <class T, class... Args>
    T& addTo(Control& container, Args&&... args) {
        T& ref = add<T>(std::forward<Args>(args)...);
        ref.container = &container;
        return ref;
    }

    Control* find(std::string_view name);
    template <class T>
    T& get(std::string_view name) {
        ensureLoaded();
        auto* c = dynamic_cast<T*>(find(name));
        if (!c) throw std::logic_error("no control " + std::string(name) + " of that kind");
        return *c;
    }
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }

    MenuBar* menuBar() const { return menuBar_.get(); }
    MenuBar& setMenuBar(std::unique_ptr<MenuBar> bar);

    // Screen rectangle of the area controls are placed in: inside the border,
    // below the title bar and the menu bar.
    Rect clientArea() const;
    // Screen rectangle of a control of this form.
    Rect screenBounds(const Control& c) const;
    // The topmost visible control under a screen cell, if any.
    Control* controlAt(Point screen) const;

    // Focus. Moving the focus fires GotFocus on the control that receives it.
    Control* focused() const { return focused_; }
    bool setFocus(Control& c);
    void focusNext(bool backwards);
    // Focus the first control of the tab order if nothing has the focus.
    void ensureFocus();
    std::vector<Control*> tabOrder() const;

    CommandButton* defaultButton = nullptr;
    CommandButton* cancelButton = nullptr;

    // Keys after the desktop's own: access letters, Tab, the focused control
    // (its KeyDown first), then Enter / Esc for the default / cancel button.
    bool handleKey(const KeyEvent& k);
    bool handleMouse(const MouseEvent& m, bool doubleClick);
    // Alt+letter: the control of that access letter acts. False if none has it.
    bool handleAccessKey(char letter);

    // Draws the cells of the form that lie in `clip` (screen coordinates).
    void draw(CellGrid& grid, const ColourScheme& scheme, bool active, const Rect& clip) const;
    // Open drop-downs of the focused control, drawn above everything else.
    void drawPopups(CellGrid& grid, const ColourScheme& scheme, const Rect& clip) const;

    // Screen areas to draw again: what changed since the desktop last took
    // them. A control's rectangle includes its open drop-down.
    void markDirty(const Rect& screenArea);
    void markDirty(const Control& c);
    void markAllDirty() { markDirty(outerBounds()); }
    bool hasDamage() const;
    // Set by the desktop. A form off the screen keeps no damage: it is drawn
    // whole when it is shown.
    void setOnScreen(bool on) {
        onScreen_ = on;
        if (!on) damage_.clear();
    }
    // Hands the marked areas over and forgets them.
    std::vector<Rect> takeDamage();
    bool popupAt(Point screen) const;

private:
    void adopt(std::unique_ptr<Control> c);
    Point interiorOrigin(const Control& c) const;

    Rect dirtyArea(const Control& c) const;
    // The menu bar as last drawn: changes of its items are found by comparing.
    std::string menuBarState() const;

    std::string name_;
    std::string caption_;
    std::vector<Rect> damage_;
    bool onScreen_ = false;
    std::string drawnMenuBar_;
    bool loaded_ = false;
    bool loading_ = false;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unique_ptr<MenuBar> menuBar_;
    Control* focused_ = nullptr;
};

}  // namespace velkaro::ui
