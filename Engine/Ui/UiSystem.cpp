/*
 * Turns pointers into clicks, scrolling and highlights, passes typed edits to the focused field,
 * and draws the canvases. Drawing and hit testing share one walk, `ForEachGraphic`, so the last
 * hit is the graphic drawn on top. `Dispatch` finds the hits of all pointers, follows each one,
 * and then sees to the wheel, the edits and the caret. Each pointer has the `Gesture` at its own
 * index, which remembers between calls what was pressed, what scrolls and what is lit.
 */
#include "Engine/Ui/UiSystem.h"

#include "Engine/Platform/Platform.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Ui/Canvas.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollView.h"

#include <algorithm>

namespace Tavrin::Engine {
namespace {

// How far a press must move, as a share of the screen's height, before it scrolls instead of clicking.
constexpr float DragThreshold = 0.012f;

// Calls `visit` for each graphic shown inside `parent`, back to front.
template <class Visit>
void ForEachGraphic(const SceneObject& parent, const Placement& parentPlacement, const Rect& clip, const Visit& visit) {
    for (const auto& child : parent.Children()) {
        // Passing over a child passes over all inside it, even those with rectangles of their own.
        const LayoutRect* layout = child->IsActive() ? child->Get<LayoutRect>() : nullptr;
        if (!layout)
            continue;
        const Placement placement = layout->Within(parentPlacement);
        if (const Graphic* graphic = child->Get<Graphic>(); graphic && graphic->IsEnabled())
            visit(*graphic, placement, clip);
        // The mask cuts what is inside the element but not its own graphic, and nested masks
        // narrow the clip further.
        ForEachGraphic(*child, placement, layout->masksChildren ? clip.Intersection(placement.rect) : clip, visit);
    }
}

// The innermost component of class `T` round the topmost of the hits.
template <class T>
T* Innermost(const std::vector<SceneObject*>& hits) {
    return hits.empty() ? nullptr : hits.back()->GetInParents<T>();
}

} // namespace

const std::vector<SceneObject*>& UiSystem::HitsAt(Vec2 screenPosition) {
    // The list is shared, so the next call overwrites what an earlier one returned.
    Get().FindHits(screenPosition, Get().hits);
    return Get().hits;
}

const std::vector<SceneObject*>& UiSystem::HitsUnder(const Pointer& pointer) {
    // The index comes from the pointer's address, so `pointer` must be an element of
    // `Input::Pointers()` itself and not a copy.
    return Get().gestures.at(static_cast<std::size_t>(&pointer - Input::Pointers().data())).hits;
}

void UiSystem::Dispatch(float seconds) {
    frameSeconds = seconds;
    const auto& pointers = Input::Pointers();
    // All hits are found before any pointer is followed, so a click that changes the layout does
    // not alter what the next pointer counts as being over.
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        gestures[i].hits.clear();
        if (pointers[i].isPresent)
            FindHits(pointers[i].position, gestures[i].hits);
    }
    for (std::size_t i = 0; i < pointers.size(); ++i)
        Follow(pointers[i], gestures[i]);

    if (Input::Wheel() != 0.0f) {
        if (auto* scroll = Innermost<ScrollView>(HitsUnder(Input::Mouse())))
            scroll->Wheel(Input::Wheel());
    }
    // The focus is tested for each edit, because one such as `Done` gives it up, and those after
    // it are then dropped.
    for (const TextEdit& edit : Input::TextEdits()) {
        if (focus)
            focus->Apply(edit);
    }
    if (focus)
        focus->Blink();
}

void UiSystem::Draw(DrawList& list) const {
    for (const Canvas* canvas : canvases) {
        ForEachGraphic(canvas->Owner(), canvas->Resolve(), Screen::Bounds(),
                       [&](const Graphic& graphic, const Placement& placement, const Rect& clip) {
                           graphic.Draw(list, placement, clip);
                       });
    }
}

void UiSystem::Add(Canvas& canvas) {
    // A canvas goes in after those of its own order, so among equals the one added last is on top:
    // a new 1 among 0, 1, 2 lands just before the 2.
    const auto liesAbove = [&](const Canvas* other) { return other->SortingOrder() > canvas.SortingOrder(); };
    canvases.insert(std::find_if(canvases.begin(), canvases.end(), liesAbove), &canvas);
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

void UiSystem::Focus(InputField* field) {
    // Focusing the same field again turns it off and on, and opens the keyboard with its present
    // entry.
    const Handle<InputField> previous = std::exchange(focus, field);
    if (previous)
        previous->SetFocused(false);
    if (field) {
        field->SetFocused(true);
        Platform::Get().keyboard.Open(field->Entry());
    } else if (previous) {
        // Only when a field had the focus, since presses outside any field come here too.
        Platform::Get().keyboard.Close();
    }
}

void UiSystem::FindHits(Vec2 screenPosition, std::vector<SceneObject*>& found) const {
    found.clear();
    for (const Canvas* canvas : canvases) {
        ForEachGraphic(canvas->Owner(), canvas->Resolve(), Screen::Bounds(),
                       [&](const Graphic& graphic, const Placement& placement, const Rect& clip) {
                           if (graphic.catchesPointer && placement.rect.Intersection(clip).Contains(screenPosition))
                               found.push_back(&graphic.Owner());
                       });
    }
}

void UiSystem::Follow(const Pointer& pointer, Gesture& gesture) {
    if (pointer.pressed)
        Press(pointer, gesture);
    if (gesture.scroll && (pointer.held || pointer.released))
        Scroll(pointer, gesture);

    // Taken after `Scroll`, which clears `pressed` once the press has become a drag, and before
    // the release clears it below.
    Control* clicked = pointer.released ? gesture.pressed.Get() : nullptr;
    if (!pointer.held) {
        gesture.pressed = nullptr;
        gesture.scroll = nullptr;
    }
    Light(pointer, gesture);
    // The release must be on the control that was pressed, which may have been switched off since.
    // The handler runs last, when the gesture is already up to date.
    if (clicked && clicked == Innermost<Control>(gesture.hits) && clicked->IsRunning() && clicked->IsInteractable())
        clicked->HandleClick(pointer.position);
}

void UiSystem::Press(const Pointer& pointer, Gesture& gesture) {
    gesture.pressed = Innermost<Control>(gesture.hits);
    gesture.scroll = Innermost<ScrollView>(gesture.hits);
    gesture.pressPosition = gesture.lastPosition = pointer.position;
    gesture.isScrolling = false;
    if (gesture.scroll && gesture.scroll->Catch())
        gesture.pressed = nullptr;
    // From one field to another the keyboard stays up.
    if (!Innermost<InputField>(gesture.hits))
        Focus(nullptr);
}

void UiSystem::Scroll(const Pointer& pointer, Gesture& gesture) const {
    // On a screen 1000 pixels high the press must move more than 12. From then on it stays a
    // scroll, even if the pointer comes back.
    if (glm::distance(pointer.position, gesture.pressPosition) > DragThreshold * Screen::Size().y) {
        gesture.isScrolling = true;
        gesture.pressed = nullptr;
    }
    // `lastPosition` stays at the press until scrolling starts, so the first drag covers the whole
    // way and the content catches up with the pointer. A resting pointer is reported too, which
    // lets the flick's speed die down.
    if (gesture.isScrolling)
        gesture.scroll->Drag(pointer.position.y - std::exchange(gesture.lastPosition, pointer.position).y,
                             frameSeconds);
}

// A held pointer lights only the control that it pressed; a free mouse lights whichever it is over.
void UiSystem::Light(const Pointer& pointer, Gesture& gesture) {
    Control* over = Innermost<Control>(gesture.hits);
    // A pointer that is neither held nor the mouse, such as a lifted finger, lights nothing.
    const bool lights = pointer.held ? over == gesture.pressed.Get() : &pointer == &Input::Mouse();
    // Put out before the new one is lit, so that a control which stays lit ends up in its new
    // state.
    if (gesture.lit)
        gesture.lit->SetTouch(Control::Touch::None);
    gesture.lit = lights ? over : nullptr;
    if (gesture.lit)
        gesture.lit->SetTouch(pointer.held ? Control::Touch::Pressed : Control::Touch::Hovered);
}

} // namespace Tavrin::Engine
