#include "cli/diff.hpp"

#include "cli/toml_text.hpp"

namespace velkaro::cli {

namespace {

// Labels are joined only for the fields that differ, from the keys on the
// way down: "X-Wing.racks[3].x". Craft are named without the "craft." of the
// table they sit in.
struct Step {
    std::string_view key;  // empty for a list entry
    std::size_t index = 0;
};

std::string labelOf(const std::vector<Step>& path) {
    std::string label;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Step& s = path[i];
        if (s.key.empty()) {
            label += '[';
            label += std::to_string(s.index);
            label += ']';
        } else if (!(i == 0 && s.key == "craft" && path.size() > 1)) {
            if (!label.empty()) label += '.';
            label += s.key;
        }
    }
    return label;
}

struct Comparison {
    std::vector<Step> path;
    std::vector<std::string> lines;

    void compare(const Document& a, const Document& b, Document& patch) {
        if (a.is_object() && b.is_object()) {
            for (const auto& [key, av] : a.items()) {
                path.push_back({key});
                const auto bv = b.find(key);
                if (bv == b.end()) {
                    lines.push_back(labelOf(path) + ": only in A");
                } else if (av != *bv) {
                    Document part;
                    compare(av, *bv, part);
                    if (!part.is_null()) patch[key] = std::move(part);
                }
                path.pop_back();
            }
            for (const auto& [key, bv] : b.items()) {
                if (a.find(key) != a.end()) continue;
                path.push_back({key});
                lines.push_back(labelOf(path) + ": only in B");
                path.pop_back();
                patch[key] = bv;
            }
        } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (a[i] == b[i]) continue;
                path.push_back({{}, i});
                Document part;
                compare(a[i], b[i], part);
                if (!part.is_null()) patch[std::to_string(i)] = std::move(part);
                path.pop_back();
            }
        } else if (a != b) {
            lines.push_back(labelOf(path) + ": " + tomlValue(a) + " -> " + tomlValue(b));
            patch = b;
        }
    }
};

}  // namespace

Difference compareDocuments(const Document& a, const Document& b) {
    Comparison c;
    Difference d;
    c.compare(a, b, d.patch);
    d.lines = std::move(c.lines);
    if (d.patch.is_null()) d.patch = Document::object();
    d.patch.erase("release");
    return d;
}

}  // namespace velkaro::cli
