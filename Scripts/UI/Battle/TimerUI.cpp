/*
 * Keeps a text label in step with a match timer: Bind subscribes to its time and phase events,
 * each event rewrites the label, and Unbind drops both subscriptions.
 */
#include "Scripts/UI/Battle/TimerUI.h"

namespace Tavrin::UI {

using Core::GameTimer;

void TimerUI::Bind(GameTimer* timer, Engine::Text* label) {
    Unbind();
    gameTimer = timer;
    timerText = label;
    if (!timer)
        return;
    timer->OnTimeChanged.Subscribe(this, &TimerUI::HandleTimeChanged);
    timer->OnPhaseChanged.Subscribe(this, &TimerUI::HandlePhaseChanged);
    RefreshText();
    // Applies the phase the timer is already in, so a label bound during overtime gets its colour
    // and prefix without waiting for the next change.
    HandlePhaseChanged(timer->CurrentPhase());
}

void TimerUI::Unbind() {
    if (!gameTimer)
        return;
    gameTimer->OnTimeChanged.Unsubscribe(this);
    gameTimer->OnPhaseChanged.Unsubscribe(this);
}

void TimerUI::HandlePhaseChanged(GameTimer::GamePhase phase) {
    if (!timerText)
        return;
    inOvertime = phase == GameTimer::GamePhase::Overtime;
    timerText->color = inOvertime ? overtimeColor : normalColor;
    RefreshText();
}

void TimerUI::RefreshText() {
    if (timerText)
        timerText->content = (inOvertime ? "OT " : "") + gameTimer->GetFormattedTime();
}

} // namespace Tavrin::UI
