#pragma once
// The desktop: the forms on the 80x25 screen, which one is active, the menus
// of the main form, modal message boxes, and the event loop.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/backend.hpp"
#include "ui/cell_grid.hpp"
#include "ui/command.hpp"
#include "ui/form.hpp"
#include "ui/menu.hpp"
#include "ui/message_box.hpp"
#include "ui/theme.hpp"

namespace velkaro::ui {

class Desktop {
public:
    explicit Desktop(Backend& backend);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    ColourScheme scheme;

    // Forms live as long as the desktop; they are only shown and hidden.
    Form& addForm(std::unique_ptr<Form> form);
    Form* findForm(std::string_view name) const;

    // The form whose menu bar is the program's menu (F10, Alt+letter).
    void setMainForm(Form& form) { main_ = &form; }
    Form* mainForm() const { return main_; }

    // Makes the form visible on top and active; returns at once.
    void show(Form& form);
    // Makes it invisible; its controls keep their state.
    void hide(Form& form);
    bool isShown(const Form& form) const;
    Form* activeForm() const;
    void activate(Form& form);
    const std::vector<Form*>& shownForms() const { return shown_; }

    // For a full-screen picture: hide every form, then bring back the same
    // forms in the same order with the same one active.
    void hideAllForms();
    void showAllForms();

    // Runs a nested loop until a button is chosen; returns msgbox::Ok, Yes or No.
    int messageBox(std::string_view text, int kind, std::string_view title);
    bool messageBoxOpen() const { return !modal_.empty(); }

    // The program's commands: their keys work from any form, their menu
    // items in the main form's menu run them and are enabled as they are,
    // and the key-hint line names those enabled. The table outlives the
    // desktop's use of it.
    void setCommands(CommandTable& commands);
    // What the commands' `enabled` says has changed: the menu follows.
    void commandsChanged() { updateMenuEnabling(); }

    // Runs before each frame is composed: for what shows state no control
    // follows by itself.
    std::function<void()> beforeFrame;
    // The key-hint line says `text` instead until the next key or click.
    void showNote(std::string text) { note_ = std::move(text); }

    // Takes events until quit() or the input ends.
    void run();
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    void dispatch(const InputEvent& e);
    // Composes what changed since the last frame and hands the grid to the
    // backend; nothing at all when nothing changed.
    void render();
    // The next frame composes every cell again.
    void markAllDirty() { allDirty_ = true; }
    // Something changed that the next render will draw.
    bool framePending() const;
    // The whole screen as the forms stand now, composed from nothing: what
    // the grid must equal after every render.
    void composeWhole(CellGrid& into) const;
    const CellGrid& grid() const { return grid_; }
    Backend& backend() const { return backend_; }
    MenuController& menus() { return menus_; }

    // Opens the main form's menu bar at top-level item `index`.
    void openMenu(int index);

    static constexpr int kHintRow = 24;

private:
    void dispatchKey(const KeyEvent& k);
    void dispatchMouse(const MouseEvent& m);
    void runMenuItem(MenuItem* item);
    // The main menu's items enabled as their commands are, a heading as any
    // item under it; what changed is drawn again.
    void updateMenuEnabling();
    bool openMenuByLetter(char letter);
    void drawHints(CellGrid& grid, const Rect& clip) const;
    std::string hintText() const;
    void compose(CellGrid& into, const Rect& area) const;
    // Composes `area` into work_ and copies what differs to grid_, marking it.
    void composeChanges(const Rect& area);
    Form* formAt(Point p) const;

    Backend& backend_;
    CellGrid grid_;
    CellGrid work_;  // where areas are composed before they are compared
    bool allDirty_ = true;
    std::string hintsDrawn_;  // the hint line as last composed
    std::string note_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> shown_;  // bottom to top; the last is active
    std::vector<Form*> hiddenForPicture_;
    std::vector<MessageBoxView*> modal_;
    Form* main_ = nullptr;
    MenuController menus_;
    CommandTable* commands_ = nullptr;
    std::vector<std::pair<MenuItem*, CommandId>> commandItems_;
    bool quit_ = false;

    // Double clicks are told apart here, from press times.
    Point lastPress_{-1, -1};
    std::int64_t lastPressMs_ = 0;
};

}  // namespace velkaro::ui
