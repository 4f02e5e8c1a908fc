/*
 * Compares two documents and records each difference twice, as a readable line and as a structured
 * change, while building a patch from the values in B. Sections are paired by kind and name, then
 * compared value by value. A first pass over A finds changed and missing sections; a second over B
 * picks up only those A lacks.
 */
#include "cli/diff.hpp"

#include "cli/toml_text.hpp"

namespace velkaro::cli {

namespace {

// "X-Wing.racks[3].x": lines name a section by its name, "X-Wing" or "settings".
std::string placeLabel(const Section& s, const Place& place) {
    std::string label = s.name;
    label += '.';
    if (place.list) {
        label += place.list->key;
        label += '[';
        label += std::to_string(place.entry);
        label += "].";
    }
    label += place.field->key;
    return label;
}

// Both sections must be of the same kind, since one list of places indexes the values of both;
// counterpart ensures that.
void compareSections(const Section& a, const Section& b, Difference& d) {
    const auto places = placesOf(a.kind);
    // Stays null until a value differs, so equal sections add nothing to the patch. The pointer
    // holds because the loop appends no second section.
    Section* changed = nullptr;
    for (std::size_t p = 0; p < places.size(); ++p) {
        if (a.values[p] == b.values[p]) continue;
        const FieldSpec& field = *places[p].field;
        std::string label = placeLabel(a, places[p]);
        d.lines.push_back(label + ": " + tomlValue(field, a.values[p]) + " -> " +
                          tomlValue(field, b.values[p]));
        // Moves the label away, so the text line has to be built first.
        d.changes.push_back({std::move(label), &field, a.values[p], b.values[p]});
        if (!changed) changed = &d.patch.sections.emplace_back(emptySection(b.kind, b.name));
        changed->values[p] = b.values[p];
        changed->given[p] = true;
    }
}

// The section of `doc` with the kind and name of `s`, looked for first at
// `index`: two files of one release list their craft in the same order.
const Section* counterpart(const Document& doc, const Section& s, std::size_t index) {
    if (index < doc.sections.size()) {
        const Section& same = doc.sections[index];
        if (same.kind == s.kind && same.name == s.name) return &same;
    }
    return doc.find(s.kind, s.name);
}

}  // namespace

Difference compareDocuments(const Document& a, const Document& b) {
    Difference d;
    // A differing release is reported with a null field but leaves the patch untouched.
    if (a.release != b.release) {
        d.lines.push_back("release: " + tomlText(a.release) + " -> " + tomlText(b.release));
        d.changes.push_back({"release", nullptr, {0, a.release}, {0, b.release}});
    }
    for (std::size_t i = 0; i < a.sections.size(); ++i) {
        const Section& s = a.sections[i];
        if (const Section* other = counterpart(b, s, i)) {
            compareSections(s, *other, d);
        } else {
            // The patch gets no entry for this section.
            d.lines.push_back(s.name + ": only in A");
            d.changes.push_back({s.name, nullptr, {}, {}, true, false});
        }
    }
    for (std::size_t i = 0; i < b.sections.size(); ++i) {
        const Section& s = b.sections[i];
        if (counterpart(a, s, i)) continue;
        d.lines.push_back(s.name + ": only in B");
        d.changes.push_back({s.name, nullptr, {}, {}, false, true});
        // Copied whole, with no per-field marks in given, unlike a changed section.
        d.patch.sections.push_back(s);
        d.patch.sections.back().given.clear();
    }
    return d;
}

}  // namespace velkaro::cli
