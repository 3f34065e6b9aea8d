#pragma once

#include "Engine/Graphics/Camera.h"
#include "Engine/Platform/Input.h"
#include "Engine/Scene/SceneObject.h"

#include <vector>

namespace Tavrin::Core {

// Frames the board in the band that the top and bottom bars leave free, pans it with a finger or the mouse and zooms it
// with a pinch or the wheel, keeping the point under the pointer still. It uses no time, so it also works while the
// battle is frozen.
class CameraController final : public Engine::Component {
public:
    // Cleared by whatever covers the board.
    static inline bool InteractionEnabled = true;
    // A pan or a pinch is under way. Still true in the frame of the release, so that it places no card.
    static bool IsDragging() { return isDragging; }
    // Lets a press on this interface element, though not on those inside it, pan the board.
    static void RegisterGesturePassthrough(Engine::SceneObject* go);

    // The view stays inside the half extents, and starts fully zoomed out. The fractions are of the screen's height.
    void Configure(Engine::Camera& camera, float halfWidth, float halfHeight, float hudBottomFraction,
                   float hudTopFraction);
    // From now on the picture covers the view wherever that goes.
    void SetBackground(Engine::SceneObject& bg, Engine::Vec2 spriteWorldSize);

private:
    static constexpr float MinVisibleRows = 16.0f;
    static constexpr float WheelStep = 0.1f;

    void OnFrame(float dt) override;

    void HandleTouch();
    void HandlePinch(Engine::Vec2 first, Engine::Vec2 second);
    void HandleMouse();
    void TrackPress(const Engine::Pointer& pointer, bool fromTouch);
    void BeginPress(Engine::Vec2 screenPos, bool fromTouch);
    void ContinuePress(Engine::Vec2 screenPos);
    void PanByScreenDelta(Engine::Vec2 screenDelta);
    void ZoomAt(Engine::Vec2 screenPos, float factor);
    void Apply();
    void UpdateBackground();
    static bool IsPointerOverUI(Engine::Vec2 screenPos);

    static inline bool isDragging = false;
    static inline std::vector<Engine::Handle<Engine::SceneObject>> gesturePassthrough;

    Engine::Handle<Engine::Camera> cam;
    float hudBottom = 0.0f;
    float hudTop = 0.0f;
    float visible = 1.0f;
    float boundsHalfWidth = 0.0f;
    float boundsHalfHeight = 0.0f;
    float minSize = 0.0f;
    float maxSize = 0.0f;
    float focusY = 0.0f; // What the middle of the free band looks at.
    float camX = 0.0f;
    Engine::Handle<Engine::SceneObject> background;
    Engine::Vec2 backgroundSize{0, 0};
    bool pressActive = false;
    bool pressIsTouch = false;
    bool pressOnUI = false;
    Engine::Vec2 pressStartScreen{0, 0};
    Engine::Vec2 lastScreen{0, 0};
    float lastPinchDistance = -1.0f; // Negative while there is no pinch.
};

} // namespace Tavrin::Core
