#include "ui/term/picture_display.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "ui/term/curses_include.hpp"

namespace velkaro::ui::term {

namespace {

void writeAll(int fd, std::string_view s) {
    while (!s.empty()) {
        const ssize_t n = write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

// The parameters of the first CSI sequence in `reply` that starts with
// `intro` (after ESC [) and ends with `final`.
std::optional<std::vector<std::string_view>> csiParameters(std::string_view reply,
                                                           std::string_view intro, char final) {
    const std::string start = "\033[" + std::string(intro);
    for (std::size_t at = reply.find(start); at != std::string_view::npos;
         at = reply.find(start, at + 1)) {
        std::size_t i = at + start.size();
        while (i < reply.size() && ((reply[i] >= '0' && reply[i] <= '9') || reply[i] == ';')) ++i;
        if (i >= reply.size() || reply[i] != final) continue;
        std::vector<std::string_view> params;
        std::string_view body = reply.substr(at + start.size(), i - at - start.size());
        while (true) {
            const std::size_t semi = body.find(';');
            params.push_back(body.substr(0, semi));
            if (semi == std::string_view::npos) break;
            body.remove_prefix(semi + 1);
        }
        return params;
    }
    return std::nullopt;
}

int numberOf(std::string_view digits) {
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || n > 100000) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::optional<CellPixels> cellPixelsNow(const PictureSupport& support, int rows, int cols) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_xpixel > 0 && ws.ws_ypixel > 0 &&
        rows > 0 && cols > 0)
        return CellPixels{ws.ws_xpixel / cols, ws.ws_ypixel / rows};
    return support.cell;
}

}  // namespace

bool da1ListsSixel(std::string_view reply) {
    const auto params = csiParameters(reply, "?", 'c');
    return params && std::find(params->begin(), params->end(), "4") != params->end();
}

std::optional<CellPixels> cellSizeFromReply(std::string_view reply) {
    const auto params = csiParameters(reply, "", 't');
    if (!params || params->size() != 3 || (*params)[0] != "6") return std::nullopt;
    const CellPixels cell{numberOf((*params)[2]), numberOf((*params)[1])};
    if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
    return cell;
}

bool takePictureAnswer(std::string_view sequence, PictureSupport& support) {
    if (sequence.substr(0, 3) == "\033[?" && csiParameters(sequence, "?", 'c')) {
        support.sixel = da1ListsSixel(sequence);
        support.answered = true;
        return true;
    }
    if (const auto cell = cellSizeFromReply(sequence)) {
        support.cell = cell;
        return true;
    }
    return false;
}

std::optional<SixelPlacement> placeSixel(int rows, int cols, CellPixels cell) {
    if (rows < 2 || cols < 1 || cell.width <= 0 || cell.height <= 0) return std::nullopt;
    const long roomWidth = static_cast<long>(cols) * cell.width;
    const long roomHeight = static_cast<long>(rows - 1) * cell.height;
    SixelPlacement p;
    if (roomWidth * Surface::kHeight > roomHeight * Surface::kWidth) {
        p.height = static_cast<int>(roomHeight);
        p.width = static_cast<int>(roomHeight * Surface::kWidth / Surface::kHeight);
    } else {
        p.width = static_cast<int>(roomWidth);
        p.height = static_cast<int>(roomWidth * Surface::kHeight / Surface::kWidth);
    }
    if (p.width <= 0 || p.height <= 0) return std::nullopt;
    p.col = static_cast<int>((roomWidth - p.width) / 2 / cell.width);
    p.row = static_cast<int>((roomHeight - p.height) / 2 / cell.height);
    return p;
}

void drawPicture(const Surface& s, const PictureSupport& support, CellStyle style,
                 const PutCell& put) {
    int rows = 0;
    int cols = 0;
    getmaxyx(stdscr, rows, cols);
    std::optional<SixelPlacement> place;
    if (support.sixel && sixelEncoding()) {
        if (const auto cell = cellPixelsNow(support, rows, cols))
            place = placeSixel(rows, cols, *cell);
    }

    CellGrid cells(rows, cols);
    if (place) cells.clear(Cell{U' ', vga::LightGrey, vga::Black});
    else cells = cellPicture(s, rows, cols, style);
    werase(stdscr);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) put(r, c, cells.at(r, c));
    wnoutrefresh(stdscr);
    doupdate();
    if (!place) return;

    // Drawn at the cursor, which is put back afterwards.
    std::string image =
        "\0337\033[" + std::to_string(place->row + 1) + ";" + std::to_string(place->col + 1) + "H";
    image += encodeSixel(s, place->width, place->height);
    image += "\0338";
    writeAll(STDOUT_FILENO, image);
}

}  // namespace velkaro::ui::term
