#include "Engine/Platform/Screen.h"
#include "Hosts/Shared/GlRenderer.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/OffscreenGl.h"
#include "Tests/Support/Screenshot.h"

#include <cstdlib>
#include <filesystem>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Beneath = Hosts::GlRenderer::Beneath;

using SeeThroughScreens = MenuTest;

// The menus through whose veil the board shows: on the second frame on which the board holds still the window is
// copied, on the third the board is drawn from that copy, and every frame has the pixels that drawing it whole gives.
// With TAVRIN_SCREENSHOTS set, the frames drawn both ways are saved to be compared.
TEST_F(SeeThroughScreens, CopyTheStillBoardBeneathThemWithTheSamePixels) {
    const struct {
        const char* button;
        const char* screen;
        const char* wayBack;
    } screens[] = {
        {"PacksButton", "ShopScreen", "CloseButton"},    {"DeckButton", "DeckScreen", "CloseButton"},
        {"RankedButton", "LobbyScreen", "CancelButton"}, {"BoardButton", "LeaderboardScreen", "CloseButton"},
        {"GuildButton", "GuildScreen", "CloseButton"},   {"FriendsButton", "FriendsScreen", "CloseButton"},
    };
    EnterAsGuest();
    const Vec2i size = Screen::Size();
    const OffscreenGl context(size);
    Hosts::GlRenderer renderer;
    const char* folder = std::getenv("TAVRIN_SCREENSHOTS");
    for (const auto& stop : screens) {
        Tap(stop.button);
        ASSERT_EQ(OpenScreens().back(), stop.screen);
        host.RunFor(1);
        for (const Beneath expected : {Beneath::Drawn, Beneath::Kept, Beneath::FromKept}) {
            host.Step();
            const DrawList list = host.Draw();
            renderer.Render(list, {{0, 0}, size});
            const auto pixels = OffscreenGl::Read(size);
            const auto whole = DrawOffscreen(list, size);
            context.MakeCurrent();
            EXPECT_EQ(renderer.LastBeneath(), expected) << stop.screen;
            EXPECT_TRUE(SamePixels(pixels, whole)) << stop.screen;
            if (folder && expected == Beneath::FromKept) {
                SavePixels(pixels, size, std::filesystem::path(folder) / (std::string(stop.screen) + "-kept.png"));
                SavePixels(whole, size, std::filesystem::path(folder) / (std::string(stop.screen) + "-whole.png"));
            }
        }
        Tap(std::string(stop.screen) + "/" + stop.wayBack);
        // The home screen hides the board, and the copy goes.
        renderer.Render(host.Draw(), {{0, 0}, size});
        EXPECT_EQ(renderer.LastBeneath(), Beneath::None);
    }
}

} // namespace
} // namespace Tavrin::Tests
