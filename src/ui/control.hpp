#pragma once
// The base of every control: geometry, state, drawing, input and events.

#include <functional>
#include <string>

#include "ui/event.hpp"
#include "ui/painter.hpp"
#include "ui/theme.hpp"

namespace velkaro::ui {

class Form;

struct DrawContext {
    const ColourScheme& scheme;
    bool focused = false;     // the control has the focus of the active form
    bool formActive = false;  // its form is the active one
    bool enabled = true;      // the control and its container are enabled
};

// Events a control fires. A handler runs to completion before the next input
// event is taken.
struct ControlEvents {
    std::function<void()> click;
    std::function<void()> dblClick;
    std::function<void()> gotFocus;
    std::function<void()> change;
    // Gets the key code and the shift state; returns true when it took the key,
    // which then goes no further.
    std::function<bool(int keyCode, int shiftState)> keyDown;
};

class Control {
public:
    Control(std::string name, Rect bounds);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return name_; }

    // Position relative to the container's interior: the form's client area,
    // or the inside of the frame the control sits in.
    Rect bounds;
    bool visible() const { return visible_; }
    void setVisible(bool on);
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool tabStop = true;
    int tabIndex = -1;  // -1: after the numbered ones, in order of creation
    Control* container = nullptr;
    Form* form = nullptr;
    ControlEvents events;

    // True for kinds that can hold the focus at all.
    virtual bool takesFocus() const { return false; }
    // Visible and enabled, and so is every container it sits in.
    bool effectivelyVisible() const;
    bool effectivelyEnabled() const;
    bool canReceiveFocus() const { return takesFocus() && effectivelyVisible() && effectivelyEnabled(); }

    // The interior offset for controls placed inside this one (frames).
    virtual Point interiorOrigin() const { return {0, 0}; }

    virtual void draw(Painter& p, const DrawContext& ctx) const = 0;
    // Keys reach this after the KeyDown handler has passed on them.
    virtual bool handleKey(const KeyEvent&) { return false; }
    // `local` is relative to the control's top-left cell.
    virtual bool handleMouse(const MouseEvent&, Point /*local*/, bool /*doubleClick*/) {
        return false;
    }
    virtual void focusChanged(bool /*focused*/) {}

    // The access letter of the caption, lower case; 0 if none.
    virtual char accessKey() const { return 0; }
    // Alt+letter: press, toggle or select it (the focus has moved to it already
    // where it takes focus).
    virtual void accessKeyPressed() {}

    // An open drop-down drawn above everything else of the form.
    virtual bool popupOpen() const { return false; }
    virtual Rect popupBounds() const { return {}; }  // relative to the control
    virtual void drawPopup(Painter&, const DrawContext&) const {}
    virtual bool handlePopupMouse(const MouseEvent&, Point /*local*/, bool /*dbl*/) {
        return false;
    }
    virtual void closePopup() {}

    // Command buttons with the default or cancel role react to Enter / Esc.
    virtual bool isCommandButton() const { return false; }
    // Its handleKey and handleMouse mark what they change themselves; other
    // controls are drawn whole again after every key or click they take.
    virtual bool marksInputChanges() const { return false; }

    // What it shows has changed: its cells (and an open drop-down's) are
    // drawn again in the next frame. Every member that changes what a
    // control shows calls this.
    void markDirty() const;
    // Only `part` of it (in its own coordinates) changed.
    void markDirty(const Rect& part) const;

protected:
    void fireClick() const { if (events.click) events.click(); }
    void fireDblClick() const { if (events.dblClick) events.dblClick(); }
    void fireChange() const { if (events.change) events.change(); }

    // A control of three rows and three columns or more has a border.
    bool bordered() const { return bounds.height >= 3 && bounds.width >= 3; }
    // The grey face of a box the user types or picks in, with its border
    // where it has one (double while focused); returns the colour of its text.
    Colour drawEntryFace(Painter& p, const DrawContext& ctx) const;

private:
    std::string name_;
    bool visible_ = true;
    bool enabled_ = true;
};

}  // namespace velkaro::ui
