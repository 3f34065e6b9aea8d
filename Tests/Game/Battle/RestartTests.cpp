/*
 * Checks what survives a rematch, a return to the menu and a restart of the app, and what has to
 * be forgotten. The restart test dirties the shared match settings and the time scale, asks for a
 * restart and takes a step before it looks at the new scene. The sound tests put the fixture
 * between the game and the host's resource files, so that each lookup is counted while the real
 * files are still handed out.
 */
#include "Engine/Scene/Time.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Tests/Game/GameTest.h"

#include <map>

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

using Restart = GameTest;

TEST_F(Restart, ARematchForgetsTheRankedMatchUnpausesAndLeavesTheMusicPlaying) {
    LaunchPractice();
    ASSERT_TRUE(IsShown("TutorialHint"));
    AwaitMatch();
    MatchContext::IsRanked = true;
    MatchContext::OpponentElo = 1500;
    MatchContext::MatchToken = "match-7";
    Time::SetScale(0);
    // The number of starts so far is kept, because the rematch must leave the running music alone
    // and not begin it again.
    const int musicStarts = TimesPlayed("music");
    ASSERT_GT(musicStarts, 0);

    MatchTeardown::Restart(true);
    // The map is cleared at once, but the new match is built in the next step, which draws a map
    // from 0 to 7.
    EXPECT_EQ(MatchContext::MapIndex, -1);
    host.Step();
    EXPECT_FALSE(MatchContext::IsRanked);
    EXPECT_EQ(MatchContext::OpponentElo, 1000);
    EXPECT_EQ(MatchContext::MatchToken, "");
    EXPECT_GE(MatchContext::MapIndex, 0);
    EXPECT_LT(MatchContext::MapIndex, 8);
    EXPECT_EQ(Time::Scale(), 1.0f);
    // The request to pass over the menu is used up by the start that it was made for.
    EXPECT_FALSE(MatchTeardown::SkipMenuOnce);
    EXPECT_TRUE(IsShown("Countdown"));
    EXPECT_FALSE(IsShown("HomeScreen"));
    EXPECT_FALSE(Profile().tutorialDone);
    EXPECT_FALSE(IsShown("TutorialHint")) << "a rematch goes straight into play, even before the tutorial is done";
    AwaitMatch();
    EXPECT_EQ(TimesPlayed("music"), musicStarts);

    MatchTeardown::Restart(false);
    host.Step();
    EXPECT_TRUE(IsShown("HomeScreen"));
    EXPECT_FALSE(Referee().IsPlaying());
}

// Counts what the game looks up among its resources.
class SoundPlayer : public GameTest, public ResourceFiles {
protected:
    void SetUp() override {
        // Set before the start, so that lookups made while starting are counted too.
        host.resourcesInUse = this;
        StartEmpty();
    }

    std::optional<std::string> Read(const std::string& path) override {
        // Counted before the file is looked for, so a path that leads nowhere has its count as
        // well.
        ++reads[path];
        return host.resources.Read(path);
    }

    std::map<std::string, int> reads;
};

TEST_F(SoundPlayer, AreMutedFromTheFirstOnceTheChoiceIsStoredAndAfterTheAppRestarts) {
    ASSERT_FALSE(AudioManager::IsMuted());
    AudioManager::SetMuted(true);
    AudioManager::PlaySfx("click");
    // A muted sound is still played and recorded, only with its muted mark set.
    ASSERT_EQ(host.recorder.sounds.size(), 1u);
    EXPECT_TRUE(host.recorder.sounds.back().muted);

    host.Stop();
    host.Start([] {});
    EXPECT_TRUE(AudioManager::IsMuted());
    AudioManager::PlayMusic();
    // A second request while the music plays does not start it again.
    AudioManager::PlayMusic();
    EXPECT_EQ(TimesPlayed("music"), 1);
    EXPECT_TRUE(host.recorder.sounds.back().muted);
    EXPECT_TRUE(host.recorder.sounds.back().playback.loop);

    AudioManager::SetMuted(false);
    AudioManager::PlaySfx("place");
    EXPECT_FALSE(host.recorder.sounds.back().muted);
}

TEST_F(SoundPlayer, AMissingClipStaysSilentAndIsLookedForOnce) {
    for (int request = 0; request < 3; ++request) {
        AudioManager::PlaySfx("no such sound");
        // The pause keeps the throttling of repeated sounds from being the reason for a single
        // lookup.
        host.Step(0.1f);
    }
    EXPECT_TRUE(host.recorder.sounds.empty());
    EXPECT_EQ(reads["Audio/no such sound.ogg"], 1);
}

} // namespace Tavrin::Tests
