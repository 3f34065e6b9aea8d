/*
 * Checks how the server signs players in, by email or by Google token, and how it keeps their
 * names, sessions and profiles. AccountRules repeats its cases for each of BothDoors, while the
 * fixtures built on RulesTest move the server's time on with Pass instead of waiting. The Google
 * tests use an IdentityProvider that signs tokens, publishes keys and counts how often they are
 * fetched, which makes the server's caching visible. Within a test the calls build on each other,
 * since accounts and failed attempts stay with the server.
 */
#include "Tests/Server/ServerTest.h"
#include "Tests/ServerProcess/IdentityProvider.h"

namespace Tavrin::Server {
namespace {

using testing::Each;
using Tests::IdentityProvider;
using AccountRules = EitherDoor;
using TimedAccountRules = RulesTest;

INSTANTIATE_TEST_SUITE_P(, AccountRules, testing::ValuesIn(BothDoors), DoorName);

TEST_P(AccountRules, TheClientsChecksAreRepeated) {
    for (const char* email : {"", "ab.c", "@b.c", "a@b@c.d", "a@.c", "a@bc", "a b@c.d", "a@b.c."})
        EXPECT_EQ(SignIn(email)["error"], "enter a valid email address") << email;
    // The address is well formed, so it is its 304 characters that get it refused.
    EXPECT_THAT(SignIn(std::string(300, 'a') + "@b.c"), IsRefused(400));
    // An é takes two bytes in UTF-8, so five of them make 10 bytes and are still too short: the
    // limit counts characters.
    EXPECT_EQ(SignIn("a@b.c", "ééééé")["error"], "password must be at least 6 characters");
    EXPECT_THAT(SignIn("a@b.c", "éééééé"), IsOk());
}

TEST_P(AccountRules, AnAddressIsTheSameInAnyCaseAndEachSignInGetsItsOwnToken) {
    // The second spelling differs in outer spaces and in the case of É, a letter beyond ASCII. The
    // name stays as the first sign-in wrote it.
    const Reply first = SignIn("Élodie@Example.com");
    const Reply second = SignIn("  éLODIE@example.COM ");
    EXPECT_EQ(second["name"], "Élodie");
    EXPECT_NE(first["session"], second["session"]);
    // The older token is used after the second sign-in, to show that a new session does not end
    // the one before.
    EXPECT_THAT(Save(first["session"], "{}"), IsOk());
    EXPECT_THAT(Save(second["session"], "{}"), IsOk());
}

TEST_P(AccountRules, NamesAreTheLettersAndDigitsBeforeTheAtMadeUnique) {
    // The order matters, because each name must differ from those taken before it, whatever the
    // case. "ada.l+7" loses its signs and becomes "adal7", so "ADAL7" gets a 2. With no letter or
    // digit left the name is "Player". Names stop at 16 characters: the 17 Greek letters lose one,
    // and the namesake gives up another to make room for its 2.
    const std::pair<const char*, const char*> cases[] = {
        {"ada.l+7@a.org", "adal7"},
        {"ADAL7@b.org", "ADAL72"},
        {"-_-@a.org", "Player"},
        {"\"<>\"@a.org", "Player2"},
        {"Ждан🎨@a.org", "Ждан"},
        {"жДАН@b.org", "жДАН2"},
        {"हिन्दी@a.org", "हिन्दी"},
        {"Zoe\u0308@a.org", "Zoë"},
        {"αβγδεζηθικλμνξοπρ@a.org", "αβγδεζηθικλμνξοπ"},
        {"αβγδεζηθικλμνξοπρ@b.org", "αβγδεζηθικλμνξο2"},
    };
    for (const auto& [email, name] : cases)
        EXPECT_EQ(SignIn(email)["name"], name) << email;

    std::set<json> namesakes;
    for (int i = 0; i < 15; ++i)
        namesakes.insert(SignIn("sam@" + std::to_string(i) + ".org")["name"]);
    // A set drops duplicates, so 15 entries mean that no two of the namesakes share a name.
    EXPECT_EQ(namesakes.size(), 15u);
}

TEST_F(TimedAccountRules, FiveWrongPasswordsInARowHoldUpTheirSenderForAMinute) {
    const auto guess = [this](int times) {
        for (int i = 0; i < times; ++i)
            EXPECT_THAT(SignIn("ann@example.com", "wrong guess"), IsRefused(401));
    };
    NewPlayer("ann");
    // The successful sign-in after these four clears the count. Otherwise the second of the next
    // five guesses would already be held up with 429 instead of 401.
    guess(4);
    EXPECT_THAT(SignIn("ann@example.com"), IsOk());
    guess(5);
    // Another account can still be used during the hold, and its success does not lift the hold on
    // ann.
    EXPECT_THAT(SignIn("bob@example.com"), IsOk());

    Pass(59s);
    const Reply locked = SignIn("ann@example.com");
    EXPECT_THAT(locked, IsRefused(429));
    // The hold lasts 60 seconds and 59 have passed, so one remains.
    EXPECT_EQ(locked["retryAfter"], 1);
    Pass(1s);
    EXPECT_THAT(SignIn("ann@example.com"), IsOk());
}

TEST_F(TimedAccountRules, ATokenLapsesAfter180DaysUnused) {
    const Session used = NewPlayer("ann");
    const Session idle = NewPlayer("ann");
    Pass(59min); // too soon after signing in for the use to be written down
    EXPECT_THAT(Social(used, "friends"), IsOk());
    Pass(std::chrono::days(180) - 1s);
    // The sign-in was 180 days, 58 minutes and 59 seconds ago, but the last use was one second
    // short of 180 days ago, so the token must still work.
    EXPECT_THAT(Social(used, "friends"), IsOk());
    // After a restart the server knows only what it has stored, so `used` can pass below only if
    // its latest use was written down.
    Restart();
    // The times now add up to 180 days and one hour since the sign-in, all of it unused for
    // `idle`.
    Pass(1min + 1s);
    EXPECT_THAT(Social(idle, "friends"), IsRefused(401));
    EXPECT_THAT(Social(used, "friends"), IsOk());
}

TEST_P(AccountRules, AProfileComesBackByteForByteAndABadOneLeavesItAlone) {
    const Reply fresh = SignIn("ann@example.com");
    EXPECT_EQ(fresh["profile"], "");

    // Parsing this text and writing it out again would change its spacing and turn 1.50 into 1.5,
    // so only storing the text itself passes.
    const std::string profile = "{ \"z\": 1.50,\n\t\"a\": [\"ж\\u0000\\\"\", {}] } ";
    EXPECT_THAT(Save(fresh["session"], profile), IsOk());
    // The entry with a zero byte is given its length of 4, since a plain C string would end after
    // "{}" and be valid. The last one is well-formed JSON, refused for nesting 5000 arrays.
    const std::string bad[] = {"",
                               "[]",
                               "7",
                               "null",
                               "{",
                               "{}{}",
                               std::string("{}\0x", 4),
                               "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}"};
    for (const std::string& text : bad)
        EXPECT_THAT(Save(fresh["session"], text), IsRefused(400)) << text;
    EXPECT_EQ(SignIn("ann@example.com")["profile"], profile);
}

TEST_P(AccountRules, GoogleSignInSaysWhenItIsNotSetUp) {
    const Reply reply = Post("auth.php", {{"idToken", "a.b.c"}});
    EXPECT_THAT(reply, IsRefused(403));
    EXPECT_EQ(reply["error"], "Google sign-in is not set up on this server");
}

class GoogleKeyRules : public RulesTest {
protected:
    GoogleKeyRules() {
        settings.googleClientId = IdentityProvider::ClientId;
        settings.googleKeysUrl = provider.KeysUrl();
        // The restart follows both settings, so that the server runs with them.
        Restart();
    }

    Reply SignInWithKey(const std::string& keyId) {
        return Post("auth.php",
                    {{"idToken", provider.Sign({.expires = now.load() + 1h, .issued = now.load(), .keyId = keyId})}});
    }

    IdentityProvider provider;
};

// A clock a little off on either side is no reason to turn a player away; a token for a moment far ahead is.
TEST_F(GoogleKeyRules, ATokenIssuedAheadOfOurClockIsTakenOnlyWithinASmallSkew) {
    // Without a start of its own, a token starts when it was issued.
    const auto signIn = [&](std::chrono::seconds issuedAhead, std::chrono::seconds beginsAhead) {
        IdentityProvider::Token token{.expires = now.load() + 1h, .issued = now.load() + issuedAhead};
        if (beginsAhead != issuedAhead)
            token.notBefore = now.load() + beginsAhead;
        return Post("auth.php", {{"idToken", provider.Sign(token)}});
    };
    EXPECT_THAT(signIn(2min, 2min), IsOk());
    EXPECT_THAT(signIn(-2min, -2min), IsOk());
    EXPECT_THAT(signIn(10min, 10min), IsRefused(401));
    // Issued now but not valid for another ten minutes, which shows that the start is checked
    // apart from the time of issue.
    EXPECT_THAT(signIn(0s, 10min), IsRefused(401));
}

TEST_F(GoogleKeyRules, ForgedKeyIdsCannotFloodTheProvider) {
    for (int i = 0; i < 20; ++i)
        EXPECT_THAT(SignInWithKey("next"), IsRefused(401));
    // An unknown key id makes the server fetch the keys again, but 20 such tokens cause only 5
    // fetches. The rest are refused without asking the provider.
    EXPECT_EQ(provider.FetchCount(), 5);

    provider.Publish({"next"});
    // Lets the limit on fetches pass, so that the server asks again and finds the new key.
    Pass(1min);
    EXPECT_THAT(SignInWithKey("next"), IsOk());
}

TEST_F(GoogleKeyRules, AWithdrawnKeyStopsWorkingWithinTheHour) {
    EXPECT_THAT(SignInWithKey(IdentityProvider::FirstKey), IsOk());
    provider.Publish({});
    // The key was cached by the first sign-in, and after an hour that copy no longer counts
    // without a fresh fetch.
    Pass(1h);
    EXPECT_THAT(SignInWithKey(IdentityProvider::FirstKey), IsRefused(401));
}

TEST_F(GoogleKeyRules, KnownKeysOutlastAnOutageOfTheProvider) {
    EXPECT_THAT(SignInWithKey(IdentityProvider::FirstKey), IsOk());
    provider.GoOffline();
    Pass(2h);
    EXPECT_THAT(SignInWithKey(IdentityProvider::FirstKey), IsOk());
    // During the outage the server cannot learn whether this key exists, so it answers 503 and not
    // the 401 of a bad token.
    EXPECT_THAT(SignInWithKey("next"), IsRefused(503));
}

// Bases are built in the order listed, so the provider is ready before ProgramTest is given the
// flags, and it is destroyed after it.
class GoogleProgram : protected IdentityProvider, public ProgramTest {
protected:
    GoogleProgram() : ProgramTest(ServerFlags()) {}

    Reply Present(const std::string& token) { return Post("auth.php", {{"idToken", token}}); }
};

TEST_F(GoogleProgram, AnAccountFollowsTheSubjectAndNotTheAddress) {
    // Someone else holds an email account with the same address as the token. The Google sign-in
    // below must get an empty profile and not this one.
    EXPECT_THAT(Save(SignIn(Token().email)["session"], R"({"owner":"squatter"})"), IsOk());

    const Reply first = Present(Sign({}));
    EXPECT_EQ(first["name"], "Ada");
    EXPECT_EQ(first["profile"], "");
    EXPECT_THAT(Save(first["session"], R"({"coins":5})"), IsOk());
    // The subject is unchanged, so a new address and the issuer's other spelling still lead to the
    // same account.
    EXPECT_EQ(Present(Sign({.email = "new@example.com", .issuer = "accounts.google.com"}))["profile"],
              R"({"coins":5})");
    // A new subject gets a new account. Without a given name the address supplies one, and the 2
    // is there because the email account above already has "adalovelace".
    EXPECT_EQ(Present(Sign({.subject = "1002", .givenName = ""}))["name"], "adalovelace2");
}

TEST_F(GoogleProgram, ATokenThatIsWrongInAnyWayIsRefused) {
    const std::string good = Sign({});
    const std::string other = Sign({.subject = "1002"});
    // Sign fills in good values for what is not named, so each of the signed entries is wrong in
    // one respect. After them come a valid token with another's signature, one with its signature
    // cut off, one with a fourth part, and texts that are no token at all.
    const std::string tokens[] = {
        Sign({.subject = ""}),
        Sign({.issuer = "https://accounts.example.com"}),
        Sign({.audience = "another-app"}),
        Sign({.expires = std::chrono::system_clock::now() - 1s}),
        Sign({.issued = std::chrono::system_clock::now() + std::chrono::years(1)}),
        Sign({.notBefore = std::chrono::system_clock::now() + std::chrono::years(1)}),
        Sign({.signedWith = "forger"}),
        Sign({.keyId = "forger"}),
        Sign({.algorithm = "HS256"}),
        Sign({.algorithm = "none"}),
        other.substr(0, other.rfind('.')) + good.substr(good.rfind('.')),
        good.substr(0, good.rfind('.') + 1),
        good + ".x",
        "",
        "..",
        "e30.e30.",
    };
    for (const std::string& token : tokens)
        EXPECT_THAT(Present(token), IsRefused(401)) << token;
    // The unchanged token passes, so the refusals above were due to what was wrong in each token
    // and not to a server that refuses them all.
    EXPECT_THAT(Present(good), IsOk());
}

TEST_F(GoogleProgram, KeysAreCachedAndRefreshedOnAnUnknownKeyId) {
    const std::string token = Sign({});
    EXPECT_THAT(Race(4, [&](int) { return Present(token); }), Each(IsOk()));
    // Four sign-ins at the same moment share a single fetch, instead of each starting its own.
    EXPECT_EQ(FetchCount(), 1);

    Publish({FirstKey, "next"});
    EXPECT_THAT(Present(Sign({.keyId = "next"})), IsOk());
    // The cached set lacks "next", so the server fetches at once rather than waiting for its copy
    // to age.
    EXPECT_EQ(FetchCount(), 2);
}

} // namespace
} // namespace Tavrin::Server
