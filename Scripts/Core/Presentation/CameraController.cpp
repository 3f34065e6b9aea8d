/*
 * Turns presses, pinches and wheel steps into a camera position and size. Pans and zooms end in
 * Apply, which clamps the view to the bounds and takes the background along. Touch is read before
 * the mouse, and the two share one press record, so the mouse is not followed while a finger is
 * down. Until Configure has supplied a camera, a frame does nothing.
 */
#include "Scripts/Core/Presentation/CameraController.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Ui/UiSystem.h"

#include <algorithm>

namespace Tavrin::Core {

using namespace Engine;

namespace {

// How far a press must move, as a share of the screen's height, to be a drag rather than a tap.
constexpr float DragThreshold = 0.02f;
constexpr float WheelDeadZone = 0.01f;
constexpr float BackgroundOverscan = 1.05f;
// Keeps the view finite when insets and bars leave no band at all.
constexpr float NarrowestBand = 0.05f;

} // namespace

void CameraController::RegisterGesturePassthrough(SceneObject* go) {
    // Entries whose object is gone are dropped as well, and registering twice leaves a single
    // entry.
    std::erase_if(gesturePassthrough, [go](const auto& entry) { return !entry || entry == go; });
    if (go)
        gesturePassthrough.emplace_back(go);
}

void CameraController::Configure(Camera& camera, float halfWidth, float halfHeight, float hudBottomFraction,
                                 float hudTopFraction) {
    cam = camera;
    hudBottom = hudBottomFraction;
    hudTop = hudTopFraction;
    visible = std::max(1.0f - hudBottom - hudTop, NarrowestBand);
    boundsHalfWidth = halfWidth;
    boundsHalfHeight = halfHeight;
    // The size is half the view's height. With half extents of 10 by 20, bars of 0.2 and 0.1 and
    // an aspect of 0.5, the height needs 20 / 0.7, about 28.6, and the width needs 20, so 28.6
    // shows everything.
    maxSize = std::max(halfHeight / visible, halfWidth / Camera::Aspect());
    // Held to maxSize because the clamp in ZoomAt needs its limits in order.
    minSize = std::min(MinVisibleRows / (2 * visible), maxSize);
    camera.size = maxSize;
    focusY = 0.0f;
    camX = 0.0f;
    Apply();
}

void CameraController::SetBackground(SceneObject& bg, Vec2 spriteWorldSize) {
    background = bg;
    backgroundSize = spriteWorldSize;
    UpdateBackground();
}

void CameraController::OnFrame(float) {
    if (!cam || !InteractionEnabled)
        return;
    HandleTouch();
    HandleMouse();
    const auto isIdle = [](const Pointer& pointer) { return !pointer.held && !pointer.released; };
    if (isIdle(Input::PrimaryTouch()) && isIdle(Input::Mouse()))
        isDragging = false;
}

void CameraController::HandleTouch() {
    if (Input::PrimaryTouch().held && Input::SecondTouch().held) {
        HandlePinch(Input::PrimaryTouch().position, Input::SecondTouch().position);
        return;
    }
    lastPinchDistance = -1.0f;
    TrackPress(Input::PrimaryTouch(), true);
}

void CameraController::HandlePinch(Vec2 first, Vec2 second) {
    const Vec2 midpoint = (first + second) * 0.5f;
    const float distance = glm::distance(first, second);
    // The first frame of a pinch only records its distance. After that, fingers going from 200 to
    // 250 pixels apart give a factor of 0.8, which zooms in.
    if (lastPinchDistance > 0.0f) {
        isDragging = true;
        if (distance > 1.0f)
            ZoomAt(midpoint, lastPinchDistance / distance);
        PanByScreenDelta(lastScreen - midpoint);
    }
    lastScreen = midpoint;
    lastPinchDistance = distance;
    // The finger that stays behind after a pinch does not pan.
    pressActive = false;
}

void CameraController::HandleMouse() {
    if (std::abs(Input::Wheel()) > WheelDeadZone)
        ZoomAt(Input::Mouse().position, Input::Wheel() > 0.0f ? 1.0f - WheelStep : 1.0f + WheelStep);
    if (!Input::PrimaryTouch().held)
        TrackPress(Input::Mouse(), false);
}

// A press is followed only while it is held: movement that arrives together with the release does not pan.
void CameraController::TrackPress(const Pointer& pointer, bool fromTouch) {
    if (pointer.pressed)
        BeginPress(pointer.position, fromTouch);
    else if (pointer.held && pressActive)
        ContinuePress(pointer.position);
    else if (pressIsTouch == fromTouch && !pointer.held && !(fromTouch && pointer.released))
        pressActive = false; // A finger is forgotten a frame after it lifts, the mouse in the frame of its release.
}

void CameraController::BeginPress(Vec2 screenPos, bool fromTouch) {
    pressActive = true;
    pressIsTouch = fromTouch;
    // Decided once, so a press that began on the interface does not pan even after it slides off.
    pressOnUI = IsPointerOverUI(screenPos);
    pressStartScreen = lastScreen = screenPos;
}

void CameraController::ContinuePress(Vec2 screenPos) {
    if (pressOnUI)
        return;
    if (glm::distance(pressStartScreen, screenPos) > DragThreshold * Screen::Size().y)
        isDragging = true;
    if (isDragging)
        PanByScreenDelta(lastScreen - screenPos);
    // Kept up to date below the threshold too, so the board does not jump when the drag begins.
    lastScreen = screenPos;
}

void CameraController::PanByScreenDelta(Vec2 screenDelta) {
    const Vec2 worldDelta = screenDelta / cam->PixelsPerUnit();
    camX += worldDelta.x;
    focusY += worldDelta.y;
    Apply();
}

void CameraController::ZoomAt(Vec2 screenPos, float factor) {
    // The world point under the pointer is noted, the view resized, and the camera panned by the
    // distance that the point has moved on the screen. Near the bounds the clamp in Apply can hold
    // this back.
    const Vec2 anchor = cam->ScreenToWorld(screenPos);
    cam->size = std::clamp(cam->size * factor, minSize, maxSize);
    Apply();
    PanByScreenDelta(cam->WorldToScreen(anchor) - screenPos);
}

void CameraController::Apply() {
    // No slack means that the bounds fit inside the free band, and the view is then centred on
    // them.
    const float slackX = std::max(0.0f, boundsHalfWidth - Camera::Aspect() * cam->size);
    const float slackY = std::max(0.0f, boundsHalfHeight - visible * cam->size);
    camX = std::clamp(camX, -slackX, slackX);
    focusY = std::clamp(focusY, -slackY, slackY);
    // With bars of 0.2 and 0.1 the middle of the free band lies 0.1 of the size above the middle
    // of the screen, so the camera sits that far below focusY.
    cam->Owner().transform.position = {camX, focusY - cam->size * (hudBottom - hudTop)};
    UpdateBackground();
}

void CameraController::UpdateBackground() {
    if (!background || !cam || backgroundSize.x <= 0.0f || backgroundSize.y <= 0.0f)
        return;
    // The larger ratio covers both directions: a view of 10 by 20 over a picture of 20 by 20 gives
    // 0.5 and 1, so the scale becomes 1.05.
    const Vec2 toCover = Vec2{Camera::Aspect(), 1.0f} * (2 * cam->size) / backgroundSize;
    background->transform.scale = Vec2(BackgroundOverscan * std::max(toCover.x, toCover.y));
    background->transform.position = cam->Owner().Position();
}

bool CameraController::IsPointerOverUI(Vec2 screenPos) {
    const auto& uiHits = UiSystem::HitsAt(screenPos);
    // A single hit that is not on the list is enough to keep the press from panning.
    return std::any_of(uiHits.begin(), uiHits.end(), [](SceneObject* hit) {
        return std::find(gesturePassthrough.begin(), gesturePassthrough.end(), hit) == gesturePassthrough.end();
    });
}

} // namespace Tavrin::Core
