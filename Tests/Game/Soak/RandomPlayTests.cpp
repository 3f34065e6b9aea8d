#include "Engine/Platform/Screen.h"
#include "Tests/Game/GameTest.h"
#include "Tests/Support/BackendScript.h"

#include <cstdlib>
#include <memory>
#include <random>

namespace Tavrin::Tests {
namespace {

using Action = Engine::PointerEvent::Action;
using Engine::Vec2;

// What the network may answer, right and wrong: the shapes of the backend's answers, refusals, pages of a proxy and
// broken text.
const std::string Answers[] = {
    R"({"ok":true,"error":"","session":"token","name":"Ann","profile":""})",
    R"({"ok":true,"error":"","session":"token","name":"Ann","profile":"{\"coins\":5000,\"rank\":1800}"})",
    R"({"ok":true,"matched":true,"name":"Bob","elo":1010,"isBot":false,"deck":"Scout,Tank","levels":3,"matchToken":"m"})",
    R"({"ok":true,"elo":1016,"delta":16})",
    R"({"ok":true,"top":[{"name":"Ann","elo":1200}],"myRank":1,"myElo":1200})",
    R"({"ok":true,"guilds":[{"id":"g","name":"Painters","tag":"PNT","members":3,"matches":40}]})",
    R"({"ok":true,"error":"","coins":100,"id":""})",
    R"({"versionCode":9,"versionName":"9.0","required":false,"notes":"[b]new[/b]","url":"https://get.test/x"})",
    R"({"ok":false,"error":"please sign in again"})",
    R"({"ok":false,"error":"slow down","retryAfter":3})",
    R"({"ok":"yes","elo":"high","top":{}})",
    "<html><body>502 Bad Gateway</body></html>",
    "",
    "{",
    "null",
    "[]",
    "\xff\xfe{\"ok\":true}",
};

const int Statuses[] = {200, 200, 200, 200, 400, 401, 404, 429, 500, 502, 503};

const Engine::Vec2i WindowSizes[] = {{1080, 1920}, {1080, 2400}, {720, 1280}, {390, 844}, {320, 480},
                                     {1280, 720},  {2560, 1440}, {600, 600},  {1, 1}};

const std::string Typed[] = {"a", "Ann", "ann@example.com", "Zoë", "Łódź", "Юлия", "Ωmega", "  ", "😀", "\t\n", "x@"};

// Plays the whole game with random fingers, keys, windows, days and network answers, the same ones in every run.
class RandomPlay : public GameTest {
protected:
    RandomPlay() {
        host.device.settings["update-host"] = "https://get.test";
        host.seed = 11;
    }

    float Between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    template <class Range>
    const auto& Pick(const Range& range) {
        return range[std::uniform_int_distribution<std::size_t>(0, std::size(range) - 1)(random)];
    }
    Vec2 Anywhere() {
        const Vec2 size = Engine::Screen::Size();
        return {Between(0, size.x), Between(0, size.y)};
    }

    // One frame's worth of doings, then the frame.
    void PlayOneFrame() {
        AnswerSomeRequests();
        if (Chance(0.0005))
            host.window.size = Pick(WindowSizes);
        if (Chance(0.0003))
            host.device.today += std::chrono::days(std::uniform_int_distribution(-3, 40)(random));
        if (Chance(0.001))
            return host.Stall(Between(0.1f, 30));
        if (Chance(0.004))
            return host.Wheel(Anywhere(), Between(-3, 3));
        if (Chance(0.01) && host.device.openKeyboard)
            return host.Type(Pick(Typed));
        if (Chance(0.002))
            return host.Press(static_cast<Engine::EditKey>(std::uniform_int_distribution(0, 6)(random)));
        MoveFingers();
        host.Step();
    }

    // Taps, drags and now and then a second finger for a pinch.
    void MoveFingers() {
        for (int finger = 0; finger < 2; ++finger) {
            bool& down = fingerDown[finger];
            Vec2& at = fingerAt[finger];
            if (!down && Chance(finger == 0 ? 0.05 : 0.003)) {
                at = Anywhere();
                Hosts::HeadlessHost::Finger(Action::Press, at, finger);
                down = true;
            } else if (down && Chance(0.2)) {
                Hosts::HeadlessHost::Finger(Chance(0.05) ? Action::Cancel : Action::Release, at, finger);
                down = false;
            } else if (down) {
                at += Vec2{Between(-40, 40), Between(-40, 40)};
                Hosts::HeadlessHost::Finger(Action::Move, at, finger);
            }
        }
    }

    // Some answers come at once, some late, some never; some are refusals or not what was asked for.
    void AnswerSomeRequests() {
        for (auto& exchange : host.http.exchanges) {
            if (!exchange.IsOpen() || exchange.answer || !Chance(0.05))
                continue;
            if (Chance(0.1))
                exchange.Fail("no route");
            else
                exchange.Answer(Pick(Statuses), Pick(Answers));
        }
        while (!host.http.exchanges.empty() && !host.http.exchanges.front().IsOpen())
            host.http.exchanges.pop_front();
    }

    // Each save leaves a file that reads back as the profile that was saved. The event outlives the test, whose
    // handler then does nothing.
    void WatchSaves() {
        Data::ProfileService::OnSaved.Subscribe([this, live = std::weak_ptr(alive)](const Data::PlayerProfile& saved) {
            if (live.expired())
                return;
            ++saves;
            const std::optional<std::string> text = host.storage.Read(Data::ProfileService::FileName);
            ASSERT_TRUE(text);
            const std::optional<Data::PlayerProfile> read = Engine::Json::Read<Data::PlayerProfile>(*text);
            ASSERT_TRUE(read) << *text;
            EXPECT_EQ(Engine::Json::Write(*read), Engine::Json::Write(saved));
        });
    }

    int saves = 0;

    BackendScript backend{host};
    std::mt19937 random{7};
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool fingerDown[2] = {false, false};
    Vec2 fingerAt[2] = {};
};

// TAVRIN_FRAMES sets how many; the soak plays a million.
TEST_F(RandomPlay, FramesOfAnyInputAndAnswerBreakNothingAndSaveTheProfileWhole) {
    const char* wanted = std::getenv("TAVRIN_FRAMES");
    const long frames = wanted ? std::atol(wanted) : 20'000;
    WatchSaves();
    Launch();
    for (long frame = 0; frame < frames && !HasFatalFailure(); ++frame)
        PlayOneFrame();
    EXPECT_GT(saves, 0);
    EXPECT_GE(Profile().coins, 0);
}

} // namespace
} // namespace Tavrin::Tests
