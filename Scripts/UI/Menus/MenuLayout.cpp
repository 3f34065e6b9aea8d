/*
 * Builds the menus' widgets under one parent element by passing adjusted looks on to UiKit. Button
 * wraps its action with a click sound and then shares SilentButton's path, while MakePressable
 * puts the same wrapped action on an existing image. The class holds just a reference to its
 * parent, so a layout is cheap to make on the spot but must not outlive that element.
 */
#include "Scripts/UI/Menus/MenuLayout.h"

#include "Engine/Graphics/Resources.h"
#include "Scripts/Core/Presentation/AudioManager.h"

namespace Tavrin::UI {

using namespace Engine;

namespace {

constexpr std::size_t InputCharacterLimit = 64;
constexpr Vec2 SignInBoxSize{640, 92};

// The returned function owns the action, so it can be kept by the button long after the caller's
// copy is gone. The action must not be empty, since calling an empty std::function throws.
MenuLayout::Action AfterClick(MenuLayout::Action action, float volume) {
    return [action = std::move(action), volume] {
        Core::AudioManager::PlaySfx("click", volume);
        action();
    };
}

} // namespace

void MenuLayout::Backdrop(Vec2 at, Vec2 size) const {
    // Presses go through the panel to whatever lies beneath it, which on a menu screen is the
    // root.
    UiKit::CreatePanel(parent, "Panel", {.at = at, .size = size, .color = UiKit::PanelDark, .catchesPointer = false});
}

void MenuLayout::Title(std::string content, float y, float font) const {
    Text("Title", std::move(content), {.at = {0, y}, .size = {800, 90}, .font = font, .shadow = 4});
}

void MenuLayout::AddLogo(float yPos, float width, float height) const {
    if (const Sprite* logo = Resources::LoadSprite("Art/ui/logo"))
        Picture("Logo", {.at = {0, yPos}, .size = {width, height}, .sprite = logo});
}

Text& MenuLayout::Text(std::string name, std::string content, TextLook look) const {
    // Set on the method's own copy of the look, so it overrides whatever the caller chose.
    look.shrinksToFit = true;
    return UiKit::CreateText(parent, std::move(name), std::move(content), look);
}

Image& MenuLayout::Picture(std::string name, ImageLook look) const {
    look.keepsAspect = true;
    look.catchesPointer = false;
    return UiKit::CreateImage(parent, std::move(name), look);
}

Image& MenuLayout::Row(std::string name, Vec2 at, Vec2 size, Anchors anchors) const {
    return UiKit::CreatePanel(parent, std::move(name), {.anchors = anchors, .at = at, .size = size, .color = RowBench});
}

Button& MenuLayout::Button(std::string name, std::string label, const ButtonLook& look, Action action) const {
    return SilentButton(std::move(name), std::move(label), look, AfterClick(std::move(action), 1.0f));
}

Button& MenuLayout::SilentButton(std::string name, std::string label, const ButtonLook& look, Action action) const {
    // Within this class, Button and Text name the methods, so the types need their Engine prefix
    // in the bodies.
    Engine::Button& button = UiKit::CreateButton(parent, std::move(name), std::move(label), look);
    UiKit::LabelOf(button).style.shrinksToFit = true;
    button.OnClick.Subscribe(std::move(action));
    return button;
}

Button& MenuLayout::MakePressable(Image& image, Action action, float clickVolume) {
    auto& button = image.Owner().Add<Engine::Button>();
    button.OnClick.Subscribe(AfterClick(std::move(action), clickVolume));
    return button;
}

InputField& MenuLayout::CreateInput(std::string name, std::string placeholder, Vec2 pos, ContentType contentType,
                                    Vec2 size) const {
    SceneObject& box =
        UiKit::CreatePanel(parent, std::move(name), {.at = pos, .size = size, .color = {0.15f, 0.17f, 0.23f, 1}})
            .Owner();

    // What is typed scrolls in its box, so it must not shrink.
    TextLook line{.at = {14, 0}, .size = size - Vec2{54, 8}, .font = 34, .align = TextAlign::Left};
    // Made through UiKit directly, because this class's own Text would switch shrinking on. The
    // hint below does go through it, so a long placeholder shrinks to fit. In a sign-in box of 640
    // by 92, both get 586 by 84.
    Engine::Text& typed = UiKit::CreateText(box, "Text", "", line);
    line.font = 32;
    line.color = {0.48f, 0.52f, 0.62f, 1};
    Engine::Text& hint = MenuLayout(box).Text("Placeholder", std::move(placeholder), line);

    auto& field = box.Add<InputField>(typed, hint);
    field.characterLimit = InputCharacterLimit;
    field.contentType = contentType;
    return field;
}

InputField& MenuLayout::CreateInput(std::string name, std::string placeholder, Vec2 pos, bool isPassword) const {
    return CreateInput(std::move(name), std::move(placeholder), pos,
                       isPassword ? ContentType::Password : ContentType::EmailAddress, SignInBoxSize);
}

} // namespace Tavrin::UI
