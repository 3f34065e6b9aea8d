/*
 * Paints a one-time coin offer by its state, and announces a payout with a sound and a line of
 * text.
 */
#include "Scripts/UI/Menus/ClaimRow.h"

#include "Scripts/Core/Presentation/AudioManager.h"

#include <fmt/format.h>

namespace Tavrin::UI {

// A claimed row hides its button, so `earned` and `label` then make no visible difference.
void ClaimRow::ShowState(bool earned, bool claimed, const std::string& label) const {
    bg->color = claimed ? MenuLayout::RowInDeck : MenuLayout::RowBench;
    claim->Owner().SetActive(!claimed);
    claim->SetInteractable(earned);
    UiKit::LabelOf(*claim).content = earned ? "CLAIM" : label;
}

void ClaimRow::Celebrate(Engine::Text& status, int coins) {
    Core::AudioManager::PlaySfx("win", 0.5f);
    status.content = fmt::format("+{} COINS!", coins);
}

} // namespace Tavrin::UI
