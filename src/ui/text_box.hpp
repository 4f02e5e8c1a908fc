#pragma once
// A one-line text box. The text is bytes (NUL and control bytes included,
// shown as placeholders). Three or more rows high it has a border and shows
// the text on its middle row; otherwise the whole box is the field.

#include <cstddef>
#include <string>

#include "ui/control.hpp"
#include "ui/line_editor.hpp"

namespace velkaro::ui {

class TextBox : public Control {
public:
    TextBox(std::string name, Rect bounds, std::string text = {});

    const std::string& text() const { return editor_.text(); }
    // Puts the caret after the last byte. Fires nothing: Change reports typing.
    void setText(std::string text) {
        if (editor_.isSetTo(text)) return;
        markDirty(field());
        editor_.setText(std::move(text));
    }
    int caret() const { return editor_.caret(); }
    // Leaves nothing selected.
    void setCaret(int position) {
        markDirty(field());
        editor_.setCaret(position);
    }
    // The selected bytes; none is a length of 0 at the caret.
    int selectionStart() const { return editor_.selectionStart(); }
    int selectionLength() const { return editor_.selectionLength(); }

    // 0: no limit; typing stops at the limit.
    std::size_t maxLength() const { return editor_.maxLength; }
    void setMaxLength(std::size_t n) { editor_.maxLength = n; }
    // FileName for a box that takes the name of a file (see LineEditor).
    void setTextKind(TextKind kind) {
        markDirty(field());
        editor_.kind = kind;
    }

    bool takesFocus() const override { return true; }
    void draw(Painter& p, const DrawContext& ctx) const override;
    // Typing, Backspace, Delete, Left, Right, Home and End, Shift with the
    // four moves to select, Ctrl+A and Ctrl+U (see LineEditor); a change of
    // the text fires Change. Up, Down, Enter and Escape are not taken.
    bool handleKey(const KeyEvent& k) override;
    // A press puts the caret under the mouse.
    bool handleMouse(const MouseEvent& m, Point local, bool doubleClick) override;
    // Gaining or losing the focus leaves nothing selected.
    void focusChanged(bool) override {
        markDirty();
        editor_.clearSelection();
    }

private:
    // The cells the text is shown in, in the box's coordinates.
    Rect field() const;

    LineEditor editor_;
};

}  // namespace velkaro::ui
