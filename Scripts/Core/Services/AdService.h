#pragma once

#include "Engine/Scene/Component.h"

#include <functional>

namespace Tavrin::Core {

// Rewarded advertisements, as the game sees them: one at a time, with the battle camera held still underneath, and only
// a yes or a no at the end. They come from the host's SDK, or from a placeholder on a host that has none.
class AdService {
public:
    // Shows something in an advertisement's place, and ends when the player has earned the reward.
    using Placeholder = Engine::Routine (*)();

    // How long the placeholder counts down.
    static constexpr float AdSeconds = 5.0f;

    static void SetPlaceholder(Placeholder show) { placeholder = show; }
    static void Initialize();

    static bool IsRewardedReady();
    static bool IsShowing() { return isShowing; }
    // `onDone` learns once whether the reward was earned, unless `host` has gone by then: a real advertisement may
    // outlive it, and the placeholder ends with it.
    static void ShowRewarded(Engine::Handle<Engine::Component> host, std::function<void(bool)> onDone);

private:
    class Showing;

    static Engine::Routine PlaceholderAd(std::function<void(bool)> onDone);

    static inline Placeholder placeholder = nullptr;
    static inline bool isShowing = false;
};

} // namespace Tavrin::Core
