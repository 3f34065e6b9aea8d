#include "Server/Support/Allowance.h"

#include "Server/Support/MakeRoom.h"

#include <algorithm>

namespace Tavrin::Server {

std::optional<std::chrono::milliseconds> Allowance::Take(const std::string& key, Time now) {
    const std::scoped_lock lock(mutex);
    Forget(now);
    auto found = used.find(key);
    const Time fullAt = std::max(found == used.end() ? now : found->second, now);
    // One more is there once fullAt lies no further ahead than the whole allowance less one.
    const Time next = fullAt + refill - size * refill;
    if (next > now)
        return std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
    if (found == used.end()) {
        MakeRoom(used, MostKeys, [](const auto& entry) { return std::optional(entry.second); });
        found = used.emplace(key, fullAt).first;
    }
    found->second = fullAt + refill;
    return std::nullopt;
}

std::size_t Allowance::Entries() {
    const std::scoped_lock lock(mutex);
    return used.size();
}

// Now and then, so that each call costs little.
void Allowance::Forget(Time now) {
    if (now - lastForgetting < refill)
        return;
    lastForgetting = now;
    std::erase_if(used, [now](const auto& entry) { return entry.second <= now; });
}

} // namespace Tavrin::Server
