#include "Engine/Ui/Canvas.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Ui/UiSystem.h"

namespace Tavrin::Engine {
namespace {

constexpr float ReferenceWidth = 1080.0f;
constexpr float ReferenceHeight = 1920.0f;
// On a screen taller than about 9:20 the mean would push the sides of a layout out of sight.
constexpr float NarrowestWidth = 960.0f;

} // namespace

Placement Canvas::Resolve() const {
    const Vec2 screen = Screen::Size();
    const float mean = std::sqrt((screen.x / ReferenceWidth) * (screen.y / ReferenceHeight));
    return {Screen::Bounds(), std::min(mean, screen.x / NarrowestWidth)};
}

void Canvas::OnEnable() {
    UiSystem::Get().Add(*this);
}

void Canvas::OnDisable() {
    UiSystem::Get().Remove(*this);
}

} // namespace Tavrin::Engine
