/*
 * Plays a queue of prepared events and checks in place of a terminal. The building methods append
 * steps to script_; nextEvent takes them from the front, running checks on the way against the
 * grid that present last stored. showPicture draws on the same queue, so the order of the script
 * decides which events a picture uses up.
 */
#include "ui/headless_backend.hpp"

namespace velkaro::ui {

HeadlessBackend& HeadlessBackend::event(const InputEvent& e) {
    script_.push_back({e, {}});
    return *this;
}

HeadlessBackend& HeadlessBackend::key(Key k, int shiftState) {
    return event(InputEvent::ofKey(k, shiftState));
}

HeadlessBackend& HeadlessBackend::alt(char letter) {
    return event(InputEvent::ofChar(static_cast<unsigned char>(letter), shift::Alt));
}

HeadlessBackend& HeadlessBackend::ctrl(char letter) {
    return event(InputEvent::ofChar(static_cast<unsigned char>(letter), shift::Ctrl));
}

HeadlessBackend& HeadlessBackend::type(std::string_view text) {
    for (unsigned char c : text) event(InputEvent::ofChar(c));
    return *this;
}

// Scripted clicks are a second apart unless they are meant as a double click.
HeadlessBackend& HeadlessBackend::click(int row, int col) {
    clockMs_ += 1000;
    event(InputEvent::ofMouse(MouseAction::Press, row, col, clockMs_));
    return event(InputEvent::ofMouse(MouseAction::Release, row, col, clockMs_ + 10));
}

HeadlessBackend& HeadlessBackend::doubleClick(int row, int col) {
    click(row, col);
    // Follows the first press by 100 ms: presses at 1000 and 1100, releases at 1010 and 1110. The
    // clock stays at 1000, so the next click comes at 2000.
    event(InputEvent::ofMouse(MouseAction::Press, row, col, clockMs_ + 100));
    return event(InputEvent::ofMouse(MouseAction::Release, row, col, clockMs_ + 110));
}

HeadlessBackend& HeadlessBackend::wheel(int row, int col, bool down) {
    clockMs_ += 1000;
    return event(InputEvent::ofMouse(down ? MouseAction::WheelDown : MouseAction::WheelUp, row, col,
                                     clockMs_));
}

HeadlessBackend& HeadlessBackend::then(std::function<void(const CellGrid&)> check) {
    script_.push_back({InputEvent{}, std::move(check)});
    return *this;
}

InputEvent HeadlessBackend::nextEvent(int) {
    if (beforeEachEvent && !pictureShown_) beforeEachEvent();
    // Checks use up no event: they run until a real one is found. An empty script yields End,
    // which also ends the loop in showPicture.
    while (!script_.empty()) {
        Step step = std::move(script_.front());
        script_.pop_front();
        if (step.check) {
            step.check(screen_);
            continue;
        }
        return step.event;
    }
    return InputEvent::of(EventType::End);
}

void HeadlessBackend::showPicture(const Surface& picture) {
    pictures_.push_back({picture, screen_});
    pictureShown_ = true;
    for (;;) {
        const InputEvent e = nextEvent(-1);
        if (e.type == EventType::Key || e.type == EventType::End) break;
        if (e.type == EventType::Quit) {
            // Put back at the front, so that the next nextEvent call returns it.
            script_.push_front({e, {}});
            break;
        }
    }
    pictureShown_ = false;
}

void HeadlessBackend::present(const CellGrid& grid) {
    screen_ = grid;
    ++presents_;
}

}  // namespace velkaro::ui
