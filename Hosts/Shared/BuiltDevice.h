#pragma once

#include "Engine/Platform/Device.h"

namespace Tavrin::Hosts {

// What every real device has in common: the version comes from the build.
class BuiltDevice : public Engine::Device {
public:
    std::string VersionText() const override;
    std::string BuildId() const override;
    int VersionCode() const override;
};

} // namespace Tavrin::Hosts
