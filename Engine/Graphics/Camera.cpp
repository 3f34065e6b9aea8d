/*
 * Converts between screen and world positions with one scale for both axes, the screen's centre
 * standing for the owner's position.
 */
#include "Engine/Graphics/Camera.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Engine {

float Camera::Aspect() {
    return Screen::Size().x / Screen::Size().y;
}

// With `size` 5 and a screen 1080 pixels high, 1080 / 10 gives 108 pixels per unit.
float Camera::PixelsPerUnit() const {
    return Screen::Size().y / (2 * size);
}

Vec2 Camera::ScreenToWorld(Vec2 screenPosition) const {
    return Owner().Position() + (screenPosition - Screen::Bounds().Centre()) / PixelsPerUnit();
}

Vec2 Camera::WorldToScreen(Vec2 worldPosition) const {
    return Screen::Bounds().Centre() + (worldPosition - Owner().Position()) * PixelsPerUnit();
}

} // namespace Tavrin::Engine
