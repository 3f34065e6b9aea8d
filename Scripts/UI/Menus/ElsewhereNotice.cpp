/*
 * Polls the lease on the device's storage each frame and covers the game while this copy does not
 * hold it. OnFrame shows or hides the notice; ShowLease picks the wording from the lease, a
 * waiting sign-in and lost saves; the button asks for the lease through TakeLease. While an answer
 * is awaited, elapsed real time decides between the waiting text and the one for no answer.
 * OnShown and OnHidden suspend camera interaction and put back the earlier setting.
 */
#include "Scripts/UI/Menus/ElsewhereNotice.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Platform/Platform.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AccountService.h"

#include <utility>

namespace Tavrin::UI {

using namespace Engine;
using Lease = Storage::Lease;

namespace {

// Above the placeholder advertisement's.
constexpr int SortingOrder = 600;

constexpr const char* OpenTitle = "GAME OPEN ELSEWHERE";
constexpr const char* OpenBody = "YOU ARE PLAYING IN ANOTHER WINDOW OR TAB. YOUR PROGRESS IS SAVED THERE, NOT HERE.";
// When this copy's last progress could not be written before the other copy took the profile.
constexpr const char* LostBody =
    "YOU ARE PLAYING IN ANOTHER WINDOW OR TAB. THE LAST PROGRESS MADE HERE COULD NOT BE SAVED AND IS LOST.";
// When a sign-in that the backend accepted meanwhile waits for this copy to play here again.
constexpr const char* SignInBody =
    "YOU SIGNED IN HERE WHILE THE GAME IS OPEN IN ANOTHER WINDOW OR TAB. PLAY HERE TO KEEP "
    "THE SIGN-IN: IF YOU CLOSE THIS ONE FIRST, SIGN IN AGAIN.";
constexpr const char* ClosedTitle = "GAME CLOSED ELSEWHERE";
constexpr const char* ClosedBody =
    "THE GAME IS NO LONGER OPEN IN ANOTHER WINDOW OR TAB. PLAY HERE TO GO ON WITH YOUR PROGRESS.";
constexpr const char* UnusableTitle = "PROGRESS CANNOT BE SAVED";
constexpr const char* UnusableBody =
    "THE GAME CANNOT TELL WHETHER IT IS OPEN IN ANOTHER WINDOW, SO IT SAVES NOTHING HERE. MEND THE FILE BELOW, THEN "
    "TRY AGAIN.";
constexpr const char* PlayHere = "PLAY HERE";
constexpr const char* TryAgain = "TRY AGAIN";
constexpr const char* Waiting = "TAKING OVER…";
constexpr const char* NoAnswer = "THE OTHER WINDOW IS NOT ANSWERING — CLOSE IT TO PLAY HERE";
constexpr const char* CannotAsk = "THE OTHER WINDOW CANNOT BE ASKED TO LET GO: ";

Storage& Files() {
    return Platform::Get().storage;
}

} // namespace

void ElsewhereNotice::BuildElsewhereNotice() {
    SceneObject& canvas = Scene::Create("NoticeCanvas").Add<Canvas>(SortingOrder).Owner();
    const MenuLayout layout = OverlayRoot(canvas, "ElsewhereScreen", 0.94f);
    layout.Backdrop({0, 0}, {880, 700});
    title = layout.Text("Title", OpenTitle,
                        {.at = {0, 240}, .size = {820, 80}, .font = 56, .color = UiKit::Gold, .shadow = 4});
    body = layout.Text("Body", OpenBody,
                       {.at = {0, 80},
                        .size = {800, 200},
                        .font = 36,
                        .color = MenuLayout::BodyText,
                        .lineSpacing = 0.7f,
                        .wraps = true});
    playHere = layout.Button("PlayHereButton", PlayHere,
                             {.at = {0, -120}, .size = {560, 130}, .font = 48, .color = UiKit::Green},
                             Callback(this, &ElsewhereNotice::OnPlayHerePressed));
    status = layout.Text("Status", "",
                         {.at = {0, -260}, .size = {800, 90}, .font = 30, .color = UiKit::TextDim, .wraps = true});
}

// Up the frame after another copy took the profile, and gone the frame after this one took it back.
void ElsewhereNotice::OnFrame(float) {
    const Lease lease = Files().WatchedLease();
    if (lease == Lease::Held) {
        if (IsShown())
            Hide();
        return;
    }
    // The check keeps the log line and the call to Show to once per loss of the lease, rather than
    // once per frame.
    if (!IsShown()) {
        Log::Info("Another copy of the game holds the profile, or may: this one saves nothing");
        Show();
    }
    ShowLease(lease);
}

void ElsewhereNotice::OnShown() {
    // The camera setting is saved only when the covering starts. If this ran again while covering,
    // it would save the false set below, and the camera would stay off after the notice had gone.
    if (!std::exchange(covering, true))
        cameraWasEnabled = Core::CameraController::InteractionEnabled;
    Core::CameraController::InteractionEnabled = false;
    // Clears what an earlier showing may have left: its status text, its dimmed button and its
    // waiting time.
    status->content.clear();
    playHere->SetInteractable(true);
    waitedForAnswer = 0;
}

// A match that goes on under it is dragged about again.
void ElsewhereNotice::OnHidden() {
    // Does nothing unless the notice was covering, so a hide without a showing leaves the camera
    // setting alone.
    if (std::exchange(covering, false))
        Core::CameraController::InteractionEnabled = cameraWasEnabled;
}

void ElsewhereNotice::ShowLease(Lease lease) {
    // The order of the cases matters: an unusable lease comes first, then a free one, and only
    // then the sign-in and lost-progress texts, which both speak of a game still open elsewhere.
    const bool unusable = lease == Lease::Unusable;
    title->content = unusable ? UnusableTitle : lease == Lease::Free ? ClosedTitle : OpenTitle;
    // Once the other copy has closed, playing here keeps a sign-in that waits, as the closed notice says.
    body->content = unusable                                   ? UnusableBody
                    : lease == Lease::Free                     ? ClosedBody
                    : Core::AccountService::HasWaitingSignIn() ? SignInBody
                    : PendingSaves::GaveWayToAnotherCopy()     ? LostBody
                                                               : OpenBody;
    UiKit::LabelOf(*playHere).content = unusable ? TryAgain : PlayHere;
    if (lease == Lease::Asked) {
        // Adds up real seconds from frame to frame: at 60 frames a second, the text for no answer
        // replaces the waiting one after about 300 frames.
        ShowWaiting(waitedForAnswer += Time::RealDelta());
        return;
    }
    // Any state other than Asked resets the count, so a new request starts its wait from zero.
    waitedForAnswer = 0;
    playHere->SetInteractable(true);
    const std::string problem = Files().LeaseProblem();
    // For an unusable lease the problem stands alone, since the body has already introduced it;
    // otherwise it completes the sentence that the other window cannot be asked.
    status->content = problem.empty() ? "" : unusable ? problem : CannotAsk + problem;
}

void ElsewhereNotice::ShowWaiting(float waited) {
    status->content = waited < AnswerWait ? Waiting : NoAnswer;
    playHere->SetInteractable(false);
}

void ElsewhereNotice::OnPlayHerePressed() {
    Files().TakeLease();
    // Shows the waiting text and dims the button at once instead of on a later frame; the count
    // itself is kept by ShowLease.
    if (Files().CheckLease() == Lease::Asked)
        ShowWaiting(0);
}

} // namespace Tavrin::UI
