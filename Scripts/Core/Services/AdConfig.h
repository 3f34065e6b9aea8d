#pragma once

#include <string>

namespace Tavrin::Core {

// The ad network's identifiers. They are deployment settings, and none is built in.
class AdConfig {
public:
    // For the prompt of a platform that asks before an app may track.
    static constexpr const char* TrackingUsageDescription =
        "This identifier will be used to show you more relevant ads. Declining still lets you watch reward ads and "
        "play normally.";

    // True unless the deployment says that its identifiers are live ones.
    static bool UsingTestIds();

    static std::string AndroidAppId();
    static std::string IosAppId();
    static std::string AndroidRewardedUnitId();
    static std::string IosRewardedUnitId();

    // Those of the running platform. No host runs on iOS.
    static std::string AppId() { return AndroidAppId(); }
    static std::string RewardedUnitId() { return AndroidRewardedUnitId(); }
};

} // namespace Tavrin::Core
