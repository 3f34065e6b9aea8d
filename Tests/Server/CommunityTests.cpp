/*
 * Tests the week calendar, guilds and friends mostly as players meet them, through requests, with
 * statuses and listed columns as the evidence. Matches played with Play feed both sides: they
 * count towards a guild's weekly total, and they put a player on the ranking that friend lookup
 * searches. Tests that need another week use TimedGuildRules, where Pass moves the clock; the
 * other guild and friend tests run through both doors. Order matters within a test, since a match
 * counts for the guild that the player is in when it is played.
 */
#include "Tests/Server/ServerTest.h"

#include "Server/Features/Week.h"

namespace Tavrin::Server {
namespace {

using GuildRules = EitherDoor;
using TimedGuildRules = RulesTest;

INSTANTIATE_TEST_SUITE_P(, GuildRules, testing::ValuesIn(BothDoors), DoorName);

TEST(Week, FollowsTheIsoCalendarAcrossNewYear) {
    using namespace std::chrono;
    // An ISO week belongs to the year that holds its Thursday. Monday 30 December 2024 has its
    // Thursday on 2 January, so it is already 2025-W01, while Sunday 3 January 2027 still ends
    // 2026-W53.
    const std::pair<year_month_day, const char*> cases[] = {
        {2024y / 12 / 29, "2024-W52"}, {2024y / 12 / 30, "2025-W01"}, {2026y / 1 / 1, "2026-W01"},
        {2027y / 1 / 3, "2026-W53"},   {2027y / 1 / 4, "2027-W01"},
    };
    for (const auto& [date, label] : cases)
        EXPECT_EQ(Week(sys_days(date)).Label(), label);

    // Unlike the label, which falls from W53 to W01 here, the number goes up by one over New Year.
    // A week runs from Monday's first millisecond to the last one of Sunday.
    const Time monday = sys_days(2027y / 1 / 4);
    EXPECT_EQ(Week(monday).Number(), Week(monday - 1ms).Number() + 1);
    EXPECT_EQ(Week(monday).Number(), Week(monday + days(7) - 1ms).Number());
}

TEST_P(GuildRules, NamesAndTagsAreCheckedByCharacterAndUniqueWithoutCase) {
    Found(NewPlayer("ann"), "Élan Vital", "ЖЖ");
    const Session bob = NewPlayer("bob");
    // Bob has no guild while these are tried, so a 409 can only mean a name or tag that is taken.
    // Lengths count characters: "éé" is four bytes but two characters and too short. Names are
    // compared trimmed, without case and with accents composed, so E followed by U+0301 is the
    // same as É.
    const std::tuple<const char*, const char*, int> refused[] = {
        {"éé", "OK", 400},
        {"     ", "OK", 400},
        {"123456789012345678901", "OK", 400},
        {"Drop'; --", "OK", 400},
        {"Two\nLines", "OK", 400},
        {"Fine", "é", 400},
        {"Fine", "ABCDE", 400},
        {"Fine", "A B", 400},
        {"Fine", "🎨🎨", 400},
        {"éLAN vITAL", "OK", 409},
        {" E\u0301lan Vital ", "OK", 409},
        {"Fine", "жж", 409},
    };
    for (const auto& [name, tag, status] : refused)
        EXPECT_THAT(Guild(bob, "create", {{"name", name}, {"tag", tag}}), IsRefused(status)) << name << ' ' << tag;
    // The name is 20 characters in 29 bytes and the tag 4 characters in 8 bytes, so a limit
    // counted in bytes would be stricter than the one tested here.
    EXPECT_THAT(Guild(bob, "create", {{"name", "ЯЯЯЯЯЯЯЯЯ 1234567890"}, {"tag", "東京42"}}), IsOk());
}

TEST_P(GuildRules, APlayerHasOneGuildAndAnEmptyGuildIsRemoved) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    const std::string reds = Found(ann, "Reds", "RED");
    const std::string blues = Found(bob, "Blues", "BLU");
    // Gives Bob a contribution in the first Blues, which must not show up in the second.
    Play(bob);
    EXPECT_THAT(Join(ann, blues), IsRefused(409));
    EXPECT_THAT(Guild(ann, "create", {{"name", "Greens"}, {"tag", "GRN"}}), IsRefused(409));

    EXPECT_THAT(Guild(bob, "leave"), IsOk());
    EXPECT_THAT(Guild(bob, "leave"), IsRefused(409));
    EXPECT_EQ(Guild(bob, "info")["inGuild"], false);
    // The last member's leaving removed the guild, hence 404 and not 409. Its name and tag are
    // free again below.
    EXPECT_THAT(Join(bob, blues), IsRefused(404));
    EXPECT_EQ(Guild(bob, "browse").Column("guilds", "id"), json::array({reds}));

    Found(bob, "Blues", "BLU");
    EXPECT_EQ(Guild(bob, "info")["myContrib"], 0);
}

TEST_F(TimedGuildRules, BrowseListsGuildsWithRoomFirstAndTheBusiestOfThisWeekFirst) {
    // The founder plays after founding, so that the matches count for the new guild.
    const auto found = [this](const std::string& tag, int matches) {
        const Session founder = NewPlayer(tag);
        std::string id = Found(founder, "The " + tag, tag);
        Play(founder, matches);
        return id;
    };
    found("PAST", 5);
    Pass(std::chrono::days(7));
    found("SLOW", 1);
    found("BUSY", 2);
    const std::string full = found("FULL", 3);
    // With the founder that makes 20 members, which is full. The newcomers play nothing, so the
    // weekly count stays at 3.
    for (int i = 0; i < 19; ++i)
        Join(NewPlayer("member" + std::to_string(i)), full);

    const Session ann = NewPlayer("ann");
    const Reply list = Guild(ann, "browse");
    EXPECT_EQ(list.Column("guilds", "tag"), json({"BUSY", "SLOW", "PAST", "FULL"}));
    EXPECT_EQ(list.Column("guilds", "weekly"), json({2, 1, 0, 3}));
    EXPECT_EQ(list.Column("guilds", "members"), json({1, 1, 1, 20}));

    // Relies on NewPlayer giving back the same player for a name used before. With room again, the
    // guild's 3 matches put it ahead of BUSY's 2.
    Guild(NewPlayer("member0"), "leave");
    EXPECT_EQ(Guild(ann, "browse")["guilds"][0]["tag"], "FULL");
}

TEST_P(GuildRules, ATierPaysOnceToMembersWithThreeMatchesInThatGuild) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    // Played before he joins, so these three count neither for the guild nor towards his own
    // minimum.
    Play(bob, 3);
    EXPECT_THAT(Claim(bob, 0), IsRefused(409));
    Join(bob, Found(ann, "Reds", "RED"));
    Play(bob, 2);
    // Makes 2 + 7 = 9, one short of the first tier's 10.
    Play(ann, 7);
    EXPECT_THAT(Claim(ann, 0), IsRefused(409));

    Play(ann);
    const Reply info = Guild(bob, "info");
    EXPECT_EQ(info["week"], Week(Now()).Label());
    EXPECT_EQ(json({info["total"], info["myContrib"], info["minContrib"]}), json({10, 2, 3}));
    EXPECT_EQ(info.Column("members", "contrib"), json({8, 2}));
    EXPECT_EQ(info.Column("tiers", "need"), json({10, 30, 60}));
    // The total of 10 reaches the first tier, but Bob has played 2 of the 3 matches that he needs
    // himself, so nothing is claimable for him while it is for Ann.
    EXPECT_EQ(info.Column("tiers", "claimable"), json({false, false, false}));
    EXPECT_THAT(Claim(bob, 0), IsRefused(409));
    EXPECT_EQ(Guild(ann, "info").Column("tiers", "claimable"), json({true, false, false}));
    EXPECT_EQ(Claim(ann, 0)["coins"], 100);
    EXPECT_THAT(Claim(ann, 0), IsRefused(409));
    EXPECT_EQ(Guild(ann, "info").Column("tiers", "claimed"), json({true, false, false}));

    Play(bob);
    // Bob now has 3 and Ann 8 + 49 = 57, which makes 60 and reaches the last tier. Tiers may be
    // claimed in any order, and Ann's claim did not use up anything of Bob's.
    Play(ann, 49);
    EXPECT_EQ(Claim(bob, 2)["coins"], 400);
    EXPECT_EQ(Claim(bob, 1)["coins"], 200);
    EXPECT_THAT(Claim(bob, 3), IsRefused(400));
    EXPECT_THAT(Claim(bob, -1), IsRefused(400));
}

TEST_F(TimedGuildRules, ChangingGuildPaysNothingTwiceButANewWeekStartsAfresh) {
    const Session ann = NewPlayer("ann");
    Found(ann, "Reds", "RED");
    Play(ann, 10);
    EXPECT_THAT(Claim(ann, 0), IsOk());
    Guild(ann, "leave");
    Found(ann, "Blues", "BLU");
    Play(ann, 10);
    // The new guild has its own 10 matches, but the player has already been paid for this tier
    // this week, and that follows the player from guild to guild.
    EXPECT_THAT(Claim(ann, 0), IsRefused(409));

    // Has to carry the clock into the next week. The guild and its member remain; the counts start
    // from zero, and so does the record of what was paid.
    Pass(std::chrono::days(5));
    const Reply monday = Guild(ann, "info");
    EXPECT_EQ(json({monday["total"], monday["myContrib"], monday["members"][0]["contrib"]}), json({0, 0, 0}));
    EXPECT_THAT(Claim(ann, 0), IsRefused(409));
    Play(ann, 9);
    EXPECT_EQ(Guild(ann, "info")["myContrib"], 9);
    EXPECT_THAT(Claim(ann, 0), IsRefused(409));
    Play(ann);
    EXPECT_THAT(Claim(ann, 0), IsOk());
}

class FriendRules : public EitherDoor {
protected:
    Session Ranked(const std::string& name) {
        Session session = NewPlayer(name);
        Play(session);
        return session;
    }

    Reply Lookup(const Session& session, const std::string& query) {
        return Social(session, "lookup", {{"query", query}});
    }
    // Asks as an onlooker because a lookup leaves out the one who asks. It takes the first result,
    // so the player must be ranked, and where one name begins another the exact one has to come
    // first.
    json SubOf(const std::string& name) { return Lookup(NewPlayer("onlooker"), name)["results"].at(0)["sub"]; }
};

INSTANTIATE_TEST_SUITE_P(, FriendRules, testing::ValuesIn(BothDoors), DoorName);

TEST_P(FriendRules, LookupMatchesTheStartOfOtherRankedNamesLiterally) {
    const Session me = Ranked("AnnMe");
    for (const char* name : {"Annika", "Joanna", "Ann", "Жанна", "Жa東"})
        Ranked(name);
    NewPlayer("AnnUnranked");

    // The letters that look like "a" differ: in "жА" it is Cyrillic and in "жa" Latin, so each
    // query finds one name. The signs %, _ and * are plain characters here; as wildcards, "a%"
    // would have found Ann.
    const std::pair<const char*, json> cases[] = {
        {"aNN", json::array({"Ann", "Annika"})},
        {"жА", json::array({"Жанна"})},
        {"жa", json::array({"Жa東"})},
        {"a%", json::array()},
        {"a_n", json::array()},
        {"a*", json::array()},
        {"' OR 1=1 --", json::array()},
    };
    for (const auto& [query, names] : cases)
        EXPECT_EQ(Lookup(me, query).Column("results", "name"), names) << query;
    // One character, though two bytes, so the least length is counted in characters too.
    EXPECT_THAT(Lookup(me, "Ж"), IsRefused(400));

    // Ann, Annika and these twelve make 14 matches, of which 12 are listed, the exact name first.
    for (int i = 0; i < 12; ++i)
        Ranked("Ann" + std::to_string(i));
    const json crowd = Lookup(me, "ann").Column("results", "name");
    EXPECT_EQ(crowd.size(), 12u);
    EXPECT_EQ(crowd[0], "Ann");
}

TEST_P(FriendRules, AddingIsOneWayAndHarmlessToRepeat) {
    const Session ann = Ranked("ann");
    const Session bob = Ranked("bob");
    Found(bob, "Blues", "Blu");
    EXPECT_EQ(Lookup(ann, "bob")["results"][0]["guildTag"], "Blu");
    EXPECT_THAT(Social(ann, "add", {{"sub", SubOf("ann")}}), IsRefused(400));
    EXPECT_THAT(Social(ann, "add", {{"sub", "2"}}), IsRefused(404));

    for (int i = 0; i < 2; ++i)
        EXPECT_THAT(Social(ann, "add", {{"sub", SubOf("bob")}}), IsOk());
    json friends = Social(ann, "friends")["friends"];
    const std::int64_t lastRanked = friends.at(0)["lastRanked"];
    EXPECT_NEAR(lastRanked, std::chrono::system_clock::to_time_t(Now()), 5); // in seconds
    // Checked above within a few seconds and taken out, so that the rest can be compared exactly.
    // Adding Bob twice must leave this single entry.
    friends[0].erase("lastRanked");
    const json entry{
        {"sub", SubOf("bob")}, {"name", "bob"}, {"elo", Board(bob)["myElo"]}, {"games", 1}, {"guildTag", "Blu"}};
    EXPECT_EQ(friends, json::array({entry}));
    EXPECT_EQ(Social(bob, "friends")["friends"], json::array());

    EXPECT_THAT(Social(ann, "remove", {{"sub", SubOf("bob")}}), IsOk());
    EXPECT_EQ(Social(ann, "friends")["friends"], json::array());
}

TEST_P(FriendRules, AListHoldsFifty) {
    const Session ann = NewPlayer("ann");
    // Runs to 50 inclusive: players 0 to 49 fill the list, and the 51st is refused.
    for (int i = 0; i <= 50; ++i) {
        const std::string name = "p" + std::to_string(i);
        Ranked(name);
        EXPECT_THAT(Social(ann, "add", {{"sub", SubOf(name)}}), i < 50 ? IsOk() : IsRefused(409));
    }
    // Someone already on a full list can be added again, so the limit applies to new entries only.
    EXPECT_THAT(Social(ann, "add", {{"sub", SubOf("p7")}}), IsOk());
    EXPECT_EQ(Social(ann, "friends")["friends"].size(), 50u);
}

} // namespace
} // namespace Tavrin::Server
