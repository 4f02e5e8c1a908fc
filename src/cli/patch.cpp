#include "cli/patch.hpp"

#include <algorithm>
#include <charconv>

#include "cli/toml_text.hpp"

namespace velkaro::cli {

namespace {

template <typename Spec>
const Spec* findSpec(std::span<const Spec> specs, std::string_view key) {
    auto it =
        std::find_if(specs.begin(), specs.end(), [key](const Spec& s) { return s.key == key; });
    return it == specs.end() ? nullptr : &*it;
}

std::string knownModKeys() {
    std::string out;
    for (std::string_view key : kModKeys) out.append(out.empty() ? "" : ", ").append(key);
    return out;
}

class Merger {
public:
    std::optional<PatchFailure> failure;
    bool changed = false;  // some value now differs from what the document held

    explicit Merger(const MergeOptions& options) : options_(options) {}

    bool top(const toml::table& patch, Document& doc) {
        const bool overlay = !doc.release.empty();
        doc_ = &doc;
        for (auto&& [k, node] : patch) {
            const std::string key(k.str());
            if (key == "mod") {
                if (!mod(node, nullptr)) return false;
            } else if (overlay && key == "release") {
                if (!release(node, doc.release)) return false;
            } else if (overlay && key == "settings") {
                if (!section(node, *doc.find(SectionKind::Settings, "settings"))) return false;
            } else if (overlay && key == "craft") {
                if (!crafts(node, doc)) return false;
            } else if (!overlay && key == "pilot") {
                if (!section(node, *doc.find(SectionKind::Pilot, "pilot"))) return false;
            } else {
                return fail(node, "unknown key \"" + key + "\" for " +
                                      (overlay ? "an overlay file" : "a pilot file"));
            }
        }
        return true;
    }

    // The texts of a [mod] table into `header`, when given.
    bool mod(const toml::node& node, ModHeader* header) {
        const auto* table = node.as_table();
        if (!table) return fail(node, "mod: expected a table of texts (" + knownModKeys() + ")");
        for (auto&& [k, v] : *table) {
            const auto known = std::find(kModKeys.begin(), kModKeys.end(), k.str());
            if (known == kModKeys.end())
                return fail(v, "unknown key \"" + std::string(k.str()) + "\" in mod (known: " +
                                   knownModKeys() + ")");
            if (!v.is_string()) return fail(v, "mod." + std::string(k.str()) + ": expected a text");
        }
        if (!header) return true;
        for (std::string_view key : kModKeys)
            if (const auto* text = table->get_as<std::string>(key))
                header->emplace_back(key, text->get());
        return true;
    }

private:
    const MergeOptions& options_;
    const Document* doc_ = nullptr;

    void warn(const toml::node& at, std::string message) {
        if (options_.warnings) options_.warnings->push_back({lineOf(at), std::move(message)});
    }

    // A checked value into its place; with claims, refused where an earlier
    // patch set the place to another value.
    template <typename Label>
    bool take(const toml::node& node, const FieldSpec& spec, Section& target, std::size_t place,
              FieldValue value, Label label) {
        if (options_.claims) {
            const auto section = static_cast<std::size_t>(&target - doc_->sections.data());
            auto [claim, fresh] = options_.claims->try_emplace(
                {section, place}, Claim{options_.patch, lineOf(node), value});
            if (!fresh && claim->second.patch != options_.patch &&
                claim->second.value != value && !options_.lastWins) {
                failure = PatchFailure{lineOf(node),
                                       label() + ": " + tomlValue(spec, claim->second.value) +
                                           " and " + tomlValue(spec, value),
                                       claim->second.patch, claim->second.line};
                return false;
            }
            if (!fresh) claim->second = {options_.patch, lineOf(node), value};
        }
        FieldValue& slot = target.values[place];
        if (slot == value) return true;
        slot = std::move(value);
        changed = true;
        return true;
    }

    bool fail(const toml::node& at, std::string message) {
        failure = PatchFailure{lineOf(at), std::move(message)};
        return false;
    }

    bool release(const toml::node& node, const std::string& fileRelease) {
        const auto* text = node.as_string();
        if (!text) return fail(node, "release: expected a text such as \"1.2\"");
        if (text->get() != fileRelease)
            warn(node, "the patch is for release " + text->get() + ", the file is release " +
                           fileRelease + "; its craft are taken by name");
        return true;
    }

    bool crafts(const toml::node& node, Document& doc) {
        const auto* table = node.as_table();
        if (!table) return fail(node, "craft: expected a table of craft by name");
        for (auto&& [k, v] : *table) {
            Section* craft = doc.find(SectionKind::Craft, k.str());
            const std::string missing =
                "release " + doc.release + " has no craft \"" + std::string(k.str()) + "\"";
            if (!craft && options_.skipMissing) {
                warn(v, missing + "; skipped");
            } else if (!craft) {
                return fail(v, missing + " (--skip-missing applies the rest)");
            } else if (!section(v, *craft)) {
                return false;
            }
        }
        return true;
    }

    // Where a value sits, as messages name it: "X-Wing.racks[3].x". Made
    // into text only for a message, as most patches have none.
    struct Where {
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
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    bool section(const toml::node& node, Section& target) {
        return fields(node, target, fieldsOf(target.kind), listsOf(target.kind), nullptr,
                      {target.name, {}});
    }

    // The fields of a section (`list` null) or of one entry of a list.
    bool fields(const toml::node& node, Section& target, std::span<const FieldSpec> specs,
                std::span<const ListSpec> lists, const ListSpec* list, const Where& where) {
        const auto* table = node.as_table();
        if (!table) return fail(node, where.text() + ": expected a table");
        for (auto&& [k, v] : *table) {
            const std::string_view key = k.str();
            if (const FieldSpec* spec = findSpec(specs, key)) {
                const std::size_t entry = list ? where.entry : 0;
                const std::size_t place = placeIndex(target.kind, list, entry, *spec);
                if (!value(v, *spec, target, place, [&] { return where.text(key); })) return false;
            } else if (const ListSpec* inner = findSpec(lists, key)) {
                if (!entries(v, *inner, target, {where.section, inner->key, kNoEntry}))
                    return false;
            } else {
                return fail(v, "unknown key \"" + std::string(key) + "\" in " + where.text());
            }
        }
        return true;
    }

    bool entries(const toml::node& node, const ListSpec& list, Section& target,
                 const Where& where) {
        auto entry = [&](const toml::node& v, std::size_t i) {
            return fields(v, target, list.entry, {}, &list, {where.section, where.list, i});
        };
        if (const auto* array = node.as_array()) {
            if (array->size() != list.count)
                return fail(node,
                            where.text() + ": a list needs " + std::to_string(list.count) +
                                " entries, this has " + std::to_string(array->size()) +
                                " (a table keyed by index changes only the entries it names)");
            for (std::size_t i = 0; i < list.count; ++i)
                if (!entry(*array->get(i), i)) return false;
            return true;
        }
        if (const auto* table = node.as_table()) {
            for (auto&& [k, v] : *table) {
                const std::string_view key = k.str();
                std::size_t index = 0;
                const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                if (ec != std::errc{} || end != key.data() + key.size() || index >= list.count)
                    return fail(v, where.text() + ": no entry \"" + std::string(key) + "\" (0 to " +
                                       std::to_string(list.count - 1) + ")");
                if (!entry(v, index)) return false;
            }
            return true;
        }
        return fail(node, where.text() + ": expected a list or a table keyed by index");
    }

    template <typename Label>
    bool value(const toml::node& node, const FieldSpec& spec, Section& target, std::size_t place,
               Label label) {
        Checked checked;
        switch (spec.kind) {
            case FieldKind::Flag:
                if (!node.is_boolean()) return fail(node, label() + ": expected true or false");
                return take(node, spec, target, place, {node.as_boolean()->get() ? 1 : 0, {}},
                            label);
            case FieldKind::Integer: {
                const auto* integer = node.as_integer();
                if (!integer) return fail(node, label() + ": expected a whole number");
                // Most values of a patch are numbers in range: taken without a Checked.
                const long long n = integer->get();
                if (n < spec.low || n > spec.high)
                    return fail(node, label() + ": " + checkInteger(spec, n).error);
                if (options_.claims) return take(node, spec, target, place, {n, {}}, label);
                if (FieldValue& slot = target.values[place]; slot.number != n) {
                    slot.number = n;
                    changed = true;
                }
                return true;
            }
            case FieldKind::Text:
                if (!node.is_string()) return fail(node, label() + ": expected a text");
                checked = checkText(spec, node.as_string()->get());
                break;
            case FieldKind::EnergyType:
            case FieldKind::ProjectileType:
            case FieldKind::Rank:
                if (node.is_integer()) {
                    checked = checkInteger(spec, node.as_integer()->get());
                } else if (node.is_string()) {
                    checked = checkName(spec, node.as_string()->get());
                } else {
                    return fail(node, label() + ": expected a name or a number");
                }
                break;
        }
        if (!checked.error.empty()) return fail(node, label() + ": " + checked.error);
        return take(node, spec, target, place, std::move(checked.value), label);
    }
};

}  // namespace

ModHeaderRead readModHeader(const toml::table& patch) {
    ModHeaderRead out;
    const toml::node* node = patch.get("mod");
    if (!node) return out;
    const MergeOptions none;
    Merger merger(none);
    merger.mod(*node, &out.header);
    out.failure = std::move(merger.failure);
    return out;
}

std::optional<PatchFailure> mergePatch(const toml::table& patch, Document& doc, bool* changed,
                                       const MergeOptions& options) {
    Merger merger(options);
    merger.top(patch, doc);
    if (changed) *changed = merger.changed;
    return merger.failure;
}

}  // namespace velkaro::cli
