#include "Scripts/UI/SafeAreaFrame.h"

#include "Engine/Platform/Screen.h"
#include "Scripts/Core/Presentation/CameraController.h"

namespace Tavrin::UI {

using namespace Engine;

SafeAreaFrame::Insets SafeAreaFrame::GetSafeAreaInsets() {
    const float height = Screen::Size().y;
    return {.bottom = Screen::SafeArea().min.y / height, .top = 1.0f - Screen::SafeArea().max.y / height};
}

SafeAreaFrame& SafeAreaFrame::Create(SceneObject& canvas) {
    auto& frame = UiKit::CreateGroup(canvas, "SafeArea").Add<SafeAreaFrame>();
    frame.topBleed = CreateBar(canvas, "TopBleed");
    frame.bottomBleed = CreateBar(canvas, "BottomBleed");
    frame.Follow();
    return frame;
}

SafeAreaFrame& SafeAreaFrame::CreateInside(SceneObject& fullScreen) {
    auto& frame = UiKit::CreateGroup(fullScreen, "SafeArea").Add<SafeAreaFrame>();
    frame.Follow();
    return frame;
}

void SafeAreaFrame::Follow() {
    Fit();
    Screen::OnResized().Subscribe(this, &SafeAreaFrame::Fit);
}

SceneObject& SafeAreaFrame::CreateBar(SceneObject& parent, std::string name, Anchors anchors, Vec2 at, Vec2 size) {
    SceneObject& bar =
        UiKit::CreateImage(parent, std::move(name), {.anchors = anchors, .at = at, .size = size, .color = BarColor})
            .Owner();
    Core::CameraController::RegisterGesturePassthrough(&bar);
    return bar;
}

void SafeAreaFrame::KeepInside(SceneObject& child, float width) {
    wideChild = child;
    wideChildWidth = width;
    Fit();
}

void SafeAreaFrame::Fit() {
    const Anchors safe{Screen::SafeArea().min / Screen::Size(), Screen::SafeArea().max / Screen::Size()};
    const LayoutRect& rect = UiKit::SetRect(Owner(), safe, {0, 0}, {0, 0});
    if (topBleed) {
        UiKit::SetRect(*topBleed, {{0, safe.max.y}, {1, 1}}, {0, 0}, {0, 0});
        topBleed->SetActive(safe.max.y < 1.0f);
    }
    if (bottomBleed) {
        UiKit::SetRect(*bottomBleed, {{0, 0}, {1, safe.min.y}}, {0, 0}, {0, 0});
        bottomBleed->SetActive(safe.min.y > 0.0f);
    }
    if (wideChild)
        wideChild->transform.scale = Vec2(std::min(1.0f, rect.Resolve().ReferenceSize().x / wideChildWidth));
}

} // namespace Tavrin::UI
