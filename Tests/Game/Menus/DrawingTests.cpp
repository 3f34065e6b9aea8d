#include "Engine/Platform/Screen.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <algorithm>

namespace Tavrin::Tests {
namespace {

using namespace Engine;

using MenuDrawing = MenuTest;

bool CoversTheScreen(const DrawList::Quad& quad) {
    const Rect screen = Screen::Bounds();
    return std::all_of(quad.begin(), quad.end(),
                       [&](const DrawList::Vertex& corner) {
                           return corner.position.x <= screen.min.x || corner.position.x >= screen.max.x;
                       }) &&
           std::all_of(quad.begin(), quad.end(), [&](const DrawList::Vertex& corner) {
               return corner.position.y <= screen.min.y || corner.position.y >= screen.max.y;
           });
}

// The screens with the arena's picture behind them hide the board, its interface and their own dark root: a frame of
// theirs begins with that picture, and nothing else in it fills the screen.
TEST_F(MenuDrawing, AScreenThatHidesTheBoardBeginsItsFrameWithItsOwnPicture) {
    const struct {
        const char* screen;
        const char* wayThere;
        const char* wayBack;
    } screens[] = {
        {"HomeScreen", nullptr, nullptr},
        {"QuestsScreen", "QuestsButton", "CloseButton"},
        {"TrophyScreen", "TrophyButton", "CloseButton"},
        {"LoginScreen", "AuthButton", "GuestButton"},
    };
    EnterAsGuest();
    for (const auto& stop : screens) {
        if (stop.wayThere)
            Tap(stop.wayThere);
        ASSERT_EQ(OpenScreens(), Texts{stop.screen});
        const auto& quads = host.Draw().Quads();
        ASSERT_FALSE(quads.empty());
        EXPECT_TRUE(CoversTheScreen(quads.front())) << stop.screen;
        EXPECT_EQ(std::count_if(quads.begin(), quads.end(), CoversTheScreen), 1) << stop.screen;
        if (stop.wayBack)
            Tap(stop.wayBack);
    }
}

} // namespace
} // namespace Tavrin::Tests
