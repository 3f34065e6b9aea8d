#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Ui/LayoutRect.h"

namespace Tavrin::Engine {

class DrawList;

// What an interface element shows inside its `LayoutRect`. An object has at most one.
class Graphic : public Component {
public:
    virtual void Draw(DrawList& list, const Placement& placement, const Rect& clip) const = 0;

    Color color;
    Color tint;                 // Multiplies `color`; the element's control sets it to show its state.
    bool catchesPointer = true; // False lets presses through to what lies beneath.
};

} // namespace Tavrin::Engine
