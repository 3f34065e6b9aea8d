#pragma once

#include "Engine/Graphics/Sprite.h"
#include "Engine/Ui/Graphic.h"

namespace Tavrin::Engine {

// A picture in an interface, or a flat rectangle when it has none.
class Image final : public Graphic {
public:
    enum class Mode {
        Plain,
        Sliced, // The sprite's border keeps its size, and the middle stretches.
        Filled, // Only `fillAmount` of the width is shown, from the left.
    };

    void Draw(DrawList& list, const Placement& placement, const Rect& clip) const override;

    const Sprite* sprite = nullptr;
    Mode mode = Mode::Plain;
    float fillAmount = 1.0f;
    bool keepsAspect = false;
};

} // namespace Tavrin::Engine
