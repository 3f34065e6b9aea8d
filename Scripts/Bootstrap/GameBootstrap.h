#pragma once

#include "Engine/Scene/Component.h"

namespace Tavrin::Bootstrap {

// The game's entry: builds the arena and frames it with the camera.
class GameBootstrap final : public Engine::Component {
private:
    void OnWake() override;
};

} // namespace Tavrin::Bootstrap
