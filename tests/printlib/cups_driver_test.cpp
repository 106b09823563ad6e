// The CUPS driver as a program that loads it directly uses it: a record handed out, some of
// its fields changed and flagged, and the result stored as the queue's default settings.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/printer/pagino_driver.h"
#include "private_cups.h"

namespace {

class CupsDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cups.running()) << "cupsd did not start";
        ASSERT_TRUE(cups.addQueue("Buero"));
        driver = dlopen(PAGICUPS_DRIVER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(driver, nullptr) << dlerror();
        extDeviceMode = reinterpret_cast<PaginoExtDeviceMode>(dlsym(driver, "ExtDeviceMode"));
        ASSERT_NE(extDeviceMode, nullptr);
    }
    void TearDown() override {
        if (driver != nullptr) dlclose(driver);
    }

    // One call of the driver on a thread of its own, which sees the private server (libcups
    // reads CUPS_SERVER once per thread); the record has the size the driver reports.
    int32_t call(std::vector<char>* output, const std::vector<char>* input, int16_t mode) {
        int32_t result = -1;
        std::thread([&] {
            const int32_t size =
                extDeviceMode(0, driver, nullptr, "Buero", "CUPS:", nullptr, nullptr, 0);
            if (size < static_cast<int32_t>(sizeof(DEVMODE))) return;
            if (output != nullptr) output->assign(static_cast<std::size_t>(size), '\0');
            result = extDeviceMode(
                0, driver, output != nullptr ? reinterpret_cast<DEVMODE*>(output->data()) : nullptr,
                "Buero", "CUPS:",
                input != nullptr ? reinterpret_cast<const DEVMODE*>(input->data()) : nullptr,
                nullptr, mode);
        }).join();
        return result;
    }
    static DEVMODE& record(std::vector<char>& bytes) {
        return *reinterpret_cast<DEVMODE*>(bytes.data());
    }

    testing_support::PrivateCups cups;
    void* driver = nullptr;
    PaginoExtDeviceMode extDeviceMode = nullptr;
};

struct DimensionRow {
    const char* name;
    uint32_t flag;
    int16_t DEVMODE::*member;
    int16_t value;
    const char* option;  // what lpoptions then shows
};

class PaperDimension : public CupsDriver, public ::testing::WithParamInterface<DimensionRow> {};

// A length or width flagged on its own, its paper code left as handed out, makes the paper
// a size of the user's own; it is stored, never dropped while the call reports success.
TEST_P(PaperDimension, ChangedAloneIsStoredAsTheUsersOwnSize) {
    const DimensionRow& row = GetParam();
    std::vector<char> handed;
    ASSERT_EQ(call(&handed, nullptr, DM_OUT_BUFFER), 1);
    ASSERT_EQ(record(handed).dmPaperSize, 9);
    std::vector<char> input = handed;
    record(input).dmFields = row.flag;
    record(input).*row.member = row.value;
    ASSERT_EQ(call(nullptr, &input, DM_IN_BUFFER | DM_OUT_DEFAULT), 1);
    const std::string options = " " + cups.output({"lpoptions", "-p", "Buero"}) + " ";
    EXPECT_NE(options.find(std::string(" ") + row.option + " "), std::string::npos) << options;
    std::vector<char> after;
    ASSERT_EQ(call(&after, nullptr, DM_OUT_BUFFER), 1);
    EXPECT_EQ(record(after).dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(record(after).*row.member, row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PaperDimension,
    ::testing::Values(DimensionRow{"width", DM_PAPERWIDTH, &DEVMODE::dmPaperWidth, 1000,
                                   "media=Custom.100x297mm"},
                      DimensionRow{"length", DM_PAPERLENGTH, &DEVMODE::dmPaperLength, 1500,
                                   "media=Custom.210x150mm"}),
    [](const auto& info) { return std::string(info.param.name); });

// A paper code changed with stale dimensions beside it: the code is the caller's choice.
TEST_F(CupsDriver, PaperCodeWinsOverTheDimensionsHandedOut) {
    std::vector<char> handed;
    ASSERT_EQ(call(&handed, nullptr, DM_OUT_BUFFER), 1);
    std::vector<char> input = handed;
    record(input).dmFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
    record(input).dmPaperSize = 1;  // Letter; width and length still A4's
    ASSERT_EQ(call(nullptr, &input, DM_IN_BUFFER | DM_OUT_DEFAULT), 1);
    const std::string options = " " + cups.output({"lpoptions", "-p", "Buero"}) + " ";
    EXPECT_NE(options.find(" media=na_letter_8.5x11in "), std::string::npos) << options;
}

}  // namespace
