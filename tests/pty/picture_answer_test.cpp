// The terminal's answer to the picture questions, as a terminal gives it:
// at once, late (after the first frame, while a text box has the focus), in
// pieces, or never. The first frame never waits for it, the answer never
// reaches a form as keys, and a late one still decides how the picture shows.
// A build without sixel images asks nothing and draws cells.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "overlay_gen.hpp"
#include "ovl/game_version.hpp"
#include "pty/pty_session.hpp"
#include "support/temp_dir.hpp"

namespace velkaro::testsupport {
namespace {

constexpr std::string_view kQuestions = "\033[16t\033[c";
constexpr std::string_view kSixelStart = "\033P";  // a DCS: sixel data follows
constexpr std::string_view kHalfBlock = "\u2580";
constexpr bool kSixelBuilt = VELKARO_TEST_SIXEL;

struct Answer {
    const char* name;
    std::string first;   // sent after the first frame, while the open dialog is up
    std::string second;  // 50 ms later
    bool sixel;
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.name; }

class PictureAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(PictureAnswer, NeverTypedAndDecidesThePicture) {
    const Answer& a = GetParam();
    TempDir dir;
    writeTestFile(dir.file("XW12.OVL"),
                  gen::makeOverlay(gen::defaultOverlaySpec(*ovl::findGameVersion("1.2"), 5)));
    PtySession s(VELKARO_TEST_PROGRAM, dir.path());
    ASSERT_TRUE(s.waitFor("Ctrl+Q Exit")) << "no first frame";
    ASSERT_EQ(s.output().find(kQuestions) != std::string::npos, kSixelBuilt);
    // A terminal answers only what it was asked.
    const Answer given = kSixelBuilt ? a : Answer{a.name, "", "", false};

    // Access letters come in their own colour: texts are waited for after them.
    s.send("\033f");
    ASSERT_TRUE(s.waitFor("pen..."));
    s.send("o");
    ASSERT_TRUE(s.waitFor("Open File..."));
    s.send(given.first);
    if (!given.second.empty()) {
        s.drain(50);
        s.send(given.second);
    }
    // Had the answer been typed, the name would not be this one.
    s.send("xw12.ovl\r");
    ASSERT_TRUE(s.waitFor("V1.2 (B-Wing)")) << "the file was not opened";

    s.send("\033w");
    ASSERT_TRUE(s.waitFor("acks..."));
    s.send("r");
    ASSERT_TRUE(s.waitFor("Weapon Rack Coordinates"));
    const std::size_t before = s.output().size();
    s.send("\033d");
    ASSERT_TRUE(s.waitFor(given.sixel ? kSixelStart : kHalfBlock, before));
    s.drain(200);
    const std::string picture = s.output().substr(before);
    EXPECT_EQ(picture.find(kSixelStart) != std::string::npos, given.sixel);
    EXPECT_EQ(picture.find(kHalfBlock) != std::string::npos, !given.sixel);

    s.send(" ");
    ASSERT_TRUE(s.waitFor("Weapon Rack Coordinates", before + picture.size()));
    s.send("\021");
    ASSERT_TRUE(s.waitFor("Are you sure?", before));
    s.send("y");
    EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PictureAnswer,
    ::testing::Values(Answer{"LateWithSixel", "\033[6;16;8t\033[?62;4c", "", true},
                      Answer{"LateWithoutSixel", "\033[?1;2c", "", false},
                      Answer{"InPieces", "\033[6;16;8t\033[?6", "2;4;22c", true},
                      Answer{"SplitAfterAnEsc", "\033[6;16;8t\033", "[?62;4c", true},
                      Answer{"Never", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velkaro::testsupport
