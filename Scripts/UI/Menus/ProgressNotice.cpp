/*
 * Asks the account service in each frame whether some progress was not kept, and if so writes what
 * was lost into a dialog and shows it. The dialog is built once with empty texts, and OK hides it.
 */
#include "Scripts/UI/Menus/ProgressNotice.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Services/AccountService.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

// Above the placeholder advertisement's, below the notice that another window holds the profile.
constexpr int SortingOrder = 550;

} // namespace

void ProgressNotice::BuildProgressNotice() {
    SceneObject& canvas = Scene::Create("ProgressNoticeCanvas").Add<Canvas>(SortingOrder).Owner();
    const MenuLayout layout = OverlayRoot(canvas, "ProgressNotice", 0.9f);
    layout.Backdrop({0, 0}, {880, 700});
    title =
        layout.Text("Title", "", {.at = {0, 240}, .size = {820, 80}, .font = 52, .color = UiKit::Gold, .shadow = 4});
    body = layout.Text("Body", "",
                       {.at = {0, 40},
                        .size = {800, 280},
                        .font = 36,
                        .color = MenuLayout::BodyText,
                        .lineSpacing = 0.7f,
                        .wraps = true});
    layout.Button("OkButton", "OK", {.at = {0, -220}, .size = {400, 120}, .font = 48, .color = UiKit::Green},
                  Callback(this, &ProgressNotice::OnOkPressed));
}

// This has to run while the notice is hidden too, since it is what opens it.
void ProgressNotice::OnFrame(float) {
    // The texts are set before `Show`, so the dialog never opens with old ones. News that comes
    // while it is open replaces the text on the screen.
    if (const auto notKept = Core::AccountService::TakeProgressNotKept()) {
        title->content = "PLAYED ON ANOTHER DEVICE";
        body->content =
            "THIS ACCOUNT HAS NEWER PROGRESS FROM ANOTHER DEVICE, AND THE GAME GOES ON FROM THERE. NOT KEPT "
            "FROM HERE: " +
            *notKept + ".";
        Show();
    }
}

} // namespace Tavrin::UI
