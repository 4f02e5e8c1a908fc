// The store rules of a craft's fields as values: what typed texts become in
// the record and in the boxes.
#include "edit/craft_fields.hpp"

#include <gtest/gtest.h>

#include <string>

#include "edit/edit_fixture.hpp"
#include "text/key_codes.hpp"

namespace velkaro::edit {
namespace {

// Fills in the fields the tests do not vary with plain valid values, so a case spells out only the
// names, the hull and, if needed, the roll.
CraftTexts typed(std::string shortName, std::string longName, std::string hull,
                 std::string roll = "0") {
    CraftTexts t;
    for (const char* number :
         {"engine_power", "forward_shield", "rear_shield", "speed", "acceleration", "pitch"})
        t[number] = "0";
    t["short_name"] = std::move(shortName);
    t["long_name"] = std::move(longName);
    t["cockpit_file"] = "XWCP";
    t["hull"] = std::move(hull);
    t["roll"] = std::move(roll);
    return t;
}

TEST(CraftFieldRules, StoreCutsLimitsAndReadsNumbersForgivingly) {
    struct Case {
        const char* what;
        CraftTexts in;
        // What the boxes show after the store. It can differ from the stored number: "2.5" stays
        // on screen while the record gets 2.
        std::string shownShort, shownLong, shownHull, shownRoll;
        std::int16_t hull;
        std::uint8_t roll;
    };
    const std::string longer(30, 'L');
    // Hull is limited to 32000 and roll to 255. A negative number also becomes the limit, not 0:
    // "-1" gives 32000. Text after leading digits is ignored, so "  12abc" stores 12, and text
    // without a number stores 0. Halves go to the even neighbour: 2.5 to 2, 3.5 to 4.
    const std::vector<Case> cases = {
        {"as typed", typed("XW", "X-Wing", "400", "12"), "XW", "X-Wing", "400", "12", 400, 12},
        {"names cut", typed("ABCD", longer, "1"), "ABC", std::string(24, 'L'), "1", "0", 1, 0},
        {"over the limit", typed("A", "B", "40000", "256"), "A", "B", "32000", "255", 32000, 255},
        {"negative", typed("A", "B", "-1", "-5"), "A", "B", "32000", "255", 32000, 255},
        {"leading digits", typed("A", "B", "  12abc", "7x"), "A", "B", "  12abc", "7x", 12, 7},
        {"no number", typed("A", "B", "abc"), "A", "B", "abc", "0", 0, 0},
        {"halves to even", typed("A", "B", "2.5", "3.5"), "A", "B", "2.5", "3.5", 2, 4},
    };
    for (const Case& c : cases) {
        OpenFile file = testing::openFile();
        // Any index but 0 would do: the last check needs the first craft to be one that must stay
        // untouched.
        file.currentShipIndex = 3;
        const StoredTexts s = storeRule(c.in);
        EXPECT_EQ(s.shown["short_name"], c.shownShort) << c.what;
        EXPECT_EQ(s.shown["long_name"], c.shownLong) << c.what;
        EXPECT_EQ(s.shown["hull"], c.shownHull) << c.what;
        EXPECT_EQ(s.shown["roll"], c.shownRoll) << c.what;
        storeIntoCurrent(file, s);
        const ovl::ShipRecord& r = file.ships[3];
        EXPECT_EQ(r.hull, c.hull) << c.what;
        EXPECT_EQ(r.roll, c.roll) << c.what;
        // The record holds three characters at all times, so "A" comes back with two blanks behind
        // it.
        EXPECT_EQ(r.shortName.str(), (c.shownShort + "   ").substr(0, 3)) << c.what;
        EXPECT_EQ(file.ships[0], ovl::ShipRecord{}) << c.what << ": only the current craft";
    }
}

TEST(CraftFieldRules, SaveFillsTheLongNameWithNulsAndShowsThem) {
    // X-Wing has 6 characters, and 18 more fill the 24 of the field.
    const std::string nuls18(18, '\0');
    struct Case {
        std::string typed, shown, stored;
    };
    const std::vector<Case> cases = {
        {"X-Wing", "X-Wing" + nuls18, "X-Wing" + nuls18},
        {"X-Wing   ", "X-Wing" + nuls18, "X-Wing" + nuls18},
        // A name cut at 24 is kept as typed on screen; its stored form loses trailing blanks.
        {std::string(23, 'A') + "  x", std::string(23, 'A') + " ", std::string(23, 'A') + '\0'},
    };
    for (const Case& c : cases) {
        // In the last case 26 characters are cut to 24, which drops the x and leaves 23 letters
        // and a blank. The box keeps that blank; the written form has a NUL in its place.
        const StoredTexts s = saveRule(typed("XW", c.typed, "1"));
        EXPECT_EQ(s.shown["long_name"], c.shown) << c.typed;
        EXPECT_EQ(s.written["long_name"], c.stored) << c.typed;
    }
}

// Without a file there are no craft records, so the store must return before it uses the current
// index.
TEST(CraftFieldRules, NothingIsStoredWithoutALoadedFile) {
    OpenFile none;
    storeIntoCurrent(none, storeRule(typed("XW", "X-Wing", "1")));
    EXPECT_TRUE(none.ships.empty());
}

// 1e40 is too large for a float, so the step begins at the limit: 32000 - 1 is 31999, and 255 - 1
// is 254 for the negative one. A negative number within float range ends at 0 instead. With Shift,
// 31995 goes up by more than one and no further than 32000.
TEST(CraftFieldRules, SteppingBeyondSinglePrecisionStartsFromTheLimitTheStoreGives) {
    // The store makes any number outside the range the limit, negative ones too.
    EXPECT_EQ(stepFieldText("1e40", text::keycode::Down, 0, kWordLimit), "31999");
    EXPECT_EQ(stepFieldText("-1e40", text::keycode::Down, 0, kByteLimit), "254");
    EXPECT_EQ(stepFieldText("-3", text::keycode::Down, 0, kByteLimit), "0");
    EXPECT_EQ(stepFieldText("31995", text::keycode::Up, text::shift::Shift, kWordLimit), "32000");
}

// Without the second argument, padding is trimmed for display; with true, the names keep their
// full 3 and 24 characters. A negative hull already in a record is shown as it is, since the
// limits apply when storing.
TEST(CraftFieldRules, ShownTextsTrimTheNamesButTheLoadKeepsEveryByte) {
    ovl::ShipRecord r;
    r.shortName = ovl::FixedText<3>("Y");
    r.longName = ovl::FixedText<24>("Y-Wing", ' ');
    r.hull = -5;
    EXPECT_EQ(craftTexts(r)["short_name"], "Y");
    EXPECT_EQ(craftTexts(r)["long_name"], "Y-Wing");
    EXPECT_EQ(craftTexts(r, true)["short_name"], "Y  ");
    EXPECT_EQ(craftTexts(r, true)["long_name"], "Y-Wing" + std::string(18, ' '));
    EXPECT_EQ(craftTexts(r)["hull"], "-5");
}

}  // namespace
}  // namespace velkaro::edit
