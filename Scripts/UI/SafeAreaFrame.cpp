/*
 * Anchors an element to the screen's safe area and fits it again at each resize. Create and
 * CreateColumn differ in what they set before Follow, which makes the first fit and subscribes to
 * later ones. Fit is where all the sizing happens: it places the frame, then the strips, then the
 * column, then the wide child. KeepInside and LeaveRoomToGrow store what later fits read.
 */
#include "Scripts/UI/SafeAreaFrame.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Ui/Graphic.h"
#include "Scripts/Core/Presentation/CameraController.h"

#include <algorithm>

namespace Tavrin::UI {

using namespace Engine;

SafeAreaFrame::Insets SafeAreaFrame::GetSafeAreaInsets() {
    const float height = Screen::Size().y;
    // Heights count from the bottom. On a screen 2400 tall with a safe area from 60 to 2280, the
    // bottom inset is 0.025 and the top one 0.05.
    return {.bottom = Screen::SafeArea().min.y / height, .top = 1.0f - Screen::SafeArea().max.y / height};
}

SafeAreaFrame& SafeAreaFrame::Create(SceneObject& canvas) {
    auto& frame = UiKit::CreateGroup(canvas, "SafeArea").Add<SafeAreaFrame>();
    frame.topBleed = CreateBar(canvas, "TopBleed");
    frame.bottomBleed = CreateBar(canvas, "BottomBleed");
    // Comes after both strips are stored, since Fit places only those it finds.
    frame.Follow();
    return frame;
}

SafeAreaFrame& SafeAreaFrame::CreateColumn(SceneObject& fullScreen) {
    auto& frame = UiKit::CreateGroup(fullScreen, "SafeArea").Add<SafeAreaFrame>();
    frame.fitsColumn = true;
    // The column is still empty here, so this fit scales nothing. Refit must be called once the
    // widgets are in.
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
    // One child is held at a time; a second call replaces the first.
    wideChild = child;
    wideChildWidth = width;
    Fit();
}

void SafeAreaFrame::LeaveRoomToGrow(SceneObject& widget, float greatestScale) {
    // Drops the widget's earlier entry, so that it has one at most, and those of widgets that are
    // gone. The change counts from the next fit.
    std::erase_if(growths, [&](const Growth& growth) { return !growth.widget || growth.widget.Get() == &widget; });
    if (greatestScale != 1.0f)
        growths.push_back({.widget = widget, .greatestScale = greatestScale});
}

void SafeAreaFrame::Fit() {
    const Anchors safe{Screen::SafeArea().min / Screen::Size(), Screen::SafeArea().max / Screen::Size()};
    // The zero size also undoes the enlargement that FitColumn made last time.
    LayoutRect& rect = UiKit::SetRect(Owner(), safe, {0, 0}, {0, 0});
    if (topBleed) {
        UiKit::SetRect(*topBleed, {{0, safe.max.y}, {1, 1}}, {0, 0}, {0, 0});
        topBleed->SetActive(safe.max.y < 1.0f);
    }
    if (bottomBleed) {
        UiKit::SetRect(*bottomBleed, {{0, 0}, {1, safe.min.y}}, {0, 0}, {0, 0});
        bottomBleed->SetActive(safe.min.y > 0.0f);
    }
    if (fitsColumn)
        FitColumn(rect);
    // Never above 1, so a wider frame does not enlarge the child. A frame 900 wide scales a child
    // of 1000 to 0.9.
    if (wideChild)
        wideChild->transform.scale = Vec2(std::min(1.0f, rect.Resolve().ReferenceSize().x / wideChildWidth));
}

// The column is laid out on the height that it needs, and the whole is then scaled into the safe area. Widgets that
// hang from an edge stay at that edge, as on a screen tall enough for the column.
void SafeAreaFrame::FitColumn(LayoutRect& rect) {
    // The last fit's scale must go first, so that the room is measured afresh.
    Owner().transform.scale = Vec2(1);
    const Vec2 room = rect.Resolve().ReferenceSize();
    const float needed = ColumnHeight(room);
    // Past this line both heights are above zero, so the divisions below hold.
    if (room.y <= 0.0f || needed <= room.y)
        return;
    const float scale = room.y / needed;
    // The rectangle grows by as much as the scale shrinks it. With room for 1200 and 1500 needed,
    // the scale is 0.8 and the height gains 300; 1500 at 0.8 is 1200 again, and the width keeps
    // its span likewise.
    rect.sizeDelta = room * (1.0f / scale - 1.0f);
    Owner().transform.scale = Vec2(scale);
}

float SafeAreaFrame::ColumnHeight(Vec2 room) const {
    const Placement column{{-room / 2.0f, room / 2.0f}, 1.0f};
    float reach = 0.0f;
    for (const auto& child : Owner().Children())
        reach = std::max(reach, ReachFromMiddle(*child, column));
    // The column is scaled about its middle, so the farther side sets both halves: a reach of 700
    // up and 500 down needs 1400.
    return 2.0f * reach;
}

// Hidden widgets count too, since they show in their turn. A scale that an animation gives a widget does not, as the
// widget returns from it; what a mask cuts off does not either.
float SafeAreaFrame::ReachFromMiddle(const SceneObject& object, const Placement& parent) const {
    const LayoutRect* rect = object.Get<LayoutRect>();
    const Placement placement = rect ? rect->Within(parent, GreatestScaleOf(object)) : parent;
    // A plain group shows nothing, so only its children count.
    const bool counts = rect && (object.Get<Graphic>() || rect->masksChildren);
    float reach = counts ? std::max(-placement.rect.min.y, placement.rect.max.y) : 0.0f;
    if (rect && rect->masksChildren)
        return reach;
    for (const auto& child : object.Children())
        reach = std::max(reach, ReachFromMiddle(*child, placement));
    return reach;
}

float SafeAreaFrame::GreatestScaleOf(const SceneObject& widget) const {
    const auto found = std::find_if(growths.begin(), growths.end(),
                                    [&](const Growth& growth) { return growth.widget.Get() == &widget; });
    return found == growths.end() ? 1.0f : found->greatestScale;
}

} // namespace Tavrin::UI
