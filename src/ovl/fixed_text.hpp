#pragma once
// A text field of exactly N bytes, as the file stores it. Assigning a shorter
// text fills the rest with a fill byte (blank unless told), a longer text is
// cut; bytes read from a file are kept exactly, NULs included.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velkaro::ovl {

template <std::size_t N>
class FixedText {
public:
    static constexpr std::size_t width = N;

    // All bytes zero, as a record that has not been read yet.
    constexpr FixedText() = default;
    explicit FixedText(std::string_view text, char fill = ' ') { assign(text, fill); }

    static FixedText fromBytes(std::span<const std::uint8_t, N> stored) {
        FixedText field;
        std::copy(stored.begin(), stored.end(), field.bytes_.begin());
        return field;
    }

    FixedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }

    void assign(std::string_view text, char fill = ' ') {
        std::size_t used = std::min(text.size(), N);
        for (std::size_t i = 0; i < N; ++i) {
            bytes_[i] = static_cast<std::uint8_t>(i < used ? text[i] : fill);
        }
    }

    // All N bytes, fill included.
    std::string str() const {
        std::string text(N, '\0');
        std::transform(bytes_.begin(), bytes_.end(), text.begin(),
                       [](std::uint8_t b) { return static_cast<char>(b); });
        return text;
    }

    const std::array<std::uint8_t, N>& bytes() const { return bytes_; }
    std::uint8_t operator[](std::size_t i) const { return bytes_[i]; }
    void setByte(std::size_t i, std::uint8_t value) { bytes_[i] = value; }

    bool operator==(const FixedText&) const = default;

private:
    std::array<std::uint8_t, N> bytes_{};
};

}  // namespace velkaro::ovl
