#pragma once

#include "Engine/Foundation/Math.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Engine {

// An interface element that answers to the pointer. It tints the graphic on its own object to show its state, and takes
// the presses on that graphic and on those inside it, unless a control further in does.
class Control : public Component {
public:
    // A control that is not interactable is dimmed, and swallows presses without acting on them.
    void SetInteractable(bool value);
    bool IsInteractable() const { return interactable; }

private:
    friend class UiSystem;

    enum class Touch { None, Hovered, Pressed };

    // A press on the control has been released on it.
    virtual void HandleClick(Vec2 screenPosition) = 0;

    void SetTouch(Touch value);
    void ShowState();

    bool interactable = true;
    Touch touch = Touch::None;
};

} // namespace Tavrin::Engine
