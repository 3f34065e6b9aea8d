#pragma once

#include "Engine/Scene/SceneObject.h"
#include "Engine/Ui/Text.h"

namespace Tavrin::UI {

// Stands in for an advertisement on a host without an ad network: it covers the screen, counts down in real time and
// then offers the reward.
class PlaceholderAd final : public Engine::Component {
public:
    // Offers it to `AdService`.
    static void Install();

private:
    static Engine::Routine Show();

    void OnWake() override;
    void OfferReward();

    Engine::Handle<Engine::Text> count;
    bool claimed = false;
};

} // namespace Tavrin::UI
