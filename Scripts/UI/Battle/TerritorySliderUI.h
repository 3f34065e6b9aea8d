#pragma once

#include "Engine/Ui/Image.h"
#include "Engine/Ui/Text.h"
#include "Scripts/Core/Board/TerritorySystem.h"

namespace Tavrin::UI {

// Shows how the painted ground is divided. Neutral tiles do not count, so the two numbers add up to 100.
class TerritorySliderUI final : public Engine::Component {
public:
    void Bind(Core::TerritorySystem* system, Core::Team team, Engine::Image* fill, Engine::Text* playerLabel,
              Engine::Text* opponentLabel);

private:
    void OnDisable() override { Unbind(); }

    void Unbind();
    void HandleTerritoryChanged(float, float, float) { Refresh(); }
    void Refresh();

    Engine::Handle<Core::TerritorySystem> territorySystem;
    Engine::Handle<Engine::Image> playerFill;
    Engine::Handle<Engine::Text> playerPercentText;
    Engine::Handle<Engine::Text> opponentPercentText;
    Core::Team playerTeam = Core::Team::Blue;
};

} // namespace Tavrin::UI
