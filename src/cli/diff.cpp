#include "cli/diff.hpp"

#include "cli/toml_text.hpp"

namespace velkaro::cli {

namespace {

// Craft are named without the "craft." their table sits in.
std::string childLabel(const std::string& label, int depth, const std::string& key) {
    if (depth == 2 && label == "craft") return key;
    return label.empty() ? key : label + "." + key;
}

void compare(const Document& a, const Document& b, const std::string& label, int depth,
             Document& patch, std::vector<std::string>& lines) {
    if (a.is_object() && b.is_object()) {
        for (const auto& [key, av] : a.items()) {
            const std::string sub = childLabel(label, depth + 1, key);
            if (!b.contains(key)) {
                lines.push_back(sub + ": only in A");
                continue;
            }
            Document part;
            compare(av, b[key], sub, depth + 1, part, lines);
            if (!part.is_null()) patch[key] = std::move(part);
        }
        for (const auto& [key, bv] : b.items()) {
            if (a.contains(key)) continue;
            lines.push_back(childLabel(label, depth + 1, key) + ": only in B");
            patch[key] = bv;
        }
    } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            Document part;
            compare(a[i], b[i], label + "[" + std::to_string(i) + "]", depth + 1, part, lines);
            if (!part.is_null()) patch[std::to_string(i)] = std::move(part);
        }
    } else if (a != b) {
        lines.push_back(label + ": " + tomlValue(a) + " -> " + tomlValue(b));
        patch = b;
    }
}

}  // namespace

Difference compareDocuments(const Document& a, const Document& b) {
    Difference d;
    compare(a, b, "", 0, d.patch, d.lines);
    if (d.patch.is_null()) d.patch = Document::object();
    d.patch.erase("release");
    return d;
}

}  // namespace velkaro::cli
