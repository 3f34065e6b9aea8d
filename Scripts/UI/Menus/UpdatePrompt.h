#pragma once

#include "Scripts/Core/Services/UpdateService.h"
#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Announces a newer version over whatever is on the screen, a battle too. Changing screens does not hide it, and only
// an update that is not required can be put off.
class UpdatePrompt final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildUpdatePrompt(Engine::SceneObject& canvas);

private:
    void ShowUpdatePrompt(const Core::UpdateService::Info& info);

    static void OnUpdateDownloadPressed() { Core::UpdateService::Download(); }
    void OnUpdateLaterPressed() { Hide(); }

    Engine::Handle<Engine::Text> updateBody;
    Engine::Handle<Engine::Button> updateLater;
};

} // namespace Tavrin::UI
