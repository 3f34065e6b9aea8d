#pragma once

#include "Scripts/Core/Match/EnergySystem.h"
#include "Scripts/UI/UiKit.h"

#include <vector>

namespace Tavrin::UI {

// Shows the player's energy as a row of cells, with the next one filling up.
class EnergyBarUI final : public Engine::Component {
public:
    using Cells = std::vector<Engine::Handle<Engine::Image>>;

    void Bind(Core::EnergySystem* system, Cells cellFills, Engine::Text* label);

    Engine::Color normalColor = UiKit::Gold;
    Engine::Color overtimeColor = UiKit::Overtime;

private:
    void OnEnable() override;
    void OnFrame(float dt) override;
    void OnDisable() override { StopListening(); }

    // False when no energy is bound.
    bool Listen();
    void StopListening();
    int FilledCount() const;
    void HandleEnergyChanged(float current, int max);
    void HandleOvertimeChanged(bool overtime);

    Engine::Handle<Core::EnergySystem> energySystem;
    Engine::Handle<Engine::Text> energyText;
    Cells cells;
};

} // namespace Tavrin::UI
