#include "Scripts/UI/Menus/ElsewhereNotice.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Preferences.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/ProfileService.h"

namespace Tavrin::UI {

using namespace Engine;
using Data::ProfileService;
using Lease = Storage::Lease;

namespace {

// Above the placeholder advertisement's.
constexpr int SortingOrder = 600;

constexpr const char* Waiting = "TAKING OVER…";
constexpr const char* NoAnswer = "THE OTHER WINDOW IS NOT ANSWERING — CLOSE IT TO PLAY HERE";

} // namespace

void ElsewhereNotice::BuildElsewhereNotice() {
    SceneObject& canvas = Scene::Create("NoticeCanvas").Add<Canvas>(SortingOrder).Owner();
    const MenuLayout layout = OverlayRoot(canvas, "ElsewhereScreen", 0.94f);
    layout.Backdrop({0, 0}, {880, 700});
    layout.Text("Title", "GAME OPEN ELSEWHERE",
                {.at = {0, 240}, .size = {820, 80}, .font = 56, .color = UiKit::Gold, .shadow = 4});
    layout.Text("Body", "YOU ARE PLAYING IN ANOTHER WINDOW OR TAB. YOUR PROGRESS IS SAVED THERE, NOT HERE.",
                {.at = {0, 80},
                 .size = {800, 200},
                 .font = 36,
                 .color = MenuLayout::BodyText,
                 .lineSpacing = 0.7f,
                 .wraps = true});
    playHere = layout.Button("PlayHereButton", "PLAY HERE",
                             {.at = {0, -120}, .size = {560, 130}, .font = 48, .color = UiKit::Green},
                             Callback(this, &ElsewhereNotice::OnPlayHerePressed));
    status = layout.Text("Status", "",
                         {.at = {0, -260}, .size = {800, 90}, .font = 30, .color = UiKit::TextDim, .wraps = true});
}

// Asked every frame, so that the notice is up the frame after another copy took the profile.
void ElsewhereNotice::OnFrame(float) {
    const Lease lease = ProfileService::StorageLease();
    if (lease == Lease::Held) {
        if (IsShown()) {
            Hide();
            TakeOver();
        }
        return;
    }
    if (!IsShown()) {
        Log::Info("The game is open in another window: this one saves nothing");
        Show();
    }
    if (lease == Lease::Asked)
        ShowWaiting(waitedForAnswer += Time::RealDelta());
    else if (!playHere->IsInteractable())
        OnShown();
}

void ElsewhereNotice::OnShown() {
    Core::CameraController::InteractionEnabled = false;
    status->content.clear();
    playHere->SetInteractable(true);
    waitedForAnswer = 0;
}

void ElsewhereNotice::ShowWaiting(float waited) {
    status->content = waited < AnswerWait ? Waiting : NoAnswer;
    playHere->SetInteractable(false);
}

void ElsewhereNotice::OnPlayHerePressed() {
    ProfileService::TakeStorage();
    if (ProfileService::StorageLease() == Lease::Asked)
        ShowWaiting(0);
}

// What the other copy stored is the newest progress; what this copy holds in memory may be older.
void ElsewhereNotice::TakeOver() {
    Log::Info("Playing here: the profile is read again");
    Preferences::Reload();
    ProfileService::Reload();
    Core::AccountService::Reload();
    Core::MatchTeardown::Restart(false);
}

} // namespace Tavrin::UI
