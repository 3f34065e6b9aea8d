#include "Scripts/UI/Menus/QuitQuestion.h"

#include "Engine/Platform/PendingSaves.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/UI/Menus/UnsavedBanner.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

// Below the notice that another window holds the profile, which saves nothing here either.
constexpr int SortingOrder = 570;

} // namespace

void QuitQuestion::BuildQuitQuestion() {
    SceneObject& canvas = Scene::Create("QuitQuestionCanvas").Add<Canvas>(SortingOrder).Owner();
    const MenuLayout layout = OverlayRoot(canvas, "QuitQuestion", 0.9f);
    layout.Backdrop({0, 0}, {880, 700});
    layout.Text("Title", "QUIT WITHOUT SAVING?",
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
    const bool asked = PendingSaves::QuitAsked() && PendingSaves::AnyWaiting();
    if (asked && !IsShown())
        Show();
    else if (!asked && IsShown())
        Hide();
    if (IsShown())
        body->content = std::string("YOUR LATEST PROGRESS IS NOT SAVED: ") +
                        UnsavedBanner::ReasonOf(PendingSaves::Fault()) + ". QUITTING NOW LOSES IT.";
}

void QuitQuestion::OnShown() {
    cameraWasEnabled = std::exchange(Core::CameraController::InteractionEnabled, false);
}

void QuitQuestion::OnHidden() {
    Core::CameraController::InteractionEnabled = cameraWasEnabled;
}

void QuitQuestion::OnKeepPlayingPressed() {
    PendingSaves::CancelQuit();
    Hide();
}

void QuitQuestion::OnQuitPressed() {
    PendingSaves::ConfirmQuit();
}

} // namespace Tavrin::UI
