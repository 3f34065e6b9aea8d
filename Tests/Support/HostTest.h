#pragma once

#include "Engine/Ui/Text.h"
#include "Hosts/Headless/HeadlessHost.h"

#include <gmock/gmock.h>

#include <string>
#include <string_view>

namespace Tavrin::Tests {

// The base of tests that run the engine. It works the interface as a player does: by touching the screen where an
// element is drawn, so an element that is hidden or covered cannot be pressed.
//
// A path names objects from anywhere in the scene down to the one meant, and may skip levels: "HomeScreen/Amount".
class HostTest : public testing::Test {
protected:
    // Starts with an empty scene.
    void StartEmpty() {
        host.Start([] {});
    }

    // Prefers an object that is shown. Throws when there is none at all.
    static Engine::SceneObject& Find(std::string_view path);
    static bool IsShown(std::string_view path);
    // The text on the object, or else the first one inside it, such as a button's label.
    static Engine::Text& TextAt(std::string_view path);
    static std::string TextOf(std::string_view path) { return TextAt(path).content; }
    static Engine::Rect RectOf(std::string_view path);

    // Fails the test when the element is not shown.
    void Tap(std::string_view path);
    void TypeInto(std::string_view path, std::string text);

    // How often a sound such as "click" has been started.
    int TimesPlayed(std::string_view sound) const;

    // Saves the frame as NAME.png, drawn by the real renderer, when TAVRIN_SCREENSHOTS names a folder.
    void Screenshot(const std::string& name);

    Hosts::HeadlessHost host;
};

} // namespace Tavrin::Tests
