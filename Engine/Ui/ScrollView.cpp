#include "Engine/Ui/ScrollView.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Scene/Time.h"

namespace Tavrin::Engine {
namespace {

// The share of its speed that a glide still has after a second.
constexpr float GlideRetention = 0.1f;
// A glide slower than this is at rest to the eye, so that a press on it is a click rather than a catch.
constexpr float RestingSpeed = 60.0f;
// Where a glide ends: well below the resting speed, so that it fades out rather than stopping short.
constexpr float StoppingSpeed = RestingSpeed / 4;
// A flick's speed is the pointer's, averaged over about this many seconds.
constexpr float FlickWindow = 0.05f;

} // namespace

// A drag has moved the content for the whole of its frame, however many slices the frame is stepped in, so the glide
// waits for the next frame.
void ScrollView::OnFrame(float) {
    if (Time::Slice() == 0)
        heldThisFrame = std::exchange(draggedThisFrame, false);
    if (heldThisFrame || velocity == 0.0f)
        return;
    velocity *= std::pow(GlideRetention, Time::RealDelta());
    if (std::abs(velocity) < StoppingSpeed)
        velocity = 0.0f;
    MoveBy(velocity * Time::RealDelta());
}

bool ScrollView::Catch() {
    return std::abs(std::exchange(velocity, 0.0f)) > RestingSpeed;
}

void ScrollView::Drag(float rise, float seconds) {
    const float distance = rise / content->Resolve().scale;
    if (seconds > 0.0f)
        velocity = Lerp(velocity, distance / seconds, Clamp01(seconds / FlickWindow));
    draggedThisFrame = true;
    MoveBy(distance);
}

void ScrollView::Wheel(float lines) {
    velocity = 0.0f;
    MoveBy(-lines * wheelSensitivity);
}

void ScrollView::MoveBy(float distance) {
    const float viewHeight = Owner().Get<LayoutRect>()->Resolve().ReferenceSize().y;
    const float wanted = content->anchoredPosition.y + distance;
    content->anchoredPosition.y = std::clamp(wanted, 0.0f, std::max(0.0f, content->sizeDelta.y - viewHeight));
    if (content->anchoredPosition.y != wanted)
        velocity = 0.0f;
}

} // namespace Tavrin::Engine
