#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Asks, when the player closes the game while progress is not saved, whether to quit and lose it or to play on. The
// game keeps trying to save meanwhile, and once it has, the host quits without waiting for the answer. A sign-in kept
// until this copy holds the profile again is asked about the same way.
class QuitQuestion final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    // Makes a canvas of its own, above the menus, the battle and the banner that progress is not saved.
    void BuildQuitQuestion();

private:
    void OnFrame(float dt) override;
    void OnShown() override;
    void OnHidden() override;

    void OnKeepPlayingPressed();
    void OnQuitPressed();

    Engine::Handle<Engine::Text> title;
    Engine::Handle<Engine::Text> body;
    bool cameraWasEnabled = true;
};

} // namespace Tavrin::UI
