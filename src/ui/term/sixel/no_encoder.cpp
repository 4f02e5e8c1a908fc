// A build without libsixel: pictures are shown in cells only.
#include "ui/term/picture_display.hpp"

namespace velkaro::ui::term {

bool sixelEncoding() { return false; }

std::string encodeSixel(const Surface&, int, int) { return {}; }

}  // namespace velkaro::ui::term
