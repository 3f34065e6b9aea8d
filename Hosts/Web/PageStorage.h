#pragma once

#include "Engine/Platform/Storage.h"

#include <emscripten/val.h>

namespace Tavrin::Hosts {

// Keeps each file as one item of the browser's local storage. An item is replaced whole, and is the browser's to keep
// from the moment that the write returns, so closing the tab loses nothing. Tabs of the game take turns with the items
// through the page (Resources/Site/lease.js), which refuses the writes of a tab that does not hold them.
class PageStorage final : public Engine::Storage {
public:
    explicit PageStorage(emscripten::val hostingPage) : page(std::move(hostingPage)) {}

    Lease CheckLease() override;
    void TakeLease() override { page.call<void>("takeLease"); }

    bool Exists(const std::string& name) const override { return Read(name).has_value(); }
    std::optional<std::string> Read(const std::string& name) const override;
    void Write(const std::string& name, std::string_view text) override;
    void Rename(const std::string& from, const std::string& to) override;
    std::string PathOf(const std::string& name) const override;

private:
    emscripten::val page;
};

} // namespace Tavrin::Hosts
