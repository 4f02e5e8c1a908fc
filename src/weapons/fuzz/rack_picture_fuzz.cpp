// The rack picture of arbitrary racks at every zoom, then arbitrary drawing
// steps on a surface: world windows, lines, circles, turtle command strings
// and flood fills from any point. Besides not crashing: every pixel keeps a
// colour of the palette, and a fill turns its start and nothing but non-border
// pixels to the fill colour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/surface.hpp"
#include "weapons/fuzz/rack_picture_fuzz_input.hpp"
#include "weapons/rack_display.hpp"

namespace {

using namespace velkaro;
using ui::Surface;

void require(bool condition) {
    if (!condition) std::abort();
}

// The checks walk every pixel; left out of the coverage, they cost little.
[[clang::no_sanitize("coverage")]] void requirePalette(const Surface& s) {
    for (const ui::Colour c : s.pixels()) require(c < 16);
}

[[clang::no_sanitize("coverage")]] void requireFillOnly(const std::vector<ui::Colour>& before,
                                                        const std::vector<ui::Colour>& after,
                                                        ui::Colour fill, ui::Colour border) {
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i]) require(before[i] != (border & 15) && after[i] == (fill & 15));
}

void floodFill(Surface& s, const weapons::fuzz::Step& step) {
    const auto x = static_cast<double>(step.values[0]);
    const auto y = static_cast<double>(step.values[1]);
    const auto fill = static_cast<ui::Colour>(step.values[2]);
    const auto border = static_cast<ui::Colour>(step.values[3]);
    const std::vector<ui::Colour> before = s.pixels();
    s.floodFill(x, y, fill, border);
    const bool changed = s.pixels() != before;
    if (changed) requireFillOnly(before, s.pixels(), fill, border);
    const ui::PixelPoint start = s.toPixel(x, y);
    const bool onSurface =
        start.x >= 0 && start.y >= 0 && start.x < Surface::kWidth && start.y < Surface::kHeight;
    if (!onSurface) require(!changed);
    if (onSurface && before[static_cast<std::size_t>(start.y) * Surface::kWidth +
                            static_cast<std::size_t>(start.x)] != (border & 15))
        require(s.pixel(start.x, start.y) == (fill & 15));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const weapons::fuzz::PictureInput in = weapons::fuzz::decodePictureInput(data, size);
    const Surface picture = weapons::drawRackPicture(in.racks, weapons::zoomFactorOf(in.zoomText));
    requirePalette(picture);

    Surface s = picture;
    // A fill of the whole screen costs tens of milliseconds under the
    // sanitizers; a few dozen steps with two fills find as much as more.
    int fills = 0;
    int steps = 0;
    for (const weapons::fuzz::Step& step : in.steps) {
        if (++steps > 32) break;
        const auto& v = step.values;
        switch (step.op) {
            case weapons::fuzz::StepOp::WorldWindow:
                s.setWorldWindow(v[0], v[1], v[2], v[3]);
                break;
            case weapons::fuzz::StepOp::Line: s.line(v[0], v[1], v[2], v[3], step.colour); break;
            case weapons::fuzz::StepOp::Circle: s.circle(v[0], v[1], v[2], step.colour); break;
            case weapons::fuzz::StepOp::Colour: s.setDrawingColour(step.colour); break;
            case weapons::fuzz::StepOp::Commands: s.draw(step.commands); break;
            case weapons::fuzz::StepOp::FloodFill:
                if (++fills <= 2) floodFill(s, step);
                break;
        }
    }
    requirePalette(s);
    return 0;
}
