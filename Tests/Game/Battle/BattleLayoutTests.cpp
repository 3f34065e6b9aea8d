/*
 * Launches a practice match before each test and measures the battle screen, 1080 by 1920 with y
 * growing upwards, by looking its parts up by name. The cases cover the screen without a cut-out,
 * with one at the top, and the row of card slots.
 */
#include "Engine/Graphics/Camera.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Engine;

class BattleLayout : public GameTest {
protected:
    void SetUp() override { LaunchPractice(); }

    static Vec2 CameraPosition() { return Camera::Main()->Owner().Position(); }

    bool Pans(Vec2 from) {
        for (int notch = 0; notch < 15; ++notch)
            host.Wheel({540, 1000}, 1);
        // Read only after the wheel has turned, so that movement from the wheel is not taken for a
        // pan.
        const Vec2 before = CameraPosition();
        host.Drag(from, from + Vec2{0, -200});
        return CameraPosition() != before;
    }
};

TEST_F(BattleLayout, WithoutCutOutsTheSafeAreaIsTheWholeScreenAndNoBandIsCovered) {
    EXPECT_EQ(RectOf("SafeArea").min, Vec2(0, 0));
    EXPECT_EQ(RectOf("SafeArea").max, Vec2(1080, 1920));
    EXPECT_FALSE(IsShown("TopBleed"));
    EXPECT_FALSE(IsShown("BottomBleed"));
}

TEST_F(BattleLayout, ATopCutOutPushesTheBarsDownAndItsBandStillPansTheBoard) {
    constexpr float Notch = 96; // 5% of the screen's height.
    Screen::Resize({{1080, 1920}, {.top = Notch}});
    host.Step();
    // The bars end at 1920 - 96 = 1824, and the bleed fills the 96 above them.
    EXPECT_FLOAT_EQ(RectOf("SafeArea").max.y, 1920 - Notch);
    EXPECT_FLOAT_EQ(RectOf("TopBar").max.y, 1920 - Notch);
    EXPECT_FLOAT_EQ(RectOf("TopBleed").min.y, 1920 - Notch);
    EXPECT_FLOAT_EQ(RectOf("TopBleed").max.y, 1920);
    EXPECT_FALSE(IsShown("BottomBleed"));
    // Half the board's height, in the band that the bars and the cut-out leave.
    EXPECT_NEAR(Camera::Main()->size, 21 / (1 - 0.17f - (0.10f + 0.05f)), 1e-3f);
    EXPECT_TRUE(Pans(RectOf("TopBleed").Centre()));
}

TEST_F(BattleLayout, TheFourCardSlotsSitAlongTheBottomEdge) {
    for (int slot = 0; slot < 4; ++slot) {
        const Rect rect = RectOf(fmt::format("CardSlot{}", slot));
        // Centres at 165, 415, 665 and 915: slots 230 wide leave gaps of 20 and a margin of 50 on
        // both sides.
        EXPECT_FLOAT_EQ(rect.Centre().x, 540 - 375 + 250 * slot) << slot;
        EXPECT_FLOAT_EQ(rect.Centre().y, 196) << slot;
        EXPECT_FLOAT_EQ(rect.Size().x, 230) << slot;
        EXPECT_FLOAT_EQ(rect.Size().y, 260) << slot;
    }
}

} // namespace Tavrin::Tests
