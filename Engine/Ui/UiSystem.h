#pragma once

#include "Engine/Foundation/Handle.h"
#include "Engine/Foundation/Rect.h"
#include "Engine/Foundation/Service.h"
#include "Engine/Platform/Input.h"

#include <array>
#include <vector>

namespace Tavrin::Engine {

class Canvas;
class Control;
class DrawList;
class InputField;
class SceneObject;
class ScrollView;

// Draws the canvases, and hands them the frame's pointers and typing. Later siblings lie on top, and a press goes to
// the topmost element that catches the pointer.
class UiSystem : public Service<UiSystem> {
public:
    // Every element under a screen position that catches the pointer, bottom first. Good until the next call.
    static const std::vector<SceneObject*>& HitsAt(Vec2 screenPosition);
    // The same for one of `Input`'s pointers, as the interface stood before this frame's clicks changed it. It also
    // answers for a finger that was lifted in this frame.
    static const std::vector<SceneObject*>& HitsUnder(const Pointer& pointer);
    // The field that has the keyboard, if any.
    static const Handle<InputField>& Focused() { return Get().focus; }

    // `seconds` is the real time since the last frame, over which the pointers moved.
    void Dispatch(float seconds);
    void Draw(DrawList& list) const;

private:
    friend class Canvas;
    friend class InputField;

    // What one pointer is doing to the interface.
    struct Gesture {
        std::vector<SceneObject*> hits;
        Handle<Control> lit;
        Handle<Control> pressed;
        Handle<ScrollView> scroll;
        Vec2 pressPosition{0, 0};
        Vec2 lastPosition{0, 0};
        bool isScrolling = false;
    };

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    void Focus(InputField* field);

    void FindHits(Vec2 screenPosition, std::vector<SceneObject*>& found) const;
    void Follow(const Pointer& pointer, Gesture& gesture);
    void Press(const Pointer& pointer, Gesture& gesture);
    void Scroll(const Pointer& pointer, Gesture& gesture) const;
    static void Light(const Pointer& pointer, Gesture& gesture);

    std::vector<Canvas*> canvases; // Bottom first.
    std::array<Gesture, Input::PointerCount> gestures;
    std::vector<SceneObject*> hits;
    Handle<InputField> focus;
    float frameSeconds = 0.0f; // Of the frame being dispatched.
};

} // namespace Tavrin::Engine
