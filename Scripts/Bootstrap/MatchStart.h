#pragma once

#include "Scripts/Bootstrap/BattleLayout.h"
#include "Scripts/Bootstrap/UnitFactory.h"
#include "Scripts/Data/PlayerProfile.h"

namespace Tavrin::Bootstrap {

// Takes a built battle into play: sets the computer's strength and cards for the kind of match, counts down, and later
// announces overtime. The hands were dealt, and the computer's first wait was drawn, when the scene was built; what is
// set here applies from the next draw and the next decision on.
class MatchStart final : public Engine::Component {
public:
    // The factory must live as long as this does.
    MatchStart(Core::GameManager& referee, const UnitFactory& unitFactory, const BattleLayout& battleLayout);

    // For a player who is new: a gentle computer, and the hints.
    void BeginTutorial(Data::PlayerProfile& profile);
    // From the opponent in the match context.
    void ConfigureAIOpponent();
    void StartCountdown() { StartRoutine(CountdownThenStart()); }

private:
    void OnWake() override;

    void SetComputerSkill(float skill);
    Engine::Routine CountdownThenStart();
    void HandleOvertimeChanged(bool overtime);
    Engine::Routine FlashOvertime();
    // Shows a word in the large text for a time, shrinking from `startScale` to its own size.
    Engine::Routine Announce(const char* word, float duration, float startScale, float settleTime);

    Engine::Handle<Core::GameManager> gameManager;
    const UnitFactory& factory;
    BattleLayout layout;
};

} // namespace Tavrin::Bootstrap
