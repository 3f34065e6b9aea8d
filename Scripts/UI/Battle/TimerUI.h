/*
 * Declares a component that ties a clock label to a match timer and lets go of the timer's events
 * when it is disabled.
 */
#pragma once

#include "Engine/Ui/Text.h"
#include "Scripts/Core/Match/GameTimer.h"

namespace Tavrin::UI {

// Shows the match clock.
class TimerUI final : public Engine::Component {
public:
    void Bind(Core::GameTimer* timer, Engine::Text* label);

    Engine::Color normalColor = Engine::White;
    Engine::Color overtimeColor{1, 0.35f, 0.35f, 1};

private:
    void OnDisable() override { Unbind(); }

    void Unbind();
    void HandleTimeChanged(float) { RefreshText(); }
    void HandlePhaseChanged(Core::GameTimer::GamePhase phase);
    void RefreshText();

    Engine::Handle<Core::GameTimer> gameTimer;
    Engine::Handle<Engine::Text> timerText;
    // Set by HandlePhaseChanged and read by RefreshText to choose the "OT " prefix.
    bool inOvertime = false;
};

} // namespace Tavrin::UI
