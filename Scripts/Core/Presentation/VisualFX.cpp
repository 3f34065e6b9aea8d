/*
 * Spawns one-shot sprite effects, each as a scene object of its own. Both spawners load their
 * picture first, so a missing one leaves no empty object behind. CreateEffect then builds the
 * object, and SizeAndFade scales it and adds the FadeOut that later destroys it.
 */
#include "Scripts/Core/Presentation/VisualFX.h"

#include "Engine/Foundation/Random.h"
#include "Engine/Graphics/Resources.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Presentation/FadeOut.h"
#include "Scripts/Core/Presentation/SortingOrder.h"

namespace Tavrin::Core {

using namespace Engine;

namespace {

constexpr float SplatDuration = 1.1f;
constexpr float SplatGrowth = 0.1f;
// A glow spawned 2 units wide nears 3.2 as it vanishes.
constexpr float GlowGrowth = 0.6f;

void SizeAndFade(const SpriteRenderer& effect, float width, float duration, float growth) {
    // Only the width sets the factor: 3 units from a sprite 2 wide gives 1.5. FadeOut grows the
    // object from this scale.
    effect.Owner().transform.scale = Vec2(width / effect.sprite->size.x);
    effect.Owner().Add<FadeOut>().Configure(duration, growth);
}

} // namespace

void VisualFX::SpawnSplat(Vec2 position, Color color, float size) {
    const Sprite* splatSprite = Resources::LoadSprite("Art/units/splat");
    if (!splatSprite)
        return;
    const SpriteRenderer& splat = CreateEffect("SplatFX", *splatSprite, position, color, SortingOrder::Splat);
    // The random turn keeps splats that share one picture from looking alike.
    splat.Owner().transform.rotation = Random::Range(0.0f, 360.0f);
    SizeAndFade(splat, size, SplatDuration, SplatGrowth);
}

void VisualFX::SpawnGlow(Vec2 position, Color color, float size, float duration) {
    if (const Sprite* glowSprite = Resources::LoadSprite("Art/ui/glow"))
        SizeAndFade(CreateEffect("GlowFX", *glowSprite, position, color, SortingOrder::Glow), size, duration,
                    GlowGrowth);
}

SpriteRenderer& VisualFX::CreateEffect(std::string name, const Sprite& sprite, Vec2 position, Color color,
                                       int sortingOrder) {
    SceneObject& object = Scene::Create(std::move(name));
    object.transform.position = position;
    return object.Add<SpriteRenderer>(&sprite, sortingOrder, color);
}

} // namespace Tavrin::Core
