#include "Engine/Scene/Time.h"
#include "Scripts/Core/Services/AdService.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <gmock/gmock.h>

#include <map>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Action = PointerEvent::Action;

// The menus on a slow phone, which draws ten frames a second or stalls for a quarter of one. What the shop counts in
// real time must keep to it.
class SlowDeviceMenus : public MenuTest, public testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        EnterAsGuest();
        Tap("PacksButton");
    }

    static float FrameTime() { return GetParam(); }

    // Both halves of a quick tap fall into one slow frame.
    void TapInOneFrame(std::string_view path) {
        for (const Action action : {Action::Press, Action::Release})
            host.Finger(action, RectOf(path).Centre());
        host.Stall(FrameTime());
    }
};

TEST_P(SlowDeviceMenus, TheAdvertisementShowsEachSecondOfItsCountdownForASecond) {
    TapInOneFrame("AdPackButton");
    // How long each numeral stood on the screen, counted from the frame of the tap.
    std::map<std::string, float> shown;
    for (int frame = 1; !IsShown("AdOverlay/Claim"); ++frame) {
        ASSERT_LT(static_cast<float>(frame) * FrameTime(), Core::AdService::AdSeconds + 1) << "the count never ended";
        shown[TextOf("AdOverlay/Count")] += FrameTime();
        host.Stall(FrameTime());
    }
    const auto aSecond = testing::FloatNear(1, FrameTime() / 2);
    EXPECT_THAT(shown, testing::ElementsAre(testing::Pair("1", aSecond), testing::Pair("2", aSecond),
                                            testing::Pair("3", aSecond), testing::Pair("4", aSecond),
                                            testing::Pair("5", aSecond)));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SlowDeviceMenus, testing::Values(0.1f, 0.25f));

} // namespace
} // namespace Tavrin::Tests
