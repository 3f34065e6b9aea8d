#pragma once

#include "Engine/Platform/Device.h"
#include "Engine/Platform/Keyboard.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Tavrin::Hosts {

// A device whose facts a script sets, and which notes what the game asks of it.
class ScriptedDevice final : public Engine::Device, public Engine::Keyboard {
public:
    std::string DocumentUrl() const override { return documentUrl; }
    std::string Setting(std::string_view name) const override {
        const auto found = settings.find(name);
        return found == settings.end() ? "" : found->second;
    }
    std::string VersionText() const override { return versionText; }
    std::string BuildId() const override { return buildId; }
    int VersionCode() const override { return versionCode ? *versionCode : throw std::runtime_error("no package"); }
    std::chrono::year_month_day Today() const override {
        if (readsBeforeMidnight && (*readsBeforeMidnight)-- == 0) {
            today += std::chrono::days(1);
            readsBeforeMidnight.reset();
        }
        return today;
    }
    void OpenUrl(const std::string& url) override { openedUrls.push_back(url); }
    bool BeginPageSignIn() override { return hasPageSignIn; }

    void Open(const Engine::TextEntry& entry) override { openKeyboard = entry; }
    void Close() override { openKeyboard.reset(); }

    std::string documentUrl;
    std::map<std::string, std::string, std::less<>> settings;
    std::string versionText = "1.0.0";
    std::string buildId;
    std::optional<int> versionCode = 0; // None makes it unreadable.
    mutable std::chrono::sys_days today = std::chrono::year(2026) / 3 / 14;
    // Where set, the date turns to the next day after it has been read this many more times.
    mutable std::optional<int> readsBeforeMidnight;
    bool hasPageSignIn = false;

    std::vector<std::string> openedUrls;
    std::optional<Engine::TextEntry> openKeyboard;
};

} // namespace Tavrin::Hosts
