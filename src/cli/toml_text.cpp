#include "cli/toml_text.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "text/code_page.hpp"

namespace velkaro::cli {

namespace {

bool isBareKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

void appendTomlString(std::string& out, std::string_view text) {
    out += '"';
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
    out += '"';
}

void appendKey(std::string& out, std::string_view key) {
    if (isBareKey(key)) {
        out += key;
    } else {
        appendTomlString(out, key);
    }
}

std::string keyText(std::string_view key) {
    std::string out;
    appendKey(out, key);
    return out;
}

void appendValue(std::string& out, const Document& v);

void appendInlineTable(std::string& out, const Document& obj) {
    if (obj.empty()) {
        out += "{}";
        return;
    }
    out += "{ ";
    bool first = true;
    for (const auto& [k, v] : obj.items()) {
        if (!first) out += ", ";
        first = false;
        appendKey(out, k);
        out += " = ";
        appendValue(out, v);
    }
    out += " }";
}

void appendValue(std::string& out, const Document& v) {
    switch (v.type()) {
    case Document::value_t::object: appendInlineTable(out, v); return;
    case Document::value_t::array:
        out += '[';
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            appendValue(out, v[i]);
        }
        out += ']';
        return;
    case Document::value_t::string: appendTomlString(out, v.get_ref<const std::string&>()); return;
    case Document::value_t::boolean: out += v.get<bool>() ? "true" : "false"; return;
    case Document::value_t::number_integer: out += std::to_string(v.get<std::int64_t>()); return;
    case Document::value_t::number_unsigned: out += std::to_string(v.get<std::uint64_t>()); return;
    default: out += v.dump(); return;
    }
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
        appendKey(out, k);
        out += " = ";
        if (isTableList(v)) {
            out += "[\n";
            for (const auto& entry : v) {
                out += "    ";
                appendInlineTable(out, entry);
                out += ",\n";
            }
            out += "]\n";
        } else {
            appendValue(out, v);
            out += '\n';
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

// toml++ 3.3 decides whether a character is Unicode white space through a
// table that is undefined behaviour for most characters past ASCII, and it
// asks that of characters where its own errors stop it. So the parser is
// given ASCII only: past ASCII, TOML allows characters in texts and comments
// only, so in a "..." text (and a quoted key) each becomes its \u escape, in
// a comment a '?', and anywhere else the patch is refused with its line.
struct AsciiText {
    std::string text;
    std::string error;  // "3: ...", empty when the text converted
};

AsciiText asciiForParser(std::string_view in) {
    enum class In { Value, Comment, Text, Literal, LongText, LongLiteral };
    In state = In::Value;
    AsciiText out;
    out.text.reserve(in.size());
    int line = 1;
    auto at = [&in](std::size_t i, std::string_view s) { return in.substr(i, s.size()) == s; };
    auto refuse = [&](const std::string& why) {
        return AsciiText{{}, std::to_string(line) + ": " + why};
    };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c >= 0x80) {
            std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            const auto ch = text::decodeUtf8(in.substr(i, length));
            if (!ch || ch->size() != 1) return refuse("the patch is not UTF-8");
            i += length - 1;
            if (state == In::Comment) {
                out.text += '?';
            } else if (state == In::Text || state == In::LongText) {
                char escape[12];
                const auto code = static_cast<unsigned>(ch->front());
                std::snprintf(escape, sizeof escape, code > 0xFFFF ? "\\U%08X" : "\\u%04X", code);
                out.text += escape;
            } else if (state == In::Value) {
                return refuse("a character past ASCII outside a text or a comment");
            } else {
                return refuse("characters past ASCII go in a \"...\" text, not a '...' one");
            }
            continue;
        }
        out.text += static_cast<char>(c);
        if (c == '\n') ++line;
        switch (state) {
        case In::Value:
            if (c == '#') state = In::Comment;
            if (c == '"') state = at(i, "\"\"\"") ? (out.text += "\"\"", i += 2, In::LongText) : In::Text;
            if (c == '\'')
                state = at(i, "'''") ? (out.text += "''", i += 2, In::LongLiteral) : In::Literal;
            break;
        case In::Comment:
            if (c == '\n') state = In::Value;
            break;
        case In::Text:
        case In::LongText:
            if (c == '\\' && i + 1 < in.size()) {
                const auto next = static_cast<unsigned char>(in[i + 1]);
                if (next >= 0x80) return refuse("a backslash before a character past ASCII");
                if (next != '\n') out.text += in[++i];  // the escaped character
            } else if (state == In::Text && (c == '"' || c == '\n')) {
                state = In::Value;
            } else if (state == In::LongText && at(i, "\"\"\"")) {
                // Up to two more quotes are the text's own, before the closing three.
                for (int extra = 0; extra < 2 && at(i + 1, "\"\"\""); ++extra) out.text += in[++i];
                out.text += "\"\"";
                i += 2;
                state = In::Value;
            }
            break;
        case In::Literal:
            if (c == '\'' || c == '\n') state = In::Value;
            break;
        case In::LongLiteral:
            if (at(i, "'''")) {
                for (int extra = 0; extra < 2 && at(i + 1, "'''"); ++extra) out.text += in[++i];
                out.text += "''";
                i += 2;
                state = In::Value;
            }
            break;
        }
    }
    return out;
}

}  // namespace

std::string toToml(const Document& doc) {
    std::string out;
    writeTable(out, doc, "", 0);
    return out;
}

std::string tomlValue(const Document& v) {
    std::string out;
    appendValue(out, v);
    return out;
}

ParsedPatch parseTomlPatch(std::string_view text, const std::string& sourceName) {
    const AsciiText ascii = asciiForParser(text);
    if (!ascii.error.empty()) return {{}, ascii.error};
    try {
        return {toml::parse(ascii.text, sourceName), {}};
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
