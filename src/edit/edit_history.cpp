/*
 * Keeps undo and redo as whole copies of the tables, with `done` marking where the applied steps
 * end. A caller takes editedState before its change and hands it to recordStep afterwards. Undo
 * and redo copy a stored state back, and each change of the tables also renews the unsaved flag by
 * comparing them with `inFile`.
 */
#include "edit/edit_history.hpp"

#include <utility>

#include "edit/open_file.hpp"

namespace velkaro::edit {

namespace {

bool sameTables(const EditedState& a, const OpenFile& file) {
    return a.ships == file.ships && a.racks == file.racks && a.settings == file.settings;
}

void noteTablesChanged(OpenFile& file) {
    const StoredTables& in = file.inFile;
    // Compares contents rather than counting steps, so undoing back to what the file holds clears
    // the flag.
    file.tablesUnsaved =
        !(in.ships == file.ships && in.racks == file.racks && in.settings == file.settings);
}

void restore(OpenFile& file, const EditedState& state, int craft) {
    file.ships = state.ships;
    file.racks = state.racks;
    file.settings = state.settings;
    file.settingMarks = state.marks;
    noteTablesChanged(file);
    // A step whose craft is not in the table leaves the current craft as it was.
    if (craft >= 0 && static_cast<std::size_t>(craft) < file.ships.size())
        file.currentShipIndex = craft;
}

}  // namespace

EditedState editedState(const OpenFile& file) {
    return {file.ships, file.racks, file.settings, file.settingMarks};
}

void recordStep(OpenFile& file, EditedState before, int craft) {
    if (!file.fileLoaded() || sameTables(before, file)) return;
    EditHistory& h = file.history;
    // With three steps and two undone, `done` is 1: the last two are erased, the new step becomes
    // the second and `done` becomes 2.
    h.steps.erase(h.steps.begin() + static_cast<std::ptrdiff_t>(h.done), h.steps.end());
    h.steps.push_back({std::move(before), editedState(file), craft});
    h.done = h.steps.size();
    noteTablesChanged(file);
}

void recordCraftStep(OpenFile& file, const ovl::ShipRecord& before, int craft) {
    if (!file.fileLoaded() || craft < 0 || static_cast<std::size_t>(craft) >= file.ships.size())
        return;
    const auto at = static_cast<std::size_t>(craft);
    if (file.ships[at] == before) return;
    // Rebuilds the earlier state from the present one by putting the old record back, which is
    // right only if nothing else changed.
    EditedState state = editedState(file);
    state.ships[at] = before;
    recordStep(file, std::move(state), craft);
}

bool undoStep(OpenFile& file) {
    EditHistory& h = file.history;
    if (!file.fileLoaded() || !h.canUndo()) return false;
    // `done` is lowered first, as the last applied step sits just below it; redoStep reads at
    // `done` and raises it afterwards.
    --h.done;
    restore(file, h.steps[h.done].before, h.steps[h.done].craft);
    return true;
}

bool redoStep(OpenFile& file) {
    EditHistory& h = file.history;
    if (!file.fileLoaded() || !h.canRedo()) return false;
    restore(file, h.steps[h.done].after, h.steps[h.done].craft);
    ++h.done;
    return true;
}

void noteTablesInFile(OpenFile& file) {
    file.inFile = {file.ships, file.racks, file.settings};
    file.tablesUnsaved = false;
}

bool tablesUnsaved(const OpenFile& file) { return file.fileLoaded() && file.tablesUnsaved; }

}  // namespace velkaro::edit
