#pragma once

#include "Engine/Foundation/Rect.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Engine {

// Where an interface element has ended up.
struct Placement {
    Rect rect;          // In screen pixels.
    float scale = 1.0f; // Screen pixels per reference pixel.

    Vec2 ReferenceSize() const { return rect.Size() / scale; }
};

// Places an interface element inside its parent, in reference pixels with y upwards. The object's x scale enlarges the
// element and all inside it about the pivot.
class LayoutRect final : public Component {
public:
    Placement Within(const Placement& parent) const;
    // As if the object's scale were `ownScale`, such as the one that an animation of it returns to.
    Placement Within(const Placement& parent, float ownScale) const;
    // Worked out from the canvas down.
    Placement Resolve() const;

    Vec2 anchorMin{0.5f, 0.5f}; // Fractions of the parent's rectangle.
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};      // Fractions of this rectangle.
    Vec2 anchoredPosition{0, 0}; // From the anchors to the pivot.
    Vec2 sizeDelta{0, 0};        // Added to the span between the anchors.
    bool masksChildren = false;  // What sticks out of this rectangle is neither drawn nor hit.
};

} // namespace Tavrin::Engine
