#include "cli/toml_text.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace velkaro::cli {

namespace {

bool isBareKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string tomlString(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04X", c);
            out += esc;
        } else {
            out += ch;
        }
    }
    return out + '"';
}

std::string keyText(std::string_view key) { return isBareKey(key) ? std::string(key) : tomlString(key); }

std::string inlineValue(const Document& v);

std::string inlineTable(const Document& obj) {
    if (obj.empty()) return "{}";
    std::string out = "{ ";
    bool first = true;
    for (const auto& [k, v] : obj.items()) {
        if (!first) out += ", ";
        first = false;
        out += keyText(k) + " = " + inlineValue(v);
    }
    return out + " }";
}

std::string inlineValue(const Document& v) {
    if (v.is_object()) return inlineTable(v);
    if (v.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + inlineValue(v[i]);
        return out + "]";
    }
    return tomlValue(v);
}

bool isTableList(const Document& v) {
    return v.is_array() && !v.empty() && v.front().is_object();
}

bool onlyTables(const Document& v) {
    return v.is_object() && !v.empty() &&
           std::all_of(v.begin(), v.end(), [](const Document& e) { return e.is_object(); });
}

// Tables of the first two levels ([settings], [craft."X-Wing"]) get a
// section, and so does a table of tables inside a craft (the racks of a
// patch, keyed by index); everything deeper is written inline.
bool isSection(const Document& v, int depth) {
    return v.is_object() && (depth < 2 || (depth == 2 && onlyTables(v)));
}

void writeTable(std::string& out, const Document& table, const std::string& path, int depth) {
    for (const auto& [k, v] : table.items()) {
        if (isSection(v, depth)) continue;
        out += keyText(k) + " = ";
        if (isTableList(v)) {
            out += "[\n";
            for (const auto& entry : v) out += "    " + inlineTable(entry) + ",\n";
            out += "]\n";
        } else {
            out += inlineValue(v) + "\n";
        }
    }
    for (const auto& [k, v] : table.items()) {
        if (!isSection(v, depth)) continue;
        const std::string sub = path.empty() ? keyText(k) : path + "." + keyText(k);
        // A table that holds only sections needs no header of its own.
        const bool headerless =
            onlyTables(v) && std::all_of(v.begin(), v.end(), [depth](const Document& e) {
                return isSection(e, depth + 1);
            });
        if (!headerless) {
            if (!out.empty()) out += "\n";
            out += "[" + sub + "]\n";
        }
        writeTable(out, v, sub, depth + 1);
    }
}

// JSON values as TOML nodes, put into a table under a key or at the end of
// an array; false with `error` set for what TOML cannot hold.
struct PutInTable {
    toml::table& table;
    const std::string& key;
    template <typename Node>
    void operator()(Node&& node) const { table.insert_or_assign(key, std::forward<Node>(node)); }
};
struct PutInArray {
    toml::array& array;
    template <typename Node>
    void operator()(Node&& node) const { array.push_back(std::forward<Node>(node)); }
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

std::string toToml(const Document& doc) {
    std::string out;
    writeTable(out, doc, "", 0);
    return out;
}

std::string tomlValue(const Document& v) {
    if (v.is_string()) return tomlString(v.get<std::string>());
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_object() || v.is_array()) return inlineValue(v);
    return v.dump();
}

ParsedPatch parseTomlPatch(std::string_view text, const std::string& sourceName) {
    try {
        return {toml::parse(text, sourceName), {}};
    } catch (const toml::parse_error& e) {
        return {{}, std::to_string(e.source().begin.line) + ": " + std::string(e.description())};
    }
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

int lineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

}  // namespace velkaro::cli
