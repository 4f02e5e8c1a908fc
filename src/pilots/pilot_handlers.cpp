#include "pilots/pilot_handlers.hpp"

#include <array>
#include <initializer_list>
#include <optional>

#include "edit/disk_checks.hpp"
#include "edit/pilot_command.hpp"
#include "plt/pilot_file.hpp"
#include "ui/message_box.hpp"

namespace velkaro::pilots {

namespace {

constexpr std::string_view kTitle = "Edit Pilot Data";

void report(PilotView& v, const std::string& text) {
    v.desktop.messageBox(text, ui::msgbox::OkOnly, kTitle);
}

// The roster's selected file in the roster's own directory, whatever the
// working directory is.
std::optional<std::string> selectedPath(const PilotsDialog& d) {
    const std::string name = d.File1->selectedName();
    if (name.empty()) return std::nullopt;
    return platform::joinPath(d.File1->path(), name);
}

void reportNoSelection(PilotView& v) {
    report(v, "No pilot file is selected.\rChoose one in the Pilot Roster first.");
}

void showRecord(PilotsDialog& d, const PilotRecord& r) {
    d.tbTODScore->setText(edit::scoreText(r.score));
    if (auto rank = rankName(r.rankCode)) d.coRank->setText(std::string(*rank));
    if (auto rating = ratingForPoints(r.ratingPoints)) d.coRating->setText(std::string(*rating));
    (r.killed ? d.obKilledYes : d.obKilledNo)->setSelected(true);
    (r.captured ? d.obCapturedYes : d.obCapturedNo)->setSelected(true);
}

PilotRecord recordShown(const PilotsDialog& d) {
    PilotRecord r;
    r.rankCode = rankCodeOf(d.coRank->text());
    r.ratingPoints = pointsForRating(d.coRating->text());
    r.killed = d.obKilledYes->selected();
    r.captured = d.obCapturedYes->selected();
    r.score = edit::scoreOf(d.tbTODScore->text());
    return r;
}

// After a Save or a Cancel: no score, rank or rating, no option in either frame.
void emptyAndHide(PilotView& v) {
    PilotsDialog& d = v.dialog;
    d.tbTODScore->setText("");
    d.coRank->setText("");
    d.coRating->setText("");
    for (ui::OptionButton* o : {d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo})
        o->setSelected(false);
    d.loadedOrEdited = false;
    d.unchangedRecord = recordShown(d);
    d.loadedName.clear();
    v.desktop.hide(*d.form);
}

// The form holds a pilot once one was loaded or the user edited it, and
// whenever it shows a value that is not what an emptied form writes.
bool holdsPilot(const PilotsDialog& d) {
    return d.loadedOrEdited || !d.tbTODScore->text().empty() || !d.coRank->text().empty() ||
           !d.coRating->text().empty() || d.obKilledYes->selected() || d.obCapturedYes->selected();
}

// Saving a form that holds no pilot wipes the file's: only after a Yes.
bool emptySaveConfirmed(PilotView& v, const std::string& name) {
    return v.desktop.messageBox(
               "No pilot has been loaded or edited.\rOverwrite " + name + " with empty values?",
               ui::msgbox::YesNo | ui::msgbox::DefaultButton2, kTitle) == ui::msgbox::Yes;
}

}  // namespace

bool pilotEditsUnsaved(const PilotsDialog& d) { return recordShown(d) != d.unchangedRecord; }

bool pilotEditsMayGo(PilotView& v) {
    PilotsDialog& d = v.dialog;
    if (!pilotEditsUnsaved(d)) return true;
    const std::string whose = d.loadedName.empty() ? "The pilot" : d.loadedName;
    if (v.desktop.messageBox(whose + " has unsaved changes. Discard them?",
                             ui::msgbox::YesNo | ui::msgbox::Exclamation |
                                 ui::msgbox::DefaultButton2,
                             kTitle) == ui::msgbox::Yes)
        return true;
    v.desktop.show(*d.form);
    return false;
}

void openPilotDialog(PilotView& v) {
    v.dialog.File1->refresh();
    v.desktop.show(*v.dialog.form);
}

void loadPilotFromRoster(PilotView& v) {
    PilotsDialog& d = v.dialog;
    const std::optional<std::string> path = selectedPath(d);
    if (!path) return reportNoSelection(v);
    const std::string name = d.File1->selectedName();
    const edit::PilotLoad load = edit::loadPilot(v.fs, *path, name);
    if (!load.note.empty()) report(v, load.note);
    if (!load.record) return report(v, load.failure);
    // A load that fails changes nothing shown: only one that takes asks.
    if (!pilotEditsMayGo(v)) return;
    showRecord(d, *load.record);
    d.loadedOrEdited = true;
    d.unchangedRecord = recordShown(d);
    d.loadedName = name;
    d.loadedPath = *path;
    d.loadedIdentity = load.identity;
}

void savePilotDialog(PilotView& v) {
    PilotsDialog& d = v.dialog;
    const std::optional<std::string> path = selectedPath(d);
    if (!path) return reportNoSelection(v);
    const std::string name = d.File1->selectedName();
    if (!holdsPilot(d) && !emptySaveConfirmed(v, name)) return;
    // The state looked at here is the one the save holds the file to.
    std::optional<platform::FileIdentity> seen;
    if (*path == d.loadedPath && edit::pilotChangedOnDisk(v.fs, *path, d.loadedIdentity, seen) &&
        v.desktop.messageBox(edit::changedOnDiskQuestion(name, "Save over it?"),
                             ui::msgbox::YesNo | ui::msgbox::DefaultButton2,
                             kTitle) != ui::msgbox::Yes)
        return;
    const PilotRecord record = recordShown(d);
    if (const auto failure = edit::savePilot(v.fs, *path, name, record, seen ? &*seen : nullptr))
        return report(v, *failure);
    // What the file holds now is this save's.
    if (*path == d.loadedPath) d.loadedIdentity = v.fs.identify(*path);
    emptyAndHide(v);
}

void cancelPilotDialog(PilotView& v) { emptyAndHide(v); }

void attachPilotHandlers(PilotView& v) {
    PilotView* p = &v;
    PilotsDialog& d = v.dialog;
    // As first created: "No" in both frames.
    d.obKilledNo->setSelected(true);
    d.obCapturedNo->setSelected(true);
    d.unchangedRecord = recordShown(d);

    d.File1->events.dblClick = [p] { loadPilotFromRoster(*p); };
    d.cbPilotOK->events.click = [p] { savePilotDialog(*p); };
    d.cbPilotCancel->events.click = [p] { cancelPilotDialog(*p); };
    PilotsDialog* dlg = &d;
    auto edited = [dlg] { dlg->loadedOrEdited = true; };
    for (ui::Control* c : std::initializer_list<ui::Control*>{d.tbTODScore, d.coRank, d.coRating})
        c->events.change = edited;
    for (ui::OptionButton* o : {d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo})
        o->events.click = edited;

    const std::array<ui::Control*, 8> keyed = {d.File1,         d.tbTODScore,  d.coRank,
                                               d.coRating,      d.obKilledYes, d.obKilledNo,
                                               d.obCapturedYes, d.obCapturedNo};
    for (ui::Control* c : keyed) {
        // The form gives an open drop-down list its own Enter and Escape first.
        c->events.keyDown = [p](int keyCode, int) {
            if (keyCode == ui::keycode::Enter) {
                savePilotDialog(*p);
                return true;
            }
            if (keyCode == ui::keycode::Escape) {
                cancelPilotDialog(*p);
                return true;
            }
            return false;
        };
    }
}

}  // namespace velkaro::pilots
