/*
 * Builds interface elements in layers: CreateGroup makes a child with a rectangle, CreateImage and
 * CreateText add a graphic to one, CreatePanel dresses an image, and CreateButton joins a panel
 * and a text. The font and panel picture given to Init are shared by all builders and read when an
 * element is made. Init must therefore come first; a later call does not change elements that
 * already exist.
 */
#include "Scripts/UI/UiKit.h"

#include "Engine/Scene/Scene.h"

namespace Tavrin::UI {

using namespace Engine;

void UiKit::Init(const Engine::Font* font, const Sprite* panelSprite, const Sprite* circleSprite) {
    // Only the pointers are kept, so the resources must outlive the elements that use them.
    sharedFont = font;
    panel = panelSprite;
    circle = circleSprite;
}

LayoutRect& UiKit::SetRect(SceneObject& go, Anchors anchors, Vec2 anchoredPos, Vec2 size) {
    // Works on a placed object too, which lets SafeAreaFrame move its parts at every fit.
    LayoutRect& rect = go.GetOrAdd<LayoutRect>();
    rect.anchorMin = anchors.min;
    rect.anchorMax = anchors.max;
    rect.anchoredPosition = anchoredPos;
    rect.sizeDelta = size;
    return rect;
}

SceneObject& UiKit::CreateGroup(SceneObject& parent, std::string name, Anchors anchors, Vec2 anchoredPos, Vec2 size) {
    return SetRect(Scene::Create(std::move(name), &parent), anchors, anchoredPos, size).Owner();
}

Image& UiKit::CreateImage(SceneObject& parent, std::string name, const ImageLook& look) {
    auto& image = CreateGroup(parent, std::move(name), look.anchors, look.at, look.size).Add<Image>();
    image.color = look.color;
    image.sprite = look.sprite;
    image.keepsAspect = look.keepsAspect;
    image.catchesPointer = look.catchesPointer;
    return image;
}

Image& UiKit::CreatePanel(SceneObject& parent, std::string name, const ImageLook& look) {
    Image& image = CreateImage(parent, std::move(name), look);
    // The shared picture replaces the look's own sprite. Without it the image stays as CreateImage
    // made it.
    if (panel) {
        image.sprite = panel;
        image.mode = Image::Mode::Sliced;
    }
    return image;
}

Text& UiKit::CreateText(SceneObject& parent, std::string name, std::string content, const TextLook& look) {
    auto& text = CreateGroup(parent, std::move(name), look.anchors, look.at, look.size).Add<Text>();
    text.content = std::move(content);
    text.color = look.color;
    // A label lies over its button and would otherwise take the press.
    text.catchesPointer = false;
    text.style = {.font = sharedFont,
                  .fontSize = look.font,
                  .lineSpacing = look.lineSpacing,
                  .align = look.align,
                  .wraps = look.wraps,
                  .shrinksToFit = look.shrinksToFit};
    if (look.shadow > 0)
        AddShadow(text, look.shadow);
    return text;
}

void UiKit::AddShadow(Text& text, float distance) {
    // Y points up, so a distance of 4 puts the shadow 4 right and 4 down.
    text.shadow = {{0, 0, 0, 0.6f}, {distance, -distance}};
}

Button& UiKit::CreateButton(SceneObject& parent, std::string name, std::string label, const ButtonLook& look) {
    const Vec2 labelMargins{20, 10};
    SceneObject& object = CreatePanel(parent, std::move(name),
                                      {.anchors = look.anchors, .at = look.at, .size = look.size, .color = look.color})
                              .Owner();
    // The margins are totals for both sides: a 560 by 120 button gives its label 540 by 110.
    // LabelOf finds this text among the button's children.
    CreateText(object, "Label", std::move(label),
               {.size = look.size - labelMargins, .font = look.font, .color = look.labelColor, .shadow = 3});
    return object.Add<Button>();
}

} // namespace Tavrin::UI
