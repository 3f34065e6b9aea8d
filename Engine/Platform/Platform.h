#pragma once

#include "Engine/Foundation/Service.h"

namespace Tavrin::Engine {

class AdSdk;
class AudioOutput;
class Device;
class HttpTransport;
class Keyboard;
class LogSink;
class ResourceFiles;
class Storage;

// All that the game needs from the place where it runs. A host implements these and keeps them alive for as long as
// the `App` lives.
struct HostServices {
    Device& device;
    LogSink& log;
    Storage& storage;
    ResourceFiles& resourceFiles;
    AudioOutput& audio;
    HttpTransport& http;
    Keyboard& keyboard;
    AdSdk* adSdk = nullptr; // Absent where no ad network is connected.
};

// The running host's services: `Platform::Get().storage`.
class Platform : public Service<Platform>, public HostServices {
public:
    explicit Platform(const HostServices& services) : HostServices(services) {}
};

} // namespace Tavrin::Engine
