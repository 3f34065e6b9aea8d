/*
 * Follows an answer from the update host to its log lines, its announcement and the address that
 * gets opened. The parameterized test drives one request from Check through the scripted backend's
 * answer to Download, then compares everything the host recorded with its case. The other tests
 * call Read directly, or take away one of the two values that the fixture sets and Check needs,
 * and expect no request.
 */
#include "Scripts/Core/Services/UpdateService.h"
#include "Tests/Game/Services/ServiceTest.h"

namespace Tavrin::Core {

using namespace testing;

// A process checks only once, so each case is a test of its own.
struct UpdateCase {
    const char* name;
    int status;
    std::string answer;
    // A case that leaves this out expects no line at all; the same goes for the opened address.
    std::string logged;
    std::string opened;
    bool warns = false; // The line is a warning rather than news.
};

// The offered 42 is newer than the installed 41, and the minimum of 41 is already met, so the
// expected line carries no REQUIRED mark.
UpdateCase Announcing(const char* name, const std::string& url, const std::string& opened) {
    return {name, 200, R"({"versionCode":42,"minVersionCode":41,"url":")" + url + R"("})", "[Update] 41 -> 42", opened};
}

class UpdateTest : public ServiceTest {
protected:
    UpdateTest() {
        host.device.settings["update-host"] = "https://get.test/";
        host.device.versionCode = 41;
    }
};

class UpdateAnswerTest : public UpdateTest, public WithParamInterface<UpdateCase> {};

TEST_P(UpdateAnswerTest, IsAnnouncedOnlyWhenNewerAndOpensASafeAddress) {
    const UpdateCase& c = GetParam();
    std::size_t announcements = 0;
    // The listener outlives the reload below, so an announcement made after it is still counted.
    UpdateService::OnUpdateAvailable.Subscribe(Listener(), [&](const auto&) { ++announcements; });
    UpdateService::Check();
    ReloadScene();
    // This second check must send nothing, although the scene was reloaded in between.
    UpdateService::Check();
    ASSERT_EQ(backend.RequestCount(), 1U);
    EXPECT_THAT(backend.Last().request, FieldsAre("https://get.test/version.json?installed=41", Eq(std::nullopt), 10));

    backend.Answer(c.status, c.answer);
    // Called in each case, even where no update was announced, to show that nothing is opened
    // then.
    UpdateService::Download();
    const auto listOf = [](const std::string& text) { return std::vector(text.empty() ? 0 : 1, text); };
    EXPECT_EQ(host.recorder.lines, listOf(c.logged));
    // A warning is expected in both lists, news only among the lines.
    EXPECT_EQ(host.recorder.complaints, listOf(c.warns ? c.logged : ""));
    EXPECT_EQ(host.device.openedUrls, listOf(c.opened));
    EXPECT_EQ(announcements, listOf(c.opened).size());
}

// Current has a minimum of 50 above the installed 41, yet offers nothing newer and so stays
// silent. Required names no url and opens the host itself. In OtherHost the slash before the @
// keeps it in the path; without it, get.test would be read as a user name and evil.test as the
// host.
INSTANTIATE_TEST_SUITE_P(, UpdateAnswerTest,
                         Values(UpdateCase{"Current", 200, R"({"versionCode":41,"minVersionCode":50})"},
                                UpdateCase{"Missing", 404, R"({"versionCode":42})", "[Update] check failed: HTTP 404"},
                                UpdateCase{"Rubbish", 200, "<html>",
                                           "[Update] bad version.json: the text is not a JSON object", "", true},
                                UpdateCase{"Required", 200, R"({"versionCode":42,"minVersionCode":42})",
                                           "[Update] 41 -> 42 (REQUIRED)", "https://get.test"},
                                Announcing("Absolute", "https://shop.test/a", "https://shop.test/a"),
                                Announcing("Rooted", "/a.zip", "https://get.test/a.zip"),
                                Announcing("OtherScheme", "httpx:run", "https://get.test/httpx:run"),
                                Announcing("OtherHost", "@evil.test", "https://get.test/@evil.test")),
                         [](const auto& test) { return test.param.name; });

TEST_F(UpdateTest, ADocumentWithoutAVersionCodeOfItsOwnNamesNoVersionWhateverIsInstalled) {
    // With -1 installed even 0 would count as newer, so the empty results come from the document
    // alone.
    EXPECT_EQ(UpdateService::Read("https://get.test", -1, R"({"versionName":"2.0","url":"/a.zip"})"), std::nullopt);
    EXPECT_EQ(UpdateService::Read("https://get.test", -1, R"({"versionCode":0})"), std::nullopt);
    EXPECT_EQ(UpdateService::Read("https://get.test", -1, R"({"versionCode":1})").value().versionCode, 1);
}

TEST_F(UpdateTest, NoCheckIsMadeWithoutAHost) {
    host.device.settings.clear();
    UpdateService::Check();
    EXPECT_EQ(backend.RequestCount(), 0U);
}

TEST_F(UpdateTest, NoCheckIsMadeWithoutAVersionCode) {
    host.device.versionCode.reset();
    UpdateService::Check();
    EXPECT_EQ(backend.RequestCount(), 0U);
    EXPECT_THAT(host.recorder.complaints, ElementsAre("[Update] could not read versionCode: no package"));
}

} // namespace Tavrin::Core
