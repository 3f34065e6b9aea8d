#pragma once

#include "Engine/Ui/LayoutRect.h"

namespace Tavrin::Engine {

// Moves its content up and down by drag and wheel, never past its ends, and lets it glide on after a flick.
// The content hangs from the top edge of this object's rectangle, with its pivot on its own top edge.
class ScrollView final : public Component {
public:
    explicit ScrollView(LayoutRect& scrolledContent) : content(scrolledContent) {}

    float wheelSensitivity = 1.0f; // Reference pixels for each line of the wheel.

private:
    friend class UiSystem;

    void OnFrame(float dt) override;
    void OnDisable() override { velocity = 0.0f; }

    // Stops a glide. True when there was one, so that the press that caught it need not count as a click.
    bool Catch();
    // Once for every frame of a drag, with the screen pixels that the pointer has risen over the frame's real seconds.
    void Drag(float rise, float seconds);
    void Wheel(float lines);
    void MoveBy(float distance);

    Handle<LayoutRect> content;
    float velocity = 0.0f;         // Reference pixels a second.
    bool draggedThisFrame = false; // Until the frame's first slice takes it into `heldThisFrame`.
    bool heldThisFrame = false;
};

} // namespace Tavrin::Engine
