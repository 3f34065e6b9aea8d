/*
 * Implements the steps that the menu tests share: signing in, scrolling to a row, watching an
 * advertisement, and reading which screens, sounds and misplaced widgets there are. The steps act
 * through the simulated host and the scene's named objects, as a player would, and most rely on a
 * certain screen being open already.
 */
#include "Tests/Game/Menus/MenuTest.h"

#include "Engine/Ui/Button.h"
#include "Engine/Ui/Graphic.h"
#include "Scripts/Core/Services/AdService.h"

#include <fmt/format.h>

namespace Tavrin::Tests {

using namespace Engine;

namespace {

// What a mask cuts off is not looked at.
void CollectOutsideSafeArea(const SceneObject& object, std::vector<std::string>& found) {
    if (!object.IsActive())
        return;
    const LayoutRect* rect = object.Get<LayoutRect>();
    const Text* text = object.Get<Text>();
    const Graphic* graphic = object.Get<Graphic>();
    // A text counts once it has content, another graphic once it is not fully transparent. An
    // invisible graphic still counts if it catches presses.
    const bool shows = (text && !text->content.empty()) || (graphic && !text && graphic->color.a > 0);
    const bool takesPresses = graphic && graphic->catchesPointer;
    if (rect && (shows || takesPresses)) {
        const Rect area = rect->Resolve().rect;
        const Rect safe = Screen::SafeArea();
        constexpr float Rounding = 0.01f;
        // Only the vertical extent is compared, with a hundredth of a pixel allowed for rounding.
        if (area.min.y < safe.min.y - Rounding || area.max.y > safe.max.y + Rounding)
            found.push_back(fmt::format("{} spans {:.0f} to {:.0f} px, the safe area {:.0f} to {:.0f}", object.name,
                                        area.min.y, area.max.y, safe.min.y, safe.max.y));
    }
    // The masking object itself has been checked by now; only its children are skipped.
    if (rect && rect->masksChildren)
        return;
    for (const auto& child : object.Children())
        CollectOutsideSafeArea(*child, found);
}

} // namespace

void MenuTest::EnterAsGuest() {
    Launch();
    Tap("GuestButton");
}

void MenuTest::SignInAs(const std::string& name) {
    host.device.documentUrl = "https://arena.test/";
    TypeInto("EmailInput", "player@arena.test");
    TypeInto("PasswordInput", "secret");
    Tap("EmailButton");
    // Answers the request that the tap has just sent; the short run after it lets the game act on
    // the reply.
    host.http.exchanges.back().Answer(200, fmt::format(R"({{"ok":true,"session":"token","name":"{}"}})", name));
    host.RunFor(0.1f);
}

std::string MenuTest::ScrollToRow(const std::string& cardName) {
    std::string path = "Row_" + cardName;
    const Rect view = RectOf("DeckScreen/Viewport");
    // The row's place is read anew after each turn, and the wheel goes up for a row above the
    // middle. After 100 turns the path is returned even if the row is not in full view.
    for (int turns = 0; turns < 100 && RectOf(path).Intersection(view) != RectOf(path); ++turns)
        host.Wheel(view.Centre(), RectOf(path).Centre().y > view.Centre().y ? 1 : -1);
    return path;
}

void MenuTest::WatchAd() {
    host.RunFor(Core::AdService::AdSeconds + 0.1f);
    Tap("AdOverlay/Claim");
}

MenuTest::Texts MenuTest::OpenScreens() {
    Texts names;
    // Only direct children of the canvas are read, in their order there, so callers take the last
    // name as the topmost screen.
    for (const auto& child : Find("HUDCanvas").Children()) {
        if (child->IsActive() && child->name.ends_with("Screen"))
            names.push_back(child->name);
    }
    return names;
}

MenuTest::Texts MenuTest::TakeSounds() {
    Texts sounds;
    // The exchange empties the recorder, so no sound is reported twice. Looping sounds are left
    // out, and the path loses everything up to its first slash.
    for (const auto& sound : std::exchange(host.recorder.sounds, {})) {
        if (!sound.playback.loop)
            sounds.push_back(fmt::format("{} {}", sound.path.substr(sound.path.find('/') + 1), sound.playback.volume));
    }
    // A sound that follows itself too closely is dropped.
    host.RunFor(0.1f);
    return sounds;
}

MenuTest::Texts MenuTest::OutsideSafeArea(const SceneObject& screen) {
    Texts found;
    for (const auto& child : screen.Children()) {
        if (child->name != "BG")
            CollectOutsideSafeArea(*child, found);
    }
    return found;
}

bool MenuTest::IsPressable(std::string_view path) {
    // The order matters: the button is looked up only once the path is known to be shown.
    return IsShown(path) && Find(path).Get<Button>()->IsInteractable();
}

} // namespace Tavrin::Tests
