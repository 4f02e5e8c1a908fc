#pragma once
// A transfer between a standard craft and a user-defined slot of the loaded
// table: which records it copies between.

#include <optional>

#include "edit/craft_fields.hpp"
#include "edit/open_file.hpp"

namespace velkaro::edit {

struct TransferEnds {
    int source = 0;
    int target = 0;
};

// Asked when either side was not chosen (`standard` or `slot` below 0 or 1).
Message bothShipsMessage();

// The records a transfer copies between: standard craft `standard` and
// user-defined slot `slot` (1 to 5), towards the user slot when `toUser`.
// None without a file or for a craft the release does not have.
std::optional<TransferEnds> transferEnds(const OpenFile& file, int standard, int slot, bool toUser);

// Every field and rack of `ends.source` onto `ends.target`: a step on the
// target. `shownSource`: the source is the current craft and takes these
// texts first, as a store would, in the same step.
void transferCraft(OpenFile& file, TransferEnds ends,
                   const std::optional<StoredTexts>& shownSource = std::nullopt);

// Told after every transfer.
Message transferDoneMessage();

}  // namespace velkaro::edit
