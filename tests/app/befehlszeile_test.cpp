/*
 * Checks the two decisions taken on the command line before the program proper starts: whether an
 * argument is a question to be answered or refused at once, and whether there is a display to run
 * on. Both functions give an empty optional when the run may go on, otherwise an exit status with
 * a text for output or for errors. They read the environment through a lookup function, which the
 * tests fill from a map, so the variables of the machine running them have no influence.
 */
#include "app/befehlszeile.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using app::Vorabauskunft;

struct Umgebung {
    std::map<std::string, std::string> werte;
    // The lookup keeps a pointer to this object and hands out pointers into its map, so the
    // Umgebung must outlive the calls. A temporary is enough where the lookup is used within the
    // same full expression, as in the tests below. An unset variable gives null, which differs
    // from one set to an empty text.
    std::function<const char*(const char*)> Abfrage() const {
        return [this](const char* name) {
            const auto it = werte.find(name);
            return it == werte.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        };
    }
};

// Single-dash arguments pass even when unknown, as does a bare "--"; among the long options here
// only --readonly does.
TEST(Vorabauskunft, ArgumentsOfARunAreLeftToTheProgram) {
    const Umgebung u;
    for (const auto& argumente :
         std::vector<std::vector<std::string>>{{},
                                               {"5"},
                                               {"5", "readonly", "-iconic"},
                                               {"-platform", "xcb"},
                                               {"--"},
                                               {"-x"},
                                               {"--readonly"},
                                               {"3", "--readonly", "-iconic"}})
        EXPECT_FALSE(Vorabauskunft(argumente, u.Abfrage()).has_value());
}

TEST(Vorabauskunft, HelpNamesTheArgumentsFilesAndFolders) {
    const Umgebung u{{{"APPDATA", "/daten/app"}, {"HOME", "/home/lea"}}};
    // The number in front shows that the question is found behind an ordinary argument too.
    for (const char* frage : {"--help", "-h"}) {
        const auto a = Vorabauskunft({"3", frage}, u.Abfrage());
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->status, 0);
        EXPECT_EQ(a->fehler, "");
        // Searching backwards from position 0 can match only at the very start, so this tests a
        // prefix.
        EXPECT_EQ(a->ausgabe.rfind("Aufruf: memorato [ANZAHL] [readonly] [-iconic]\n", 0), 0u);
        // The blank after the argument names matters: in the usage line a bracket follows them, so
        // that line alone can't satisfy the search. WINDIR is not set, so the Windows folder is
        // expected below HOME.
        for (const char* teil :
             {"ANZAHL ", "readonly ", "-iconic ", "--version", "Daten.Txt", "Fehler.Txt",
              "READONLY.TXT", "Ranova16.ini", "(jetzt: /daten/app)", "WIN.INI",
              "(jetzt: /home/lea/.config/ranova/windows)", "MEMORATO.Use"})
            EXPECT_NE(a->ausgabe.find(teil), std::string::npos) << teil;
    }
}

TEST(Vorabauskunft, HelpNamesTheLongReadOnlyOption) {
    const auto a = Vorabauskunft({"--help"}, Umgebung{}.Abfrage());
    // The line break and the indent tie the match to an option's own line, not to a mention in
    // running text.
    EXPECT_NE(a->ausgabe.find("\n  --readonly "), std::string::npos) << a->ausgabe;
}

// A folder variable holding terminal escape sequences must not retitle or clear the
// terminal the help is printed to: control characters are shown as escapes.
TEST(Vorabauskunft, ControlCharactersOfTheEnvironmentAreShownEscaped) {
    struct Zeile {
        const char* name;
        std::string wert, gezeigt;
    };
    for (const Zeile& z :
         {Zeile{"title_and_clear", "/x\x1B]0;owned\x07\x1B[2J", "/x\\x1B]0;owned\\x07\\x1B[2J"},
          Zeile{"newline_and_tab", "/a\nb\tc", "/a\\x0Ab\\x09c"},
          Zeile{"delete", "/a\x7F", "/a\\x7F"},
          Zeile{"c1_csi",
                "/a\xC2\x9B"
                "2J",
                "/a\\u009B2J"},
          Zeile{"invalid_byte", "/a\xFF", "/a\\xFF"},
          Zeile{"backslash_itself", "/a\\x1B", "/a\\\\x1B"},
          Zeile{"letters_stay", "/home/\xC5\x81ukasz/\xC3\xA4", "/home/\xC5\x81ukasz/\xC3\xA4"}}) {
        SCOPED_TRACE(z.name);
        const Umgebung u{{{"APPDATA", z.wert}}};
        const auto a = Vorabauskunft({"--help"}, u.Abfrage());
        EXPECT_NE(a->ausgabe.find("(jetzt: " + z.gezeigt + ")"), std::string::npos) << a->ausgabe;
        // The cast is needed where char is signed: the bytes of UTF-8 letters would be negative
        // there and fail the comparison.
        for (const char c : a->ausgabe)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    }
    // The refusal repeats the option as typed, so the error text needs the same escaping as the
    // help.
    const auto unbekannt = Vorabauskunft({"--\x1B[2J"}, Umgebung{}.Abfrage());
    EXPECT_EQ(unbekannt->fehler.find('\x1B'), std::string::npos) << unbekannt->fehler;
}

// Without APPDATA the settings folder is "ranova" below XDG_CONFIG_HOME, whereas WINDIR is taken
// as it stands.
TEST(Vorabauskunft, HelpShowsTheConfigFolderWhenNoFolderVariableIsSet) {
    const Umgebung u{{{"XDG_CONFIG_HOME", "/c"}, {"WINDIR", "/w"}}};
    const auto a = Vorabauskunft({"--help"}, u.Abfrage());
    EXPECT_NE(a->ausgabe.find("(jetzt: /c/ranova)"), std::string::npos);
    EXPECT_NE(a->ausgabe.find("(jetzt: /w)"), std::string::npos);
}

TEST(Vorabauskunft, VersionGivesNameAndVersion) {
    const auto a = Vorabauskunft({"--version"}, Umgebung{}.Abfrage());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->status, 0);
    // The pattern must match the whole output, so a second line or a missing final line break
    // fails.
    EXPECT_TRUE(
        std::regex_match(a->ausgabe, std::regex("Memorato Version [0-9]+\\.[0-9]+\\.[0-9]{4}\n")))
        << a->ausgabe;
    EXPECT_EQ(a->fehler, "");
}

// A refusal leaves the normal output empty, so a caller reading it gets nothing that looks like an
// answer.
TEST(Vorabauskunft, UnknownLongOptionIsRefusedWithStatusTwo) {
    const auto a = Vorabauskunft({"5", "--hilfe"}, Umgebung{}.Abfrage());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->status, 2);
    EXPECT_EQ(a->ausgabe, "");
    EXPECT_EQ(a->fehler.rfind("memorato: unbekannte Option \u201E--hilfe\u201C\n", 0), 0u);
    EXPECT_NE(a->fehler.find("memorato --help"), std::string::npos);
}

TEST(Vorabauskunft, TheFirstQuestionDecides) {
    // The arguments are judged from left to right, and the first long option that asks something
    // or is unknown settles the result. In the last check the help text would begin with "Aufruf:"
    // instead.
    EXPECT_EQ(Vorabauskunft({"--bogus", "--help"}, Umgebung{}.Abfrage())->status, 2);
    EXPECT_EQ(Vorabauskunft({"--help", "--bogus"}, Umgebung{}.Abfrage())->status, 0);
    EXPECT_EQ(
        Vorabauskunft({"--version", "--help"}, Umgebung{}.Abfrage())->ausgabe.rfind("Memorato", 0),
        0u);
}

struct AnzeigeFall {
    const char* name;
    std::vector<std::string> argumente;
    std::map<std::string, std::string> umgebung;
    bool abgelehnt;
};

// Without a display the program says so in German and ends with status 1 before Qt looks
// for a platform; an explicit platform (offscreen, a named display) is left to Qt.
TEST(AnzeigePruefen, NoDisplayIsRefusedWithAGermanMessage) {
    // A variable that is set but empty counts like one that is not set. A platform or display may
    // be named by variable or by argument.
    for (const AnzeigeFall& f :
         {AnzeigeFall{"nothing_set", {"5"}, {}, true},
          AnzeigeFall{"empty_display", {}, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, true},
          AnzeigeFall{"x11", {}, {{"DISPLAY", ":0"}}, false},
          AnzeigeFall{"wayland", {}, {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
          AnzeigeFall{"offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
          AnzeigeFall{"platform_argument", {"-platform", "offscreen"}, {}, false},
          AnzeigeFall{"display_argument", {"-display", ":1"}, {}, false}}) {
        SCOPED_TRACE(f.name);
        const Umgebung u{f.umgebung};
        const auto a = app::AnzeigePruefen(f.argumente, u.Abfrage());
        // This has to be an ASSERT: the lines below read the result, which must not happen when a
        // refusal was expected and none came.
        ASSERT_EQ(a.has_value(), f.abgelehnt);
        if (!a) continue;
        EXPECT_EQ(a->status, 1);
        EXPECT_EQ(a->ausgabe, "");
        EXPECT_EQ(a->fehler.rfind("memorato: Keine Anzeige gefunden", 0), 0u) << a->fehler;
        for (const char* teil : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            EXPECT_NE(a->fehler.find(teil), std::string::npos) << teil;
    }
}

}  // namespace
