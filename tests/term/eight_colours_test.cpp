// On a terminal of 8 colours every two looks that the 16-colour screen tells
// apart stay apart: checked on the grid of each form, menu and message box,
// and on the rack picture in cells.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "support/app_harness.hpp"
#include "ui/term/colour_map.hpp"
#include "ui/term/picture_display.hpp"

namespace velkaro::ui::term {
namespace {

using testsupport::AppHarness;

// A text cell's look is its two colours; a blank cell shows its background only.
struct Look {
    int fg = -1;
    int bg = 0;
    bool bold = false;
    auto operator<=>(const Look&) const = default;
};

Look vgaLook(const Cell& c) {
    if (c.ch == U' ') return {-1, c.bg, false};
    return {c.fg, c.bg, false};
}

Look eightColourLook(const Cell& c) {
    const TerminalColours t = terminalColours(c.fg, c.bg, 8);
    if (c.ch == U' ') return {-1, t.bg, false};
    return {t.fg, t.bg, t.bold};
}

std::string describe(const Look& l) {
    return "(" + std::to_string(l.fg) + "," + std::to_string(l.bg) + (l.bold ? ",bold)" : ")");
}

void expectRolesApart(const CellGrid& g, const std::string& where) {
    std::map<Look, Look> vgaOf;  // 8-colour look -> the 16-colour look it shows
    for (int r = 0; r < g.rows(); ++r) {
        for (int c = 0; c < g.cols(); ++c) {
            const Cell& cell = g.at(r, c);
            const Look vga = vgaLook(cell), eight = eightColourLook(cell);
            const auto [it, added] = vgaOf.emplace(eight, vga);
            EXPECT_EQ(it->second, vga)
                << where << ": at " << r << "," << c << " the looks " << describe(it->second)
                << " and " << describe(vga) << " both show as " << describe(eight);
            // Text stays readable where it was.
            if (vga.fg >= 0 && vga.fg != vga.bg) {
                EXPECT_TRUE(eight.fg != eight.bg || eight.bold)
                    << where << ": text at " << r << "," << c << " vanishes";
            }
            // On the light grey face of forms bold alone is too little:
            // white text there was grey on grey, with a contrast of 1.3 to 1.
            if (vga.fg >= 0 && vga.fg != vga.bg && vga.bg == vga::LightGrey) {
                EXPECT_NE(eight.fg, eight.bg)
                    << where << ": text at " << r << "," << c << " is grey on grey";
            }
            if (!added && it->second != vga) return;  // one report a screen
        }
    }
}

struct Scene {
    const char* name;
    bool loaded;
    std::function<void(HeadlessBackend&)> keys;
};

TEST(EightColours, EveryFormKeepsItsRolesApart) {
    const Scene scenes[] = {
        {"main window", false, [](HeadlessBackend&) {}},
        {"File menu, items disabled", false, [](HeadlessBackend& b) { b.alt('f'); }},
        {"About box", false, [](HeadlessBackend& b) { b.alt('a'); }},
        {"pilot dialog", false, [](HeadlessBackend& b) { b.alt('f').type("p"); }},
        {"open dialog", false, [](HeadlessBackend& b) { b.alt('f').type("o"); }},
        {"main window loaded", true, [](HeadlessBackend&) {}},
        {"list not focused", true, [](HeadlessBackend& b) { b.key(Key::Tab); }},
        {"Weapons menu", true, [](HeadlessBackend& b) { b.alt('w'); }},
        {"Options menu", true, [](HeadlessBackend& b) { b.alt('o'); }},
        {"transfer submenu", true, [](HeadlessBackend& b) { b.alt('f').type("t"); }},
        {"save as dialog", true, [](HeadlessBackend& b) { b.alt('f').type("a"); }},
        {"weapons dialog", true, [](HeadlessBackend& b) { b.alt('w').type("w"); }},
        {"rack dialog", true, [](HeadlessBackend& b) { b.alt('w').type("r"); }},
        {"transfer dialog", true, [](HeadlessBackend& b) { b.alt('f').type("ts"); }},
        {"import dialog", true, [](HeadlessBackend& b) { b.alt('f').type("i"); }},
        {"setting changed", true, [](HeadlessBackend& b) { b.alt('o').type("l"); }},
        {"exit question", true, [](HeadlessBackend& b) { b.ctrl('q'); }},
    };
    for (const Scene& s : scenes) {
        AppHarness h;
        if (s.loaded) {
            h.makeOverlay("XW12.OVL", "1.2");
            h.open("xw12.ovl");
            ASSERT_TRUE(h.render().contains("V1.2 (B-Wing)")) << s.name;
        }
        s.keys(h.backend);
        bool seen = false;
        h.backend.then([&](const CellGrid& g) {
            seen = true;
            expectRolesApart(g, s.name);
        });
        h.run();
        EXPECT_TRUE(seen) << s.name;
    }
}

// The colour a half of a picture cell shows, as (ANSI colour, bold).
struct Shown {
    int colour = 0;
    bool bold = false;
    auto operator<=>(const Shown&) const = default;
};

TEST(EightColours, TheRackPictureKeepsAxesDiscsAndBorder) {
    AppHarness h;
    h.makeOverlay("XW12.OVL", "1.2");
    h.open("xw12.ovl");
    h.backend.alt('w').type("r").alt('d').key(Key::Escape);
    h.run();
    ASSERT_EQ(h.backend.pictures().size(), 1u);
    const Surface& picture = h.backend.pictures()[0].picture;

    for (const bool halfBlocks : {true, false}) {
        const CellGrid sixteen = cellPicture(picture, 25, 80, {halfBlocks, true});
        const CellGrid eight = cellPicture(picture, 25, 80, {halfBlocks, false});
        std::map<Shown, std::set<int>> vgaOf;
        std::set<int> colours;
        for (int r = 0; r < 25; ++r) {
            for (int c = 0; c < 80; ++c) {
                const Cell& e = eight.at(r, c);
                const TerminalColours t = terminalColours(e.fg, e.bg, 8);
                const Shown fg{t.fg, t.bold}, bg{t.bg, false};
                // Top and bottom: the colours and what shows of them.
                std::pair<Colour, Shown> top{e.bg, bg}, bottom{e.bg, bg};
                if (e.ch == U'\u2580' || e.ch == U'\u2588') top = {e.fg, fg};
                if (e.ch == U'\u2584' || e.ch == U'\u2588') bottom = {e.fg, fg};
                if (e.ch != U' ' && e.ch < 0x2500) top = {e.fg, fg};  // label text on its ground
                for (const auto& [vga, shown] : {top, bottom}) {
                    vgaOf[shown].insert(vga);
                    colours.insert(vga);
                }
                // Where 16 colours show one colour in the cell, 8 do too.
                const Cell& s = sixteen.at(r, c);
                if (s.ch == U' ') {
                    EXPECT_EQ(top.first, s.bg) << r << "," << c;
                    EXPECT_EQ(bottom.first, s.bg) << r << "," << c;
                }
            }
        }
        for (const auto& [shown, vgas] : vgaOf)
            EXPECT_EQ(vgas.size(), 1u)
                << "half blocks " << halfBlocks << ": colour " << shown.colour
                << (shown.bold ? " bold" : "") << " shows " << vgas.size() << " colours";
        // The axes, the discs, their rings, the top view's border and the
        // view names all show.
        for (const Colour c : {vga::DarkGrey, vga::Yellow, vga::Red, vga::Green, vga::White})
            EXPECT_TRUE(colours.count(c))
                << "half blocks " << halfBlocks << ": no colour " << int(c);
    }
}

}  // namespace
}  // namespace velkaro::ui::term
