/*
 * Checks the path helpers normalPath, matchesPattern and joinPath against tables of cases. They
 * are given plain strings, and the cases need no such files on disk.
 */
#include <gtest/gtest.h>

#include "platform/file_system.hpp"

namespace velkaro::platform {
namespace {

// A relative path is put after the base, an absolute one ignores it, and an empty base counts as
// the root. In "/a/./b//c/../" the dot and the doubled slash vanish and ".." takes c away, which
// leaves /a/b. At the root, ".." stays at the root.
TEST(NormalPath, ResolvesDotsAndSeparatorsFromTheBase) {
    const struct {
        const char* path;
        const char* base;
        const char* normal;
    } cases[] = {
        {"/a/./b//c/../", "", "/a/b"},
        {"", "", "/"},
        {"/..", "", "/"},
        {"../x", "/home/u", "/home/x"},
        {"sub", "/home/u/", "/home/u/sub"},
        {"/abs", "/ignored", "/abs"},
        {"rel", "", "/rel"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalPath(c.path, c.base), c.normal) << c.path;
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

// "*.*" takes names without a dot, even the empty one, while "*.PLT" does need its dot. "?" stands
// for exactly one byte and "*" for none or more. For "*ABD" on ABCABD, AB fits at 0 but D meets C,
// so the star has to grow to ABC before the rest fits.
TEST(MatchesPattern, FollowsWildcardsIgnoringCase) {
    const PatternCase cases[] = {
        {"LUKE.PLT", "*.PLT", true},
        {"luke.plt", "*.PLT", true},
        {"Luke.Plt", "*.plt", true},
        {"LUKE.PLT.BAK", "*.PLT", false},
        {"LUKEPLT", "*.PLT", false},
        {".PLT", "*.PLT", true},
        {"XW.OVL", "*.*", true},
        {"README", "*.*", true},
        {".hidden", "*.*", true},
        {"", "*.*", true},
        {"A1.OVL", "A?.OVL", true},
        {"A.OVL", "A?.OVL", false},
        {"A12.OVL", "A?.OVL", false},
        {"B1.OVL", "A?.OVL", false},
        {"XW11A.OVL", "XW*A.OVL", true},
        {"XWAAA.OVL", "XW*A.OVL", true},
        {"XW11.OVL", "XW*A.OVL", false},
        {"ABCABD", "*ABD", true},  // needs a backtrack after a partial match
        {"ABCABD", "A*B*D", true},
        {"ABC", "*", true},
        {"", "*", true},
        {"", "", true},
        {"A", "", false},
        {"ABC", "ABC", true},
        {"ABC", "AB", false},
        {"AB", "ABC", false},
        {"AB", "AB**", true},
        {"\xC4.PLT", "?.PLT", true},      // one byte of a non-ASCII name
        {"\xC4.PLT", "\xE4.PLT", false},  // only ASCII letters fold
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
    }
}

// Slashes on both sides of the join shrink to one. An empty directory adds none, so the result
// stays relative, while an empty name leaves the directory with a slash at its end.
TEST(JoinPath, PutsExactlyOneSeparatorBetween) {
    const struct {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/home/pilot", "XW.OVL", "/home/pilot/XW.OVL"},
        {"/home/pilot/", "XW.OVL", "/home/pilot/XW.OVL"},
        {"/home/pilot//", "/XW.OVL", "/home/pilot/XW.OVL"},
        {"/", "XW.OVL", "/XW.OVL"},
        {"", "XW.OVL", "XW.OVL"},
        {"data", "sub/XW.OVL", "data/sub/XW.OVL"},
        {"/tmp", "", "/tmp/"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(joinPath(c.directory, c.name), c.joined) << c.directory << " + " << c.name;
    }
}

}  // namespace
}  // namespace velkaro::platform
