/*
 * Drives the whole program with random user actions drawn from one seed and compares it with a
 * model of the files it should leave on disk. Each step either queues keys and runs the window
 * loop or calls a dialog's handlers directly, then updates the expected bytes in files_ through
 * helpers such as afterSave, afterImport and afterPilotSave. After each step checkQuiet looks for
 * leftover keys, boxes and dialogs, while checkFiles compares the directory with the model after
 * steps that may write. open_, inFile_ and the loaded_ copies must follow each successful load or
 * save, because later steps predict from them which questions the program will ask.
 */
#include "property/app_session.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>

#include "gen_random.hpp"
#include "mainwin/program.hpp"
#include "overlay_gen.hpp"
#include "pilot_gen.hpp"
#include "pilots/pilot_handlers.hpp"
#include "property/disk_bytes.hpp"
#include "transfer/transfer_handlers.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::property {

namespace {

using ui::Key;

// Makes control and high bytes readable in the failure trace: a NUL becomes \x00 and 0xB0 becomes
// \xB0. The loop variable is unsigned so that the shift gives an index from 0 to 15.
std::string shown(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out + "\"";
}

// Changes ASCII letters only, whatever the locale. It turns a name typed in mixed case back into a
// key of files_, whose names are upper case.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The score a text of the forms this session types stands for: blanks, an
// optional minus, digits and an optional ".5" (halves to even), limited to
// 32 bits; no digits give 0.
std::int32_t scoreForText(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    long long whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // The cap keeps a long run of digits from overflowing and is still beyond 32 bits, so the
        // final clamp gives the same result: 99999999999 stops at 10000000000 and ends as
        // 2147483647.
        whole = std::min(whole * 10 + (text[i] - '0'), 10'000'000'000LL);
    }
    if (!digits) return 0;
    // An odd number goes up and an even one stays, so "3.5" gives 4 and "2.5" gives 2. Comparing
    // at the end of the text is allowed and finds nothing.
    if (text.compare(i, 2, ".5") == 0 && whole % 2 == 1) ++whole;
    const long long value = negative ? -whole : whole;
    return static_cast<std::int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The runs [begin, end) of a file of `size` that no save may change.
const std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>>& unownedRuns(
    const expected::Release& r, std::size_t size) {
    static std::map<std::pair<const expected::Release*, std::size_t>,
                    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>>>
        cache;
    auto& runs = cache[{&r, size}];
    if (!runs.empty() || size == 0) return runs;
    const std::vector<bool> owned = ownedByProgram(r, size);
    // Joins neighbouring unowned bytes into half-open runs. With bytes 0 and 3 owned in a file of
    // five, the runs are [1, 3) and [4, 5).
    for (std::size_t k = 0; k < size;) {
        if (owned[k]) {
            ++k;
            continue;
        }
        const std::size_t begin = k;
        while (k < size && !owned[k]) ++k;
        runs.emplace_back(static_cast<std::ptrdiff_t>(begin), static_cast<std::ptrdiff_t>(k));
    }
    return runs;
}

// Stops at the end of the shorter one, so equal contents give their common length and not a
// special value.
std::size_t firstDifference(const Bytes& a, const Bytes& b) {
    const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return static_cast<std::size_t>(at.first - a.begin());
}

// This and the next three tables mix usual choices with an empty text and words outside the list.
// Their lengths are repeated as plain numbers in the pick calls of weapons() and pilot(), so both
// must change together.
const std::array<const char*, 8> kEnergyTypes = {"R Lasers", "I Lasers", "Ion Cannons", "Torpedos",
                                                 "Unknown",  "",         "r lasers",    "Missiles"};
const std::array<const char*, 7> kProjectileTypes = {
    "Torpedos", "Missiles", "R Tracers", "I Tracers", "Ion Tracers", "", "Lasers"};
const std::array<const char*, 8> kRanks = {"General",    "Commander",      "Captain",
                                           "Lieutenant", "Flight Officer", "Flight Cadet",
                                           "",           "Admiral"};
const std::array<const char*, 7> kRatings = {"Top Ace", "Ace", "Veteran", "Officer",
                                             "Rookie",  "",    "Hero"};

}  // namespace

// The seed fixes the file contents as well as the later actions, so the same seed repeats the same
// session. Adding or moving a random draw here changes each action that follows.
AppSession::AppSession(std::uint32_t seed) : rng_(seed) {
    // Every release, with the settings shipped or patched as the seed says.
    const std::array<const char*, 4> names = {"A10.OVL", "A11.OVL", "A11A.OVL", "A12.OVL"};
    // The names are matched to the releases by position, so the name list must be at least as long
    // as kGameVersions. The seed times 8 plus the index gives each release its own contents: seed
    // 1 uses 8, 9, 10 and so on.
    for (std::size_t i = 0; i < ovl::kGameVersions.size(); ++i) {
        gen::OverlaySpec spec = gen::defaultOverlaySpec(ovl::kGameVersions[i],
                                                        seed * 8 + static_cast<std::uint32_t>(i));
        spec.settings = {chance(50), chance(50), chance(50)};
        addFile(names[i], gen::makeOverlay(spec));
    }
    // A file with a tag that ends inside its ship table, and one without any.
    gen::OverlaySpec cut = gen::defaultOverlaySpec(ovl::kGameVersions[3], seed);
    cut.size = ovl::ovlTableEnd(ovl::kGameVersions[3]) - 224;
    addFile("CUT.OVL", gen::makeOverlay(cut));
    Bytes notes(3000);
    gen::GenRandom(seed).fill(notes);
    addFile("NOTES.TXT", notes);

    addFile("P1.PLT", gen::makePilot({.seed = seed, .rank = 2, .score = 1500, .rating = 20000}));
    // Holds values outside the usual ones, a captured byte of 7 and a rank of 9, which must
    // survive until a save replaces them.
    addFile("P2.PLT", gen::makePilot({.seed = seed + 1,
                                      .killed = 1,
                                      .captured = 7,
                                      .rank = 9,
                                      .score = -3,
                                      .rating = 65535}));
    // Six bytes is below the ten a pilot file needs, so the model expects neither a load nor a
    // save to work on it.
    addFile("SHORT.PLT", gen::makePilot({.seed = seed + 2, .size = 6}));
}

void AppSession::addFile(const std::string& name, Bytes bytes) {
    testsupport::writeTestFile(h_.path(name), bytes);
    Tracked t;
    // A null release marks a file the program must refuse to open and must not change by an
    // import.
    t.release = wholeOverlay(bytes);
    t.pilot = name.size() > 4 && name.substr(name.size() - 4) == ".PLT" && bytes.size() >= 10;
    // Both copies start equal. base stays as it is and is the reference for bytes no save may
    // touch, while bytes follows the modelled saves.
    t.base = bytes;
    t.bytes = std::move(bytes);
    files_[name] = std::move(t);
}

// Keeps the last eight actions for the failure trace. A long session would otherwise bury the few
// steps that led to the failure.
void AppSession::note(std::string action) {
    history_.push_back("step " + std::to_string(steps_) + ": " + std::move(action));
    if (history_.size() > 8) history_.pop_front();
}

void AppSession::run(int steps) {
    for (int i = 0; i < steps; ++i) {
        step();
        ++steps_;
        checkQuiet();
        // A failed ASSERT in a helper only leaves that helper, so the loop has to look for
        // failures itself. Going on would report follow-up errors from a model that no longer
        // fits.
        if (::testing::Test::HasFailure()) return;
        if (steps_ % 100 == 0) checkFiles();  // also after the steps that should not write
        if (::testing::Test::HasFailure()) return;
    }
    checkFiles();
}

void AppSession::step() {
    // Without an open file only load, import and pilot make sense, in the ratio 6 to 2 to 2; the
    // other actions use the current craft or the open file.
    if (!app().state.fileLoaded()) {
        const int r = pick(10);
        if (r < 6) return load();
        if (r < 8) return import();
        return pilot();
    }
    if (chance(8)) return chance(20) ? undoAll() : undoRedo();
    // The limits are cumulative, so the chance of an action is the gap to the limit before it:
    // Save has 60 - 51 = 9 in 100, and pilot takes the last 11. A new action has to take its share
    // from a neighbour.
    const int r = pick(100);
    if (r < 22) return editField();
    if (r < 35) return arrowStep();
    if (r < 45) return pickCraft();
    if (r < 51) return setting();
    if (r < 60) return save();
    if (r < 63) return saveAs();
    if (r < 67) return load();
    if (r < 74) return weapons();
    if (r < 80) return racks();
    if (r < 85) return transfer();
    if (r < 89) return import();
    return pilot();
}

// Three times in ten gives a text that is empty, malformed, fractional or far too large. The rest
// are whole numbers, from 0 to 299 for a byte field, which passes 255, or else from -2000 to
// 39999.
std::string AppSession::numberText(bool byteField) {
    static const std::array<const char*, 14> odd = {
        "",    "abc",     "12abc", " 77", "12.5",        "13.5", "-0.4",
        "0.4", "32000.4", "1e3",   "-5",  "99999999999", "+3",   "2.5"};
    const int r = pick(10);
    if (r < 3) return odd[static_cast<std::size_t>(pick(static_cast<int>(odd.size())))];
    if (r < 5 || byteField) return std::to_string(pick(300));
    return std::to_string(pick(42000) - 2000);
}

// The length runs from 0 up to and including longest. About one character in forty is a NUL and
// one in forty is 0xB0, to try bytes that a keyboard text would not hold.
std::string AppSession::nameText(std::size_t longest) {
    static const std::string chars = "ABCXYZabcxyz0123456789 -_./";
    std::string out;
    const std::size_t n = static_cast<std::size_t>(pick(static_cast<int>(longest) + 1));
    for (std::size_t i = 0; i < n; ++i) {
        const int r = pick(40);
        if (r == 0) out += '\0';
        else if (r == 1) out += static_cast<char>(0xB0);
        else out += chars[static_cast<std::size_t>(pick(static_cast<int>(chars.size())))];
    }
    return out;
}

// Half the time the name stays as it is; otherwise about half of its letters become lower case.
// The program must still find the file and report it under its upper-case name.
std::string AppSession::someCase(const std::string& name) {
    if (chance(50)) return name;
    std::string out = name;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z' && chance(50)) c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string AppSession::anyFileName() {
    auto at = files_.begin();
    std::advance(at, pick(static_cast<int>(files_.size())));
    return at->first;
}

void AppSession::editField() {
    mainwin::ShipWindow& w = app().ship;
    // The order matters: the first three boxes take names and those from index 8 on get byte-sized
    // numbers. A box inserted in between shifts the tests on i below.
    const std::array<ui::TextBox*, 11> boxes = {
        w.tbShortName,  w.tbLongName, w.tbCPFileName, w.tbEnginePower, w.tbHull, w.tbFwdShield,
        w.tbRearShield, w.tbSpeed,    w.tbAccel,      w.tbRoll,        w.tbPitch};
    const int i = pick(static_cast<int>(boxes.size()));
    ui::TextBox& box = *boxes[static_cast<std::size_t>(i)];
    const std::string text = i == 0   ? nameText(5)
                             : i == 1 ? nameText(30)
                             : i == 2 ? nameText(7)
                                      : numberText(i >= 8);
    if (chance(30)) {
        std::string typed;
        // Keys are sent for printable characters only, so what is typed can be shorter than the
        // text drawn; the note records what was really sent.
        for (char c : text)
            if (c >= 0x20 && c < 0x7F) typed += c;
        const int erase = pick(4);
        w.form->setFocus(box);
        // Typing goes on at the end of the present text after up to three characters are erased,
        // so the result mixes old and new text.
        h_.backend.key(Key::End);
        for (int k = 0; k < erase; ++k) h_.backend.key(Key::Backspace);
        h_.backend.type(typed);
        h_.run();
        note("typed " + shown(typed) + " into " + box.name() + " after " + std::to_string(erase) +
             " Backspaces");
    } else {
        // Setting the text directly lets NUL and 0xB0 reach the box, which the typed branch
        // filters out.
        box.setText(text);
        note("set " + box.name() + " to " + shown(text));
    }
}

// Makes no check of its own. The note is written after the keys have run, so it shows the
// resulting text, and a wrong store comes out in a later comparison.
void AppSession::arrowStep() {
    mainwin::ShipWindow& w = app().ship;
    const std::array<ui::TextBox*, 8> boxes = {w.tbEnginePower, w.tbHull,  w.tbFwdShield,
                                               w.tbRearShield,  w.tbSpeed, w.tbAccel,
                                               w.tbRoll,        w.tbPitch};
    ui::TextBox& box = *boxes[static_cast<std::size_t>(pick(8))];
    const std::array<int, 6> shifts = {ui::shift::None, ui::shift::Shift,
                                       ui::shift::Ctrl, ui::shift::Shift | ui::shift::Ctrl,
                                       ui::shift::Alt,  ui::shift::Ctrl | ui::shift::Alt};
    const int shiftState = shifts[static_cast<std::size_t>(pick(6))];
    const bool up = chance(50);
    const int times = 1 + pick(3);
    w.form->setFocus(box);
    for (int k = 0; k < times; ++k) h_.backend.key(up ? Key::Up : Key::Down, shiftState);
    h_.run();
    note(std::string(up ? "Up" : "Down") + " x" + std::to_string(times) + " shift " +
         std::to_string(shiftState) + " in " + box.name() + " -> " + shown(box.text()));
}

void AppSession::pickCraft() {
    mainwin::ShipWindow& w = app().ship;
    const int count = w.lbShips->itemCount();
    if (chance(70)) {
        const int index = pick(count);
        w.lbShips->setSelectedIndex(index);
        // Selecting a line by code is followed by a call of the handler by hand. The other branch
        // sends list keys instead and leaves the range check of the index to checkQuiet.
        mainwin::chooseCraft(app().shipView);
        if (chance(20)) mainwin::chooseCraft(app().shipView);  // a double click runs it twice
        note("picked craft " + std::to_string(index));
        EXPECT_EQ(app().state.currentShipIndex, index);
        return;
    }
    const std::array<Key, 5> keys = {Key::Down, Key::Up, Key::Home, Key::End, Key::PageDown};
    const Key k = keys[static_cast<std::size_t>(pick(5))];
    w.form->setFocus(*w.lbShips);
    h_.backend.key(k);
    h_.run();
    note("list key " + std::to_string(static_cast<int>(k)) + " -> craft " +
         std::to_string(app().state.currentShipIndex));
}

void AppSession::setting() {
    const int which = pick(3);
    const bool on = chance(50);
    if (chance(50)) {
        mainwin::settingCommand(app().shipView, static_cast<mainwin::Setting>(which), on);
    } else {
        // Picks the same setting through the menu: the index chooses l, p or t, and then n means
        // on and f means off. Both ways must end in the same label.
        h_.backend.alt('o').type(std::string(1, "lpt"[which])).type(on ? "n" : "f");
        h_.run();
    }
    note("setting " + std::to_string(which) + (on ? " on" : " off"));
    const mainwin::ShipWindow& w = app().ship;
    const ui::Label* label = which == 0 ? w.laserStatus : which == 1 ? w.projectilesStatus : w.timerStatus;
    EXPECT_EQ(label->caption(), on ? " ON" : " OFF");
    // Yellow marks a change made since the last save; checkSavedLabels expects green once the file
    // is written.
    EXPECT_EQ(label->foreColour(), ui::vga::Yellow);
}

void AppSession::checkSavedLabels() {
    const mainwin::ShipWindow& w = app().ship;
    const ovl::SettingFlags& s = app().state.settings;
    EXPECT_EQ(w.laserStatus->caption(), s.unlimitedLaserPower ? " ON" : " OFF");
    EXPECT_EQ(w.projectilesStatus->caption(), s.unlimitedProjectiles ? " ON" : " OFF");
    // The timer flag is stored the other way round: true means disabled and shows " OFF", unlike
    // the two flags above.
    EXPECT_EQ(w.timerStatus->caption(), s.missionTimerDisabled ? " OFF" : " ON");
    for (const ui::Label* l : {w.laserStatus, w.projectilesStatus, w.timerStatus})
        EXPECT_EQ(l->foreColour(), ui::vga::Green) << l->name();
}

// Must run after each load and save. If it is missed, tablesUnsaved predicts the wrong answer and
// load queues keys for a question that does not come.
void AppSession::noteInFile() {
    const edit::OpenFile& s = app().state;
    inFile_ = {s.ships, s.racks, s.settings};
}

// Compares values and not a changed mark, so an edit that has been undone counts as saved again.
bool AppSession::tablesUnsaved() const {
    const edit::OpenFile& s = h_.app->state;
    return s.fileLoaded() && !(s.ships == inFile_.ships && s.racks == inFile_.racks &&
                               s.settings == inFile_.settings);
}

void AppSession::save() {
    const bool yes = chance(85);
    // The answer and F12 are queued before the run, because the program takes them while the
    // confirmation box is open.
    h_.queueSave(yes);
    h_.backend.key(Key::F12);  // takes the note of the save off the hint line
    h_.run();
    note(std::string("Save, answered ") + (yes ? "Yes" : "No"));
    if (!yes) return;
    Tracked& t = files_.at(open_);
    const edit::OpenFile& s = app().state;
    // The tables are read after the run, since saving may first store text still held in the
    // boxes, and that text belongs in the expected bytes.
    t.bytes = afterSave(t.bytes, *t.release, s.ships, s.racks, s.settings);
    noteInFile();
    checkFiles();
    checkSavedLabels();
}

void AppSession::saveAs() {
    // Keeps the directory small: the oldest copy that is not open goes.
    if (saveAsFiles_.size() >= 5) {
        // The search always finds a copy, as at most one of the five can be open. The name is used
        // for the disk and for files_ before its own list entry is erased, because erasing it ends
        // the iterator.
        const auto gone = std::find_if(saveAsFiles_.begin(), saveAsFiles_.end(),
                                       [this](const std::string& n) { return n != open_; });
        std::filesystem::remove(h_.path(*gone));
        files_.erase(*gone);
        saveAsFiles_.erase(gone);
    }
    const int r = pick(10);
    if (r == 0) {
        const std::string blank = chance(50) ? "" : " ";
        h_.queueSaveAs(blank);
        // A blank name must not create a file, so Escape closes the dialog and the model stays as
        // it is.
        h_.backend.key(Key::Escape);
        h_.run();
        note("Save As " + shown(blank) + ", then Escape");
        return;
    }
    if (r == 1) {
        const std::string taken = anyFileName();
        h_.queueSaveAs(someCase(taken));
        // This check runs between the queued keys, while the refusal is on screen. Enter then
        // closes the box and Escape the dialog behind it.
        h_.backend.then([this, taken](const ui::CellGrid& g) {
            EXPECT_TRUE(h_.desktop.messageBoxOpen());
            EXPECT_TRUE(g.contains("already in")) << taken;
        });
        h_.backend.key(Key::Enter).key(Key::Escape);
        h_.run();
        note("Save As " + taken + ": refused, then Escape");
        checkFiles();
        return;
    }
    // The counter only goes up, so a name is not used again even after its file was removed, and
    // someCase still leads to the same upper-case name.
    const std::string name = "S" + std::to_string(nextSaveAs_++) + ".OVL";
    h_.queueSaveAs(someCase(name));
    h_.backend.key(Key::F12);
    h_.run();
    note("Save As " + name);
    // Has to be read before open_ changes, since the copy is built from the file that was open.
    // That file's own entry is left alone, so the next check also proves that Save As did not
    // write to it.
    const Tracked& from = files_.at(open_);
    Tracked copy;
    copy.release = from.release;
    // The new file takes over the old one's unowned bytes, so these become its reference.
    copy.base = from.bytes;
    const edit::OpenFile& s = app().state;
    copy.bytes = afterSave(from.bytes, *from.release, s.ships, s.racks, s.settings);
    files_[name] = std::move(copy);
    saveAsFiles_.push_back(name);
    open_ = name;
    noteInFile();
    EXPECT_EQ(s.openFileName, name);
    EXPECT_EQ(app().ship.openFileLabel->caption(), name);
    checkFiles();
    checkSavedLabels();
}

void AppSession::load() {
    std::string name = anyFileName();
    const bool good = files_.at(name).release != nullptr;
    // Unsaved changes: the tables, or typed text a store would take.
    const bool asks = tablesUnsaved() || mainwin::typedTextUnstored(app().shipView);
    h_.queueOpen(someCase(name));
    if (asks) {
        const bool discard = chance(75);
        h_.backend.then([this](const ui::CellGrid& g) {
            EXPECT_TRUE(h_.desktop.messageBoxOpen());
            EXPECT_TRUE(g.contains("has unsaved changes. Discard them?"));
        });
        h_.backend.type(discard ? "y" : "n");
        if (!discard) {
            // Keeping the changes must leave the tables and the number of undo steps as they were,
            // and must not quietly store typed text.
            const ovl::ShipTable ships = app().state.ships;
            const std::size_t steps = app().state.history.steps.size();
            h_.backend.key(Key::Escape);
            h_.run();
            note("Open " + name + ": unsaved changes kept, then Escape");
            EXPECT_EQ(app().state.ships, ships);
            EXPECT_EQ(app().state.history.steps.size(), steps);
            checkFiles();
            return;
        }
    }
    // The discard question comes before the file is read, so these keys follow its answer. After a
    // refusal open_ keeps the old name, and checkQuiet confirms that the old file is still the one
    // listed.
    if (!good) {
        h_.backend.then([this](const ui::CellGrid& g) {
            EXPECT_TRUE(h_.desktop.messageBoxOpen());
            EXPECT_TRUE(g.contains("Version Info..."));
        });
        h_.backend.key(Key::Enter).key(Key::Escape);
    }
    h_.run();
    note("Open " + name + (good ? "" : ": refused, then Escape"));
    if (good) {
        open_ = name;
        // This copy is what undoAll compares with. Unlike inFile_, it is not renewed by a save.
        loaded_ = files_.at(name).bytes;
        loadedShips_ = app().state.ships;
        loadedRacks_ = app().state.racks;
        loadedSettings_ = app().state.settings;
        noteInFile();
        EXPECT_EQ(app().state.openFileName, name);
        EXPECT_EQ(app().state.currentShipIndex, 0);
        EXPECT_EQ(static_cast<int>(app().state.ships.size()), files_.at(name).release->ships);
    }
    checkFiles();
}

// Looks only at the last line of the drawn screen, so the same words in a menu or a box higher up
// do not count.
bool AppSession::hintShows(const char* key) {
    const std::string text = h_.render().text();
    return text.find(key, text.rfind('\n')) != std::string::npos;
}

// The main window shows the current craft's record and the settings.
void AppSession::checkShownState() {
    std::string trace;
    for (const std::string& line : history_) trace += line + "\n";
    SCOPED_TRACE(trace);
    const edit::OpenFile& s = app().state;
    const mainwin::ShipWindow& w = app().ship;
    // Hull and pitch stand in for the number boxes; at() throws if the index is outside the table.
    const ovl::ShipRecord& r = s.ships.at(static_cast<std::size_t>(s.currentShipIndex));
    EXPECT_EQ(w.lbShips->selectedIndex(), s.currentShipIndex);
    EXPECT_EQ(w.tbHull->text(), std::to_string(r.hull));
    EXPECT_EQ(w.tbPitch->text(), std::to_string(r.pitch));
    EXPECT_EQ(w.laserStatus->caption(), s.settings.unlimitedLaserPower ? " ON" : " OFF");
    EXPECT_EQ(w.projectilesStatus->caption(), s.settings.unlimitedProjectiles ? " ON" : " OFF");
    EXPECT_EQ(w.timerStatus->caption(), s.settings.missionTimerDisabled ? " OFF" : " ON");
}

// A few undos, and sometimes as many redos, which must bring back the tables
// as they were before the undos.
void AppSession::undoRedo() {
    const edit::OpenFile& s = app().state;
    // A copy, because s refers to the live state, which the undos below change.
    ovl::ShipTable ships = s.ships;
    // Typed text a store would take is stored by the first undo, as a change
    // of its own, which the redos bring back too.
    const bool typed = mainwin::typedTextUnstored(app().shipView);
    if (typed) {
        // Builds the record the first undo will store from the present box texts, using the
        // program's own store rule. Without it the final comparison would miss that change.
        auto& shown = ships.at(static_cast<std::size_t>(s.currentShipIndex));
        const mainwin::ShipWindow& w = app().ship;
        edit::CraftTexts texts;
        for (std::size_t i = 0; i < edit::kBoxCount; ++i) texts.box[i] = w.fieldBoxes[i]->text();
        shown = edit::recordWith(shown, edit::storeRule(texts));
    }
    const ovl::RackTable racks = s.racks;
    const ovl::SettingFlags settings = s.settings;
    const int n = 1 + pick(3);
    int undone = 0;
    for (int i = 0; i < n; ++i) {
        // Read before the key is sent. An undo with nothing left must do nothing, so it is not
        // counted and gets no redo later.
        const bool possible = hintShows("Alt+Backspace Undo");
        h_.backend.key(Key::Backspace, ui::shift::Alt);
        h_.run();
        if (possible) {
            ++undone;
            checkShownState();
            EXPECT_TRUE(hintShows("Ctrl+Y Redo"));
        }
    }
    const bool back = chance(50);
    note("undo " + std::to_string(n) + " (" + std::to_string(undone) + " undone" +
         (typed ? ", typed text first" : "") + ")" + (back ? ", redo as many" : ""));
    // Leaving without a redo keeps the undone steps, so later actions start from a history with
    // steps still to redo.
    if (!back) return;
    for (int i = 0; i < undone; ++i) {
        EXPECT_TRUE(hintShows("Ctrl+Y Redo"));
        h_.backend.ctrl('y');
        h_.run();
        checkShownState();
    }
    EXPECT_TRUE(s.ships == ships && s.racks == racks && s.settings == settings)
        << "redo did not bring back what undo took";
}

// Every step undone: the tables as loaded. Then saved: the file holds its
// loaded bytes again, unless the save's own store of the boxes (the long name
// NUL-filled) changed the craft shown, which is then a step of its own.
void AppSession::undoAll() {
    // Without a step to undo, what the boxes hold unstored would be saved.
    if (!hintShows("Alt+Backspace Undo")) {
        note("undo all: nothing to undo");
        return;
    }
    int undone = 0;
    // The number of steps is not known beforehand, so the hint line ends the loop; the limit turns
    // a hint that never goes away into a failure rather than a hang.
    while (hintShows("Alt+Backspace Undo")) {
        h_.backend.key(Key::Backspace, ui::shift::Alt);
        h_.run();
        ++undone;
        ASSERT_LT(undone, 100000) << "undo never ends";
    }
    note("undo all (" + std::to_string(undone) + "), then Save");
    checkShownState();
    const edit::OpenFile& s = app().state;
    EXPECT_TRUE(s.ships == loadedShips_ && s.racks == loadedRacks_ && s.settings == loadedSettings_)
        << "undoing every step did not give the tables as loaded";
    // F12 does nothing but take the note of the save off the hint line.
    h_.queueSave(true);
    h_.backend.key(Key::F12);
    h_.run();
    Tracked& t = files_.at(open_);
    t.bytes = afterSave(t.bytes, *t.release, s.ships, s.racks, s.settings);
    noteInFile();
    // After everything is undone, an undo step can only come from the save storing the boxes. The
    // file may then differ from its loaded bytes, so that comparison is skipped.
    const bool saveStored = hintShows("Alt+Backspace Undo");
    if (!saveStored && t.bytes != loaded_)
        ADD_FAILURE() << open_
                      << " after undoing every step differs from its loaded bytes from byte "
                      << firstDifference(t.bytes, loaded_);
    checkFiles();
    checkSavedLabels();
}

void AppSession::weapons() {
    weapons::openWeaponsDialog(app().weaponsView);
    weapons::ChooseDialog& d = app().choose;
    const int edits = pick(5);
    for (int e = 0; e < edits; ++e) {
        const int row = pick(6);
        weapons::WeaponRow& r = d.rows[static_cast<std::size_t>(row)];
        const int what = pick(4);
        // The check box is set and its handler then called by hand. A pick that falls on a
        // disabled box changes nothing but is still counted in the note.
        if (what == 0) {
            r.check->setValue(r.check->value() ? 0 : 1);
            weapons::toggleWeaponSlot(d, row);
        } else if (r.type->enabled() && what == 1) {
            r.type->setText(row < weapons::kEnergyRows
                                ? kEnergyTypes[static_cast<std::size_t>(pick(8))]
                                : kProjectileTypes[static_cast<std::size_t>(pick(7))]);
        } else if (r.start->enabled()) {
            ui::ComboBox& box = chance(50) ? *r.start : *r.range;
            // Mostly a blank and a number from 0 to 11, and otherwise one of the texts of
            // numberText, which may be malformed or too large.
            box.setText(chance(85) ? " " + std::to_string(pick(12)) : numberText(true));
        }
    }
    if (chance(30))
        std::array{d.obLL1, d.obLL2, d.obLL4}[static_cast<std::size_t>(pick(3))]->setSelected(true);
    const bool ok = chance(75);
    if (ok) weapons::storeWeaponsDialog(app().weaponsView);
    // OK may refuse the entries and leave the dialog open, so it is then cancelled. Left open, it
    // would fail the single-window check in checkQuiet.
    if (h_.desktop.isShown(*d.form)) weapons::cancelWeaponsDialog(app().weaponsView);
    note(std::string("weapons: ") + std::to_string(edits) + " edits, " + (ok ? "OK" : "Cancel"));
}

void AppSession::racks() {
    weapons::openRackDialog(app().weaponsView);
    weapons::RackDialog& d = app().weapon1;
    const int edits = pick(6);
    for (int e = 0; e < edits; ++e) {
        const weapons::RackBoxes& b = d.racks[static_cast<std::size_t>(pick(12))];
        const int which = pick(4);
        ui::TextBox& box = *std::array{b.x, b.y, b.z, b.p}[static_cast<std::size_t>(which)];
        if (chance(70)) {
            // Runs from -33000 to 32999 and so a little past both ends of a signed 16-bit number.
            box.setText(chance(80) ? std::to_string(pick(66000) - 33000) : numberText(false));
        } else {
            // The fourth box steps down to 0 only, while the three coordinates may go as low as
            // minus kRackStepMax.
            const double lower = which == 3 ? 0 : -weapons::kRackStepMax;
            weapons::rackBox_KeyDown(box, chance(50) ? ui::keycode::Up : ui::keycode::Down, pick(4),
                                     lower);
        }
    }
    // Numbers below 13 end with OK, 13 in 20, and the rest with Cancel. Zero shows the picture
    // first and then also ends with OK.
    const int end = pick(20);
    if (end == 0) {
        weapons::displayRacks(app().weaponsView);  // the picture takes the next key: none is queued
    }
    if (end < 13) weapons::storeRackDialog(app().weaponsView);
    else weapons::cancelRackDialog(app().weaponsView);
    note("racks: " + std::to_string(edits) + " edits, " + (end == 0 ? "Display, " : "") +
         (end < 13 ? "OK" : "Cancel"));
}

void AppSession::transfer() {
    const bool toUser = chance(50);
    if (toUser) transfer::openStandardToUserTransfer(app().transferView);
    else transfer::openUserToStandardTransfer(app().transferView);
    transfer::CreateDialog& d = app().create;
    // Runs from -1, nothing selected, to the last line, so a transfer with one or both sides
    // missing is tried too.
    const int standard = pick(d.lbStdShips->itemCount() + 1) - 1;
    const int slot = pick(6) - 1;
    d.lbStdShips->setSelectedIndex(standard);
    d.lbUserDefShip->setSelectedIndex(slot);
    const bool ok = chance(80);
    if (ok) transfer::transferCraft(app().transferView);
    // Covers Cancel and a transfer that left the dialog open, for example because a side was not
    // selected.
    if (h_.desktop.isShown(*d.form)) transfer::cancelTransfer(app().transferView);
    note(std::string("transfer ") + (toUser ? "to user " : "to standard ") +
         std::to_string(standard) + " / " + std::to_string(slot) + (ok ? " OK" : " Cancel"));
}

void AppSession::import() {
    transfer::openImportDialog(app().transferView);
    transfer::ImportDialog& d = app().import;
    auto choose = [this]() -> std::string {
        // One time in twenty the name is empty and one in twenty it names no file; otherwise it is
        // a tracked file of any kind, pilot files and notes included. Both names can be the same.
        const int r = pick(20);
        if (r == 0) return "";
        if (r == 1) return "missing.ovl";
        return someCase(anyFileName());
    };
    const std::string source = choose();
    const std::string destination = choose();
    d.tbSrcFileName->setText(source);
    d.tbDestFileName->setText(destination);
    // The question is expected whenever both files exist, even if one is no overlay; whether
    // anything is then written is decided further down.
    const bool asked = !source.empty() && !destination.empty() && files_.count(upper(source)) &&
                       files_.count(upper(destination));
    const bool yes = asked && chance(75);
    // Queued before the handler is called, because the handler waits for the answer itself. An
    // answer too many or too few shows up in checkQuiet.
    if (asked) h_.backend.type(yes ? "y" : "n");
    transfer::importShipData(app().transferView);
    if (h_.desktop.isShown(*d.form)) transfer::cancelImport(app().transferView);
    note("import " + shown(source) + " into " + shown(destination) +
         (asked ? (yes ? ", Yes" : ", No") : ""));
    if (yes) {
        const Tracked& from = files_.at(upper(source));
        Tracked& to = files_.at(upper(destination));
        // With a file of no known release on either side, even Yes must leave the destination as
        // it was.
        if (from.release && to.release)
            to.bytes = afterImport(to.bytes, *to.release, from.bytes, *from.release);
    }
    checkFiles();
}

void AppSession::pilot() {
    pilots::openPilotDialog(app().pilotView);
    pilots::PilotsDialog& d = app().pilots;
    const int count = d.File1->itemCount();
    if (chance(80)) d.File1->setSelectedIndex(pick(count + 1) - 1);
    const std::string selected = d.File1->selectedName();
    std::string done = "pilot " + shown(selected) + ":";
    const auto file = files_.find(selected);
    // False for no selection and for SHORT.PLT, so Load and Save are expected to leave the files
    // unchanged there.
    const bool readable = file != files_.end() && file->second.pilot;
    bool loaded = false;
    if (chance(40)) {
        pilots::loadPilotFromRoster(app().pilotView);
        loaded = readable;
        done += " Load";
    }
    if (chance(60)) {
        static const std::array<const char*, 10> scores = {
            " 7",          "-12",         "",  "abc", "2.5", "3.5", " 2147483647",
            "-2147483648", "99999999999", " 0"};
        // Half the scores are texts with blanks, fractions or too many digits, and the other half
        // cover the full signed 32-bit range.
        d.tbTODScore->setText(chance(50) ? scores[static_cast<std::size_t>(pick(10))]
                                         : std::to_string(static_cast<std::int32_t>(rng_())));
    }
    if (chance(50)) d.coRank->setText(kRanks[static_cast<std::size_t>(pick(8))]);
    if (chance(50)) d.coRating->setText(kRatings[static_cast<std::size_t>(pick(7))]);
    if (chance(40)) (chance(50) ? d.obKilledYes : d.obKilledNo)->setSelected(true);
    if (chance(40)) (chance(50) ? d.obCapturedYes : d.obCapturedNo)->setSelected(true);

    if (chance(65)) {
        // The form is read before the save, because the dialog may be closed afterwards. The
        // values come from the texts as they stand, whether loaded, typed or picked.
        PilotValues v;
        v.killed = d.obKilledYes->selected();
        v.captured = d.obCapturedYes->selected();
        v.rank = rankCodeFor(d.coRank->text());
        v.rating = ratingPointsFor(d.coRating->text());
        v.score = scoreForText(d.tbTODScore->text());
        done += " Save (score " + shown(d.tbTODScore->text()) + ")";
        // A form that holds no pilot asks before it overwrites a file.
        const bool empty = d.tbTODScore->text().empty() && d.coRank->text().empty() &&
                           d.coRating->text().empty() && !v.killed && !v.captured;
        // One filled text or one Yes is enough to avoid the question, and so is a successful load.
        // SHORT.PLT is still asked about, although nothing can be written to it.
        const bool asked = !selected.empty() && !loaded && empty;
        const bool yes = asked && chance(50);
        if (asked) {
            h_.backend.type(yes ? "y" : "n");
            done += yes ? ", Yes" : ", No";
        }
        pilots::savePilotDialog(app().pilotView);
        // The model changes only for a file that can hold the fields and when the question did not
        // come or was answered with Yes.
        if (readable && (!asked || yes)) file->second.bytes = afterPilotSave(file->second.bytes, v);
    }
    if (h_.desktop.isShown(*d.form)) pilots::cancelPilotDialog(app().pilotView);
    note(done);
    checkFiles();
}

void AppSession::checkQuiet() {
    std::string trace;
    for (const std::string& line : history_) trace += line + "\n";
    SCOPED_TRACE(trace);
    EXPECT_TRUE(h_.backend.scriptDone()) << "a queued key was left: a box came or did not come";
    EXPECT_FALSE(h_.desktop.messageBoxOpen());
    // An ASSERT, since with a dialog still open the checks below would only repeat the same
    // failure.
    ASSERT_EQ(h_.desktop.shownForms().size(), 1u) << "a dialog was left open";
    EXPECT_EQ(h_.desktop.activeForm(), app().ship.form);
    EXPECT_EQ(app().state.openFileListedName, open_);
    if (app().state.fileLoaded()) {
        const edit::OpenFile& s = app().state;
        EXPECT_EQ(s.ships.size(), static_cast<std::size_t>(s.version->shipCount));
        // Racks and ships are parallel tables, so a step that changes the length of one alone is
        // caught here.
        EXPECT_EQ(s.racks.size(), s.ships.size());
        EXPECT_TRUE(s.currentShipIndex >= 0 && s.currentShipIndex < s.version->shipCount);
    }
}

void AppSession::checkFiles() {
    ++checks_;
    std::string trace;
    for (const std::string& line : history_) trace += line + "\n";
    SCOPED_TRACE(trace);

    // Comparing whole sets of names finds a file left behind, such as a temporary one, as well as
    // a file that has gone missing.
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(h_.dir.path()))
        onDisk.insert(entry.path().filename().string());
    std::set<std::string> tracked;
    for (const auto& entry : files_) tracked.insert(entry.first);
    EXPECT_EQ(onDisk, tracked) << "the files in the directory";

    for (const auto& [name, t] : files_) {
        const Bytes disk = readWhole(h_.path(name));
        // Sizes come first, because the comparisons below walk the disk bytes and base with the
        // same offsets.
        ASSERT_EQ(disk.size(), t.bytes.size()) << name << " changed its size";
        if (t.release) {
            // Checks against the starting bytes and not the model, so a mistake in the model
            // cannot hide a write outside the owned runs. The position found in a run is relative,
            // so begin is added for the message.
            for (const auto& [begin, end] : unownedRuns(*t.release, disk.size()))
                if (!std::equal(disk.begin() + begin, disk.begin() + end, t.base.begin() + begin))
                    FAIL() << name << ": bytes the program does not own changed, from byte "
                           << begin + firstDifference(
                                          Bytes(disk.begin() + begin, disk.begin() + end),
                                          Bytes(t.base.begin() + begin, t.base.begin() + end));
        }
        if (t.pilot) {
            // A pilot save owns bytes 1 to 9, so byte 0 and those from 10 on must equal the
            // starting bytes.
            EXPECT_EQ(disk[0], t.base[0]) << name;
            EXPECT_TRUE(std::equal(disk.begin() + 10, disk.end(), t.base.begin() + 10)) << name;
        }
        // Runs last, so that a write to unowned bytes is named as such before the general
        // difference is reported.
        if (disk != t.bytes)
            FAIL() << name << " differs from the model from byte "
                   << firstDifference(disk, t.bytes);
    }
}

}  // namespace velkaro::property
