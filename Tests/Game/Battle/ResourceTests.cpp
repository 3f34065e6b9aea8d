#include "Scripts/AI/AIController.h"
#include "Scripts/Bootstrap/CardLibrary.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Tests/Game/GameTest.h"

#include <set>

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

using Sounds = GameTest;

TEST_F(Sounds, OneSoundIsThrottledInRealTimeButNeverBlocksAnother) {
    StartEmpty();
    Time::SetScale(0);
    for (int request = 0; request < 4; ++request) {
        AudioManager::PlaySfx("click");
        host.Step(0.05f);
    }
    AudioManager::PlaySfx("place");
    AudioManager::PlaySfx("tick");
    AudioManager::PlaySfx("no such sound");
    EXPECT_EQ(TimesPlayed("click"), 2);
    EXPECT_EQ(host.recorder.sounds.size(), 4u);
}

// Hands out the shipped files and notes each one that the game asked for and did not get.
class ShippedResources : public GameTest, public ResourceFiles {
protected:
    std::optional<std::string> Read(const std::string& path) override {
        std::optional<std::string> file = host.resources.Read(path);
        if (!file)
            unshipped.push_back(path);
        return file;
    }

    std::vector<std::string> unshipped;
};

TEST_F(ShippedResources, HoldEverythingThatTheGameAsksFor) {
    host.resourcesInUse = this;
    // A match in which the computer plays both sides hears every sound and shows every effect.
    LaunchPractice();
    AwaitMatch();
    PlayCard(0, {12, 3});
    Player(Team::Blue).SetCardCollection(Player(Team::Red).CardCollection());
    Player(Team::Blue).Owner().Add<AI::AIController>().Configure(&Player(Team::Blue), &Referee());
    for (int second = 0; second < 40; ++second) {
        for (const Team team : {Team::Blue, Team::Red})
            Player(team).Owner().Get<EnergySystem>()->FillEnergy();
        host.RunFor(1);
    }
    Resign();
    for (const char* sound : {"click", "place", "win", "lose", "tick", "splat", "music"})
        EXPECT_GT(TimesPlayed(sound), 0) << sound;

    for (const char* path :
         {"ui/tile", "ui/panel", "ui/circle", "ui/glow", "ui/logo", "units/badge", "units/splat", "bg/arena_bg"})
        EXPECT_TRUE(Bootstrap::UnitFactory::LoadArt(path)) << path;
    EXPECT_TRUE(Resources::LoadFont("Fonts/Baloo2-ExtraBold"));
    EXPECT_TRUE(host.resources.Read("icon.png")) << "the window's icon";
    std::set<const Sprite*> pictures;
    for (const Data::Card& card : Player(Team::Red).CardCollection()) {
        EXPECT_NE(card->cardIcon->texture, &Resources::Sheet().GetTexture()) << card->cardName << " has a stand-in";
        pictures.insert(card->cardIcon);
    }
    EXPECT_EQ(pictures.size(), Bootstrap::CardLibrary::AllCardNames.size());

    EXPECT_THAT(unshipped, testing::IsEmpty());
    EXPECT_THAT(Resources::Missing(), testing::IsEmpty());
}

// How the shipped files are damaged: each is cut to a share of its length, or is missing at 0; the index of the
// pictures is cut too or left whole, so that it names pictures that cannot be decoded.
struct Damage {
    const char* name;
    int percentLeft;
    bool cutsIndex;
};

class BrokenResources : public GameTest, public testing::WithParamInterface<Damage>, public ResourceFiles {
    std::optional<std::string> Read(const std::string& path) override {
        if (GetParam().percentLeft == 0)
            return std::nullopt;
        const std::string whole = host.resources.Read(path).value_or("");
        if (path.ends_with(".json") && !GetParam().cutsIndex)
            return whole;
        return whole.substr(0, whole.size() * GetParam().percentLeft / 100);
    }

    void TearDown() override { host.Stop(); }
};

TEST_P(BrokenResources, LeaveAPlayableGameOfSquaresDiscsAndTheBuiltInFont) {
    host.resourcesInUse = this;
    LaunchPractice();
    AwaitMatch();
    PlayCard(0, {12, 3});
    host.RunFor(8);
    EXPECT_EQ(Player(Team::Blue).GetSpawnedUnits().size(), 1u);
    EXPECT_EQ(TextAt("TimerText").style.font, &Resources::DefaultFont());
    EXPECT_GT(host.Draw().Quads().size(), 1000u);
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
    // No empty frame stands where a picture could not be had.
    for (const char* screen : {"LoginScreen", "HomeScreen", "QuestsScreen", "TrophyScreen"}) {
        for (const auto& element : Find(screen).Children())
            EXPECT_THAT(element->name, testing::Not(testing::AnyOf("Logo", "BG"))) << screen;
    }
    Screenshot(fmt::format("resources-{}", GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Damaged, BrokenResources,
                         testing::Values(Damage{"Missing", 0, false}, Damage{"Cut", 60, false},
                                         Damage{"CutWithTheirIndex", 60, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace Tavrin::Tests
