#include "Engine/Foundation/Json.h"
#include "Engine/Platform/PendingSaves.h"
#include "Scripts/Core/Match/EnergySystem.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/Quests.h"
#include "Scripts/UI/Menus/ElsewhereNotice.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/TextFit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Lease = Storage::Lease;
using testing::AllOf;
using testing::HasSubstr;

constexpr const char* Waiting = "TAKING OVER…";
constexpr const char* NoAnswer = "THE OTHER WINDOW IS NOT ANSWERING — CLOSE IT TO PLAY HERE";
constexpr const char* SignInBody =
    "YOU SIGNED IN HERE WHILE THE GAME IS OPEN IN ANOTHER WINDOW OR TAB. PLAY HERE TO KEEP "
    "THE SIGN-IN: IF YOU CLOSE THIS ONE FIRST, SIGN IN AGAIN.";

// Another copy of the game on the same device, played through the storage that both share.
class OtherCopy : public MenuTest {
protected:
    void TakesTheProfile() {
        host.storage.lease = Lease::HeldElsewhere;
        host.Step();
    }

    // What the other copy stored while it held the profile.
    void Stores(const Data::PlayerProfile& profile) {
        host.storage.files[Data::ProfileService::FileName] = Json::Write(profile);
    }

    void LetsGo() { host.storage.lease = Lease::Held; }

    // The backend accepts a sign-in after the other copy has taken the profile.
    void SignsInWhileTheOtherCopyHoldsTheProfile() {
        Launch();
        host.device.documentUrl = "https://arena.test/";
        TypeInto("EmailInput", "player@arena.test");
        TypeInto("PasswordInput", "secret");
        Tap("EmailButton");
        TakesTheProfile();
        host.http.exchanges.back().Answer(200, R"({"ok":true,"session":"token","name":"Ada"})");
        host.RunFor(0.5f);
    }

    std::string StoredFile(const std::string& name) { return host.storage.files[name]; }
};

TEST_F(OtherCopy, ThatTakesTheProfileStopsThisOneSavingAndUploadingAtOnce) {
    Launch();
    SignInAs("Ada");
    ASSERT_THAT(host.http.exchanges.back().request.url, HasSubstr("profile.php"));
    Data::ProfileService::Save(Profile()); // Waits for the upload under way.
    const std::size_t requests = host.http.exchanges.size();
    const std::string profile = StoredFile("profile.json");
    const std::string preferences = StoredFile("preferences.json");

    TakesTheProfile();
    host.http.exchanges.back().Answer(200, R"({"ok":true})");
    EXPECT_TRUE(IsShown("ElsewhereScreen"));
    EXPECT_EQ(TextOf("ElsewhereScreen/Title"), "GAME OPEN ELSEWHERE");
    EXPECT_TRUE(IsPressable("PlayHereButton"));
    EXPECT_FALSE(Core::CameraController::InteractionEnabled);

    // A reward that arrives now, such as that of a match that was running here.
    Profile().coins += 100;
    Data::ProfileService::Save(Profile());
    Core::AccountService::SignOut();
    host.RunFor(1);
    EXPECT_EQ(StoredFile("profile.json"), profile);
    EXPECT_EQ(StoredFile("preferences.json"), preferences);
    EXPECT_EQ(host.http.exchanges.size(), requests) << "nothing more is uploaded, not even the copy that waited";
    EXPECT_THAT(host.recorder.lines, testing::Contains("Profile not saved: another copy of the game holds it"));
}

TEST_F(OtherCopy, ThatStartsSecondSavesNothingAndSaysTheGameIsOpenElsewhere) {
    Data::PlayerProfile profile;
    profile.coins = 640;
    profile.deck = {"Scout"}; // Too short: a start that holds the profile repairs it, and saves.
    StoreProfile(profile);
    const std::string stored = StoredFile("profile.json");
    host.storage.lease = Lease::HeldElsewhere;

    Launch();
    host.Step();
    EXPECT_TRUE(IsShown("ElsewhereScreen"));
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"}) << "the notice lies over the screen it found";
    EXPECT_EQ(StoredFile("profile.json"), stored);
    EXPECT_FALSE(host.storage.Exists("preferences.json"));

    // Once the other copy has let go, this one plays as if it had started on its own.
    Tap("PlayHereButton");
    LetsGo();
    host.RunFor(0.2f);
    Tap("GuestButton");
    Tap("PlayButton");
    AwaitMatch();
}

TEST_F(OtherCopy, PlayingHereAgainReadsWhatTheOtherCopyStoredIntoTheOneProfile) {
    EnterAsGuest();
    Data::PlayerProfile& mine = Profile();
    TakesTheProfile();

    Data::PlayerProfile theirs = mine;
    theirs.coins = 777;
    theirs.wins = 3;
    theirs.adPackDay = "20270103";
    theirs.adPacksUsed = 3;
    Stores(theirs);
    host.storage.files["preferences.json"] =
        R"({"entries":[{"key":"tv_mode","value":"email"},{"key":"tv_session","value":"s"},{"key":"tv_name","value":"Bo"}]})";

    Tap("PlayHereButton");
    EXPECT_EQ(host.storage.leaseRequests, 1);
    EXPECT_EQ(TextOf("ElsewhereScreen/Status"), Waiting);
    EXPECT_FALSE(IsPressable("PlayHereButton"));
    host.RunFor(1);
    EXPECT_EQ(mine.coins, 300) << "nothing is read before the other copy lets go";

    LetsGo();
    host.RunFor(0.2f);
    EXPECT_FALSE(IsShown("ElsewhereScreen"));
    EXPECT_EQ(&Profile(), &mine);
    EXPECT_EQ(mine.coins, 777);
    EXPECT_EQ(mine.adPacksUsed, 3);
    EXPECT_EQ(TextOf("HomeScreen/Amount"), "777");
    EXPECT_TRUE(Core::AccountService::IsSignedIn());

    mine.coins = 800;
    Data::ProfileService::Save(mine);
    EXPECT_EQ(StoredProfile().coins, 800);
    EXPECT_EQ(StoredProfile().wins, 3);

    Tap("PlayButton");
    AwaitMatch();
}

TEST_F(OtherCopy, ThatPaidAQuestAndTheDaysFreePacksLeavesNoneToBePaidAgainHere) {
    EnterAsGuest();
    const Data::Quests::Def quest = Data::Quests::TodaysQuests()[0];
    Data::Quests::Report(Profile(), quest.id, quest.target);
    TakesTheProfile();

    Data::PlayerProfile theirs = Profile();
    theirs.questClaimed[0] = 1;
    theirs.coins += quest.reward;
    theirs.adPackDay = Data::Quests::Today();
    theirs.adPacksUsed = Data::MetaGame::DailyAdPacks;
    Stores(theirs);
    Tap("PlayHereButton");
    LetsGo();
    host.RunFor(0.2f);

    Tap("QuestsButton");
    EXPECT_EQ(TextOf("Quest0/Progress"), "CLAIMED");
    EXPECT_FALSE(IsShown("Quest0/Claim"));
    Tap("QuestsScreen/CloseButton");
    Tap("PacksButton");
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  TOMORROW");
    EXPECT_FALSE(IsPressable("AdPackButton"));
    EXPECT_EQ(Profile().coins, theirs.coins);
}

// What the other copy's last upload came to is not known here, so its copy goes up again, onto the cloud copy that
// it was made from.
TEST_F(OtherCopy, ThatLeftACopyUnsentHasItSentFromHereOntoItsBase) {
    host.device.documentUrl = "https://arena.test/";
    EnterAsGuest();
    TakesTheProfile();
    Data::PlayerProfile theirs = Profile();
    theirs.coins = 910;
    Stores(theirs);
    host.storage.files["preferences.json"] = R"({"entries":[{"key":"tv_mode","value":"email"},)"
                                             R"({"key":"tv_session","value":"s"},{"key":"tv_name","value":"Bo"},)"
                                             R"({"key":"tv_unsent","value":"Bo"},{"key":"tv_base","value":"r7"}]})";
    const std::size_t requests = host.http.exchanges.size();

    Tap("PlayHereButton");
    LetsGo();
    host.RunFor(0.2f);
    ASSERT_EQ(host.http.exchanges.size(), requests + 1);
    const Engine::HttpRequest& upload = host.http.exchanges.back().request;
    EXPECT_EQ(upload.url, "https://arena.test/api/profile.php");
    EXPECT_THAT(upload.jsonBody.value_or(""), AllOf(HasSubstr(R"(\"coins\":910)"), HasSubstr(R"("base":"r7")")));
}

// The computer plays on no more than the player does, and a result would pay a profile that is not the newest.
TEST_F(OtherCopy, ThatTakesTheProfileDuringAMatchHoldsTheMatchStillUntilThisCopyPlaysOnFromWhereItStood) {
    EnterAsGuest();
    Tap("PlayButton");
    AwaitMatch();
    host.RunFor(3);
    TakesTheProfile();
    const float left = Referee().GetGameStats().remainingTime;
    const float computersEnergy = Player(Core::Team::Red).Owner().Get<Core::EnergySystem>()->CurrentEnergy();
    host.RunFor(200, 0.1f);
    EXPECT_TRUE(Referee().IsPlaying()) << "the match has ended under the notice";
    EXPECT_EQ(Referee().GetGameStats().remainingTime, left);
    EXPECT_EQ(Player(Core::Team::Red).Owner().Get<Core::EnergySystem>()->CurrentEnergy(), computersEnergy);

    Data::PlayerProfile theirs = Profile();
    theirs.losses = 4;
    Stores(theirs);
    Tap("PlayHereButton");
    LetsGo();
    host.RunFor(0.2f);
    EXPECT_FALSE(IsShown("ElsewhereScreen"));
    ASSERT_TRUE(Referee().IsPlaying()) << "the match goes on rather than the menus";
    EXPECT_TRUE(Core::CameraController::InteractionEnabled);
    host.RunFor(1);
    EXPECT_LT(Referee().GetGameStats().remainingTime, left);
    Resign();
    EXPECT_EQ(StoredProfile().losses, 5) << "the match counts on top of what the other copy stored";
}

// Nothing of the sign-in can be stored while the other copy holds the profile; it is carried out once this one does.
// Until then the player is told that it waits here, and closing this copy first is asked about, as it loses the
// sign-in.
TEST_F(OtherCopy, ThatTakesTheProfileDuringASignInLeavesTheSignInToThisCopyForWhenItPlaysAgain) {
    SignsInWhileTheOtherCopyHoldsTheProfile();
    EXPECT_FALSE(host.storage.Exists("preferences.json"));
    EXPECT_FALSE(Core::AccountService::IsSignedIn());
    EXPECT_EQ(TextOf("ElsewhereScreen/Body"), SignInBody);

    EXPECT_FALSE(PendingSaves::AskToQuit());
    host.Step();
    ASSERT_TRUE(IsShown("QuitQuestion"));
    EXPECT_EQ(TextOf("QuitQuestion/Title"), "QUIT AND LOSE THE SIGN-IN?");
    EXPECT_THAT(TextOf("QuitQuestion/Body"), HasSubstr("YOU WILL HAVE TO SIGN IN AGAIN"));
    Tap("KeepPlayingButton");
    EXPECT_FALSE(IsShown("QuitQuestion"));
    EXPECT_FALSE(PendingSaves::MayQuit());

    Tap("PlayHereButton");
    LetsGo();
    host.RunFor(0.2f);
    EXPECT_TRUE(Core::AccountService::IsSignedIn());
    EXPECT_EQ(Core::AccountService::DisplayName(), "Ada");
    EXPECT_THAT(StoredFile("preferences.json"), HasSubstr("token"));
    EXPECT_TRUE(IsShown("HomeScreen"));
    EXPECT_TRUE(PendingSaves::AskToQuit()) << "nothing is kept here alone any more";
}

// The player who closes the window anyway is let go, by the button or by closing again.
TEST_F(OtherCopy, ThatHoldsTheProfileWhileASignInWaitsHereLetsThePlayerQuitAnyway) {
    SignsInWhileTheOtherCopyHoldsTheProfile();
    EXPECT_FALSE(PendingSaves::AskToQuit());
    host.Step();
    Tap("QuitButton");
    EXPECT_TRUE(PendingSaves::MayQuit());
    EXPECT_TRUE(PendingSaves::AskToQuit());
}

// The browser cannot take the profile at once for a tab when the one that held it closes: the notice says so instead.
// A lock that this copy cannot use leaves it unable to tell whether another copy writes.
TEST_F(OtherCopy, ThatClosedOrALockThatCannotBeUsedIsSaidInPlainWords) {
    EnterAsGuest();
    host.storage.lease = Lease::Free;
    host.Step();
    EXPECT_EQ(TextOf("ElsewhereScreen/Title"), "GAME CLOSED ELSEWHERE");
    EXPECT_THAT(TextOf("ElsewhereScreen/Body"), HasSubstr("NO LONGER OPEN"));
    Tap("PlayHereButton");
    host.RunFor(0.2f);
    EXPECT_FALSE(IsShown("ElsewhereScreen"));

    host.storage.lease = Lease::Unusable;
    host.storage.leaseProblem = "game/owner.lock: Is a directory";
    host.Step();
    EXPECT_EQ(TextOf("ElsewhereScreen/Title"), "PROGRESS CANNOT BE SAVED");
    EXPECT_EQ(TextOf("ElsewhereScreen/Status"), "game/owner.lock: Is a directory");
    EXPECT_EQ(TextOf("PlayHereButton/Label"), "TRY AGAIN");
    const int requests = host.storage.leaseRequests;
    Tap("PlayHereButton");
    EXPECT_EQ(host.storage.leaseRequests, requests + 1);

    host.storage.lease = Lease::HeldElsewhere;
    host.storage.leaseProblem = "game/owner.wanted: Permission denied";
    host.Step();
    EXPECT_EQ(TextOf("ElsewhereScreen/Title"), "GAME OPEN ELSEWHERE");
    EXPECT_EQ(TextOf("ElsewhereScreen/Status"),
              "THE OTHER WINDOW CANNOT BE ASKED TO LET GO: game/owner.wanted: Permission denied");
}

class SlowOtherCopy : public OtherCopy, public testing::WithParamInterface<float> {};

// The same at 10 frames a second as at 60: the wait is counted in real time.
TEST_P(SlowOtherCopy, ThatDoesNotLetGoIsSaidNotToAnswerAndIsStillWaitedFor) {
    const float frameTime = GetParam();
    EnterAsGuest();
    TakesTheProfile();
    Tap("PlayHereButton");
    host.RunFor(UI::ElsewhereNotice::AnswerWait - 0.3f, frameTime);
    EXPECT_EQ(TextOf("ElsewhereScreen/Status"), Waiting);
    host.RunFor(0.5f, frameTime);
    EXPECT_EQ(TextOf("ElsewhereScreen/Status"), NoAnswer);
    EXPECT_FALSE(IsPressable("PlayHereButton"));

    LetsGo();
    host.RunFor(0.3f, frameTime);
    EXPECT_FALSE(IsShown("ElsewhereScreen"));
    EXPECT_TRUE(IsShown("HomeScreen"));
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SlowOtherCopy, testing::Values(1.0f / 60, 0.1f));

class OtherCopyOnDisplay : public OtherCopy, public testing::WithParamInterface<Display> {
protected:
    OtherCopyOnDisplay() { host.window = GetParam().window; }

    void Inspect(const std::string& stop) {
        EXPECT_EQ(MisplacedTexts(Find("ElsewhereScreen")), Texts{}) << stop;
        Screenshot(fmt::format("{}-elsewhere-{}", GetParam().name, stop));
    }
};

TEST_P(OtherCopyOnDisplay, TheNoticeKeepsEveryTextInPlace) {
    EnterAsGuest();
    TakesTheProfile();
    Inspect("notice");
    Tap("PlayHereButton");
    Inspect("waiting");
    host.RunFor(UI::ElsewhereNotice::AnswerWait + 0.1f);
    Inspect("no-answer");
    host.storage.lease = Lease::Free;
    host.Step();
    Inspect("closed");
    host.storage.lease = Lease::Unusable;
    host.storage.leaseProblem = "/home/player/.local/share/tavrin-arena/owner.lock: Permission denied";
    host.Step();
    Inspect("unusable");
    host.storage.lease = Lease::Held;
    host.Step();
    host.storage.writeFailure = "No space left on device";
    Data::ProfileService::Save(Profile());
    host.storage.anotherCopyAsks = true;
    host.Step();
    ASSERT_THAT(TextOf("ElsewhereScreen/Body"), HasSubstr("COULD NOT BE SAVED"));
    Inspect("lost");
}

TEST_P(OtherCopyOnDisplay, TheSignInThatWaitsAndTheQuestionOnClosingKeepEveryTextInPlace) {
    SignsInWhileTheOtherCopyHoldsTheProfile();
    ASSERT_EQ(TextOf("ElsewhereScreen/Body"), SignInBody);
    Inspect("sign-in");
    EXPECT_FALSE(PendingSaves::AskToQuit());
    host.Step();
    EXPECT_EQ(MisplacedTexts(Find("QuitQuestion")), Texts{});
    Screenshot(fmt::format("{}-elsewhere-sign-in-quit", GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Displays, OtherCopyOnDisplay, testing::ValuesIn(Displays), Display::NameOf);

} // namespace
} // namespace Tavrin::Tests
