#pragma once
// A small seeded generator (splitmix64) whose output is the same on every
// platform and library, so a seed always gives the same file.

#include <cstdint>
#include <span>

namespace velkaro::gen {

class GenRandom {
public:
    explicit GenRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    std::uint8_t byte() { return static_cast<std::uint8_t>(next() >> 56); }

    // Uniform enough for test data in [low, high].
    std::int64_t range(std::int64_t low, std::int64_t high) {
        auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<std::int64_t>(next() % span);
    }

    void fill(std::span<std::uint8_t> out) {
        for (std::uint8_t& b : out) {
            b = byte();
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace velkaro::gen
