/*
 * Gives each menu screen its root, its safe-area column and its way of being shown and hidden. A
 * builder creates the root first and the column inside it, and both must exist before Show, Hide
 * or AddBackButton is used.
 */
#include "Scripts/UI/Menus/MenuScreen.h"

#include "Engine/Graphics/Resources.h"

namespace Tavrin::UI {

using namespace Engine;

void MenuScreen::Show() {
    root->MoveToFront();
    root->SetActive(true);
    // Runs with the root already active, so IsShown holds for any callback that OnShown sets off.
    // Refit follows, once the screen has set its contents.
    OnShown();
    column->Refit();
}

void MenuScreen::Hide() {
    root->SetActive(false);
    // Also runs for screens that were not open, since MetaScreens hides them all at each change,
    // so an OnHidden must bear being repeated.
    OnHidden();
}

MenuLayout MenuScreen::FullscreenRoot(SceneObject& canvas, std::string name, float dim) {
    CreateRoot(canvas, std::move(name), {0.05f, 0.06f, 0.09f, dim});
    // A dim of 0.92 skips loading the picture; with 1, a picture that fails to load leaves the
    // plain colour.
    if (const Sprite* arena = dim >= 1.0f ? Resources::LoadSprite("Art/bg/arena_bg") : nullptr)
        UiKit::CreateImage(
            *root, "BG",
            {.anchors = Anchor::Stretch, .color = {0.45f, 0.48f, 0.55f, 1}, .sprite = arena, .catchesPointer = false});
    return CreateContent();
}

MenuLayout MenuScreen::OverlayRoot(SceneObject& canvas, std::string name, float dim) {
    CreateRoot(canvas, std::move(name), UiKit::Veil.WithAlpha(dim));
    return CreateContent();
}

void MenuScreen::CreateRoot(SceneObject& canvas, std::string name, Color color) {
    root = UiKit::CreateImage(canvas, std::move(name), {.anchors = Anchor::Stretch, .color = color}).Owner();
    root->SetActive(false);
}

// The root's colour and picture reach under notches and system bars; the widgets stay clear of them.
MenuLayout MenuScreen::CreateContent() {
    column = SafeAreaFrame::CreateColumn(*root);
    return MenuLayout(*column);
}

void MenuScreen::AddBackButton(float y, float height) {
    AddBackButton(y, Callback(this, &MenuScreen::OnBackPressed), height);
}

void MenuScreen::AddBackButton(float y, MenuLayout::Action onBackPressed, float height) {
    MenuLayout(*column).Button("CloseButton", "BACK",
                               {.at = {0, y}, .size = {340, height}, .font = 40, .color = UiKit::Slate},
                               std::move(onBackPressed));
}

} // namespace Tavrin::UI
