#pragma once
// The changes made to the open file since it was loaded, as steps that can be
// taken back and made again. A step holds the tables before and after it and
// the craft it changed; the tables are a few kB, so whole copies are simplest.

#include <array>
#include <cstddef>
#include <vector>

#include "ovl/setting_patches.hpp"
#include "ovl/ship_record.hpp"

namespace velkaro::edit {

struct OpenFile;

// Per setting (in the order of `Setting`): a setting command since the file
// was loaded or written; its status label then shows that it is not yet in
// the file.
using SettingMarks = std::array<bool, 3>;

struct StoredTables {
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
};

struct EditedState {
    ovl::ShipTable ships;
    ovl::RackTable racks;
    ovl::SettingFlags settings;
    SettingMarks marks{};
};

struct HistoryStep {
    EditedState before;
    EditedState after;
    int craft = 0;
};

struct EditHistory {
    std::vector<HistoryStep> steps;
    std::size_t done = 0;  // steps[0, done) are in the tables; the rest were undone

    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < steps.size(); }
};

EditedState editedState(const OpenFile& file);

// Ends a change that began at `before`: a step on craft `craft` unless the
// tables are as they were (marks alone are no change). The undone steps go.
void recordStep(OpenFile& file, EditedState before, int craft);
// The same for a change of craft `craft`'s record alone, which was `before`:
// the tables are copied only when the record did change.
void recordCraftStep(OpenFile& file, const ovl::ShipRecord& before, int craft);

// Puts the tables back as before the last step, or as after the next undone
// one; the step's craft becomes the current craft. False when there is none.
bool undoStep(OpenFile& file);
bool redoStep(OpenFile& file);

// The file holds the tables now (a load or a save that took).
void noteTablesInFile(OpenFile& file);
// The tables differ from what the file holds as loaded or last written.
bool tablesUnsaved(const OpenFile& file);

}  // namespace velkaro::edit
