#pragma once

#include "Engine/Graphics/SpriteRenderer.h"

#include <string>

namespace Tavrin::Core {

// Short-lived effects that fade out and remove themselves. `size` is the width in world units. An effect whose picture
// is missing is left out.
class VisualFX {
public:
    static void SpawnSplat(Engine::Vec2 position, Engine::Color color, float size);
    static void SpawnGlow(Engine::Vec2 position, Engine::Color color, float size, float duration);

private:
    static Engine::SpriteRenderer& CreateEffect(std::string name, const Engine::Sprite& sprite, Engine::Vec2 position,
                                                Engine::Color color, int sortingOrder);
};

} // namespace Tavrin::Core
