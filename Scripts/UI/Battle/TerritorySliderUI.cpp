/*
 * Shows how the board is shared between the two teams, as a bar and two percentages seen from the
 * player's side.
 */
#include "Scripts/UI/Battle/TerritorySliderUI.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Engine;

void TerritorySliderUI::Bind(Core::TerritorySystem* system, Core::Team team, Image* fill, Text* playerLabel,
                             Text* opponentLabel) {
    // Leaves the old system while it is still known; the next line replaces it.
    Unbind();
    territorySystem = system;
    playerTeam = team;
    playerFill = fill;
    playerPercentText = playerLabel;
    opponentPercentText = opponentLabel;
    if (!system)
        return;
    system->OnTerritoryChanged.Subscribe(this, &TerritorySliderUI::HandleTerritoryChanged);
    // Draws the present share without waiting for the first change.
    Refresh();
}

void TerritorySliderUI::Unbind() {
    if (territorySystem)
        territorySystem->OnTerritoryChanged.Unsubscribe(this);
}

void TerritorySliderUI::Refresh() {
    const float control = territorySystem->GetNormalizedControl(playerTeam);
    const int percent = RoundToInt(control * 100.0f);
    if (playerFill)
        playerFill->fillAmount = control;
    if (playerPercentText)
        playerPercentText->content = fmt::format("{}%", percent);
    // Taken from the rounded number so that both add up to 100: a control of 0.626 gives 63% and
    // 37%.
    if (opponentPercentText)
        opponentPercentText->content = fmt::format("{}%", 100 - percent);
}

} // namespace Tavrin::UI
