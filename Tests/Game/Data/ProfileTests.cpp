/*
 * Checks how the one shared profile is loaded, saved, replaced from a cloud copy and protected
 * against damaged data. The fixture starts the host on empty storage and makes the service forget
 * its profile, so a test can put a file in place before its first Load. Results are then observed
 * in three places: the stored files, the recorder's complaints and the count of save
 * announcements. The last two tests use PlayerProfile alone and need no host.
 */
#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/Data/Quests.h"
#include "Tests/Support/HostTest.h"

#include <climits>
#include <memory>

namespace Tavrin::Data {

using namespace testing;

class ProfileTest : public Tests::HostTest {
protected:
    // The profile and its event outlive a test, as they outlive a run of the game: the profile is read afresh, and a
    // handler of a test that has ended counts nothing.
    ProfileTest() {
        StartEmpty();
        ProfileService::Forget();
        // The handler stays subscribed after the test and holds a bare pointer to the fixture. The
        // weak pointer expires with the fixture, so the check keeps a later save from writing to a
        // destroyed counter.
        ProfileService::OnSaved.Subscribe([this, live = std::weak_ptr(alive)](const PlayerProfile&) {
            if (!live.expired())
                ++saves;
        });
    }

    std::map<std::string, std::string>& files = host.storage.files;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    int saves = 0;
};

TEST_F(ProfileTest, AFirstStartWritesNothingUntilTheFirstSave) {
    PlayerProfile& profile = ProfileService::Load();
    EXPECT_THAT(files, IsEmpty());
    EXPECT_THAT(host.recorder.lines, IsEmpty());

    profile.GetOrCreateCardProgress("Scout").experience = 35;
    ProfileService::Save(profile);
    EXPECT_EQ(saves, 1);
    EXPECT_THAT(files["profile.json"], HasSubstr("\n"));
    // The stored file has line breaks, so it is parsed and written again to compare it in compact
    // form. The best rating of 1000 comes from Save, which lifts it to the current rank.
    EXPECT_EQ(Engine::Json::Write(Engine::Json::Read<PlayerProfile>(files["profile.json"]).value()),
              R"({"rank":1000,"gamesPlayed":0,"wins":0,"losses":0,"draws":0,"preferredColorHex":"0000FF",)"
              R"("cardProgress":[{"cardName":"Scout","level":1,"experience":35}],"coins":250,"deck":[],)"
              R"("unlockedCards":[],"displayName":"","tutorialDone":false,"winStreak":0,"adPackDay":"",)"
              R"("adPacksUsed":0,"lastLoginDay":"","loginStreak":0,"questDay":"","questProgress":[],)"
              R"("questClaimed":[],"bestElo":1000,"claimedTrophies":[]})");
}

TEST_F(ProfileTest, ThereIsOneProfileWhateverIsSavedOrAdopted) {
    files["profile.json"] = R"({"rank":900,"bestElo":1100,"unknown":[1]})";
    const PlayerProfile& shared = ProfileService::Load();
    EXPECT_EQ(shared.coins, 250);
    ProfileService::Save(shared);
    EXPECT_EQ(shared.bestElo, 1100);

    // This profile names only a rank, yet the reference taken earlier sees the new best rating:
    // Save copies into the shared object instead of putting another in its place.
    ProfileService::Save({.rank = 1250});
    EXPECT_EQ(shared.bestElo, 1250);

    EXPECT_EQ(&ProfileService::ReplaceFromJson(R"({"coins":7})"), &shared);
    // Fields absent from the text return to their defaults, so the best rating is 0 until a Save
    // raises it. The count stays at 2 because a replacement writes the file without announcing a
    // save.
    EXPECT_THAT((std::array{shared.coins, shared.rank, shared.bestElo, saves}), ElementsAre(7, 1000, 0, 2));
    EXPECT_THAT(files["profile.json"], HasSubstr(R"("coins": 7)"));
}

TEST_F(ProfileTest, AnUnusableCloudCopyLeavesTheLocalProfile) {
    ProfileService::Load().coins = 900;
    // In the last text the coins are valid and the deck is not. Coins must still be 900, so a copy
    // is taken whole or not at all. Only two of the three texts lead to a complaint.
    for (const char* text : {"", "<html>", R"({"coins":1,"deck":5})"})
        EXPECT_EQ(ProfileService::ReplaceFromJson(text).coins, 900) << text;
    EXPECT_THAT(host.recorder.complaints,
                AllOf(SizeIs(2), Each(StartsWith("Cloud profile unusable, keeping local: "))));
    EXPECT_THAT(files, IsEmpty());
    EXPECT_EQ(saves, 0);
}

TEST_F(ProfileTest, AnUnreadableFileIsMovedAsideUnderANameOfItsOwn) {
    // The JSON lacks its closing brace, and the first name for a damaged file is already taken, so
    // the file has to go to number 2 without replacing the older one. The second round of load and
    // save must move nothing more.
    files = {{"profile.json", R"({"coins":99)"}, {"profile.damaged-1.json", "older"}};
    ProfileService::Save(ProfileService::Load());
    ProfileService::Save(ProfileService::Load());

    EXPECT_THAT(host.recorder.complaints, ElementsAre(StartsWith("Failed to load profile, starting fresh: ")));
    EXPECT_THAT(files,
                ElementsAre(Pair("profile.damaged-1.json", "older"), Pair("profile.damaged-2.json", R"({"coins":99)"),
                            Pair("profile.json", HasSubstr(R"("coins": 250)"))));
}

TEST_F(ProfileTest, NoTextCanCrashTheGame) {
    ProfileService::Load().coins = 900;
    // A hundred thousand open brackets would exhaust the stack of a parser that recursed without a
    // limit. They are tried at the top level and inside two known fields, followed by bytes that
    // are not valid UTF-8.
    const std::string deep(100'000, '[');
    for (const std::string& text :
         {deep, R"({"deck":)" + deep, R"({"cardProgress":[)" + deep + "]}", std::string("\xff\xfe")})
        EXPECT_EQ(ProfileService::ReplaceFromJson(text).coins, 900);
    EXPECT_THAT(host.recorder.complaints, SizeIs(4));
}

// Its files can be written, but neither read nor renamed.
class StubbornStorage final : public Engine::Storage {
public:
    // Only the profile's own file exists here, so any name tried for moving it aside looks free
    // and the failure comes from Rename itself.
    bool Exists(const std::string& name) const override { return name == ProfileService::FileName; }
    std::optional<std::string> Read(const std::string&) const override { throw std::runtime_error("unreadable"); }
    void Write(const std::string&, std::string_view) override { ADD_FAILURE() << "the file was overwritten"; }
    void Rename(const std::string&, const std::string&) override { throw std::runtime_error("stuck"); }
    std::string PathOf(const std::string& name) const override { return name; }
};

TEST_F(ProfileTest, AnUnreadableFileThatCannotBeMovedIsNotOverwritten) {
    StubbornStorage storage;
    // The host is stopped before its storage is exchanged, then started again on the stubborn one.
    host.Stop();
    host.storageInUse = &storage;
    StartEmpty();

    ProfileService::Save({.coins = 5});
    EXPECT_THAT(host.recorder.complaints, Contains("Failed to save profile: stuck"));
    EXPECT_EQ(saves, 1) << "a failed write is still announced";
    EXPECT_EQ(ProfileService::ReplaceFromJson(R"({"coins":7})").coins, 7);
    // The storage is a local variable while the host belongs to the fixture, so the host must stop
    // before the storage is destroyed.
    host.Stop();
}

TEST_F(ProfileTest, AbsurdNumbersNeitherWrapRoundNorEarnAnything) {
    // Out-of-range values are brought back into range as they are used. Scout counts as level 1
    // with no experience, and 25 for the win plus 25 for the doubling reach level 2 exactly. The
    // finished win quest is held at its target of 2, while the play quest rises by one from
    // INT_MIN.
    files["profile.json"] = R"({"coins":1e30,"gamesPlayed":2147483647,"wins":2147483647,"winStreak":2147483647,
        "adPackDay":"20260314","adPacksUsed":-2147483648,"lastLoginDay":"20260313","loginStreak":-2147483648,
        "questDay":"20260314","questProgress":[2147483647,-2147483648,0],"questClaimed":[0,0,0],
        "deck":["Scout","Tank"],"cardProgress":[{"cardName":"Scout","level":-2147483648,"experience":-5},
                                                {"cardName":"Tank","level":99,"experience":2147483647}]})";
    PlayerProfile& profile = ProfileService::Load();
    EXPECT_EQ(MetaGame::AdPacksLeftToday(profile), 3);
    EXPECT_EQ(MetaGame::ClaimDailyBonus(profile), 50);
    MetaGame::DoubleMatchRewards(profile, MetaGame::ApplyMatchResult(profile, true, false, true));
    EXPECT_EQ(Quests::Claim(profile, 0), 100);

    EXPECT_THAT((std::array{profile.coins, profile.gamesPlayed, profile.wins, profile.winStreak}), Each(INT_MAX));
    EXPECT_THAT(profile.cardProgress, ElementsAre(FieldsAre("Scout", 2, 0), FieldsAre("Tank", 10, 499)));
    EXPECT_THAT(profile.questProgress, ElementsAre(2, INT_MIN + 1, 0));
}

TEST_F(ProfileTest, EndlessListsAreCutShort) {
    PlayerProfile bloated;
    for (int i = 0; i < 20'000; ++i)
        bloated.deck.push_back(std::to_string(i));
    bloated.unlockedCards = bloated.deck;

    PlayerProfile& profile = ProfileService::ReplaceFromJson(Engine::Json::Write(bloated));
    EXPECT_THAT((std::array{profile.deck.size(), profile.unlockedCards.size()}), Each(Le(1000U)));
    // The stored deck holds only numbers, none of them a card name, so all five cards come from
    // the repair.
    EXPECT_THAT(MetaGame::GetValidDeck(profile, {CardNames.begin(), CardNames.end()}), SizeIs(5));
}

TEST(PlayerProfile, ACardsProgressIsMadeOnceAtTheEndAndFoundByItsExactName) {
    PlayerProfile profile{.cardProgress = {{"Tank", 4, 30}}};
    PlayerProfile::CardProgress& scout = profile.GetOrCreateCardProgress("Scout");
    scout.experience = 35;
    EXPECT_EQ(&profile.GetOrCreateCardProgress("Scout"), &scout);
    // Names are compared with their case, so this adds a third entry beside "Scout".
    profile.GetOrCreateCardProgress("scout");
    EXPECT_THAT(profile.cardProgress,
                ElementsAre(FieldsAre("Tank", 4, 30), FieldsAre("Scout", 1, 35), FieldsAre("scout", 1, 0)));
}

TEST(PlayerProfile, ResultsAreCountedAndTheRatingStopsAtZero) {
    PlayerProfile profile{.rank = 10};
    // With no matches played the rate is 0 rather than a division by zero. Later one win in four
    // matches gives 25, since draws count as played, and 30 minus 50 stops the rank at 0.
    EXPECT_EQ(profile.WinRate(), 0.0f);
    profile.RecordResult(true, 20);
    EXPECT_EQ(profile.rank, 30);
    profile.RecordResult(false, 50);
    profile.RecordDraw();
    profile.RecordDraw();
    EXPECT_THAT((std::array{profile.rank, profile.wins, profile.losses, profile.draws}), ElementsAre(0, 1, 1, 2));
    EXPECT_FLOAT_EQ(profile.WinRate(), 25.0f);
}

} // namespace Tavrin::Data
