#include "Engine/Foundation/Json.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/CopyRevision.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/TextFit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Tavrin::Tests {
namespace {

using Core::AccountService;
using nlohmann::json;

// The same account played on another device, as this device hears of it from the backend.
class AnotherDevice : public MenuTest {
protected:
    // Signed in, and in step with the cloud's copy.
    void SignedIn() {
        Launch();
        SignInAs("Ada");
        TakeTheUpload();
    }

    // Every upload under way, and each that follows it, is taken.
    void TakeTheUpload() {
        for (bool answered = true; answered;) {
            answered = false;
            for (auto& exchange : host.http.exchanges) {
                if (exchange.IsOpen() && !exchange.answer && exchange.request.url.ends_with("profile.php")) {
                    exchange.Answer(200, R"({"ok":true})");
                    answered = true;
                }
            }
            host.RunFor(0.1f);
        }
    }

    std::string LastUrl() const { return host.http.exchanges.back().request.url; }

    // The backend's answer to the question whether the device is in step: no, the cloud holds `copy`.
    void AnswerWithNewer(const json& copy) {
        const std::string text = copy.dump();
        host.http.exchanges.back().Answer(
            200, json{{"ok", true}, {"revision", Data::CopyRevision::Of(text)}, {"profile", text}}.dump());
        host.Step();
    }

    void AnswerInStep() {
        const std::string base = json::parse(host.http.exchanges.back().request.jsonBody.value())["base"];
        host.http.exchanges.back().Answer(200, json{{"ok", true}, {"revision", base}, {"profile", ""}}.dump());
        host.Step();
    }

    static json CopyMadeElsewhere(int coins, int losses) {
        json copy = json::parse(Engine::Json::Write(Profile()));
        copy["coins"] = coins;
        copy["losses"] = losses;
        copy["gamesPlayed"] = losses;
        copy["device"] = "elsewhere";
        return copy;
    }
};

TEST_F(AnotherDevice, AMatchStartsFromTheCopyThatAnotherDeviceSavedMeanwhile) {
    SignedIn();
    Tap("PlayButton");
    ASSERT_THAT(LastUrl(), testing::EndsWith("cloud.php"));
    host.RunFor(0.5f);
    EXPECT_TRUE(IsShown("HomeScreen")) << "the match waits for the answer";
    const std::size_t requests = host.http.exchanges.size();
    Tap("PlayButton");
    EXPECT_EQ(host.http.exchanges.size(), requests) << "one question for any number of taps";

    AnswerWithNewer(CopyMadeElsewhere(777, 4));
    AwaitMatch();
    EXPECT_EQ(Profile().coins, 777);
    Resign();
    EXPECT_EQ(Profile().losses, 5) << "the match counts on top of the other device's";
    EXPECT_FALSE(IsShown("ProgressNotice")) << "nothing of this device's was given up";
}

class SlowBackend : public AnotherDevice, public testing::WithParamInterface<float> {};

// A backend that is gone or slow holds a match up for a few seconds at most, on a slow phone too.
TEST_P(SlowBackend, AMatchWaitsForNoBackendThatDoesNotAnswer) {
    const float frame = GetParam();
    SignedIn();
    Tap("PlayButton");
    host.RunFor(AccountService::LongestCatchUpWait - 0.3f, frame);
    EXPECT_TRUE(IsShown("HomeScreen"));
    host.RunFor(0.5f, frame);
    EXPECT_FALSE(IsShown("HomeScreen"));
    AwaitMatch();
}

INSTANTIATE_TEST_SUITE_P(, SlowBackend, testing::Values(1.0f / 60, 0.1f));

class ProgressNoticeOnDisplay : public AnotherDevice, public testing::WithParamInterface<Display> {
protected:
    ProgressNoticeOnDisplay() { host.window = GetParam().window; }
};

// A match lost here while another device won: the panel said "+40 COINS", and the notice says that they went.
TEST_P(ProgressNoticeOnDisplay, TheGameOverPanelIsFollowedByWhatWasNotKept) {
    SignedIn();
    Tap("PlayButton");
    AnswerInStep();
    AwaitMatch();
    Resign();
    ASSERT_TRUE(IsShown("GameOverPanel"));
    ASSERT_THAT(LastUrl(), testing::EndsWith("profile.php"));
    json elsewhere = CopyMadeElsewhere(500, 0);
    elsewhere["wins"] = 1;
    elsewhere["gamesPlayed"] = 1;
    host.http.exchanges.back().Answer(
        409, json{{"ok", false}, {"error", "newer elsewhere"}, {"profile", elsewhere.dump()}}.dump());
    host.RunFor(0.1f);

    ASSERT_TRUE(IsShown("ProgressNotice"));
    EXPECT_EQ(TextOf("ProgressNotice/Body"),
              "THIS ACCOUNT HAS NEWER PROGRESS FROM ANOTHER DEVICE, AND THE GAME GOES ON "
              "FROM THERE. NOT KEPT FROM HERE: 1 MATCH AND 40 COINS.");
    EXPECT_EQ(MisplacedTexts(Find("ProgressNotice")), Texts{});
    Screenshot(fmt::format("{}-progress-not-kept", GetParam().name));
    Tap("OkButton");
    Tap("HomeButton");
    host.RunFor(0.2f);
    EXPECT_EQ(TextOf("HomeScreen/Record"), "WINS 1   ·   LOSSES 0");
}

INSTANTIATE_TEST_SUITE_P(Displays, ProgressNoticeOnDisplay, testing::ValuesIn(Displays), Display::NameOf);

} // namespace
} // namespace Tavrin::Tests
