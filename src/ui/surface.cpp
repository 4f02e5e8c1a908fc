/*
 * Drawing calls turn world coordinates into pixels through toPixel, then write palette indices
 * into one row-major array, where setPixel drops whatever falls outside. line, circle and
 * floodFill set current_, and draw starts from it and moves it, so the order of calls shapes the
 * picture. A world window affects only points converted after it is set: pixels already drawn and
 * current_, itself a pixel position, stay put. text and toPpm read the array back out.
 */
#include "ui/surface.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velkaro::ui {

namespace {

// Far enough off the surface for any drawing to miss it, small enough that
// the line arithmetic below cannot overflow.
constexpr double kFarAway = 1e8;
// Keeps centre plus radius within int in circle, since 1e8 + 2^20 is far below 2^31, and bounds
// the loop there however large the radius asked for.
constexpr int kMaxRadius = 1 << 20;

// NaN is replaced first because clamp would pass it through and lround has no defined result for
// it; infinities clamp to the limits.
int roundToPixel(double v) {
    if (std::isnan(v)) v = -kFarAway;
    return static_cast<int>(std::lround(std::clamp(v, -kFarAway, kFarAway)));
}

int sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// A turtle move's end, kept as far away as toPixel keeps points: a long
// command string cannot run the coordinates out of range.
int movedTo(int from, int direction, int count) {
    constexpr auto kFar = static_cast<long long>(kFarAway);
    return static_cast<int>(
        std::clamp(from + static_cast<long long>(direction) * count, -kFar, kFar));
}

}  // namespace

const std::array<Rgb, 16>& vgaPalette() {
    // Bits 0, 1 and 2 of the index add 0xAA of blue, green and red, bit 3 adds 0x55 to all three.
    // Entry 6 is the exception: its green is halved, giving brown.
    static constexpr std::array<Rgb, 16> kPalette = {{
        {0x00, 0x00, 0x00},
        {0x00, 0x00, 0xAA},
        {0x00, 0xAA, 0x00},
        {0x00, 0xAA, 0xAA},
        {0xAA, 0x00, 0x00},
        {0xAA, 0x00, 0xAA},
        {0xAA, 0x55, 0x00},
        {0xAA, 0xAA, 0xAA},
        {0x55, 0x55, 0x55},
        {0x55, 0x55, 0xFF},
        {0x55, 0xFF, 0x55},
        {0x55, 0xFF, 0xFF},
        {0xFF, 0x55, 0x55},
        {0xFF, 0x55, 0xFF},
        {0xFF, 0xFF, 0x55},
        {0xFF, 0xFF, 0xFF},
    }};
    return kPalette;
}

Surface::Surface() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, vga::Black) {}

Colour Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return vga::Black;
    return pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
}

void Surface::setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    // The mask keeps stored pixels in 0 to 15, which text relies on when it indexes its 16 hex
    // digits.
    pixels_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = c & 15;
}

void Surface::clear(Colour c) { std::fill(pixels_.begin(), pixels_.end(), Colour(c & 15)); }

void Surface::setWorldWindow(double x1, double y1, double x2, double y2) {
    // A window of no width or height is ignored and the old one stays, so toPixel does not divide
    // by zero. Reversed edges are accepted and mirror the picture.
    if (x1 == x2 || y1 == y2) return;
    world_ = World{x1, y1, x2, y2};
}

PixelPoint Surface::toPixel(double x, double y) const {
    if (!world_) return {roundToPixel(x), roundToPixel(y)};
    const World& w = *world_;
    const double px = (x - w.x1) * (kWidth - 1) / (w.x2 - w.x1);
    // World y grows upwards, rows downwards, hence the subtraction: with a window 0 to 10 both
    // ways, (5, 0) gives px 319.5 and py 479, so pixel (320, 479).
    const double py = (kHeight - 1) - (y - w.y1) * (kHeight - 1) / (w.y2 - w.y1);
    return {roundToPixel(px), roundToPixel(py)};
}

// Only the x scale counts, so circles stay round in pixels. The result is negative in a mirrored
// window; circle takes its absolute value.
double Surface::radiusInPixels(double radius) const {
    if (!world_) return radius;
    return radius * (kWidth - 1) / (world_->x2 - world_->x1);
}

// Along the longer axis every pixel is set; the other coordinate is the
// nearest to the ideal line. Only the part over the surface is walked, so
// far-away end points cost nothing.
void Surface::plotLine(PixelPoint a, PixelPoint b, Colour c) {
    // Widened because the products below can reach about 4e16 for far-away end points.
    const long long dx = static_cast<long long>(b.x) - a.x;
    const long long dy = static_cast<long long>(b.y) - a.y;
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    // A single point has no longer axis, and the division by 2 * adx would be by zero.
    if (adx == 0 && ady == 0) {
        setPixel(a.x, a.y, c);
        return;
    }
    if (adx >= ady) {
        const long long from = std::max<long long>(std::min(a.x, b.x), 0);
        const long long to = std::min<long long>(std::max(a.x, b.x), kWidth - 1);
        for (long long x = from; x <= to; ++x) {
            // Steps are counted from a, not from the clipped start, so clipping does not shift the
            // line.
            const long long i = std::llabs(x - a.x);
            // Adding adx before dividing by 2 * adx rounds to nearest, halves away from a. From
            // (0, 0) to (4, 2), x = 1 to 4 give y = 1, 1, 2, 2; drawn from the other end, the ties
            // can land on different pixels.
            const long long y = a.y + sign(dy) * ((2 * i * ady + adx) / (2 * adx));
            if (y >= 0 && y < kHeight) setPixel(static_cast<int>(x), static_cast<int>(y), c);
        }
    } else {
        const long long from = std::max<long long>(std::min(a.y, b.y), 0);
        const long long to = std::min<long long>(std::max(a.y, b.y), kHeight - 1);
        for (long long y = from; y <= to; ++y) {
            const long long i = std::llabs(y - a.y);
            const long long x = a.x + sign(dx) * ((2 * i * adx + ady) / (2 * ady));
            if (x >= 0 && x < kWidth) setPixel(static_cast<int>(x), static_cast<int>(y), c);
        }
    }
}

void Surface::line(double x1, double y1, double x2, double y2, Colour c) {
    const PixelPoint a = toPixel(x1, y1);
    const PixelPoint b = toPixel(x2, y2);
    plotLine(a, b, c);
    current_ = b;
}

void Surface::circle(double x, double y, double radius, Colour c) {
    const PixelPoint m = toPixel(x, y);
    current_ = m;
    const double rp = std::fabs(radiusInPixels(radius));
    const int r =
        std::isnan(rp) ? 0 : static_cast<int>(std::lround(std::min<double>(rp, kMaxRadius)));
    // Midpoint circle: one octant computed, eight plotted.
    int px = r;
    int py = 0;
    // The sign of err tells whether the next row keeps px (negative) or steps it inwards. Radius 3
    // starts at -2 and plots (3, 0), (3, 1), (2, 2) before px falls below py; radius 0 plots just
    // the centre.
    int err = 1 - r;
    while (px >= py) {
        for (const auto& [ox, oy] : {std::pair{px, py}, std::pair{py, px}}) {
            setPixel(m.x + ox, m.y + oy, c);
            setPixel(m.x - ox, m.y + oy, c);
            setPixel(m.x + ox, m.y - oy, c);
            setPixel(m.x - ox, m.y - oy, c);
        }
        ++py;
        if (err < 0) {
            err += 2 * py + 1;
        } else {
            --px;
            err += 2 * (py - px) + 1;
        }
    }
}

void Surface::floodFill(double x, double y, Colour fill, Colour border) {
    const PixelPoint start = toPixel(x, y);
    current_ = start;
    // Stored pixels are masked, so an unmasked border such as 17 would match none of them.
    border &= 15;
    if (start.x < 0 || start.y < 0 || start.x >= kWidth || start.y >= kHeight) return;
    if (pixel(start.x, start.y) == border) return;
    // The fill colour cannot serve as the visited mark, since the area may already hold pixels of
    // that colour that must be passed through. Marking on push puts each pixel on the stack at
    // most once.
    std::vector<bool> seen(pixels_.size(), false);
    std::vector<PixelPoint> todo{start};
    seen[static_cast<std::size_t>(start.y) * kWidth + static_cast<std::size_t>(start.x)] = true;
    while (!todo.empty()) {
        const PixelPoint p = todo.back();
        todo.pop_back();
        setPixel(p.x, p.y, fill);
        for (const PixelPoint n : {PixelPoint{p.x + 1, p.y}, PixelPoint{p.x - 1, p.y},
                                   PixelPoint{p.x, p.y + 1}, PixelPoint{p.x, p.y - 1}}) {
            if (n.x < 0 || n.y < 0 || n.x >= kWidth || n.y >= kHeight) continue;
            const std::size_t at =
                static_cast<std::size_t>(n.y) * kWidth + static_cast<std::size_t>(n.x);
            if (seen[at] || pixels_[at] == border) continue;
            seen[at] = true;
            todo.push_back(n);
        }
    }
}

void Surface::draw(std::string_view commands) {
    std::size_t i = 0;
    while (i < commands.size()) {
        while (i < commands.size() && commands[i] == ' ') ++i;
        std::size_t end = i;
        while (end < commands.size() && commands[end] != ' ') ++end;
        std::string_view word = commands.substr(i, end - i);
        // Advanced before the word is examined, so each continue below goes on to the next word.
        i = end;
        if (word.empty()) continue;

        bool blank = false;
        if (word.size() > 1 && (word[0] == 'B' || word[0] == 'b')) {
            blank = true;
            word.remove_prefix(1);
        }
        int dx = 0;
        int dy = 0;
        switch (word[0] | 0x20) {
            case 'u': dy = -1; break;
            case 'd': dy = 1; break;
            case 'l': dx = -1; break;
            case 'r': dx = 1; break;
            case 'e': dx = 1, dy = -1; break;
            case 'f': dx = 1, dy = 1; break;
            case 'g': dx = -1, dy = 1; break;
            case 'h': dx = -1, dy = -1; break;
            default: continue;
        }
        int n = 0;
        std::size_t k = 1;
        // The bound stops after the digit that takes n to 100000 or more, so n stays under
        // 1000000. Whatever follows in the word is ignored: U1234567 moves 123456.
        for (; k < word.size() && word[k] >= '0' && word[k] <= '9' && n < 100000; ++k)
            n = n * 10 + (word[k] - '0');
        // Only a missing count means 1; U0 keeps 0 and plots the current pixel alone.
        if (k == 1) n = 1;
        const PixelPoint to{movedTo(current_.x, dx, n), movedTo(current_.y, dy, n)};
        if (!blank) plotLine(current_, to, colour_);
        current_ = to;
    }
}

std::string Surface::text(int x, int y, int width, int height) const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int row = y; row < y + height; ++row) {
        if (row > y) out += '\n';
        for (int col = x; col < x + width; ++col) {
            const bool inside = col >= 0 && row >= 0 && col < kWidth && row < kHeight;
            out += inside ? kHex[pixel(col, row)] : '.';
        }
    }
    return out;
}

std::string toPpm(const Surface& s) {
    std::string out = "P6\n" + std::to_string(Surface::kWidth) + " " +
                      std::to_string(Surface::kHeight) + "\n255\n";
    out.reserve(out.size() + s.pixels().size() * 3);
    for (const Colour c : s.pixels()) {
        const Rgb rgb = vgaPalette()[c & 15];
        out += static_cast<char>(rgb.r);
        out += static_cast<char>(rgb.g);
        out += static_cast<char>(rgb.b);
    }
    return out;
}

}  // namespace velkaro::ui
