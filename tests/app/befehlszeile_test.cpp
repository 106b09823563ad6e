#include "app/befehlszeile.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace {

using app::Vorabauskunft;

struct Umgebung {
    std::map<std::string, std::string> werte;
    std::function<const char*(const char*)> Abfrage() const {
        return [this](const char* name) {
            const auto it = werte.find(name);
            return it == werte.end() ? static_cast<const char*>(nullptr) : it->second.c_str();
        };
    }
};

TEST(Vorabauskunft, ArgumentsOfARunAreLeftToTheProgram) {
    const Umgebung u;
    for (const auto& argumente : std::vector<std::vector<std::string>>{
             {}, {"5"}, {"5", "readonly", "-iconic"}, {"-platform", "xcb"}, {"--"}, {"-x"}})
        EXPECT_FALSE(Vorabauskunft(argumente, u.Abfrage()).has_value());
}

TEST(Vorabauskunft, HelpNamesTheArgumentsFilesAndFolders) {
    const Umgebung u{{{"APPDATA", "/daten/app"}, {"HOME", "/home/lea"}}};
    for (const char* frage : {"--help", "-h"}) {
        const auto a = Vorabauskunft({"3", frage}, u.Abfrage());
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->status, 0);
        EXPECT_EQ(a->fehler, "");
        EXPECT_EQ(a->ausgabe.rfind("Aufruf: memorato [ANZAHL] [readonly] [-iconic]\n", 0), 0u);
        for (const char* teil :
             {"ANZAHL ", "readonly ", "-iconic ", "--version", "Daten.Txt", "Fehler.Txt",
              "READONLY.TXT", "Ranova16.ini", "(jetzt: /daten/app)", "WIN.INI",
              "(jetzt: /home/lea/.config/ranova/windows)", "MEMORATO.Use"})
            EXPECT_NE(a->ausgabe.find(teil), std::string::npos) << teil;
    }
}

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
    EXPECT_TRUE(
        std::regex_match(a->ausgabe, std::regex("Memorato Version [0-9]+\\.[0-9]+\\.[0-9]{4}\n")))
        << a->ausgabe;
    EXPECT_EQ(a->fehler, "");
}

TEST(Vorabauskunft, UnknownLongOptionIsRefusedWithStatusTwo) {
    const auto a = Vorabauskunft({"5", "--hilfe"}, Umgebung{}.Abfrage());
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->status, 2);
    EXPECT_EQ(a->ausgabe, "");
    EXPECT_EQ(a->fehler.rfind("memorato: unbekannte Option \u201E--hilfe\u201C\n", 0), 0u);
    EXPECT_NE(a->fehler.find("memorato --help"), std::string::npos);
}

TEST(Vorabauskunft, TheFirstQuestionDecides) {
    EXPECT_EQ(Vorabauskunft({"--bogus", "--help"}, Umgebung{}.Abfrage())->status, 2);
    EXPECT_EQ(Vorabauskunft({"--help", "--bogus"}, Umgebung{}.Abfrage())->status, 0);
    EXPECT_EQ(
        Vorabauskunft({"--version", "--help"}, Umgebung{}.Abfrage())->ausgabe.rfind("Memorato", 0),
        0u);
}

}  // namespace
