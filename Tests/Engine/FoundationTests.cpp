/*
 * Pins down the edge cases of the engine's basic tools, from handles and events to stored
 * preferences. The earlier tests call the code directly. Those on `Services` start the engine on a
 * test host, and what they put into its device or storage must be there before `StartEmpty`.
 */
#include "Engine/Foundation/Event.h"
#include "Engine/Foundation/Json.h"
#include "Engine/Foundation/Strings.h"
#include "Engine/Foundation/Url.h"
#include "Engine/Platform/Calendar.h"
#include "Tests/Support/HostTest.h"

#include <climits>
#include <set>

namespace Tavrin::Engine {

using testing::ElementsAre;

TEST(Handle, StaysEmptyAfterItsSlotIsReused) {
    auto first = std::make_unique<Object>();
    const Handle<Object> stale = first.get();
    const Object::Id id = first->GetId();
    first.reset();

    Object second;
    // Without the slot being reused, the checks below would prove nothing.
    ASSERT_EQ(second.GetId().index, id.index);
    EXPECT_FALSE(stale);
    EXPECT_NE(stale, Handle<Object>(second));
}

TEST(Handle, ACallbackEndsWithItsOwner) {
    struct Counter final : Object {
        void Add(int step, int times) { total += step * times; }
        int total = 0;
    };
    auto owner = std::make_unique<Counter>();
    // The 2 is bound as `step` and the call supplies `times`, so `callback(3)` adds 6.
    const auto callback = Callback(owner.get(), &Counter::Add, 2);
    callback(3);
    EXPECT_EQ(owner->total, 6);
    owner.reset();
    // May take over the slot of the first counter; a callback that went by the slot alone would
    // then add 6 here.
    auto reused = std::make_unique<Counter>();
    callback(3);
    EXPECT_EQ(reused->total, 0);
}

TEST(Event, HandlersMayComeGoAndNestWhileItIsRaised) {
    Event<int> event;
    Object first, second, late;
    auto doomed = std::make_unique<Object>();
    std::vector<std::string> calls;
    const auto note = [&](const char* name) {
        return [&calls, name](int n) { calls.push_back(name + std::to_string(n)); };
    };

    // The nested raise reaches this handler too, and the test of `n` ends the recursion there. The
    // inner raise runs to its end first, giving "lasting2" and "late2". The outer one then goes on
    // to "lasting1", without the two that were removed and without `late`, which joined after it
    // began.
    event.Subscribe(&first, [&](int n) {
        if (n != 1)
            return;
        event.Unsubscribe(&second);
        doomed.reset();
        event.Subscribe(&late, note("late"));
        event.Raise(2);
    });
    event.Subscribe(&second, note("second"));
    event.Subscribe(doomed.get(), note("doomed"));
    event.Subscribe(note("lasting"));
    event.Raise(1);
    EXPECT_THAT(calls, ElementsAre("lasting2", "late2", "lasting1"));
}

// Halves round away from zero, and a value a hair below a half, such as 58.499996, counts as the
// half, while 58.4999 does not. A negative value that rounds to zero loses its sign.
TEST(Strings, FixedDecimalsRoundAsAPersonWouldExpect) {
    for (const auto& [value, text] :
         {std::pair{16.5f, "17"}, {58.499996f, "59"}, {58.4999f, "58"}, {-2.5f, "-3"}, {-0.2f, "0"}})
        EXPECT_EQ(Strings::Fixed(value, 0), text);
    for (const auto& [value, text] : {std::pair{0.25f, "0.3"}, {2.0f, "2.0"}, {-0.04f, "0.0"}, {37.649998f, "37.7"}})
        EXPECT_EQ(Strings::Fixed(value, 1), text);
    for (const auto& [value, text] : {std::pair{1.0f, "1"}, {0.75f, "0.8"}, {1.15f, "1.2"}, {9.96f, "10"}})
        EXPECT_EQ(Strings::UpToOneDecimal(value), text);
}

TEST(Strings, WorkOnCharactersAndSurviveInvalidBytes) {
    EXPECT_EQ(Strings::ToUpper("éж-a"), "ÉЖ-A");
    EXPECT_EQ(Strings::Left("жé😀x", 3), "жé😀");
    EXPECT_EQ(Strings::Trim("\u00A0\t a b\u2003\n"), "a b");
    // Each invalid byte becomes one replacement character: one for FF, and two for the sequence
    // cut short after E2 82.
    EXPECT_EQ(Strings::Decode("a\xFF\xE2\x82"), U"a\uFFFD\uFFFD\uFFFD");
    EXPECT_THAT(Strings::Split("a,, b", ','), ElementsAre("a", "", " b"));
}

TEST(Url, ARootedPathKeepsOnlyTheSchemeHostAndPort) {
    // A query or fragment may follow the port directly, and a slash inside it must not be taken
    // for the start of the path.
    for (const char* base :
         {"https://a.test:81", "https://a.test:81/x/y?z#w", "https://a.test:81?q=/", "https://a.test:81#/"})
        EXPECT_EQ(Url::ResolveRooted(base, "/api/q"), "https://a.test:81/api/q") << base;
    for (const char* base : {"", "a.test/x", "/x?u=http://a.test", "://a.test", "file:///x"})
        EXPECT_EQ(Url::ResolveRooted(base, "/api/q"), std::nullopt) << base;
}

// The defaults differ from zero and empty, so that a field left alone by reading can be told from
// one that was cleared.
struct Record {
    struct Inner {
        float share = 0.5f;

        void Describe(JsonFields& field) { field("share", share); }
    };

    std::string name = "fresh";
    int count = 7;
    std::vector<Inner> inner;

    void Describe(JsonFields& field) {
        field("name", name);
        field("count", count);
        field("inner", inner);
    }
};

TEST(Json, WritesInDeclarationOrderAndReadsLeniently) {
    EXPECT_EQ(Json::Write(Record{"é\"", 1, {{}}}), R"({"name":"é\"","count":1,"inner":[{"share":0.5}]})");

    // An unknown field is skipped however deep it nests; a reader that recursed for each of the
    // 50,000 levels could run out of stack.
    const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
    // The null name keeps "fresh", 1e30 is clamped to the largest int, and the empty inner object
    // keeps its share of 0.5.
    const auto record =
        Json::Read<Record>(R"({"other":)" + deep + R"(,"name":null,"count":1e30,"inner":[{},{"share":2}]})");
    ASSERT_TRUE(record);
    EXPECT_EQ(Json::Write(*record), Json::Write(Record{"fresh", INT_MAX, {{0.5f}, {2.0f}}}));
}

// The reason must say something but never repeat the input, which could carry private data into a
// log.
TEST(Json, RefusesWhatIsNotTheRecordWithoutQuotingIt) {
    for (const char* text :
         {"", "secret", "[]", "null", R"({"count":"secret"})", R"({"inner":[1]})", "{\"name\":\"secret\xFF\"}"}) {
        std::string reason;
        EXPECT_FALSE(Json::Read<Record>(text, &reason)) << text;
        EXPECT_THAT(reason,
                    testing::AllOf(testing::Not(testing::IsEmpty()), testing::Not(testing::HasSubstr("secret"))));
    }
}

using Services = Tests::HostTest;

// The expected 528 is the generator's first output modulo 1000. The upper bound is exclusive, so
// -2 to 2 gives four values.
TEST_F(Services, ASeedGivesTheSameNumbersWithEveryLibrary) {
    StartEmpty();
    // The standard fixes this generator's output: for the seed 1 it begins 2469588189546311528.
    EXPECT_EQ(Random::Range(0, 1000), 528);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Random::Range(-2, 2));
    EXPECT_THAT(seen, ElementsAre(-2, -1, 0, 1));
}

TEST_F(Services, DayKeysFollowTheCalendar) {
    // 2028 is a leap year, so the day before 1 March is 29 February.
    host.device.today = std::chrono::year(2028) / 3 / 1;
    StartEmpty();
    EXPECT_EQ(Calendar::DayKey(), "20280301");
    EXPECT_EQ(Calendar::DayKey(-1), "20280229");
}

TEST_F(Services, PreferencesSurviveARestartOnceFlushedAndADamagedFileGivesDefaults) {
    host.storage.files[Preferences::FileName] = "{broken";
    StartEmpty();
    EXPECT_EQ(host.recorder.complaints.size(), 1u);
    Preferences::SetInt("kept", -4);
    Preferences::Flush();
    // Set after the flush, so it is gone after the restart: stopping does not write it.
    Preferences::SetString("lost", "x");
    host.Stop();

    StartEmpty();
    EXPECT_EQ(Preferences::GetInt("kept"), -4);
    EXPECT_EQ(Preferences::GetString("lost"), "");
}

} // namespace Tavrin::Engine
