// The profile format on bytes alone: what a parse finds and what one change makes of a file,
// without any file on disk.
#include "platform/profile_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::profile::applyChange;
using platform::profile::Parsed;

// The bytes are stored before the call because parse works on the object it is given. Names and
// values are then asked of that same object, so a test keeps the whole Parsed, not just its
// sections.
Parsed parsed(const std::string& bytes) {
    Parsed p;
    p.bytes = bytes;
    platform::profile::parse(p);
    return p;
}

TEST(ProfileText, ParseFindsSectionsAndEntriesAroundLayout) {
    // One input mixes a byte order mark, comment lines, blanks round names, all three line endings
    // and a last line with no ending. The lone \r must end a line: x is then empty and Y is an
    // entry of its own.
    const Parsed p = parsed("\xEF\xBB\xBF; top\r\n [ A ] \r\n k = v w \r\n;c=1\r\n[b]\nx=\rY=2");
    ASSERT_EQ(p.sections.size(), 2u);
    EXPECT_EQ(p.name(p.sections[0]), "A");
    ASSERT_EQ(p.sections[0].entries.size(), 1u);
    EXPECT_EQ(p.name(p.sections[0].entries[0]), "k");
    EXPECT_EQ(p.value(p.sections[0].entries[0]), "v w");
    // Names are looked up without regard to case, so "B" finds [b] and "y" finds Y.
    const auto* b = p.findSection("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->entries.size(), 2u);
    EXPECT_EQ(p.value(*p.findEntry(*b, "y")), "2");
    EXPECT_EQ(p.value(*p.findEntry(*b, "X")), "");
    EXPECT_EQ(p.findEntry(*b, "c"), nullptr);
}

// A null value deletes the key, and a null key deletes the whole section.
struct ChangeCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;  // nullptr: nothing changes
};

class ProfileTextChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ProfileTextChange, GivesTheBytesOfTheChangedFile) {
    const ChangeCase& c = GetParam();
    std::string out;
    const bool changed = applyChange(parsed(c.before), c.section, c.key, c.value, out);
    EXPECT_EQ(changed, c.after != nullptr);
    if (c.after) {
        EXPECT_EQ(out, c.after);
    }
}

// Blanks round "=" decide several rows. Writing " 2" over "k = 1" gives "k = 2", as the blank
// already there serves as the value's own; over "k=1" it has to be written, giving "k= 2".
const ChangeCase kChangeCases[] = {
    {"new_file", "", "A", "k", "1", "[A]\r\nk=1\r\n"},
    {"changed_value", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", "9", "[A]\r\nk=9\r\nj=2\r\n"},
    {"same_value", "[A]\r\nk=1\r\n", "A", "k", "1", nullptr},
    {"same_value_with_the_programs_blank", "[A]\r\nk= 1\r\n", "A", "k", " 1", nullptr},
    {"same_value_read_past_layout_blanks", "[A]\r\nk =  1\r\n", "a", "K", "1", nullptr},
    {"layout_blanks_stand_for_leading_blanks", "[A]\r\nk = 1\r\n", "A", "k", " 2",
     "[A]\r\nk = 2\r\n"},
    {"leading_blank_kept_without_layout", "[A]\r\nk=1\r\n", "A", "k", " 2", "[A]\r\nk= 2\r\n"},
    {"new_key_after_last_content", "[A]\r\nk=1\r\n\r\n[B]\r\n", "A", "j", "2",
     "[A]\r\nk=1\r\nj=2\r\n\r\n[B]\r\n"},
    {"delete_missing_key", "[A]\r\nk=1\r\n", "A", "x", nullptr, nullptr},
    {"delete_key", "[A]\r\nk=1\r\nj=2\r\n", "A", "k", nullptr, "[A]\r\nj=2\r\n"},
    {"delete_section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "A", nullptr, nullptr, "[B]\r\nj=2\r\n"},
    {"delete_missing_section", "[A]\r\n", "B", nullptr, nullptr, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Cases, ProfileTextChange, ::testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
