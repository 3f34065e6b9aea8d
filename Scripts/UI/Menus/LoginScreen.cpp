/*
 * Offers three ways into the game and reports how a sign-in went. Google and e-mail sign-ins only
 * start here: both end in HandleSignInFinished, through one subscription made when the screen is
 * built. Playing as a guest needs no answer, so it goes straight to the home screen.
 */
#include "Scripts/UI/Menus/LoginScreen.h"

#include "Engine/Foundation/Url.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Services/AccountService.h"

#include <fmt/format.h>

namespace Tavrin::UI {

using namespace Engine;
using Core::AccountService;

void LoginScreen::BuildLogin(SceneObject& canvas) {
    const MenuLayout layout = FullscreenRoot(canvas, "LoginScreen", 1);
    layout.AddLogo(480, 940, 445);
    layout.Text("Title", "SIGN IN TO SAVE YOUR PROGRESS",
                {.at = {0, 190}, .size = {1000, 60}, .font = 40, .color = UiKit::TextDim, .shadow = 3});
    layout.Button("GoogleButton", "SIGN IN WITH GOOGLE",
                  {.at = {0, 75}, .size = {640, 125}, .font = 42, .color = {0.26f, 0.52f, 0.96f, 1}},
                  Callback(this, &LoginScreen::OnGoogleSignInPressed));
    layout.Text("Or", "— OR —", {.at = {0, -25}, .size = {400, 44}, .font = 30, .color = UiKit::TextDim});
    emailInput = layout.CreateInput("EmailInput", "EMAIL", {0, -115}, false);
    passwordInput = layout.CreateInput("PasswordInput", "PASSWORD (6+ CHARACTERS)", {0, -222}, true);
    layout.Button("EmailButton", "SIGN IN WITH EMAIL",
                  {.at = {0, -338}, .size = {640, 112}, .font = 38, .color = {0.24f, 0.6f, 0.44f, 1}},
                  Callback(this, &LoginScreen::OnEmailSignInPressed));
    layout.Button("GuestButton", "PLAY AS GUEST",
                  {.at = {0, -490}, .size = {640, 108}, .font = 36, .color = UiKit::Slate},
                  Callback(this, &LoginScreen::OnGuestPressed));
    // A server's message can be of any length, and a tall phone is only some 960 reference pixels wide.
    loginStatus = layout.Text(
        "Status", "", {.at = {0, -620}, .size = {920, 90}, .font = 30, .color = {1, 0.65f, 0.55f, 1}, .wraps = true});
    layout.Button("PrivacyButton", "PRIVACY POLICY",
                  {.at = {0, -715}, .size = {380, 64}, .font = 26, .color = {0.14f, 0.16f, 0.22f, 1}},
                  OnPrivacyPressed);

    // Subscribed once in the builder and not in OnShown, which would add another handler at each
    // opening. The handler does not ask whether the screen is shown, so it also acts on an answer
    // that comes after the player has moved on.
    AccountService::OnSignInFinished.Subscribe(this, &LoginScreen::HandleSignInFinished);
}

std::string LoginScreen::PrivacyUrl() {
    constexpr const char* Page = "/privacy.html";
    const Device& device = Platform::Get().device;
    // Page begins with a slash, so it is appended to the setting without a separator. The argument
    // of value_or is evaluated either way, so the setting is read even when the document's own
    // address resolves.
    return Url::ResolveRooted(device.DocumentUrl(), Page).value_or(device.Setting("privacy-site") + Page);
}

void LoginScreen::OnGoogleSignInPressed() {
    loginStatus->content = "Waiting for Google…";
    AccountService::SignInWithGoogle();
}

void LoginScreen::OnEmailSignInPressed() {
    // Written before the call, so that a result which comes back at once is not covered by the
    // waiting text.
    loginStatus->content = "Signing in…";
    AccountService::SignInWithEmail(emailInput->Value(), passwordInput->Value());
}

void LoginScreen::OnGuestPressed() {
    // The choice is made before the home screen opens, so that it already holds when that screen's
    // OnShown runs.
    AccountService::ChooseGuest();
    menus.ShowHome();
}

void LoginScreen::OnPrivacyPressed() {
    Platform::Get().device.OpenUrl(PrivacyUrl());
}

void LoginScreen::HandleSignInFinished(bool success, const std::string& message) {
    if (success) {
        Core::AudioManager::PlaySfx("win", 0.5f);
        Core::MatchTeardown::Restart(false);
    } else if (message == "cancelled") {
        // The exact text "cancelled" marks a player who backed out. That is no error, so the
        // waiting text is just removed; any other message is shown after "Sign-in failed:".
        loginStatus->content.clear();
    } else {
        loginStatus->content = fmt::format("Sign-in failed: {}\nYou can still play as a guest.", message);
    }
}

} // namespace Tavrin::UI
