// Names in a message box's text (paths, file names, the system's messages)
// shown as the POSIX locale has them: a character a cell, counted, cut and
// shortened as such. On Windows names are UTF-8 always.
#include <gtest/gtest.h>

#include <string>

#include "test_locale.hpp"
#include "text/code_page.hpp"
#include "ui/message_box.hpp"
#include "ui/painter.hpp"

namespace velkaro::ui {
namespace {

// Paths, names and the system's messages come in the locale's encoding:
// a character a cell, counted, cut and shortened as such.
TEST(MessageBox, NamesInTheTextAreShownAsTheLocaleHasThem) {
    testing::Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    {
        const MessageBoxView view("ÜBERFLUG.OVL has unsaved changes. Discard them?", msgbox::YesNo,
                                  "Version Info...");
        CellGrid grid;
        view.draw(grid, ColourScheme{});
        EXPECT_TRUE(grid.contains("ÜBERFLUG.OVL has unsaved changes. Discard them?"))
            << grid.text();
        // The box is as wide as the characters, not the bytes.
        const MessageBoxView ascii("UBERFLUG.OVL has unsaved changes. Discard them?", msgbox::YesNo,
                                   "Version Info...");
        EXPECT_EQ(view.bounds().width, ascii.bounds().width);
    }
    {
        // Every character two bytes: a path shortened and a word cut by
        // characters keep each character whole and fill the line.
        std::string dir = "/home/";
        for (int i = 0; i < 80; ++i) dir += "ü";
        const MessageBoxView view("Cannot open " + dir + "/Ära.OVL: Permission denied",
                                  msgbox::OkOnly, "Version Info...");
        bool seen = false;
        for (const std::string& l : view.lines()) {
            EXPECT_TRUE(text::decodeUtf8(l).has_value()) << "a character cut: " << l;
            EXPECT_LE(textCells(TextKind::FileName, l), 76) << l;
            if (l.find("/Ära.OVL:") != std::string::npos) {
                seen = true;
                EXPECT_EQ(l.rfind("/home/üü", 0), 0u) << l;
                EXPECT_NE(l.find("..."), std::string::npos) << l;
                EXPECT_EQ(textCells(TextKind::FileName, l), 76) << l;
            }
        }
        EXPECT_TRUE(seen);
        std::string word;
        for (int i = 0; i < 100; ++i) word += "é";
        const MessageBoxView cut(word, msgbox::OkOnly, "Version Info...");
        ASSERT_EQ(cut.lines().size(), 2u);
        EXPECT_EQ(textCells(TextKind::FileName, cut.lines()[0]), 76);
        EXPECT_EQ(textCells(TextKind::FileName, cut.lines()[1]), 24);
    }
}

TEST(MessageBox, InTheCLocaleBytesAboveAsciiAreQuestionMarks) {
    testing::Locale c("C");
    ASSERT_TRUE(c.ok());
    const MessageBoxView view("\xc3\x9c.OVL was not found", msgbox::OkOnly, "Version Info...");
    CellGrid grid;
    view.draw(grid, ColourScheme{});
    EXPECT_TRUE(grid.contains("??.OVL was not found")) << grid.text();
}

}  // namespace
}  // namespace velkaro::ui
