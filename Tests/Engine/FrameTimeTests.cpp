#include "Engine/App/App.h"
#include "Engine/Scene/Waits.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Canvas.h"
#include "Engine/Ui/Image.h"
#include "Tests/Support/HostTest.h"

namespace Tavrin::Engine {

using Action = PointerEvent::Action;

// What a routine is told of the two clocks, step by step, as the game's countdowns and glides add it up.
struct Counted {
    double game = 0;
    double real = 0;
};

// A tap on a button starts a routine that counts its time, in frames of a fast, a slow and a stalling device. However
// the frame is cut into slices, the routine is told of each moment once.
class FrameTime : public Tests::HostTest, public testing::WithParamInterface<float> {
protected:
    static constexpr float Scale = 0.5f;

    void SetUp() override {
        StartEmpty();
        SceneObject& canvas = Scene::Create("Canvas").Add<Canvas>().Owner();
        auto& rect = Scene::Create("Button", &canvas).Add<LayoutRect>();
        rect.sizeDelta = {200, 200};
        rect.Owner().Add<Image>();
        Component& host = Scene::Create("Host").Add<Component>();
        rect.Owner().Add<Button>().OnClick.Subscribe([this, &host] { host.StartRoutine(Count(&counted)); });
        Time::SetScale(Scale);
    }

    static Routine Count(Counted* into) {
        for (;;) {
            into->game += Time::Delta();
            into->real += Time::RealDelta();
            co_await NextFrame{};
        }
    }

    // Both halves of the tap in one frame, as a slow device sees a quick one.
    void TapInOneFrame() {
        for (const Action action : {Action::Press, Action::Release})
            host.Finger(action, RectOf("Button").Centre());
        host.Stall(GetParam());
    }

    Counted counted;
};

TEST_P(FrameTime, ARoutineThatATapStartsCountsEachMomentOnce) {
    const float frame = GetParam();
    ASSERT_LE(frame, App::LongestCatchUp);
    TapInOneFrame();
    EXPECT_NEAR(counted.real, frame, 1e-5);
    EXPECT_NEAR(counted.game, Scale * frame, 1e-5);

    host.Stall(frame);
    EXPECT_NEAR(counted.real, 2 * frame, 1e-5);
    EXPECT_NEAR(counted.game, 2 * Scale * frame, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, FrameTime, testing::Values(1.0f / 60, 0.1f, App::LongestCatchUp));

} // namespace Tavrin::Engine
