/*
 * Finds an element's place on the screen by climbing to the nearest canvas and placing each
 * rectangle inside the one above it on the way back. Nothing is cached, so a result reflects the
 * anchors, offsets and scales of that moment.
 */
#include "Engine/Ui/LayoutRect.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Ui/Canvas.h"

namespace Tavrin::Engine {
namespace {

Placement PlacementOf(const SceneObject* object) {
    if (!object)
        return {};
    if (const Canvas* canvas = object->Get<Canvas>())
        return canvas->Resolve();
    const LayoutRect* layout = object->Get<LayoutRect>();
    // An object without a rectangle is passed over in favour of its parent.
    return layout ? layout->Resolve() : PlacementOf(object->Parent());
}

} // namespace

Placement LayoutRect::Within(const Placement& parent) const {
    return Within(parent, Owner().transform.scale.x);
}

Placement LayoutRect::Within(const Placement& parent, float ownScale) const {
    const Rect anchors{parent.rect.At(anchorMin), parent.rect.At(anchorMax)};
    const Vec2 size = (anchors.Size() + sizeDelta * parent.scale) * ownScale;
    // The pivot's place does not depend on the size: with a pivot of 0.5, a width of 200 starts
    // 100 to its left.
    const Vec2 corner = anchors.At(pivot) + anchoredPosition * parent.scale - size * pivot;
    return {{corner, corner + size}, parent.scale * ownScale};
}

Placement LayoutRect::Resolve() const {
    return Within(PlacementOf(Owner().Parent()));
}

} // namespace Tavrin::Engine
