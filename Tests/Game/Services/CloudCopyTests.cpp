#include "Engine/Platform/Screen.h"
#include "Scripts/Core/Services/LeaderboardService.h"
#include "Scripts/Data/CopyRevision.h"
#include "Tests/Game/Services/ServiceTest.h"

#include <nlohmann/json.hpp>

namespace Tavrin::Core {

using namespace testing;
using Data::CopyRevision;
using Data::ProfileService;
using Engine::Preferences;
using nlohmann::json;

// The cloud copy when another device may have saved over the copy that this device's progress was made from.
class CloudCopyTest : public ServiceTest {
protected:
    CloudCopyTest() {
        AccountService::OnCloudCopyAdopted.Subscribe(Listener(), [this] { ++adoptions; });
    }

    static void SaveCoins(int coins) {
        Profile().coins = coins;
        ProfileService::Save(Profile());
    }

    // As an earlier run left it: signed in to Ada's account, with progress made from the cloud's copy `base`, and with
    // a copy that the backend never took when `unsent`.
    void StoreAccount(const std::string& base, bool unsent) {
        host.storage.files["profile.json"] = R"({"coins":340})";
        Tests::BackendScript::StoreSession();
        Preferences::SetString(AccountService::NameKey, "Ada");
        Preferences::SetString(AccountService::BaseKey, base);
        if (unsent)
            Preferences::SetString(AccountService::UnsentKey, "Ada");
        Preferences::Flush();
    }

    json LastUpload() const { return json::parse(backend.LastBody()); }
    std::string LastCopy() const { return LastUpload()["profile"]; }
    int LastUploadedCoins() const { return json::parse(LastCopy()).value("coins", 0); }

    // A backend request of another kind, which shows that the backend can be reached again.
    void AskForTheLeaderboard() {
        LeaderboardService::Fetch(NewScreen(), {});
        backend.Answer(200, R"({"ok":true})");
    }

    void Refuse(const std::string& stored) const {
        backend.Answer(409, json{{"ok", false}, {"error", "newer elsewhere"}, {"profile", stored}}.dump());
    }
    void Take() const { backend.Answer(200, R"({"ok":true})"); }

    static std::string Stored(const char* key) { return Preferences::GetString(key); }

    int adoptions = 0;
};

TEST_F(CloudCopyTest, EveryCopyNamesTheCopyItWasMadeFrom) {
    StoreAccount("b1", /*unsent=*/true);
    AccountService::Initialize();
    EXPECT_EQ(LastUpload()["base"], "b1") << "the copy left unsent by the last run";
    std::string taken = LastCopy();
    Take();

    SaveCoins(20);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(taken)) << "a save in step with the cloud";
    taken = LastCopy();
    Take();
    SaveCoins(25);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(taken));
    backend.Answer(0);
    SaveCoins(30);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(taken)) << "a save after a failure";
    Take();
    SaveCoins(40);
    EXPECT_NE(LastUpload()["base"], CopyRevision::Of(taken));
    const std::string last = LastCopy();
    Take();
    EXPECT_EQ(Stored(AccountService::BaseKey), CopyRevision::Of(last));
    EXPECT_EQ(Stored(AccountService::SentKey), "");
    EXPECT_EQ(Stored(AccountService::UnsentKey), "");
}

TEST_F(CloudCopyTest, ACopyOvertakenElsewhereGivesWayToTheCloudsCopy) {
    StoreAccount("b1", /*unsent=*/true);
    AccountService::Initialize();
    ASSERT_EQ(backend.RequestCount(), 1U);
    // Played while the copy is on its way: it goes with the progress that it was made from.
    SaveCoins(350);
    const std::string newer = R"({"coins":500,"losses":2,"displayName":"Ada"})";
    Refuse(newer);

    EXPECT_EQ(backend.RequestCount(), 1U) << "nothing of the progress given up goes up";
    EXPECT_EQ(Profile().coins, 500);
    EXPECT_EQ(Profile().losses, 2);
    EXPECT_EQ(StoredProfile().coins, 500);
    EXPECT_EQ(adoptions, 1);
    EXPECT_EQ(Stored(AccountService::BaseKey), CopyRevision::Of(newer));
    EXPECT_EQ(Stored(AccountService::UnsentKey), "");

    SaveCoins(510);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(newer));
    EXPECT_EQ(LastUploadedCoins(), 510);
}

// An answer can be lost after the backend has stored the copy; the cloud then holds the device's own progress.
TEST_F(CloudCopyTest, ACopyOfItsOwnThatTheCloudTookUnheardIsBuiltOn) {
    StoreAccount("b1", /*unsent=*/false);
    AccountService::Initialize();
    backend.AnswerInStep();
    SaveCoins(20);
    const std::string unheard = LastCopy();
    backend.Answer(0);
    SaveCoins(30);
    EXPECT_EQ(LastUpload()["base"], "b1");
    Refuse(unheard);

    ASSERT_EQ(backend.RequestCount(), 4U);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(unheard));
    EXPECT_EQ(LastUploadedCoins(), 30);
    Take();
    EXPECT_EQ(Profile().coins, 30);
    EXPECT_EQ(adoptions, 0);
    EXPECT_EQ(Stored(AccountService::UnsentKey), "");

    // The very copy that is being sent is as good as taken.
    SaveCoins(40);
    backend.Answer(0);
    const std::string same = LastCopy();
    AskForTheLeaderboard();
    EXPECT_EQ(LastCopy(), same);
    Refuse(same);
    EXPECT_EQ(backend.RequestCount(), 7U);
    EXPECT_EQ(Stored(AccountService::BaseKey), CopyRevision::Of(same));
    EXPECT_EQ(Stored(AccountService::UnsentKey), "");
}

TEST_F(CloudCopyTest, ACloudCopyThatCannotBeReadIsOverwrittenAndAStrangeRefusalIsAFailure) {
    StoreAccount("b1", /*unsent=*/true);
    AccountService::Initialize();
    const std::string unreadable = R"({"coins":"many"})";
    Refuse(unreadable);
    ASSERT_EQ(backend.RequestCount(), 2U);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(unreadable));
    EXPECT_EQ(LastUploadedCoins(), 340);
    const std::string taken = LastCopy();
    Take();
    EXPECT_EQ(Profile().coins, 340);
    EXPECT_EQ(adoptions, 0);

    // A refusal without a copy, and one that refuses the very copy named as the base, go no further.
    SaveCoins(350);
    backend.Answer(409, "<html>");
    SaveCoins(360);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(taken));
    Refuse(taken);
    EXPECT_EQ(backend.RequestCount(), 4U);
    EXPECT_THAT(host.recorder.lines, Contains("Cloud save failed: HTTP 409").Times(2));
    EXPECT_EQ(Stored(AccountService::UnsentKey), "Ada");
    EXPECT_EQ(Profile().coins, 360);
}

TEST_F(CloudCopyTest, AnAnswerForAnAccountThatThePlayerHasLeftChangesNothing) {
    StoreAccount("b1", /*unsent=*/true);
    AccountService::Initialize();
    Hosts::ScriptedHttp::Exchange& adaUpload = backend.Last();
    AccountService::SignOut();
    AccountService::SignInWithEmail("bob@example.com", "secret-word");
    backend.Answer(200, json{{"ok", true}, {"session", "s"}, {"name", "Bob"}, {"profile", R"({"coins":77})"}}.dump());
    adaUpload.Answer(409, json{{"ok", false}, {"profile", R"({"coins":900})"}}.dump());
    host.Step();

    EXPECT_EQ(Profile().coins, 77);
    EXPECT_EQ(adoptions, 0);
    ASSERT_EQ(backend.RequestCount(), 3U) << "Bob's copy goes once Ada's upload has ended";
    EXPECT_EQ(LastUploadedCoins(), 77);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(R"({"coins":77})"));
}

// The device holds one profile: a copy left unsent is kept at sign-in only while the cloud holds a copy that the
// device's progress was made from.
TEST_F(CloudCopyTest, SigningInKeepsACopyLeftUnsentOnlyOverACopyThatItWasMadeFrom) {
    const std::string cloud = R"({"coins":300})";
    const struct {
        std::string base, sent;
        int coins;
        std::string sentBase;
    } cases[] = {
        {CopyRevision::Of(cloud), "", 340, CopyRevision::Of(cloud)},
        {"b1", "", 300, CopyRevision::Of(cloud)},
        {"b1", "b2," + CopyRevision::Of(cloud), 340, CopyRevision::Of(cloud)}, // its own copy, whose answer was lost
        {"", "", 340, CopyRevision::Of(cloud)}, // left unsent by a version of the game that kept no base
    };
    AccountService::Initialize();
    for (const auto& c : cases) {
        StoreAccount(c.base, /*unsent=*/true);
        Preferences::SetString(AccountService::SentKey, c.sent);
        AccountService::SignOut();
        ProfileService::ReplaceFromJson(R"({"coins":340})");
        AccountService::SignInWithEmail("ada@example.com", "secret-word");
        backend.Answer(200, json{{"ok", true}, {"session", "s"}, {"name", "Ada"}, {"profile", cloud}}.dump());
        EXPECT_EQ(Profile().coins, c.coins) << c.base << " " << c.sent;
        EXPECT_EQ(LastUpload()["base"], c.sentBase) << c.base << " " << c.sent;
        Take();
        EXPECT_EQ(Stored(AccountService::UnsentKey), "");
    }
}

// What another device saved is taken before play: at the start, and each time the game comes back to the front.
TEST_F(CloudCopyTest, TheStartAndComingToTheFrontTakeANewerCopyFromAnotherDevice) {
    StoreAccount("b1", /*unsent=*/false);
    AccountService::Initialize();
    ASSERT_EQ(backend.LastUrl(), "https://arena.test/api/cloud.php");
    EXPECT_EQ(json::parse(backend.LastBody())["base"], "b1");
    const std::string elsewhere = R"({"coins":500,"losses":3,"device":"other"})";
    backend.Answer(200, json{{"ok", true}, {"revision", CopyRevision::Of(elsewhere)}, {"profile", elsewhere}}.dump());
    EXPECT_EQ(Profile().losses, 3);
    EXPECT_EQ(StoredProfile().coins, 500);
    EXPECT_EQ(adoptions, 1);
    EXPECT_EQ(Stored(AccountService::BaseKey), CopyRevision::Of(elsewhere));
    EXPECT_EQ(AccountService::TakeProgressNotKept(), std::nullopt) << "nothing made here was given up";

    Engine::Screen::CameToFront();
    ASSERT_EQ(backend.RequestCount(), 2U);
    EXPECT_EQ(json::parse(backend.LastBody())["base"], CopyRevision::Of(elsewhere));
    backend.AnswerInStep();
    EXPECT_EQ(adoptions, 1);
    EXPECT_EQ(backend.RequestCount(), 2U);

    // A copy that cannot be read, or an answer that is not the backend's, leaves the device's progress whole.
    for (const std::string& answer :
         {json{{"ok", true}, {"revision", "b9"}, {"profile", R"({"coins":"many"})"}}.dump(), std::string("<html>")}) {
        Engine::Screen::CameToFront();
        backend.Answer(200, answer);
        EXPECT_EQ(Profile().coins, 500);
    }
    EXPECT_EQ(adoptions, 1);
}

// The device's progress gives way to another device's when both played on one copy: the player is told what of theirs
// was not kept, measured from the copy that it was made from.
TEST_F(CloudCopyTest, ProgressThatGivesWayIsToldToThePlayer) {
    const std::string base = R"({"coins":300,"gamesPlayed":2,"losses":2})";
    const std::string elsewhere = R"({"coins":400,"gamesPlayed":3,"wins":1,"losses":2,"device":"other"})";
    StoreAccount(CopyRevision::Of(base), /*unsent=*/false);
    Preferences::SetString(AccountService::BaseCopyKey, base);
    host.storage.files["profile.json"] = base;
    AccountService::Initialize();
    backend.AnswerInStep();

    // A lost match, which the other device's win has overtaken.
    Profile().gamesPlayed = 3;
    Profile().losses = 3;
    SaveCoins(340);
    EXPECT_EQ(LastUpload()["base"], CopyRevision::Of(base));
    Refuse(elsewhere);
    EXPECT_EQ(Profile().wins, 1);
    EXPECT_EQ(Profile().coins, 400);
    EXPECT_EQ(AccountService::TakeProgressNotKept(), "1 MATCH AND 40 COINS");
    EXPECT_EQ(AccountService::TakeProgressNotKept(), std::nullopt);

    // A pack bought here, while the other device played on.
    SaveCoins(300);
    const std::string later = R"({"coins":500,"gamesPlayed":4,"wins":2,"losses":2,"device":"other"})";
    Refuse(later);
    EXPECT_EQ(Profile().coins, 500);
    EXPECT_EQ(AccountService::TakeProgressNotKept(), "WHAT YOU DID HERE");
}

// Two devices that reach the same progress send different copies, so neither takes the other's copy for its own.
TEST_F(CloudCopyTest, TheSameProgressOnTwoDevicesMakesTwoCopies) {
    StoreAccount("b1", /*unsent=*/false);
    AccountService::Initialize();
    backend.AnswerInStep();
    SaveCoins(360);
    const std::string mine = LastCopy();
    EXPECT_EQ(json::parse(mine)["device"], Stored(AccountService::DeviceKey));
    EXPECT_EQ(Stored(AccountService::DeviceKey).size(), 16U);
    backend.Answer(0);

    // The other device played the same match on the same copy, and its copy was taken.
    json theirs = json::parse(mine);
    theirs["device"] = "0123456789abcdef";
    SaveCoins(360);
    EXPECT_EQ(LastCopy(), mine);
    Refuse(theirs.dump());
    EXPECT_EQ(adoptions, 1) << "the other device's copy is not one of this device's";
    EXPECT_EQ(backend.RequestCount(), 3U) << "nothing goes up on top of it";
    EXPECT_EQ(Stored(AccountService::BaseKey), CopyRevision::Of(theirs.dump()));
}

} // namespace Tavrin::Core
