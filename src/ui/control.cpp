#include "ui/control.hpp"

#include "ui/form.hpp"

namespace velkaro::ui {

Control::Control(std::string name, Rect b) : bounds(b), name_(std::move(name)) {}

bool Control::effectivelyVisible() const {
    for (const Control* c = this; c; c = c->container)
        if (!c->visible) return false;
    return true;
}

bool Control::effectivelyEnabled() const {
    for (const Control* c = this; c; c = c->container)
        if (!c->enabled) return false;
    return true;
}

}  // namespace velkaro::ui
