// Names of files as the locale reads them: in a UTF-8 locale one character a
// cell, the caret stepping over whole characters and typed characters going
// in as UTF-8; bytes that are no character shown as "?" and kept; in the C
// locale every byte above 0x7F such a byte; in a Latin-1 locale each byte a
// character of its own. The game's text stays one byte a
// cell in the DOS code page.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/name_text.hpp"
#include "test_locale.hpp"
#include "ui/form_harness.hpp"
#include "ui/label.hpp"
#include "ui/text_box.hpp"

namespace velkaro::ui {
namespace {

using testing::FormHarness;
using testing::Locale;

TEST(NameText, CharactersAndBytesAsTheLocaleHasThem) {
    {
        Locale utf8("C.UTF-8");
        ASSERT_TRUE(utf8.ok());
        EXPECT_EQ(platform::nameCharacterAt("\xC3\x9C"
                                            "ber")
                      .ch,
                  U'Ü');
        EXPECT_EQ(platform::nameCharacterAt("\xC3\x9C"
                                            "ber")
                      .length,
                  2u);
        EXPECT_EQ(platform::nameCharacterAt("\xE9t\xE9").ch, platform::kNoCharacter);
        EXPECT_EQ(platform::nameCharacterAt("\xE9t\xE9").length, 1u);
        EXPECT_EQ(platform::nameCharacterAt("\xC3").ch, platform::kNoCharacter);  // cut short
        EXPECT_EQ(platform::nameCharacterAt(std::string_view("\0x", 2)).length, 1u);
        EXPECT_EQ(platform::nameBytesOf(U'ñ'), "\xC3\xB1");
        EXPECT_EQ(platform::nameBytesOf(U'a'), "a");
    }
    Locale c("C");
    EXPECT_EQ(platform::nameCharacterAt("\xC3\x9C").ch, platform::kNoCharacter);
    EXPECT_EQ(platform::nameCharacterAt("\xC3\x9C").length, 1u);
    EXPECT_EQ(platform::nameBytesOf(U'ñ'), std::nullopt);
    EXPECT_EQ(platform::nameBytesOf(U'N'), "N");
}

// A Latin-1 locale, made for the test with localedef (Debian's locales
// package has its sources) where setlocale looks first (LOCPATH).
class Latin1 {
public:
    static constexpr const char* kName = "en_US.ISO-8859-1";
    Latin1() {
        char dir[] = "/tmp/velkaro-latin1.XXXXXX";
        if (!::mkdtemp(dir)) return;
        dir_ = dir;
        const std::string make = "localedef -i en_US -f ISO-8859-1 " + dir_ + "/" + kName;
        made_ = std::system(make.c_str()) == 0 && ::setenv("LOCPATH", dir_.c_str(), 1) == 0;
    }
    ~Latin1() {
        ::unsetenv("LOCPATH");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    Latin1(const Latin1&) = delete;
    Latin1& operator=(const Latin1&) = delete;
    bool made() const { return made_; }

private:
    std::string dir_;
    bool made_ = false;
};

// In a Latin-1 locale a byte is a character: a name's bytes are its own
// characters, and UTF-8 names read as two characters a letter.
TEST(NameText, ALatin1LocaleTakesEachByteAsItsCharacter) {
    Latin1 made;
    ASSERT_TRUE(made.made()) << "localedef could not make " << Latin1::kName;
    Locale latin1(Latin1::kName);
    ASSERT_TRUE(latin1.ok());
    EXPECT_EQ(platform::nameCharacterAt("\xC9"
                                        "CRAN.OVL")
                  .ch,
              U'É');
    EXPECT_EQ(platform::nameCharacterAt("\xC9"
                                        "CRAN.OVL")
                  .length,
              1u);
    EXPECT_EQ(platform::nameCharacterAt("\xC3\x9C").ch, U'Ã');
    EXPECT_EQ(platform::nameBytesOf(U'ñ'), "\xF1");
    EXPECT_EQ(platform::nameBytesOf(U'€'), std::nullopt);  // not in Latin-1
    FormHarness h;
    auto& name = h.form.add<Label>("name", Rect{0, 0, 1, 10},
                                   "\xC9"
                                   "CRAN.OVL");
    name.setTextKind(TextKind::FileName);
    EXPECT_EQ(h.row(name, 0, 0, 10), "ÉCRAN.OVL ");
    auto& box = h.form.add<TextBox>("tb", Rect{2, 0, 3, 10});
    box.setTextKind(TextKind::FileName);
    h.form.setFocus(box);
    h.ch(U'Ü');
    EXPECT_EQ(box.text(), "\xDC");
}

// A name box 10 cells wide (a border around 8), the caret at the end.
struct NameBox : FormHarness {
    TextBox& box = form.add<TextBox>("tb", Rect{0, 0, 3, 10});
    explicit NameBox(std::string text) {
        box.setTextKind(TextKind::FileName);
        box.setText(std::move(text));
        form.setFocus(box);
    }
    std::string field() { return row(box, 1, 1, 8); }
};

TEST(NameText, ANameBoxEditsWholeCharacters) {
    Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    struct Case {
        const char* name;
        std::string start;
        std::vector<KeyEvent> keys;
        std::string text;
        int caret;
    };
    const KeyEvent left{Key::Left}, right{Key::Right}, home{Key::Home}, bs{Key::Backspace},
        del{Key::Delete}, shiftLeft{Key::Left, 0, shift::Shift};
    auto ch = [](char32_t c) { return KeyEvent{Key::Char, c}; };
    const std::vector<Case> cases = {
        {"typed as UTF-8",
         "",
         {ch(U'Ü'), ch(U'b'), ch(U'ñ')},
         "\xC3\x9C"
         "b\xC3\xB1",
         5},
        {"Backspace takes a character", "a\xC3\xB1", {bs}, "a", 1},
        {"Left steps over it", "a\xC3\xB1", {left, ch(U'x')}, "ax\xC3\xB1", 2},
        {"Right too",
         "\xC3\xB1"
         "a",
         {home, right, ch(U'x')},
         "\xC3\xB1x"
         "a",
         3},
        {"Delete takes it",
         "\xC3\xB1"
         "a",
         {home, del},
         "a",
         0},
        {"a byte that is no character is one", "D\xE9J", {left, bs}, "DJ", 1},
        {"a selection is whole characters", "ab\xC3\xB1", {shiftLeft, shiftLeft, bs}, "a", 1},
        {"control characters are not typed", "", {ch(U'\u0085'), ch(U'a')}, "a", 1},
    };
    for (const Case& c : cases) {
        NameBox h(c.start);
        for (const KeyEvent& k : c.keys) h.form.handleKey(k);
        EXPECT_EQ(h.box.text(), c.text) << c.name;
        EXPECT_EQ(h.box.caret(), c.caret) << c.name;
    }
}

TEST(NameText, ANameBoxShowsCharactersAndScrollsByCells) {
    Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    const std::string six = "\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C\xC3\x9C";
    NameBox h(six + ".OVL");  // ten characters in sixteen bytes
    EXPECT_EQ(h.field(), "ÜÜÜ.OVL ");
    EXPECT_EQ(h.caretIn(h.box), (Point{1, 8}));
    h.key(Key::Home);
    EXPECT_EQ(h.field(), "ÜÜÜÜÜÜ.O");
    EXPECT_EQ(h.caretIn(h.box), (Point{1, 1}));
    h.key(Key::Right);
    h.field();
    EXPECT_EQ(h.caretIn(h.box), (Point{1, 2}));
    EXPECT_EQ(h.box.caret(), 2);
    // Kept as bytes, shown as "?".
    NameBox odd("CAF\xE9.OVL");
    EXPECT_EQ(odd.field(), "AF?.OVL ");
    odd.key(Key::Home);
    EXPECT_EQ(odd.field(), "CAF?.OVL");
    EXPECT_EQ(odd.box.text(), "CAF\xE9.OVL");
    // A click on a cell puts the caret before the character there.
    NameBox click("\xC3\x9C\xC3\x9C\xC3\x9C");
    click.press(click.box, 1, 3);
    EXPECT_EQ(click.box.caret(), 4);
}

TEST(NameText, GameTextStaysInTheCodePage) {
    Locale utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    FormHarness h;
    auto& game = h.form.add<TextBox>("game", Rect{0, 0, 3, 10}, "\x82t\xE9");
    auto& name = h.form.add<Label>("name", Rect{4, 0, 1, 10}, "\xC3\x89t\xC3\xA9");
    auto& fits = h.form.add<Label>("fits", Rect{5, 0, 1, 4}, "\xC3\x89t\xC3\xA9s");
    auto& cut = h.form.add<Label>("cut", Rect{6, 0, 1, 4}, "\xC3\x89t\xC3\xA9s.");
    for (Label* l : {&name, &fits, &cut}) {
        l->setTextKind(TextKind::FileName);
        l->setEllipsis(true);
    }
    h.form.setFocus(game);
    h.ch(U'é');
    EXPECT_EQ(game.text(), "\x82t\xE9\x82");
    EXPECT_EQ(h.row(game, 1, 1, 4), "étΘé");
    EXPECT_EQ(h.row(name, 0, 0, 4), "Été ");
    // Four characters in six bytes fit four cells; five do not.
    EXPECT_EQ(h.row(fits, 0, 0, 4), "Étés");
    EXPECT_EQ(h.row(cut, 0, 0, 4), "Été…");
}

}  // namespace
}  // namespace velkaro::ui
