#pragma once
// The look shared by check boxes and option buttons: a three-cell mark
// ("[X]", "(•)") and the caption after it.

#include <string_view>

#include "ui/control.hpp"

namespace velkaro::ui {

struct Mark {
    char32_t open;
    char32_t inside;
    char32_t close;
};

void drawMarkedCaption(Painter& p, const DrawContext& ctx, const Rect& bounds, Mark mark,
                       std::string_view caption);

}  // namespace velkaro::ui
