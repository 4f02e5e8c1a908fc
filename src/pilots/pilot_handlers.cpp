#include "pilots/pilot_handlers.hpp"

#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

#include "mainwin/app.hpp"
#include "mainwin/numeric_text.hpp"
#include "pilots/pilot_file.hpp"
#include "ui/message_box.hpp"

namespace velkaro::pilots {

namespace {

using platform::Status;

constexpr std::string_view kTitle = "Edit Pilot Data";

void report(mainwin::App& app, const std::string& text) {
    app.desktop.messageBox(text, ui::msgbox::OkOnly, kTitle);
}

// The roster's selected file in the roster's own directory: other dialogs move
// the working directory, never the list.
std::optional<std::string> selectedPath(const PilotsDialog& d) {
    const std::string name = d.File1->selectedName();
    if (name.empty()) return std::nullopt;
    return platform::joinPath(d.File1->path(), name);
}

// "Cannot open /long/path/X.PLT: Permission denied" as two lines, so that a
// long path cut at the screen's edge never hides the system's reason.
std::string failure(std::string_view doing, const std::string& name, std::string reason) {
    if (const auto at = reason.rfind(": "); at != std::string::npos) reason.replace(at, 2, ":\r");
    return std::string(doing) + " the pilot file " + name + ":\r" + reason;
}

void reportNoSelection(mainwin::App& app) {
    report(app, "No pilot file is selected.\rChoose one in the Pilot Roster first.");
}

void showRecord(PilotsDialog& d, const PilotRecord& r) {
    d.tbTODScore->setText(scoreText(r.score));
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
    r.score = scoreOf(d.tbTODScore->text());
    return r;
}

// After a Save or a Cancel: no score, rank or rating, no option in either frame.
void emptyAndHide(mainwin::App& app) {
    PilotsDialog& d = app.pilots;
    d.tbTODScore->setText("");
    d.coRank->setText("");
    d.coRating->setText("");
    for (ui::OptionButton* o : {d.obKilledYes, d.obKilledNo, d.obCapturedYes, d.obCapturedNo})
        o->setSelected(false);
    d.loadedOrEdited = false;
    app.desktop.hide(*d.form);
}

// The form holds a pilot once one was loaded or the user edited it, and
// whenever it shows a value that is not what an emptied form writes.
bool holdsPilot(const PilotsDialog& d) {
    return d.loadedOrEdited || !d.tbTODScore->text().empty() || !d.coRank->text().empty() ||
           !d.coRating->text().empty() || d.obKilledYes->selected() || d.obCapturedYes->selected();
}

// Saving a form that holds no pilot wipes the file's: only after a Yes.
bool emptySaveConfirmed(mainwin::App& app, const std::string& name) {
    return app.desktop.messageBox(
               "No pilot has been loaded or edited.\rOverwrite " + name + " with empty values?",
               ui::msgbox::YesNo | ui::msgbox::DefaultButton2, kTitle) == ui::msgbox::Yes;
}

}  // namespace

std::string scoreText(std::int32_t score) {
    const std::string digits = std::to_string(score);
    return score >= 0 ? " " + digits : digits;
}

std::int32_t scoreOf(std::string_view text) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        mainwin::toLimitedInteger(mainwin::NumericValue(text), Limits::min(), Limits::max()));
}

void PilotMenu_Click(mainwin::App& app) {
    app.pilots.File1->refresh();
    app.desktop.show(*app.pilots.form);
}

void File1_DblClick(mainwin::App& app) {
    PilotsDialog& d = app.pilots;
    const std::optional<std::string> path = selectedPath(d);
    if (!path) return reportNoSelection(app);
    const std::string name = d.File1->selectedName();
    Status why;
    std::optional<PilotRecord> record;
    if (auto file = app.fs.open(*path, platform::OpenMode::ReadOnly, &why))
        record = readPilot(*file, &why);
    if (!record) return report(app, failure("Cannot load", name, why.message));
    showRecord(d, *record);
    d.loadedOrEdited = true;
}

void cbPilotOK_Click(mainwin::App& app) {
    PilotsDialog& d = app.pilots;
    const std::optional<std::string> path = selectedPath(d);
    if (!path) return reportNoSelection(app);
    const std::string name = d.File1->selectedName();
    if (!holdsPilot(d) && !emptySaveConfirmed(app, name)) return;
    const PilotRecord record = recordShown(d);
    Status status;
    if (auto file = app.fs.open(*path, platform::OpenMode::ReadWrite, &status))
        status = writePilot(*file, record);
    if (!status) return report(app, failure("Cannot save", name, status.message));
    emptyAndHide(app);
}

void cbPilotCancel_Click(mainwin::App& app) { emptyAndHide(app); }

void attachPilotHandlers(mainwin::App& app) {
    mainwin::App* a = &app;
    PilotsDialog& d = app.pilots;
    // As first created: "No" in both frames.
    d.obKilledNo->setSelected(true);
    d.obCapturedNo->setSelected(true);

    app.ship.PilotMenu->click = [a] { PilotMenu_Click(*a); };
    d.File1->events.dblClick = [a] { File1_DblClick(*a); };
    d.cbPilotOK->events.click = [a] { cbPilotOK_Click(*a); };
    d.cbPilotCancel->events.click = [a] { cbPilotCancel_Click(*a); };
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
        c->events.keyDown = [a](int keyCode, int) {
            if (keyCode == ui::keycode::Enter) {
                cbPilotOK_Click(*a);
                return true;
            }
            if (keyCode == ui::keycode::Escape) {
                cbPilotCancel_Click(*a);
                return true;
            }
            return false;
        };
    }
}

}  // namespace velkaro::pilots
