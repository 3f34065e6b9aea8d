#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Engine {

// An orthographic view of the world, centred on its object and filling the screen.
class Camera final : public Component {
public:
    // The camera that was enabled last, through which the world is drawn.
    static Camera* Main() { return main.Get(); }

    // The screen's width over its height.
    static float Aspect();
    float PixelsPerUnit() const;
    Vec2 ScreenToWorld(Vec2 screenPosition) const;
    Vec2 WorldToScreen(Vec2 worldPosition) const;

    float size = 5.0f; // Half the screen's height, in world units.
    Color backgroundColor{0, 0, 0, 1};

private:
    void OnEnable() override { main = this; }

    static inline Handle<Camera> main;
};

} // namespace Tavrin::Engine
