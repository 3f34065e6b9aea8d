#pragma once

#include "Engine/Scene/Component.h"

#include <string>
#include <string_view>

namespace Tavrin::Engine {

// A component that the world outside the game can call by name, as a hosting page does.
class MessageReceiver : public Component {
public:
    // Calls `entry` of the receiver on the top-level object of that name. False when there is no such object or entry.
    static bool Send(std::string_view objectName, std::string_view entry, const std::string& argument);

private:
    // False for an entry that this receiver does not have.
    virtual bool OnMessage(std::string_view entry, const std::string& argument) = 0;
};

} // namespace Tavrin::Engine
