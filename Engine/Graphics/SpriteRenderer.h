#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Graphics/Sprite.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Engine {

// Shows a sprite in the world, at its object's place, turn and scale. A higher sorting order is drawn on top, and
// within one order whatever was enabled later.
class SpriteRenderer final : public Component {
public:
    SpriteRenderer(const Sprite* picture, int order, Color tint = White)
        : sprite(picture), color(tint), sortingOrder(order) {}

    int SortingOrder() const { return sortingOrder; }
    // Half the size of the upright box round the sprite as it is drawn, in world units.
    Vec2 WorldExtents() const;

    const Sprite* sprite;
    Color color;

private:
    friend class SpriteLayers;

    void OnEnable() override;
    void OnDisable() override;

    int sortingOrder;
    ListPlace place;
};

} // namespace Tavrin::Engine
