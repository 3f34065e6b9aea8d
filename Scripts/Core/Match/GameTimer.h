#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Scene/Component.h"

#include <climits>
#include <string>

namespace Tavrin::Core {

// Counts a match down on battle time: the normal phase, then always overtime. It announces, and the referee decides.
class GameTimer final : public Engine::Component {
public:
    enum class GamePhase { NotStarted, Normal, Overtime, Ended };

    // Seconds left in the current phase.
    float CurrentTime() const { return currentTime; }
    // Stays true after the end, until the next reset.
    bool IsOvertime() const { return isOvertime; }
    bool IsRunning() const { return isRunning; }
    GamePhase CurrentPhase() const { return currentPhase; }

    // Whole minutes and seconds, such as "02:59".
    std::string GetFormattedTime() const;
    float GetPhaseDuration() const {
        return currentPhase == GamePhase::Overtime ? overtimeDuration : normalPhaseDuration;
    }
    float GetTimePercentage() const { return currentTime / GetPhaseDuration(); }

    void StartTimer();
    void ResetTimer();
    void StopTimer();
    void PauseTimer();
    void ResumeTimer();
    void AddTime(float seconds);

    Engine::Event<float> OnTimeChanged; // Once for each whole second, with the exact time left.
    Engine::Event<> OnOvertimeStarted;
    Engine::Event<> OnTimeExpired;
    Engine::Event<GamePhase> OnPhaseChanged;

private:
    void OnFrame(float dt) override;

    void Rewind(GamePhase phase);
    void StartOvertime();
    void Expire();

    float normalPhaseDuration = 180.0f;
    float overtimeDuration = 60.0f;
    float currentTime = normalPhaseDuration;
    bool isOvertime = false;
    bool isRunning = false;
    GamePhase currentPhase = GamePhase::NotStarted;
    int lastWholeSecond = INT_MIN;
};

} // namespace Tavrin::Core
