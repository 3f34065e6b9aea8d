#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Scene/Component.h"

namespace Tavrin::Core {

// One side's energy, which pays for cards. It gains a whole point at a time on battle time, twice as often in overtime,
// and runs in every state of the match.
class EnergySystem final : public Engine::Component {
public:
    float CurrentEnergy() const { return currentEnergy; }
    int MaxEnergy() const { return maxEnergy; }
    bool IsOvertimeActive() const { return isOvertimeActive; }
    bool CanAfford(int cost) const { return currentEnergy >= static_cast<float>(cost); }
    float GetEnergyPercentage() const { return currentEnergy / static_cast<float>(maxEnergy); }
    // How near the next point is, from 0 to 1; 1 when full.
    float RechargeProgress01() const;
    // The same against the normal rate, and not clamped.
    float GetRechargeProgress() const { return 1.0f - energyRechargeTimer / energyRefillRate; }

    void AddEnergy(float amount) { SetEnergy(currentEnergy + amount); }
    bool TrySpendEnergy(int amount);
    void FillEnergy() { SetEnergy(static_cast<float>(maxEnergy)); }
    // The point that is under way keeps its remaining time.
    void SetOvertimeMode(bool active);
    // Also ends overtime, without announcing that.
    void ResetEnergy();

    Engine::Event<float, int> OnEnergyChanged; // The energy and its maximum.
    Engine::Event<bool> OnOvertimeChanged;

private:
    void OnFrame(float dt) override;

    bool IsFull() const { return CanAfford(maxEnergy); }
    float RefillInterval() const { return isOvertimeActive ? energyRefillRate * 0.5f : energyRefillRate; }
    void SetEnergy(float value);

    int maxEnergy = 10;
    float energyRefillRate = 4.0f; // Seconds for a point.
    int startingEnergy = 5;
    float currentEnergy = static_cast<float>(startingEnergy);
    float energyRechargeTimer = energyRefillRate;
    bool isOvertimeActive = false;
};

} // namespace Tavrin::Core
