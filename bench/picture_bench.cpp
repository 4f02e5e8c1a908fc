// The rack picture of the generated X-Wing: drawn and encoded as a 640x480
// sixel image, beside libsixel's encoding of the same pixels alone (the
// floor); and drawn into half-block cells, as on terminals without sixel.

#include <benchmark/benchmark.h>
#include <sixel.h>

#include <array>
#include <string>
#include <vector>

#include "ovl/overlay_file.hpp"
#include "platform/file_system.hpp"
#include "scratch.hpp"
#include "ui/surface.hpp"
#include "ui/term/picture_display.hpp"
#include "weapons/rack_display.hpp"

namespace velkaro::bench {
namespace {

// Measures turning a ship's weapon racks into a picture for the terminal, by two routes: sixel
// text and character cells. The racks come from the scratch overlay file and are read before the
// timing starts, so no figure includes file access. Two benchmarks redraw the picture in every
// round, while the libsixel one draws it once and times nothing but the encoding. If the file
// yields no racks, an empty set is drawn instead.
ovl::ShipRacks xWingRacks() {
    const ovl::ReadOutcome r =
        ovl::readOverlayFile(platform::realFileSystem(), scratch().path(Scratch::kOverlay));
    return r.contents.racks.empty() ? ovl::ShipRacks{} : r.contents.racks.front();
}

void BM_DrawAndEncode(benchmark::State& state) {
    const ovl::ShipRacks racks = xWingRacks();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ui::Surface s = weapons::drawRackPicture(racks, 1.0f);
        const std::string sixel =
            ui::term::encodeSixel(s, ui::Surface::kWidth, ui::Surface::kHeight);
        bytes = sixel.size();
        benchmark::DoNotOptimize(sixel.data());
    }
    // The size from the last round; the racks do not change, so it can be set beside the same
    // counter of BM_LibsixelAlone.
    state.counters["sixel_bytes"] = double(bytes);
}
BENCHMARK(BM_DrawAndEncode)->Name("rack_picture_draw_and_sixel")->Unit(benchmark::kMillisecond);

// libsixel alone: the pixels ready as palette indexes, the dither made once.
void BM_LibsixelAlone(benchmark::State& state) {
    const ui::Surface s = weapons::drawRackPicture(xWingRacks(), 1.0f);
    // A copy of our own, because sixel_encode takes a pointer to non-const pixels.
    std::vector<unsigned char> pixels(s.pixels().begin(), s.pixels().end());
    std::array<unsigned char, 16 * 3> palette{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Three bytes per colour in the order red, green, blue: colour 5 fills bytes 15, 16 and 17
        // of the 48.
        palette[3 * i] = ui::vgaPalette()[i].r;
        palette[3 * i + 1] = ui::vgaPalette()[i].g;
        palette[3 * i + 2] = ui::vgaPalette()[i].b;
    }
    std::string out;
    sixel_output_t* output = nullptr;
    sixel_dither_t* dither = nullptr;
    // libsixel calls back through a plain function pointer, so the lambda captures nothing and
    // gets the string through priv.
    const sixel_write_function collect = [](char* data, int size, void* priv) {
        static_cast<std::string*>(priv)->append(data, static_cast<std::size_t>(size));
        return size;
    };
    if (SIXEL_FAILED(sixel_output_new(&output, collect, &out, nullptr)) ||
        SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
        state.SkipWithError("libsixel");
        return;
    }
    sixel_dither_set_palette(dither, palette.data());
    // Each pixel byte is already an index into the palette, so libsixel has no colours to choose.
    sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The callback appends, so without this the second round would report twice the size of
        // one image.
        out.clear();
        if (SIXEL_FAILED(sixel_encode(pixels.data(), ui::Surface::kWidth, ui::Surface::kHeight, 0,
                                      dither, output)))
            state.SkipWithError("sixel_encode");
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    sixel_dither_unref(dither);
    sixel_output_unref(output);
    state.counters["sixel_bytes"] = double(bytes);
}
BENCHMARK(BM_LibsixelAlone)->Name("floor_libsixel_encode")->Unit(benchmark::kMillisecond);

void BM_DrawIntoCells(benchmark::State& state) {
    const ovl::ShipRacks racks = xWingRacks();
    for (auto _ : state) {
        // Drawn inside the loop as in BM_DrawAndEncode, so the two figures differ just by what is
        // done with the finished surface.
        const ui::Surface s = weapons::drawRackPicture(racks, 1.0f);
        const ui::CellGrid cells = ui::term::cellPicture(s, 25, 80);
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_DrawIntoCells)->Name("rack_picture_draw_into_cells")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro::bench
