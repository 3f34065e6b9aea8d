/*
 * Checks how LeaderboardService and CommunityService turn the backend's raw answers into what a
 * screen is given, and when they send a request at all. A recorder passed as the handler notes
 * each answer as "ok", "refused" or "nothing", so that both services can be compared on the same
 * replies.
 */
#include "Scripts/Core/Services/CommunityService.h"
#include "Scripts/Core/Services/LeaderboardService.h"
#include "Tests/Game/Services/ServiceTest.h"

namespace Tavrin::Core {

using namespace testing;

class CommunityClientTest : public ServiceTest {
protected:
    // Notes each answer's `ok`, or that there was none.
    auto Record() {
        return [this](const auto& answer) { answers.push_back(!answer ? "nothing" : answer->ok ? "ok" : "refused"); };
    }

    std::vector<std::string> answers;
};

// The leaderboard needs both status 200 and a true `ok`. The community goes by the body whatever
// the status: a JSON object without `ok` is a refusal, as with 409, but an `ok` that is not a
// boolean counts as no answer.
TEST_F(CommunityClientTest, TheLeaderboardTakesOnlySuccessWhileTheCommunityHandsOnRefusals) {
    const struct {
        int status;
        const char *body, *board, *community;
    } cases[] = {
        {200, R"({"ok":true})", "ok", "ok"},
        {200, R"({"ok":false})", "nothing", "refused"},
        {500, R"({"ok":true})", "nothing", "ok"},
        {409, R"({"error":"full"})", "nothing", "refused"},
        {502, "<html>", "nothing", "nothing"},
        {200, R"({"ok":"yes"})", "nothing", "nothing"},
        {0, "", "nothing", "nothing"},
    };
    backend.StoreSession();
    for (const auto& c : cases) {
        LeaderboardService::Fetch(NewScreen(), Record());
        backend.Answer(c.status, c.body);
        CommunityService::JoinGuild(NewScreen(), "g", Record());
        backend.Answer(c.status, c.body);
        EXPECT_THAT(std::exchange(answers, {}), ElementsAre(c.board, c.community)) << c.status << c.body;
    }
    EXPECT_THAT(host.recorder.lines, IsEmpty());
}

TEST_F(CommunityClientTest, AGuestMayAskOnlyForTheLeaderboard) {
    CommunityService::Friends(NewScreen(), Record());
    EXPECT_THAT(answers, ElementsAre("nothing"));
    LeaderboardService::Fetch(NewScreen(), Record());
    // The one request is the leaderboard's; the guest's question about friends was answered
    // without sending any.
    EXPECT_EQ(backend.RequestCount(), 1U);
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/leaderboard.php");
    EXPECT_EQ(backend.LastBody(), R"({"session":""})");
}

TEST_F(CommunityClientTest, WithoutABackendTheAnswerIsNothingAtOnceAndAScreenThatHasGoneHearsNoLeaderboard) {
    backend.StoreSession();
    CommunityService::Browse(nullptr, Record());
    LeaderboardService::Fetch(nullptr, Record());
    host.device.documentUrl.clear();
    CommunityService::Browse(NewScreen(), Record());
    LeaderboardService::Fetch(NewScreen(), Record());
    // Of the four calls, only the leaderboard's with a null screen stays silent.
    EXPECT_THAT(answers, ElementsAre("nothing", "nothing", "nothing"));
    EXPECT_EQ(backend.RequestCount(), 0U);
}

TEST_F(CommunityClientTest, ARequestCarriesEveryMemberAndEndsWithItsHost) {
    backend.StoreSession();
    CommunityService::CreateGuild(NewScreen(), " Owls ", "", Record());
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/guild.php");
    // Empty and zero members are sent too, and the name keeps its spaces.
    EXPECT_EQ(backend.LastBody(), R"({"session":"token","action":"create","name":" Owls ","tag":"","guildId":"",)"
                                  R"("query":"","sub":"","tier":0})");
    ReloadScene();
    EXPECT_FALSE(backend.Last().IsOpen());
    EXPECT_THAT(answers, IsEmpty());
}

} // namespace Tavrin::Core
