/*
 * Refills energy one point at a time on a countdown and lets it be spent in whole amounts. Changes
 * of the amount here end in `SetEnergy`, which caps it and tells listeners.
 */
#include "Scripts/Core/Match/EnergySystem.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Math.h"

namespace Tavrin::Core {

float EnergySystem::RechargeProgress01() const {
    // With 0.5 left of an interval of 2, progress is 0.75. The clamp covers a countdown that began
    // under a longer interval.
    return IsFull() ? 1.0f : Engine::Clamp01(1.0f - energyRechargeTimer / RefillInterval());
}

bool EnergySystem::TrySpendEnergy(int amount) {
    if (!CanAfford(amount))
        return false;
    SetEnergy(currentEnergy - static_cast<float>(amount));
    return true;
}

void EnergySystem::SetOvertimeMode(bool active) {
    // Setting the mode it already has raises no event.
    if (std::exchange(isOvertimeActive, active) == active)
        return;
    OnOvertimeChanged.Raise(active);
    Engine::Log::Info("Overtime mode {} - Energy generation {}", active ? "activated" : "deactivated",
                      active ? "doubled" : "normal");
}

void EnergySystem::ResetEnergy() {
    isOvertimeActive = false;
    energyRechargeTimer = energyRefillRate;
    SetEnergy(static_cast<float>(startingEnergy));
}

void EnergySystem::OnFrame(float dt) {
    // The countdown stands still while energy is full.
    if (IsFull())
        return;
    energyRechargeTimer -= dt;
    if (energyRechargeTimer > 0.0f)
        return;
    AddEnergy(1.0f);
    energyRechargeTimer = RefillInterval();
}

void EnergySystem::SetEnergy(float value) {
    currentEnergy = std::min(value, static_cast<float>(maxEnergy));
    OnEnergyChanged.Raise(currentEnergy, maxEnergy);
}

} // namespace Tavrin::Core
