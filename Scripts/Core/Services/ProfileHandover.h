#pragma once

#include "Engine/Platform/Storage.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Core {

// Follows the device's storage, whose lease the app checks at the start of every frame, as copies of the game on one
// device hand the profile to one another. While another copy holds it, this copy's game stands still: a match under
// way here has no clock, no moves and no report. Once this copy holds the profile again, the preferences and the
// profile are read as the other copy left them, and a match that was being played goes on from where it stood; from
// anywhere else the game starts again from its menus. The notice that covers the game only shows the lease.
class ProfileHandover final : public Engine::Component {
private:
    void OnWake() override;
    void Follow(Engine::Storage::Lease lease);
    void StandStill();
    void TakeBack();

    bool heldHere = true;
    float scaleBefore = 1.0f;
};

} // namespace Tavrin::Core
