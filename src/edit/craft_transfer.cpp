/*
 * Works out which two records a transfer joins, then copies one onto the other as a single step.
 * transferEnds gives the record indexes that transferCraft takes.
 */
#include "edit/craft_transfer.hpp"

#include <utility>

#include "edit/ship_copy.hpp"

namespace velkaro::edit {

Message bothShipsMessage() { return {"BOTH Ships must be specified", "Ship Specification"}; }

std::optional<TransferEnds> transferEnds(const OpenFile& file, int standard, int slot,
                                         bool toUser) {
    // `standard` counts from 0 and is used as a record index directly, while `slot` counts from 1
    // and is mapped by userDefinedRecord.
    if (!file.fileLoaded() || standard < 0 || standard >= file.version->standardShipCount ||
        slot < 1)
        return std::nullopt;
    const int user = userDefinedRecord(*file.version, slot);
    return toUser ? TransferEnds{standard, user} : TransferEnds{user, standard};
}

void transferCraft(OpenFile& file, TransferEnds ends,
                   const std::optional<StoredTexts>& shownSource) {
    // Taken before the source receives its shown texts, so one undo takes back both that store and
    // the copy.
    EditedState before = editedState(file);
    if (shownSource && ends.source == file.currentShipIndex) {
        ovl::ShipRecord& source = file.ships.at(static_cast<std::size_t>(ends.source));
        source = recordWith(source, *shownSource);
    }
    copyShip(file.ships, file.racks, ends.source, ends.target);
    recordStep(file, std::move(before), ends.target);
}

Message transferDoneMessage() {
    return {"Changes will not take effect\r until file has been saved", "Ship Data Transfer"};
}

}  // namespace velkaro::edit
