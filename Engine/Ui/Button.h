#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Ui/Control.h"

namespace Tavrin::Engine {

// Fires when a press that began on it is released on it.
class Button final : public Control {
public:
    Event<> OnClick;

private:
    void HandleClick(Vec2) override { OnClick.Raise(); }
};

} // namespace Tavrin::Engine
