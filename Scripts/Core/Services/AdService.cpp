#include "Scripts/Core/Services/AdService.h"

#include "Engine/Platform/Platform.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AdMobService.h"

#include <memory>

namespace Tavrin::Core {

using namespace Engine;

namespace {

constexpr float RewardVolume = 0.6f;

bool HasSdk() {
    return Platform::Get().adSdk != nullptr;
}

} // namespace

// The time for which one advertisement covers the screen. It ends when it is completed or abandoned.
class AdService::Showing {
public:
    explicit Showing(std::function<void(bool)> handler)
        : onDone(std::move(handler)), cameraWasEnabled(std::exchange(CameraController::InteractionEnabled, false)) {
        isShowing = true;
    }
    Showing(const Showing&) = delete;
    ~Showing() { End(); }

    void Complete(bool earned) {
        if (!End())
            return;
        if (earned)
            AudioManager::PlaySfx("win", RewardVolume);
        if (onDone)
            onDone(earned);
    }

private:
    // False when it had ended already.
    bool End() {
        if (std::exchange(hasEnded, true))
            return false;
        CameraController::InteractionEnabled = cameraWasEnabled;
        isShowing = false;
        return true;
    }

    std::function<void(bool)> onDone;
    bool cameraWasEnabled;
    bool hasEnded = false;
};

void AdService::Initialize() {
    if (HasSdk())
        AdMobService::Initialize();
}

bool AdService::IsRewardedReady() {
    return HasSdk() ? AdMobService::IsRewardedReady() : placeholder != nullptr;
}

void AdService::ShowRewarded(Handle<Component> host, std::function<void(bool)> onDone) {
    const bool mayShow = host && !isShowing;
    if (mayShow && HasSdk()) {
        // A real advertisement may end after the screen that asked for it has gone, and it then tells no one.
        auto toScreen = [host, onDone = std::move(onDone)](bool earned) {
            if (onDone && host)
                onDone(earned);
        };
        const auto showing = std::make_shared<Showing>(std::move(toScreen));
        AdMobService::ShowRewarded([showing](bool earned) { showing->Complete(earned); });
    } else if (mayShow && placeholder) {
        host->StartRoutine(PlaceholderAd(std::move(onDone)));
    } else if (onDone) {
        onDone(false);
    }
}

Routine AdService::PlaceholderAd(std::function<void(bool)> onDone) {
    Showing showing(std::move(onDone));
    co_await placeholder();
    showing.Complete(true);
}

} // namespace Tavrin::Core
