/*
 * Feeds wheel notches, drags and finger events to the host during a practice match and reads the
 * results back from the main camera. Finger events are handed over first and host.Step() then runs
 * the frame in which they are seen, so both fingers of a pinch go in before a single step. Sizes
 * and positions are in world units, pointer places in pixels.
 */
#include "Engine/Graphics/Camera.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Engine;
using Core::CameraController;
using Action = PointerEvent::Action;

class BattleCamera : public GameTest {
protected:
    void SetUp() override { LaunchPractice(); }

    static Camera& View() { return *Camera::Main(); }
    static Vec2 Position() { return View().Owner().Position(); }

    void ZoomIn() {
        for (int notch = 0; notch < 15; ++notch)
            host.Wheel(middle, 1);
    }

    const Vec2 middle{540, 1000};
};

TEST_F(BattleCamera, FitsTheBoardBetweenTheBarsAndAgainAfterAResize) {
    // A drag at the starting zoom must leave the view as it was fitted, so the figures are checked
    // after one.
    host.Drag(middle, {100, 500});
    EXPECT_NEAR(View().size, 28.767f, 1e-3f);
    EXPECT_NEAR(glm::distance(Position(), {0, -2.014f}), 0, 1e-3f);
    Screen::Resize({{1080, 2400}});
    EXPECT_FLOAT_EQ(View().size, 30);
    EXPECT_GE(Find("ArenaBackground").Get<SpriteRenderer>()->WorldExtents().y, 30);
}

TEST_F(BattleCamera, ZoomsAboutThePointerDownToSixteenRows) {
    ZoomIn();
    EXPECT_NEAR(View().size, 10.959f, 1e-3f);

    const Vec2 offCentre{700, 1200};
    const Vec2 under = View().ScreenToWorld(offCentre);
    // The fingers close from 240 to 200 pixels apart around the same midpoint, so the size grows
    // by 240 / 200 = 1.2 while the world point under that midpoint stays put.
    host.Finger(Action::Press, offCentre - Vec2{120, 0});
    host.Finger(Action::Press, offCentre + Vec2{120, 0}, 1);
    host.Step();
    host.Finger(Action::Move, offCentre - Vec2{100, 0});
    host.Finger(Action::Move, offCentre + Vec2{100, 0}, 1);
    host.Step();
    EXPECT_NEAR(View().size, 10.959f * 1.2f, 1e-2f);
    EXPECT_NEAR(glm::distance(View().ScreenToWorld(offCentre), under), 0, 1e-3f);

    // Fingers that meet pan the board but do not throw the zoom out.
    const float size = View().size;
    const Vec2 before = Position();
    host.Finger(Action::Move, offCentre + Vec2{0, 100});
    host.Finger(Action::Move, offCentre + Vec2{0.5f, 100}, 1);
    host.Step();
    EXPECT_EQ(View().size, size);
    EXPECT_NEAR(Position().y - before.y, -100 / View().PixelsPerUnit(), 1e-2f);
}

TEST_F(BattleCamera, APressBecomesADragPastTheThresholdWhileHeldAndStaysOneThroughItsRelease) {
    // The threshold lies between 38 and 39 pixels from the press. The frame of the release still
    // counts as dragging, and the flag falls one step later.
    const std::tuple<Action, float, bool> frames[] = {
        {Action::Press, 0, false}, {Action::Move, 38, false}, {Action::Move, 39, true}, {Action::Release, 39, true}};
    for (const auto& [action, distance, dragging] : frames) {
        host.Finger(action, middle + Vec2{distance, 0});
        host.Step();
        EXPECT_EQ(CameraController::IsDragging(), dragging) << distance;
    }
    host.Step();
    EXPECT_FALSE(CameraController::IsDragging());

    // Movement that only comes with the release is not followed.
    host.Finger(Action::Press, middle);
    host.Step();
    host.Finger(Action::Release, middle + Vec2{0, 300});
    host.Step();
    EXPECT_FALSE(CameraController::IsDragging());
}

TEST_F(BattleCamera, PansThroughTheBarsButNotFromACardOrWhileCovered) {
    ZoomIn();
    // Drags 200 pixels towards the middle height of the screen and tells whether the camera moved.
    const auto pans = [&](Vec2 from) {
        const Vec2 before = Position();
        host.Drag(from, from + Vec2{0, from.y < middle.y ? 200 : -200});
        return Position() != before;
    };
    EXPECT_TRUE(pans(middle));
    EXPECT_TRUE(pans(RectOf("TimerText").Centre()));
    EXPECT_FALSE(pans(RectOf("CardSlot1").Centre()));
    CameraController::InteractionEnabled = false;
    EXPECT_FALSE(pans(middle));
}

} // namespace Tavrin::Tests
