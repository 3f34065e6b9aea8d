/*
 * Counts the time down in each running frame and steps from the normal phase to overtime to the
 * end, with an event at each step. Rewind is the shared way back to a full normal phase, for a
 * reset and a start alike. Pausing only clears the running flag, so ResumeTimer goes on from the
 * same time while StartTimer begins again.
 */
#include "Scripts/Core/Match/GameTimer.h"

#include "Engine/Foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace Tavrin::Core {

using Engine::Log;

namespace {

// The ceiling of the time left, held in range so that any time that a caller adds can be announced.
int WholeSecondOf(float seconds) {
    // The limit fits in an int; casting a value beyond that range would be undefined. A time of
    // 179.98 gives 180.
    constexpr double Limit = 1e9;
    return static_cast<int>(std::clamp(std::ceil(static_cast<double>(seconds)), -Limit, Limit));
}

} // namespace

// The frame that ends a phase runs a little past zero, and the clock shows that as 00:00.
std::string GameTimer::GetFormattedTime() const {
    const double left = currentTime > 0.0f ? static_cast<double>(currentTime) : 0.0;
    // Both parts are floored first because the format rounds: 179.5 gives 02:59, where rounding
    // would give 03:60.
    return fmt::format("{:02.0f}:{:02.0f}", std::floor(left / 60.0), std::floor(std::fmod(left, 60.0)));
}

void GameTimer::StartTimer() {
    if (isRunning)
        return;
    isRunning = true;
    Rewind(GamePhase::Normal);
    Log::Info("Game timer started - Normal phase");
}

void GameTimer::ResetTimer() {
    isRunning = false;
    Rewind(GamePhase::NotStarted);
    Log::Info("Game timer reset");
}

void GameTimer::StopTimer() {
    isRunning = false;
    currentPhase = GamePhase::Ended;
    OnPhaseChanged.Raise(currentPhase);
    Log::Info("Game timer stopped");
}

void GameTimer::PauseTimer() {
    isRunning = false;
    Log::Info("Game timer paused");
}

void GameTimer::ResumeTimer() {
    if (currentPhase == GamePhase::Ended)
        return;
    isRunning = true;
    Log::Info("Game timer resumed");
}

void GameTimer::AddTime(float seconds) {
    currentTime += seconds;
    OnTimeChanged.Raise(currentTime);
    Log::Info("Added {} seconds to timer", seconds);
}

void GameTimer::OnFrame(float dt) {
    if (!isRunning)
        return;
    currentTime -= dt;
    const int wholeSecond = WholeSecondOf(currentTime);
    // Raised when the ceiling changes, so going from 179.01 to 178.99 announces the step from 180
    // to 179.
    if (std::exchange(lastWholeSecond, wholeSecond) != wholeSecond)
        OnTimeChanged.Raise(currentTime);
    if (currentTime > 0.0f)
        return;
    if (currentPhase == GamePhase::Normal)
        StartOvertime();
    else if (currentPhase == GamePhase::Overtime)
        Expire();
}

void GameTimer::Rewind(GamePhase phase) {
    currentPhase = phase;
    currentTime = normalPhaseDuration;
    isOvertime = false;
    OnPhaseChanged.Raise(phase);
}

void GameTimer::StartOvertime() {
    currentPhase = GamePhase::Overtime;
    isOvertime = true;
    // The overshoot below zero is dropped, so overtime gets its full length. The fields are set
    // before the events, so listeners see the new phase.
    currentTime = overtimeDuration;
    OnOvertimeStarted.Raise();
    OnPhaseChanged.Raise(GamePhase::Overtime);
    Log::Info("Overtime started! Energy generation doubled.");
}

void GameTimer::Expire() {
    // The clock is at rest before the event, since the referee calls StopTimer from inside its
    // handler.
    isRunning = false;
    currentPhase = GamePhase::Ended;
    currentTime = 0.0f;
    OnTimeExpired.Raise();
    OnPhaseChanged.Raise(currentPhase);
    Log::Info("Time expired! Determining winner by territory control.");
}

} // namespace Tavrin::Core
