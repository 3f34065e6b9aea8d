/*
 * Drains a queue of host events into per-frame pointer, wheel and text state. Each frame first
 * clears the one-frame flags, then takes events in order until one has to wait. That event stays
 * at the front, so everything behind it waits too and order holds across all kinds of input.
 */
#include "Engine/Platform/Input.h"

#include "Engine/Platform/Screen.h"

namespace Tavrin::Engine {

void Input::BeginFrame() {
    ClearEvents();
    // Cannot stall: after the clearing no press, release or typing is left to make the first event
    // wait.
    while (!queue.empty() && std::visit([this](const auto& event) { return Take(event); }, queue.front()))
        queue.pop_front();
}

void Input::ClearEvents() {
    for (const Slot slot : {MouseSlot, PrimarySlot, SecondSlot}) {
        Pointer& pointer = pointers[slot];
        // A lifted finger stays present for the frame of its release and goes here; the mouse
        // stays present while hovering.
        pointer.pressed = pointer.released = false;
        if (slot != MouseSlot)
            pointer.isPresent = pointer.held;
    }
    wheel = 0;
    textEdits.clear();
}

bool Input::Take(const PointerEvent& event) {
    using enum PointerEvent::Action;
    const std::optional<Slot> slot = SlotFor(event);
    // An event without a slot is consumed, or it would block the queue.
    if (!slot)
        return true;
    Pointer& pointer = pointers[*slot];
    const Vec2 position = Screen::FromWindow(event.position);

    // After a press at (10, 10), a move to (12, 10) waits a frame, while a release at (10, 10)
    // fits into the same one.
    const bool hidesPress = pointer.pressed && (position != pointer.position || event.action == Cancel);
    const bool overtakesTyping = event.action != Move && !textEdits.empty();
    if (pointer.released || hidesPress || overtakesTyping)
        return false;

    pointer.position = position;
    pointer.isPresent = event.action != Cancel;
    if (event.action == Press) {
        pointer.held = pointer.pressed = true;
        fingers[*slot] = event.finger.value_or(0);
    } else if (event.action != Move) {
        // A release without a press before it, or a cancel, reports no release.
        pointer.released = pointer.held && event.action == Release;
        pointer.held = false;
    }
    // A mouse left lying somewhere must not keep pointing once the player uses a finger.
    if (event.finger && !pointers[MouseSlot].held && !pointers[MouseSlot].released)
        pointers[MouseSlot].isPresent = false;
    return true;
}

bool Input::Take(const WheelEvent& event) {
    wheel += event.lines;
    return true;
}

bool Input::Take(const TextEdit& edit) {
    textEdits.push_back(edit);
    return true;
}

// Fingers beyond the second are ignored.
std::optional<Input::Slot> Input::SlotFor(const PointerEvent& event) const {
    if (!event.finger)
        return MouseSlot;
    for (const Slot slot : {PrimarySlot, SecondSlot}) {
        // Finger numbers outlive their touch in the array, so only a held slot may match.
        if (pointers[slot].held && fingers[slot] == *event.finger)
            return slot;
    }
    for (const Slot slot : {PrimarySlot, SecondSlot}) {
        if (!pointers[slot].held && event.action == PointerEvent::Action::Press)
            return slot;
    }
    return std::nullopt;
}

} // namespace Tavrin::Engine
