/*
 * Keeps the tint of the graphic on the control's object in step with its switch and its touch
 * state.
 */
#include "Engine/Ui/Control.h"

#include "Engine/Scene/SceneObject.h"
#include "Engine/Ui/Graphic.h"

namespace Tavrin::Engine {
namespace {

constexpr Color HoverTint{0.92f, 0.92f, 0.92f, 1.0f};
constexpr Color PressTint{0.76f, 0.76f, 0.76f, 1.0f};
constexpr Color DisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

} // namespace

void Control::SetInteractable(bool value) {
    interactable = value;
    ShowState();
}

void Control::SetTouch(Touch value) {
    touch = value;
    ShowState();
}

void Control::ShowState() {
    Graphic* graphic = Owner().Get<Graphic>();
    if (!graphic)
        return;
    // Being disabled outranks touch: a pressed control shows `DisabledTint`, and `PressTint` again
    // if it is re-enabled while still pressed.
    if (!interactable)
        graphic->tint = DisabledTint;
    else
        graphic->tint = touch == Touch::Pressed ? PressTint : touch == Touch::Hovered ? HoverTint : White;
}

} // namespace Tavrin::Engine
