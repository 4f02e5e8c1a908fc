/*
 * Gives all 20 scheme entries a default before the program overrides some. The array has no
 * initialiser of its own, so an entry added to the enum must be set here too, or reading it yields
 * an indeterminate value.
 */
#include "ui/theme.hpp"

namespace velkaro::ui {

ColourScheme::ColourScheme() {
    using E = SchemeEntry;
    set(E::AccessKey, vga::Yellow);
    set(E::DesktopBackground, vga::Black);
    set(E::DesktopText, vga::DarkGrey);
    set(E::FormBorder, vga::White);
    set(E::ScrollBar, vga::DarkGrey);
    set(E::Shadow, vga::DarkGrey);
    set(E::FocusMark, vga::White);
    set(E::SelectionBackground, vga::Blue);
    set(E::DisabledText, vga::DarkGrey);
    set(E::MenuBackground, vga::LightGrey);
    set(E::MenuText, vga::Black);
    set(E::HighlightBackground, vga::Black);
    set(E::HighlightText, vga::White);
    set(E::SelectionText, vga::White);
    set(E::HintBackground, vga::LightGrey);
    set(E::HintText, vga::Black);
    set(E::TitleBackground, vga::Blue);
    set(E::TitleText, vga::White);
    set(E::InactiveTitleBackground, vga::DarkGrey);
    set(E::InactiveTitleText, vga::LightGrey);
}

}  // namespace velkaro::ui
