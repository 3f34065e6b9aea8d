/*
 * Checks where texts lie by comparing rectangles. Collect walks the tree and records a mark for
 * each text, button and picture that counts, then MisplacedTexts holds every text's mark against
 * the screen, its grounds and the other marks. Marks point into the scene, which must not change
 * meanwhile.
 */
#include "Tests/Support/TextFit.h"

#include "Engine/Platform/Screen.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/LayoutRect.h"
#include "Engine/Ui/Text.h"

#include <fmt/format.h>

namespace Tavrin::Tests {

using namespace Engine;

namespace {

// A line's measure includes room for accents and tails, which capitals leave empty.
constexpr float EmptyEmsAboveAndBelow = 0.15f;

// The part of the screen that a text's letters, a button or a picture cover.
struct Mark {
    const SceneObject* object;
    Rect area;
    // Null for a button or a picture, which only stand in a text's way and are not checked
    // themselves.
    const Text* text = nullptr;
};

Rect AreaOf(const SceneObject& object) {
    return object.Get<LayoutRect>()->Resolve().rect;
}

Rect InkOf(const Text& text) {
    const Placement box = text.Owner().Get<LayoutRect>()->Resolve();
    const TextLayout& layout = text.LayoutIn(box.ReferenceSize());
    // Only the height is trimmed: at a font size of 40, 2 * 0.15 * 40 takes 12 off it before the
    // box's scale is applied.
    const Vec2 size = (layout.Size() - Vec2{0, 2 * EmptyEmsAboveAndBelow * layout.FontSize()}) * box.scale;
    Vec2 centre = box.rect.Centre();
    // Moves the letters to the side of the box that they are aligned to. Letters 120 wide in a box
    // of 200, aligned left, shift by -40, which puts their left edge on the box's.
    if (text.style.align != TextAlign::Center)
        centre.x += (box.rect.Size().x - size.x) * (text.style.align == TextAlign::Left ? -0.5f : 0.5f);
    return Rect::Around(centre, size);
}

// Cutting `inner` down to `outer` must leave it unchanged, so edges that touch still count as
// inside.
bool Encloses(const Rect& outer, const Rect& inner) {
    return outer.Intersection(inner) == inner;
}

// `mask` is passed by value, so a mask set here reaches this object's children but not its
// siblings.
void Collect(const SceneObject& object, std::optional<Rect> mask, std::vector<Mark>& marks) {
    if (!object.IsActive())
        return;
    const auto add = [&](const Rect& area, const Text* text) {
        // A mark that sticks out of the mask only in part is left out as well.
        if (!mask || Encloses(*mask, area))
            marks.push_back({&object, area, text});
    };
    if (const Text* text = object.Get<Text>(); text && text->IsEnabled() && !text->content.empty())
        add(InkOf(*text), text);
    const Image* image = object.Get<Image>();
    const bool visibleButton = object.Get<Button>() && object.Get<Graphic>()->color.a > 0.01f;
    // An image that does not keep its aspect is no obstacle, though GroundsOf can still use it as
    // a ground.
    if (visibleButton || (image && image->keepsAspect && image->IsEnabled()))
        add(AreaOf(object), nullptr);
    // Set after the object's own marks are added, so they are judged by the mask from above and
    // not by its own.
    if (const LayoutRect* rect = object.Get<LayoutRect>(); rect && rect->masksChildren)
        mask = AreaOf(object);
    for (const auto& child : object.Children())
        Collect(*child, mask, marks);
}

// What a text must stay on: its ancestors' images, and the panels among their children that lie behind it.
std::vector<const SceneObject*> GroundsOf(const Mark& mark) {
    std::vector<const SceneObject*> grounds;
    for (const SceneObject* above = mark.object->Parent(); above; above = above->Parent()) {
        if (above->Get<Image>())
            grounds.push_back(above);
        for (const auto& child : above->Children()) {
            // Going by the centre still finds the panel of a text that hangs over its edge, which
            // is the case to be reported.
            if (child->name == "Panel" && child->IsActive() && AreaOf(*child).Contains(mark.area.Centre()))
                grounds.push_back(child.get());
        }
    }
    return grounds;
}

bool IsInside(const SceneObject* object, const SceneObject* ancestor) {
    return object && (object == ancestor || IsInside(object->Parent(), ancestor));
}

} // namespace

std::vector<std::string> MisplacedTexts(const SceneObject& root) {
    std::vector<Mark> marks;
    Collect(root, std::nullopt, marks);

    std::vector<std::string> faults;
    for (const Mark& mark : marks) {
        if (!mark.text)
            continue;
        const auto report = [&](std::string_view how, std::string_view what) {
            faults.push_back(fmt::format("\"{}\" runs {} {}", mark.text->content, how, what));
        };
        if (!Encloses(Screen::Bounds(), mark.area))
            report("off", "the screen");
        for (const SceneObject* ground : GroundsOf(mark)) {
            if (!Encloses(AreaOf(*ground), mark.area))
                report("off", ground->name);
        }
        for (const Mark& other : marks) {
            // IsInside also holds for the object itself, so a text is not compared with itself,
            // nor a label with its own button. Two overlapping texts, neither inside the other,
            // give two sentences, one from each side.
            if (!IsInside(mark.object, other.object) && !mark.area.Intersection(other.area).IsEmpty())
                report("into", other.object->name);
        }
    }
    return faults;
}

} // namespace Tavrin::Tests
