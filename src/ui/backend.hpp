#pragma once
// What the forms layer needs of a screen and an input source. The terminal
// backend and the headless test backend are the two implementations.

#include "ui/cell_grid.hpp"
#include "ui/event.hpp"

namespace velkaro::ui {

class Surface;

class Backend {
public:
    virtual ~Backend() = default;
    // Waits up to `timeoutMs` (negative: without limit) for the next event;
    // EventType::None when nothing came in time.
    virtual InputEvent nextEvent(int timeoutMs) = 0;
    // Shows the grid: the cells of its dirty spans, or every cell where the
    // backend has lost what the terminal shows. The grid lives on unchanged
    // until the next present: a backend may draw it again from there.
    virtual void present(const CellGrid& grid) = 0;
    virtual void bell() {}
    // Shows the picture in place of the screen until a key is pressed and
    // takes that key. The next present repaints the whole screen.
    virtual void showPicture(const Surface& picture) = 0;
};

}  // namespace velkaro::ui
