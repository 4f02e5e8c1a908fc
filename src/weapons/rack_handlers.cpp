// The weapon rack coordinates dialog and its Display button.

#include <string>

#include "edit/rack_store.hpp"
#include "weapons/rack_display.hpp"
#include "weapons/weapons_handlers.hpp"

namespace velkaro::weapons {

namespace {

// The texts come out in the rack order in which fillRacks writes them, so they can be compared
// with `filled` or handed to the store calls as they are.
edit::ShipRackTexts textsShown(const RackDialog& d) {
    edit::ShipRackTexts texts;
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const RackBoxes& b = d.racks[r];
        texts[r] = {b.x->text(), b.y->text(), b.z->text(), b.p->text()};
    }
    return texts;
}

// The boxes and caption of craft `craft`, which the dialog is then for.
void fillRacks(WeaponsView& v, int craft) {
    RackDialog& d = v.weapon1;
    d.shipIndex = craft;
    // The pointer from racksOf is dereferenced unchecked, so openRackDialog and refillRacks return
    // early when no file is loaded.
    const edit::ShipRackTexts texts = edit::rackTexts(*edit::racksOf(v.file, d.shipIndex));
    for (std::size_t r = 0; r < texts.size(); ++r) {
        const RackBoxes& b = d.racks[r];
        b.x->setText(texts[r].x);
        b.y->setText(texts[r].y);
        b.z->setText(texts[r].z);
        b.p->setText(texts[r].projectiles);
    }
    // Calling an empty std::function throws, hence the empty caption when none was set.
    d.shipNameLabel->setCaption(v.craftCaption ? v.craftCaption(craft) : std::string());
    // Read back from the boxes, so that a text a box shows differently from what it was given does
    // not count as an edit.
    d.filled = textsShown(d);
}

}  // namespace

void fillZoomList(RackDialog& d) {
    // Each text goes in at index 0 and pushes the earlier ones down, so "1x", added last, ends on
    // top and is the one selected.
    for (const char* zoom : {"200x", "100x", "50x", "25x", "10x", "5x", "2x", "1x"})
        d.coZoom->addItem(zoom, 0);
    d.coZoom->setSelectedIndex(0);
}

void rackBox_GotFocus(ui::TextBox& box) { box.setCaret(static_cast<int>(box.text().size())); }

bool rackBox_KeyDown(ui::TextBox& box, int keyCode, int shiftState, double lower) {
    if (keyCode != ui::keycode::Up && keyCode != ui::keycode::Down) return false;
    const int caret = box.caret();
    box.setText(edit::stepRackText(box.text(), keyCode, shiftState, lower));
    box.setCaret(caret);
    return true;
}

void openRackDialog(WeaponsView& v) {
    if (!v.file.fileLoaded()) return;
    fillRacks(v, v.file.currentShipIndex);
    v.desktop.show(*v.weapon1.form);
}

void refillRacks(WeaponsView& v) {
    if (!v.file.fileLoaded() || !v.desktop.isShown(*v.weapon1.form)) return;
    fillRacks(v, v.weapon1.shipIndex);
}

void storeRackDialog(WeaponsView& v) {
    RackDialog& d = v.weapon1;
    if (!edit::storeShipRacks(v.file, d.shipIndex, textsShown(d))) return cancelRackDialog(v);
    v.desktop.hide(*d.form);
}

bool rackDialogHoldsEdits(const WeaponsView& v) {
    // cancelRackDialog empties the boxes but leaves `filled` alone, so a hidden dialog's texts can
    // differ from it; only a shown one may count as edited.
    return v.desktop.isShown(*v.weapon1.form) && textsShown(v.weapon1) != v.weapon1.filled;
}

void takeRackDialogEdits(WeaponsView& v) {
    if (rackDialogHoldsEdits(v))
        edit::storeShipRacks(v.file, v.weapon1.shipIndex, textsShown(v.weapon1));
}

void cancelRackDialog(WeaponsView& v) {
    RackDialog& d = v.weapon1;
    for (const RackBoxes& b : d.racks)
        for (ui::TextBox* box : {b.x, b.y, b.z, b.p}) box->setText("");
    v.desktop.hide(*d.form);
}

void displayRacks(WeaponsView& v) {
    RackDialog& d = v.weapon1;
    // Storing comes first because the picture is drawn from the racks, not from the boxes.
    if (!edit::storeShipCoordinates(v.file, d.shipIndex, textsShown(d))) return cancelRackDialog(v);
    const ovl::ShipRacks& racks = *edit::racksOf(v.file, d.shipIndex);
    const float zoom = zoomFactorOf(d.coZoom->text());

    v.desktop.hideAllForms();
    v.desktop.render();
    v.desktop.backend().showPicture(drawRackPicture(racks, zoom));
    v.desktop.showAllForms();
    v.desktop.show(*d.form);
}

}  // namespace velkaro::weapons
