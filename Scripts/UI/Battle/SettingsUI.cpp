/*
 * Builds its button and its overlay in code, once, and afterwards only shows and hides the
 * overlay. `Open` and `Close` belong together: besides the panel they switch
 * `CameraController::InteractionEnabled`, which is shared by the whole game, so a way out of the
 * overlay that skips `Close` would leave the camera locked. Resigning ends a running match through
 * the game manager, and otherwise restarts to the home screen.
 */
#include "Scripts/UI/Battle/SettingsUI.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/UI/UiKit.h"

#include <fmt/core.h>

namespace Tavrin::UI {

using namespace Core;
using namespace Engine;

namespace {

// The button's picture: three bars, one above another.
constexpr int MenuBars = 3;
// The distance from the middle of one bar to the middle of the next. Bars 8 high leave gaps of 10.
constexpr float MenuBarPitch = 18;

std::string BuildStamp() {
    constexpr std::size_t ShownOfId = 8;
    const Device& device = Platform::Get().device;
    const std::string id = device.BuildId();
    // The build's id is cut to its first 8 characters, enough to tell builds apart at a glance.
    // Without an id the stamp says "editor".
    return fmt::format("v{} · {}", device.VersionText(), id.empty() ? "editor" : Strings::Left(id, ShownOfId));
}

} // namespace

void SettingsUI::Build(SceneObject& canvas, GameManager* manager, Team humanTeam) {
    gameManager = manager;
    playerTeam = humanTeam;
    BuildMenuButton(canvas);
    BuildOverlay(canvas);
}

void SettingsUI::BuildMenuButton(SceneObject& canvas) {
    SceneObject& button =
        UiKit::CreatePanel(
            canvas, "SettingsButton",
            {.anchors = Anchor::TopRight, .at = {-62, -52}, .size = {88, 88}, .color = {0.18f, 0.2f, 0.27f, 0.95f}})
            .Owner();
    button.Add<Button>().OnClick.Subscribe(this, &SettingsUI::Open);
    for (int i = 0; i < MenuBars; ++i) {
        // The bars sit at 18, 0 and -18. The `1 - i` centres exactly three, so another `MenuBars`
        // needs another offset. They don't catch the pointer, which leaves the taps to the button
        // beneath them.
        UiKit::CreateImage(button, fmt::format("Bar{}", i),
                           {.anchors = Center,
                            .at = {0, MenuBarPitch * static_cast<float>(1 - i)},
                            .size = {46, 8},
                            .color = {0.85f, 0.88f, 0.95f, 1},
                            .catchesPointer = false});
    }
}

void SettingsUI::BuildOverlay(SceneObject& canvas) {
    // The parent of everything in the overlay, so showing or hiding it alone is enough. Its
    // elements are placed from its centre with y upwards: the title at 300, the buttons at 150, 0
    // and -150, and the stamp at -290.
    SceneObject& root =
        UiKit::CreateImage(canvas, "SettingsPanel", {.anchors = Anchor::Stretch, .color = UiKit::Veil.WithAlpha(0.78f)})
            .Owner();
    // Returns the button so that the caller can get at its label, which only the sound button
    // needs.
    const auto addButton = [&](const char* name, const char* label, float y, Color color, auto handler) -> Button& {
        Button& button = UiKit::CreateButton(
            root, name, label, {.anchors = Center, .at = {0, y}, .size = {480, 120}, .font = 40, .color = color});
        button.OnClick.Subscribe(this, handler);
        return button;
    };

    UiKit::CreatePanel(
        root, "Card",
        {.anchors = Center, .at = {0, 30}, .size = {720, 720}, .color = UiKit::PanelDark, .catchesPointer = false});
    UiKit::CreateText(root, "Title", "SETTINGS",
                      {.anchors = Center, .at = {0, 300}, .size = {600, 90}, .font = 60, .shadow = 4});
    // The text given here is just a start; `Open` sets it from the real state before the overlay
    // is seen.
    soundLabel = UiKit::LabelOf(addButton("SoundButton", "SOUND: ON", 150, UiKit::Blue, &SettingsUI::ToggleSound));
    addButton("ResignButton", "RESIGN", 0, UiKit::Red, &SettingsUI::Resign);
    addButton("CloseButton", "RESUME", -150, UiKit::Green, &SettingsUI::Close);
    UiKit::CreateText(
        root, "BuildStamp", BuildStamp(),
        {.anchors = Center, .at = {0, -290}, .size = {600, 40}, .font = 26, .color = {0.55f, 0.58f, 0.66f, 1}});

    root.SetActive(false);
    panelRoot = root;
}

void SettingsUI::Open() {
    AudioManager::PlaySfx("click");
    RefreshSoundLabel();
    // Elements added to the canvas after the overlay would otherwise be drawn over it.
    panelRoot->MoveToFront();
    panelRoot->SetActive(true);
    // Keeps drags on the overlay from moving the view behind it.
    CameraController::InteractionEnabled = false;
}

void SettingsUI::Close() {
    AudioManager::PlaySfx("click");
    panelRoot->SetActive(false);
    CameraController::InteractionEnabled = true;
}

void SettingsUI::ToggleSound() {
    AudioManager::SetMuted(!AudioManager::IsMuted());
    // Played after the switch, so the click follows the new setting and can be heard when the
    // sound comes back on.
    AudioManager::PlaySfx("click");
    RefreshSoundLabel();
}

// Before the match has begun there is nothing to lose, and resigning just leads home.
void SettingsUI::Resign() {
    AudioManager::PlaySfx("click");
    // Comes before the match ends, so that the overlay is gone and the camera is released
    // whichever branch follows.
    Close();
    // A missing manager is treated like a match that isn't running.
    if (gameManager && gameManager->IsPlaying())
        gameManager->Resign(playerTeam);
    else
        MatchTeardown::Restart(false);
}

void SettingsUI::RefreshSoundLabel() {
    soundLabel->content = AudioManager::IsMuted() ? "SOUND: OFF" : "SOUND: ON";
}

} // namespace Tavrin::UI
