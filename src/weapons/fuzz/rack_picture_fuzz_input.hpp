#pragma once
// How the rack picture fuzz target reads its input, shared with the seed
// writer. First the picture of a craft: a zoom byte (an index into the
// dialog's zoom texts, or any other text's factor 1) and 12 rack entries of
// four signed 16-bit little-endian values. Then drawing steps on a surface of
// its own, each an op byte and its operands (coordinates signed 16-bit
// little-endian, colours one byte):
//   op % 6 == 0: world window x1 y1 x2 y2      1: line x1 y1 x2 y2 colour
//             2: circle x y radius colour      3: flood fill x y fill border
//             4: drawing colour c              5: a command string: its length
//                (16-bit little-endian) and that many characters
// A step cut short by the end of the input is dropped.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ovl/ship_record.hpp"

namespace velkaro::weapons::fuzz {

inline constexpr std::array<std::string_view, 8> kZoomTexts = {"1x",  "2x",  "5x",   "10x",
                                                               "25x", "50x", "100x", "200x"};

enum class StepOp : std::uint8_t { WorldWindow, Line, Circle, FloodFill, Colour, Commands };
inline constexpr std::uint8_t kStepOps = 6;

struct Step {
    StepOp op = StepOp::Colour;
    std::array<int, 4> values{};  // coordinates; for FloodFill x, y, fill, border
    std::uint8_t colour = 0;
    std::string commands;
};

struct PictureInput {
    std::string zoomText = "1x";
    ovl::ShipRacks racks{};
    std::vector<Step> steps;
};

inline constexpr std::size_t kRackBytes = 1 + 12 * 8;

class StepReader {
public:
    StepReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool has(std::size_t n) const { return size_ - at_ >= n; }
    std::uint8_t byte() { return data_[at_++]; }
    int i16() {
        const auto v = static_cast<std::uint16_t>(data_[at_] | data_[at_ + 1] << 8);
        at_ += 2;
        return static_cast<std::int16_t>(v);
    }
    std::string text(std::size_t n) {
        std::string s(data_ + at_, data_ + at_ + n);
        at_ += n;
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

inline PictureInput decodePictureInput(const std::uint8_t* data, std::size_t size) {
    PictureInput in;
    StepReader r(data, size);
    if (!r.has(kRackBytes)) return in;
    const std::uint8_t zoom = r.byte();
    in.zoomText = zoom < kZoomTexts.size() ? std::string(kZoomTexts[zoom]) : "9x";
    for (ovl::RackEntry& e : in.racks) {
        e.x = static_cast<std::int16_t>(r.i16());
        e.y = static_cast<std::int16_t>(r.i16());
        e.z = static_cast<std::int16_t>(r.i16());
        e.projectileCount = static_cast<std::int16_t>(r.i16());
    }
    while (r.has(1)) {
        Step s;
        s.op = static_cast<StepOp>(r.byte() % kStepOps);
        switch (s.op) {
            case StepOp::WorldWindow:
            case StepOp::Line:
                if (!r.has(8)) return in;
                for (int& v : s.values) v = r.i16();
                if (s.op == StepOp::Line) {
                    if (!r.has(1)) return in;
                    s.colour = r.byte();
                }
                break;
            case StepOp::Circle:
                if (!r.has(7)) return in;
                for (int i = 0; i < 3; ++i) s.values[static_cast<std::size_t>(i)] = r.i16();
                s.colour = r.byte();
                break;
            case StepOp::FloodFill:
                if (!r.has(6)) return in;
                s.values[0] = r.i16();
                s.values[1] = r.i16();
                s.values[2] = r.byte();
                s.values[3] = r.byte();
                break;
            case StepOp::Colour:
                if (!r.has(1)) return in;
                s.colour = r.byte();
                break;
            case StepOp::Commands: {
                if (!r.has(2)) return in;
                const auto n = static_cast<std::size_t>(static_cast<std::uint16_t>(r.i16()));
                if (!r.has(n)) return in;
                s.commands = r.text(n);
                break;
            }
        }
        in.steps.push_back(std::move(s));
    }
    return in;
}

// Writers for the seeds, one per part of the input.
inline void putI16(std::string& out, int v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
}

inline std::string encodeRacks(std::uint8_t zoomIndex, const ovl::ShipRacks& racks) {
    std::string out(1, static_cast<char>(zoomIndex));
    for (const ovl::RackEntry& e : racks)
        for (int v : {e.x, e.y, e.z, e.projectileCount}) putI16(out, v);
    return out;
}

inline std::string encodeStep(const Step& s) {
    std::string out(1, static_cast<char>(s.op));
    switch (s.op) {
        case StepOp::WorldWindow:
        case StepOp::Line:
            for (int v : s.values) putI16(out, v);
            if (s.op == StepOp::Line) out += static_cast<char>(s.colour);
            break;
        case StepOp::Circle:
            for (int i = 0; i < 3; ++i) putI16(out, s.values[static_cast<std::size_t>(i)]);
            out += static_cast<char>(s.colour);
            break;
        case StepOp::FloodFill:
            putI16(out, s.values[0]);
            putI16(out, s.values[1]);
            out += static_cast<char>(s.values[2]);
            out += static_cast<char>(s.values[3]);
            break;
        case StepOp::Colour: out += static_cast<char>(s.colour); break;
        case StepOp::Commands: {
            const std::string commands = s.commands.substr(0, 0xFFFF);
            putI16(out, static_cast<int>(commands.size()));
            out += commands;
            break;
        }
    }
    return out;
}

}  // namespace velkaro::weapons::fuzz
