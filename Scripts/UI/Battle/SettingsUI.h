#pragma once

#include "Engine/Ui/Text.h"
#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/UI/UiKit.h"

namespace Tavrin::UI {

// The menu button in the battle's corner and the overlay behind it: sound, resign and resume. The overlay blocks the
// board but does not pause the match.
class SettingsUI final : public Engine::Component {
public:
    void Build(Engine::SceneObject& canvas, Core::GameManager* manager, Core::Team humanTeam);

    // Where the overlay's elements are anchored in their parent.
    static inline const Anchors Center = Anchor::Center;

private:
    void BuildMenuButton(Engine::SceneObject& canvas);
    void BuildOverlay(Engine::SceneObject& canvas);

    void Open();
    void Close();
    void ToggleSound();
    void Resign();
    void RefreshSoundLabel();

    Engine::Handle<Core::GameManager> gameManager;
    Core::Team playerTeam = Core::Team::Blue;
    Engine::Handle<Engine::SceneObject> panelRoot;
    Engine::Handle<Engine::Text> soundLabel;
};

} // namespace Tavrin::UI
