/*
 * Shows a strip while progress waits to be saved and, once it has been, a short message that it is
 * saved. `OnFrame` drives it all from `PendingSaves`, with two fields as memory: `wasUnsaved`
 * marks that the warning was up, and `savedNewsLeft` is the time the good news still has. The
 * strip is built hidden and afterwards only switched on and off, with its texts and colour changed
 * in place.
 */
#include "Scripts/UI/Menus/UnsavedBanner.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/PendingSaves.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Time.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/UI/Menus/MenuLayout.h"
#include "Scripts/UI/SafeAreaFrame.h"

namespace Tavrin::UI {

using namespace Engine;
using Fault = Storage::Fault;

namespace {

// Above the notice of progress from another device, below the question before quitting.
constexpr int SortingOrder = 560;

// Below the top bar of a battle and the coins of the home screen.
constexpr Vec2 StripAt{0, 690};
constexpr Vec2 StripSize{1000, 150};
constexpr Color UnsavedColor{0.55f, 0.13f, 0.12f, 0.96f};
constexpr Color SavedColor{0.16f, 0.45f, 0.24f, 0.96f};

} // namespace

const char* UnsavedBanner::ReasonOf(Fault fault) {
    // There is no default case, so a compiler can warn when a new fault is left out. A value that
    // matches no case still gets the last text.
    switch (fault) {
    case Fault::Full:
        return "NO ROOM LEFT ON THE DEVICE";
    case Fault::NotAllowed:
        return "NO PERMISSION TO WRITE";
    case Fault::ReadOnly:
        return "THE STORAGE IS READ-ONLY";
    case Fault::Other:
        break;
    }
    return "THE DEVICE REFUSED TO WRITE";
}

void UnsavedBanner::BuildUnsavedBanner() {
    SceneObject& canvas = Scene::Create("UnsavedCanvas").Add<Canvas>(SortingOrder).Owner();
    column = SafeAreaFrame::CreateColumn(UiKit::CreateGroup(canvas, "UnsavedBanner"));
    strip = UiKit::CreatePanel(column->Owner(), "Strip",
                               {.at = StripAt, .size = StripSize, .color = UnsavedColor, .catchesPointer = false});
    const MenuLayout layout(*strip);
    title = layout.Text("Title", "", {.at = {0, 30}, .size = {940, 64}, .font = 46, .color = UiKit::BrightGold});
    reason = layout.Text("Reason", "", {.at = {0, -34}, .size = {940, 50}, .font = 32, .color = MenuLayout::BodyText});
    strip->Owner().SetActive(false);
}

// The notice that another copy holds the profile says what became of progress that gave way to it.
void UnsavedBanner::OnFrame(float) {
    // The order matters: a waiting save wins over everything, the end of the wait is handled in
    // one frame because the exchange clears the mark, and only after that does the countdown run.
    // It stops at zero or below, so the strip is hidden once.
    if (PendingSaves::AnyWaiting())
        ShowUnsaved();
    else if (std::exchange(wasUnsaved, false)) {
        // The wait ended here without a save, so the message that progress is saved would be
        // untrue.
        if (PendingSaves::GaveWayToAnotherCopy())
            strip->Owner().SetActive(false);
        else
            ShowSaved();
    } else if (savedNewsLeft > 0 && (savedNewsLeft -= Time::RealDelta()) <= 0)
        strip->Owner().SetActive(false);
}

// Does not switch the strip on, since it runs only after `ShowUnsaved` has done so.
void UnsavedBanner::ShowSaved() {
    title->content = "PROGRESS SAVED";
    reason->content.clear();
    strip->color = SavedColor;
    savedNewsLeft = SavedNewsTime;
}

void UnsavedBanner::ShowUnsaved() {
    // This method runs in each frame of the wait, and the exchange limits the log to one line per
    // wait.
    if (!std::exchange(wasUnsaved, true))
        Log::Info("The player is told that progress is not saved");
    title->content = "PROGRESS NOT SAVED";
    reason->content = std::string(ReasonOf(PendingSaves::Fault())) + " — STILL TRYING";
    strip->color = UnsavedColor;
    // Drops what is left of an earlier message's time, so that it does not run on after this wait.
    savedNewsLeft = 0;
    // The column is refitted only when the strip appears, not in each frame.
    if (!strip->Owner().IsActive()) {
        strip->Owner().SetActive(true);
        column->Refit();
    }
}

} // namespace Tavrin::UI
