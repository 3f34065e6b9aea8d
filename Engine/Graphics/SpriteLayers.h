#pragma once

#include "Engine/Foundation/Service.h"
#include "Engine/Graphics/SpriteRenderer.h"

#include <map>

namespace Tavrin::Engine {

class Camera;
class DrawList;

// The sprite renderers that are running, kept in drawing order so that a frame sorts nothing.
class SpriteLayers : public Service<SpriteLayers> {
public:
    void Add(SpriteRenderer& renderer) { layers[renderer.sortingOrder].Add(renderer); }
    void Remove(SpriteRenderer& renderer) { layers[renderer.sortingOrder].Remove(renderer); }

    void Draw(const Camera& camera, DrawList& list);

private:
    std::map<int, ActiveList<SpriteRenderer, &SpriteRenderer::place>> layers;
};

} // namespace Tavrin::Engine
