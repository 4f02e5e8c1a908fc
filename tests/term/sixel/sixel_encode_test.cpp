// The sixel image of a picture, decoded again by libsixel: built only where
// the program is built with it.
#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ui/term/picture_display.hpp"

namespace velkaro::ui::term {
namespace {

TEST(Sixel, TheBuildEncodesSixelImages) { EXPECT_TRUE(sixelEncoding()); }

// Every colour somewhere, with lines one pixel thin.
Surface testPicture() {
    Surface s;
    for (int c = 1; c < 16; ++c) s.line(c * 40, 0, c * 40, 479, static_cast<Colour>(c));
    s.line(0, 100, 639, 100, vga::Yellow);
    s.circle(500, 400, 1, vga::Red);
    for (int y = 200; y < 300; ++y)
        for (int x = 0; x < 320; ++x) s.setPixel(x, y, vga::Green);
    return s;
}

struct Decoded {
    std::vector<unsigned char> pixels;
    std::vector<unsigned char> palette;  // RGB triples
    int width = 0;
    int height = 0;
};

Decoded decode(std::string sixel) {
    sixel_allocator_t* allocator = nullptr;
    EXPECT_FALSE(SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr)));
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int colours = 0;
    Decoded d;
    const SIXELSTATUS st = sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                            static_cast<int>(sixel.size()), &pixels, &d.width,
                                            &d.height, &palette, &colours, allocator);
    EXPECT_FALSE(SIXEL_FAILED(st));
    if (!SIXEL_FAILED(st)) {
        d.pixels.assign(pixels, pixels + static_cast<std::size_t>(d.width) * d.height);
        d.palette.assign(palette, palette + 3 * static_cast<std::size_t>(colours));
    }
    sixel_allocator_free(allocator, pixels);
    sixel_allocator_free(allocator, palette);
    sixel_allocator_unref(allocator);
    return d;
}

// Sixel colours are percentages: 0xAA comes back as 170 or 171.
bool near(Rgb a, const unsigned char* b) {
    return std::abs(a.r - b[0]) <= 2 && std::abs(a.g - b[1]) <= 2 && std::abs(a.b - b[2]) <= 2;
}

TEST(Sixel, DecodesToTheSurfacesPixelsAndPalette) {
    const Surface s = testPicture();
    const std::string sixel = encodeSixel(s, 640, 480);
    ASSERT_FALSE(sixel.empty());
    EXPECT_EQ(sixel.substr(0, 2), "\033P");
    const Decoded d = decode(sixel);
    ASSERT_EQ(d.width, 640);
    ASSERT_GE(d.height, 480);  // sixel bands are six rows high
    for (int c = 0; c < 16; ++c) {
        ASSERT_GT(d.palette.size(), 3u * c + 2);
        EXPECT_TRUE(near(vgaPalette()[c], &d.palette[3 * c])) << c;
    }
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += d.pixels[static_cast<std::size_t>(y) * 640 + x] != s.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST(Sixel, ShrunkImageKeepsOnePixelLines) {
    const Surface s = testPicture();
    const Decoded d = decode(encodeSixel(s, 320, 240));
    ASSERT_EQ(d.width, 320);
    auto at = [&](int x, int y) { return d.pixels[static_cast<std::size_t>(y) * 320 + x]; };
    EXPECT_EQ(at(200, 10), 10);  // the line of colour 10 at x 400
    EXPECT_EQ(at(10, 50), 14);   // the line at row 100
    EXPECT_EQ(at(250, 200), 4);  // the ring around (500, 400)
}

}  // namespace
}  // namespace velkaro::ui::term
