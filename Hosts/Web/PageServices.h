#pragma once

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Keyboard.h"
#include "Engine/Platform/ResourceFiles.h"
#include "Hosts/Shared/BuiltDevice.h"

#include <emscripten/val.h>

namespace Tavrin::Hosts {

// The services that are no more than a call to the hosting page.
class PageServices final : public BuiltDevice,
                           public Engine::Keyboard,
                           public Engine::LogSink,
                           public Engine::ResourceFiles {
public:
    // `hostingPage` is the `Page` of Resources/Site/page.js.
    explicit PageServices(emscripten::val hostingPage) : page(std::move(hostingPage)) {}

    std::string DocumentUrl() const override;
    std::string Setting(std::string_view name) const override;
    // A page is always current.
    int VersionCode() const override { return 0; }
    void OpenUrl(const std::string& url) override;
    bool BeginPageSignIn() override;
    // From the page's own clock, which goes on past 2038 where this build's 32-bit time_t would not.
    std::chrono::year_month_day Today() const override;

    void Open(const Engine::TextEntry& entry) override;
    void Close() override;
    // Lays the page's input element over the box that is being edited.
    void PlaceKeyboard(const Engine::Rect& box);

    void Write(Engine::LogLevel level, std::string_view line) override;

    std::optional<std::string> Read(const std::string& path) override;

private:
    emscripten::val page;
};

} // namespace Tavrin::Hosts
