/*
 * Plays whole practice matches through the screen, by tap, drag, mouse and wheel, and reads the
 * outcome from texts, units, sounds and the stored profile. A match goes from its countdown
 * through 180 s of play and 60 s of overtime to a result, and may end early by resigning or by
 * dominance. Where the computer would disturb the count of units or the ground, it is switched off
 * before play begins. The last part repeats a match at two screen heights to check the layout and
 * the number of draw batches.
 */
#include "Engine/Graphics/Camera.h"
#include "Scripts/AI/AIController.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Tests/Game/GameTest.h"
#include "Tests/Support/TextFit.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using testing::HasSubstr;
using testing::StartsWith;
using Action = PointerEvent::Action;

// A practice match with a deck of towers that all cost 3 or 4, played by touch.
class Match : public GameTest {
protected:
    void Begin(bool tutorialDone = true) {
        LaunchTowerPractice(tutorialDone);
        // Noted before anything is earned, so that CoinsEarned gives the reward of this match
        // alone, whatever the profile began with.
        coinsAtStart = Profile().coins;
    }

    void BeginAlone() {
        Begin();
        // Switched off before the countdown ends, so the computer never gets to place a unit.
        Computer().SetEnabled(false);
        AwaitMatch();
    }

    static AI::AIController& Computer() { return *Player(Team::Red).Owner().Get<AI::AIController>(); }
    static std::size_t UnitsOf(Team team) { return Player(team).GetSpawnedUnits().size(); }
    int CoinsEarned() const { return StoredProfile().coins - coinsAtStart; }

    int coinsAtStart = 0;
};

TEST_F(Match, ANewPlayerIsTaughtToPlaceATowerThatPaintsAndIsPaidAtTheEnd) {
    Begin(false);
    EXPECT_EQ(TextOf("Countdown"), "3");
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("WELCOME TO THE ARENA!"));
    EXPECT_FLOAT_EQ(Computer().minDecisionInterval, 3.5f);
    EXPECT_FLOAT_EQ(Computer().maxDecisionInterval, 6.0f);
    EXPECT_FLOAT_EQ(Computer().placementRandomness, 0.7f);
    PlayCard(0, {12, 2});
    EXPECT_EQ(UnitsOf(Team::Blue), 0u) << "placed during the countdown";
    AwaitMatch();
    EXPECT_EQ(TimesPlayed("tick"), 4);
    EXPECT_EQ(TimesPlayed("music"), 1);
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("NOW TAP"));

    // Read before the tap, because playing the card changes what the hand holds.
    const Data::Card card = Player(Team::Blue).CardHand()->GetCardAt(0);
    // The card picked during the countdown is still chosen, so a tap on the board is enough.
    host.Tap(OnScreen({12, 2}));
    EXPECT_TRUE(IsShown(card->cardName + "_Blue"));
    // The meter starts at 5, so a card that costs 3 leaves "2/10" and one that costs 4 leaves
    // "1/10".
    EXPECT_EQ(TextOf("EnergyText"), fmt::format("{}/10", 5 - card->energyCost));
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("TOWERS PAINT"));
    Screenshot("tutorial");

    const float atHome = Referee().Territory()->BluePercentage();
    // Just long enough for the last hint to go: it is still up after 6.5 s in the next test. The
    // tutorial counts as done only once that hint has had its time.
    host.RunFor(7.1f);
    EXPECT_GT(Referee().Territory()->BluePercentage(), atHome);
    EXPECT_FALSE(IsShown("TutorialHint"));
    EXPECT_TRUE(StoredProfile().tutorialDone);

    Resign();
    EXPECT_EQ(TextOf("ResultText"), "DEFEAT");
    EXPECT_EQ(CoinsEarned(), 40);
    EXPECT_EQ(StoredProfile().losses, 1);
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
}

TEST_F(Match, ATutorialLeftBeforeItsLastHintHasHadItsTimeBeginsAgainWithTheNextPractice) {
    Begin(false);
    AwaitMatch();
    Tap("CardSlot0");
    host.RunFor(0.1f);
    // A second tap on the same slot lets the card go. The hint does not step back when that
    // happens.
    Tap("CardSlot0");
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("NOW TAP")) << "after the card was let go again";
    PlayCard(1, {12, 2});
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("TOWERS PAINT"));
    host.RunFor(6.5f);
    EXPECT_TRUE(IsShown("TutorialHint"));

    Resign();
    Tap("GameOverPanel/HomeButton");
    host.Step();
    // Placing a tower is not enough to finish the tutorial, so the next practice match begins it
    // anew.
    EXPECT_FALSE(StoredProfile().tutorialDone);
    Tap("PlayButton");
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("WELCOME TO THE ARENA!"));
}

TEST_F(Match, OnlyACleanTapOnFreeHomeGroundPlacesTheCard) {
    BeginAlone();
    // Kept to compare with later: home tiles light up while a card is chosen and must return to
    // this colour once it is placed.
    const Color plain = Board().GetTile({0, 0})->VisualSpriteRenderer->color;
    const Vec2 home = OnScreen({12, 2});

    host.Drag(RectOf("CardSlot0").Centre(), home);
    Tap("CardSlot0");
    EXPECT_GT(Board().GetTile({0, 0})->VisualSpriteRenderer->color.r, plain.r);
    // The home ground is rows 0 to 4, so a footprint two cells high placed at row 4 would reach
    // into row 5. At {24, 0} one two cells wide would run off the board, whose last column is 24.
    host.Tap(OnScreen({12, 4}));
    host.Tap(OnScreen({24, 0}));
    host.Drag(OnScreen({4, 2}), home);
    host.Drag(RectOf("EnergyBG").Centre(), home, 1);

    // Two fingers are down at once and the second lifts first. Neither release may count as a tap,
    // even though the first finger never moved.
    host.Finger(Action::Press, home);
    host.Finger(Action::Press, home + Vec2{90, 0}, 1);
    host.RunFor(0.1f);
    host.Finger(Action::Release, home + Vec2{90, 0}, 1);
    host.Finger(Action::Release, home);
    host.RunFor(0.1f);

    Tap("SettingsButton");
    host.Tap(home);
    Tap("SettingsPanel/CloseButton");
    EXPECT_EQ(UnitsOf(Team::Blue), 0u);

    // None of the refused attempts above let go of the card, so a plain click now places it
    // without choosing it again.
    host.Mouse(Action::Press, home);
    host.Mouse(Action::Release, home);
    host.Step();
    EXPECT_EQ(UnitsOf(Team::Blue), 1u);
    EXPECT_FALSE(IsShown("PlacementGhost"));
    EXPECT_EQ(Board().GetTile({0, 0})->VisualSpriteRenderer->color, plain);

    // At most 2 of the 5 starting points are left after the first tower, too few for a card that
    // costs 3 or 4.
    PlayCard(0, {4, 2});
    EXPECT_EQ(UnitsOf(Team::Blue), 1u);
    EXPECT_THAT(host.recorder.complaints, testing::ElementsAre(StartsWith("Not enough energy! Need ")));
}

TEST_F(Match, AReleaseOnABarPlacesNothingThoughFreeHomeGroundLiesUnderIt) {
    BeginAlone();
    // Zoomed in about the home rows, they reach in under the bottom bar.
    const float barTop = RectOf("BottomBar").max.y;
    for (int notch = 0; notch < 15; ++notch)
        host.Wheel(OnScreen({12, 3}), 1);
    const Vec2 onBoard{540, barTop + 10};
    const Vec2 onBar{540, barTop - 10};
    // Both points must lie over ground that would take a unit. Otherwise the refusal below could
    // come from the ground and not from the bar.
    for (const Vec2& point : {onBoard, onBar}) {
        const Cell cell = Board().WorldToGridPosition(Camera::Main()->ScreenToWorld(point));
        ASSERT_TRUE(Board().CanPlaceUnit(cell, {1, 1}, Team::Blue)) << cell.x << ", " << cell.y;
    }

    Tap("CardSlot0");
    host.RunFor(0.1f);
    host.Mouse(Action::Press, onBoard);
    host.Step();
    host.Mouse(Action::Release, onBar);
    host.Step();
    // Press and release are only 20 pixels apart, which is too short for a drag, so it is the bar
    // that stops the placing.
    EXPECT_FALSE(CameraController::IsDragging());
    EXPECT_EQ(UnitsOf(Team::Blue), 0u);
    host.Mouse(Action::Press, onBoard);
    host.Mouse(Action::Release, onBoard);
    host.Step();
    EXPECT_EQ(UnitsOf(Team::Blue), 1u) << "the same card, released on the board";
}

TEST_F(Match, TheGhostCoversTheFootprintAndShowsWhetherItFits) {
    BeginAlone();
    Tap("CardSlot1");
    const auto& ghost = *Find("PlacementGhost").Get<SpriteRenderer>();
    // The footprint is two cells high: from row 3 it covers rows 3 and 4, both home ground, while
    // from row 4 it reaches row 5.
    for (const auto& [row, fits] : {std::pair{3, true}, {4, false}}) {
        host.Mouse(Action::Move, OnScreen({12, row}));
        host.Step();
        // The centre of a footprint of two by two lies half a cell right of and above the centre
        // of its first cell. The extents are half sizes, hence 1.
        EXPECT_EQ(ghost.Owner().Position(), Board().GridToWorldPosition({12, row}) + 0.5f);
        EXPECT_FLOAT_EQ(ghost.WorldExtents().x, 1.0f);
        EXPECT_EQ(ghost.color.g > ghost.color.r, fits);
    }
}

TEST_F(Match, EqualGroundAfterOvertimeIsADraw) {
    BeginAlone();
    // The clock rounds down, so the last hundredth of a second already reads "00:00".
    host.Step(179.99f);
    EXPECT_EQ(TextOf("TimerText"), "00:00");
    host.Step(5.0f);
    // Overtime starts with its full minute. The 4.99 s by which this step overshot the end are not
    // taken from it.
    EXPECT_EQ(TextOf("TimerText"), "OT 01:00");
    EXPECT_EQ(TextAt("TimerText").color, (Color{1, 0.35f, 0.35f, 1}));
    EXPECT_EQ(TextOf("Countdown"), "OVERTIME!");
    EXPECT_TRUE(Player(Team::Red).Owner().Get<EnergySystem>()->IsOvertimeActive());

    host.Step(61.0f);
    EXPECT_EQ(TextOf("TimerText"), "00:00");
    EXPECT_EQ(TextOf("ResultText"), "DRAW");
    // A draw has the sound of a defeat but pays 60 coins, between the 40 for a defeat and the 100
    // for a win.
    EXPECT_EQ(TimesPlayed("lose"), 1);
    EXPECT_EQ(CoinsEarned(), 60);
}

TEST_F(Match, TheLargerShareWinsWhenTimeRunsOut) {
    BeginAlone();
    // One tile decides it. Each side's five home rows are 125 of 1000 tiles, so this makes 12.6%
    // against 12.5%. Both read as 13% in the text, yet the result goes by the unrounded shares.
    Board().SetTileOwner({0, 5}, Team::Blue);
    host.Step(180.0f);
    host.Step(60.0f);
    EXPECT_EQ(TextOf("ResultText"), "VICTORY!");
    EXPECT_EQ(TextOf("DetailText"), "You 13%  —  Opponent 13%");
}

TEST_F(Match, DominanceWinsAtOncePaysOnceAndARematchStartsAfresh) {
    BeginAlone();
    PaintBoard(Team::Blue);
    EXPECT_EQ(TextOf("ResultText"), "VICTORY!");
    EXPECT_EQ(TextOf("PlayerPct"), "100%");
    EXPECT_THAT(TextOf("RewardsText"), HasSubstr("+100 COINS"));
    // Once the match is over, neither a new start nor a resignation may change the result or pay a
    // second time.
    Referee().StartGame();
    Referee().Resign(Team::Red);
    EXPECT_EQ(CoinsEarned(), 100);

    const Handle<GameManager> oldReferee = Referee();
    Tap("PlayAgainButton");
    // A handle turns false when its object is destroyed, so this shows that the rematch has a new
    // referee and not the old one reset.
    EXPECT_FALSE(oldReferee);
    EXPECT_FALSE(IsShown("GameOverPanel"));
    EXPECT_EQ(TextOf("PlayerPct"), "50%");
    AwaitMatch();
    EXPECT_EQ(TimesPlayed("music"), 1);
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
}

TEST_F(Match, TheSettingsMuteTheSoundAndHoldTheCameraButNotTheClock) {
    BeginAlone();
    Tap("SettingsButton");
    Tap("SoundButton");
    EXPECT_EQ(TextOf("SoundButton"), "SOUND: OFF");
    EXPECT_EQ(TextOf("BuildStamp"), "v1.0.0 · editor");
    EXPECT_THAT(host.storage.files[Preferences::FileName], HasSubstr("audio_muted"));
    EXPECT_FALSE(CameraController::InteractionEnabled);
    host.RunFor(1.5f);
    // With 1.5 s gone, 178.5 s are left, and the clock rounds down to 02:58. It would still read
    // 03:00 if the panel stopped it.
    EXPECT_EQ(TextOf("TimerText"), "02:58");
    Tap("SettingsPanel/CloseButton");
    // The newest sound is still recorded while muted and carries the flag, so silence is checked
    // by the flag and not by a missing entry.
    EXPECT_TRUE(host.recorder.sounds.back().muted);
    EXPECT_TRUE(CameraController::InteractionEnabled);

    Tap("SettingsButton");
    EXPECT_EQ(TextOf("SoundButton"), "SOUND: OFF");
    host.RunFor(0.1f);
    Tap("SoundButton");
    EXPECT_EQ(TextOf("SoundButton"), "SOUND: ON");
    EXPECT_TRUE(host.recorder.sounds.back().path.ends_with("click"));
    EXPECT_FALSE(host.recorder.sounds.back().muted) << "the click is heard once the sound is back";
    Tap("SettingsPanel/CloseButton");
    AudioManager::SetMuted(true);
    Tap("SettingsButton");
    EXPECT_EQ(TextOf("SoundButton"), "SOUND: OFF") << "read again at each opening";
}

TEST_F(Match, ResigningInTheCountdownCostsNothing) {
    Begin();
    Resign();
    EXPECT_FALSE(IsShown("GameOverPanel"));
    EXPECT_EQ(StoredProfile().gamesPlayed, 0);
}

// The parameter is the height of the screen in pixels; the width stays at 1080.
class MatchOnEveryScreen : public Match, public testing::WithParamInterface<int> {};

TEST_P(MatchOnEveryScreen, KeepsTheHandAndTheBoardInSightAndDrawsInFewCalls) {
    const int height = GetParam();
    // Looks at the moment, and at the texts of what it shows on top.
    const auto look = [&](const char* moment, const char* overlay = nullptr) {
        EXPECT_LE(host.Draw().Batches().size(), 8u) << moment;
        if (overlay) {
            EXPECT_EQ(MisplacedTexts(Find(overlay)), std::vector<std::string>{}) << moment;
        }
        Screenshot(fmt::format("{}-{}", moment, height));
    };
    Begin();
    // Only the screen taller than 1920 has insets, 130 pixels at the top and 60 at the bottom, so
    // the bars are checked both with and without them.
    Screen::Resize({{1080, height}, {.top = height > 1920 ? 130.0f : 0.0f, .bottom = height > 1920 ? 60.0f : 0.0f}});
    host.RunFor(0.4f);
    look("countdown");
    AwaitMatch();

    Tap("CardSlot0");
    host.Mouse(Action::Move, OnScreen({8, 3}));
    host.Step();
    look("ghost");
    EXPECT_GE(RectOf("CardSlot0/CostBadge").min.x, 0);
    EXPECT_LE(RectOf("TopBar").max.y, Screen::SafeArea().max.y);
    // Opposite corners of the board stand for all of it: the first cell must clear the bottom bar
    // and the last must stay below the top bar.
    EXPECT_GT(OnScreen({0, 0}).y, RectOf("BottomBar").max.y);
    EXPECT_LT(OnScreen({24, 39}).y, RectOf("TopBar").min.y);
    Tap("CardSlot0");

    // Both sides now draw on the computer's whole catalogue and are played by a computer, so the
    // battle shows a wide mix of units.
    Player(Team::Blue).SetCardCollection(Player(Team::Red).CardCollection());
    Player(Team::Blue).Owner().Add<AI::AIController>().Configure(&Player(Team::Blue), &Referee());
    for (int second = 0; second < 30; ++second) {
        // Topping up every second keeps lack of energy from holding either side back, which fills
        // the board for the batch count.
        for (const Team team : {Team::Blue, Team::Red})
            Player(team).Owner().Get<EnergySystem>()->FillEnergy();
        host.RunFor(1);
    }
    look("battle");
    // Taking away all the time that is left brings on overtime without waiting for it.
    Referee().Timer()->AddTime(-Referee().Timer()->CurrentTime());
    host.RunFor(0.5f);
    look("overtime", "Countdown");
    host.RunFor(1);
    Tap("SettingsButton");
    look("settings", "SettingsPanel");
    Tap("SettingsPanel/CloseButton");

    // These values make the rewards text long: a ranked win from 1095 brings a promotion line on
    // top of the usual rewards. It still has to fit in 130 units of height.
    MatchContext::IsRanked = true;
    Profile().rank = 1095;
    Profile().winStreak = 4;
    Profile().GetOrCreateCardProgress("Gun Tower").experience = 49;
    PaintBoard(Team::Blue);
    look("game-over", "GameOverPanel");
    const Vec2 rewards = TextAt("RewardsText").LayoutIn(Find("RewardsText").Get<LayoutRect>()->sizeDelta).Size();
    EXPECT_THAT(TextOf("RewardsText"), StartsWith("PROMOTED TO GOLD III!"));
    EXPECT_LE(rewards.y, 130);
}

INSTANTIATE_TEST_SUITE_P(Heights, MatchOnEveryScreen, testing::Values(1920, 2400));

} // namespace Tavrin::Tests
