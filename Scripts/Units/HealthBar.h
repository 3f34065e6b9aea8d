#pragma once

#include "Engine/Graphics/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Units {

// The bar above a damaged unit, built when it is first shown. It is a top-level object, so that it takes no part in the
// unit's scale, pop or flip.
class HealthBar {
public:
    // `fraction` is the share of its health that the unit has left.
    void Show(Engine::Vec2 position, float fraction);
    void Hide();
    void Destroy();

private:
    static constexpr float BarWidth = 1.1f;
    static constexpr float BarHeight = 0.16f;

    static const Engine::Sprite& WhiteSprite();
    void BuildBar();

    Engine::Handle<Engine::SceneObject> barRoot;
    Engine::Handle<Engine::SceneObject> barFill;
    Engine::Handle<Engine::SpriteRenderer> barFillRenderer;
};

} // namespace Tavrin::Units
