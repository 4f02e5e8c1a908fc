/*
 * Moves craft values between the open file's records and the main window's field boxes. Showing a
 * craft turns its record into texts, puts them into the boxes and notes them in the view. Storing
 * goes the other way: the typed texts pass through a rule, the boxes show its result, and that
 * result goes into the current craft's record. The noted texts tell typing apart from what the
 * program itself put there, so code that fills the boxes has to keep them in step.
 */
#include <cstddef>

#include "edit/craft_fields.hpp"
#include "mainwin/ship_view.hpp"
#include "text/numeric_text.hpp"
#include "ui/event.hpp"

namespace velkaro::mainwin {

namespace {

edit::CraftTexts typedTexts(const ShipWindow& w) {
    edit::CraftTexts t;
    for (std::size_t i = 0; i < edit::kBoxCount; ++i) t.box[i] = w.fieldBoxes[i]->text();
    return t;
}

// Each box gets its text only where it differs: a store changes only the
// boxes its rules change.
void showTexts(ShipView& v, const edit::CraftTexts& t, bool onlyChanged) {
    // All texts are noted, even for boxes left alone below; typedTextUnstored compares the boxes
    // with this copy.
    v.shown = t;
    for (std::size_t i = 0; i < edit::kBoxCount; ++i) {
        ui::TextBox& box = *v.ship.fieldBoxes[i];
        if (!onlyChanged || box.text() != t.box[i]) box.setText(t.box[i]);
    }
}

void showCraft(ShipView& v, int index, bool asStored) {
    // at() throws for an index outside the table; a negative one becomes a huge size_t and throws
    // too.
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

// Writes to the craft at currentShipIndex, so that index must still be the one the boxes belong
// to.
void StoreShipFields(ShipView& v) { edit::storeIntoCurrent(v.file, normaliseShownFields(v)); }

std::string shownLongName(const ShipView& v, int index) {
    // The current craft's record may lag behind its box until a store, so the box is asked first.
    if (index == v.file.currentShipIndex) return v.ship.tbLongName->text();
    if (!v.file.fileLoaded() || index < 0 || static_cast<std::size_t>(index) >= v.file.ships.size())
        return {};
    return edit::craftTexts(v.file.ships[static_cast<std::size_t>(index)])["long_name"];
}

void takeOverShownFields(ShipView& v) {
    const edit::StoredTexts stored = edit::saveRule(typedTexts(v.ship));
    // A NUL-filled text's box always takes the text anew, caret at its end.
    for (std::size_t i = 0; i < edit::kBoxCount; ++i)
        if (edit::kBoxFields[i]->nulFilled()) v.ship.fieldBoxes[i]->setText(stored.shown.box[i]);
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
    bool same = true;
    for (std::size_t i = 0; same && i < edit::kBoxCount; ++i)
        same = w.fieldBoxes[i]->text() == s.box[i];
    // A differing text is not enough: one that the store rule brings back to the record's value
    // changes nothing. The rule works on a copy here, so the boxes stay as the user is typing
    // them.
    return !same && edit::storeWouldChange(v.file, edit::storeRule(typedTexts(w)));
}

void chooseCraft(ShipView& v) {
    const int chosen = v.ship.lbShips->selectedIndex();
    if (chosen < 0 || !v.file.fileLoaded()) return;
    // Stored before the index moves. Going from craft 2 to craft 5, the boxes still hold craft 2;
    // with the index moved first, its texts would land in craft 5.
    StoreShipFields(v);
    v.file.currentShipIndex = chosen;
    ShowShipFields(v, chosen);
}

void attachShipFieldHandlers(ShipView& v) {
    ShipWindow& w = v.ship;
    // The handlers keep this pointer, so the view must stay at its address as long as the window
    // can call them.
    ShipView* p = &v;
    w.lbShips->events.click = [p] { chooseCraft(*p); };
    w.lbShips->events.dblClick = [p] { chooseCraft(*p); };
    for (std::size_t i = 0; i < edit::kBoxCount; ++i) {
        ui::TextBox* box = w.fieldBoxes[i];
        box->events.gotFocus = [box] { box->setCaret(static_cast<int>(box->text().size())); };
        const ovl::CraftField& field = *edit::kBoxFields[i];
        if (field.isText()) continue;
        // The number boxes step with the arrow keys up to their field's limit.
        box->events.keyDown = [box, upper = double(field.high)](int keyCode, int shiftState) {
            // Only the two arrows are taken over; false is returned for other keys, typed digits
            // among them.
            if (keyCode != ui::keycode::Up && keyCode != ui::keycode::Down) return false;
            box->setText(edit::stepFieldText(box->text(), keyCode, shiftState, upper));
            return true;
        };
    }
}

}  // namespace velkaro::mainwin
