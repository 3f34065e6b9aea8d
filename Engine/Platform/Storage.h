#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Engine {

// The app's private, persistent folder of small text files. Every operation throws a `std::runtime_error` that says
// why when it fails.
class Storage {
public:
    virtual ~Storage() = default;

    virtual bool Exists(const std::string& name) const = 0;
    // Nothing when there is no such file.
    virtual std::optional<std::string> Read(const std::string& name) const = 0;
    // Replaces the file whole and durably: whatever happens, it holds either the old text or the new one.
    virtual void Write(const std::string& name, std::string_view text) = 0;
    virtual void Rename(const std::string& from, const std::string& to) = 0;

    // Where the file is kept, in words that a person can follow.
    virtual std::string PathOf(const std::string& name) const = 0;
};

} // namespace Tavrin::Engine
