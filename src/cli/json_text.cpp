#include "cli/json_text.hpp"

#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "cli/game_text.hpp"

namespace velkaro::cli {

namespace {

using Json = nlohmann::ordered_json;

Json valueJson(const FieldSpec& field, const FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Flag: return value.number != 0;
        case FieldKind::Text: return gameTextToUtf8(value.text);
        case FieldKind::Integer: return value.number;
        case FieldKind::EnergyType:
        case FieldKind::ProjectileType:
        case FieldKind::Rank:
            if (const std::string_view name = nameOfCode(field.kind, value.number); !name.empty())
                return std::string(name);
            return value.number;
    }
    return nullptr;
}

// The given fields of places [first, first + count) of a section.
Json jsonEntry(const Section& s, std::size_t first, std::size_t count) {
    const auto places = placesOf(s.kind);
    Json entry = Json::object();
    for (std::size_t p = first; p < first + count; ++p)
        if (s.isGiven(p))
            entry[std::string(places[p].field->key)] = valueJson(*places[p].field, s.values[p]);
    return entry;
}

Json jsonSection(const Section& s) {
    const auto fields = fieldsOf(s.kind);
    Json table = jsonEntry(s, 0, fields.size());
    std::size_t first = fields.size();
    for (const ListSpec& list : listsOf(s.kind)) {
        const std::size_t width = list.entry.size();
        Json entries = s.given.empty() ? Json::array() : Json::object();
        for (std::size_t e = 0; e < list.count; ++e) {
            Json entry = jsonEntry(s, first + e * width, width);
            if (s.given.empty()) {
                entries.push_back(std::move(entry));
            } else if (!entry.empty()) {
                entries[std::to_string(e)] = std::move(entry);
            }
        }
        if (!entries.empty()) table[std::string(list.key)] = std::move(entries);
        first += list.count * width;
    }
    return table;
}

// JSON values as TOML nodes, put into a table under a key or at the end of
// an array; false with `error` set for what TOML cannot hold.
struct PutInTable {
    toml::table& table;
    const std::string& key;
    template <typename Node>
    void operator()(Node&& node) const {
        table.insert_or_assign(key, std::forward<Node>(node));
    }
};
struct PutInArray {
    toml::array& array;
    template <typename Node>
    void operator()(Node&& node) const {
        array.push_back(std::forward<Node>(node));
    }
};

template <typename Put>
bool jsonValue(const nlohmann::json& j, const Put& put, std::string& error) {
    using Type = nlohmann::json::value_t;
    switch (j.type()) {
        case Type::boolean: put(j.get<bool>()); return true;
        case Type::number_integer: put(j.get<std::int64_t>()); return true;
        case Type::number_unsigned:
            if (j.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                error = "the number " + j.dump() + " is too large";
                return false;
            }
            put(j.get<std::int64_t>());
            return true;
        case Type::number_float: put(j.get<double>()); return true;
        case Type::string: put(j.get<std::string>()); return true;
        case Type::object: {
            toml::table table;
            for (const auto& [k, v] : j.items())
                if (!jsonValue(v, PutInTable{table, k}, error)) return false;
            put(std::move(table));
            return true;
        }
        case Type::array: {
            toml::array array;
            for (const auto& v : j)
                if (!jsonValue(v, PutInArray{array}, error)) return false;
            put(std::move(array));
            return true;
        }
        default: error = "null is not a value a patch can hold"; return false;
    }
}

}  // namespace

std::string toJson(const Document& doc) {
    Json root = Json::object();
    if (!doc.release.empty()) root["release"] = doc.release;
    for (const auto& [key, text] : doc.mod) root["mod"][std::string(key)] = text;
    for (const Section& s : doc.sections) {
        if (s.kind == SectionKind::Craft) {
            root["craft"][s.name] = jsonSection(s);
        } else {
            root[s.name] = jsonSection(s);
        }
    }
    return root.dump(2);
}

ParsedPatch parseJsonPatch(std::string_view text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return {{}, std::string(" ") + e.what()};
    }
    if (!j.is_object()) return {{}, " a patch is a JSON object"};
    ParsedPatch out;
    for (const auto& [k, v] : j.items())
        if (!jsonValue(v, PutInTable{out.table, k}, out.error)) return {{}, " " + out.error};
    return out;
}

}  // namespace velkaro::cli
