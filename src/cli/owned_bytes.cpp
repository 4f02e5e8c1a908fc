/*
 * Holds bytes as an overlay file without touching the disk, and lists which bytes of a file the
 * program owns. The bytes are wrapped as a ByteFile so that the format code detects the release,
 * checks the size and reads the settings just as for a file on disk. That order matters: every
 * later step needs the release, and the ship records are then cut straight from the span.
 */
#include "cli/owned_bytes.hpp"

#include <algorithm>

#include "ovl/craft_fields.hpp"
#include "ovl/setting_patches.hpp"
#include "ovl/ship_io.hpp"
#include "plt/pilot_file.hpp"

namespace velkaro::cli {

namespace {

// Bytes in memory read through the interface the format code reads files by.
class MemoryFile final : public platform::ByteFile {
public:
    // Keeps a view, not a copy: the bytes must outlive the object.
    explicit MemoryFile(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    platform::Status read(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // The offset is tested first so that the subtraction can't wrap. With 10 bytes and offset
        // 8, a read of 3 fails, as only 2 are left.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset)
            return platform::Status::failure("read past the end");
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return {};
    }
    platform::Status write(std::uint64_t, std::span<const std::uint8_t>) override {
        return platform::Status::failure("bytes in memory are not written");
    }
    platform::Status flush() override { return {}; }

private:
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::optional<ovl::OverlayContents> overlayInMemory(std::span<const std::uint8_t> bytes,
                                                    std::string& why) {
    MemoryFile file(bytes);
    const ovl::GameVersion* version = ovl::detectGameVersion(file);
    if (!version) {
        why = "not an overlay file of a known release";
        return std::nullopt;
    }
    if (platform::Status size = ovl::checkOverlaySize(file, *version); !size) {
        why = size.message;
        return std::nullopt;
    }
    ovl::OverlayContents c;
    c.version = version;
    for (int i = 0; i < version->shipCount; ++i) {
        // Neither subspan nor first checks bounds, so this relies on the size check above.
        const ovl::ShipData ship = ovl::decodeShip(bytes.subspan(ovl::shipRecordOffset(*version, i))
                                                       .first<ovl::layout::kShipRecordSize>());
        c.ships.push_back(ship.record);
        c.racks.push_back(ship.racks);
    }
    // Settings that can't be read become default flags; the overlay is still returned.
    c.settings = ovl::readSettingPatches(file, *version).value_or(ovl::SettingFlags{});
    return c;
}

std::vector<ovl::layout::Span> ownedRuns(const ovl::GameVersion* version) {
    std::vector<ovl::layout::Span> runs;
    if (!version) {
        runs.push_back({pilots::pilot_layout::kOwned.offset, pilots::pilot_layout::kOwned.size});
        return runs;
    }
    runs.push_back({version->laserPatchOffset, ovl::kLaserPatchSize});
    runs.push_back({version->projectilePatchOffset, ovl::kProjectilePatchSize});
    runs.push_back({version->timerPatchOffset, ovl::kTimerPatchSize});
    for (int i = 0; i < version->shipCount; ++i)
        for (const ovl::layout::Span& run : ovl::layout::kWriteRuns)
            runs.push_back(
                {static_cast<std::uint32_t>(ovl::shipRecordOffset(*version, i)) + run.offset,
                 run.size});
    // Needed because the setting sites go in first, wherever they lie in the file.
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.offset < b.offset; });
    return runs;
}

}  // namespace velkaro::cli
