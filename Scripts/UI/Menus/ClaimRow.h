#pragma once

#include "Scripts/UI/Menus/MenuLayout.h"

namespace Tavrin::UI {

// A row that offers coins once: its button is dimmed until they are earned, and gone once they have been claimed.
struct ClaimRow {
    // `label` is what the button says while it is dimmed.
    void ShowState(bool earned, bool claimed, const std::string& label) const;

    // Tells the player what a claim has paid.
    static void Celebrate(Engine::Text& status, int coins);

    Engine::Handle<Engine::Image> bg;
    Engine::Handle<Engine::Button> claim;
};

} // namespace Tavrin::UI
