/*
 * Reads each advertising identifier from the device's settings under its own key; nothing is
 * cached here, so every call looks its key up again.
 */
#include "Scripts/Core/Services/AdConfig.h"

#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"

namespace Tavrin::Core {
namespace {

std::string Setting(std::string_view name) {
    return Engine::Platform::Get().device.Setting(name);
}

} // namespace

bool AdConfig::UsingTestIds() {
    // Only the exact text "false" turns test identifiers off; "False" or "0" still counts as test.
    return Setting("ad-test-ids") != "false";
}

std::string AdConfig::AndroidAppId() {
    return Setting("ad-android-app-id");
}

std::string AdConfig::IosAppId() {
    return Setting("ad-ios-app-id");
}

std::string AdConfig::AndroidRewardedUnitId() {
    return Setting("ad-android-rewarded-unit-id");
}

std::string AdConfig::IosRewardedUnitId() {
    return Setting("ad-ios-rewarded-unit-id");
}

} // namespace Tavrin::Core
