/*
 * Checks how the platform text functions find the encoding of a byte string, turn it into UTF-8
 * and back, and fold, order, cut and compare UTF-8 text. Detection is tested twice per row, once
 * on the whole string and once through an EncodingDetector fed in two pieces, and both must give
 * the same expected value. Tables of rows drive the parameterized suites, and the plain tests
 * below them cover holes, byte order marks, case mapping and stray bytes. Bytes in other encodings
 * are written as hex escapes, while expected texts are mostly plain UTF-8 literals. One test
 * switches the process-wide message locale and puts it back.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>

#include "platform/cp1252.h"
#include "platform/encoding.h"
#include "platform/runtime_error.h"
#include "platform/unicode/unicode.h"
#include "platform/utf8.h"

namespace {

using platform::Encoding;

struct DetectRow {
    // Becomes the last part of the test's name through the lambda at the instantiation, so it must
    // be unique in its table and hold only letters, digits and underscores.
    const char* name;
    // Built from a C string literal, so a row ends at its first zero byte; zero bytes are tested
    // through feedZeros further down instead.
    std::string bytes;
    Encoding expected;
};

class Detection : public ::testing::TestWithParam<DetectRow> {};

TEST_P(Detection, DecidesOnceForTheWholeFile) {
    EXPECT_EQ(platform::detectEncoding(GetParam().bytes), GetParam().expected);
}

// Ties the incremental detector to the one-shot function: both are held to the same expected value
// of the same row.
TEST_P(Detection, GivesTheSameAnswerBlockByBlock) {
    // Every split point, so that a sequence torn between two blocks still counts as one.
    const std::string& bytes = GetParam().bytes;
    // The loop includes cut 0 and cut == size, where one of the two blocks is empty, so an empty
    // feed must not change the answer. The three bytes of "T\xFCr" give four cuts.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        // A new detector for each cut, because it carries an unfinished sequence over from one
        // feed to the next.
        platform::EncodingDetector d;
        d.feed(std::string_view(bytes).substr(0, cut));
        d.feed(std::string_view(bytes).substr(cut));
        EXPECT_EQ(d.result(), GetParam().expected) << "cut at " << cut;
    }
}

// The last rows are byte runs that look like UTF-8 but break its rules. C0 AF would decode to
// 0x2F, a slash that must be written in one byte; ED A0 80 would decode to U+D800, half of a
// surrogate pair; a final C3 lacks its second byte. Each makes the whole string Windows-1252. The
// same happens after a byte order mark: in bom_with_stray_byte the lone continuation byte BC
// outweighs the mark at the start.
INSTANTIATE_TEST_SUITE_P(
    Rows, Detection,
    ::testing::Values(DetectRow{"ascii_is_1252", "plain text\r\n", Encoding::Windows1252},
                      DetectRow{"utf8_multibyte",
                                "Dvo\xC5\x99\xC3\xA1k \xE2\x86\x92 3 \xE2\x82\xAC", Encoding::Utf8},
                      DetectRow{"bom_alone", "\xEF\xBB\xBFplain", Encoding::Utf8Bom},
                      DetectRow{"bom_with_stray_byte", "\xEF\xBB\xBFn\xBC", Encoding::Windows1252},
                      DetectRow{"ansi_umlaut", "T\xFCr", Encoding::Windows1252},
                      DetectRow{"ansi_typography_is_not_dos", "\x84Hallo\x93 \x85 m\xE1s \xE4",
                                Encoding::Windows1252},
                      DetectRow{"dos_umlauts", "Gr\x81\xE1 \x84\x94\x8E\x99\x9A", Encoding::Dos},
                      DetectRow{"surrogate_half", "\xED\xA0\x80", Encoding::Windows1252},
                      DetectRow{"overlong", "\xC0\xAF", Encoding::Windows1252},
                      DetectRow{"cut_at_end", "ok \xC3", Encoding::Windows1252}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines as DOS editors and Windows word processors wrote them, each read as a file of its
// own: DOS only where the bytes stand where umlauts stand, never for Windows-1252 quotes,
// dashes, ellipses or accented letters in their places.
struct ReadingRow {
    const char* name;
    std::string bytes;
    Encoding expected;
    // The UTF-8 text the bytes must decode to, compared byte for byte.
    std::string shown;
};

class DosOrWindows1252 : public ::testing::TestWithParam<ReadingRow> {};

TEST_P(DosOrWindows1252, ReadsTheLineAsItsWriterMeantIt) {
    const ReadingRow& row = GetParam();
    EXPECT_EQ(platform::detectEncoding(row.bytes), row.expected);
    // Decodes with the detected encoding, not with row.expected, so a wrong decision also shows up
    // as the garbled text a reader would get.
    EXPECT_EQ(platform::decodeText(row.bytes, platform::detectEncoding(row.bytes)), row.shown);
    for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut) {
        platform::EncodingDetector d;
        d.feed(std::string_view(row.bytes).substr(0, cut));
        d.feed(std::string_view(row.bytes).substr(cut));
        EXPECT_EQ(d.result(), row.expected) << "cut at " << cut;
    }
}

// Several rows use the same byte in both roles, so its neighbours have to decide: 94 is ö in
// "sch\x94n" but a closing quote after "Hallo", 99 is Ö before "l ist" but a trademark sign after
// "Windows", and 84 opens both "ähnlich" and a quoted "nur". In the last row 84 stands between
// letters as in DOS, yet the FC in "T\xFCr" settles the whole line as Windows-1252, and the text
// keeps the low quote in "K„se". Literals are split after an escape where the next letter is a hex
// digit, since "\xE1e" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, DosOrWindows1252,
    ::testing::Values(
        ReadingRow{"dos_cheese", "K\x84se und Brot", Encoding::Dos, "Käse und Brot"},
        ReadingRow{"dos_greetings",
                   "Gr\x81\xE1"
                   "e aus M\x81nchen",
                   Encoding::Dos, "Grüße aus München"},
        ReadingRow{"dos_door", "Die T\x81r ist zu", Encoding::Dos, "Die Tür ist zu"},
        ReadingRow{"dos_fine_greetings",
                   "Sch\x94ne Gr\x81\xE1"
                   "e",
                   Encoding::Dos, "Schöne Grüße"},
        ReadingRow{"dos_capital_opens_word",
                   "\x8Erger mit dem B\x84"
                   "cker",
                   Encoding::Dos, "Ärger mit dem Bäcker"},
        ReadingRow{"dos_capitals_only",
                   "\x99l ist teurer als \x9A"
                   "bung",
                   Encoding::Dos, "Öl ist teurer als Übung"},
        ReadingRow{"dos_sharp_s_alone",
                   "Stra\xE1"
                   "e",
                   Encoding::Dos, "Straße"},
        ReadingRow{"dos_ascii_quotes", "Er sagte: \"Das ist sch\x94n.\"", Encoding::Dos,
                   "Er sagte: \"Das ist schön.\""},
        ReadingRow{"dos_with_digits", "M\x84rchen f\x81r Kinder, 3. Auflage", Encoding::Dos,
                   "Märchen für Kinder, 3. Auflage"},
        ReadingRow{"dos_word_starting_with_ue",
                   "Die Br\x81"
                   "cke \x81"
                   "ber den Flu\xE1",
                   Encoding::Dos, "Die Brücke über den Fluß"},
        ReadingRow{"dos_all_capitals", "GR\x9AN UND GELB", Encoding::Dos, "GRÜN UND GELB"},
        ReadingRow{"dos_small_ae_opening_word", "\x84hnlich sch\x94n", Encoding::Dos,
                   "ähnlich schön"},
        // The examples that were misread: curly quotes, an ellipsis, a dash, "más" and a
        // trademark sign without a single German umlaut.
        ReadingRow{"ansi_quotes_ellipsis_mas", "\x84Hallo\x93 \x85 m\xE1s", Encoding::Windows1252,
                   "„Hallo“ … más"},
        ReadingRow{"ansi_english_cafe", "\x93Hello,\x94 said the caf\xE9 owner \x96 m\xE1s \x99",
                   Encoding::Windows1252, "“Hello,” said the café owner – más ™"},
        ReadingRow{"ansi_german_quotes", "\x84Guten Tag\x93, sagte er.", Encoding::Windows1252,
                   "„Guten Tag“, sagte er."},
        ReadingRow{"ansi_quotes_only", "\x84Hallo\x94", Encoding::Windows1252, "„Hallo”"},
        ReadingRow{"ansi_trademarks", "Microsoft\x99 Windows\x99", Encoding::Windows1252,
                   "Microsoft™ Windows™"},
        ReadingRow{"ansi_spanish", "Hola, \xBFqu\xE9 tal? M\xE1s o menos.", Encoding::Windows1252,
                   "Hola, ¿qué tal? Más o menos."},
        ReadingRow{"ansi_french", "C'est l\x92\xE9t\xE9 \x96 d\xE9j\xE0 vu", Encoding::Windows1252,
                   "C'est l’été – déjà vu"},
        ReadingRow{"ansi_single_quotes", "\x93Quoted\x94 text with \x91single\x92 quotes",
                   Encoding::Windows1252, "“Quoted” text with ‘single’ quotes"},
        ReadingRow{"ansi_price_dash", "Preis: 10 \x80 \x96 sofort lieferbar", Encoding::Windows1252,
                   "Preis: 10 € – sofort lieferbar"},
        ReadingRow{"ansi_umlaut_beside_quotes",
                   "\x84"
                   "Der Sch\xFCler\x93 \x96 ein Roman",
                   Encoding::Windows1252, "„Der Schüler“ – ein Roman"},
        ReadingRow{"ansi_names",
                   "Jos\xE9 Mar\xED"
                   "a Aza\xF1"
                   "a",
                   Encoding::Windows1252, "José María Azaña"},
        ReadingRow{"ansi_ellipsis_after_word", "Wait\x85 what?", Encoding::Windows1252,
                   "Wait… what?"},
        ReadingRow{"ansi_quoted_word", "Das kostet \x84nur\x93 5 Euro", Encoding::Windows1252,
                   "Das kostet „nur“ 5 Euro"},
        ReadingRow{"ansi_guillemets",
                   "\xAB"
                   "Bonjour\xBB, dit-il \x96 \xE0 demain",
                   Encoding::Windows1252, "«Bonjour», dit-il – à demain"},
        ReadingRow{"ansi_umlaut_vetoes_dos", "K\x84se und T\xFCr", Encoding::Windows1252,
                   "K„se und Tür"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Detection, ZeroBytesNotReadCountLikeZeroBytesRead) {
    // C3 is left open at the end of the first block and A4 would complete it to ä. The zeros
    // between them must count as real bytes, so the two may not be joined and the text is not
    // valid UTF-8.
    platform::EncodingDetector loch;
    loch.feed("ok \xC3");
    loch.feedZeros(4096);  // the hole of a sparse file cuts the sequence
    loch.feed("\xA4");
    EXPECT_EQ(loch.result(), Encoding::Windows1252);
    platform::EncodingDetector vorn;
    vorn.feedZeros(3);
    vorn.feed("\xC3\xA4");
    EXPECT_EQ(vorn.result(), Encoding::Utf8);  // valid, but no byte order mark at the start
}

TEST(Decoding, DosFileGetsItsUmlauts) {
    // The encoding is given here, so this checks the DOS table alone, without the detection.
    EXPECT_EQ(platform::decodeText("Gr\x81\xE1 \x84\x94\x8E\x99\x9A", Encoding::Dos), "Grüß äöÄÖÜ");
}

TEST(Decoding, AnsiTypographyStays) {
    const std::string bytes = "\x84Hallo\x93 \x85 m\xE1s \xE4";
    EXPECT_EQ(platform::decodeText(bytes, platform::detectEncoding(bytes)), "„Hallo“ … más ä");
}

TEST(Decoding, BomIsNotPartOfTheText) {
    // Decoding drops the three mark bytes, and encoding with Utf8Bom puts them back unless the
    // third argument is false. Text written in several pieces would need that, as the mark belongs
    // only at the start.
    EXPECT_EQ(platform::decodeText("\xEF\xBB\xBFŁ", Encoding::Utf8Bom), "Ł");
    EXPECT_EQ(platform::encodeText("Ł", Encoding::Utf8Bom), "\xEF\xBB\xBFŁ");
    EXPECT_EQ(platform::encodeText("Ł", Encoding::Utf8Bom, false), "Ł");
    // Ł has no byte in Windows-1252. The result is an empty optional rather than a text with a
    // substitute character, so a caller has to handle the failure.
    EXPECT_EQ(platform::encodeText("Ł", Encoding::Windows1252), std::nullopt);
}

struct ValueRow {
    const char* name;
    std::string text;
    bool ansi;  // stored as Windows-1252 bytes
};

class SettingsValue : public ::testing::TestWithParam<ValueRow> {};

// Whatever form encodeValue picks, decodeValue gets only the stored bytes and must find that form
// again from them.
TEST_P(SettingsValue, ComesBackUnchanged) {
    const std::string stored = platform::encodeValue(GetParam().text);
    EXPECT_EQ(platform::decodeValue(stored), GetParam().text);
    // The fallback "-" stands for text that Windows-1252 cannot hold. It equals none of the stored
    // values in the table, so for such text the comparison is false, as rows with ansi == false
    // expect.
    EXPECT_EQ(stored == platform::cp1252::encode(GetParam().text).value_or("-"), GetParam().ansi);
}

// The row 1252_that_reads_as_utf8 is the subtle one: "Ã¤" fits Windows-1252 as C3 A4, but those
// two bytes are also valid UTF-8 for ä. Stored that way the value would come back changed, so it
// has to be stored in another form although each character has a byte.
INSTANTIATE_TEST_SUITE_P(Rows, SettingsValue,
                         ::testing::Values(ValueRow{"ascii", "Arial;10;0;0;0;0;16777215;", true},
                                           ValueRow{"umlaut_stays_1252", "Jürgen", true},
                                           ValueRow{"polish_becomes_utf8", "Łukasz", false},
                                           ValueRow{"font_outside_1252", "Noto Sans 日本語", false},
                                           ValueRow{"1252_that_reads_as_utf8", "Ã¤", false},
                                           ValueRow{"empty", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CaseRow {
    const char* name;
    std::string a, b;
    bool same;  // the same letters when case does not count
};

class CaseFolding : public ::testing::TestWithParam<CaseRow> {};

TEST_P(CaseFolding, SimpleCaseMapping) {
    // Compares two truth values, so rows with same == false also prove that the folded forms
    // differ.
    EXPECT_EQ(platform::unicode::fold(GetParam().a) == platform::unicode::fold(GetParam().b),
              GetParam().same);
}

// Folding maps one character to one character. All three sigmas, Σ, σ and the final ς, meet in one
// form, but ß does not grow into "ss" and so differs from "SS".
INSTANTIATE_TEST_SUITE_P(Rows, CaseFolding,
                         ::testing::Values(CaseRow{"l_stroke", "Łódź", "łÓDŹ", true},
                                           CaseRow{"umlaut", "Ä", "ä", true},
                                           CaseRow{"sigma_final_sigma", "ΣΑΣ", "σας", true},
                                           CaseRow{"sharp_s_is_not_ss", "ß", "SS", false},
                                           CaseRow{"sharp_s_itself", "ß", "ß", true},
                                           CaseRow{"a_is_not_a_umlaut", "a", "ä", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CaseMapping, KeepsTheNumberOfCharacters) {
    // ß has no single capital in the simple mapping and stays as it is inside the capitals;
    // writing "SS" would change the number of characters.
    EXPECT_EQ(platform::unicode::upper("straße łódź"), "STRAßE ŁÓDŹ");
    EXPECT_EQ(platform::unicode::lower("ÄRGER Ł Σ"), "ärger ł σ");
    // Raises the first character and lowers the rest, so "UKASZ" becomes "ukasz".
    EXPECT_EQ(platform::unicode::capitalized("łUKASZ"), "Łukasz");
}

TEST(Normalisation, ComposesDecomposedLetters) {
    // The first é is an e followed by the combining accent U+0301 and becomes one character; the
    // second is composed already and must not change.
    EXPECT_EQ(platform::unicode::nfc("e\u0301t\u00E9"), "\u00E9t\u00E9");
    EXPECT_EQ(platform::unicode::nfc("plain"), "plain");
    EXPECT_EQ(platform::unicode::nfc("😀"), "😀");
}

// By code point Ä (U+00C4) would sort behind every ASCII letter and Ł behind M. Here Ä sorts as A,
// between "Apfel" and "Birne", and Ł sorts as L.
TEST(Collation, GermanOrder) {
    using platform::unicode::compareGerman;
    EXPECT_LT(compareGerman("Apfel", "Ärger"), 0);
    EXPECT_LT(compareGerman("Ärger", "Birne"), 0);
    // With equal base letters the umlaut decides, and the plain letter comes first. A difference
    // in case alone, as in the next line, counts as equal.
    EXPECT_LT(compareGerman("arg", "ärg"), 0);
    EXPECT_EQ(compareGerman("a", "A"), 0);
    EXPECT_LT(compareGerman("Łódź", "Mainz"), 0);
}

TEST(Utf8, CountsAndCutsCharacters) {
    // Four characters in eight bytes: 1 + 2 + 4 + 1. The next calls differ in their unit: length
    // and prefix count characters, truncateBytes counts bytes.
    const std::string t = "aé😀b";
    EXPECT_EQ(platform::utf8::length(t), 4u);
    EXPECT_EQ(platform::utf8::prefix(t, 2), "aé");
    // "aé" takes three bytes, so the result is shorter than the limit of four rather than ending
    // in a torn sequence.
    EXPECT_EQ(platform::utf8::truncateBytes(t, 4), "aé");  // the emoji does not fit in one byte
    EXPECT_EQ(platform::utf8::fromSystem("Ger\xE4t"), "Gerät");
    EXPECT_EQ(platform::utf8::fromSystem("Gerät"), "Gerät");
    EXPECT_TRUE(platform::utf8::equalsNoCase("DATEN.TXT", "daten.txt"));
    EXPECT_TRUE(platform::utf8::equalsNoCase("ÜBUNG.TXT", "übung.txt"));
    // C3 and E3 differ only in bit 0x20, the one that separates upper from lower case in ASCII
    // and, mostly, in Latin-1. C3 A4 is a whole character, so its bytes must not be folded one by
    // one.
    EXPECT_FALSE(platform::utf8::equalsNoCase("\xC3\xA4", "\xE3\xA4"));
    // Bytes that start no sequence still count as themselves. If both were replaced by one common
    // character, two different file names would be taken for the same.
    EXPECT_FALSE(platform::utf8::equalsNoCase("\xE4.txt", "\xF6.txt"));  // Latin-1 names
    EXPECT_TRUE(platform::utf8::equalsNoCase("\xE4.txt", "\xE4.TXT"));
}

// The folded form stands for the comparison: equal folds exactly for equal names, over
// every pair of a set of names with letters of Windows-1252 and beyond, signs and bytes that
// start no sequence.
TEST(Utf8, FoldedTextsAreEqualExactlyForNamesEqualWithoutLetterCase) {
    // Chosen for near misses: × and ÷ lie 0x20 apart like a letter pair but are signs, Ÿ (U+0178)
    // and ÿ (U+00FF) are a pair with another distance, ß must not match "SS", and a stray C3
    // stands before a whole character, before a plain letter and before nothing that completes it.
    const std::string names[] = {"Daten",
                                 "DATEN",
                                 "daten ",
                                 "Übung",
                                 "übung",
                                 "ÜBUNG",
                                 "Straße",
                                 "STRASSE",
                                 "Škoda",
                                 "škoda",
                                 "Ÿe",
                                 "ÿE",
                                 "a×",
                                 "a÷",
                                 "Łódź",
                                 "łÓDŹ",
                                 "ŁÓDŹ",
                                 "\xE4.txt",
                                 "\xC4.txt",
                                 "\xE4.TXT",
                                 "\xC3\xA4",
                                 "\xE3\xA4",
                                 "\xC3\xC3\x84",
                                 "\xC3\xC3\xA4",
                                 "\xC3"
                                 "A",
                                 "\xC3"
                                 "a",
                                 "",
                                 "😀",
                                 "\xF0\x9F\x98"};
    // Runs all 29 × 29 pairs, both ways round and each name with itself, so equalsNoCase must also
    // give the same answer when its arguments are swapped.
    for (const std::string& a : names)
        for (const std::string& b : names)
            EXPECT_EQ(platform::utf8::foldCase(a) == platform::utf8::foldCase(b),
                      platform::utf8::equalsNoCase(a, b))
                << '"' << a << "\" and \"" << b << '"';
    // The loop only ties the two functions to each other; this fixes the folded form itself as
    // lower case.
    EXPECT_EQ(platform::utf8::foldCase("ÜBUNG Škoda Ÿ"), "übung škoda ÿ");
}

}  // namespace

namespace {

// The C library's German error text is UTF-8 already and reaches the report unchanged.
TEST(SystemTexts, ErrorTextOfTheCLibraryIsKeptAsUtf8) {
    const char* alt = std::setlocale(LC_MESSAGES, nullptr);
    // Copied before the switch, because a later setlocale call may overwrite the string the
    // pointer refers to.
    const std::string vorher = alt ? alt : "C";
    // A failed setlocale leaves the locale as it was, so skipping here needs no restoring.
    if (!std::setlocale(LC_MESSAGES, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 missing";
    // The expected text is the one for ENOSPC, so no call that may change errno belongs between
    // here and throwFileError.
    errno = ENOSPC;
    std::string text;
    try {
        platform::throwFileError("/tmp/Übung/Fehler.Txt");
    } catch (const platform::RuntimeError& e) {
        text = e.what();
    }
    // The locale holds for the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_MESSAGES, vorher.c_str());
    EXPECT_EQ(text, "/tmp/Übung/Fehler.Txt: Auf dem Gerät ist kein Speicherplatz mehr verfügbar");
}

}  // namespace

namespace {

// A stray byte in a system text (a file name, an error text) is the character Windows-1252
// has for it, the euro sign and curly quotes included, never the C1 control of the same
// number that a Latin-1 reading gives; valid UTF-8 around it stays as it is.
TEST(Utf8, SystemTextStrayBytesReadAsWindows1252) {
    // The row undefined_byte_kept is the exception to the rule above: Windows-1252 has no
    // character for 81, so it becomes U+0081 and the byte is not lost.
    const struct {
        const char* name;
        std::string bytes, text;
    } faelle[] = {
        {"euro_and_quotes", "Preis 5\x80 \x84gut\x93", "Preis 5€ „gut“"},
        {"dash_and_ellipsis",
         "a\x96"
         "b\x85",
         "a–b…"},
        {"latin_letters", "nu_x\xE4y\xFF", "nu_xäyÿ"},
        {"utf8_beside_stray_byte", "Gr\xC3\xBC\xC3\x9F \x80", "Grüß €"},
        {"cut_sequence_at_end", "ok \xC3", "ok Ã"},
        {"undefined_byte_kept", "x\x81y", "x\u0081y"},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(platform::utf8::fromSystem(f.bytes), f.text) << f.name;
        // The result must be valid UTF-8 even where the input was not, since later code treats it
        // as such.
        EXPECT_TRUE(platform::utf8::isValid(platform::utf8::fromSystem(f.bytes))) << f.name;
    }
}

// A sequence cut by the hole of a sparse file is invalid, whatever came before it: a file
// whose other lines are UTF-8 must not be read as UTF-8 with a torn character kept.
TEST(Detection, SequenceCutByAHoleMakesTheFileWindows1252) {
    platform::EncodingDetector d;
    // Two whole sequences, C3 BC and C3 9F, come before the open C3, so the good ones must not
    // outweigh the torn one.
    d.feed("Gr\xC3\xBC\xC3\x9F \xC3");
    d.feedZeros(8192);
    d.feed("Ende\r\n");
    EXPECT_EQ(d.result(), Encoding::Windows1252);
    platform::EncodingDetector ganz;  // the same without the torn sequence is UTF-8
    ganz.feed("Gr\xC3\xBC\xC3\x9F ");
    ganz.feedZeros(8192);
    ganz.feed("Ende\r\n");
    EXPECT_EQ(ganz.result(), Encoding::Utf8);
}

// Plain ASCII has no byte only a Unicode writer produces: it is Windows-1252, file or value.
TEST(Detection, PureAsciiIsNotTakenForUtf8) {
    EXPECT_EQ(platform::detectEncoding("Kopf\r\nZwei Worte\r\n"), Encoding::Windows1252);
    // isUtf8Text asks for more than valid bytes: at least one multibyte sequence must be present,
    // so plain ASCII and the empty text both give false.
    EXPECT_FALSE(platform::utf8::isUtf8Text("Kopf\r\nZwei Worte\r\n"));
    EXPECT_TRUE(platform::utf8::isUtf8Text("Gr\xC3\xBC\xC3\x9F"));
    EXPECT_FALSE(platform::utf8::isUtf8Text(""));
}

}  // namespace
