#pragma once
// Byte patches as the game's modding tools share them: IPS (records of
// offset, length and bytes) and BPS (source and target sizes, copy and read
// actions, and the CRC32s of the source, the target and the patch itself).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velkaro::cli {

enum class BytePatchFormat { None, Ips, Bps };

// By the magic at the start: "PATCH" or "BPS1".
BytePatchFormat bytePatchFormat(std::span<const std::uint8_t> patch);

// IPS offsets are three bytes: larger files take BPS.
inline constexpr std::size_t kIpsLargestFile = std::size_t{1} << 24;

// What turns `source` into `target`, both of one size.
std::vector<std::uint8_t> makeIps(std::span<const std::uint8_t> source,
                                  std::span<const std::uint8_t> target);
std::vector<std::uint8_t> makeBps(std::span<const std::uint8_t> source,
                                  std::span<const std::uint8_t> target);

struct BytePatchResult {
    std::vector<std::uint8_t> target;
    std::string error;  // for a user; empty when the patch applied
};
// The patch applied to `source`. A BPS patch is checked against its three
// CRC32s: a source it was not made for is refused.
BytePatchResult applyBytePatch(std::span<const std::uint8_t> source,
                               std::span<const std::uint8_t> patch);

std::uint32_t crc32(std::span<const std::uint8_t> bytes);

}  // namespace velkaro::cli
