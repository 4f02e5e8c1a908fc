#pragma once
// The headless application driven by a seeded stream of what a user can do
// (field edits, arrow steps, craft changes, setting commands, Save, Save As,
// loads, weapon and rack stores, transfers, imports, pilot loads and saves,
// undo and redo)
// over generated files of every release. After every step that can write,
// each file on disk is compared with what the model (file_model.hpp) says it
// must hold: same size, unowned bytes as generated, the rest as computed from
// the records.

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "property/file_model.hpp"
#include "support/app_harness.hpp"

namespace velkaro::property {

class AppSession {
public:
    explicit AppSession(std::uint32_t seed);

    // Runs up to `steps` steps; stops at the first failed check.
    void run(int steps);

    int stepsRun() const { return steps_; }
    int filesChecked() const { return checks_; }

private:
    struct Tracked {
        Bytes bytes;  // what the file must hold now
        Bytes base;   // where every byte the program does not own comes from
        const expected::Release* release = nullptr;  // a whole overlay file
        bool pilot = false;                          // a pilot file of 10 bytes or more
    };

    mainwin::Program& app() { return h_.a(); }
    void addFile(const std::string& name, Bytes bytes);

    // Actions.
    void step();
    void editField();
    void arrowStep();
    void pickCraft();
    void setting();
    void save();
    void saveAs();
    void load();
    void weapons();
    void racks();
    void transfer();
    void import();
    void pilot();
    void undoRedo();
    void undoAll();

    // Checks.
    void checkFiles();
    void checkQuiet();
    void checkSavedLabels();
    void checkShownState();
    bool hintShows(const char* key);

    int pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }
    bool chance(int percent) { return pick(100) < percent; }
    std::string numberText(bool byteField);
    std::string nameText(std::size_t longest);
    std::string someCase(const std::string& name);
    std::string anyFileName();
    void note(std::string action);

    testsupport::AppHarness h_;
    std::mt19937 rng_;
    std::map<std::string, Tracked> files_;
    std::string open_;                     // listed name of the open file; empty before a load
    Bytes loaded_;  // the open file's bytes when it was loaded, and its tables then
    ovl::ShipTable loadedShips_;
    ovl::RackTable loadedRacks_;
    ovl::SettingFlags loadedSettings_;
    // The open file's tables as it holds them (as loaded or last saved): a
    // load asks first while those in memory differ.
    edit::StoredTables inFile_;
    void noteInFile();
    bool tablesUnsaved() const;
    std::deque<std::string> saveAsFiles_;  // oldest first
    int nextSaveAs_ = 1;
    std::deque<std::string> history_;  // the last few actions, for a failure's trace
    int steps_ = 0;
    int checks_ = 0;
};

}  // namespace velkaro::property
