#pragma once

#include "Engine/Foundation/Math.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace Tavrin::Engine {

// A finger, or the mouse with its left button.
struct PointerEvent {
    // `Cancel` takes the pointer away without a release: the system claimed the touch, or the mouse left the window.
    enum class Action { Move, Press, Release, Cancel };

    Action action = Action::Move;
    Vec2 position{0, 0};                // In window pixels from the top-left corner.
    std::optional<std::int64_t> finger; // The host's name for the touch; none for the mouse.
};

// A turn of the mouse wheel, in lines of scrolling.
struct WheelEvent {
    static constexpr float LinesPerNotch = 3.0f;

    float lines = 0; // Positive away from the player.
};

// Characters typed or pasted at the caret.
struct TextTyped {
    std::string text;
};

// The whole content of the box, from a host whose own input element does the editing.
struct TextReplaced {
    std::string text;
    std::size_t caret = 0; // In characters.
};

// `Done` ends the editing.
enum class EditKey { Backspace, Delete, Left, Right, Home, End, Done };

using TextEdit = std::variant<TextTyped, TextReplaced, EditKey>;
using InputEvent = std::variant<PointerEvent, WheelEvent, TextEdit>;

} // namespace Tavrin::Engine
