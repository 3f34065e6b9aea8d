#pragma once

#include "Server/Support/Clock.h"
#include "Server/Support/RsaKey.h"

#include <map>
#include <string>

namespace Tavrin::Server {

// The identity provider's published signing keys. They are fetched on first need, again when they grow old, and again
// when a token names a key that we lack, though not so often that forged tokens could make us flood the provider.
// For one thread at a time.
class GoogleKeys {
public:
    explicit GoogleKeys(std::string url) : url(std::move(url)) {}

    // May block on the network.
    std::optional<RsaKey> Find(const std::string& keyId, Time now);

    // Whether the last fetch failed, in which case a key that is missing proves nothing.
    bool Unreachable() const { return unreachable; }

private:
    void Refresh(Time now);

    std::string url;
    std::map<std::string, RsaKey> keys;
    Time fetched;
    bool unreachable = false;
    Time windowStart;
    int fetchesInWindow = 0;
};

} // namespace Tavrin::Server
