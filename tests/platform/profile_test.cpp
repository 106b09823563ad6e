/*
 * Pins the reading, listing, writing and caching of INI files, byte for byte. A fixture puts raw
 * bytes into a file in a temporary home, calls the profile functions on it, and compares the
 * returned text or the whole file afterwards. Tables of cases cover the parsing, duplicate and
 * layout rules, while single tests cover buffer limits, refusals, file lookup and stale caches.
 * Names and values in a file may be Windows-1252 or UTF-8, but come back as UTF-8. The cache tests
 * depend on the exact order of writes, timestamp changes and reads.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "hostile.h"
#include "temp_home.h"

using platform::GetPrivateProfileString;
using platform::GetProfileString;
using platform::WritePrivateProfileString;
using platform::WriteProfileString;
using testing_support::TempHome;

namespace {

// Every test gets its own home and so its own test.ini, which does not exist until put or a write
// creates it.
class Profile : public ::testing::Test {
  protected:
    std::string file() const { return (home.root() / "test.ini").string(); }
    void put(const std::string& bytes) { TempHome::write(file(), bytes); }
    std::string bytes() const { return TempHome::read(file()); }

    std::string get(const char* section, const char* key, const char* def = "", int size = 256) {
        // Filled with 'X' so that a missing closing NUL is noticed below. At least one byte is
        // allocated, because the check reads the buffer even for a size of zero.
        std::vector<char> buf(static_cast<std::size_t>(std::max(size, 1)), 'X');
        const int n = GetPrivateProfileString(section, key, def, buf.data(), size, file().c_str());
        EXPECT_EQ(buf[static_cast<std::size_t>(n)], '\0');
        return std::string(buf.data(), static_cast<std::size_t>(n));
    }
    // The list as the result counts it, and the NUL that closes it.
    std::string list(const char* section, int size = 256) {
        std::vector<char> buf(static_cast<std::size_t>(size), 'X');
        const int n =
            GetPrivateProfileString(section, nullptr, "", buf.data(), size, file().c_str());
        // The result leaves out the NUL that closes the list, so one more byte is taken, but never
        // beyond the buffer. An empty list thus comes back as a single NUL.
        return std::string(buf.data(), static_cast<std::size_t>(std::min(n + 1, size)));
    }

    TempHome home;
};

struct ReadCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    // "dflt" here means that the entry must not be found, as the test passes it as the default. An
    // existing but empty value is "" instead.
    const char* expected;
};

class ProfileRead : public Profile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileRead, FindsValue) {
    put(GetParam().file);
    EXPECT_EQ(get(GetParam().section, GetParam().key, "dflt"), GetParam().expected);
}

// Of several sections or keys with the same name the first counts, and a key missing there is not
// looked up in a later section of that name. Values lose their outer blanks first and then one
// matching pair of quotes, so blanks inside the quotes stay. The byte 0xFF in the garbage case is
// ÿ in Windows-1252 and is expected back as UTF-8.
const ReadCase kReadCases[] = {
    {"plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
    {"names_without_letter_case", "[Allgemein]\r\nUser=jo\r\n", "ALLGEMEIN", "uSER", "jo"},
    {"umlaut_names_without_letter_case", "[\xC4rger]\r\nH\xF6he=1\r\n", "\xE4RGER", "H\xD6HE", "1"},
    {"names_trimmed_in_file", "  [ A ]  \r\n  k  =v\r\n", "A", "k", "v"},
    {"names_trimmed_in_call", "[A]\r\nk=v\r\n", " A\t", " k ", "v"},
    {"leading_blanks_of_value_go", "[A]\r\nk=  v\r\n", "A", "k", "v"},
    {"blanks_around_equals_go", "[windows]\r\ndevice = Laser,PAGIREF,LPT1:\r\n", "windows",
     "device", "Laser,PAGIREF,LPT1:"},
    {"byte_order_mark_hides_no_section", "\xEF\xBB\xBF[A]\r\nk=v\r\n", "A", "k", "v"},
    {"byte_order_mark_before_blanks", "\xEF\xBB\xBF  [A]\r\nk=v\r\n", "A", "k", "v"},
    {"trailing_blanks_of_value_go", "[A]\r\nk=v \t \r\n", "A", "k", "v"},
    {"double_quotes_dropped", "[A]\r\nk=\"a b \"\r\n", "A", "k", "a b "},
    {"single_quotes_dropped", "[A]\r\nk='x'\r\n", "A", "k", "x"},
    {"only_one_pair_dropped", "[A]\r\nk=\"\"x\"\"\r\n", "A", "k", "\"x\""},
    {"unmatched_quotes_kept", "[A]\r\nk=\"x'\r\n", "A", "k", "\"x'"},
    {"lone_quote_kept", "[A]\r\nk=\"\r\n", "A", "k", "\""},
    {"first_section_wins", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n", "A", "k", "1"},
    {"later_duplicate_section_unseen", "[A]\r\nk=1\r\n[a]\r\nj=3\r\n", "A", "j", "dflt"},
    {"first_key_wins", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "1"},
    {"equals_in_value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    {"empty_value", "[A]\r\nk=\r\n", "A", "k", ""},
    {"comment_never_matches", "[A]\r\n;k=1\r\n", "A", ";k", "dflt"},
    {"comment_before_key", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "2"},
    {"line_without_equals_never_matches", "[A]\r\nk\r\n", "A", "k", "dflt"},
    {"key_before_any_section_ignored", "k=0\r\n[A]\r\n", "A", "k", "dflt"},
    {"empty_key_never_matches", "[A]\r\n=v\r\n", "A", "", "dflt"},
    {"key_of_other_section", "[A]\r\n[B]\r\nk=v\r\n", "A", "k", "dflt"},
    {"lf_line_ends", "[A]\nk=v\nj=w\n", "A", "j", "w"},
    {"cr_only_line_ends", "[A]\rk=v\rj=w\r", "A", "j", "w"},
    {"no_final_line_end", "[A]\r\nk=v", "A", "k", "v"},
    {"header_without_bracket", "[A\r\nk=v\r\n", "A", "k", "v"},
    {"text_after_header", "[A] ; note\r\nk=v\r\n", "A", "k", "v"},
    {"garbage_bytes", "\xFF\xFE\x01\r\n[A]\x7F\r\n\x80\x81=\x90\r\nk=\xFFv\r\n", "A", "k", "ÿv"},
    {"missing_section", "[B]\r\nk=v\r\n", "A", "k", "dflt"},
    {"empty_file", "", "A", "k", "dflt"},
};

// The row names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, NulBytesInTheFileDoNotHideLaterKeys) {
    // The explicit length is needed because a plain literal would end at the NUL: 5 bytes of
    // header, 7 of x and 5 of k make 17.
    put(std::string("[A]\r\nx=a\0b\r\nk=v\r\n", 17));
    EXPECT_EQ(get("A", "k"), "v");
    EXPECT_EQ(get("A", "x"), std::string("a\0b", 3));
}

// A default is trimmed at its end like a value from the file, and a null default acts as an empty
// one.
TEST_F(Profile, DefaultLosesTrailingBlanksAndNullDefaultIsEmpty) {
    put("[A]\r\n");
    EXPECT_EQ(get("A", "k", "d  "), "d");
    EXPECT_EQ(get("A", "k", nullptr), "");
}

TEST_F(Profile, MissingOrUnreadableFileReadsAsEmpty) {
    // No file exists yet at this point; the folder created next covers the unreadable case.
    EXPECT_EQ(get("A", "k", "d"), "d");
    std::filesystem::create_directory(file());  // a folder where the file should be
    EXPECT_EQ(get("A", "k", "d"), "d");
    EXPECT_EQ(list(nullptr), std::string(1, '\0'));
}

// One byte of the room belongs to the closing NUL: 5 bytes hold "abcd" and return 4, and 1 byte
// holds just the NUL and returns 0. A default is cut the same way, "12345678" to "123" in 4 bytes.
TEST_F(Profile, LongValueIsCutToTheBuffer) {
    put("[A]\r\nk=abcdefgh\r\n");
    std::vector<char> buf(5, 'X');
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", buf.data(), 5, file().c_str()), 4);
    EXPECT_EQ(std::string(buf.data(), 5), std::string("abcd\0", 5));
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", buf.data(), 1, file().c_str()), 0);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(get("A", "missing", "12345678", 4), "123");
}

// The comment, the line without "=" and the repeated "hp" are left out, and the second [Devices]
// adds nothing. "HP" and "Epson" with a NUL each take 9 bytes, and the closing NUL makes 10.
TEST_F(Profile, NullKeyListsTheKeysOfTheFirstSection) {
    put("[devices]\r\nHP=x\r\n;c=1\r\nnoequals\r\nEpson=y\r\nhp=dup\r\n[Devices]\r\nLater=z\r\n");
    EXPECT_EQ(list("DEVICES"), std::string("HP\0Epson\0\0", 10));
    EXPECT_EQ(list("none"), std::string(1, '\0'));
}

TEST_F(Profile, NullSectionListsTheSections) {
    // The key before the first header belongs to no section and must not produce a name.
    put("k=0\r\n[One]\r\n[two]\r\n[ONE]\r\n[Three]\r\n");
    EXPECT_EQ(list(nullptr), std::string("One\0two\0Three\0\0", 15));
}

TEST_F(Profile, ListTooLongIsCutAndEndedByTwoNuls) {
    put("[A]\r\nalpha=1\r\nbeta=2\r\n");
    std::vector<char> buf(9, 'X');
    // "alpha\0beta\0\0" needs 12 bytes: the list is cut after 7 bytes, then two NULs.
    EXPECT_EQ(GetPrivateProfileString("A", nullptr, "", buf.data(), 9, file().c_str()), 7);
    EXPECT_EQ(std::string(buf.data(), 9), std::string("alpha\0b\0\0", 9));
    // Twelve bytes are just enough: the result is 11, since the closing NUL uses room but is not
    // counted.
    EXPECT_EQ(list("A", 12), std::string("alpha\0beta\0\0", 12));
}

// Names are the same whatever their letter case, in Windows-1252 or UTF-8 alike; a list
// keeps each name once, where it first occurs, in the file's order.
struct DuplicateCase {
    const char* name;
    const char* body;                // lines after "[A]\r\n"
    std::vector<std::string> names;  // UTF-8
};

// The names GetPrivateProfileKeysUncached hands out.
std::vector<std::string> keyNames(const char* section, int size, const std::string& file) {
    std::vector<std::string> names;
    // The 256 is the room for each value, which plays no part here; the size limits the names.
    for (const platform::ProfileKey& k :
         platform::GetPrivateProfileKeysUncached(section, size, 256, file.c_str()))
        names.push_back(k.name);
    return names;
}

// Names each ended by NUL, as a list holds them.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The NUL is added as a counted string, because appending the literal "\0" would append
    // nothing.
    for (const std::string& n : names) out += n + std::string(1, '\0');
    return out;
}

class ProfileDuplicates : public Profile, public ::testing::WithParamInterface<DuplicateCase> {};

// The raw list and the key function must agree on which spelling survives, so both are compared
// with the same names.
TEST_P(ProfileDuplicates, ListKeepsEachNameOnceInFileOrder) {
    put(std::string("[A]\r\n") + GetParam().body);
    EXPECT_EQ(list("A", 1024), joined(GetParam().names) + std::string(1, '\0'));
    EXPECT_EQ(keyNames("A", 1024, file()), GetParam().names);
}

// Letters fold by the Windows-1252 table: Ü is 0xDC and ü 0xFC, and their UTF-8 forms count as the
// same name. The signs × and ÷ lie 0x20 apart like a letter pair, yet stay different. Blanks
// around a name are dropped, but one inside makes "H P" a name of its own. Some literals are split
// because a hex escape would otherwise swallow following letters such as "e" or "d".
const DuplicateCase kDuplicateCases[] = {
    {"ascii_case",
     "HP=1\r\nEpson=2\r\nhp=3\r\nEPSON=4\r\nCanon=5\r\nHp=6\r\n",
     {"HP", "Epson", "Canon"}},
    {"umlauts_in_windows_1252",
     "B\xFCro=1\r\nK\xF6ln=2\r\nB\xDCRO=3\r\nK\xD6LN=4\r\n",
     {"B\xC3\xBCro", "K\xC3\xB6ln"}},
    {"same_name_in_both_encodings",
     "B\xFCro=1\r\nB\xC3\x9CRO=2\r\nb\xC3\xBCro=3\r\n",
     {"B\xC3\xBCro"}},
    // "Łódź" and "łÓDź": Ó folds, Ł is no letter of Windows-1252.
    {"letters_beyond_windows_1252_keep_their_case",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA=1\r\n\xC5\x81\xC3\x93"
     "D\xC5\xBA=2\r\n\xC5\x82\xC3\x93"
     "D\xC5\xBA=3\r\n",
     {"\xC5\x81\xC3\xB3"
      "d\xC5\xBA",
      "\xC5\x82\xC3\x93"
      "D\xC5\xBA"}},
    {"windows_1252_letters_beyond_latin_1",
     "\x8Akoda=1\r\n\x9Akoda=2\r\n\x9F"
     "e=3\r\n\xFF"
     "E=4\r\n",
     {"\xC5\xA0koda",
      "\xC5\xB8"
      "e"}},
    {"signs_are_no_letters", "a\xD7=1\r\na\xF7=2\r\n", {"a\xC3\x97", "a\xC3\xB7"}},
    {"sharp_s_has_no_capital_here",
     "Stra\xDF"
     "e=1\r\nSTRASSE=2\r\nstra\xDF"
     "e=3\r\n",
     {"Stra\xC3\x9F"
      "e",
      "STRASSE"}},
    {"blanks_around_the_name", "  HP = 1\r\nhp=2\r\nH P=3\r\n", {"HP", "H P"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileDuplicates, ::testing::ValuesIn(kDuplicateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Profile, ThousandsOfDuplicatesKeepTheFirstSpellings) {
    std::string body = "[A]\r\n", expected;
    for (int i = 0; i < 3000; ++i) {
        body += "Drucker" + std::to_string(i) + "=x\r\n";
        expected += "Drucker" + std::to_string(i) + std::string(1, '\0');
    }
    // The duplicates come in reverse order, so neither the neighbouring line nor the same position
    // helps to find the first spelling. The expected list takes 34,891 bytes, well within the room
    // of 65,536, so nothing is cut.
    for (int i = 2999; i >= 0; --i) body += "DRUCKER" + std::to_string(i) + "=y\r\n";
    put(body);
    EXPECT_EQ(list("A", 65536), expected + std::string(1, '\0'));
}

TEST_F(Profile, SectionListKeepsEachNameOnceInFileOrder) {
    // The third spelling of the umlaut section is in UTF-8 and the first two are in Windows-1252,
    // yet all of them are one section. The first one sets the spelling, converted to UTF-8.
    put("[A]\r\n[b]\r\n[a]\r\n[\xC4pfel]\r\n[B]\r\n[\xE4PFEL]\r\n[\xC3\x84pfel]\r\n[C]\r\n");
    EXPECT_EQ(list(nullptr), joined({"A", "b", "\xC3\x84pfel", "C"}) + std::string(1, '\0'));
}

// The room of a key list counted in the bytes the file holds the names in.
struct BudgetCase {
    const char* name;
    const char* body;
    // The whole room, including the NUL after each name and the one that closes the list.
    int size;
    std::vector<std::string> names;
};

class ProfileKeyNames : public Profile, public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(ProfileKeyNames, RoomIsCountedInTheFilesBytes) {
    put(std::string("[A]\r\n") + GetParam().body);
    EXPECT_EQ(keyNames("A", GetParam().size, file()), GetParam().names);
}

// A list that does not fit is cut to the size less two bytes. With 6 bytes that leaves 4: Ä, Ö, a
// NUL and Ü, so the second name loses its ß. With 9 bytes the ASCII case keeps 7: "alpha", a NUL
// and "b". "Łódź" fills those 7 by itself, so "x" gets no entry, not even an empty one.
const BudgetCase kBudgetCases[] = {
    // "ÄÖ\0Üß\0\0": 7 bytes in the file, 11 in UTF-8.
    {"umlauts_fit_by_their_file_bytes",
     "\xC4\xD6=1\r\n\xDC\xDF=2\r\n",
     7,
     {"\xC3\x84\xC3\x96", "\xC3\x9C\xC3\x9F"}},
    {"one_byte_short_cuts_the_last_name",
     "\xC4\xD6=1\r\n\xDC\xDF=2\r\n",
     6,
     {"\xC3\x84\xC3\x96", "\xC3\x9C"}},
    // A name Windows-1252 cannot hold stands in the file in UTF-8: "Łódź\0\0" is 9 bytes.
    {"utf8_name_counts_its_utf8_bytes",
     "\xC5\x81\xC3\xB3"
     "d\xC5\xBA=1\r\nx=2\r\n",
     9,
     {"\xC5\x81\xC3\xB3"
      "d\xC5\xBA"}},
    {"ascii", "alpha=1\r\nbeta=2\r\n", 9, {"alpha", "b"}},
    {"no_room", "alpha=1\r\n", 1, {}},
    {"empty_section", "", 1024, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileKeyNames, ::testing::ValuesIn(kBudgetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing section and a missing file both give an empty vector, so callers cannot tell them
// apart by the result.
TEST_F(Profile, KeysOfAMissingSectionOrFileAreNone) {
    put("[A]\r\nk=1\r\n");
    EXPECT_TRUE(platform::GetPrivateProfileKeysUncached("B", 1024, 256, file().c_str()).empty());
    EXPECT_TRUE(platform::GetPrivateProfileKeysUncached("a", 1024, 256,
                                                        (home.root() / "missing.ini").c_str())
                    .empty());
}

// Each key's value as a read of that name gives it: the first entry's, without quotes, as a
// program text, cut to the value's room; a name cut by the room finds the key it spells.
TEST_F(Profile, KeysComeWithTheValuesAReadOfTheirNameGives) {
    put("[A]\r\nHP=\"B\xFCro, 2\"\r\nEpson=  Lang genug\r\nhp=sp\xE4ter\r\nHPLaser=x\r\n");
    // Names are counted in the file's bytes, but values in UTF-8 bytes after conversion: room 6
    // leaves 5, which "Büro" fills exactly because ü takes two. "Lang genug" becomes "Lang " with
    // its blank, as the cut comes after the trimming.
    const auto keys = platform::GetPrivateProfileKeysUncached("a", 13, 6, file().c_str());
    std::vector<std::pair<std::string, std::string>> got;
    for (const platform::ProfileKey& k : keys) {
        got.emplace_back(k.name, k.value);
        // The shortened "HP" is looked up like any other name, so the list and a single read
        // cannot drift apart.
        EXPECT_EQ(k.value, get("A", k.name.c_str(), "", 6));
    }
    // "HP\0Epson\0HPLaser\0\0" cut to 11 bytes and two NULs: "HPLaser" is cut to "HP".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"HP", "B\xC3\xBCro"}, {"Epson", "Lang "}, {"HP", "B\xC3\xBCro"}};
    EXPECT_EQ(got, expected);
}

TEST_F(Profile, FirstWriteCreatesTheFile) {
    EXPECT_TRUE(WritePrivateProfileString("Memorato", "Level", "3", file().c_str()));
    EXPECT_EQ(bytes(), "[Memorato]\r\nLevel=3\r\n");
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    // Null deletes the whole section.
    const char* key;
    // Null deletes the key.
    const char* value;
    const char* after;
};

class ProfileWrite : public Profile, public ::testing::WithParamInterface<WriteCase> {};

// The whole file is compared, so a touched neighbour line, line end or byte order mark fails as
// well.
TEST_P(ProfileWrite, ChangesOnlyItsLine) {
    put(GetParam().before);
    EXPECT_TRUE(WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value,
                                          file().c_str()));
    EXPECT_EQ(bytes(), GetParam().after);
}

// A change affects the first matching key in the first matching section, while a delete removes
// the duplicates too. A new key goes behind the section's last line that is not blank, comments
// included, so blank lines before the next header stay there. Existing line ends are kept, but an
// added line ends in CR LF even in a file that uses LF. Changing "  KEY = old  " keeps the text up
// to the value and drops the blanks after it.
const WriteCase kWriteCases[] = {
    {"change_value", "; top\r\n[A]\r\nk=1\r\nj=2\r\n", "A", "k", "9",
     "; top\r\n[A]\r\nk=9\r\nj=2\r\n"},
    {"change_keeps_spelling_and_blanks", "[a]\r\n  KEY = old  \r\n", "A", "key", "new",
     "[a]\r\n  KEY = new\r\n"},
    {"change_first_duplicate_only", "[A]\r\nk=1\r\nk=2\r\n", "A", "K", "3",
     "[A]\r\nk=3\r\nk=2\r\n"},
    {"change_in_first_section", "[A]\r\n[B]\r\n[A]\r\nk=1\r\n", "A", "k", "2",
     "[A]\r\nk=2\r\n[B]\r\n[A]\r\nk=1\r\n"},
    {"new_key_at_end_of_section", "[A]\r\nk=1\r\n\r\n[B]\r\nx=1\r\n", "A", "j", "2",
     "[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\nx=1\r\n"},
    {"new_key_after_trailing_comment", "[A]\r\nk=1\r\n; end\r\n[B]\r\n", "a", " j ", "2",
     "[A]\r\nk=1\r\n; end\r\nj=2\r\n[B]\r\n"},
    {"new_key_without_final_line_end", "[A]\r\nk=1", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},
    {"new_section_at_end", "[A]\r\nk=1\r\n", "B", "j", "2", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n"},
    {"new_section_without_final_line_end", "x", "B", "j", "2", "x\r\n[B]\r\nj=2\r\n"},
    {"value_leading_blanks_written", "", "A", "k", "  v", "[A]\r\nk=  v\r\n"},
    {"delete_key", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", nullptr, "[A]\r\nj=2\r\n"},
    {"delete_key_and_its_duplicates", "[A]\r\nk=1\r\nj=2\r\nK=3\r\n", "A", "k", nullptr,
     "[A]\r\nj=2\r\n"},
    {"delete_missing_key", "[A]\r\nj=2\r\n", "A", "k", nullptr, "[A]\r\nj=2\r\n"},
    {"delete_section", "[A]\r\nk=1\r\n\r\n[B]\r\nj=2\r\n", "a", nullptr, nullptr, "[B]\r\nj=2\r\n"},
    {"delete_section_and_duplicates", "[A]\r\n[B]\r\n[A]\r\nk=1\r\n", "A", nullptr, nullptr,
     "[B]\r\n"},
    {"cr_only_file", "[A]\rk=1\rj=2\r", "A", "k", "3", "[A]\rk=3\rj=2\r"},
    {"lf_only_file_new_key", "[A]\nk=1\n[B]\n", "A", "j", "2", "[A]\nk=1\nj=2\r\n[B]\n"},
    {"byte_order_mark_kept_on_change", "\xEF\xBB\xBF[A]\r\nk=1\r\n", "A", "k", "2",
     "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
    {"byte_order_mark_kept_on_new_key", "\xEF\xBB\xBF[A]\r\n", "A", "k", "2",
     "\xEF\xBB\xBF[A]\r\nk=2\r\n"},
    {"byte_order_mark_kept_on_section_delete", "\xEF\xBB\xBF[A]\r\nk=1\r\n[B]\r\n", "A", nullptr,
     nullptr, "\xEF\xBB\xBF[B]\r\n"},
    {"garbage_kept", "\xFF\x01\r\n[A]\r\n\x80garbage\r\nk=1\r\n\x90", "A", "k", "2",
     "\xFF\x01\r\n[A]\r\n\x80garbage\r\nk=2\r\n\x90"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing a value that is already stored gives the same bytes, however often: blanks after
// "=" stand for the value's own leading blanks, and a value that reads back unchanged is not
// written at all. A hand-written layout settles after the first change.
struct RepeatCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // after one write, and after every further write of the same value
};

class ProfileRepeatedWrite : public Profile, public ::testing::WithParamInterface<RepeatCase> {};

// The same result is expected in each of the four rounds, so a blank added by every write would
// show in the second.
TEST_P(ProfileRepeatedWrite, SettlesAfterOneWrite) {
    put(GetParam().before);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(WritePrivateProfileString(GetParam().section, GetParam().key, GetParam().value,
                                              file().c_str()));
        EXPECT_EQ(bytes(), GetParam().after);
    }
}

// Replacing " 1500" by " 1620" must give "= 1620" with one blank: the stored blank counts as part
// of the old value and is not kept in addition. For "device = Laser" the new value brings no blank
// of its own, so the one in the file stays.
const RepeatCase kRepeatCases[] = {
    {"program_number_new_key", "[Memorato]\r\n", "Memorato", "Form_Links", " 1500",
     "[Memorato]\r\nForm_Links= 1500\r\n"},
    {"program_number_stored_by_the_program", "[Memorato]\r\nForm_Links= 1500\r\n", "Memorato",
     "Form_Links", " 1500", "[Memorato]\r\nForm_Links= 1500\r\n"},
    {"program_number_changed", "[Memorato]\r\nForm_Links= 1500\r\n", "Memorato", "Form_Links",
     " 1620", "[Memorato]\r\nForm_Links= 1620\r\n"},
    {"hand_written_number_without_blank", "[Memorato]\r\nForm_Links=1500\r\n", "Memorato",
     "Form_Links", " 1620", "[Memorato]\r\nForm_Links= 1620\r\n"},
    {"hand_written_blanks_around_equals_kept", "[windows]\r\ndevice = Laser,PAGIREF,LPT1:\r\n",
     "windows", "device", "Tinte,PAGIREF,LPT2:", "[windows]\r\ndevice = Tinte,PAGIREF,LPT2:\r\n"},
    {"hand_written_same_value_untouched", "[windows]\r\ndevice = Laser,PAGIREF,LPT1:\r\n",
     "windows", "device", "Laser,PAGIREF,LPT1:", "[windows]\r\ndevice = Laser,PAGIREF,LPT1:\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRepeatedWrite, ::testing::ValuesIn(kRepeatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that changes nothing does not replace the file (no rewrite, no fsync at every end
// of a run): the file keeps its inode.
TEST_F(Profile, UnchangedValueIsNotRewritten) {
    put("[Memorato]\r\nForm_Links= 1500\r\n");
    struct stat before {};
    ASSERT_EQ(stat(file().c_str(), &before), 0);
    ASSERT_TRUE(WritePrivateProfileString("Memorato", "Form_Links", " 1500", file().c_str()));
    struct stat after {};
    ASSERT_EQ(stat(file().c_str(), &after), 0);
    // A rewrite through a temporary file and a rename would show up as a different inode.
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST_F(Profile, NulBytesSurviveAWrite) {
    // 5 bytes of header, 7 of x, 5 of k and the final NUL make 18. That last NUL stands on a line
    // without an end and must survive as well.
    const std::string before("[A]\r\nx=a\0b\r\nk=1\r\n\0", 18);
    put(before);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file().c_str()));
    EXPECT_EQ(bytes(), std::string("[A]\r\nx=a\0b\r\nk=2\r\n\0", 18));
}

TEST_F(Profile, RefusedWritesLeaveTheFile) {
    put("[A]\r\nk=1\r\n");
    // Written as it is, this value would end its line and start a new section.
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "a\r\n[B]", file().c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A", "k\n", "1", file().c_str()));
    // On reading, the name would end at the first "=", so this key could not be found again.
    EXPECT_FALSE(WritePrivateProfileString("A", "k=x", "1", file().c_str()));
    EXPECT_FALSE(WritePrivateProfileString("A", "  ", "1", file().c_str()));
    // The bracket would close the header early and leave a section named "A".
    EXPECT_FALSE(WritePrivateProfileString("A]", "k", "1", file().c_str()));
    // A key without a section has no place to go, unlike the call with three nulls, which succeeds
    // and changes nothing.
    EXPECT_FALSE(WritePrivateProfileString(nullptr, "k", "1", file().c_str()));
    EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, file().c_str()));  // flush
    EXPECT_FALSE(WritePrivateProfileString("A", "k", "1", nullptr));
    EXPECT_EQ(bytes(), "[A]\r\nk=1\r\n");
}

TEST_F(Profile, WriteKeepsTheModeOfTheFile) {
    put("[A]\r\n");
    // A mode that a new file would not get under the usual umask, so it can only survive if the
    // write carries it over to the replacement.
    chmod(file().c_str(), 0640);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", file().c_str()));
    struct stat st;
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A name without a folder is looked up in the Windows folder. Read and write must both settle on
// the existing notes.ini, or a second file differing in letter case would appear and split the
// settings.
TEST_F(Profile, BareNameLiesInTheWindowsFolderFoundWithoutLetterCase) {
    TempHome::write(home.windows() / "notes.ini", "[A]\r\nk=1\r\n");
    char buf[16];
    EXPECT_EQ(GetPrivateProfileString("A", "k", "", buf, 16, "NOTES.ini"), 1);
    EXPECT_STREQ(buf, "1");
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", "NOTES.INI"));
    EXPECT_EQ(TempHome::read(home.windows() / "notes.ini"), "[A]\r\nk=2\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.windows() / "NOTES.INI"));
}

TEST_F(Profile, NewFileGetsTheNameAsWritten) {
    // With no file to match, the spelling of the call decides the name on disk.
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "1", "New.INI"));
    EXPECT_EQ(TempHome::read(home.windows() / "New.INI"), "[A]\r\nk=1\r\n");
}

TEST_F(Profile, ProfileFunctionsWorkOnWinIni) {
    TempHome::write(home.windows() / "win.ini", "[windows]\r\ndevice=HP,hp.drv,LPT1:\r\n");
    char buf[64];
    // "HP," is 3 bytes, "hp.drv," 7 and "LPT1:" 5, which makes 15 without the closing NUL.
    EXPECT_EQ(GetProfileString("Windows", "Device", "", buf, 64), 15);
    EXPECT_STREQ(buf, "HP,hp.drv,LPT1:");
    ASSERT_TRUE(WriteProfileString("devices", "HP", "hp,LPT1:"));
    EXPECT_TRUE(WriteProfileString(nullptr, nullptr, nullptr));
    EXPECT_EQ(TempHome::read(home.windows() / "win.ini"),
              "[windows]\r\ndevice=HP,hp.drv,LPT1:\r\n[devices]\r\nHP=hp,LPT1:\r\n");
    // Counts "HP" and its NUL; the second NUL closes the list and is checked through the 4 bytes
    // below.
    EXPECT_EQ(GetProfileString("devices", nullptr, "", buf, 64), 3);
    EXPECT_EQ(std::string(buf, 4), std::string("HP\0\0", 4));
}

TEST_F(Profile, WindowsFolderIsCreatedByTheFirstWrite) {
    // Two levels are missing here, and both must be created. This holds for the Windows folder; a
    // write to a full path in a missing folder fails instead.
    const auto windir = home.root() / "fresh" / "windows";
    setenv("WINDIR", windir.c_str(), 1);
    ASSERT_TRUE(WriteProfileString("Sounds", "SystemHand", "x.wav"));
    EXPECT_EQ(TempHome::read(windir / "WIN.INI"), "[Sounds]\r\nSystemHand=x.wav\r\n");
}

TEST_F(Profile, RewriteInTheSameTickIsSeen) {
    put("[A]\r\nk=1\r\n");
    EXPECT_EQ(get("A", "k"), "1");
    // A cache that trusted size and timestamp alone would still answer "1" here.
    put("[A]\r\nk=2\r\n");  // same size, and most likely the same timestamp
    EXPECT_EQ(get("A", "k"), "2");
}

TEST_F(Profile, SettledFileIsStillSeenAfterAWrite) {
    put("[A]\r\nk=1\r\n");
    // A time long past counts as settled, so the two reads below may share cached content.
    const struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file().c_str(), old, 0), 0);
    EXPECT_EQ(get("A", "k"), "1");
    EXPECT_EQ(get("A", "k"), "1");
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file().c_str()));
    // Size and modification time now match the state before the write again, so neither can reveal
    // the change. The reader has to know of the write in another way.
    ASSERT_EQ(utimensat(AT_FDCWD, file().c_str(), old, 0), 0);
    EXPECT_EQ(get("A", "k"), "2");
}

// A file changed less than two seconds ago may be rewritten by another program within the
// same timestamp tick, keeping inode, size and time: such a file is read anew every time.
TEST_F(Profile, FileChangedWithinTheLastTwoSecondsIsReadAnew) {
    put("[A]\r\nk=1\r\n");
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // One second back lies inside the two-second window, even if the test runs a little slowly.
    const struct timespec recent[2] = {{now.tv_sec - 1, now.tv_nsec},
                                       {now.tv_sec - 1, now.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, file().c_str(), recent, 0), 0);
    EXPECT_EQ(get("A", "k"), "1");
    EXPECT_EQ(get("A", "k"), "1");
    struct stat before {};
    ASSERT_EQ(stat(file().c_str(), &before), 0);
    put("[A]\r\nk=2\r\n");
    ASSERT_EQ(utimensat(AT_FDCWD, file().c_str(), recent, 0), 0);
    struct stat after {};
    ASSERT_EQ(stat(file().c_str(), &after), 0);
    // Guards the setup: with a new inode or size the change would be noticed anyway, and the test
    // would prove nothing about the window.
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(get("A", "k"), "2");
}

// The run's own write is what its next reads see, without reading the file again; a file
// another program puts in place afterwards is seen all the same.
TEST_F(Profile, OwnWriteIsNotReadAgain) {
    std::string padding;
    // The padding comes to about 79 KB, far more than other reads should add up to. The five
    // lookups together must stay below the size of one pass through the file.
    for (int i = 0; i < 4000; ++i) padding += "pad" + std::to_string(i) + "=0123456789\r\n";
    put("[A]\r\nk=1\r\n" + padding);
    ASSERT_TRUE(WritePrivateProfileString("A", "k", "2", file().c_str()));
    const long long before = testing_support::bytesReadSoFar();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get("A", "k"), "2");
    const long long read = testing_support::bytesReadSoFar() - before;
    EXPECT_LT(read, static_cast<long long>(padding.size())) << "the file was read again";
    const std::string other = home.root() / "other.ini";
    TempHome::write(other, "[A]\r\nk=3\r\n" + padding);
    // The replacement has the same size and is almost as new, but the rename brings in another
    // inode, which must make the cached content invalid.
    ASSERT_EQ(std::rename(other.c_str(), file().c_str()), 0);
    EXPECT_EQ(get("A", "k"), "3");
}

// A refused write says why, in errno, as the system functions it stands in for do.
TEST_F(Profile, RefusedWriteTellsWhy) {
    put("[A]\r\nk=1\r\n");
    const std::string gesperrt = (home.root() / "gesperrt.ini").string();
    TempHome::write(gesperrt, "[A]\r\n");
    chmod(gesperrt.c_str(), 0444);
    const std::string gross = (home.root() / "gross.ini").string();
    // The header's 5 bytes come on top of the full cap, so the file is just over it.
    TempHome::write(gross, "[A]\r\n" + std::string(platform::kMaxProfileFileSize, ';'));
    TempHome::write(home.root() / "kein-ordner", "x");
    // The parent of this path is a regular file, which is why ENOTDIR is expected rather than
    // ENOENT.
    const std::string ohneOrdner = (home.root() / "kein-ordner" / "x.ini").string();
    struct Row {
        const char* name;
        const char* key;
        std::string file;
        int error;
    };
    for (const Row& row :
         {Row{"key_with_equals", "k=x", file(), EINVAL},
          Row{"write_protected", "k", gesperrt, EACCES}, Row{"over_the_cap", "k", gross, EFBIG},
          Row{"folder_is_a_file", "k", ohneOrdner, ENOTDIR}}) {
        SCOPED_TRACE(row.name);
        // Cleared so that an error left by the row before cannot pass for this one's.
        errno = 0;
        EXPECT_FALSE(WritePrivateProfileString("A", row.key, "2", row.file.c_str()));
        EXPECT_EQ(errno, row.error);
    }
}

}  // namespace
