/*
 * Draws a three-cell mark and, from column 4, a caption, with (0, 0) as the control's corner.
 * Focus shows in the outer mark cells, the caption's colours and the cursor placed on the mark.
 */
#include "ui/marked_caption.hpp"

namespace velkaro::ui {

void drawMarkedCaption(Painter& p, const DrawContext& ctx, const Rect& bounds, Mark m,
                       std::string_view caption) {
    const ColourScheme& s = ctx.scheme;
    const Colour face = vga::LightGrey;
    const Colour fg = ctx.enabled ? vga::Black : s[SchemeEntry::DisabledText];
    const Colour edge = ctx.focused ? s[SchemeEntry::FocusMark] : fg;
    p.fill({0, 0, bounds.height, bounds.width}, U' ', fg, face);
    p.put(0, 0, m.open, edge, face);
    p.put(0, 1, m.inside, fg, face);
    p.put(0, 2, m.close, edge, face);
    if (bounds.width > 4 && !caption.empty()) {
        const Colour cfg = ctx.focused ? s[SchemeEntry::SelectionText] : fg;
        const Colour cbg = ctx.focused ? s[SchemeEntry::SelectionBackground] : face;
        // When focused or disabled, the access key takes the caption's own colour.
        const Colour key = ctx.enabled && !ctx.focused ? s[SchemeEntry::AccessKey] : cfg;
        p.caption(0, 4, caption, cfg, cbg, key, bounds.width - 4);
    }
    if (ctx.focused) p.cursorAt(0, 1);
}

}  // namespace velkaro::ui
