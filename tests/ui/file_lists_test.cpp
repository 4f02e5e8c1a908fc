// Drive, directory and file lists over a small in-memory file system: the
// tree of the directory list, opening entries, Change chaining the three
// lists, file patterns ignoring case, read errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.hpp"
#include "ui/command_button.hpp"
#include "ui/dir_list.hpp"
#include "ui/drive_list.hpp"
#include "ui/file_list.hpp"
#include "ui/form_harness.hpp"

namespace velkaro::ui {
namespace {

using platform::DirEntry;
using platform::Status;
using testing::EventLog;
using testing::FormHarness;

// Directories and their entries; only what the list controls ask for.
class FakeFileSystem final : public platform::FileSystem {
public:
    // Keyed by full path. A directory exists if it has a key here, even with no entries; being
    // named in its parent's entries is a separate matter, and addDir() does both.
    std::map<std::string, std::vector<DirEntry>> dirs;
    // Paths in this set fail to list even though they exist in dirs, which lets a test take away
    // access to a directory after the dialog has been built.
    std::set<std::string> unreadable;
    std::vector<std::string> driveList = {"/", "/home", "/media/usb"};
    std::string cwd = "/home/pilot/games";
    mutable int lists = 0;

    // The second statement creates the key for the new directory, so listing it gives an empty
    // result instead of an error. Nothing checks for duplicates: adding the same name twice lists
    // it twice.
    void addDir(const std::string& parent, const std::string& name) {
        dirs[parent].push_back({name, true});
        dirs[platform::joinPath(parent, name)];
    }
    // Creates the key for dir if it is missing, but does not enter dir in its own parent.
    void addFile(const std::string& dir, const std::string& name) {
        dirs[dir].push_back({name, false});
    }

    std::string currentDirectory() const override { return cwd; }
    Status setCurrentDirectory(const std::string& p) override {
        cwd = p;
        return {};
    }
    std::vector<std::string> drives() const override { return driveList; }
    std::string driveOf(const std::string& path) const override {
        std::string best = "/";
        // Picks the longest drive that is a whole-component prefix of the path, whatever the order
        // of driveList. For "/home/pilot" the character after "/home" is a slash, so "/home" wins;
        // for "/homework" it is a 'w', so the answer stays "/".
        for (const std::string& d : driveList)
            if (d.size() > best.size() && path.compare(0, d.size(), d) == 0 &&
                (path.size() == d.size() || path[d.size()] == '/'))
                best = d;
        return best;
    }
    // Failure is an empty optional, while an empty directory is an empty vector. The reason is
    // written only on failure and only if why is not null.
    std::optional<std::vector<DirEntry>> list(const std::string& dir, Status* why) const override {
        ++lists;
        const auto it = dirs.find(dir);
        if (unreadable.count(dir) || it == dirs.end()) {
            if (why)
                *why = Status::failure(unreadable.count(dir) ? "Permission denied"
                                                             : "No such file or directory");
            return std::nullopt;
        }
        // Sorts a copy, so dirs keeps its insertion order. The comparison is by byte value, which
        // puts capitals before small letters: "PILOT1.PLT" comes before "notes.txt".
        std::vector<DirEntry> sorted = it->second;
        std::sort(sorted.begin(), sorted.end(),
                  [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
        return sorted;
    }
    // The list controls need none of the operations from here on: this one finds nothing, and the
    // ones after it report failure.
    std::optional<std::string> findFile(const std::string&, const std::string&) const override {
        return std::nullopt;
    }
    std::unique_ptr<platform::ByteFile> open(const std::string&, platform::OpenMode,
                                             Status* why) override {
        if (why) *why = Status::failure("not in this file system");
        return nullptr;
    }
    std::optional<platform::FileIdentity> identify(const std::string&, Status* why) const override {
        if (why) *why = Status::failure("not in this file system");
        return std::nullopt;
    }
    std::unique_ptr<platform::NewFile> create(const std::string&, const std::string&,
                                              Status* why) override {
        if (why) *why = Status::failure("not in this file system");
        return nullptr;
    }
    Status replace(const std::string&, const std::string&) override {
        return Status::failure("not in this file system");
    }
    Status syncDirectory(const std::string&) override {
        return Status::failure("not in this file system");
    }
    Status remove(const std::string&) override {
        return Status::failure("not in this file system");
    }
};

// /home/pilot/games holds xwing and tie (directories), game files and a
// directory whose name looks like a file.
FakeFileSystem sampleFileSystem() {
    FakeFileSystem fs;
    // The root has no parent to be added to, so its key is created directly.
    fs.dirs["/"];
    fs.addDir("/", "home");
    fs.addDir("/", "media");
    fs.addDir("/home", "pilot");
    fs.addDir("/home/pilot", "games");
    fs.addDir("/home/pilot/games", "xwing");
    fs.addDir("/home/pilot/games", "tie");
    fs.addDir("/home/pilot/games", "SAVES.PLT");
    fs.addFile("/home/pilot/games", "readme.txt");
    fs.addFile("/home/pilot/games/xwing", "PILOT1.PLT");
    fs.addFile("/home/pilot/games/xwing", "rookie.plt");
    fs.addFile("/home/pilot/games/xwing", "FLIGHT.OVL");
    fs.addFile("/home/pilot/games/xwing", "notes.txt");
    fs.addFile("/home/pilot/games/xwing", "Ace.Plt");
    // A directory that fits "*.PLT" ignoring case, so the pattern tests also prove that the file
    // list takes files only.
    fs.addDir("/home/pilot/games/xwing", "pilots.plt");
    fs.addDir("/home/pilot/games/tie", "deep");
    // The mount point gets a key but no entry in "/media". It can be opened as a drive, while a
    // listing of "/media" stays empty.
    fs.dirs["/media/usb"];
    fs.addDir("/media/usb", "backup");
    return fs;
}

// The three lists of a file dialog, chained by their Change events.
struct FileDialog : FormHarness {
    // Must come before the lists: their initialisers take fs and fs.cwd. Tests change fs
    // afterwards and then refresh the lists to see the result.
    FakeFileSystem fs = sampleFileSystem();
    DriveList& drive = form.add<DriveList>("Drive1", Rect{1, 31, 1, 6}, fs, fs.cwd);
    FileList& files = form.add<FileList>("File1", Rect{4, 0, 8, 20}, fs, fs.cwd);
    DirectoryList& dir = form.add<DirectoryList>("Dir1", Rect{4, 23, 8, 22}, fs, fs.cwd);
    CommandButton& ok = form.add<CommandButton>("cbOK", Rect{0, 46, 3, 10}, "&OK");
    EventLog dirLog, fileLog, driveLog;
    int okClicks = 0;

    FileDialog() {
        form.defaultButton = &ok;
        ok.events.click = [this] { ++okClicks; };
        // Assigning a handler replaces the one already there, so the change handlers below are set
        // after attach() and count the changes themselves.
        dirLog.attach(dir);
        fileLog.attach(files);
        driveLog.attach(drive);
        // Starts the chain: a new drive sets the directory list to its mount point, and if that
        // changes the path, the directory list's own handler moves the file list along.
        drive.events.change = [this] {
            ++driveLog.changes;
            dir.setPath(drive.drive());
        };
        dir.events.change = [this] {
            ++dirLog.changes;
            files.setPath(dir.path());
        };
    }

    std::vector<std::string> rows(const Control& c, int first, int count) {
        std::vector<std::string> out;
        // Starts at column 1 and reads two cells less than the width, which leaves out the side
        // borders. For the directory list, 22 wide, this gives the 20 cells that the expected rows
        // are padded to.
        for (int r = first; r < first + count; ++r) out.push_back(row(c, r, 1, c.bounds.width - 2));
        return out;
    }
};

// Pads to a width in screen cells; text that is already wide enough comes back unchanged.
std::string pad(std::string s, std::size_t width) {
    // The tree marks are one cell but more bytes; count cells, not bytes.
    std::size_t cells = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. "■/home" has 8
    // bytes but 6 cells, so padding it to 20 adds 14 spaces.
    for (unsigned char b : s)
        if ((b & 0xC0) != 0x80) ++cells;
    if (cells < width) s.append(width - cells, ' ');
    return s;
}

// Each level is indented by one more cell. The tree starts at "/home" and not at "/", because that
// is the drive holding the path; readme.txt is absent because only directories are listed.
TEST(DirectoryList, ShowsAncestorsFromTheDriveThenSubdirectories) {
    FileDialog d;
    EXPECT_EQ(d.dir.path(), "/home/pilot/games");
    EXPECT_EQ(d.rows(d.dir, 1, 6),
              (std::vector<std::string>{pad("■/home", 20), pad(" ■pilot", 20), pad("  ■games", 20),
                                        pad("   +SAVES.PLT", 20), pad("   +tie", 20),
                                        pad("   +xwing", 20)}));
    // The highlight starts on the path itself, at index 2 after "/home" and "pilot". Later key
    // tests count from there.
    EXPECT_EQ(d.dir.selectedIndex(), d.dir.currentIndex());
    EXPECT_EQ(d.dir.currentIndex(), 2);
    EXPECT_EQ(d.dir.entryPath(0), "/home");
    EXPECT_EQ(d.dir.entryPath(5), "/home/pilot/games/xwing");
}

// Six rows for the drive, five ancestors, the path and its subdirectories:
// the path goes as high as it can and the subdirectories show below it.
TEST(DirectoryList, DeepPathScrollsToShowItsSubdirectories) {
    struct Case {
        const char* name;
        int subdirectories;
        int top;  // the row of the drive is 0
    };
    // With n subdirectories there are 7 + n rows in the tree and 6 on screen, and the path is at
    // index 6. The top is therefore n + 1 but at most 6: none gives 1, two gives 3, five and nine
    // both give 6.
    const Case cases[] = {
        {"none", 0, 1},  // the path on the last row, nothing below it
        {"two", 2, 3},
        {"five", 5, 6},   // the path at the top, all five below it
        {"nine", 9, 6},   // the path at the top, the first five below it
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so directories added for one do not appear in the next.
        FileDialog d;
        std::string at = "/home/pilot/games/tie/deep";
        for (const char* part : {"a", "b"}) {
            d.fs.addDir(at, part);
            at = platform::joinPath(at, part);
        }
        // These have to exist before setPath(), which reads the directory when it is called.
        for (int i = 0; i < c.subdirectories; ++i) d.fs.addDir(at, "sub" + std::to_string(i));
        ASSERT_TRUE(d.dir.setPath(at)) << c.name;
        EXPECT_EQ(d.dir.currentIndex(), 6) << c.name;
        EXPECT_EQ(d.dir.selectedIndex(), 6) << c.name;
        EXPECT_EQ(d.dir.topIndex(), c.top) << c.name;
        // Refreshing keeps the view.
        d.dir.refresh();
        EXPECT_EQ(d.dir.topIndex(), c.top) << c.name;
    }
    // A tree that fits is shown from the drive.
    FileDialog d;
    // This tree has five rows, "/home", pilot, games, tie and deep, so it fits in six without
    // scrolling.
    d.dir.setPath("/home/pilot/games/tie");
    EXPECT_EQ(d.dir.topIndex(), 0);
}

TEST(DirectoryList, RootDriveShowsItsSubdirectories) {
    FileDialog d;
    // The path moves to another drive here, so the tree gets a new first row: "/" in place of
    // "/home".
    d.dir.setPath("/");
    EXPECT_EQ(d.rows(d.dir, 1, 3),
              (std::vector<std::string>{pad("■/", 20), pad(" +home", 20), pad(" +media", 20)}));
}

TEST(DirectoryList, ArrowsMoveTheHighlightWithClicksEnterOpensWithChange) {
    FileDialog d;
    d.form.setFocus(d.dir);
    // Three steps from index 2 lead to index 5, xwing. Each step fires Click, but the path and
    // Change wait until the entry is opened.
    d.key(Key::Down);
    d.key(Key::Down);
    d.key(Key::Down);
    EXPECT_EQ(d.dir.selectedIndex(), 5);
    EXPECT_EQ(d.dirLog.clicks, 3);
    EXPECT_EQ(d.dir.path(), "/home/pilot/games");
    EXPECT_EQ(d.dirLog.changes, 0);

    // True means the list used the key. That is why the default button stays unpressed, as
    // okClicks confirms below.
    EXPECT_TRUE(d.key(Key::Enter));
    EXPECT_EQ(d.dir.path(), "/home/pilot/games/xwing");
    EXPECT_EQ(d.dirLog.changes, 1);
    EXPECT_EQ(d.dir.selectedIndex(), d.dir.currentIndex());
    EXPECT_EQ(d.okClicks, 0);
    // The file list followed through Change.
    EXPECT_EQ(d.files.path(), "/home/pilot/games/xwing");
    // pilots.plt is missing because it is a directory.
    EXPECT_EQ(d.files.items(), (std::vector<std::string>{"Ace.Plt", "FLIGHT.OVL", "PILOT1.PLT",
                                                         "notes.txt", "rookie.plt"}));
}

TEST(DirectoryList, EnterOnThePathItselfGoesToTheDefaultButton) {
    FileDialog d;
    d.form.setFocus(d.dir);
    // The highlight is still on the current path, so there is nothing to open and the key passes
    // through to the form.
    d.key(Key::Enter);
    EXPECT_EQ(d.okClicks, 1);
    EXPECT_EQ(d.dirLog.changes, 0);
}

TEST(DirectoryList, SpaceAndDoubleClickOpenAndAncestorsLeadBackUp) {
    FileDialog d;
    d.form.setFocus(d.dir);
    d.key(Key::Home);  // the drive
    d.ch(' ');
    EXPECT_EQ(d.dir.path(), "/home");
    EXPECT_EQ(d.dir.items(), (std::vector<std::string>{"/home", "pilot"}));
    // Row 0 is the border, so row 2 holds index 1. A single click only highlights; the path moves
    // with the double click.
    d.press(d.dir, 2, 3);  // "pilot"
    EXPECT_EQ(d.dir.path(), "/home");
    d.press(d.dir, 2, 3, /*doubleClick=*/true);
    EXPECT_EQ(d.dir.path(), "/home/pilot");
    // One change for the space and one for the double click.
    EXPECT_EQ(d.dirLog.changes, 2);
    EXPECT_EQ(d.files.path(), "/home/pilot");
}

TEST(DirectoryList, LetterJumpsByName) {
    FileDialog d;
    d.form.setFocus(d.dir);
    // The letter is compared with the name alone; the indent and the mark drawn before it play no
    // part.
    d.ch('x');
    EXPECT_EQ(d.dir.item(d.dir.selectedIndex()), "xwing");
    EXPECT_EQ(d.dirLog.clicks, 1);
}

TEST(DirectoryList, SetPathFiresChangeOnlyWhenThePathChanges) {
    FileDialog d;
    // The trailing slash is dropped before comparing, so this is the path already shown.
    d.dir.setPath("/home/pilot/games/");
    EXPECT_EQ(d.dirLog.changes, 0);
    d.dir.setPath("/home/pilot/games/tie");
    EXPECT_EQ(d.dirLog.changes, 1);
    d.dir.setPath("../xwing");  // relative to the path shown
    EXPECT_EQ(d.dir.path(), "/home/pilot/games/xwing");
    EXPECT_EQ(d.dirLog.changes, 2);
    // Rereading the directory leaves the path as it is, so Change stays silent.
    EXPECT_TRUE(d.dir.refresh());
    EXPECT_EQ(d.dirLog.changes, 2);
}

TEST(DirectoryList, UnreadableDirectoryKeepsPathAndListing) {
    FileDialog d;
    // Access is withdrawn after the dialog was built, so the list has a valid path and listing to
    // fall back on.
    d.fs.unreadable.insert("/home/pilot/games/tie");
    const auto before = d.dir.items();
    EXPECT_FALSE(d.dir.setPath("/home/pilot/games/tie"));
    EXPECT_EQ(d.dir.path(), "/home/pilot/games");
    EXPECT_EQ(d.dir.items(), before);
    EXPECT_EQ(d.dir.lastError(), "Permission denied");
    EXPECT_EQ(d.dirLog.changes, 0);
    // Opening it from the list fails the same way.
    d.form.setFocus(d.dir);
    // The letter highlights tie and the space then tries to open it, taking the route a user
    // would.
    d.ch('t');
    d.ch(' ');
    EXPECT_EQ(d.dir.path(), "/home/pilot/games");
    // This path has no key in dirs, unlike tie, which exists but cannot be read, so the reason is
    // a different one.
    EXPECT_FALSE(d.dir.setPath("/nowhere"));
    EXPECT_EQ(d.dir.lastError(), "No such file or directory");
    EXPECT_TRUE(d.dir.setPath("/home"));
    EXPECT_EQ(d.dir.lastError(), "");
}

TEST(FileList, PatternMatchesRegularFilesIgnoringCase) {
    struct Case {
        const char* pattern;
        std::vector<std::string> names;
    };
    // A semicolon separates alternatives and a question mark stands for one character.
    // "PILOT?.PLT" would fit "pilots.plt" too when case is ignored, but that is a directory and
    // stays out.
    const std::vector<Case> cases = {
        {"*.*", {"Ace.Plt", "FLIGHT.OVL", "PILOT1.PLT", "notes.txt", "rookie.plt"}},
        {"*.PLT", {"Ace.Plt", "PILOT1.PLT", "rookie.plt"}},
        {"*.plt", {"Ace.Plt", "PILOT1.PLT", "rookie.plt"}},
        {"*.ovl;*.TXT", {"FLIGHT.OVL", "notes.txt"}},
        {"PILOT?.PLT", {"PILOT1.PLT"}},
        {"*.dat", {}},
    };
    FileDialog d;
    d.files.setPath("/home/pilot/games/xwing");
    // One dialog serves all the cases, because setPattern() lists the files again at once without
    // a refresh().
    for (const Case& c : cases) {
        d.files.setPattern(c.pattern);
        EXPECT_EQ(d.files.items(), c.names) << c.pattern;
    }
}

TEST(FileList, StartsInTheDirectoryItIsGiven) {
    FakeFileSystem fs = sampleFileSystem();
    // Built without a form or a dialog, so path and pattern come from the constructor alone and no
    // Change event is involved.
    FileList list("File1", Rect{0, 0, 8, 20}, fs, fs.cwd, "*.TXT");
    EXPECT_EQ(list.path(), "/home/pilot/games");
    EXPECT_EQ(list.pattern(), "*.TXT");
    EXPECT_EQ(list.items(), (std::vector<std::string>{"readme.txt"}));
}

TEST(FileList, KeysAsInAListBox) {
    FileDialog d;
    d.files.setPath("/home/pilot/games/xwing");
    d.form.setFocus(d.files);
    d.key(Key::Down);
    d.key(Key::Down);
    d.ch('r');
    EXPECT_EQ(d.files.selectedName(), "rookie.plt");
    d.ch(' ');
    // C stands for a click and D for a double click. The two arrows and the letter each give a C;
    // the space acts as a double click on the selected file.
    EXPECT_EQ(d.fileLog.order, "CCCD");
    d.key(Key::Enter);  // left to the form
    EXPECT_EQ(d.okClicks, 1);
}

TEST(FileList, MouseClickAndDoubleClick) {
    FileDialog d;
    d.files.setPath("/home/pilot/games/xwing");
    // Below the border, row 3 is index 2. The later double click at the same place adds only a D,
    // not another C.
    d.press(d.files, 3, 2);
    EXPECT_EQ(d.files.selectedName(), "PILOT1.PLT");
    d.press(d.files, 3, 2, /*doubleClick=*/true);
    EXPECT_EQ(d.fileLog.order, "CD");
}

TEST(FileList, RefreshKeepsTheSelectedNameANewPathClearsIt) {
    FileDialog d;
    d.files.setPath("/home/pilot/games/xwing");
    d.files.setSelectedIndex(2);  // PILOT1.PLT
    // The new name sorts first and pushes PILOT1.PLT from index 2 to 3, so the selection has to
    // follow the name and not the index.
    d.fs.addFile("/home/pilot/games/xwing", "AAA.PLT");
    EXPECT_TRUE(d.files.refresh());
    EXPECT_EQ(d.files.selectedName(), "PILOT1.PLT");
    EXPECT_EQ(d.files.itemCount(), 6);
    // PILOT1.PLT does not fit this pattern, so its selection cannot be kept.
    d.files.setPattern("*.OVL");
    EXPECT_EQ(d.files.selectedName(), "");
    d.files.setPattern("*.*");
    d.files.setSelectedIndex(0);
    d.files.setPath("/home/pilot/games");
    EXPECT_EQ(d.files.selectedIndex(), -1);
    // Selecting from code and relisting fire no Click; that is left to keys and the mouse.
    EXPECT_EQ(d.fileLog.clicks, 0);
}

TEST(FileList, UnreadableDirectoryListsNothing) {
    FileDialog d;
    d.fs.unreadable.insert("/home/pilot/games/tie");
    // Where the directory list keeps its old entries after a failure, the file list empties
    // itself: readme.txt was listed before this call.
    d.files.setPath("/home/pilot/games/tie");
    EXPECT_EQ(d.files.itemCount(), 0);
    EXPECT_EQ(d.files.lastError(), "Permission denied");
    EXPECT_FALSE(d.files.refresh());
}

TEST(FileLists, NamesBeginningWithADotAreLeftOut) {
    struct Case {
        const char* name;
        bool isDirectory;
        bool listed;
    };
    // Only a dot in first place hides a name. Dots further on or at the end, as in "x.y.z" and
    // "dot.", make no difference.
    const std::vector<Case> cases = {
        {".XW12.OVL.tmp", false, false},  // a save's temporary copy
        {".hidden", false, false},       {".config", true, false}, {"..odd", true, false},
        {"x.y.z", false, true},          {"dot.", true, true},     {"a .b", false, true},
    };
    FileDialog d;
    const std::string path = "/home/pilot/games/tie";
    for (const Case& c : cases) {
        if (c.isDirectory) d.fs.addDir(path, c.name);
        else d.fs.addFile(path, c.name);
    }
    d.dir.setPath(path);
    // The file list gets its path through Change. If it had not followed, the file cases below
    // would be checked against the wrong directory.
    ASSERT_EQ(d.files.path(), path);
    for (const Case& c : cases) {
        // The two lists have different types, so one is cast to the shared base to give both
        // branches of the conditional a common type.
        const ListControl& list = c.isDirectory ? static_cast<ListControl&>(d.dir) : d.files;
        const auto& items = list.items();
        // Comparing counts, rather than just searching, also catches a name that is listed twice.
        EXPECT_EQ(std::count(items.begin(), items.end(), c.name), c.listed ? 1 : 0) << c.name;
    }
}

TEST(FileLists, AHiddenPathStillShowsItsTreeAndItsVisibleEntries) {
    FileDialog d;
    d.fs.addDir("/home/pilot", ".wine");
    d.fs.addDir("/home/pilot/.wine", "xwing");
    d.fs.addFile("/home/pilot/.wine", "XWING.OVL");
    d.fs.addFile("/home/pilot/.wine", ".lock");
    ASSERT_TRUE(d.dir.setPath("/home/pilot/.wine"));
    // ".wine" is shown because it is part of the current path. The dot rule applies to what lies
    // inside it, so ".lock" is left out of the file list.
    EXPECT_EQ(d.dir.items(), (std::vector<std::string>{"/home", "pilot", ".wine", "xwing"}));
    EXPECT_EQ(d.files.items(), std::vector<std::string>{"XWING.OVL"});
}

TEST(DirectoryList, RefreshShowsNewFoldersAndKeepsTheHighlightedOne) {
    FileDialog d;
    d.form.setFocus(d.dir);
    d.ch('x');  // xwing, not opened
    ASSERT_EQ(d.dir.item(d.dir.selectedIndex()), "xwing");
    // "new" sorts between SAVES.PLT and tie, which moves xwing from index 5 to 6. The highlight
    // must therefore be found again by name.
    d.fs.addDir("/home/pilot/games", "new");
    d.fs.addDir("/home/pilot/games", ".trash");
    EXPECT_TRUE(d.dir.refresh());
    EXPECT_EQ(d.dir.items(), (std::vector<std::string>{"/home", "pilot", "games", "SAVES.PLT",
                                                       "new", "tie", "xwing"}));
    EXPECT_EQ(d.dir.item(d.dir.selectedIndex()), "xwing");
    // Gone since: the highlight goes back to the path itself.
    std::erase_if(d.fs.dirs["/home/pilot/games"],
                  [](const DirEntry& e) { return e.name == "xwing"; });
    EXPECT_TRUE(d.dir.refresh());
    EXPECT_EQ(d.dir.selectedIndex(), d.dir.currentIndex());
    // Neither refresh changed the path, only the rows and the highlight.
    EXPECT_EQ(d.dirLog.changes, 0);
}

TEST(DriveList, ShowsTheWorkingDriveArrowsChooseAndTheListsFollow) {
    FileDialog d;
    EXPECT_EQ(d.drive.drive(), "/home");
    // The box is 6 cells wide: five for the name and one for the arrow.
    EXPECT_EQ(d.row(d.drive, 0), "/home▼");
    d.form.setFocus(d.drive);
    // On the closed box an arrow key chooses the next drive at once, and the change runs down the
    // chain to both other lists.
    d.key(Key::Down);
    EXPECT_EQ(d.drive.drive(), "/media/usb");
    EXPECT_EQ(d.driveLog.changes, 1);
    EXPECT_EQ(d.dir.path(), "/media/usb");
    EXPECT_EQ(d.files.path(), "/media/usb");
    d.key(Key::Down);  // the last drive already
    EXPECT_EQ(d.driveLog.changes, 1);
    d.key(Key::Home);
    EXPECT_EQ(d.drive.drive(), "/");
    EXPECT_EQ(d.dir.path(), "/");
}

TEST(DriveList, DropDownChoosesOrCancels) {
    FileDialog d;
    d.form.setFocus(d.drive);
    d.key(Key::F4);
    ASSERT_TRUE(d.drive.isDroppedDown());
    // Wider than the box so that every mount point shows in full.
    EXPECT_EQ(d.drive.popupBounds().width, 12);
    // With the list open, Up moves only the highlight, so Escape can leave the drive as it was
    // without a Change.
    d.key(Key::Up);
    d.key(Key::Escape);
    EXPECT_EQ(d.drive.drive(), "/home");
    EXPECT_EQ(d.driveLog.changes, 0);
    // Alt+Down opens the list as F4 does. Enter then accepts the highlighted "/", which counts as
    // a single change.
    d.key(Key::Down, shift::Alt);
    d.key(Key::Up);
    d.key(Key::Enter);
    EXPECT_EQ(d.drive.drive(), "/");
    EXPECT_EQ(d.driveLog.changes, 1);
    // Mouse: open, then the third drive.
    d.press(d.drive, 0, 2);
    ASSERT_TRUE(d.drive.isDroppedDown());
    // Rows are counted from the box: it is row 0, the top border of the open list row 1, and the
    // drives take rows 2 to 4.
    d.press(d.drive, 4, 2);
    EXPECT_EQ(d.drive.drive(), "/media/usb");
    EXPECT_EQ(d.dir.path(), "/media/usb");
}

TEST(DriveList, SetDriveTakesAnyPathOnTheDrive) {
    FileDialog d;
    // "/home/pilot" lies on the drive already chosen, so nothing changes. The next call gives a
    // directory below "/media/usb", and the control keeps only the drive part.
    d.drive.setDrive("/home/pilot");
    EXPECT_EQ(d.driveLog.changes, 0);
    d.drive.setDrive("/media/usb/backup");
    EXPECT_EQ(d.drive.drive(), "/media/usb");
    EXPECT_EQ(d.driveLog.changes, 1);
}

}  // namespace
}  // namespace velkaro::ui
