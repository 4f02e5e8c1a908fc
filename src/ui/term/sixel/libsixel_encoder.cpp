// Sixel images by libsixel.
#include <sixel.h>

#include <array>

#include "ui/term/picture_display.hpp"

namespace velkaro::ui::term {

bool sixelEncoding() { return true; }

std::string encodeSixel(const Surface& s, int width, int height) {
    std::string out;
    if (width <= 0 || height <= 0) return out;
    // resample returns width x height indices, one byte each, which is the layout PAL8 declares to
    // libsixel below.
    std::vector<Colour> pixels = resample(s, width, height);
    static_assert(sizeof(Colour) == 1, "libsixel takes one byte per palette index");
    std::array<unsigned char, 16 * 3> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        palette[3 * i] = vgaPalette()[i].r;
        palette[3 * i + 1] = vgaPalette()[i].g;
        palette[3 * i + 2] = vgaPalette()[i].b;
    }

    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    // Captures nothing, so that it converts to the plain function pointer libsixel takes; the
    // string comes back through `priv`. `out` must therefore live until encoding is done.
    const sixel_write_function collect = [](char* data, int size, void* priv) {
        static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
        return size;
    };
    if (SIXEL_FAILED(sixel_output_new(&output, collect, &out, nullptr))) return {};
    // From here on `output` exists and each way out has to release it.
    if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
        sixel_output_unref(output);
        return {};
    }
    sixel_dither_set_palette(dither, palette.data());
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    const bool ok = !SIXEL_FAILED(sixel_encode(pixels.data(), width, height, 0, dither, output));
    sixel_dither_unref(dither);
    sixel_output_unref(output);
    // A failed encode may already have appended part of an image; callers get the whole image or
    // an empty string.
    if (!ok) out.clear();
    return out;
}

}  // namespace velkaro::ui::term
