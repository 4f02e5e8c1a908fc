#pragma once
// A backend without a terminal: events come from a script, the screen is kept
// as a grid for tests to read. A message box opened inside a handler takes the
// next scripted event, exactly as it would take the next key.

#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/backend.hpp"
#include "ui/surface.hpp"

namespace velkaro::ui {

class HeadlessBackend : public Backend {
public:
    // Script building; each returns *this for chaining.
    HeadlessBackend& key(Key k, int shiftState = shift::None);
    HeadlessBackend& alt(char letter);
    HeadlessBackend& ctrl(char letter);
    HeadlessBackend& type(std::string_view text);  // each byte as a Char key
    HeadlessBackend& click(int row, int col);
    HeadlessBackend& doubleClick(int row, int col);
    HeadlessBackend& wheel(int row, int col, bool down);
    HeadlessBackend& event(const InputEvent& e);
    // Runs `check` when the script reaches this point, with the screen as it
    // was last shown (for looking inside a modal message box).
    HeadlessBackend& then(std::function<void(const CellGrid&)> check);

    // Runs as the desktop asks for each event, the frame before it shown
    // (not while a picture is up): where tests check the frame.
    std::function<void()> beforeEachEvent;

    bool scriptDone() const { return script_.empty(); }
    const CellGrid& screen() const { return screen_; }
    int presentCount() const { return presents_; }

    // A picture shown, with the screen as it was last presented before it.
    struct ShownPicture {
        Surface picture;
        CellGrid screenBehind;
    };
    const std::vector<ShownPicture>& pictures() const { return pictures_; }

    InputEvent nextEvent(int timeoutMs) override;
    void present(const CellGrid& grid) override;
    // Keeps the picture and takes the next scripted key; mouse events before
    // it are dropped, a Quit stays in the script for the desktop.
    void showPicture(const Surface& picture) override;

private:
    struct Step {
        InputEvent event;
        std::function<void(const CellGrid&)> check;
    };
    std::deque<Step> script_;
    CellGrid screen_;
    std::vector<ShownPicture> pictures_;
    int presents_ = 0;
    bool pictureShown_ = false;
    std::int64_t clockMs_ = 0;
};

}  // namespace velkaro::ui
