#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Tells the player, over whatever is on the screen, a battle's end too, what became of progress that they were shown
// but that the game could not keep: progress that gave way to a newer copy from another device.
class ProgressNotice final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // Makes a canvas of its own, above the menus, the battle and advertisements.
    void BuildProgressNotice();

private:
    void OnFrame(float dt) override;
    void OnOkPressed() { Hide(); }

    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Text> body;
};

} // namespace Tavrin::UI
