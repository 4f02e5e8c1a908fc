// The lists of the Open, Save As and import dialogs read the disk again each
// time the dialog is shown, and leave hidden names out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/app_harness.hpp"

namespace velkaro::dialogs {
namespace {

using testsupport::AppHarness;

// One row per dialog. The members are functions rather than pointers because each round builds a
// new program, and its forms and lists exist only from then on. The lists come as vectors because
// the import dialog has two of each kind.
struct ShownDialog {
    const char* name;
    char menuLetter;  // in the File menu
    std::function<ui::Form&(mainwin::Program&)> form;
    std::function<std::vector<const ui::ListControl*>(mainwin::Program&)> dirLists;
    std::function<std::vector<const ui::ListControl*>(mainwin::Program&)> fileLists;
};

// Compares whole names, case included; a part of a name does not count.
bool lists(const ui::ListControl& list, const std::string& name) {
    const auto& items = list.items();
    return std::find(items.begin(), items.end(), name) != items.end();
}

TEST(FileDialogLists, ShowingADialogAgainReadsItsFoldersAndFiles) {
    const std::vector<ShownDialog> dialogs = {
        {"Open", 'o', [](mainwin::Program& a) -> ui::Form& { return *a.open.form; },
         [](mainwin::Program& a) { return std::vector<const ui::ListControl*>{a.open.Dir1}; },
         [](mainwin::Program& a) { return std::vector<const ui::ListControl*>{a.open.File1}; }},
        {"Save As", 'a', [](mainwin::Program& a) -> ui::Form& { return *a.saveAs.form; },
         [](mainwin::Program& a) { return std::vector<const ui::ListControl*>{a.saveAs.Dir1}; },
         [](mainwin::Program& a) { return std::vector<const ui::ListControl*>{a.saveAs.File1}; }},
        {"Import", 'i', [](mainwin::Program& a) -> ui::Form& { return *a.import.form; },
         [](mainwin::Program& a) {
             return std::vector<const ui::ListControl*>{a.import.SrcDir, a.import.DestDir};
         },
         [](mainwin::Program& a) {
             return std::vector<const ui::ListControl*>{a.import.lbSrcFiles, a.import.lbDestFiles};
         }},
    };
    for (const ShownDialog& c : dialogs) {
        SCOPED_TRACE(c.name);
        // A new harness for each dialog, so the entries made in one round cannot be what the next
        // one finds; the mkdir checks below also need names that do not exist yet.
        AppHarness h;
        h.makeOverlay("XW.OVL", "1.2");
        // The file was made as XW.OVL; opening it in lower case works only if the lookup ignores
        // case.
        h.open("xw.ovl");
        ASSERT_TRUE(h.a().state.fileLoaded());
        h.backend.alt('f').type(std::string(1, c.menuLetter));
        h.run();
        ui::Form& form = c.form(h.a());
        ASSERT_TRUE(h.desktop.isShown(form));
        // The first showing has filled the lists and must end before the disk changes. Names
        // created from here on can appear only if the second showing reads the folder again.
        h.desktop.hide(form);

        ASSERT_EQ(::mkdir(h.path("MADE.SINCE").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir(h.path(".hidden").c_str(), 0755), 0);
        h.makeOverlay("NEW.OVL", "1.0");
        // Hidden by its leading dot, like the folder above, but this one has to stay out of the
        // file lists.
        h.makeOverlay(".XW.OVL.tmp", "1.0");
        h.backend.alt('f').type(std::string(1, c.menuLetter));
        h.run();
        ASSERT_TRUE(h.desktop.isShown(form));
        // The lists are fetched after the second showing. Each is checked both ways: the new name
        // proves that it was read again, the missing one that hidden names were filtered.
        for (const ui::ListControl* l : c.dirLists(h.a())) {
            EXPECT_TRUE(lists(*l, "MADE.SINCE")) << l->name();
            EXPECT_FALSE(lists(*l, ".hidden")) << l->name();
        }
        for (const ui::ListControl* l : c.fileLists(h.a())) {
            EXPECT_TRUE(lists(*l, "NEW.OVL")) << l->name();
            EXPECT_FALSE(lists(*l, ".XW.OVL.tmp")) << l->name();
        }
    }
}

}  // namespace
}  // namespace velkaro::dialogs
