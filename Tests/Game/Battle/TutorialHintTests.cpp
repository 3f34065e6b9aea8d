/*
 * Opens a practice match up to the point where the tutorial hint shows, then checks where the hint
 * lies and when it is drawn. One test compares its rectangle with the home rows across several
 * screen shapes; the other reads the frame's quads to see that later panels come after it. BeginOn
 * has to run first, because the other helpers read the live board, camera and elements.
 */
#include "Engine/Graphics/Camera.h"
#include "Engine/Ui/Image.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <optional>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using testing::StartsWith;

constexpr int HomeRows = 5;

// The first practice match of a new player, with the hint that asks for a tap on the home zone showing.
class TutorialHint : public GameTest {
protected:
    void BeginOn(const Window& window) {
        host.window = window;
        LaunchTowerPractice(false);
        AwaitMatch();
        Tap("CardSlot0");
        ASSERT_THAT(TextOf("TutorialHint"), StartsWith("NOW TAP THE GLOWING BLUE ZONE"));
    }

    // Blue's home rows where the battle camera shows them.
    static Rect HomeZoneOnScreen() {
        // The grid position is taken as the middle of a tile, so half a tile is added at both
        // corners; otherwise the outer half of the border tiles would go unchecked.
        const Vec2 halfTile(Board().TileSize() / 2);
        const Vec2 low = Board().GridToWorldPosition({0, 0}) - halfTile;
        const Vec2 high = Board().GridToWorldPosition({Board().Width() - 1, HomeRows - 1}) + halfTile;
        return {Camera::Main()->WorldToScreen(low), Camera::Main()->WorldToScreen(high)};
    }

    // Gives the colour as the quads' vertices hold it, with channels multiplied by alpha and
    // fractions cut off. A colour of (1, 0.5, 0, 0.5) has alpha 127.5 and becomes (127, 63, 0,
    // 127).
    static Pixel Premultiplied(Color color) {
        const float alpha = 255.0f * Clamp01(color.a);
        const auto weigh = [alpha](float channel) { return static_cast<std::uint8_t>(Clamp01(channel) * alpha); };
        return {weigh(color.r), weigh(color.g), weigh(color.b), static_cast<std::uint8_t>(alpha)};
    }

    // Where the element's own picture first appears among the frame's quads, back to front: the first quad in its
    // colour that lies inside its rectangle.
    std::optional<std::size_t> DrawnAt(std::string_view path) {
        const Rect area = RectOf(path);
        const Pixel colour = Premultiplied(Find(path).Get<Image>()->color);
        const auto& quads = host.Draw().Quads();
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const Pixel drawn = quads[i][0].color;
            const bool inColour =
                drawn.r == colour.r && drawn.g == colour.g && drawn.b == colour.b && drawn.a == colour.a;
            const auto inside = [&](const DrawList::Vertex& corner) {
                // The half unit of slack lets a corner moved by rounding still count as inside.
                return glm::all(glm::greaterThanEqual(corner.position, area.min - 0.5f)) &&
                       glm::all(glm::lessThanEqual(corner.position, area.max + 0.5f));
            };
            if (inColour && std::all_of(quads[i].begin(), quads[i].end(), inside))
                return i;
        }
        return std::nullopt;
    }

    // A lower quad index means drawn earlier, hence underneath. Both elements must be found before
    // their indices can be compared.
    void ExpectHintUnder(std::string_view cover) {
        const auto hint = DrawnAt("TutorialHint");
        const auto over = DrawnAt(cover);
        ASSERT_TRUE(hint && over) << cover;
        EXPECT_LT(*hint, *over) << "the hint is drawn over " << cover;
        Screenshot("tutorial-under-" + std::string(cover.substr(0, cover.find('/'))));
    }
};

TEST_F(TutorialHint, LeavesEveryHomeRowInViewFromTheShortestPhoneToTheTallest) {
    const Display shapes[] = {
        {"9:16", {.size = {1080, 1920}}},
        {"9:19.5", {.size = {1080, 2340}}},
        {"9:21", {.size = {1080, 2520}}},
        {"390 x 844 with its notch", {.size = {390, 844}, .insets = {.top = 47, .bottom = 34}}},
        {"412 x 915 with its notch", {.size = {412, 915}, .insets = {.top = 47}}},
    };
    BeginOn(shapes[0].window);
    for (const Display& shape : shapes) {
        // The match is resized rather than restarted, and a step runs before the rectangles are
        // read so that the layout can follow.
        Screen::Resize(shape.window);
        host.Step();
        const Rect hint = RectOf("TutorialHint");
        EXPECT_TRUE(hint.Intersection(HomeZoneOnScreen()).IsEmpty()) << shape.name;
        // Cutting the hint to the safe area leaves it unchanged only if it already lay wholly
        // within.
        EXPECT_EQ(hint.Intersection(Screen::SafeArea()), hint) << shape.name << ": the hint is not all on screen";
    }
}

TEST_F(TutorialHint, LiesUnderTheSettingsTheEndOfTheMatchAndTheAdvertisement) {
    BeginOn({});
    Tap("SettingsButton");
    ExpectHintUnder("SettingsPanel");
    Tap("SettingsPanel/CloseButton");

    PaintBoard(Core::Team::Blue);
    ASSERT_TRUE(host.RunUntil([] { return IsShown("GameOverPanel"); }, 2));
    ExpectHintUnder("GameOverPanel");
    Tap("DoubleButton");
    ExpectHintUnder("AdOverlay/BG");
}

} // namespace
} // namespace Tavrin::Tests
