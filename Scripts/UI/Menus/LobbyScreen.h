#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// The wait for a ranked opponent. Opening it starts the search; once somebody is found there is no way back, and the
// match starts after a look at who it is.
class LobbyScreen final : public MenuScreen {
public:
    LobbyScreen(const MenuContext& context, MenuLayout::Action playRankedAction)
        : MenuScreen(context), onPlayRanked(std::move(playRankedAction)) {}

    void BuildLobby(Engine::SceneObject& canvas);

private:
    void OnShown() override;

    void OnLobbyStatus(const std::string& status) { lobbyStatus->content = status; }
    void HandleMatchFound();
    Engine::Routine StartRankedAfterReveal();
    void OnLobbyCancelPressed();

    MenuLayout::Action onPlayRanked;
    Engine::Handle<Engine::Text> lobbyMe;
    Engine::Handle<Engine::Text> lobbyOpponent;
    Engine::Handle<Engine::Text> lobbyStatus;
    Engine::Handle<Engine::SceneObject> lobbyCancel;
};

} // namespace Tavrin::UI
