// The byte work of an import on two arbitrary files. Besides not crashing:
// the source is read only when it is a whole overlay file; the destination
// keeps its size, and after a success it holds exactly its old bytes with the
// named fields of every imported slot replaced, after a failure exactly its
// old bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "ovl/game_version.hpp"
#include "ovl/ship_io.hpp"
#include "platform/fuzz/memory_file_system.hpp"
#include "edit/fuzz/import_fuzz_input.hpp"
#include "edit/import_ships.hpp"

namespace {

using namespace velkaro;
using Bytes = std::vector<std::uint8_t>;

void require(bool condition) {
    if (!condition) std::abort();
}

bool isWholeOverlay(platform::FileSystem& fs, const std::string& name) {
    auto file = fs.open(name, platform::OpenMode::ReadOnly, nullptr);
    const ovl::GameVersion* v = ovl::detectGameVersion(*file);
    return v && ovl::checkOverlaySize(*file, *v).ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const edit::fuzz::ImportInput in = edit::fuzz::decodeImportInput(data, size);
    platform::fuzz::MemoryFileSystem fs;
    fs.put("SRC.OVL", in.source);
    fs.put("DEST.OVL", in.destination);

    const edit::ImportSource source = edit::readImportSource(fs, "SRC.OVL");
    require((source.problem == edit::ImportProblem::None) == isWholeOverlay(fs, "SRC.OVL"));
    if (source.problem == edit::ImportProblem::None)
        require(source.slots.size() == static_cast<std::size_t>(source.version->shipCount));

    const edit::ImportResult result = edit::writeImportSlots(fs, "DEST.OVL", source);
    const Bytes& after = fs.bytes("DEST.OVL");
    require(after.size() == in.destination.size());
    if (result.problem != edit::ImportProblem::None) {
        require(result.unchanged && after == in.destination);
        return 0;
    }
    require(source.problem == edit::ImportProblem::None && isWholeOverlay(fs, "DEST.OVL"));

    const ovl::GameVersion& v = *result.version;
    Bytes expected = in.destination;
    int written = 0;
    for (int i = 0; i < v.shipCount && i < static_cast<int>(source.slots.size()); ++i) {
        const ovl::ShipData& slot = source.slots[static_cast<std::size_t>(i)];
        if (!edit::slotIsImported(slot.record)) continue;
        require(slot.record.enginePower > 0);
        auto record = std::span(expected)
                          .subspan(ovl::shipRecordOffset(v, i))
                          .first<ovl::layout::kShipRecordSize>();
        ovl::encodeShip(slot.record, slot.racks, record);
        ++written;
    }
    require(result.slotsWritten == written);
    require(after == expected);
    return 0;
}
