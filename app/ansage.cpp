/*
 * Turns the pieces of a text comparison into one line for speech. Equal pieces pass through
 * unchanged, while changed, missing and surplus ones become brackets. A change of letter case
 * alone is spelled letter by letter; other differing text is cut into quoted runs that sound and
 * named runs that do not. One lookup, StummesZeichen, decides what is silent, so the cutting and
 * the naming agree.
 */
#include "app/ansage.h"

#include <algorithm>

#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace app {
namespace {

struct Name {
    char32_t zeichen;
    const char* wort;
};

// Characters that speech says nothing for, or that sound like another one.
constexpr Name kNamen[] = {
    {U' ', "Leerzeichen"},
    {U'\u00A0', "geschütztes Leerzeichen"},
    {U'\u202F', "schmales geschütztes Leerzeichen"},
    {U'\u2007', "Ziffernleerzeichen"},
    {U'\u2009', "schmales Leerzeichen"},
    {U'\u3000', "breites Leerzeichen"},
    {U'\u00AD', "weiches Trennzeichen"},
    {U'\u200B', "Leerzeichen ohne Breite"},
    {U'\uFEFF', "Leerzeichen ohne Breite"},
    {U'\u200C', "Bindehemmer ohne Breite"},
    {U'\u200D', "Verbinder ohne Breite"},
    {U'\u2060', "Wortverbinder"},
    {U',', "Komma"},
    {U'.', "Punkt"},
    {U';', "Semikolon"},
    {U':', "Doppelpunkt"},
    {U'!', "Ausrufezeichen"},
    {U'?', "Fragezeichen"},
    {U'-', "Bindestrich"},
    {U'\u2010', "Bindestrich"},
    {U'\u2011', "geschützter Bindestrich"},
    {U'\u2013', "Gedankenstrich"},
    {U'\u2014', "langer Gedankenstrich"},
    {U'\u2026', "Auslassungspunkte"},
    {U'\'', "Apostroph"},
    {U'\u2019', "Apostroph"},
    {U'\u2018', "einfaches Anführungszeichen oben"},
    {U'\u201A', "einfaches Anführungszeichen unten"},
    {U'"', "Anführungszeichen"},
    {U'\u201E', "Anführungszeichen unten"},
    {U'\u201C', "Anführungszeichen oben"},
    {U'\u201D', "schließendes Anführungszeichen"},
    {U'\u00BB', "Guillemet rechts"},
    {U'\u00AB', "Guillemet links"},
    {U'(', "Klammer auf"},
    {U')', "Klammer zu"},
    {U'[', "eckige Klammer auf"},
    {U']', "eckige Klammer zu"},
    {U'{', "geschweifte Klammer auf"},
    {U'}', "geschweifte Klammer zu"},
    {U'/', "Schrägstrich"},
    {U'\\', "umgekehrter Schrägstrich"},
    {U'&', "Und-Zeichen"},
    {U'*', "Stern"},
    {U'#', "Raute"},
    {U'%', "Prozentzeichen"},
    {U'+', "Pluszeichen"},
    {U'=', "Gleichheitszeichen"},
    {U'<', "Kleiner-als-Zeichen"},
    {U'>', "Größer-als-Zeichen"},
    {U'@', "At-Zeichen"},
    {U'\u00A7', "Paragrafzeichen"},
    {U'_', "Unterstrich"},
    {U'|', "senkrechter Strich"},
    {U'~', "Tilde"},
    {U'^', "Zirkumflex"},
    {U'`', "Gravis"},
    {U'$', "Dollarzeichen"},
};

// Whole Unicode blocks of combining marks. They are asked about only after the table, so a single
// mark needs no entry there.
bool Kombinierend(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// Sounding means having no silent name, so a new entry in the table also changes where Genannt
// cuts its runs.
bool Laut(char32_t c) {
    return StummesZeichen(c).empty();
}

std::string Utf8(std::u32string_view text) {
    std::string utf8;
    for (const char32_t c : text) platform::utf8::append(utf8, c);
    return utf8;
}

// "3 Leerzeichen", "2 mal Komma": a run of one silent character is counted, never heard
// as one.
std::string Gezaehlt(char32_t zeichen, std::size_t anzahl) {
    const std::string wort = StummesZeichen(zeichen);
    if (anzahl == 1) return wort;
    const std::string zahl = std::to_string(anzahl);
    // "Leerzeichen" is the same word in the plural, so the number can stand right before it; "mal"
    // spares the other names a plural form.
    return zeichen == U' ' ? zahl + " " + wort : zahl + " mal " + wort;
}

// Sounding runs in quotes (blanks between words stay in them), silent runs by name.
std::string Genannt(std::u32string_view text) {
    std::string teile;
    const auto anhaengen = [&](const std::string& teil) {
        if (!teile.empty()) teile += ' ';
        teile += teil;
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        if (Laut(text[i])) {
            // Position after the last sounding character, so that trailing blanks stay outside the
            // quotes and are looked at as a run of their own. "ab , c" is read up to the comma,
            // but ende is 2: the parts are „ab“, Komma and „c“, and both blanks are dropped as
            // separators.
            std::size_t ende = i;
            for (; j < text.size() && (Laut(text[j]) || text[j] == U' '); ++j)
                if (Laut(text[j])) ende = j + 1;
            anhaengen("\u201E" + Utf8(text.substr(i, ende - i)) + "\u201C");
            i = ende;
            continue;
        }
        while (j < text.size() && text[j] == text[i]) ++j;
        // Blanks between two named parts only part them, as in the text; at an edge of the
        // piece they are part of what differs.
        const bool trennend = text[i] == U' ' && i > 0 && j < text.size();
        // A piece made only of blanks begins at 0, so it is not taken for a separator and is
        // named; otherwise the bracket would be empty.
        if (!trennend) anhaengen(Gezaehlt(text[i], j - i));
        i = j;
    }
    return teile;
}

// A character counts as upper case when lowering changes it. Digits and other characters without
// case are neither Gross nor Klein.
bool Gross(char32_t c) {
    return platform::unicode::toLower(c) != c;
}
bool Klein(char32_t c) {
    return platform::unicode::toUpper(c) != c;
}

// Only the letter case differs: speech cannot tell "d" from "D", so each is named with it.
bool NurFall(std::u32string_view a, std::u32string_view b) {
    // The comparison goes position by position and so needs equal lengths. Identical texts are
    // excluded because naming the case would say the same thing on both sides.
    if (a.size() != b.size() || a == b) return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (platform::unicode::fold(a[k]) != platform::unicode::fold(b[k])) return false;
    return true;
}

// Separates the characters with blanks and puts the case before each letter: "Ab1" becomes "großes
// A kleines b 1".
std::string MitFall(std::u32string_view text) {
    std::string teile;
    for (const char32_t c : text) {
        if (!teile.empty()) teile += ' ';
        const char* fall = Gross(c) ? "großes " : Klein(c) ? "kleines " : "";
        teile += fall + Utf8(std::u32string_view(&c, 1));
    }
    return teile;
}

}  // namespace

std::string StummesZeichen(char32_t zeichen) {
    // The table comes before the ranges so that its more exact words win: U+2007 is
    // "Ziffernleerzeichen", while U+2003 has no entry and falls through to "Sonderleerzeichen".
    // The empty result at the end is what Laut reads as sounding.
    const auto* name = std::find_if(std::begin(kNamen), std::end(kNamen),
                                    [&](const Name& n) { return n.zeichen == zeichen; });
    if (name != std::end(kNamen)) return name->wort;
    if (zeichen >= 0x2000 && zeichen <= 0x200A) return "Sonderleerzeichen";
    if (Kombinierend(zeichen)) return "Kombinationszeichen";
    return {};
}

std::string UnterschiedAnsage(const Unterschied& u) {
    std::string text;
    for (const Stueck& s : u.stuecke) {
        switch (s.art) {
            case Abweichung::Gleich:
                text += Utf8(s.richtig);
                break;
            case Abweichung::Anders:
                // The whole piece is spelled, not just the letter that differs: "Das" typed for
                // "das" gives "[großes D kleines a kleines s statt kleines d kleines a kleines
                // s]".
                text += NurFall(s.eingabe, s.richtig)
                            ? "[" + MitFall(s.eingabe) + " statt " + MitFall(s.richtig) + "]"
                            : "[" + Genannt(s.eingabe) + " statt " + Genannt(s.richtig) + "]";
                break;
            case Abweichung::Fehlt:
                text += "[" + Genannt(s.richtig) + " fehlt]";
                break;
            case Abweichung::Zuviel:
                text += "[" + Genannt(s.eingabe) + " zu viel]";
                break;
        }
    }
    return text;
}

}  // namespace app
