#include <array>
#include <string>

#include "edit/craft_fields.hpp"
#include "mainwin/ship_view.hpp"
#include "text/numeric_text.hpp"
#include "ui/event.hpp"

namespace velkaro::mainwin {

static_assert(text::stepkey::Up == ui::keycode::Up && text::stepkey::Down == ui::keycode::Down &&
              text::stepkey::Shift == ui::shift::Shift && text::stepkey::Ctrl == ui::shift::Ctrl);

namespace {

std::array<ui::TextBox*, 5> wordBoxes(const ShipWindow& w) {
    return {w.tbEnginePower, w.tbFwdShield, w.tbRearShield, w.tbHull, w.tbSpeed};
}
std::array<ui::TextBox*, 3> byteBoxes(const ShipWindow& w) {
    return {w.tbAccel, w.tbRoll, w.tbPitch};
}

edit::CraftTexts typedTexts(const ShipWindow& w) {
    edit::CraftTexts t;
    t.shortName = w.tbShortName->text();
    t.longName = w.tbLongName->text();
    t.cockpitFile = w.tbCPFileName->text();
    for (std::size_t i = 0; i < t.words.size(); ++i) t.words[i] = wordBoxes(w)[i]->text();
    for (std::size_t i = 0; i < t.bytes.size(); ++i) t.bytes[i] = byteBoxes(w)[i]->text();
    return t;
}

// Each box gets its text only where it differs: a store changes only the
// boxes its rules change.
void showTexts(ShipView& v, const edit::CraftTexts& t, bool onlyChanged) {
    ShipWindow& w = v.ship;
    v.shown = t;
    auto put = [onlyChanged](ui::TextBox& box, const std::string& text) {
        if (!onlyChanged || box.text() != text) box.setText(text);
    };
    put(*w.tbShortName, t.shortName);
    put(*w.tbLongName, t.longName);
    put(*w.tbCPFileName, t.cockpitFile);
    for (std::size_t i = 0; i < t.words.size(); ++i) put(*wordBoxes(w)[i], t.words[i]);
    for (std::size_t i = 0; i < t.bytes.size(); ++i) put(*byteBoxes(w)[i], t.bytes[i]);
}

void showCraft(ShipView& v, int index, bool asStored) {
    showTexts(v, edit::craftTexts(v.file.ships.at(static_cast<std::size_t>(index)), asStored),
              false);
}

}  // namespace

void ShowShipFields(ShipView& v, int index) { showCraft(v, index, false); }

void showShipFieldsAsStored(ShipView& v, int index) { showCraft(v, index, true); }

edit::StoredTexts normaliseShownFields(ShipView& v) {
    edit::StoredTexts stored = edit::storeRule(typedTexts(v.ship));
    showTexts(v, stored.shown, true);
    return stored;
}

void StoreShipFields(ShipView& v) { edit::storeIntoCurrent(v.file, normaliseShownFields(v)); }

std::string shownLongName(const ShipView& v, int index) {
    if (index == v.file.currentShipIndex) return v.ship.tbLongName->text();
    if (!v.file.fileLoaded() || index < 0 || static_cast<std::size_t>(index) >= v.file.ships.size())
        return {};
    return edit::craftTexts(v.file.ships[static_cast<std::size_t>(index)]).longName;
}

void takeOverShownFields(ShipView& v) {
    const edit::StoredTexts stored = edit::saveRule(typedTexts(v.ship));
    // The long name's box always takes the NUL-filled text.
    v.ship.tbLongName->setText(stored.shown.longName);
    showTexts(v, stored.shown, true);
    edit::storeIntoCurrent(v.file, stored);
}

void showEditedState(ShipView& v) {
    if (!v.file.fileLoaded()) return;
    v.ship.lbShips->setSelectedIndex(v.file.currentShipIndex);
    showShipFieldsAsStored(v, v.file.currentShipIndex);
    showSettings(v);
}

bool typedTextUnstored(const ShipView& v) {
    const ShipWindow& w = v.ship;
    // Compared in place: this runs before every frame.
    const edit::CraftTexts& s = v.shown;
    bool same = w.tbShortName->text() == s.shortName && w.tbLongName->text() == s.longName &&
                w.tbCPFileName->text() == s.cockpitFile;
    for (std::size_t i = 0; same && i < s.words.size(); ++i)
        same = wordBoxes(w)[i]->text() == s.words[i];
    for (std::size_t i = 0; same && i < s.bytes.size(); ++i)
        same = byteBoxes(w)[i]->text() == s.bytes[i];
    return !same && edit::storeWouldChange(v.file, edit::storeRule(typedTexts(w)));
}

void lbShips_Click(ShipView& v) {
    const int chosen = v.ship.lbShips->selectedIndex();
    if (chosen < 0 || !v.file.fileLoaded()) return;
    StoreShipFields(v);
    v.file.currentShipIndex = chosen;
    ShowShipFields(v, chosen);
}

void attachShipFieldHandlers(ShipView& v) {
    ShipWindow& w = v.ship;
    ShipView* p = &v;
    w.lbShips->events.click = [p] { lbShips_Click(*p); };
    w.lbShips->events.dblClick = [p] { lbShips_Click(*p); };
    for (ui::TextBox* b : {w.tbShortName, w.tbLongName, w.tbCPFileName, w.tbEnginePower, w.tbHull,
                           w.tbFwdShield, w.tbRearShield, w.tbSpeed, w.tbAccel, w.tbRoll, w.tbPitch})
        b->events.gotFocus = [b] { b->setCaret(static_cast<int>(b->text().size())); };
    auto stepping = [](ui::TextBox* box, double upper) {
        return [box, upper](int keyCode, int shiftState) {
            if (keyCode != ui::keycode::Up && keyCode != ui::keycode::Down) return false;
            box->setText(edit::stepFieldText(box->text(), keyCode, shiftState, upper));
            return true;
        };
    };
    for (ui::TextBox* b : wordBoxes(w)) b->events.keyDown = stepping(b, edit::kWordLimit);
    for (ui::TextBox* b : byteBoxes(w)) b->events.keyDown = stepping(b, edit::kByteLimit);
}

}  // namespace velkaro::mainwin
