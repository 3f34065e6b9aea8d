/*
 * Sends saves and step checks for an account through both doors, then tests ConflictAnswers
 * directly. A save names the revision of the copy that it was made from: if that is the stored one
 * the save replaces it, if not it gets 409 together with the stored copy, and a save without a
 * base replaces whatever is there. The results are read back by signing in again, so the tests
 * judge what is stored and not what a save reported. ConflictAnswers is handed its time and its
 * copy reader, so those tests need no waiting.
 */
#include "Scripts/Data/CopyRevision.h"
#include "Server/Features/Accounts.h"
#include "Tests/Server/ServerTest.h"

#include <algorithm>

namespace Tavrin::Server {
namespace {

using Data::CopyRevision;

class CloudCopyRules : public EitherDoor {
protected:
    // The base is json and not a string so that a test can also send one of the wrong type, such
    // as the number 7.
    Reply SaveOnto(const Session& session, const std::string& profile, const json& base) {
        return Post("profile.php", {{"session", session}, {"profile", profile}, {"base", base}});
    }
    std::string StoredCopy(const std::string& email) { return SignIn(email)["profile"]; }
};

INSTANTIATE_TEST_SUITE_P(, CloudCopyRules, testing::ValuesIn(BothDoors), DoorName);

TEST_P(CloudCopyRules, ACopyGoesUpOnlyOntoTheCopyThatItWasMadeFrom) {
    const Session ann = SignIn("ann@example.com")["session"];
    // The revision that a check reports while nothing is stored yet, so a first save names it as
    // its base.
    const std::string none = CopyRevision::Of("");
    ASSERT_THAT(SaveOnto(ann, R"({"losses":1})", none), IsOk());

    // The second device has not seen the first one's copy.
    const Reply overtaken = SaveOnto(ann, R"({"wins":1})", none);
    EXPECT_THAT(overtaken, IsRefused(409));
    // The refusal carries the stored copy, so the device can merge without asking again: the
    // losses from here and its own wins make up the next save.
    EXPECT_EQ(overtaken["profile"], R"({"losses":1})");

    // Once it has taken that copy, its own goes on top of it.
    EXPECT_THAT(SaveOnto(ann, R"({"losses":1,"wins":1})", CopyRevision::Of(R"({"losses":1})")), IsOk());
    EXPECT_EQ(StoredCopy("ann@example.com"), R"({"losses":1,"wins":1})");
}

// A device that asks whether it is in step hears the stored copy only when it is not, and nothing is written.
TEST_P(CloudCopyRules, ACheckSendsTheStoredCopyOnlyToADeviceThatIsNotInStep) {
    const Session ann = SignIn("ann@example.com")["session"];
    const auto check = [&](const std::string& base) { return Post("cloud.php", {{"session", ann}, {"base", base}}); };
    const std::string none = CopyRevision::Of("");
    const Reply empty = check(none);
    ASSERT_THAT(empty, IsOk());
    EXPECT_EQ(empty["revision"], none);
    EXPECT_EQ(empty["profile"], "");

    const std::string copy = R"({"losses":1})";
    ASSERT_THAT(SaveOnto(ann, copy, none), IsOk());
    const Reply behind = check(none);
    EXPECT_EQ(behind["revision"], CopyRevision::Of(copy));
    EXPECT_EQ(behind["profile"], copy);
    const Reply inStep = check(CopyRevision::Of(copy));
    EXPECT_EQ(inStep["revision"], CopyRevision::Of(copy));
    EXPECT_EQ(inStep["profile"], "");
    // An overlong base is malformed, which is a different answer from being out of step.
    EXPECT_THAT(check(std::string(129, 'a')), IsRefused(400));
    EXPECT_EQ(StoredCopy("ann@example.com"), copy);
}

TEST_P(CloudCopyRules, ASaveWithoutABaseIsTakenWhateverIsStored) {
    const Session ann = SignIn("ann@example.com")["session"];
    for (const char* profile : {R"({"coins":1})", R"({"coins":2})"})
        EXPECT_THAT(Save(ann, profile), IsOk());
    EXPECT_THAT(SaveOnto(ann, R"({"coins":3})", ""), IsOk());
    EXPECT_EQ(StoredCopy("ann@example.com"), R"({"coins":3})");
}

TEST_P(CloudCopyRules, ARefusedOrMalformedBaseLeavesTheCopyAsItWas) {
    const Session ann = SignIn("ann@example.com")["session"];
    ASSERT_THAT(Save(ann, R"({"coins":1})"), IsOk());
    // A well-formed base that is out of date gets 409, a number or an overlong string 400. The
    // copy is read once, after all three.
    EXPECT_THAT(SaveOnto(ann, R"({"coins":2})", CopyRevision::Of("")), IsRefused(409));
    EXPECT_THAT(SaveOnto(ann, R"({"coins":2})", 7), IsRefused(400));
    EXPECT_THAT(SaveOnto(ann, R"({"coins":2})", std::string(129, 'a')), IsRefused(400));
    EXPECT_EQ(StoredCopy("ann@example.com"), R"({"coins":1})");
}

// Devices that come back online at the same moment, all with progress made on the same copy.
TEST_P(CloudCopyRules, OfSavesOntoTheSameCopyAtOnceOnlyOneIsTaken) {
    const Session ann = SignIn("ann@example.com")["session"];
    const std::string start = R"({"coins":1})";
    ASSERT_THAT(Save(ann, start), IsOk());
    // Device 3 sends 13 coins. The eight copies run from 10 to 17, so no two are alike, none
    // equals the start, and the stored one tells whose save was taken.
    const auto copyOf = [](int device) { return R"({"coins":)" + std::to_string(10 + device) + "}"; };
    const std::vector<Reply> replies =
        Race(8, [&](int device) { return SaveOnto(ann, copyOf(device), CopyRevision::Of(start)); });

    const auto isTaken = [](const Reply& reply) { return reply.status == 200; };
    // Has to stop the test on failure: with no reply taken, the position found below would be 8,
    // and copyOf(8) is a copy that no device sent. That position is used as the device's number,
    // so the replies must come in the order of the devices.
    ASSERT_EQ(std::count_if(replies.begin(), replies.end(), isTaken), 1);
    const std::string taken =
        copyOf(static_cast<int>(std::find_if(replies.begin(), replies.end(), isTaken) - replies.begin()));
    // The taken reply is compared with itself, so the loop really tests the refusals.
    for (const Reply& reply : replies)
        EXPECT_EQ(isTaken(reply) ? json(taken) : reply["profile"], taken) << "a refusal tells what was taken";
    EXPECT_EQ(StoredCopy("ann@example.com"), taken);
}

// Every save refused onto one stored copy gets the one answer, made once; a new copy makes a new one, and past the
// budget the answers asked for least lately are let go.
TEST(ConflictAnswers, MakesEachStoredCopysAnswerOnceAndKeepsTheLatelyAskedWithinItsBudget) {
    Accounts::ConflictAnswers answers(1000);
    Time now = Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 30));
    // Far enough apart that none of them is told to wait.
    const auto Now = [&now] { return now += Accounts::ConflictAnswers::Every; };
    int reads = 0;
    // Stands for reading the stored copy. The count goes up only when the reader is called, which
    // tells a kept answer from one made anew.
    const auto copy = [&reads](std::string text) {
        return [&reads, text] {
            ++reads;
            return text;
        };
    };
    const Answer first = answers.For(1, "a", Now(), copy(std::string(300, ' ')));
    EXPECT_EQ(first.status, Status::Conflict);
    EXPECT_EQ(json::parse(first.Text())["profile"], std::string(300, ' '));
    EXPECT_EQ(answers.For(1, "a", Now(), copy("unread")).body, first.body);
    EXPECT_EQ(reads, 1);

    EXPECT_EQ(json::parse(answers.For(1, "b", Now(), copy("{}")).Text())["profile"], "{}")
        << "a new copy, a new answer";
    // The copies' text alone, 300 + 2 + 400 + 400 = 1102, is past the budget of 1000 once account
    // 3 has asked. Asking for account 1's "b" in between makes it more recent than account 2's
    // answer, so account 2's has to go first.
    answers.For(2, "a", Now(), copy(std::string(400, ' ')));
    answers.For(1, "b", Now(), copy("unread"));
    answers.For(3, "a", Now(), copy(std::string(400, ' ')));
    EXPECT_LE(answers.Used(), 1000U);
    reads = 0;
    // Asked before account 2's answer, because making that one again takes room and could push
    // this one out.
    answers.For(1, "b", Now(), copy("{}"));
    EXPECT_EQ(reads, 0) << "the answer asked for lately was let go";
    answers.For(2, "a", Now(), copy(std::string(400, ' ')));
    EXPECT_EQ(reads, 1) << "the answer asked for least lately was kept";
}

TEST(ConflictAnswers, AnAccountRefusedManyTimesAtOnceIsToldToWait) {
    Accounts::ConflictAnswers answers(1000);
    const Time now = Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 30));
    const auto copy = [] { return std::string("{}"); };
    // The time stands still, so nothing is regained between calls. The calls name the same copy,
    // so the limit counts answers asked for, not answers made.
    for (int i = 0; i < Accounts::ConflictAnswers::AtOnce; ++i)
        ASSERT_EQ(answers.For(1, "a", now, copy).status, Status::Conflict) << i;
    const Answer told = answers.For(1, "a", now, copy);
    EXPECT_EQ(told.status, Status::TooManyRequests);
    EXPECT_EQ(json::parse(told.Text())["retryAfter"], 1);
    EXPECT_EQ(answers.For(2, "a", now, copy).status, Status::Conflict) << "another account was told to wait";
    // One interval later the account may be answered again.
    EXPECT_EQ(answers.For(1, "a", now + Accounts::ConflictAnswers::Every, copy).status, Status::Conflict);
}

} // namespace
} // namespace Tavrin::Server
