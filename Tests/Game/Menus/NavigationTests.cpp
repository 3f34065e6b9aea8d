/*
 * Plays through the menus by tapping and typing into named widgets, then compares the open
 * screens, texts, sounds and colours with what a player should meet. The test stands in for the
 * outside world: it answers requests through host.http, sets the page, day and version through
 * host.device, and lets time pass with host.Step, RunFor and RunUntil. The suites share the one
 * fixture, and their aliases serve to group the test names. Within a test the steps build on each
 * other, so moving a tap changes what the later checks see.
 */
#include "Engine/Scene/Time.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/UpdateService.h"
#include "Scripts/Data/RankTiers.h"
#include "Scripts/UI/UiKit.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Core::AccountService;
using testing::EndsWith;

using Navigation = MenuTest;
using Login = MenuTest;
using Home = MenuTest;
using Lobby = MenuTest;
using Update = MenuTest;

TEST_F(Navigation, OneScreenIsOpenAtATimeAndTheCameraRestsUntilAMatch) {
    // Each row is a round trip from home. The screen is a std::string because it is also joined
    // into the path of its closing button.
    const struct {
        const char* button;
        std::string screen;
        const char* wayBack;
    } trips[] = {
        {"PacksButton", "ShopScreen", "CloseButton"},        {"DeckButton", "DeckScreen", "CloseButton"},
        {"QuestsButton", "QuestsScreen", "CloseButton"},     {"TrophyButton", "TrophyScreen", "CloseButton"},
        {"GuildButton", "GuildScreen", "CloseButton"},       {"FriendsButton", "FriendsScreen", "CloseButton"},
        {"BoardButton", "LeaderboardScreen", "CloseButton"}, {"RankedButton", "LobbyScreen", "CancelButton"},
        {"AuthButton", "LoginScreen", "GuestButton"},
    };
    EnterAsGuest();
    // Drops the sounds made on the way in, so that each later take holds those of a single tap.
    TakeSounds();
    for (const auto& trip : trips) {
        Tap(trip.button);
        EXPECT_EQ(OpenScreens(), Texts{trip.screen});
        EXPECT_EQ(TakeSounds(), Texts{"click 1"}) << trip.screen;
        EXPECT_FALSE(Core::CameraController::InteractionEnabled) << trip.screen;
        // The path names the screen as well, since several screens have a button called
        // CloseButton.
        Tap(trip.screen + "/" + trip.wayBack);
        EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"});
        EXPECT_EQ(TakeSounds(), Texts{"click 1"}) << trip.screen;
    }

    // A flag left over from a ranked match: an ordinary match has to clear it, or it would count
    // as ranked.
    Core::MatchContext::IsRanked = true;
    Tap("PlayButton");
    // An empty list means that no menu screen is open and the board is free to be played on.
    EXPECT_EQ(OpenScreens(), Texts{});
    EXPECT_TRUE(Core::CameraController::InteractionEnabled);
    EXPECT_FALSE(Core::MatchContext::IsRanked);
}

TEST_F(Login, AFailureIsExplainedUnlessThePlayerCancelled) {
    const auto failure = [](const std::string& reason) {
        return "Sign-in failed: " + reason + "\nYou can still play as a guest.";
    };
    Launch();
    Tap("GoogleButton");
    EXPECT_EQ(TextOf("LoginScreen/Status"), failure("Google sign-in only works in the browser build."));

    host.device.hasPageSignIn = true;
    Tap("GoogleButton");
    EXPECT_EQ(TextOf("LoginScreen/Status"), "Waiting for Google…");
    // Exactly this lower-case word counts as the player's own cancelling and clears the status.
    // With a capital, as below, it is a reason like any other and is shown.
    AccountService::HandleGoogleError("cancelled");
    EXPECT_EQ(TextOf("LoginScreen/Status"), "");
    AccountService::HandleGoogleError("Cancelled");
    EXPECT_EQ(TextOf("LoginScreen/Status"), failure("Cancelled"));

    TypeInto("EmailInput", "player@arena.test");
    TypeInto("PasswordInput", "short");
    Tap("EmailButton");
    EXPECT_EQ(TextOf("LoginScreen/Status"), failure("password must be at least 6 characters"));
    EXPECT_THAT(TextOf("PasswordInput"), testing::Not(testing::HasSubstr("short")));

    // Leaving and coming back clears the old failure but keeps the address that was typed.
    Tap("GuestButton");
    Tap("AuthButton");
    EXPECT_EQ(TextOf("LoginScreen/Status"), "");
    EXPECT_EQ(TextOf("EmailInput"), "player@arena.test");
    // Typing appends: the 17 characters of the address and 60 more would make 77, of which the box
    // keeps 64.
    TypeInto("EmailInput", std::string(60, 'x'));
    EXPECT_EQ(Find("EmailInput").Get<InputField>()->Value().size(), 64u) << "a box takes 64 characters at most";
    // Opening the sign-in screen does not end guest play by itself; that takes a sign-in that
    // succeeds.
    EXPECT_EQ(AccountService::Mode(), "guest");
}

TEST_F(Login, SigningInLeadsHomeAndSigningOutLeadsBack) {
    Launch();
    // The name has a letter outside ASCII, which must be put in capitals too.
    SignInAs("Zoë");
    EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"});
    EXPECT_EQ(TextOf("HomeScreen/Account"), "WELCOME, ZOË");
    EXPECT_EQ(TextOf("AuthButton"), "SIGN OUT");
    EXPECT_EQ(RectOf("AuthButton").Size(), Vec2(340, 84));

    Tap("AuthButton");
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"});
    // Signing out forgets the choice of mode altogether rather than falling back to guest.
    EXPECT_FALSE(AccountService::HasChosenMode());
}

TEST_F(Login, ASignInThatSucceedsDuringASearchStillReloadsAndLeavesTheLobbyUsable) {
    host.device.documentUrl = "https://arena.test/";
    Launch();
    TypeInto("EmailInput", "player@arena.test");
    TypeInto("PasswordInput", "secret");
    Tap("EmailButton");
    EXPECT_EQ(TextOf("LoginScreen/Status"), "Signing in…");
    // Held here so that the answer can come late, after the player has gone on as a guest and
    // started a search.
    auto& signIn = host.http.exchanges.back();
    Tap("GuestButton");
    Tap("RankedButton");

    signIn.Answer(200, R"({"ok":true,"session":"token","name":"Ada"})");
    host.RunFor(0.1f);
    ASSERT_EQ(OpenScreens(), Texts{"HomeScreen"});
    // The reload dropped the first search. A second one must start afresh, and under the name of
    // the new account.
    Tap("RankedButton");
    EXPECT_EQ(TextOf("LobbyScreen/Me"), "ADA   ·   SILVER I   ·   1000");
    EXPECT_EQ(TextOf("LobbyScreen/Status"), "FINDING AN OPPONENT…");
}

TEST_F(Login, ThePrivacyPolicyIsOnTheHostingSiteOrElseOnTheDeploymentsOwn) {
    host.device.settings["privacy-site"] = "https://policy.test";
    Launch();
    // A page that is not on a web site, and one whose query follows its host at once.
    for (const char* page : {"", "http://arena.test:8080/play/index.html?a=/b", "https://arena.test", "file:///x.html",
                             "https://arena.test?a=/b"}) {
        // The address is looked up at each tap, so one launch serves all the pages. What counts is
        // the scheme, host and port: the path goes, a slash inside the query does not end the
        // host, and an empty or file address falls back to the configured site.
        host.device.documentUrl = page;
        Tap("PrivacyButton");
    }
    EXPECT_EQ(host.device.openedUrls, (Texts{"https://policy.test/privacy.html", "http://arena.test:8080/privacy.html",
                                             "https://arena.test/privacy.html", "https://policy.test/privacy.html",
                                             "https://arena.test/privacy.html"}));
}

TEST_F(Home, TheBonusIsAnnouncedOnceADayAlsoWhenTheDayChangesOnAnotherScreen) {
    Launch();
    Tap("GuestButton");
    EXPECT_EQ(TextOf("DailyBonus"), "DAILY BONUS +50 COINS   ·   DAY 1");
    EXPECT_EQ(TakeSounds(), (Texts{"click 1", "win 0.4"}));

    // Moves the day on while another screen covers home, then returns the bonus line that home
    // shows on coming back.
    const auto comeBackAfter = [this](int days) {
        Tap("TrophyButton");
        host.device.today += std::chrono::days(days);
        Tap("TrophyScreen/CloseButton");
        return TextOf("DailyBonus");
    };
    EXPECT_EQ(comeBackAfter(0), "");
    EXPECT_EQ(comeBackAfter(1), "DAILY BONUS +75 COINS   ·   DAY 2");
    // The first day's 50 and the second day's 75 are both in: 250 + 50 + 75 = 375.
    EXPECT_EQ(TextOf("CoinsChip/Amount"), "375");
    // A second visit on the same day pays nothing. From a streak of two days the line tells the
    // streak; after the first day it stayed empty above.
    EXPECT_EQ(comeBackAfter(0), "LOGIN STREAK: 2 DAYS");
}

TEST_F(Home, AGuestSeesTheRankInItsColourAndALargeGoldSignInButtonThatPulsesOnlyHere) {
    EnterAsGuest();
    EXPECT_EQ(TextOf("HomeScreen/Account"), "PLAYING AS GUEST");
    EXPECT_EQ(TextOf("HomeScreen/RankText"), "SILVER I   ·   1000 ELO");
    const Color silver = Data::RankTiers::GetRank(1000).Color;
    EXPECT_EQ(TextAt("HomeScreen/RankText").color, silver);
    EXPECT_EQ(Find("RankBadge").Get<Image>()->color, silver);
    EXPECT_EQ(TextOf("HomeScreen/Record"), "WINS 0   ·   LOSSES 0");
    EXPECT_EQ(TextOf("AuthButton"), "SIGN IN — SAVE YOUR PROGRESS");
    EXPECT_EQ(TextAt("AuthButton").color, UI::UiKit::InkOnGold);
    EXPECT_EQ(Find("AuthButton").Get<Image>()->color, UI::UiKit::Gold);

    std::vector<float> widths;
    // The frames must span a whole pulse, or the smallest and largest width would not both be met.
    // The width swings 5% about 560, from 532 to 588.
    for (int frame = 0; frame < 80; ++frame) {
        host.Step();
        widths.push_back(RectOf("AuthButton").Size().x);
    }
    EXPECT_NEAR(*std::min_element(widths.begin(), widths.end()), 560 * 0.95f, 0.1f);
    EXPECT_NEAR(*std::max_element(widths.begin(), widths.end()), 560 * 1.05f, 0.1f);

    Tap("TrophyButton");
    for (int frame = 0; frame < 20; ++frame) {
        host.Step();
        // The scale has to be back at exactly 1, not merely frozen at wherever the pulse had got
        // to.
        EXPECT_EQ(Find("AuthButton").transform.scale, Vec2(1)) << "still while home is hidden";
    }
}

TEST_F(Lobby, ACancelledSearchStartsNothingAndAFoundOpponentCannotBeEscaped) {
    EnterAsGuest();
    Tap("RankedButton");
    EXPECT_EQ(TextOf("LobbyScreen/Me"), "YOU   ·   SILVER I   ·   1000");
    Tap("CancelButton");
    // Longer than a search and its countdown together, which the second half of this test bounds
    // at about 2 + 1.65 seconds, so a search that had lived on would have opened a match by now.
    host.RunFor(5);
    ASSERT_EQ(OpenScreens(), Texts{"HomeScreen"});

    // The lobby has to run on unscaled time: with the game's clock stopped, the search and the
    // countdown below still finish.
    Time::SetScale(0);
    Tap("RankedButton");
    EXPECT_EQ(TextOf("LobbyScreen/Opponent"), "?");
    // The cancel button goes at the moment an opponent is found, so its absence marks the start of
    // the countdown.
    ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 2));
    EXPECT_THAT(TextOf("LobbyScreen/Opponent"), EndsWith("   ·   BOT"));
    EXPECT_EQ(TextOf("LobbyScreen/Status"), "OPPONENT FOUND — GET READY!");
    // Brackets the countdown: the lobby is still there after 1.55 seconds and gone by 1.65.
    host.RunFor(1.55f);
    EXPECT_EQ(OpenScreens(), Texts{"LobbyScreen"});
    host.RunFor(0.1f);
    EXPECT_EQ(OpenScreens(), Texts{});
    EXPECT_TRUE(Core::MatchContext::IsRanked);
}

TEST_F(Lobby, AnUpdateNoticeCoversTheLobbyAndStaysOverTheRankedMatchThatStartsBeneathIt) {
    host.device.settings["update-host"] = "https://get.test";
    host.device.versionCode = 41;
    EnterAsGuest();
    Tap("RankedButton");
    // The newest request is still the update check, as a guest's search asks no server. Version 42
    // against the installed 41 brings up the notice.
    host.http.exchanges.back().Answer(200, R"({"versionCode":42})");
    host.Step();
    EXPECT_EQ(OpenScreens(), (Texts{"LobbyScreen", "UpdateScreen"}));
    EXPECT_FALSE(Core::CameraController::InteractionEnabled);

    // Both conditions are needed: the match must be ranked and the lobby gone, while the notice
    // over it has not been touched.
    ASSERT_TRUE(host.RunUntil([] { return Core::MatchContext::IsRanked && !IsShown("LobbyScreen"); }, 4));
    EXPECT_EQ(OpenScreens(), Texts{"UpdateScreen"});
    EXPECT_TRUE(Core::CameraController::InteractionEnabled) << "the notice is not a screen";
    Tap("LaterButton");
    EXPECT_EQ(OpenScreens(), Texts{});
}

TEST_F(Update, TheNoticeSaysWhatIsNewAndHowBigAndComesOnceAProcess) {
    host.device.settings["update-host"] = "https://get.test";
    host.device.versionCode = 41;
    Launch();
    // 2621440 bytes are 2.5 times 1048576, and the half is rounded up to 3 MB.
    host.http.exchanges.back().Answer(200, R"({"versionCode":42,"size":2621440})");
    host.Step();
    EXPECT_EQ(OpenScreens(), (Texts{"LoginScreen", "UpdateScreen"}));
    EXPECT_EQ(TextOf("UpdateScreen/Body"), "A newer version of Tavrin Arena is available.\n\nDownload size: 3 MB");

    // A size that is unset or negative leaves the download line out, whereas a single byte keeps
    // it and rounds to 0 MB. Empty notes leave no gap. The last row must not be a required update,
    // as the button to put it off is tapped afterwards.
    const struct {
        Core::UpdateService::Info info;
        const char* body;
    } announcements[] = {
        {{.versionCode = 42}, "A newer version of Tavrin Arena is available."},
        {{.versionCode = 42, .notes = "Night maps.", .size = -1},
         "A newer version of Tavrin Arena is available.\n\nNight maps."},
        {{.versionCode = 50, .notes = "Night maps.", .size = 52428800, .required = true},
         "This version is no longer supported and must be updated to keep playing.\n\nNight maps.\n\n"
         "Download size: 50 MB"},
        {{.versionCode = 42, .size = 1}, "A newer version of Tavrin Arena is available.\n\nDownload size: 0 MB"},
    };
    for (const auto& announcement : announcements) {
        // Raised while the notice is already open, so each announcement has to replace the text
        // and the buttons of the one before.
        Core::UpdateService::OnUpdateAvailable.Raise(announcement.info);
        EXPECT_EQ(TextOf("UpdateScreen/Body"), announcement.body);
        EXPECT_EQ(IsShown("LaterButton"), !announcement.info.required) << announcement.body;
    }

    // Counted before the restart, to show that the menus come back without asking for the version
    // again.
    const std::size_t asked = host.http.exchanges.size();
    Tap("LaterButton");
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"});
    Core::MatchTeardown::Restart(false);
    host.RunFor(1);
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"}) << "a put-off update is not announced again";
    EXPECT_EQ(host.http.exchanges.size(), asked);
}

TEST_F(Lobby, ANamelessPlayerFromTheBackendIsCalledOpponent) {
    Launch();
    SignInAs("Ada");
    Tap("RankedButton");
    // For a signed-in player the newest request is the search itself. The empty name is what the
    // lobby has to replace, while the rating of 1250 still gives the rank.
    host.http.exchanges.back().Answer(200, R"({"ok":true,"matched":true,"name":"","elo":1250,"matchToken":"t"})");
    ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 2));
    EXPECT_EQ(TextOf("LobbyScreen/Opponent"), "OPPONENT   ·   GOLD II   ·   1250");
}

} // namespace

} // namespace Tavrin::Tests
