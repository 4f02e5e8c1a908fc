#include "cli/patch.hpp"

#include <algorithm>
#include <charconv>

#include "cli/toml_text.hpp"

namespace velkaro::cli {

namespace {

template <typename Spec>
const Spec* findSpec(std::span<const Spec> specs, std::string_view key) {
    auto it = std::find_if(specs.begin(), specs.end(), [key](const Spec& s) { return s.key == key; });
    return it == specs.end() ? nullptr : &*it;
}

class Merger {
public:
    std::optional<PatchFailure> failure;

    bool top(const toml::table& patch, Document& doc) {
        const bool overlay = doc.contains("release");
        for (auto&& [k, node] : patch) {
            const std::string key(k.str());
            if (overlay && key == "release") {
                if (!release(node, doc["release"].get<std::string>())) return false;
            } else if (overlay && key == "settings") {
                if (!fields(node, settingFields(), {}, doc["settings"], "settings")) return false;
            } else if (overlay && key == "craft") {
                if (!crafts(node, doc["craft"], doc["release"].get<std::string>())) return false;
            } else if (!overlay && key == "pilot") {
                if (!fields(node, pilotFields(), {}, doc["pilot"], "pilot")) return false;
            } else {
                return fail(node, "unknown key \"" + key + "\" for " +
                                      (overlay ? "an overlay file" : "a pilot file"));
            }
        }
        return true;
    }

private:
    bool fail(const toml::node& at, std::string message) {
        failure = PatchFailure{lineOf(at), std::move(message)};
        return false;
    }

    bool release(const toml::node& node, const std::string& fileRelease) {
        const auto* text = node.as_string();
        if (!text) return fail(node, "release: expected a text such as \"1.2\"");
        if (text->get() != fileRelease)
            return fail(node, "the patch is for release " + text->get() + ", the file is release " +
                                  fileRelease);
        return true;
    }

    bool crafts(const toml::node& node, Document& craft, const std::string& fileRelease) {
        const auto* table = node.as_table();
        if (!table) return fail(node, "craft: expected a table of craft by name");
        for (auto&& [k, v] : *table) {
            const std::string name(k.str());
            if (!craft.contains(name))
                return fail(v, "release " + fileRelease + " has no craft \"" + name + "\"");
            if (!fields(v, craftFields(), craftLists(), craft[name], name)) return false;
        }
        return true;
    }

    bool fields(const toml::node& node, std::span<const FieldSpec> specs,
                std::span<const ListSpec> lists, Document& target, const std::string& label) {
        const auto* table = node.as_table();
        if (!table) return fail(node, label + ": expected a table");
        for (auto&& [k, v] : *table) {
            const std::string key(k.str());
            const std::string sub = label + "." + key;
            if (const FieldSpec* spec = findSpec(specs, key)) {
                if (!value(v, *spec, target[key], sub)) return false;
            } else if (const ListSpec* list = findSpec(lists, key)) {
                if (!entries(v, *list, target[key], sub)) return false;
            } else {
                return fail(v, "unknown key \"" + key + "\" in " + label);
            }
        }
        return true;
    }

    bool entries(const toml::node& node, const ListSpec& list, Document& target,
                 const std::string& label) {
        auto entryLabel = [&label](std::size_t i) {
            std::string entry = label;
            entry.append("[").append(std::to_string(i)).append("]");
            return entry;
        };
        if (const auto* array = node.as_array()) {
            if (array->size() != list.count)
                return fail(node, label + ": a list needs " + std::to_string(list.count) +
                                      " entries, this has " + std::to_string(array->size()) +
                                      " (a table keyed by index changes only the entries it names)");
            for (std::size_t i = 0; i < list.count; ++i)
                if (!fields(*array->get(i), list.entry, {}, target[i], entryLabel(i))) return false;
            return true;
        }
        if (const auto* table = node.as_table()) {
            for (auto&& [k, v] : *table) {
                const std::string_view key = k.str();
                std::size_t index = 0;
                const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
                if (ec != std::errc{} || end != key.data() + key.size() || index >= list.count)
                    return fail(v, label + ": no entry \"" + std::string(key) + "\" (0 to " +
                                       std::to_string(list.count - 1) + ")");
                if (!fields(v, list.entry, {}, target[index], entryLabel(index))) return false;
            }
            return true;
        }
        return fail(node, label + ": expected a list or a table keyed by index");
    }

    bool value(const toml::node& node, const FieldSpec& spec, Document& slot,
               const std::string& label) {
        Checked checked;
        switch (spec.kind) {
        case FieldKind::Flag:
            if (!node.is_boolean()) return fail(node, label + ": expected true or false");
            slot = node.as_boolean()->get();
            return true;
        case FieldKind::Integer:
            if (!node.is_integer()) return fail(node, label + ": expected a whole number");
            checked = checkInteger(spec, node.as_integer()->get());
            break;
        case FieldKind::Text:
            if (!node.is_string()) return fail(node, label + ": expected a text");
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
                return fail(node, label + ": expected a name or a number");
            }
            break;
        }
        if (!checked.error.empty()) return fail(node, label + ": " + checked.error);
        slot = std::move(checked.value);
        return true;
    }
};

}  // namespace

std::optional<PatchFailure> mergePatch(const toml::table& patch, Document& doc) {
    Merger merger;
    merger.top(patch, doc);
    return merger.failure;
}

}  // namespace velkaro::cli
