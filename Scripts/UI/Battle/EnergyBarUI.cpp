/*
 * Draws energy from two sources. Events set whole cells and the label when the energy changes,
 * while `OnFrame` moves the one cell that is still refilling. Both use `WholePoints`, so they
 * agree on which cell that is. The bar listens while it is enabled and bound.
 */
#include "Scripts/UI/Battle/EnergyBarUI.h"

#include <fmt/core.h>

namespace Tavrin::UI {
namespace {

// A value a hair below a whole point still counts as that point.
int WholePoints(float energy) {
    // An energy of 2.9995 becomes 3.0005 and gives 3, where plain rounding down would give 2.
    return static_cast<int>(std::floor(energy + 0.001f));
}

} // namespace

void EnergyBarUI::Bind(Core::EnergySystem* system, Cells cellFills, Engine::Text* label) {
    // Done before `energySystem` is replaced, since the old system can't be reached afterwards.
    StopListening();
    energySystem = system;
    cells = std::move(cellFills);
    energyText = label;
    if (!Listen())
        return;
    // Events report only changes, so the present state is drawn once by calling the handlers
    // directly.
    HandleOvertimeChanged(energySystem->IsOvertimeActive());
    HandleEnergyChanged(energySystem->CurrentEnergy(), energySystem->MaxEnergy());
}

void EnergyBarUI::OnFrame(float) {
    if (!energySystem)
        return;
    // The count of full cells is also the index of the next one: at 3.4 energy cells 0 to 2 are
    // full and cell 3 shows the progress. With the whole row full the index lies past its end and
    // nothing is drawn.
    const auto refilling = static_cast<std::size_t>(FilledCount());
    if (refilling < cells.size() && cells[refilling])
        cells[refilling]->fillAmount = energySystem->RechargeProgress01();
}

void EnergyBarUI::OnEnable() {
    if (!Listen())
        return;
    // Catches up with energy changes missed while the bar was disabled.
    HandleEnergyChanged(energySystem->CurrentEnergy(), energySystem->MaxEnergy());
}

bool EnergyBarUI::Listen() {
    if (!energySystem)
        return false;
    energySystem->OnEnergyChanged.Subscribe(this, &EnergyBarUI::HandleEnergyChanged);
    energySystem->OnOvertimeChanged.Subscribe(this, &EnergyBarUI::HandleOvertimeChanged);
    return true;
}

void EnergyBarUI::StopListening() {
    if (!energySystem)
        return;
    energySystem->OnEnergyChanged.Unsubscribe(this);
    energySystem->OnOvertimeChanged.Unsubscribe(this);
}

int EnergyBarUI::FilledCount() const {
    return WholePoints(energySystem->CurrentEnergy());
}

void EnergyBarUI::HandleEnergyChanged(float current, int max) {
    const int points = WholePoints(current);
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        // This empties the refilling cell too; `OnFrame` gives it its part again.
        if (cells[i])
            cells[i]->fillAmount = i < points ? 1.0f : 0.0f;
    }
    if (energyText)
        energyText->content = fmt::format("{}/{}", points, max);
}

void EnergyBarUI::HandleOvertimeChanged(bool overtime) {
    for (const auto& cell : cells) {
        if (cell)
            cell->color = overtime ? overtimeColor : normalColor;
    }
}

} // namespace Tavrin::UI
