#include "Tests/Online/OnlineTest.h"

namespace Tavrin::Tests {
namespace {

using AccountsOnline = OnlineTest;

TEST_F(AccountsOnline, CoinsEarnedOnOneDeviceAreThereWhenSigningInOnAnother) {
    LaunchOnDevice(1);
    SignIn("wanderer@arena.test");
    const int startingCoins = Profile().coins;
    Tap("PlayButton");
    AwaitMatch();
    PaintBoard(Core::Team::Blue);
    ASSERT_TRUE(Await([&] { return IsShown("GameOverPanel"); }));
    const int earned = Profile().coins;
    ASSERT_GT(earned, startingCoins);

    // The cloud copy is written after the match, while the player looks at the result.
    const auto cloudCoins = [&] {
        const Json answer = SignInElsewhere("wanderer@arena.test");
        const std::string profile = answer.value("profile", "");
        return profile.empty() ? 0 : Json::parse(profile).value("coins", 0);
    };
    ASSERT_TRUE(Await([&] { return cloudCoins() == earned; })) << server.Log();
    Tap("HomeButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));

    LaunchOnDevice(2);
    SignIn("wanderer@arena.test");
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned));
    EXPECT_EQ(StoredProfile().coins, earned);

    LaunchOnDevice(1);
    EXPECT_TRUE(IsShown("HomeScreen")) << "the first device is still signed in";
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned));
}

} // namespace
} // namespace Tavrin::Tests
