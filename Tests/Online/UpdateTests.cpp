/*
 * Publishes a version document on the test's own server and checks the update screen that the game
 * makes of it. Publish comes before LaunchOnDevice, so that the document, the host and the
 * device's version are in place when the game checks.
 */
#include "Tests/Online/OnlineTest.h"

namespace Tavrin::Tests {
namespace {

// The backend's site folder serves the version document. A process checks once, so each case is a test of its own.
class UpdatesOnline : public OnlineTest {
protected:
    void Publish(const std::string& document) {
        server.Folder().Write("site/version.json", document);
        host.device.settings["update-host"] = server.Url();
        host.device.versionCode = 41;
    }
};

TEST_F(UpdatesOnline, AnOptionalUpdateCanBePutOff) {
    // The device's 41 is below 42 but not below the minimum of 40, so the update may wait. The
    // size is 50 × 1024 × 1024 bytes, shown as 50 MB.
    Publish(R"({"versionCode":42,"versionName":"1.2","minVersionCode":40,"url":"https://get.test/arena-1.2.zip",)"
            R"("notes":"Night maps.","size":52428800})");
    LaunchOnDevice(1);
    ASSERT_TRUE(Await([] { return IsShown("UpdateScreen"); })) << server.Log();
    EXPECT_EQ(TextOf("UpdateScreen/Body"),
              "A newer version of Tavrin Arena is available.\n\nNight maps.\n\nDownload size: 50 MB");
    Tap("DownloadButton");
    EXPECT_THAT(host.device.openedUrls, testing::ElementsAre("https://get.test/arena-1.2.zip"));
    Tap("LaterButton");
    EXPECT_FALSE(IsShown("UpdateScreen"));
    Tap("GuestButton");
    EXPECT_TRUE(IsShown("HomeScreen"));
}

TEST_F(UpdatesOnline, ARequiredUpdateCannotBeClosedAndItsAddressStaysOnTheUpdateHost) {
    // Here 41 is below the minimum of 45. Joined to the host without a slash, this address would
    // turn the real host into user info and lead to elsewhere.test.
    Publish(R"({"versionCode":50,"minVersionCode":45,"url":"@elsewhere.test/arena.zip"})");
    LaunchOnDevice(1);
    ASSERT_TRUE(Await([] { return IsShown("UpdateScreen"); })) << server.Log();
    EXPECT_EQ(TextOf("UpdateScreen/Body"), "This version is no longer supported and must be updated to keep playing.");
    EXPECT_FALSE(IsShown("LaterButton"));
    Tap("DownloadButton");
    Tap("DownloadButton");
    EXPECT_THAT(host.device.openedUrls, testing::Each(server.Url() + "/@elsewhere.test/arena.zip"));
    // Each also accepts an empty list, so the number of opened addresses is checked as well.
    EXPECT_EQ(host.device.openedUrls.size(), 2U);
    EXPECT_TRUE(IsShown("UpdateScreen"));
}

} // namespace
} // namespace Tavrin::Tests
