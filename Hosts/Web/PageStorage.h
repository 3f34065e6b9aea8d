#pragma once

#include "Engine/Platform/Storage.h"

#include <emscripten/val.h>

namespace Tavrin::Hosts {

// Keeps each file as one item of the browser's local storage. An item is replaced whole, and is the browser's to keep
// from the moment that the write returns, so closing the tab loses nothing.
class PageStorage final : public Engine::Storage {
public:
    explicit PageStorage(emscripten::val hostingPage) : page(std::move(hostingPage)) {}

    bool Exists(const std::string& name) const override { return Read(name).has_value(); }
    std::optional<std::string> Read(const std::string& name) const override;
    void Write(const std::string& name, std::string_view text) override;
    void Rename(const std::string& from, const std::string& to) override;
    std::string PathOf(const std::string& name) const override;

private:
    emscripten::val page;
};

} // namespace Tavrin::Hosts
