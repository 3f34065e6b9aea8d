/*
 * Signs players in and out against a scripted backend and checks whose progress ends up on the
 * device and in the cloud. A save by a signed-in player is uploaded, one upload at a time, and the
 * preferences name the account whose copy has not been taken yet. That mark decides at the start
 * and at sign-in whether the local profile is sent or the cloud's is adopted. Each test answers
 * the requests itself, so the order of saves and answers is part of what it checks. UnsentInFile
 * and StoredProfile read what the next run would find.
 */
#include "Scripts/Core/Services/AuthBridge.h"
#include "Scripts/Core/Services/LeaderboardService.h"
#include "Tests/Game/Services/ServiceTest.h"

#include <nlohmann/json.hpp>

namespace Tavrin::Core {

using namespace testing;
using Data::ProfileService;
using Engine::Preferences;

class AccountTest : public ServiceTest {
protected:
    // Keeps the outcomes in the order they arrive: the player's name after a success, the reason
    // after a failure.
    AccountTest() {
        AccountService::OnSignInFinished.Subscribe(
            Listener(), [this](bool success, const std::string& message) { outcomes.emplace_back(success, message); });
    }

    // The answer goes to the newest request, here the sign-in just sent, even if Initialize made
    // one of its own.
    void SignIn(int status, const std::string& answer) {
        AccountService::Initialize();
        AccountService::SignInWithEmail("ada@example.com", "secret-word");
        backend.Answer(status, answer);
    }

    // ProfileService::Save is the step that offers the profile for upload; changing the coins
    // alone sends nothing.
    static void SaveCoins(int coins) {
        Profile().coins = coins;
        ProfileService::Save(Profile());
    }

    // As an earlier run left it, signed in to the account.
    static void StoreAccount(const std::string& account) {
        Tests::BackendScript::StoreSession();
        Preferences::SetString(AccountService::NameKey, account);
        // Without the flush the entries would be in memory only and not in the file an earlier run
        // leaves.
        Preferences::Flush();
    }

    // The same, with a copy of the account's progress that the backend never took.
    static void LeaveUnsent(const std::string& account) {
        // Set before StoreAccount, whose flush writes it out together with the session and the
        // name.
        Preferences::SetString(AccountService::UnsentKey, account);
        StoreAccount(account);
    }

    // What the next run will find; "" when nothing is left unsent.
    std::string UnsentInFile() {
        // Reads the file and not the live Preferences, so a mark that was changed but not flushed
        // shows up as a difference. The file must exist by now, since nlohmann's parse throws on
        // an empty text.
        const auto stored = nlohmann::json::parse(host.storage.files["preferences.json"]);
        for (const auto& entry : stored["entries"]) {
            if (entry["key"] == AccountService::UnsentKey)
                return entry["value"];
        }
        return "";
    }

    // A backend request of another kind, answered with `status`.
    void AskForTheLeaderboard(int status) {
        // The leaderboard itself doesn't matter. Its answer tells the account service whether the
        // backend can be reached, which is what sets off a retry.
        LeaderboardService::Fetch(NewScreen(), {});
        backend.Answer(status, R"({"ok":true})");
    }

    std::vector<std::pair<bool, std::string>> outcomes;
};

TEST_F(AccountTest, BadInputIsRefusedBeforeAnythingIsSent) {
    for (const char* address : {"", "a.c", "@b.c", "a@b@c.d", "a@.c", "a.b@c", "a b@c.d", "a@b.c."})
        AccountService::SignInWithEmail(address, "123456");
    EXPECT_THAT(outcomes, AllOf(SizeIs(8), Each(Pair(false, "enter a valid email address"))));
    // Five characters but ten bytes in UTF-8: the minimum of six counts characters.
    AccountService::SignInWithEmail("a@b.c", "ééééé");
    EXPECT_THAT(outcomes.back(), Pair(false, "password must be at least 6 characters"));
    EXPECT_EQ(backend.RequestCount(), 0U);

    // Spaces around the address are trimmed, but those in the password belong to it; without them
    // it would have four characters and be refused.
    AccountService::SignInWithEmail("  a@b.c ", " 2345 ");
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/email-auth.php");
    EXPECT_EQ(backend.LastBody(), R"({"email":"a@b.c","password":" 2345 "})");
}

TEST_F(AccountTest, AFailedSignInSaysWhyAndChangesNothing) {
    // Success takes a status of 200, ok set to true and a session together. A 500 that carries a
    // session fails, and so does a 200 with an error beside its session. The server's own words
    // are shown when it sends an error; otherwise the status or the form of the answer gives the
    // message.
    const struct {
        int status;
        const char *answer, *message;
    } cases[] = {
        {0, "", "Server error: no route"},
        {500, "<html>", "Server error: HTTP 500"},
        {500, R"({"ok":true,"session":"s"})", "Server error: HTTP 500"},
        {401, R"({"ok":false,"error":"wrong password"})", "wrong password"},
        {200, "<html>", "Bad server response."},
        {200, R"({"ok":false})", "Bad server response."},
        {200, R"({"ok":false,"error":"locked","session":"s"})", "locked"},
        {200, R"({"ok":true,"session":"","name":"Ada","profile":"{\"coins\":1}"})", "Bad server response."},
    };
    for (const auto& c : cases) {
        SignIn(c.status, c.answer);
        // The exchange empties the list, so each case is checked against its own single outcome.
        EXPECT_THAT(std::exchange(outcomes, {}), ElementsAre(Pair(false, c.message))) << c.answer;
    }
    EXPECT_FALSE(AccountService::HasChosenMode());
    // Not even a failed attempt's mode or name may be stored, so the next start still asks how to
    // play.
    EXPECT_THAT(host.storage.files, IsEmpty());
    EXPECT_THAT(host.recorder.lines, Each(Not(HasSubstr("secret-word"))));

    // The backend's address comes from the page's, so without a page there is nowhere to send the
    // request.
    host.device.documentUrl.clear();
    AccountService::SignInWithEmail("a@b.c", "123456");
    EXPECT_THAT(outcomes, ElementsAre(Pair(false, "No API in the editor.")));
}

TEST_F(AccountTest, ANewAccountTakesTheLocalProgressAndNoSecretIsLogged) {
    Profile().coins = 900;
    // The answer has no profile, which marks an account without a cloud copy: the 900 local coins
    // stay and are uploaded at once.
    SignIn(200, R"({"ok":true,"session":"secret-token","name":"Ada"})");

    EXPECT_THAT(outcomes, ElementsAre(Pair(true, "Ada")));
    EXPECT_THAT(host.storage.files["preferences.json"], HasSubstr("secret-token"));
    EXPECT_EQ(AccountService::DisplayName(), "Ada");
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/profile.php");
    // The profile travels as a JSON text inside the JSON body, hence the escaped quotes.
    EXPECT_THAT(backend.LastBody(), AllOf(StartsWith(R"({"session":"secret-token","profile":"{\"rank\":1000,)"),
                                          HasSubstr(R"(\"coins\":900)"), HasSubstr(R"(\"displayName\":\"Ada\")")));
    // The backend echoes the token in its error; the log may carry the status but not the body.
    backend.Answer(500, "secret-token");
    EXPECT_THAT(host.recorder.lines, ElementsAre("Cloud save failed: HTTP 500"));
}

TEST_F(AccountTest, ACloudCopyReplacesTheLocalProgressUnlessItIsUnusable) {
    SignIn(200, R"({"ok":true,"session":"s","profile":"{\"coins\":42,\"displayName\":\"Old\"}"})");
    EXPECT_EQ(StoredProfile().coins, 42);
    // This answer has no name, so the one inside the cloud's profile stands.
    EXPECT_EQ(StoredProfile().displayName, "Old");
    backend.Answer(200);
    EXPECT_EQ(backend.RequestCount(), 2U) << "the copy is uploaded back once";

    // The unreadable copy is passed over: the 42 coins from before stay, and only the new name is
    // taken.
    SignIn(200, R"({"ok":true,"session":"s","name":"New","profile":"rubbish"})");
    EXPECT_EQ(StoredProfile().coins, 42);
    EXPECT_EQ(StoredProfile().displayName, "New");
}

TEST_F(AccountTest, OneUploadIsInFlightAndOnlyTheNewestWaits) {
    backend.StoreSession();
    AccountService::Initialize();
    // A second start in the same run must not send the question again.
    AccountService::Initialize();
    ASSERT_EQ(backend.RequestCount(), 1U);
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/cloud.php") << "the start asks whether the cloud moved on";
    backend.AnswerInStep();
    // The first save goes out at once with 1 coin. The second waits, and the third takes its
    // place.
    for (const int coins : {1, 2, 3})
        SaveCoins(coins);
    ReloadScene();
    // One question at the start and one upload: reloading the scene neither repeats the upload nor
    // drops it.
    ASSERT_EQ(backend.RequestCount(), 2U);
    EXPECT_EQ(backend.Last().request.timeoutSeconds, 30.0f);

    // A failed upload makes way for the waiting one just as a successful one does. The copy with 2
    // coins is not sent at all.
    backend.Answer(0);
    EXPECT_THAT(backend.LastBody(), HasSubstr(R"(\"coins\":3,)"));
    backend.Answer(200);
    EXPECT_EQ(backend.RequestCount(), 3U);
    SaveCoins(4);
    EXPECT_EQ(backend.RequestCount(), 4U);
}

TEST_F(AccountTest, ACopyLeftUnsentByAnEarlierRunGoesAtTheStart) {
    host.storage.files["profile.json"] = R"({"coins":340})";
    LeaveUnsent("Ada");
    // The mark names the stored account, so the start sends the local copy straight away and
    // doesn't ask for the cloud's.
    AccountService::Initialize();
    ASSERT_EQ(backend.RequestCount(), 1U);
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/profile.php");
    EXPECT_THAT(backend.LastBody(), AllOf(StartsWith(R"({"session":"token",)"), HasSubstr(R"(\"coins\":340,)")));
    // The mark stays until the backend confirms the copy; a run that ended here would send it
    // again at the next start.
    EXPECT_EQ(UnsentInFile(), "Ada");
    backend.Answer(200, R"({"ok":true})");
    EXPECT_EQ(UnsentInFile(), "");
}

TEST_F(AccountTest, AFailedCopyIsSentAgainOnceTheBackendAnswersAnotherRequest) {
    StoreAccount("Ada");
    AccountService::Initialize();
    ASSERT_EQ(backend.RequestCount(), 1U);
    backend.AnswerInStep();
    SaveCoins(5);
    backend.Answer(0);
    SaveCoins(6);
    // A refused session is a failed save like any other: the copy stays marked and the player
    // stays signed in.
    backend.Answer(401, R"({"ok":false,"error":"sign in again"})");
    // A page that a network puts in the backend's place has not taken the copy.
    AskForTheLeaderboard(200);
    // This answers the retry that the leaderboard's success set off. Its status is 200, but the
    // body is no confirmation, so the mark must stay.
    backend.Answer(200, "<html>");
    EXPECT_EQ(UnsentInFile(), "Ada");
    EXPECT_THAT(host.recorder.lines, ElementsAre("Cloud save failed: no route", "Cloud save failed: HTTP 401",
                                                 "Cloud save failed: Bad server response."));

    AskForTheLeaderboard(500);
    EXPECT_EQ(backend.RequestCount(), 6U) << "a failure is no reason to try again";
    AskForTheLeaderboard(200);
    // The sixth request was the leaderboard's that failed; now come another for the leaderboard
    // and, after its success, the retry.
    ASSERT_EQ(backend.RequestCount(), 8U);
    EXPECT_THAT(backend.LastBody(), HasSubstr(R"(\"coins\":6,)"));
    // Held on to because the next leaderboard request becomes the newest, while this upload is
    // still to be answered.
    Hosts::ScriptedHttp::Exchange& retry = backend.Last();
    AskForTheLeaderboard(200);
    EXPECT_EQ(backend.RequestCount(), 9U) << "one upload at a time";

    retry.Answer(200, R"({"ok":true})");
    host.Step();
    EXPECT_EQ(UnsentInFile(), "");
    AskForTheLeaderboard(200);
    // Nothing is unsent any more, so the leaderboard's answer brings no further upload.
    EXPECT_EQ(backend.RequestCount(), 10U);
}

// The device holds one profile, whoever played it: signing in decides whose it is.
TEST_F(AccountTest, SigningInSendsTheUnsentCopyOfThatAccountAndAdoptsAnyOtherAccountsCopy) {
    // Signed out after saves that failed; a guest's play never reaches the cloud.
    Preferences::SetString(AccountService::UnsentKey, "Ada");
    AccountService::Initialize();
    AccountService::ChooseGuest();
    SaveCoins(340);
    AskForTheLeaderboard(200);
    // The one request is the leaderboard's: the mark names Ada, but a guest is playing, so no
    // retry follows.
    EXPECT_EQ(backend.RequestCount(), 1U);

    SignIn(200, R"({"ok":true,"session":"s1","name":"Ada","profile":"{\"coins\":300}"})");
    // The mark names the account that signs in, so the 340 local coins win over the cloud's 300.
    EXPECT_EQ(StoredProfile().coins, 340);
    EXPECT_EQ(StoredProfile().displayName, "Ada");
    EXPECT_THAT(backend.LastBody(), AllOf(StartsWith(R"({"session":"s1",)"), HasSubstr(R"(\"coins\":340,)")));
    backend.Answer(0);

    AccountService::SignOut();
    // The mark still names Ada after the failed upload, so Bob takes his own 77 coins from the
    // cloud instead of her 340.
    SignIn(200, R"({"ok":true,"session":"s2","name":"Bob","profile":"{\"coins\":77}"})");
    EXPECT_EQ(StoredProfile().coins, 77);
    EXPECT_THAT(backend.LastBody(), AllOf(StartsWith(R"({"session":"s2",)"), HasSubstr(R"(\"coins\":77,)")));
    backend.Answer(0);
    // Bob's adopted copy is now the one waiting, and the mark follows it; the device keeps a
    // single mark, as it keeps a single profile.
    EXPECT_EQ(UnsentInFile(), "Bob");

    AccountService::SignOut();
    SignIn(200, R"({"ok":true,"session":"s3","name":"Ada","profile":"{\"coins\":300}"})");
    EXPECT_EQ(StoredProfile().coins, 300) << "Bob's progress is not Ada's";
    EXPECT_THAT(backend.LastBody(), AllOf(StartsWith(R"({"session":"s3",)"), HasSubstr(R"(\"coins\":300,)")));
    EXPECT_THAT(outcomes, ElementsAre(Pair(true, "Ada"), Pair(true, "Bob"), Pair(true, "Ada")));
}

TEST_F(AccountTest, GuestsAndSignedOutPlayersUploadNothing) {
    AccountService::Initialize();
    // A stored session is not enough to upload: the guest mode chosen next must keep the saves on
    // the device.
    backend.StoreSession();
    AccountService::ChooseGuest();
    SaveCoins(1);
    backend.StoreSession("");
    SaveCoins(2);
    backend.StoreSession();
    AccountService::SignOut();
    SaveCoins(3);
    EXPECT_EQ(backend.RequestCount(), 0U);
    EXPECT_THAT(host.storage.files["preferences.json"], Not(HasSubstr("tv_")));
}

TEST_F(AccountTest, ADamagedProfileSignsThePlayerOutInsteadOfReachingTheCloud) {
    host.storage.files["profile.json"] = "{\"coins\":90";
    // The mark would normally send the local profile at the start. Here that would put a fresh
    // profile over the account's good copy.
    LeaveUnsent("Ada");
    AccountService::Initialize();
    SaveCoins(250);
    EXPECT_FALSE(AccountService::HasChosenMode());
    EXPECT_EQ(backend.RequestCount(), 0U);

    // The cloud's 9000 coins must win over the 250 saved since. Had the mark for Ada outlived the
    // damage, her sign-in would have sent the 250 instead.
    SignIn(200, R"({"ok":true,"session":"s","name":"Ada","profile":"{\"coins\":9000}"})");
    // A later start must find the profile whole again and leave the player signed in.
    AccountService::Initialize();
    EXPECT_TRUE(AccountService::IsSignedIn());
    EXPECT_EQ(StoredProfile().coins, 9000);
}

TEST_F(AccountTest, GoogleSignInGoesThroughTheHostingPage) {
    using Engine::MessageReceiver;
    // No page offers the sign-in yet, so this call fails at once, with the first of the three
    // outcomes below.
    AccountService::SignInWithGoogle();
    host.device.hasPageSignIn = true;
    AccountService::SignInWithGoogle();
    AuthBridge::Ensure();
    ReloadScene();

    // The page can reach only the messages that the bridge takes; any other name is turned down,
    // so a page cannot sign the player out this way.
    EXPECT_FALSE(MessageReceiver::Send("AuthBridge", "SignOut", ""));
    MessageReceiver::Send("AuthBridge", "OnGoogleError", "cancelled");
    MessageReceiver::Send("AuthBridge", "OnGoogleCredential", "jwt");
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/auth.php");
    EXPECT_EQ(backend.LastBody(), R"({"idToken":"jwt"})");
    // The scene is reloaded while the request is under way, and its answer must still sign the
    // player in.
    ReloadScene();
    backend.Answer(200, R"({"ok":true,"session":"s","name":"Ada"})");

    EXPECT_THAT(outcomes, ElementsAre(Pair(false, "Google sign-in only works in the browser build."),
                                      Pair(false, "cancelled"), Pair(true, "Ada")));
    EXPECT_EQ(AccountService::Mode(), "google");
}

} // namespace Tavrin::Core
