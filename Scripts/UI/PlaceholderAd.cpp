#include "Scripts/UI/PlaceholderAd.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Waits.h"
#include "Engine/Ui/Canvas.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/UI/UiKit.h"

#include <cmath>

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr int SortingOrder = 500;

// Takes the overlay away however the routine that shows it ends.
class Overlay {
public:
    Overlay() : object(Scene::Create("AdOverlay")) { object->Add<Canvas>(SortingOrder); }
    // Two copies would both destroy the same object.
    Overlay(const Overlay&) = delete;
    ~Overlay() {
        if (object)
            object->Destroy();
    }

    const Handle<SceneObject> object;
};

} // namespace

void PlaceholderAd::Install() {
    Core::AdService::SetPlaceholder(Show);
}

Routine PlaceholderAd::Show() {
    const Overlay overlay;
    // The countdown writes to `count` at once, so OnWake must have built the text by the time Add
    // returns.
    const Handle<PlaceholderAd> ad = overlay.object->Add<PlaceholderAd>();
    // Each step counts the time that its own slice brings, the first one too, so the count lasts its seconds at any
    // frame rate.
    for (float remaining = Core::AdService::AdSeconds; remaining > 0;) {
        // Rounded up, so 4.2 seconds left reads 5, and the last number shown is 1, not 0.
        ad->count->content = std::to_string(static_cast<int>(std::ceil(remaining)));
        remaining -= Time::RealDelta();
        co_await NextFrame{};
    }
    ad->OfferReward();
    while (!ad->claimed)
        co_await NextFrame{};
}

void PlaceholderAd::OnWake() {
    SceneObject& root = Owner();
    // Keeps the default `catchesPointer`, so the backdrop takes the presses meant for what lies
    // beneath.
    UiKit::CreateImage(root, "BG", {.anchors = Anchor::Stretch, .color = UiKit::Veil.WithAlpha(0.97f)});
    UiKit::CreateText(root, "Title", "AD BREAK",
                      {.at = {0, 220}, .size = {800, 110}, .font = 80, .color = UiKit::Gold, .shadow = 4});
    UiKit::CreateText(root, "Note", "DEV PREVIEW — REAL ADS RUN ON ANDROID/iOS ONLY",
                      {.at = {0, 140}, .size = {900, 40}, .font = 26, .color = UiKit::TextDim});
    count = UiKit::CreateText(root, "Count", "", {.at = {0, -60}, .size = {400, 240}, .font = 200, .shadow = 6});
}

void PlaceholderAd::OfferReward() {
    // The button takes the same place as the count.
    count->Owner().SetActive(false);
    UiKit::CreateButton(Owner(), "Claim", "CLAIM REWARD",
                        {.at = {0, -60}, .size = {520, 130}, .font = 44, .color = UiKit::Green})
        .OnClick.Subscribe(this, [this] { claimed = true; });
}

} // namespace Tavrin::UI
