#pragma once

#include "Engine/Foundation/Rect.h"

#include <cstddef>
#include <string>

namespace Tavrin::Engine {

enum class ContentType { Standard, EmailAddress, Password };

// What is being edited, for a host that brings up an on-screen keyboard.
struct TextEntry {
    std::string text;
    ContentType contentType = ContentType::Standard;
    std::size_t characterLimit = 0;
    Rect box; // In window pixels from the top-left corner.
};

// The host's text input. While it is open, the host posts what the player types to `Input`.
class Keyboard {
public:
    virtual ~Keyboard() = default;

    virtual void Open(const TextEntry& entry) = 0;
    virtual void Close() = 0;
};

} // namespace Tavrin::Engine
