/*
 * Fades a sprite's alpha to nothing while enlarging its object, both relative to the values that
 * OnStart finds.
 */
#include "Scripts/Core/Presentation/FadeOut.h"

#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Core {

void FadeOut::Configure(float fadeDuration, float growth) {
    constexpr float ShortestFade = 0.01f;
    // OnFrame divides by this, so it must stay above zero.
    duration = std::max(fadeDuration, ShortestFade);
    grow = growth;
}

void FadeOut::OnStart() {
    sr = Owner().Get<Engine::SpriteRenderer>();
    baseAlpha = sr ? sr->color.a : 1.0f;
    baseScale = Owner().transform.scale;
}

void FadeOut::OnFrame(float dt) {
    elapsed += dt;
    const float t = elapsed / duration;
    if (t >= 1.0f || !sr) {
        Owner().Destroy();
        return;
    }
    // Squaring delays the fade: halfway through, 75% of the starting alpha is left.
    sr->color.a = (1.0f - t * t) * baseAlpha;
    Owner().transform.scale = baseScale * (1.0f + t * grow);
}

} // namespace Tavrin::Core
