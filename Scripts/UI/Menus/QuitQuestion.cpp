/*
 * Decides in each frame whether the question has to be on the screen: a quit was asked for, and
 * either progress still waits to be saved or something is kept only until this copy holds the
 * profile. It opens and closes the dialog to match and picks the words for the case. The two
 * buttons pass the player's answer to `PendingSaves`.
 */
#include "Scripts/UI/Menus/QuitQuestion.h"

#include "Engine/Platform/PendingSaves.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/UI/Menus/UnsavedBanner.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

// Above the notice that another window holds the profile: what this copy keeps until it plays again is asked about
// under it, while progress that waits for the device is given up as soon as another copy holds the profile.
constexpr int SortingOrder = 610;

constexpr const char* UnsavedTitle = "QUIT WITHOUT SAVING?";
constexpr const char* SignInTitle = "QUIT AND LOSE THE SIGN-IN?";
constexpr const char* SignInBody =
    "YOU SIGNED IN HERE WHILE THE GAME WAS OPEN IN ANOTHER WINDOW OR TAB, SO THE SIGN-IN "
    "IS KEPT ONLY HERE UNTIL YOU PLAY HERE. QUITTING NOW LOSES IT: YOU WILL HAVE TO SIGN "
    "IN AGAIN.";

} // namespace

void QuitQuestion::BuildQuitQuestion() {
    SceneObject& canvas = Scene::Create("QuitQuestionCanvas").Add<Canvas>(SortingOrder).Owner();
    const MenuLayout layout = OverlayRoot(canvas, "QuitQuestion", 0.9f);
    layout.Backdrop({0, 0}, {880, 700});
    title = layout.Text("Title", UnsavedTitle,
                        {.at = {0, 240}, .size = {820, 80}, .font = 52, .color = UiKit::Gold, .shadow = 4});
    body = layout.Text("Body", "",
                       {.at = {0, 60},
                        .size = {800, 220},
                        .font = 36,
                        .color = MenuLayout::BodyText,
                        .lineSpacing = 0.7f,
                        .wraps = true});
    layout.Button("KeepPlayingButton", "KEEP PLAYING",
                  {.at = {0, -130}, .size = {560, 120}, .font = 46, .color = UiKit::Green},
                  Callback(this, &QuitQuestion::OnKeepPlayingPressed));
    layout.Button("QuitButton", "QUIT", {.at = {0, -270}, .size = {400, 110}, .font = 44, .color = UiKit::Red},
                  Callback(this, &QuitQuestion::OnQuitPressed));
}

void QuitQuestion::OnFrame(float) {
    const bool unsaved = PendingSaves::AnyWaiting();
    const bool asked = PendingSaves::QuitAsked() && (unsaved || PendingSaves::AnyKeptUntilHeld());
    // Acts only when the wanted state differs from the present one. Showing the dialog again while
    // it is open could make `OnShown` store the camera setting that it had itself switched off.
    if (asked && !IsShown())
        Show();
    else if (!asked && IsShown())
        Hide();
    if (!IsShown())
        return;
    // Written in each frame, as the reason can change while the dialog is open. Unsaved progress
    // comes first: if it gets saved while a sign-in is still kept only here, the dialog stays and
    // changes to the sign-in text.
    title->content = unsaved ? UnsavedTitle : SignInTitle;
    body->content = unsaved ? std::string("YOUR LATEST PROGRESS IS NOT SAVED: ") +
                                  UnsavedBanner::ReasonOf(PendingSaves::Fault()) + ". QUITTING NOW LOSES IT."
                            : SignInBody;
}

void QuitQuestion::OnShown() {
    // Keeps the earlier setting and does not assume it was on: if an open menu had already
    // switched gestures off, they stay off after the dialog closes.
    cameraWasEnabled = std::exchange(Core::CameraController::InteractionEnabled, false);
}

void QuitQuestion::OnHidden() {
    Core::CameraController::InteractionEnabled = cameraWasEnabled;
}

void QuitQuestion::OnKeepPlayingPressed() {
    // The request has to be withdrawn as well as the dialog hidden, or the next `OnFrame` would
    // open it again.
    PendingSaves::CancelQuit();
    Hide();
}

void QuitQuestion::OnQuitPressed() {
    // The dialog is not hidden here. It stays until `OnFrame` finds no reason for it.
    PendingSaves::ConfirmQuit();
}

} // namespace Tavrin::UI
