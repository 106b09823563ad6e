// A queue's CUPS options read as the settings the editor's print starts from.
#include <gtest/gtest.h>

#include "windows/druckmodul/vorgaben.h"

namespace {

using windows::druckmodul::Optionen;
using windows::druckmodul::Seiten;
using windows::druckmodul::VorgabenAus;

// Checks how a queue's stored options become print settings, one table row per case. Each row
// pairs an option list with the four results expected from it, and the parameterised test runs the
// conversion once per row and compares field by field. An empty optional means the options settle
// nothing for that field, which is a different result from false. Rows are filled by position, so
// the order of the members matters.
struct Fall {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    Optionen optionen;
    // 9999 is taken, while 10000, 0, "+3" and "viele" leave this empty.
    std::optional<int> kopien;
    // Orientation 3 gives false, 4 and 5 both give true, and 7 leaves it empty.
    std::optional<bool> quer;
    std::optional<Seiten> seiten;
    // "monochrome" gives true and "color" false; "bi-level" counts as neither and leaves it empty.
    std::optional<bool> grau;
};

class VorgabenTest : public ::testing::TestWithParam<Fall> {};

TEST_P(VorgabenTest, ReadsWhatTheDialogCanShow) {
    const Fall& f = GetParam();
    const auto v = VorgabenAus(f.optionen);
    // EXPECT rather than ASSERT, so one run reports every field that differs. An empty optional
    // equals only another empty one: a false where nothing was expected fails.
    EXPECT_EQ(v.kopien, f.kopien);
    EXPECT_EQ(v.quer, f.quer);
    EXPECT_EQ(v.seiten, f.seiten);
    EXPECT_EQ(v.grau, f.grau);
}

// The first argument is only a name prefix, giving for example
// Optionen/VorgabenTest.ReadsWhatTheDialogCanShow/copies_most; the lambda at the end supplies the
// last part.
INSTANTIATE_TEST_SUITE_P(
    Optionen, VorgabenTest,
    ::testing::Values(Fall{"none", {}, {}, {}, {}, {}},
                      Fall{"ipp_names",
                           {{"copies", "2"},
                            {"orientation-requested", "4"},
                            {"sides", "two-sided-long-edge"},
                            {"print-color-mode", "monochrome"}},
                           2,
                           true,
                           Seiten::LangeKante,
                           true},
                      Fall{"portrait_one_sided_colour",
                           {{"orientation-requested", "3"},
                            {"sides", "one-sided"},
                            {"print-color-mode", "color"}},
                           {},
                           false,
                           Seiten::Einseitig,
                           false},
                      Fall{"reverse_landscape_short_edge",
                           {{"orientation-requested", "5"}, {"sides", "two-sided-short-edge"}},
                           {},
                           true,
                           Seiten::KurzeKante,
                           {}},
                      Fall{"ppd_names",
                           {{"Duplex", "DuplexTumble"}, {"ColorModel", "Gray"}, {"landscape", ""}},
                           {},
                           true,
                           Seiten::KurzeKante,
                           true},
                      // Where both are stored the IPP name wins, in whichever order they come.
                      Fall{"ipp_over_ppd",
                           {{"ColorModel", "Gray"},
                            {"print-color-mode", "color"},
                            {"Duplex", "None"},
                            {"sides", "two-sided-long-edge"}},
                           {},
                           {},
                           Seiten::LangeKante,
                           false},
                      // Values the dialog cannot show leave the printer's default.
                      Fall{"unusable_values",
                           {{"copies", "viele"},
                            {"copies", "0"},
                            {"orientation-requested", "7"},
                            {"sides", "beidseitig"},
                            {"print-color-mode", "bi-level"}},
                           {},
                           {},
                           {},
                           {}},
                      Fall{"copies_bounds", {{"copies", "10000"}}, {}, {}, {}, {}},
                      Fall{"copies_most", {{"copies", "9999"}}, 9999, {}, {}, {}},
                      Fall{"copies_with_sign", {{"copies", "+3"}}, {}, {}, {}, {}}),
    [](const ::testing::TestParamInfo<Fall>& i) { return std::string(i.param.name); });

}  // namespace
