/*
 * Checks that LocalBrowser::openPage passes an address to its opener only if it is a web address,
 * and records the request either way. The parameterized test installs an opener that collects
 * addresses, then compares these with the openPage record and the log. A second test installs no
 * opener and expects the record alone.
 */
#include "engine/services/LocalBrowser.h"

#include "engine/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/internal/CallRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::services {
namespace {

struct Address {
    const char* address;
    bool opened;
};

class LocalBrowserTest : public testing::TestWithParam<Address> {
protected:
    testing_support::TempDir dir_;
    MainThreadQueue queue_;
    // Built from dir_ and queue_, so it must stay declared after both.
    LocalBrowser browser_{dir_.path(), [] { return 1.0; }, queue_};
};

// Only a web address reaches the opener, whole and as it was given; every request is recorded.
TEST_P(LocalBrowserTest, HandsOnlyWebAddressesToTheOpener) {
    std::vector<std::string> opened;
    browser_.setOpener([&](const std::string& address) { opened.push_back(address); });
    engine::LogCapture log;
    browser_.openPage(GetParam().address);
    EXPECT_EQ(opened,
              GetParam().opened ? std::vector<std::string>{GetParam().address} : std::vector<std::string>{});
    auto calls = browser_.recorder().callsNamed("openPage");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["address"], GetParam().address);
    EXPECT_EQ(calls[0]["opened"], GetParam().opened);
    EXPECT_EQ(log.count("not a web address"), GetParam().opened ? 0 : 1);
}

// The refused addresses cover other schemes, an empty text, a leading dash that a command line
// would read as an option, and a space or line break inside an otherwise good address.
INSTANTIATE_TEST_SUITE_P(Addresses, LocalBrowserTest,
                         testing::Values(Address{"https://knockabout.example.com/privacy-policy", true},
                                         Address{"http://example.com/a?b=c&d=e;f", true},
                                         Address{"file:///etc/passwd", false}, Address{"--help", false},
                                         Address{"https://example.com/a b", false},
                                         Address{"https://example.com/\n--x", false}, Address{"", false},
                                         Address{"javascript:alert(1)", false}));

TEST(LocalBrowserHeadlessTest, WithoutAnOpenerARequestIsOnlyRecorded) {
    testing_support::TempDir dir;
    MainThreadQueue queue;
    LocalBrowser browser(
        dir.path(), [] { return 1.0; }, queue);
    browser.openPage("https://example.com/");
    auto calls = browser.recorder().callsNamed("openPage");
    ASSERT_EQ(calls.size(), 1u);
    // The address itself is a valid one, so the field tells whether an opener was given the page,
    // not whether the address was acceptable.
    EXPECT_EQ(calls[0]["opened"], false);
}

} // namespace
} // namespace engine::services
