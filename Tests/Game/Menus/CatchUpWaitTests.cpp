#include "Engine/Foundation/Json.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/CopyRevision.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace Tavrin::Tests {
namespace {

using Core::AccountService;
using nlohmann::json;

// How the backend meets the question asked before a match, and when.
struct Backend {
    const char* name;
    // Seconds after the tap on PRACTICE that the answer comes; never, when negative.
    float answerAfter;
    // Answers the question, where `base` names the copy that the device's progress was made from, and returns the
    // copy that another device saved, when the answer carries one.
    std::function<std::string(Hosts::ScriptedHttp::Exchange&, const std::string& base)> answer;
};

json CopyMadeElsewhere() {
    json copy = json::parse(Engine::Json::Write(Data::ProfileService::Load()));
    copy["coins"] = 777;
    copy["losses"] = 4;
    copy["gamesPlayed"] = 4;
    copy["device"] = "elsewhere";
    return copy;
}

const Backend Backends[] = {
    {"Gone", 0,
     [](auto& exchange, const std::string&) {
         exchange.Fail("Couldn't connect to server");
         return std::string();
     }},
    {"Refuses", 0,
     [](auto& exchange, const std::string&) {
         exchange.Answer(500, "Internal Server Error");
         return std::string();
     }},
    {"RefusesTheSession", 0,
     [](auto& exchange, const std::string&) {
         exchange.Answer(401, R"({"ok":false,"error":"sign in again"})");
         return std::string();
     }},
    {"Silent", -1, {}},
    {"SlowAndInStep", 5,
     [](auto& exchange, const std::string& base) {
         exchange.Answer(200, json{{"ok", true}, {"revision", base}, {"profile", ""}}.dump());
         return std::string();
     }},
    {"SlowWithANewerCopy", 5,
     [](auto& exchange, const std::string&) {
         const std::string copy = CopyMadeElsewhere().dump();
         exchange.Answer(200, json{{"ok", true}, {"revision", Data::CopyRevision::Of(copy)}, {"profile", copy}}.dump());
         return copy;
     }},
};

class CatchUpWait : public MenuTest, public testing::WithParamInterface<std::tuple<Backend, float>> {
protected:
    // Signed in and in step with the cloud's copy, with no request open.
    void SignedIn() {
        Launch();
        SignInAs("Ada");
        for (bool answered = true; answered;) {
            answered = false;
            for (auto& exchange : host.http.exchanges) {
                if (exchange.IsOpen() && !exchange.answer) {
                    exchange.Answer(200,
                                    exchange.request.url.ends_with("cloud.php")
                                        ? json{{"ok", true}, {"revision", BaseOf(exchange)}, {"profile", ""}}.dump()
                                        : R"({"ok":true})");
                    answered = true;
                }
            }
            host.RunFor(0.1f);
        }
    }

    static std::string BaseOf(const Hosts::ScriptedHttp::Exchange& exchange) {
        return json::parse(exchange.request.jsonBody.value()).value("base", "");
    }

    static json UploadOf(const Hosts::ScriptedHttp::Exchange& exchange) {
        return json::parse(exchange.request.jsonBody.value());
    }
};

// Whatever the backend does, a match waits for it no longer than the longest wait, on a slow phone too, and its
// result is kept and goes up.
TEST_P(CatchUpWait, AMatchStartsWithinItsWaitAndItsResultIsKept) {
    const auto& [backend, frame] = GetParam();
    SignedIn();
    const int losses = Profile().losses;
    Tap("PlayButton");
    ASSERT_TRUE(host.http.exchanges.back().request.url.ends_with("cloud.php"));
    auto& question = host.http.exchanges.back();
    const std::string base = BaseOf(question);

    float waited = 0;
    bool answered = false;
    std::string elsewhere;
    const auto answerWhenDue = [&] {
        if (!answered && backend.answerAfter >= 0 && waited >= backend.answerAfter) {
            elsewhere = backend.answer(question, base);
            answered = true;
        }
    };
    for (; IsShown("HomeScreen") && waited < 10; waited += frame) {
        answerWhenDue();
        host.Step(frame);
    }
    ASSERT_FALSE(IsShown("HomeScreen"));
    const float longest = backend.answerAfter == 0 ? 2 * frame : AccountService::LongestCatchUpWait + 2 * frame;
    EXPECT_LE(waited, longest) << "the match waited for the backend";
    if (backend.answerAfter > 0) {
        EXPECT_GE(waited, AccountService::LongestCatchUpWait - frame) << "the match gave up the answer early";
    }

    // A slow answer comes in while the match counts down, or during it.
    for (; waited < 20 && (!Referee().IsPlaying() || waited < 6); waited += frame) {
        answerWhenDue();
        host.Step(frame);
    }
    Resign();
    host.RunFor(0.5f, frame);
    ASSERT_TRUE(IsShown("GameOverPanel"));
    const int expected = (elsewhere.empty() ? losses : 4) + 1;
    EXPECT_EQ(Profile().losses, expected);
    EXPECT_EQ(StoredProfile().losses, expected);
    ASSERT_TRUE(host.http.exchanges.back().request.url.ends_with("profile.php"));
    const json upload = UploadOf(host.http.exchanges.back());
    EXPECT_EQ(json::parse(upload["profile"].get<std::string>())["losses"], expected) << "the result goes up";
    EXPECT_EQ(upload["base"], elsewhere.empty() ? base : Data::CopyRevision::Of(elsewhere));
    EXPECT_FALSE(IsShown("ProgressNotice")) << "nothing made here was given up";
}

INSTANTIATE_TEST_SUITE_P(, CatchUpWait, testing::Combine(testing::ValuesIn(Backends), testing::Values(1.0f / 60, 0.1f)),
                         [](const auto& info) {
                             return fmt::format("{}At{}Fps", std::get<0>(info.param).name,
                                                std::lround(1 / std::get<1>(info.param)));
                         });

} // namespace
} // namespace Tavrin::Tests
