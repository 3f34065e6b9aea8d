#pragma once

#include "Scripts/UI/Menus/MenuScreen.h"

namespace Tavrin::UI {

// Where a player signs in or goes on as a guest. A sign-in that succeeds reloads the scene whichever screen is open by
// then, since the account's own profile may have replaced this one.
class LoginScreen final : public MenuScreen {
public:
    using MenuScreen::MenuScreen;

    void BuildLogin(Engine::SceneObject& canvas);

    // On the site that hosts the game, or else on the one that the deployment names.
    static std::string PrivacyUrl();

private:
    void OnShown() override { loginStatus->content.clear(); }

    void OnGoogleSignInPressed();
    void OnEmailSignInPressed();
    void OnGuestPressed();
    static void OnPrivacyPressed();
    void HandleSignInFinished(bool success, const std::string& message);

    Engine::Handle<Engine::InputField> emailInput;
    Engine::Handle<Engine::InputField> passwordInput;
    Engine::Handle<Engine::Text> loginStatus;
};

} // namespace Tavrin::UI
