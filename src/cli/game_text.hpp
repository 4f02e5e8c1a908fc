#pragma once
// Bytes of the game's text fields as Unicode text and back, through the
// game's character set. Control bytes, NUL included, stay themselves, so a
// round trip keeps every byte.

#include <optional>
#include <string>
#include <string_view>

namespace velkaro::cli {

std::string gameTextToUtf8(std::string_view bytes);
// Nothing when the text is not UTF-8 or holds a character the game lacks;
// `why` then names it.
std::optional<std::string> utf8ToGameText(std::string_view utf8, std::string* why = nullptr);

}  // namespace velkaro::cli
