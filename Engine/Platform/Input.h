#pragma once

#include "Engine/Foundation/Service.h"
#include "Engine/Platform/InputEvent.h"

#include <array>
#include <deque>
#include <vector>

namespace Tavrin::Engine {

// The mouse or one finger, as it stands in this frame. A quick tap is both pressed and released in one frame.
struct Pointer {
    Vec2 position{0, 0};    // In screen pixels.
    bool isPresent = false; // A mouse that is over the window, or a finger that is down or was lifted in this frame.
    bool held = false;
    bool pressed = false;
    bool released = false;
};

// Turns the host's events into the state of one frame. A frame takes as many events as it can show without hiding one
// behind another, and leaves the rest to the next; so no tap is lost or moved, however slow the frames are.
class Input : public Service<Input> {
public:
    static constexpr std::size_t PointerCount = 3;

    static const std::array<Pointer, PointerCount>& Pointers() { return Get().pointers; }
    static const Pointer& Mouse() { return Get().pointers[MouseSlot]; }
    static const Pointer& PrimaryTouch() { return Get().pointers[PrimarySlot]; }
    static const Pointer& SecondTouch() { return Get().pointers[SecondSlot]; }
    // In lines, positive away from the player.
    static float Wheel() { return Get().wheel; }
    static const std::vector<TextEdit>& TextEdits() { return Get().textEdits; }

    static void Post(InputEvent event) { Get().queue.push_back(std::move(event)); }

    void BeginFrame();
    // Leaves the pointers where they stand but forgets this frame's presses, releases, wheel and typing, as a frame
    // without events shows them. The later slices of a long frame see this, so that no tap is taken twice.
    void ClearEvents();

private:
    enum Slot { MouseSlot, PrimarySlot, SecondSlot };

    // Each returns false, and changes nothing, when the event has to wait for the next frame.
    bool Take(const PointerEvent& event);
    bool Take(const WheelEvent& event);
    bool Take(const TextEdit& edit);

    std::optional<Slot> SlotFor(const PointerEvent& event) const;

    std::deque<InputEvent> queue;
    std::array<Pointer, PointerCount> pointers;
    std::array<std::int64_t, PointerCount> fingers{};
    float wheel = 0;
    std::vector<TextEdit> textEdits;
};

} // namespace Tavrin::Engine
