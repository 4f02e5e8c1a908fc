/*
 * Writes documents as TOML and reads TOML patches into PatchNode trees. On the way out, toToml
 * puts the top-level keys first, then [mod], then each section through appendSection, with every
 * text and key going through one escaping routine. On the way in, parseTomlPatch rewrites text
 * past ASCII with asciiForParser, lets toml++ parse it, and has TreeOfToml copy the result within
 * the limits on values and depth. The rewriting keeps every line break, so the line numbers in
 * errors and nodes are those of the patch as written.
 */
#include "cli/toml_text.hpp"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "cli/game_text.hpp"
#include "text/code_page.hpp"

namespace velkaro::cli {

namespace {

// Narrower than TOML, which also allows capitals and hyphens in bare keys. Such a key is merely
// quoted, which means the same: X-Wing becomes "X-Wing". An empty key has to be quoted in TOML.
bool isBareKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

void appendTomlString(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        // As a signed char, a byte of a UTF-8 sequence would be negative and taken for a control
        // character. Such bytes pass through unchanged, so the text must be UTF-8 already.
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

void appendNumber(std::string& out, long long n) {
    // The longest value, with its sign, takes 20 characters, so to_chars cannot run out of room.
    // It writes no terminator, hence the append up to end.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

void appendFieldValue(std::string& out, const FieldSpec& field, const FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Flag: out += value.number ? "true" : "false"; return;
        case FieldKind::Text: appendTomlString(out, gameTextToUtf8(value.text)); return;
        case FieldKind::Integer: appendNumber(out, value.number); return;
        case FieldKind::EnergyType:
        case FieldKind::ProjectileType:
        case FieldKind::Rank:
            // A code without a name is written as its number, so that no stored byte is lost in a
            // dump.
            if (const std::string_view name = nameOfCode(field.kind, value.number); !name.empty()) {
                appendTomlString(out, name);
            } else {
                appendNumber(out, value.number);
            }
            return;
    }
}

// "settings", "craft.\"X-Wing\"": the table a section is written as.
std::string tablePath(const Section& s) {
    if (s.kind != SectionKind::Craft) return s.name;
    // The quotes matter for craft names: a dot or a space in a bare name would split the path or
    // break the header.
    return "craft." + keyText(s.name);
}

void appendHeader(std::string& out, std::string_view path) {
    // The blank line goes between tables only; the first header of an output starts at once.
    if (!out.empty()) out += '\n';
    out += '[';
    out += path;
    out += "]\n";
}

void appendAssignment(std::string& out, const FieldSpec& field, const FieldValue& value) {
    appendKey(out, field.key);
    out += " = ";
    appendFieldValue(out, field, value);
    out += '\n';
}

// The given fields of one list entry: "{ x = 10, z = 3 }".
void appendEntry(std::string& out, const Section& s, std::size_t first, std::size_t count) {
    // A place counts through all values of a section, plain fields first and then the entries of
    // each list. The same index therefore finds the field here and its value in s.values.
    const auto places = placesOf(s.kind);
    out += "{ ";
    bool any = false;
    for (std::size_t p = first; p < first + count; ++p) {
        if (!s.isGiven(p)) continue;
        if (any) out += ", ";
        any = true;
        appendKey(out, places[p].field->key);
        out += " = ";
        appendFieldValue(out, *places[p].field, s.values[p]);
    }
    out += " }";
}

bool anyGiven(const Section& s, std::size_t first, std::size_t count) {
    for (std::size_t p = first; p < first + count; ++p)
        if (s.isGiven(p)) return true;
    return false;
}

// A whole section as dump writes it, lists one entry a line; of a section of
// a patch, the fields it names under its header (left out when it names only
// list entries), then each list it changes as a table keyed by index.
void appendSection(std::string& out, const Section& s) {
    const auto fields = fieldsOf(s.kind);
    const std::string path = tablePath(s);
    // An empty set of given places marks a whole section, not one without values.
    const bool whole = s.given.empty();
    // The plain fields must come before any list table: in TOML a key belongs to the last header
    // above it. A whole section gets its header in any case, because its lists are written as keys
    // under it.
    if (whole || anyGiven(s, 0, fields.size())) {
        appendHeader(out, path);
        for (std::size_t p = 0; p < fields.size(); ++p)
            if (s.isGiven(p)) appendAssignment(out, fields[p], s.values[p]);
    }
    // The first place of the current list. With 10 plain fields and a list of 3 entries of 2
    // fields, entry 1 starts at place 12 and the next list at 16.
    std::size_t first = fields.size();
    for (const ListSpec& list : listsOf(s.kind)) {
        const std::size_t width = list.entry.size();
        if (whole) {
            appendKey(out, list.key);
            out += " = [\n";
            for (std::size_t e = 0; e < list.count; ++e) {
                out += "    ";
                appendEntry(out, s, first + e * width, width);
                out += ",\n";
            }
            out += "]\n";
        } else if (anyGiven(s, first, list.count * width)) {
            // An array would have to hold every entry, so a patch names the changed ones by index
            // in a table of their own, as in 3 = { x = 10 }.
            appendHeader(out, path + "." + keyText(list.key));
            for (std::size_t e = 0; e < list.count; ++e) {
                if (!anyGiven(s, first + e * width, width)) continue;
                appendNumber(out, static_cast<long long>(e));
                out += " = ";
                appendEntry(out, s, first + e * width, width);
                out += '\n';
            }
        }
        // Also done for a list that was left out; otherwise the lists after it would read the
        // wrong places.
        first += list.count * width;
    }
}

// toml++ 3.3 decides whether a character is Unicode white space through a
// table that is undefined behaviour for most characters past ASCII, and it
// asks that of characters where its own errors stop it. So the parser is
// given ASCII only: past ASCII, TOML allows characters in texts and comments
// only, so in a text (and a quoted key) each becomes its \u escape, in a
// comment a '?', and anywhere else the patch is refused with its line. A
// '...' text, which has no escapes, is given as the "..." text of the same
// characters.
struct AsciiText {
    std::string text;
    std::string error;  // "3: ...", empty when the text converted
};

AsciiText asciiForParser(std::string_view in) {
    enum class In { Value, Comment, Text, Literal, LongText, LongLiteral };
    In state = In::Value;
    AsciiText out;
    out.text.reserve(in.size() + in.size() / 4);
    int line = 1;
    // substr shortens at the end of the text, so looking ahead there simply fails to match. It
    // throws for a start past the end, and no call goes further than i + 1 with i inside the text.
    auto at = [&in](std::size_t i, std::string_view s) { return in.substr(i, s.size()) == s; };
    auto refuse = [&](const std::string& why) {
        return AsciiText{{}, std::to_string(line) + ": " + why};
    };
    const auto literal = [&state] { return state == In::Literal || state == In::LongLiteral; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c >= 0x80) {
            // The lead byte tells the length of the sequence; whether the bytes form a character
            // is left to decodeUtf8.
            std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            const auto ch = text::decodeUtf8(in.substr(i, length));
            if (!ch || ch->size() != 1) return refuse("the patch is not UTF-8");
            // The loop's own step takes the last byte.
            i += length - 1;
            if (state == In::Comment) {
                out.text += '?';
            } else if (state == In::Value) {
                return refuse("a character past ASCII outside a text or a comment");
            } else {
                char escape[12];
                const auto code = static_cast<unsigned>(ch->front());
                std::snprintf(escape, sizeof escape, code > 0xFFFF ? "\\U%08X" : "\\u%04X", code);
                out.text += escape;
            }
            continue;
        }
        // Counted in every state, since long texts run over several lines. Line breaks are copied
        // one for one, which keeps the parser's line numbers true.
        if (c == '\n') ++line;
        // Both characters are plain in a '...' text but not in the "..." text it becomes, so 'a\b'
        // is given as "a\\b".
        if (literal() && (c == '\\' || c == '"')) {
            out.text += '\\';
            out.text += static_cast<char>(c);
            continue;
        }
        out.text += literal() && c == '\'' ? '"' : static_cast<char>(c);
        switch (state) {
            case In::Value:
                if (c == '#') state = In::Comment;
                // Three quotes open a long text: the other two are copied and stepped over here,
                // or they would be read as closing it. An empty "" opens a Text that the next
                // quote closes.
                if (c == '"')
                    state = at(i, "\"\"\"") ? (out.text += "\"\"", i += 2, In::LongText) : In::Text;
                if (c == '\'') {
                    // The state was still Value when the character was copied, so the opening
                    // quote went out unchanged and is replaced now.
                    out.text.back() = '"';
                    state = at(i, "'''") ? (out.text += "\"\"", i += 2, In::LongLiteral)
                                         : In::Literal;
                }
                break;
            case In::Comment:
                if (c == '\n') state = In::Value;
                break;
            case In::Text:
            case In::LongText:
                // The character after a backslash is copied along with it, so that \" does not end
                // the text. A line break is left to the next turn of the loop, which counts it.
                if (c == '\\' && i + 1 < in.size()) {
                    const auto next = static_cast<unsigned char>(in[i + 1]);
                    // Its escape would start with a second backslash, and the two would read as
                    // one plain backslash followed by the letters of the escape.
                    if (next >= 0x80) return refuse("a backslash before a character past ASCII");
                    if (next != '\n') out.text += in[++i];  // the escaped character
                } else if (state == In::Text && (c == '"' || c == '\n')) {
                    state = In::Value;
                } else if (state == In::LongText && at(i, "\"\"\"")) {
                    // Up to two more quotes are the text's own, before the closing three.
                    for (int extra = 0; extra < 2 && at(i + 1, "\"\"\""); ++extra)
                        out.text += in[++i];
                    // With five quotes in a row, one was copied above, two in the loop as the
                    // text's own, and these two complete the closing three.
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
                    // The text's own quotes, escaped: the basic text ends at three.
                    for (int extra = 0; extra < 2 && at(i + 1, "'''"); ++extra) {
                        ++i;
                        out.text.back() = '\'';
                        out.text += '"';
                    }
                    out.text += "\"\"";
                    i += 2;
                    state = In::Value;
                }
                break;
        }
    }
    return out;
}

// A parsed TOML table as a patch tree, entries in the order of the text.
struct TreeOfToml {
    // Counts over the whole tree, with tables and arrays counted as well as what they hold. The
    // root is not counted.
    std::size_t values = 0;
    std::string error;  // "3: ..." past a limit

    static int lineOf(const toml::source_region& at) { return static_cast<int>(at.begin.line); }

    // Returns false so that callers can return it directly. Each level above stops on false, which
    // keeps the first error from being overwritten.
    bool refuse(int line, const std::string& why) {
        error = std::to_string(line) + ": " + why;
        return false;
    }

    // The caller must have set out.line, since the errors name it. Depth is that of the container
    // the node stands in: the root table is 1, so 64 nested levels pass and the 65th is refused.
    bool value(const toml::node& node, PatchNode& out, std::size_t depth) {
        if (++values > kPatchValuesLimit)
            return refuse(out.line, "the patch holds more than " +
                                        std::to_string(kPatchValuesLimit) +
                                        " values; no patch of a file needs so many");
        if (const auto* table = node.as_table()) {
            out.kind = PatchNode::Kind::Table;
            return entries(*table, out, depth + 1);
        }
        if (const auto* array = node.as_array()) {
            out.kind = PatchNode::Kind::Array;
            if (depth + 1 > kPatchDepthLimit) return deep(out.line);
            // Sized after the depth check and before any descent, so the references to items stay
            // good while their children are filled in.
            out.items.resize(array->size());
            for (std::size_t i = 0; i < array->size(); ++i) {
                const toml::node& item = *array->get(i);
                out.items[i].line = lineOf(item.source());
                if (!value(item, out.items[i], depth + 1)) return false;
            }
            return true;
        }
        if (const auto* flag = node.as_boolean()) {
            out.kind = PatchNode::Kind::Boolean;
            out.integer = flag->get() ? 1 : 0;
        } else if (const auto* integer = node.as_integer()) {
            out.kind = PatchNode::Kind::Integer;
            out.integer = integer->get();
        } else if (node.is_floating_point()) {
            // Only the kind is kept; the tree has no place for the number itself.
            out.kind = PatchNode::Kind::Float;
        } else if (const auto* text = node.as_string()) {
            out.kind = PatchNode::Kind::Text;
            out.text = text->get();
        } else {
            out.kind = PatchNode::Kind::Other;
        }
        return true;
    }

    bool deep(int line) {
        return refuse(line, "the patch nests deeper than " + std::to_string(kPatchDepthLimit) +
                                " levels");
    }

    // A table's entries, each on the line of its key, in the order of the text.
    bool entries(const toml::table& table, PatchNode& out, std::size_t depth) {
        if (depth > kPatchDepthLimit) return deep(out.line);
        // toml++ keeps a table sorted by key, so the order of the text is rebuilt from the
        // positions of the keys. The pointers look into the parsed table, which must stay
        // unchanged meanwhile.
        std::vector<std::pair<const toml::key*, const toml::node*>> sorted;
        sorted.reserve(table.size());
        for (auto&& [k, v] : table) sorted.emplace_back(&k, &v);
        std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            const auto& x = a.first->source().begin;
            const auto& y = b.first->source().begin;
            return x.line != y.line ? x.line < y.line : x.column < y.column;
        });
        out.items.resize(sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            PatchNode& item = out.items[i];
            item.key = std::string(sorted[i].first->str());
            item.line = lineOf(sorted[i].first->source());
            if (item.line == 0) item.line = lineOf(sorted[i].second->source());
            if (!value(*sorted[i].second, item, depth)) return false;
        }
        return true;
    }
};

}  // namespace

std::string toToml(const Document& doc) {
    std::string out;
    out.reserve(doc.sections.size() * 1400 + 64);
    // The release and revert must come before the first header, or they would become keys of that
    // table.
    if (!doc.release.empty()) {
        out += "release = ";
        appendTomlString(out, doc.release);
        out += '\n';
    }
    if (doc.revert) out += "revert = true\n";
    if (!doc.mod.empty()) {
        appendHeader(out, "mod");
        for (const auto& [key, text] : doc.mod) {
            appendKey(out, key);
            out += " = ";
            appendTomlString(out, text);
            out += '\n';
        }
    }
    for (const Section& s : doc.sections) appendSection(out, s);
    return out;
}

// Gives the value alone, written just as a dump writes it, with a game text converted to UTF-8 and
// a code shown by its name where it has one.
std::string tomlValue(const FieldSpec& field, const FieldValue& value) {
    std::string out;
    appendFieldValue(out, field, value);
    return out;
}

// Unlike a field's text, this one is not converted from the game's characters, so it must be
// UTF-8.
std::string tomlText(std::string_view text) {
    std::string out;
    appendTomlString(out, text);
    return out;
}

ParsedPatch parseTomlPatch(std::string_view text) {
    // A patch in plain ASCII goes to the parser untouched; only others are converted.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    // Declared out here because the parser is given a view of its text.
    AsciiText converted;
    if (!ascii) {
        converted = asciiForParser(text);
        if (!converted.error.empty()) return {{}, converted.error};
    }
    toml::table table;
    try {
        // No source name: every node of the table would share a copy of it.
        table = toml::parse(ascii ? text : std::string_view(converted.text), std::string_view{});
    } catch (const toml::parse_error& e) {
        // An error carries its line in front in the same form as those of asciiForParser and
        // TreeOfToml, so callers see one format.
        return {{}, std::to_string(e.source().begin.line) + ": " + std::string(e.description())};
    }
    ParsedPatch out;
    TreeOfToml tree;
    out.root.line = 1;
    // The returned bool can be ignored: false comes only through refuse, which also sets the error
    // tested next. A tree filled in part is dropped with it.
    tree.entries(table, out.root, 1);
    if (!tree.error.empty()) return {{}, tree.error};
    return out;
}

}  // namespace velkaro::cli
