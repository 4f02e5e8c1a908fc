/*
 * Writes documents and changes as JSON, and parses patch text into a tree of PatchNode. In
 * reading, the library's event parser pulls characters through CountingIterator, which advances a
 * shared ReadPosition, and sends its events to TreeBuilder, which takes line numbers from that
 * same position. The builder keeps a stack of the open tables and arrays. An event that returns
 * false ends the parse, and the first error recorded is the one returned.
 */
#include "cli/json_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "cli/game_text.hpp"

namespace velkaro::cli {

namespace {

using Json = nlohmann::ordered_json;

// Flags become true or false, and texts go from the game's bytes to UTF-8.
Json valueJson(const FieldSpec& field, const FieldValue& value) {
    switch (field.kind) {
        case FieldKind::Flag: return value.number != 0;
        case FieldKind::Text: return gameTextToUtf8(value.text);
        case FieldKind::Integer: return value.number;
        case FieldKind::EnergyType:
        case FieldKind::ProjectileType:
        case FieldKind::Rank:
            // A code without a name is written as its number, so no value is lost.
            if (const std::string_view name = nameOfCode(field.kind, value.number); !name.empty())
                return std::string(name);
            return value.number;
    }
    return nullptr;
}

// The given fields of places [first, first + count) of a section.
Json jsonEntry(const Section& s, std::size_t first, std::size_t count) {
    const auto places = placesOf(s.kind);
    // The ordered JSON type keeps keys as inserted, which here is the order of the places.
    Json entry = Json::object();
    for (std::size_t p = first; p < first + count; ++p)
        if (s.isGiven(p))
            entry[std::string(places[p].field->key)] = valueJson(*places[p].field, s.values[p]);
    return entry;
}

Json jsonSection(const Section& s) {
    const auto fields = fieldsOf(s.kind);
    // Fields of their own hold the first places, so the lists start at fields.size().
    Json table = jsonEntry(s, 0, fields.size());
    std::size_t first = fields.size();
    for (const ListSpec& list : listsOf(s.kind)) {
        const std::size_t width = list.entry.size();
        // A whole section lists its entries as an array. A patch uses an object keyed by index,
        // because in an array a lone entry 2 would land at position 0.
        Json entries = s.given.empty() ? Json::array() : Json::object();
        for (std::size_t e = 0; e < list.count; ++e) {
            Json entry = jsonEntry(s, first + e * width, width);
            if (s.given.empty()) {
                entries.push_back(std::move(entry));
            } else if (!entry.empty()) {
                // Entries of a patch with nothing given are left out.
                entries[std::to_string(e)] = std::move(entry);
            }
        }
        if (!entries.empty()) table[std::string(list.key)] = std::move(entries);
        // Skips this list's places, the same step placeIndex takes for lists before its own.
        first += list.count * width;
    }
    return table;
}

// Where the parser has read to, counted as it reads: the line of the token
// it has just read, whose events it is now sending.
struct ReadPosition {
    const char* at;
    int line = 1;
};

// The patch text as the parser reads it, one character at a time.
class CountingIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    // With a position this is the reading iterator; the other constructor makes the fixed end
    // marker.
    explicit CountingIterator(ReadPosition* reading) : reading_(reading), end_(nullptr) {}
    explicit CountingIterator(const char* end) : reading_(nullptr), end_(end) {}

    reference operator*() const { return *reading_->at; }
    CountingIterator& operator++() {
        // A newline is counted as it is passed, so after reading it the line is already the next
        // one.
        if (*reading_->at == '\n') ++reading_->line;
        ++reading_->at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    // Compares addresses in the text, so the reading iterator meets the end marker although the
    // two store them differently.
    bool operator==(const CountingIterator& other) const { return where() == other.where(); }

private:
    const char* where() const { return reading_ ? reading_->at : end_; }
    // Shared by copies: advancing one advances them all, which is how TreeBuilder sees how far the
    // parser has come.
    ReadPosition* reading_;
    const char* end_;
};

// A token as the parser names it ("string literal", "'}'"), in a user's words.
std::string tokenWords(std::string_view name, bool key) {
    // The parser uses the same words for keys and texts; the caller knows which was being read.
    if (name == "string literal") return key ? "a key in quotes" : "a text";
    if (name == "number literal") return "a number";
    if (name == "'[', '{', or a literal") return "a value";
    if (name == "end of input") return "the end of the patch";
    // Drops the 8 characters of " literal", so "true literal" becomes "true".
    if (name.ends_with(" literal")) return std::string(name.substr(0, name.size() - 8));
    return std::string(name);
}

// The parser's words for a syntax error ("syntax error while parsing value -
// unexpected '}'; expected '[', '{', or a literal"), in the program's own.
std::string syntaxError(std::string_view what) {
    // The specific phrases are tested before "invalid string", because the library's messages for
    // them contain that phrase too.
    auto says = [what](std::string_view words) { return what.find(words) != std::string::npos; };
    if (says("ill-formed UTF-8")) return "the patch is not UTF-8";
    if (says("control character"))
        return "a control character in a text (write it as \\u and four hex digits)";
    if (says("missing closing quote")) return "a text without its closing quote";
    if (says("invalid string")) return "a backslash in a text that starts no escape";
    if (says("invalid number")) return "a number JSON does not allow";
    if (says("invalid literal"))
        return "a word that is no JSON value: keys and texts go in quotes, true, false and "
               "numbers do not";
    const std::size_t found = what.find("unexpected ");
    if (found == std::string_view::npos) return "not JSON";
    // Both "unexpected " and "; expected " are 11 characters long. While parsing an object key,
    // "unexpected '}'; expected string literal" becomes "found '}' where a key in quotes belongs".
    std::string_view rest = what.substr(found + 11);
    const std::string_view token = rest.substr(0, rest.find(';'));
    if (token == "end of input") return "the patch ends before its last value is complete";
    const bool key = says("object key");
    std::string out = "found " + tokenWords(token, key);
    if (const std::size_t expected = rest.find("; expected "); expected != std::string_view::npos)
        out += " where " + tokenWords(rest.substr(expected + 11), key) + " belongs";
    return out;
}

// Builds the tree of a patch from the parser's events; stops at the first
// thing a patch cannot hold, with its line.
class TreeBuilder {
public:
    // The text and the position are borrowed and must outlive the builder.
    TreeBuilder(const char* text, std::size_t size, const ReadPosition& reading)
        : text_(text), size_(size), reading_(reading) {}

    // After an error the partly built tree is withheld. The root is moved out, so this is called
    // once, after parsing.
    ParsedPatch result() {
        if (!error_.empty()) return {{}, error_};
        return {std::move(root_), {}};
    }

    bool null() { return fail(tokenLine(), "null is not a value a patch can hold"); }
    bool boolean(bool value) {
        PatchNode* node = add(PatchNode::Kind::Boolean, tokenLine());
        if (node) node->integer = value ? 1 : 0;
        return node != nullptr;
    }
    bool number_integer(std::int64_t value) {
        PatchNode* node = add(PatchNode::Kind::Integer, numberLine());
        if (node) node->integer = value;
        return node != nullptr;
    }
    bool number_unsigned(std::uint64_t value) {
        // 9223372036854775807 still passes; one more would turn negative in the cast.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return fail(numberLine(), "the number " + std::to_string(value) + " is too large");
        return number_integer(static_cast<std::int64_t>(value));
    }
    // JSON does not tell 2.0 from 2 (nor do JSON Schemas); a fraction stays one.
    bool number_float(double value, const std::string&) {
        // The bound lies below 2 to the 63rd, about 9.22e18, so the cast is always defined. 2.0
        // and 2e0 become the integer 2.
        if (value == std::trunc(value) && std::abs(value) < 9.0e18)
            return number_integer(static_cast<std::int64_t>(value));
        // The node records that a fraction stood here, not its value.
        return add(PatchNode::Kind::Float, numberLine()) != nullptr;
    }
    bool string(std::string& value) {
        PatchNode* node = add(PatchNode::Kind::Text, tokenLine());
        if (node) node->text = std::move(value);
        return node != nullptr;
    }
    // JSON text has no binary values, but the parser's interface asks for this handler.
    bool binary(nlohmann::json::binary_t&) { return fail(tokenLine(), "not a JSON value"); }
    bool start_object(std::size_t) { return open(PatchNode::Kind::Table); }
    bool start_array(std::size_t) { return open(PatchNode::Kind::Array); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& key) {
        // Held until the value's event arrives, when add moves it into the node.
        key_ = std::move(key);
        keyLine_ = tokenLine();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // `position` counts the characters read, the one refused included.
        const std::size_t before = std::min(position > 0 ? position - 1 : 0, size_);
        const int line = 1 + static_cast<int>(std::count(text_, text_ + before, '\n'));
        // The library's number for a numeric value out of range, such as 1e999.
        if (e.id == 406) return fail(line, "the number " + token + " is too large");
        return fail(line, syntaxError(e.what()));
    }

private:
    int tokenLine() const { return reading_.line; }
    // The parser reads one character past a number, which may end its line.
    int numberLine() const {
        // For a 5 followed by a newline the position already counts the next line, so one is taken
        // off. The first test keeps at[-1] inside the text.
        return reading_.line - (reading_.at > text_ && reading_.at[-1] == '\n' ? 1 : 0);
    }

    bool fail(int line, std::string message) {
        // The first error stays, so a later one cannot hide the cause.
        if (error_.empty()) error_ = std::to_string(line) + ": " + message;
        return false;
    }

    // A new value in the open table (under the last key) or array.
    PatchNode* add(PatchNode::Kind kind, int line) {
        // Nothing is open, so this is a bare value at the top level.
        if (open_.empty()) {
            fail(line, "a patch is a JSON object: { ... }");
            return nullptr;
        }
        // Nested tables and arrays count as values too; the root does not, as open sets it up
        // without add.
        if (++values_ > kPatchValuesLimit) {
            fail(line, "the patch holds more than " + std::to_string(kPatchValuesLimit) +
                           " values; no patch of a file needs so many");
            return nullptr;
        }
        PatchNode* parent = open_.back();
        PatchNode& node = parent->items.emplace_back();
        node.kind = kind;
        if (parent->isTable()) {
            node.key = std::move(key_);
            // A value in a table is reported at its key's line, even when it starts further down.
            node.line = keyLine_;
        } else {
            node.line = line;
        }
        return &node;
    }

    bool open(PatchNode::Kind kind) {
        const int line = tokenLine();
        // The root counts as a level: with a limit of 3, a fourth nested opening is refused.
        if (open_.size() >= kPatchDepthLimit)
            return fail(line, "the patch nests deeper than " + std::to_string(kPatchDepthLimit) +
                                  " levels");
        if (open_.empty() && !started_) {
            if (kind != PatchNode::Kind::Table) return fail(line, "a patch is a JSON object: { ... }");
            started_ = true;
            root_.line = line;
            // The stack points into this builder, so it must not be moved or copied during the
            // parse.
            open_.push_back(&root_);
            return true;
        }
        // A node's address holds while it is open: its parent grows only after it closes.
        PatchNode* node = add(kind, line);
        if (node) open_.push_back(node);
        return node != nullptr;
    }

    bool close() {
        // Relies on the parser to send an end just for a container whose start was accepted.
        open_.pop_back();
        return true;
    }

    const char* text_;
    std::size_t size_;
    const ReadPosition& reading_;
    PatchNode root_;
    // Outermost first; the last one receives new values.
    std::vector<PatchNode*> open_;
    bool started_ = false;
    std::string key_;
    int keyLine_ = 0;
    std::size_t values_ = 0;
    std::string error_;
};
}  // namespace

std::string changesToJson(const std::vector<Change>& changes) {
    Json list = Json::array();
    for (const Change& c : changes) {
        auto side = [&c](const FieldValue& value, bool present) -> Json {
            // With a spec the values are a field's. Without one it is the release, told by its
            // field name, or a craft, shown as true where present and null where missing.
            if (c.spec) return valueJson(*c.spec, value);
            if (c.field == "release") return value.text;
            return present ? Json(true) : Json(nullptr);
        };
        Json entry = Json::object();
        entry["field"] = c.field;
        entry["a"] = side(c.a, c.inA);
        entry["b"] = side(c.b, c.inB);
        list.push_back(std::move(entry));
    }
    return list.dump(2);
}

std::string toJson(const Document& doc) {
    Json root = Json::object();
    if (!doc.release.empty()) root["release"] = doc.release;
    if (doc.revert) root["revert"] = true;
    // The first assignment creates the table, so an empty header leaves no "mod" key.
    for (const auto& [key, text] : doc.mod) root["mod"][std::string(key)] = text;
    for (const Section& s : doc.sections) {
        if (s.kind == SectionKind::Craft) {
            // Craft are keyed by name, so a second one with the same name would replace the first.
            root["craft"][s.name] = jsonSection(s);
        } else {
            root[s.name] = jsonSection(s);
        }
    }
    return root.dump(2);
}

ParsedPatch parseJsonPatch(std::string_view text) {
    ReadPosition reading{text.data()};
    TreeBuilder builder(text.data(), text.size(), reading);
    // The returned success flag is not needed, since a failure reaches the builder through
    // parse_error or one of its own handlers. The end marker bounds the reading, so the text needs
    // no closing NUL.
    nlohmann::json::sax_parse(CountingIterator(&reading), CountingIterator(text.data() + text.size()),
                              &builder);
    return builder.result();
}

}  // namespace velkaro::cli
