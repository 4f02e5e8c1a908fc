#pragma once
// The 640x480 16-colour picture: an indexed framebuffer with a world window,
// lines, circles, flood fill and turtle command strings. Showing it (sixel or
// character cells) is the terminal side's business.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/colour.hpp"

namespace velkaro::ui {

// A pixel position: column x from the left, row y from the top.
struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(PixelPoint, PixelPoint) = default;
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb, Rgb) = default;
};

// The standard VGA colours 0 to 15.
const std::array<Rgb, 16>& vgaPalette();

// Text that stands in for glyphs a coarse display cannot show: the glyphs
// cover width x height pixels from `at`, in `colour`.
struct PictureLabel {
    PixelPoint at;
    int width = 0;
    int height = 0;
    std::string text;
    Colour colour = vga::White;
    friend bool operator==(const PictureLabel&, const PictureLabel&) = default;
};

class Surface {
public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;

    // All pixels 0, drawing colour 15, current point at pixel (0, 0), no
    // world window (coordinates are pixels).
    Surface();

    // Outside the surface: 0.
    Colour pixel(int x, int y) const;
    // Outside the surface: ignored.
    void setPixel(int x, int y, Colour c);
    void clear(Colour c = vga::Black);
    const std::vector<Colour>& pixels() const { return pixels_; }

    // World window: x runs from x1 at the left edge to x2 at the right edge,
    // y from y1 at the bottom edge to y2 at the top; points map linearly onto
    // pixel centres 0..639 and 479..0, rounded to the nearest pixel.
    void setWorldWindow(double x1, double y1, double x2, double y2);
    PixelPoint toPixel(double x, double y) const;

    Colour drawingColour() const { return colour_; }
    void setDrawingColour(Colour c) { colour_ = c & 15; }
    // The end of the last line, the centre of the last circle, the start of
    // the last fill, or where the last command string ended.
    PixelPoint currentPoint() const { return current_; }

    void line(double x1, double y1, double x2, double y2, Colour c);
    // The radius is in world x units.
    void circle(double x, double y, double radius, Colour c);
    // Fills the 4-connected area around the point whose pixels are not the
    // border colour. A start off the surface or on the border does nothing.
    void floodFill(double x, double y, Colour fill, Colour border);
    // Blank-separated moves from the current point: U D L R (up, down, left,
    // right on the screen), E F G H (up-right, down-right, down-left, up-left,
    // n across and n up or down), each followed by its pixel count (1 when
    // none); a B before the letter moves without drawing. Lines are in the
    // drawing colour. Unknown words are skipped.
    void draw(std::string_view commands);

    // Labels for displays too coarse for the glyphs; drawing ignores them.
    std::vector<PictureLabel> labels;

    // The pixels of an area as rows of hex digits joined with '\n', pixels
    // outside the surface as '.'; for tests to compare.
    std::string text(int x, int y, int width, int height) const;

    friend bool operator==(const Surface&, const Surface&) = default;

private:
    struct World {
        double x1, y1, x2, y2;
        friend bool operator==(const World&, const World&) = default;
    };
    void plotLine(PixelPoint a, PixelPoint b, Colour c);
    double radiusInPixels(double radius) const;

    std::vector<Colour> pixels_;
    std::optional<World> world_;
    Colour colour_ = vga::White;
    PixelPoint current_;
};

// A binary PPM (P6) image of the surface, for looking at a picture a test made.
std::string toPpm(const Surface& s);

}  // namespace velkaro::ui
