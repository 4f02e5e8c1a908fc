/*
 * Merges a parsed patch into a document in place. Merger walks the tree from the top keys through
 * sections, lists and entries down to single values, and each value is checked before it is
 * written. A failure ends only the step it occurs in: the walk goes on, the failure with the
 * lowest line is kept, and the document may by then hold part of the patch. Each changed value
 * also notes its line, which the weapon slot check uses once the whole patch is in.
 */
#include "cli/patch.hpp"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "cli/toml_text.hpp"
#include "edit/weapons_store.hpp"

namespace velkaro::cli {

namespace {

// Returns a pointer into the caller's table, or null when no spec has the key.
template <typename Spec>
const Spec* findSpec(std::span<const Spec> specs, std::string_view key) {
    auto it =
        std::find_if(specs.begin(), specs.end(), [key](const Spec& s) { return s.key == key; });
    return it == specs.end() ? nullptr : &*it;
}

// Where a value sits, as messages name it: "X-Wing.racks[3].x". Made into
// text only for a message, as most patches have none.
struct Where {
    // The largest size_t, since 0 is a real index.
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    // Both are views: a Where must not outlive the section name or list key it was made from.
    std::string_view section;
    std::string_view list;  // empty for a field of the section's own
    std::size_t entry = kNoEntry;

    std::string text(std::string_view key = {}) const {
        std::string out(section);
        if (!list.empty()) out.append(".").append(list);
        if (entry != kNoEntry) out.append("[").append(std::to_string(entry)).append("]");
        if (!key.empty()) out.append(".").append(key);
        return out;
    }
};

std::string knownModKeys() {
    std::string out;
    for (const ModKey& mod : kModKeys) out.append(out.empty() ? "" : ", ").append(mod.key);
    return out;
}

class Merger {
public:
    // The failure with the lowest line so far; set while the walk is still going on.
    std::optional<PatchFailure> failure;
    bool changed = false;  // some value now differs from what the document held

    // The options are kept by reference, so they must outlive the Merger.
    explicit Merger(const MergeOptions& options) : options_(options) {}

    void top(const PatchNode& patch, Document& doc) {
        // Only a document with a release is treated as an overlay file; an empty release means a
        // pilot file, and the allowed keys follow from that.
        const bool overlay = !doc.release.empty();
        doc_ = &doc;
        // A revert patch puts values back as a file held them, wherever it names that.
        for (const PatchNode& node : patch.items)
            if (node.key == "revert" && node.kind == PatchNode::Kind::Boolean && node.integer)
                asStored_ = true;
        Given given;
        for (const PatchNode& node : patch.items) {
            const std::string& key = node.key;
            const bool known = key == "mod" || key == "$schema" || key == "revert" ||
                               (overlay ? key == "release" || key == "settings" || key == "craft"
                                        : key == "pilot");
            if (!known) {
                fail(node, "unknown key \"" + key + "\" for " +
                               (overlay ? "an overlay file" : "a pilot file"));
            } else if (!once(given, key, node.line, [&] { return key; })) {
                // Nothing to report here: once has already recorded the repeated key as a failure.
                continue;
            } else if (key == "mod") {
                // Null header: the table is only checked, as a merge doesn't use its texts.
                mod(node, nullptr);
            } else if (key == "revert") {
                // The value was taken by the loop above, so only its kind is left to check; false
                // has the same effect as leaving the key out.
                if (node.kind != PatchNode::Kind::Boolean) fail(node, "revert: expected true or false");
            } else if (key == "$schema") {
                // Names the schema an editor checks the patch against.
                if (node.kind != PatchNode::Kind::Text) fail(node, "$schema: expected a text");
            } else if (key == "release") {
                release(node, doc.release);
            } else if (key == "craft") {
                crafts(node, doc);
            } else {
                // The test of known keys leaves only "settings" or "pilot" here. The result of
                // find is dereferenced unchecked, so the document must hold that section.
                const SectionKind kind = overlay ? SectionKind::Settings : SectionKind::Pilot;
                section(node, *doc.find(kind, key));
            }
        }
        // Only after the whole walk, since a slot's type, start and end may be set in any order
        // and a slot half patched could look wrong.
        if (!asStored_) checkSlots();
    }

    // The texts of a [mod] table into `header`, when given.
    void mod(const PatchNode& node, ModHeader* header) {
        if (!node.isTable()) return fail(node, "mod: expected a table of texts (" + knownModKeys() + ")");
        Given given;
        for (const PatchNode& item : node.items) {
            const auto known = std::find_if(kModKeys.begin(), kModKeys.end(),
                                            [&item](const ModKey& m) { return m.key == item.key; });
            if (known == kModKeys.end()) {
                fail(item, "unknown key \"" + item.key + "\" in mod (known: " + knownModKeys() +
                               ")");
            } else if (item.kind != PatchNode::Kind::Text) {
                fail(item, "mod." + item.key + ": expected a text");
            } else {
                // The result is dropped because a repeat needs no more than the recorded failure,
                // which keeps the header from being filled below.
                once(given, item.key, item.line, [&] { return "mod." + item.key; });
            }
        }
        // The header is filled all or nothing, and in the order of kModKeys rather than that of
        // the patch.
        if (!header || failure) return;
        for (const ModKey& m : kModKeys)
            for (const PatchNode& item : node.items)
                if (item.key == m.key) header->emplace_back(m.key, item.text);
    }

private:
    const MergeOptions& options_;
    // Set by top before any value is taken; take uses it to turn a section into its index.
    const Document* doc_ = nullptr;
    // Values the editor would not store are taken: the patch puts back a file's.
    bool asStored_ = false;
    // The line of each value the patch changed, by section and place.
    std::map<std::pair<const Section*, std::size_t>, int> changedAt_;

    // A weapon slot the patch changed, as patched, must pass the weapons
    // dialog's checks of its racks; a slot it leaves as it was is not checked.
    void checkSlots() {
        const auto lists = listsOf(SectionKind::Craft);
        // Both lists are dereferenced below without a test, so the craft tables must keep these
        // two keys.
        const ListSpec* energy = findSpec(lists, "energy_weapons");
        const ListSpec* projectile = findSpec(lists, "projectile_weapons");
        const Section* last = nullptr;
        // The map is ordered by section first, so the places of one craft lie together and
        // comparing with the last craft is enough to visit each once.
        for (const auto& [at, line] : changedAt_) {
            const Section* craft = at.first;
            if (craft == last || craft->kind != SectionKind::Craft) continue;
            last = craft;
            for (int slot = 0; slot < edit::kWeaponSlots; ++slot) {
                const bool isEnergy = slot < edit::kEnergySlots;
                const ListSpec& list = isEnergy ? *energy : *projectile;
                // Slots count through the energy weapons and on into the projectile weapons, while
                // each list starts at 0: slot kEnergySlots is entry 0 of projectile_weapons.
                const auto entry =
                    static_cast<std::size_t>(isEnergy ? slot : slot - edit::kEnergySlots);
                checkSlot(*craft, list, entry, slot);
            }
        }
    }

    // Reads the slot as it stands after the merge, so a patch that moves only the start is checked
    // against the end the file already had.
    void checkSlot(const Section& craft, const ListSpec& list, std::size_t entry, int slot) {
        int line = 0;  // the last the patch changed the slot on; 0 for none
        auto value = [&](std::string_view key) {
            const std::size_t place =
                placeIndex(SectionKind::Craft, &list, entry, *findSpec(list.entry, key));
            if (const auto it = changedAt_.find({&craft, place}); it != changedAt_.end())
                line = std::max(line, it->second);
            return craft.values[place].number;
        };
        const long long type = value("type");
        const long long start = value("start_rack");
        const long long end = value("end_rack");
        // Must follow all three reads, as they set the line. A slot of type 0 passes whatever its
        // racks are.
        if (line == 0 || type == 0) return;
        const std::string where = Where{craft.name, list.key, entry}.text();
        switch (edit::checkSlotRacks(slot, static_cast<double>(start), static_cast<double>(end))) {
            case edit::SlotRacks::Fine: return;
            case edit::SlotRacks::StartAfterEnd:
                return fail(line, where + ": start_rack " + std::to_string(start) +
                                      " is after end_rack " + std::to_string(end) +
                                      " (the weapons dialog stores a start the same as or before "
                                      "the end)");
            case edit::SlotRacks::PastProjectileLimit:
                return fail(line, where + ": racks " + std::to_string(start) + " to " +
                                      std::to_string(end) +
                                      " (the weapons dialog stores at most 2 consecutive racks "
                                      "for a projectile weapon)");
        }
    }

    void warn(const PatchNode& at, std::string message) {
        // A caller that gives no list of warnings gets none.
        if (options_.warnings) options_.warnings->push_back({at.line, std::move(message)});
    }

    // What one table of the patch has named so far, and on which line: a
    // key, a craft or an index given twice is refused.
    using Given = std::vector<std::pair<std::string, int>>;

    template <typename Label>
    bool once(Given& given, std::string name, int line, Label label) {
        // The label is a callable so that its text is built only for a repeat; the first line
        // stays the recorded one.
        for (const auto& [seen, at] : given)
            if (seen == name) {
                fail(line, label() + " is given twice, on lines " + std::to_string(at) + " and " +
                               std::to_string(line));
                return false;
            }
        given.emplace_back(std::move(name), line);
        return true;
    }

    void fail(PatchFailure f) {
        if (!failure || f.line < failure->line) failure = std::move(f);
    }
    void fail(int line, std::string message) { fail(PatchFailure{line, std::move(message)}); }
    void fail(const PatchNode& at, std::string message) { fail(at.line, std::move(message)); }

    void release(const PatchNode& node, const std::string& fileRelease) {
        if (node.kind != PatchNode::Kind::Text)
            return fail(node, "release: expected a text such as \"1.2\"");
        // Another release is only a warning, and the merge goes on.
        if (node.text != fileRelease)
            warn(node, "the patch is for release " + node.text + ", the file is release " +
                           fileRelease + "; its craft are taken by name");
    }

    void crafts(const PatchNode& node, Document& doc) {
        if (!node.isTable()) return fail(node, "craft: expected a table of craft by name");
        Given given;
        for (const PatchNode& item : node.items) {
            Section* craft = doc.find(SectionKind::Craft, item.key);
            const auto missing = [&] {
                return "release " + doc.release + " has no craft \"" + item.key + "\"";
            };
            // A missing craft is handled before the test for repeats, so with skipMissing one that
            // is named twice gives two warnings and no failure.
            if (!craft && options_.skipMissing) {
                warn(item, missing() + "; skipped");
            } else if (!craft) {
                fail(item, missing() + " (--skip-missing applies the rest)");
            } else if (once(given, item.key, item.line, [&] { return item.key; })) {
                section(item, *craft);
            }
        }
    }

    void section(const PatchNode& node, Section& target) {
        // No list and no entry: the fields looked up are the section's own.
        fields(node, target, fieldsOf(target.kind), listsOf(target.kind), nullptr,
               {target.name, {}});
    }

    // The fields of a section (`list` null) or of one entry of a list.
    void fields(const PatchNode& node, Section& target, std::span<const FieldSpec> specs,
                std::span<const ListSpec> lists, const ListSpec* list, const Where& where) {
        if (!node.isTable()) return fail(node, where.text() + ": expected a table");
        Given given;
        for (const PatchNode& item : node.items) {
            const std::string_view key = item.key;
            const FieldSpec* spec = findSpec(specs, key);
            // A field wins over a list of the same key; lists are searched only when no field
            // matches.
            const ListSpec* inner = spec ? nullptr : findSpec(lists, key);
            if (!spec && !inner) {
                fail(item, "unknown key \"" + item.key + "\" in " + where.text());
            } else if (!once(given, item.key, item.line, [&] { return where.text(key); })) {
                continue;
            } else if (spec) {
                // For a section's own field, where.entry is kNoEntry, which must not reach
                // placeIndex as an index.
                const std::size_t entry = list ? where.entry : 0;
                const std::size_t place = placeIndex(target.kind, list, entry, *spec);
                value(item, *spec, target, place, [&] { return where.text(key); });
            } else {
                // The entry stays unset so that messages about the list as a whole carry no index.
                entries(item, *inner, target, {where.section, inner->key, Where::kNoEntry});
            }
        }
    }

    void entries(const PatchNode& node, const ListSpec& list, Section& target,
                 const Where& where) {
        auto entry = [&](const PatchNode& v, std::size_t i) {
            // Passes no lists, so an entry can hold fields only and a list can't nest in another.
            fields(v, target, list.entry, {}, &list, {where.section, where.list, i});
        };
        if (node.kind == PatchNode::Kind::Array) {
            // A list must give each entry, in order. The exact count also keeps the indexing below
            // in range.
            if (node.items.size() != list.count)
                return fail(node,
                            where.text() + ": a list needs " + std::to_string(list.count) +
                                " entries, this has " + std::to_string(node.items.size()) +
                                " (a table keyed by index changes only the entries it names)");
            for (std::size_t i = 0; i < list.count; ++i) entry(node.items[i], i);
            return;
        }
        if (!node.isTable())
            return fail(node, where.text() + ": expected a list or a table keyed by index");
        Given given;
        for (const PatchNode& item : node.items) {
            const std::string_view key = item.key;
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The number must take up the whole key: "3x" stops early, while an empty key, "-1" or
            // a number too large for size_t sets ec. The range test comes last, when index is
            // known to be parsed.
            if (ec != std::errc{} || end != key.data() + key.size() || index >= list.count) {
                // The highest index is named, so a list of 16 reports 0 to 15.
                fail(item, where.text() + ": no entry \"" + item.key + "\" (0 to " +
                               std::to_string(list.count - 1) + ")");
            } else if (once(given, std::to_string(index), item.line, [&] {
                           // The parsed index is the name, not the key as written, so "3" and "03"
                           // count as the same entry given twice.
                           return Where{where.section, where.list, index}.text();
                       })) {
                entry(item, index);
            }
        }
    }

    template <typename Label>
    void value(const PatchNode& node, const FieldSpec& spec, Section& target, std::size_t place,
               Label label) {
        using Kind = PatchNode::Kind;
        // Filled only by the kinds that break out of the switch; flags and integers return from
        // their own cases.
        Checked checked;
        switch (spec.kind) {
            case FieldKind::Flag:
                if (node.kind != Kind::Boolean) return fail(node, label() + ": expected true or false");
                // A Boolean node carries its value in integer, which becomes the number of the
                // field.
                return take(node, spec, target, place, {node.integer, {}}, label);
            case FieldKind::Integer: {
                if (node.kind != Kind::Integer) return fail(node, label() + ": expected a whole number");
                // Most values of a patch are numbers in range: taken without a Checked.
                const long long n = node.integer;
                // Both bounds are allowed values. checkInteger is called only for the text of the
                // failure.
                if (n < spec.low || n > spec.high)
                    return fail(node, label() + ": " + checkInteger(spec, n).error);
                // With claims the value must go through take even when it equals the document's,
                // or a later patch could change it without a conflict being seen.
                if (options_.claims) return take(node, spec, target, place, {n, {}}, label);
                // An equal number is left alone: it is not put to the editor's check, doesn't set
                // changed and doesn't lead to a slot check.
                if (FieldValue& slot = target.values[place]; slot.number != n) {
                    if (!storable(node, spec, {n, {}}, label)) return;
                    slot.number = n;
                    changed = true;
                    changedAt_[{&target, place}] = node.line;
                }
                return;
            }
            case FieldKind::Text:
                if (node.kind != Kind::Text) return fail(node, label() + ": expected a text");
                checked = checkText(spec, node.text);
                break;
            case FieldKind::EnergyType:
            case FieldKind::ProjectileType:
            case FieldKind::Rank:
                // These kinds may be given by number or by name; both ways end in a Checked, so
                // what follows needn't know which was used.
                if (node.kind == Kind::Integer) {
                    checked = checkInteger(spec, node.integer);
                } else if (node.kind == Kind::Text) {
                    checked = checkName(spec, node.text);
                } else {
                    return fail(node, label() + ": expected a name or a number");
                }
                break;
        }
        // An empty error is what marks the value as usable.
        if (!checked.error.empty()) return fail(node, label() + ": " + checked.error);
        take(node, spec, target, place, std::move(checked.value), label);
    }

    // A value the patch changes must be one the editor could store; one it
    // gives as the file has it is taken, odd or not.
    template <typename Label>
    bool storable(const PatchNode& node, const FieldSpec& spec, const FieldValue& value,
                  Label label) {
        // In a revert patch the editor's rules are skipped, but the kind and range checks in value
        // still hold.
        const std::string why = asStored_ ? std::string() : editorRefusal(spec, value);
        if (why.empty()) return true;
        fail(node, label() + ": " + why);
        return false;
    }

    // A checked value into its place; with claims, refused where an earlier
    // patch set the place to another value.
    template <typename Label>
    void take(const PatchNode& node, const FieldSpec& spec, Section& target, std::size_t place,
              FieldValue value, Label label) {
        // Claims come before the comparison with the slot, so a patch that repeats the file's own
        // value still claims the place.
        if (options_.claims) {
            // Pointer arithmetic: target must be an element of doc_->sections, not a copy of one.
            const auto section = static_cast<std::size_t>(&target - doc_->sections.data());
            // try_emplace leaves an existing claim as it is, so claim->second below still
            // describes the earlier patch.
            auto [claim, fresh] = options_.claims->try_emplace(
                {section, place}, Claim{options_.patch, node.line, value});
            // If one patch sets 5 and a later one 7, this fails and names both lines, unless
            // lastWins is set. Two patches that both set 5 agree, and so do not conflict.
            if (!fresh && claim->second.patch != options_.patch &&
                claim->second.value != value && !options_.lastWins)
                return fail(PatchFailure{node.line,
                                         label() + ": " + tomlValue(spec, claim->second.value) +
                                             " and " + tomlValue(spec, value),
                                         claim->second.patch, claim->second.line});
            // The claim passes to the newest patch, so a later conflict is reported against the
            // last one that set the place.
            if (!fresh) claim->second = {options_.patch, node.line, value};
        }
        FieldValue& slot = target.values[place];
        // Equality is tested first so that an odd value the file already holds is accepted when
        // the patch merely repeats it.
        if (slot == value || !storable(node, spec, value, label)) return;
        slot = std::move(value);
        changed = true;
        // Keyed by the section's address, so the document's sections must not move during the
        // merge.
        changedAt_[{&target, place}] = node.line;
    }
};

}  // namespace

// Checks and reads only the first "mod" table and looks at no other key, so the rest of the patch
// may still fail in mergePatch. Without such a table both header and failure are empty.
ModHeaderRead readModHeader(const PatchNode& patch) {
    ModHeaderRead out;
    for (const PatchNode& node : patch.items) {
        if (node.key != "mod") continue;
        // A named object rather than a temporary, because Merger keeps a reference to it.
        const MergeOptions none;
        Merger merger(none);
        merger.mod(node, &out.header);
        out.failure = std::move(merger.failure);
        break;
    }
    return out;
}

// The changed flag may be null, and is written on failure too; it then tells whether values were
// altered before or after the fault was met.
std::optional<PatchFailure> mergePatch(const PatchNode& patch, Document& doc, bool* changed,
                                       const MergeOptions& options) {
    Merger merger(options);
    merger.top(patch, doc);
    if (changed) *changed = merger.changed;
    return merger.failure;
}

}  // namespace velkaro::cli
