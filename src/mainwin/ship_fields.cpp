#include <array>
#include <string>

#include "mainwin/app.hpp"
#include "mainwin/numeric_text.hpp"

namespace velkaro::mainwin {

namespace {

constexpr double kWordLimit = 32000;  // the 16-bit fields
constexpr double kByteLimit = 255;

std::string trimTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void cutTo(ui::TextBox& box, std::size_t width) {
    if (box.text().size() > width) box.setText(box.text().substr(0, width));
}

// A number outside [0, limit] is replaced by the limit's text.
void limitNumber(ui::TextBox& box, double limit) {
    const double v = NumericValue(box.text());
    if (v < 0 || v > limit) box.setText(std::to_string(static_cast<int>(limit)));
}

std::int16_t wordOf(const ui::TextBox& box) {
    return static_cast<std::int16_t>(toLimitedInteger(NumericValue(box.text()), 0, 32000));
}
std::uint8_t byteOf(const ui::TextBox& box) {
    return static_cast<std::uint8_t>(toLimitedInteger(NumericValue(box.text()), 0, 255));
}

std::array<ui::TextBox*, 5> wordBoxes(ShipWindow& w) {
    return {w.tbEnginePower, w.tbFwdShield, w.tbRearShield, w.tbHull, w.tbSpeed};
}
std::array<ui::TextBox*, 3> byteBoxes(ShipWindow& w) { return {w.tbAccel, w.tbRoll, w.tbPitch}; }

void showNumbers(ShipWindow& w, const ovl::ShipRecord& r) {
    w.tbEnginePower->setText(std::to_string(r.enginePower));
    w.tbFwdShield->setText(std::to_string(r.forwardShield));
    w.tbRearShield->setText(std::to_string(r.rearShield));
    w.tbHull->setText(std::to_string(r.hull));
    w.tbSpeed->setText(std::to_string(r.speed));
    w.tbAccel->setText(std::to_string(r.acceleration));
    w.tbRoll->setText(std::to_string(r.roll));
    w.tbPitch->setText(std::to_string(r.pitch));
}

}  // namespace

void ShowShipFields(App& app, int index) {
    ShipWindow& w = app.ship;
    const ovl::ShipRecord& r = app.state.ships.at(static_cast<std::size_t>(index));
    w.tbShortName->setText(trimTrailingBlanks(r.shortName.str()));
    w.tbLongName->setText(trimTrailingBlanks(r.longName.str()));
    w.tbCPFileName->setText(r.cockpitFileName.str());
    showNumbers(w, r);
}

void showShipFieldsAsStored(App& app, int index) {
    ShipWindow& w = app.ship;
    const ovl::ShipRecord& r = app.state.ships.at(static_cast<std::size_t>(index));
    w.tbShortName->setText(r.shortName.str());
    w.tbLongName->setText(r.longName.str());
    w.tbCPFileName->setText(r.cockpitFileName.str());
    showNumbers(w, r);
}

void StoreShipFields(App& app) {
    ShipWindow& w = app.ship;
    cutTo(*w.tbShortName, 3);
    cutTo(*w.tbLongName, 24);
    for (ui::TextBox* b : wordBoxes(w)) limitNumber(*b, kWordLimit);
    cutTo(*w.tbCPFileName, 5);
    for (ui::TextBox* b : byteBoxes(w)) limitNumber(*b, kByteLimit);
    storeBoxesIntoRecord(app, w.tbLongName->text());
}

void storeBoxesIntoRecord(App& app, const std::string& longNameBytes) {
    if (!app.state.fileLoaded()) return;
    ShipWindow& w = app.ship;
    ovl::ShipRecord& r = app.state.ships.at(static_cast<std::size_t>(app.state.currentShipIndex));
    r.shortName = w.tbShortName->text();
    r.longName = longNameBytes;
    r.enginePower = wordOf(*w.tbEnginePower);
    r.forwardShield = wordOf(*w.tbFwdShield);
    r.rearShield = wordOf(*w.tbRearShield);
    r.hull = wordOf(*w.tbHull);
    r.speed = wordOf(*w.tbSpeed);
    r.cockpitFileName = w.tbCPFileName->text();
    r.acceleration = byteOf(*w.tbAccel);
    r.roll = byteOf(*w.tbRoll);
    r.pitch = byteOf(*w.tbPitch);
}

void takeOverShownFields(App& app) {
    ShipWindow& w = app.ship;
    cutTo(*w.tbShortName, 3);
    // The long name is kept as the game stores it: its text, then NULs.
    std::string longName = w.tbLongName->text();
    if (longName.size() > 24) {
        longName.resize(24);
        w.tbLongName->setText(longName);
    } else {
        longName = trimTrailingBlanks(longName);
        longName.resize(24, '\0');
        w.tbLongName->setText(longName);
    }
    for (ui::TextBox* b : wordBoxes(w)) limitNumber(*b, kWordLimit);
    cutTo(*w.tbCPFileName, 5);
    for (ui::TextBox* b : byteBoxes(w)) limitNumber(*b, kByteLimit);
    std::string stored = trimTrailingBlanks(longName);
    stored.resize(24, '\0');
    storeBoxesIntoRecord(app, stored);
}

void lbShips_Click(App& app) {
    const int chosen = app.ship.lbShips->selectedIndex();
    if (chosen < 0 || !app.state.fileLoaded()) return;
    StoreShipFields(app);
    app.state.currentShipIndex = chosen;
    ShowShipFields(app, chosen);
}

void attachShipFieldHandlers(App& app) {
    ShipWindow& w = app.ship;
    App* a = &app;
    w.lbShips->events.click = [a] { lbShips_Click(*a); };
    w.lbShips->events.dblClick = [a] { lbShips_Click(*a); };
    for (ui::TextBox* b : {w.tbShortName, w.tbLongName, w.tbCPFileName, w.tbEnginePower, w.tbHull,
                           w.tbFwdShield, w.tbRearShield, w.tbSpeed, w.tbAccel, w.tbRoll, w.tbPitch})
        b->events.gotFocus = [b] { b->setCaret(static_cast<int>(b->text().size())); };
    auto stepping = [](ui::TextBox* box, double upper) {
        return [box, upper](int keyCode, int shiftState) {
            if (keyCode != ui::keycode::Up && keyCode != ui::keycode::Down) return false;
            // The store makes any number outside [0, upper] the upper limit.
            box->setText(
                StepNumericText(box->text(), keyCode, shiftState, upper, 0, {upper, upper}));
            return true;
        };
    };
    for (ui::TextBox* b : wordBoxes(w)) b->events.keyDown = stepping(b, kWordLimit);
    for (ui::TextBox* b : byteBoxes(w)) b->events.keyDown = stepping(b, kByteLimit);
}

}  // namespace velkaro::mainwin
