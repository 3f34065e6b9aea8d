#pragma once

#include "Engine/Graphics/SpriteRenderer.h"

namespace Tavrin::Core {

// Fades a sprite out while it grows, then destroys its object. It runs on battle time, so an effect freezes with the
// match.
class FadeOut final : public Engine::Component {
public:
    // `growth` is the share by which the sprite has grown at the end.
    void Configure(float fadeDuration, float growth);

private:
    void OnStart() override;
    void OnFrame(float dt) override;

    float duration = 1.0f;
    float grow = 0.0f;
    float elapsed = 0.0f;
    Engine::Handle<Engine::SpriteRenderer> sr;
    float baseAlpha = 1.0f;
    Engine::Vec2 baseScale{1, 1};
};

} // namespace Tavrin::Core
