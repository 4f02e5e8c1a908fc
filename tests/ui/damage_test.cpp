// Frames drawn from what changed: after every event the grid the desktop keeps
// equals the whole screen composed from nothing, a key that changes nothing
// draws nothing, and the backend is handed only the cells that changed.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "support/whole_frame.hpp"
#include "ui/check_box.hpp"
#include "ui/combo_box.hpp"
#include "ui/command_button.hpp"
#include "ui/desktop.hpp"
#include "ui/headless_backend.hpp"
#include "ui/label.hpp"
#include "ui/list_box.hpp"
#include "ui/option_button.hpp"
#include "ui/text_box.hpp"

namespace velkaro::ui {
namespace {

// Keeps the dirty spans of every grid it is shown, and paints a screen of its
// own as a terminal would: only the cells marked as changed. Counts the cells
// it is handed that did not change, and the frames its screen then differs in.
class SpanRecorder : public HeadlessBackend {
public:
    // One changed row of one frame. `span` excludes its `last` column and may enclose unchanged
    // columns; `cells` lists just the marked ones.
    struct Shown {
        int row;
        CellGrid::Span span;
        std::vector<int> cells;  // the columns marked as changed
    };
    std::vector<std::vector<Shown>> frames;
    // Built from marked cells alone, so a changed cell that the desktop fails to mark stays stale
    // here and shows up as a difference.
    CellGrid painted;
    int unchangedCellsHanded = 0;
    int framesPaintedWrong = 0;
    void present(const CellGrid& grid) override {
        std::vector<Shown> spans;
        for (int r = 0; r < grid.rows(); ++r) {
            const CellGrid::Span span = grid.dirtySpan(r);
            if (span.empty()) continue;
            Shown shown{r, span, {}};
            for (int c = span.first; c < span.last; ++c) {
                if (!grid.cellDirty(r, c)) continue;
                shown.cells.push_back(c);
                // The comparison comes before the painting: once the new cell is stored the two
                // are equal, and every cell handed over would count as unchanged.
                if (painted.at(r, c) == grid.at(r, c)) ++unchangedCellsHanded;
                painted.set(r, c, grid.at(r, c));
            }
            spans.push_back(std::move(shown));
        }
        frames.push_back(std::move(spans));
        // The cursor belongs to no cell, so it is copied by itself before the grids are compared.
        painted.cursor = grid.cursor;
        if (!(painted == grid)) ++framesPaintedWrong;
        HeadlessBackend::present(grid);
    }
};

// A main window with a menu bar and one control of each kind, whose handlers
// change other controls, and a dialog over part of it.
struct Screen {
    // Declared before the desktop, which is constructed from it and destroyed first.
    SpanRecorder backend;
    Desktop desktop{backend};
    // These point at forms and controls owned through the desktop. The handlers capture `this`, so
    // a Screen has to stay at one address while its desktop runs.
    Form* main = nullptr;
    Form* dialog = nullptr;
    Label* status = nullptr;
    TextBox* name = nullptr;
    ListBox* list = nullptr;
    ComboBox* combo = nullptr;
    CheckBox* check = nullptr;
    Frame* frame = nullptr;
    TextBox* inFrame = nullptr;
    TextBox* boxed = nullptr;
    OptionButton* optA = nullptr;
    OptionButton* optB = nullptr;
    int failures = 0;

    Screen() {
        main = &desktop.addForm(std::make_unique<Form>("Main", "Main", Rect{1, 2, 22, 70}));
        auto& bar = main->setMenuBar(std::make_unique<MenuBar>());
        auto& file = bar.add("File", "&File");
        // The dialog does not exist yet at this point; the handler reads the member when the
        // command runs.
        file.add("Dialog", "&Dialog...", [this] { desktop.show(*dialog); });
        file.add("Ask", "&Ask...", [this] { desktop.messageBox("Sure?", msgbox::YesNo, "Ask"); });
        auto& view = bar.add("View", "&View");
        view.add("Retitle", "&Retitle", [this] { main->setCaption("Main, retitled"); });
        bar.add("Toggle", "&Toggle", [&view] { view.enabled = !view.enabled; });
        status = &main->add<Label>("status", Rect{0, 0, 1, 40}, "ready");
        name = &main->add<TextBox>("name", Rect{1, 0, 1, 20});
        name->events.change = [this] { status->setCaption("name " + name->text()); };
        list = &main->add<ListBox>("list", Rect{2, 0, 8, 20});
        for (const char* s : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta",
                              "iota", "kappa", "lambda"})
            list->addItem(s);
        // Bordered: its text is shown on the middle row.
        boxed = &main->add<TextBox>("boxed", Rect{15, 24, 3, 20});
        // One event changes the status caption, its colour and the boxed text together. Index 1,
        // beta, gives red and index 2, gamma, gives black.
        list->events.click = [this] {
            status->setCaption(list->item(list->selectedIndex()));
            status->setForeColour(list->selectedIndex() % 2 ? vga::Red : vga::Black);
            boxed->setText(list->item(list->selectedIndex()));
        };
        combo = &main->add<ComboBox>("combo", Rect{10, 0, 1, 16}, ComboStyle::DropDownList);
        for (const char* s : {"one", "two", "three", "four"}) combo->addItem(s);
        combo->events.change = [this] { name->setText(combo->text()); };
        check = &main->add<CheckBox>("check", Rect{11, 0, 1, 20}, "&Frame on");
        // Set before the handler is attached, so the setup cannot run it while `frame` is still
        // null.
        check->setValue(1);
        check->events.click = [this] { frame->setEnabled(check->value() != 0); };
        frame = &main->add<Frame>("frame", Rect{2, 24, 8, 30}, "Inside");
        inFrame = &main->addTo<TextBox>(*frame, "inFrame", Rect{0, 0, 1, 20}, "x");
        optA = &main->addTo<OptionButton>(*frame, "optA", Rect{1, 0, 1, 12}, "Opt &A");
        optB = &main->addTo<OptionButton>(*frame, "optB", Rect{2, 0, 1, 12}, "Opt &B");
        optA->setSelected(true);
        // An option inside the frame hides or shows the list outside it, so cells change far from
        // the control that got the event.
        optB->events.click = [this] { list->setVisible(!list->visible()); };
        auto& hide = main->add<CommandButton>("hide", Rect{12, 0, 3, 12}, "&Hide");
        hide.events.click = [this] { frame->setVisible(!frame->visible()); };
        desktop.setMainForm(*main);
        desktop.show(*main);

        // The dialog covers screen rows 8 to 16 and columns 30 to 59, inside the main window's
        // rows 1 to 22 and columns 2 to 71, so hiding it has to bring back what lay beneath.
        dialog = &desktop.addForm(std::make_unique<Form>("Dialog", "Dialog", Rect{8, 30, 9, 30}));
        auto& field = dialog->add<TextBox>("field", Rect{0, 0, 1, 20}, "in the dialog");
        auto& close = dialog->add<CommandButton>("close", Rect{2, 0, 3, 12}, "&Close");
        close.events.click = [this] { desktop.hide(*dialog); };
        // The option buttons lie half under the dialog.
        field.events.change = [this, &field] {
            // Typing in the dialog alters the window behind it. An odd length selects optB and an
            // even one optA: a text of 13 characters gives optB, one of 14 optA.
            status->setCaption(field.text());
            (field.text().size() % 2 ? optB : optA)->setSelected(true);
        };
        dialog->cancelButton = &close;

        // This runs before an event is handled, so it judges the frame left by the event before
        // it. For the last event the tests make the same comparison after `run()`.
        backend.beforeEachEvent = [this] {
            const testing::AssertionResult same = testsupport::sameAsWholeFrame(desktop);
            if (!same) ++failures;
            EXPECT_TRUE(same);
        };
    }
};

struct Case {
    const char* what;
    std::function<void(HeadlessBackend&)> script;
};

const std::vector<Case> kSessions = {
    {"typing, Backspace, selecting in a text box",
     [](HeadlessBackend& b) {
         b.type("abc").key(Key::Backspace).key(Key::Home, shift::Shift).key(Key::End, shift::Shift);
         b.key(Key::Left).key(Key::Char).type("z");
     }},
    {"moving through a list past its last row, and back",
     [](HeadlessBackend& b) {
         b.key(Key::Tab);
         // Twelve presses for eleven items, so the last one meets the end of a list that has
         // already scrolled.
         for (int i = 0; i < 12; ++i) b.key(Key::Down);
         b.key(Key::PageUp).key(Key::Home).key(Key::End).type("b");
     }},
    {"tab round every control, both ways",
     [](HeadlessBackend& b) {
         for (int i = 0; i < 9; ++i) b.key(Key::Tab);
         for (int i = 0; i < 9; ++i) b.key(Key::BackTab);
     }},
    {"a drop-down opened, moved in, chosen from, closed by Tab",
     [](HeadlessBackend& b) {
         b.key(Key::Tab).key(Key::Tab).key(Key::F4).key(Key::Down).key(Key::Down).key(Key::Enter);
         b.key(Key::Down, shift::Alt).key(Key::Down).key(Key::Tab);
         b.key(Key::F4).key(Key::Escape);
     }},
    {"a check box disabling a frame, an option hiding a list, a button hiding the frame",
     [](HeadlessBackend& b) { b.alt('f').alt('f').alt('b').alt('a').alt('b').alt('h').alt('h'); }},
    {"menus opened and moved in, a command run from them",
     [](HeadlessBackend& b) {
         b.key(Key::F10).key(Key::Right).key(Key::Left).key(Key::Down).key(Key::Escape);
         b.key(Key::Escape).alt('v').key(Key::Enter).alt('t').alt('t');
     }},
    {"a dialog shown over the window, typed in, the windows swapped, closed",
     [](HeadlessBackend& b) {
         // F6 swaps the windows, so q is typed into the main window. After the second F6, Escape
         // closes the dialog and w goes to the main window again.
         b.key(Key::F10).type("d").type("!").key(Key::F6).type("q").key(Key::F6);
         b.key(Key::Escape).type("w");
     }},
    {"a message box over everything, answered",
     [](HeadlessBackend& b) {
         b.key(Key::F10).type("a").key(Key::Right).key(Key::Enter).type("m");
     }},
    {"clicks on controls, into a drop-down, on the dialog and beside it",
     [](HeadlessBackend& b) {
         // Clicks are given in screen rows and columns, so they depend on the Rects in `Screen`:
         // moving a control there changes what is hit.
         b.click(4, 5).click(6, 5).doubleClick(7, 5).click(12, 17).click(13, 5);
         b.click(14, 4).click(3, 40).wheel(6, 5, true).wheel(6, 5, true);
         // With the dialog open, the clicks at (10, 35) and (12, 35) land on it, and those at (11,
         // 4) and (20, 60) beside it.
         b.key(Key::F10).type("d").click(11, 4).click(10, 35).click(20, 60).click(12, 35);
     }},
    {"the list scrolled by its scroll marks: an arrow, the track, the other arrow",
     [](HeadlessBackend& b) { b.click(11, 22).click(11, 22).click(9, 22).click(6, 22); }},
    {"keys nothing takes",
     [](HeadlessBackend& b) { b.key(Key::F12).key(Key::F11).key(Key::Tab).key(Key::F12); }},
};

TEST(Damage, AfterEveryEventTheKeptGridEqualsTheWholeScreenComposedAgain) {
    for (const Case& c : kSessions) {
        SCOPED_TRACE(c.what);
        Screen s;
        c.script(s.backend);
        s.desktop.run();
        // Without this check a run that ended early could pass with events left unhandled.
        EXPECT_TRUE(s.backend.scriptDone());
        EXPECT_EQ(s.failures, 0);
        EXPECT_TRUE(testsupport::sameAsWholeFrame(s.desktop));
        EXPECT_EQ(s.backend.framesPaintedWrong, 0);
        EXPECT_EQ(s.backend.unchangedCellsHanded, 0);
    }
}

TEST(Damage, TheHintLineFollowsWhatCanBeUndoneThoughNoControlChanges) {
    Screen s;
    // `done` is how many edits are in force and `all` how many there are with the undone ones, so
    // 0 <= done <= all.
    int done = 0, all = 0;
    // Undo (0) and redo (1), enabled while they have something to do.
    struct History final : CommandTable {
        int& done;
        int& all;
        History(int& d, int& a) : done(d), all(a) {}
        std::span<const CommandSpec> commands() const override {
            // Static because the returned span owns nothing and the specs have to outlive the
            // call.
            static constexpr std::array<CommandSpec, 2> kSpecs = {{
                {CommandId{0},
                 {},
                 {KeyChord{Key::Backspace, 0, shift::Alt}},
                 "Alt+Backspace Undo",
                 HintPlace::Last},
                {CommandId{1}, {}, {ctrl(U'y')}, "Ctrl+Y Redo", HintPlace::Last},
            }};
            return kSpecs;
        }
        bool enabled(CommandId id) const override {
            return id == CommandId{0} ? done > 0 : done < all;
        }
        void run(CommandId id) override {
            // The limits are tested again here, so running a disabled command leaves both counts
            // in range.
            if (id == CommandId{0}) done -= done > 0 ? 1 : 0;
            else done += done < all ? 1 : 0;
        }
    } history(done, all);
    s.desktop.setCommands(history);
    // This replaces the handler that wrote to the status label, so undo and redo change the counts
    // and no control. A new edit sets `all` to the new `done`, which drops whatever could be
    // redone.
    s.name->events.change = [&] { all = ++done; };
    // Two letters make `done` 2 of 2. Three undos take it to 1, to 0 and no further, and the redo
    // brings it to 1 of 2, where both commands are enabled.
    s.backend.type("ab").key(Key::Backspace, shift::Alt).key(Key::Backspace, shift::Alt);
    s.backend.key(Key::Backspace, shift::Alt).ctrl('y');
    s.desktop.run();
    EXPECT_EQ(s.failures, 0);
    EXPECT_TRUE(testsupport::sameAsWholeFrame(s.desktop));
    const std::string text = s.backend.screen().text();
    const std::string hints = text.substr(text.rfind('\n') + 1);
    EXPECT_NE(hints.find("Alt+Backspace Undo  Ctrl+Y Redo"), std::string::npos) << hints;
}

TEST(Damage, AKeyThatChangesNothingComposesNothing) {
    Screen s;
    // Draws the first frame now, so the counts below hold only what the keys cause.
    s.desktop.render();
    const int before = s.backend.presentCount();
    // F12 and F11 anywhere; Left at the start of the text.
    s.backend.key(Key::F12).key(Key::Left).key(Key::Tab);
    s.desktop.run();
    const int afterTab = s.backend.presentCount();
    EXPECT_EQ(afterTab, before + 1) << "only the Tab shows";
    s.backend.key(Key::F11).key(Key::F12);
    s.desktop.run();
    EXPECT_EQ(s.backend.presentCount(), afterTab);
}

TEST(Damage, TheBackendIsHandedOnlyTheCellsThatChanged) {
    Screen s;
    s.desktop.render();
    ASSERT_FALSE(s.backend.frames.empty());
    const int caretRow = s.main->screenBounds(*s.name).row;
    s.backend.type("q");
    s.desktop.run();
    // The typed letter, and the status label's caption "ready" -> "name q".
    const auto& shown = s.backend.frames.back();
    ASSERT_EQ(shown.size(), 2u);
    // Rows are recorded from top to bottom, so the label, one row above the text box, comes first.
    EXPECT_EQ(shown[0].row, caretRow - 1);
    EXPECT_EQ(shown[1].row, caretRow);
    EXPECT_EQ(shown[1].span.last - shown[1].span.first, 1);
    const Rect label = s.main->screenBounds(*s.status);
    EXPECT_EQ(shown[0].span.first, label.col);
    // All six columns differ: r to n, e to a, a to m, d to e, y to a blank, and a blank to q.
    EXPECT_EQ(shown[0].span.last, label.col + 6);
}

TEST(Damage, CellsLeftAsTheyWereBetweenChangesOnARowAreNotHandedOver) {
    Screen s;
    s.status->setCaption("abcXYZdef");
    s.desktop.render();
    // Columns 0, 1 and 6 to 8 change, while c, X, Y and Z in columns 2 to 5 stay. The span
    // therefore runs from 0 up to 9 and encloses four cells that must not be handed over.
    s.status->setCaption("uvcXYZxyz");
    s.desktop.render();
    const Rect label = s.main->screenBounds(*s.status);
    const auto& shown = s.backend.frames.back();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].row, label.row);
    EXPECT_EQ(shown[0].span.first, label.col);
    EXPECT_EQ(shown[0].span.last, label.col + 9);
    const int c = label.col;
    EXPECT_EQ(shown[0].cells, (std::vector<int>{c, c + 1, c + 6, c + 7, c + 8}));
    // The painted row is still complete, because the frame before had already painted those four
    // cells.
    EXPECT_EQ(s.backend.painted.rowText(label.row), s.backend.screen().rowText(label.row));
}

}  // namespace
}  // namespace velkaro::ui
