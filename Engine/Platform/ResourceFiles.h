#pragma once

#include <optional>
#include <string>

namespace Tavrin::Engine {

// The read-only files that are shipped with the app.
class ResourceFiles {
public:
    virtual ~ResourceFiles() = default;

    // The bytes of a file such as "Audio/click.ogg"; nothing when it is missing or unreadable.
    virtual std::optional<std::string> Read(const std::string& path) = 0;
};

} // namespace Tavrin::Engine
